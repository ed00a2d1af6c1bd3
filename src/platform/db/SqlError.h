#pragma once

#include "platform/Error.h"

#include <QList>

namespace marovia::db {

// An error reported by the Firebird client or server. message() is the
// server's text unchanged (the error translator matches on it), after one
// line in the user's words for the two failures users meet without a fault
// of theirs: the connection to the server lost, and a database already open
// in another program. codes() holds the status vector's error codes, the
// first being the main one.
class SqlError : public DatabaseError {
public:
    SqlError(const QString& message, QList<qint64> codes, int sqlCode)
        : DatabaseError(message), codes_(std::move(codes)), sqlCode_(sqlCode) {}

    const QList<qint64>& codes() const { return codes_; }
    qint64 errorCode() const { return codes_.isEmpty() ? 0 : codes_.first(); }
    bool hasCode(qint64 code) const { return codes_.contains(code); }
    int sqlCode() const { return sqlCode_; }

private:
    QList<qint64> codes_;
    int sqlCode_;
};

}  // namespace marovia::db
