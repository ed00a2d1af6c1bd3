#pragma once

#include "platform/db/FieldInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace marovia::db {

class Connection;
struct QueryState;
struct KeptStatement;

// A statement on a connection with named parameters (":NAME"; every
// occurrence of one name takes its value). Like the components the forms
// use, open() leaves the cursor on the first row and eof() is true when
// there is no current row:
//
//   q.setSql("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = :GRUPO");
//   q.setParam("GRUPO", 3);
//   for (q.open(); !q.eof(); q.next()) use(q.value("EMPRESA"));
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(Connection* connection = nullptr, const QString& name = {}, QObject* parent = nullptr);
    ~Query() override;

    void setConnection(Connection* connection);
    Connection* connection() const;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // The parameter names in order of first appearance, upper-cased.
    QStringList paramNames() const;
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    void open();
    void close();
    bool active() const;
    bool eof() const;
    void next();
    // Reads every remaining row at once (for datasets that fetch all).
    QList<QVariantList> fetchAll();

    int fieldCount() const;
    const QList<FieldInfo>& fields() const;
    // Case-insensitive; -1 when there is no such field.
    int fieldIndex(const QString& name) const;
    QVariant value(int index) const;
    // Throws DatabaseError "<query name>: Field 'NAME' not found".
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return !value(name).isValid(); }
    // The value as text the way the platform shows it ("" for null).
    QString text(const QString& name) const;

    // Runs a statement that returns no rows; returns the rows affected.
    qint64 execSql();

    // A text value longer than the width the server declares for its
    // parameter (a key of 4 characters compared with "00001", a search text
    // wrapped in %...% beside a column of its own width) would be refused
    // with "string right truncation". By default (Widen) the statement is
    // prepared again with that parameter declared as wide as the value, so a
    // comparison finds nothing and a pattern matches as typed, while a value
    // written to a narrower column is still refused by the server. A
    // parameter the server hands on to a procedure's argument cannot be
    // widened: with NoRows a value that does not fit its parameter means no
    // row can match, and the statement answers with no rows (and no rows
    // affected) without running.
    enum class OverlongText { Widen, NoRows };
    void setOverlongText(OverlongText policy) { overlongText_ = policy; }
    OverlongText overlongText() const { return overlongText_; }

    // A query that opens one text again and again with other parameters (a
    // detail read per row) may keep the engine's compiled statement from one
    // open to the next instead of compiling it anew each time: a long
    // statement takes far longer to compile than to run. Off by default, as
    // a kept statement holds its tables against changes of their definition;
    // it goes when the text changes, the query goes or its connection closes.
    void setKeepPrepared(bool keep);

    // Sees every statement a query is about to run: its text as set, its
    // parameters and whether rows are wanted. Unset (the default) costs
    // nothing; measuring tools set it to record what a run asks of the server.
    using StatementObserver =
        std::function<void(const QString& sql, const QList<QPair<QString, QVariant>>& params, bool wantsRows)>;
    static void setStatementObserver(StatementObserver observer);

    // The engine's access plan of the statement as set, prepared but not run
    // (`detailed`: the explained form, one line per step). For measuring
    // tools that look for whole-table reads; the statement must be valid.
    QString plan(bool detailed = false);

    // Called by the connection when the cursor's transaction ends.
    void releaseCursor();
    bool usesExplicitTransaction() const;

private:
    void prepareAndExecute(bool wantCursor);
    // Ends the cursor and its own transaction; the compiled statement stays
    // for the next open when kept statements are wanted and `keepStatement`.
    void release(bool keepStatement);
    void fetchRow();

    QPointer<Connection> connection_;
    QString sql_;
    OverlongText overlongText_ = OverlongText::Widen;
    QList<QPair<QString, QVariant>> params_;
    std::unique_ptr<QueryState> state_;
    bool keepPrepared_ = false;
    std::unique_ptr<KeptStatement> kept_;
    QString preparedText_;  // the text the statement in use was compiled from, when it may be kept
};

// Replaces ":NAME" placeholders outside quotes and comments with '?';
// names receives each placeholder's name in order (upper-cased). When
// placeholder is given, the text it returns for the n-th placeholder
// (0-based) takes the place of that '?'; an empty text keeps the '?'.
QString toPositional(const QString& sql, QStringList* names, const std::function<QString(qsizetype)>& placeholder = {});

}  // namespace marovia::db
