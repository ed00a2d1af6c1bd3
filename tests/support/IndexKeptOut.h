#pragma once

// Statements that keep a column out of the engine's index choice by
// comparing it as an expression ("X.DTLAN+0 >= :INI"): the engine then reads
// by another index, and the rows must be the very rows of the same text with
// the column compared as it stands. A test records what a piece of work ran,
// takes the statements that keep a column out, and compares both texts'
// rows on the same database.

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace testsupport {

struct RecordedStatement {
    QString sql;
    QList<QPair<QString, QVariant>> params;
};

// "COL+0", "A.COL + 0": a column kept out of the index.
inline const QRegularExpression& columnKeptOut() {
    static const QRegularExpression re(
        QStringLiteral("((?:\\b[A-Za-z_][A-Za-z0-9_$]*\\.)?\\b[A-Za-z_][A-Za-z0-9_$]*) ?\\+ ?0(?![0-9.])"));
    return re;
}

// The same text with each kept-out column compared as it stands.
inline QString withColumnsIndexed(const QString& sql) {
    QString out = sql;
    return out.replace(columnKeptOut(), QStringLiteral("\\1"));
}

// Records the statements that return rows while it lives.
class StatementLog {
public:
    StatementLog() {
        marovia::db::Query::setStatementObserver(
            [this](const QString& sql, const QList<QPair<QString, QVariant>>& params, bool rows) {
                if (rows) statements_.append({sql, params});
            });
    }
    ~StatementLog() { stop(); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    void stop() { marovia::db::Query::setStatementObserver({}); }

    // The distinct statements (text and values) that keep a column out.
    QList<RecordedStatement> keepingColumnsOut() const {
        QList<RecordedStatement> out;
        for (const RecordedStatement& s : statements_) {
            if (!s.sql.contains(columnKeptOut())) continue;
            const bool seen = std::any_of(out.begin(), out.end(), [&](const RecordedStatement& o) {
                return o.sql == s.sql && o.params == s.params;
            });
            if (!seen) out.append(s);
        }
        return out;
    }

private:
    QList<RecordedStatement> statements_;
};

// Every row of a statement, each as its values joined, sorted.
inline QStringList rowsOf(marovia::db::Connection& connection, const QString& sql,
                          const QList<QPair<QString, QVariant>>& params) {
    marovia::db::Query q(&connection);
    q.setSql(sql);
    for (const auto& [name, value] : params) q.setParam(name, value);
    QStringList rows;
    for (q.open(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fields().size(); ++i) {
            const QVariant v = q.value(i);
            values << (v.metaType() == QMetaType::fromType<marovia::db::Decimal>()
                           ? v.value<marovia::db::Decimal>().toString()
                           : v.toString());
        }
        rows << values.join(u'|');
    }
    q.close();
    rows.sort();
    return rows;
}

// The rows of a statement that keeps columns out, each found again by the
// same text with the columns compared as they stand.
inline QStringList sameRowsWithColumnsIndexed(marovia::db::Connection& connection, const RecordedStatement& s) {
    const QStringList rows = rowsOf(connection, s.sql, s.params);
    EXPECT_EQ(rows, rowsOf(connection, withColumnsIndexed(s.sql), s.params)) << s.sql.toStdString();
    return rows;
}

}  // namespace testsupport
