#pragma once

// The database's own time for a piece of work: the statements that return
// rows, recorded while the work runs, then each run again alone and fetched
// to its end.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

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

    // Seconds to run every recorded statement again on `conn`, each text
    // compiled once and run again with each run's parameters: what the
    // database cannot avoid doing for the work.
    double replay(marovia::db::Connection* conn) const {
        QElapsedTimer t;
        t.start();
        QHash<QString, std::shared_ptr<marovia::db::Query>> compiled;
        for (const auto& [sql, p] : statements_) {
            std::shared_ptr<marovia::db::Query>& q = compiled[sql];
            if (!q) {
                q = std::make_shared<marovia::db::Query>(conn);
                q->setKeepPrepared(true);
                q->setSql(sql);
            }
            for (const auto& [name, value] : p) q->setParam(name, value);
            q->open();
            q->fetchAll();
            q->close();
        }
        return t.nsecsElapsed() / 1e9;
    }

private:
    QList<QPair<QString, QList<QPair<QString, QVariant>>>> statements_;
};

}  // namespace benchsupport
