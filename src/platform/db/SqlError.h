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

    // Another session changed, or still holds, the rows the statement meant
    // to write: an update conflict (reported once that session commits), a
    // deadlock, a lock refused or one waited for too long, or a row that
    // session deleted and committed while this one waited for it (which the
    // engine reports in words of its own, with no code of its own).
    bool isConcurrentUpdate() const {
        for (const qint64 code : {kDeadlock, kUpdateConflict, kLockConflict, kLockTimeout})
            if (hasCode(code)) return true;
        return hasCode(kEngineText) && message().contains(QStringLiteral("cannot update erased record"));
    }

    static constexpr qint64 kDeadlock = 335544336;
    static constexpr qint64 kLockConflict = 335544345;
    static constexpr qint64 kUpdateConflict = 335544451;
    static constexpr qint64 kLockTimeout = 335544510;
    static constexpr qint64 kEngineText = 335544382;  // a text of the engine's with no code of its own

private:
    QList<qint64> codes_;
    int sqlCode_;
};

}  // namespace marovia::db
