#pragma once

// The database's own time for a piece of work: the statements that return
// rows, recorded while the work runs, then each run again alone and fetched
// to its end.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace benchsupport {

class StatementRecorder {
public:
    StatementRecorder() {
        marovia::db::Query::setStatementObserver(
            [this](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
                if (rows) statements_.append({sql, p});
            });
    }
    ~StatementRecorder() { stop(); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    void stop() { marovia::db::Query::setStatementObserver({}); }
    qsizetype size() const { return statements_.size(); }

    // Seconds to run every recorded statement again on `conn`.
    double replay(marovia::db::Connection* conn) const {
        QElapsedTimer t;
        t.start();
        for (const auto& [sql, p] : statements_) {
            marovia::db::Query q(conn);
            q.setSql(sql);
            for (const auto& [name, value] : p) q.setParam(name, value);
            q.open();
            q.fetchAll();
        }
        return t.nsecsElapsed() / 1e9;
    }

private:
    QList<QPair<QString, QList<QPair<QString, QVariant>>>> statements_;
};

}  // namespace benchsupport
