/*
 * Runs SQL through a Connection's Firebird attachment and exposes the result row by row. Named
 * ":name" parameters are rewritten to positional "?" (PSQL text is passed unchanged), their values
 * are looked up by name, checked, bound and executed in the connection's explicit transaction or
 * in a transaction of the query's own. Text values longer than their parameter either give an
 * empty result (OverlongText::NoRows) or make the statement be prepared again with widened casts.
 * open() fetches the first row into the state, next() moves on, execSql() commits its own
 * transaction, and release() ends cursor, statement and transaction in that order, optionally
 * keeping the compiled statement for the next open.
 */
#include "platform/db/Query.h"

#include "platform/Cp1252.h"
#include "platform/db/Connection.h"
#include "platform/db/FbClient.h"
#include "platform/db/TextCheck.h"
#include "platform/format/Format.h"

#include <QHash>
#include <QRegularExpression>

using namespace Firebird;

namespace marovia::db {
namespace {

// Procedure and trigger bodies use ":name" for their own variables.
bool isPsql(const QString& sql) {
    // Anchored at the start of the text after blanks, so "  create procedure P ..." matches but a
    // SELECT that merely contains CREATE later does not; matching text gets no parameter
    // rewriting.
    static const QRegularExpression re(QStringLiteral("^\\s*(EXECUTE\\s+BLOCK|CREATE|ALTER|RECREATE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// Characters that continue a parameter name after ':', so ":ID_2" gives the name ID_2 and ":A$B"
// gives A$B.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool needsWrite(const QString& sql) {
    // Searches the whole text, string literals and comments included; a match makes open() use a
    // read-write own transaction instead of a read-only one.
    static const QRegularExpression re(QStringLiteral("\\b(FOR\\s+UPDATE|WITH\\s+LOCK)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

Query::StatementObserver& statementObserver() {
    // A function-local static, so one observer is shared by every Query; prepareAndExecute skips
    // it while it tests false.
    static Query::StatementObserver observer;
    return observer;
}

// The longest text a VARCHAR holds, in bytes.
constexpr int kMaxVarcharBytes = 32765;

// The characters of a text value as the server counts them for its width:
// trailing blanks do not count, the server drops them when it shortens a
// value. -1 for a value that is not text.
qsizetype textWidth(const QVariant& v) {
    // Null or invalid values give -1, so overlongValues never counts them as overlong.
    if (!v.isValid() || v.isNull()) return -1;
    QByteArray bytes;
    if (v.typeId() == QMetaType::QByteArray)
        bytes = v.toByteArray();
    else if (v.typeId() == QMetaType::QString)
        bytes = toCp1252(v.toString());
    else
        return -1;
    // Counted in code-page bytes after the trailing-blank strip: "AB  " has 4 bytes and gives 2.
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return n;
}

// The name of a character set by its id, as the database knows it; empty
// when the name is not a plain identifier (it goes into a statement's text).
QString charSetName(Connection* connection, unsigned id) {
    // A separate Query on the same connection, so it reads in the explicit transaction when there
    // is one, else in a read-only transaction of its own.
    Query q(connection, QStringLiteral("qrCharSet"));
    q.setSql(
        QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID = :ID"));
    // Only the low 8 bits of the id are looked up: 0x0104 looks up 4.
    q.setParam(QStringLiteral("ID"), int(id & 0xFF));
    q.open();
    const QString name = q.eof() ? QString() : q.value(0).toString();
    // No row, or a name with anything but letters, digits and '_', yields empty, and
    // widenedPlaceholder then leaves out the CHARACTER SET clause.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(name).hasMatch() ? name : QString();
}

// The declaration that makes a parameter hold `chars` characters of its
// character set: a VARCHAR, or a text blob past the longest VARCHAR.
QString widenedPlaceholder(qsizetype chars, const TextParamWidth& width, const QString& charSet) {
    const QString set = charSet.isEmpty() ? QString() : QStringLiteral(" CHARACTER SET ") + charSet;
    // The limit is tested in bytes: 10000 characters at 4 bytes each is 40000 > 32765, so a text
    // blob; 20 characters at 1 byte with set X gives "CAST(? AS VARCHAR(20) CHARACTER SET X)".
    if (chars * width.bytesPerChar > kMaxVarcharBytes)
        return QStringLiteral("CAST(? AS BLOB SUB_TYPE TEXT%1)").arg(set);
    return QStringLiteral("CAST(? AS VARCHAR(%1)%2)").arg(chars).arg(set);
}

}  // namespace

void Query::setStatementObserver(StatementObserver observer) {
    // Replaces the shared observer for every Query.
    statementObserver() = std::move(observer);
}

// Copies the text, passing quoted strings and identifiers and comments through untouched; each
// ":name" becomes placeholder(index) or "?" when that is empty, and its upper-cased name is
// appended in order, repeats kept so each placeholder has its own value. Example: "A = :x OR B =
// :X AND C = 'a:b'" gives "A = ? OR B = ? AND C = 'a:b'" with names [X, X].
QString toPositional(const QString& sql, QStringList* names, const std::function<QString(qsizetype)>& placeholder) {
    QString out;
    qsizetype count = 0;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unterminated quote copies everything to the end of the text.
            const qsizetype stop = end < 0 ? n : end + 1;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            // The newline itself is copied by the plain-character branch on the next pass.
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        // The check on the previous character leaves "::" sequences as they are: after "a::b" no
        // parameter is taken.
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1]) &&
            !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            if (names) names->append(sql.mid(i + 1, j - i - 1).toUpper());
            // The placeholder receives the zero-based index of this placeholder among all of them.
            const QString replacement = placeholder ? placeholder(count) : QString();
            out += replacement.isEmpty() ? QStringLiteral("?") : replacement;
            ++count;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// A compiled statement kept between opens: the text it was compiled from and
// the attachment it belongs to, held so that a new attachment (after the
// connection reopened) is never taken for it.
struct KeptStatement {
    QString text;
    IAttachment* attachment = nullptr;
    FbRef<IStatement> statement;
    KeptStatement(const QString& t, IAttachment* a, FbRef<IStatement>&& s)
        : text(t), attachment(a), statement(std::move(s)) {
        // The extra reference keeps this attachment alive while kept, so the pointer comparison in
        // prepareAndExecute cannot match a later attachment at the same address.
        attachment->addRef();
    }
    ~KeptStatement() {
        // The statement is freed before the attachment reference is dropped.
        statement.reset();
        attachment->release();
    }
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;
};

// Registration lets the connection call releaseCursor when a transaction ends or the connection
// closes.
Query::Query(Connection* connection, const QString& name, QObject* parent) : QObject(parent), state_(new QueryState) {
    setObjectName(name);
    setConnection(connection);
}

Query::~Query() {
    // releaseCursor drops any kept statement as well.
    releaseCursor();
    if (connection_) connection_->unregisterQuery(this);
}

void Query::setKeepPrepared(bool keep) {
    keepPrepared_ = keep;
    // Turning keeping off frees a kept statement at once.
    if (!keep) kept_.reset();
}

void Query::setConnection(Connection* connection) {
    if (connection_ == connection) return;
    // The old connection's cursor, statement and kept statement all belong to its attachment, so
    // they go before switching.
    releaseCursor();
    if (connection_) connection_->unregisterQuery(this);
    connection_ = connection;
    if (connection_) connection_->registerQuery(this);
}

Connection* Query::connection() const {
    return connection_;
}

void Query::setSql(const QString& sql) {
    close();
    // Setting the same text keeps a compiled statement for reuse; any other text drops it.
    if (sql != sql_) kept_.reset();
    sql_ = sql;
    // Keep the values of names that the new text still uses.
    QList<QPair<QString, QVariant>> kept;
    // Values for names the new text no longer uses are dropped: {ID=1, NAME='x'} with a text using
    // only :ID leaves [ID=1]; PSQL text has no names, so all are cleared.
    for (const QString& name : paramNames()) kept.append({name, param(name)});
    params_ = kept;
}

QStringList Query::paramNames() const {
    QStringList names;
    // Names in PSQL text are its own variables, not parameters.
    if (!isPsql(sql_)) toPositional(sql_, &names);
    names.removeDuplicates();
    return names;
}

void Query::setParam(const QString& name, const QVariant& value) {
    // Keys are upper-cased, so "id" and "ID" set one entry; a name absent from the text is stored
    // but never bound.
    const QString key = name.toUpper();
    for (auto& p : params_) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    params_.append({key, value});
}

QVariant Query::param(const QString& name) const {
    const QString key = name.toUpper();
    for (const auto& p : params_)
        if (p.first == key) return p.second;
    // An unset name gives an invalid QVariant, which is the null value.
    return {};
}

void Query::clearParams() {
    params_.clear();
}

bool Query::active() const {
    return state_->active;
}
bool Query::eof() const {
    return state_->eof;
}
int Query::fieldCount() const {
    return int(state_->fields.size());
}
const QList<FieldInfo>& Query::fields() const {
    return state_->fields;
}

bool Query::usesExplicitTransaction() const {
    // True only while active in a transaction the query did not start, which is the connection's
    // explicit one.
    return state_->active && !state_->ownTransaction && state_->transaction;
}

int Query::fieldIndex(const QString& name) const {
    // Case-insensitive linear search; with duplicate aliases the first column wins.
    for (int i = 0; i < state_->fields.size(); ++i)
        if (state_->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Query::value(int index) const {
    if (!state_->active) throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // An index out of range gives an invalid QVariant rather than throwing.
    return state_->row.value(index);
}

QVariant Query::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return value(i);
}

QString Query::text(const QString& name) const {
    return format::valueText(value(name));
}

void Query::open() {
    // Opening an active query does nothing; close() first to run it again.
    if (state_->active) return;
    prepareAndExecute(true);
}

void Query::close() {
    release(true);
}

// The connection calls it when a transaction ends or the connection closes:
// nothing of the query stays.
void Query::releaseCursor() {
    // Passing false also drops any kept statement.
    release(false);
}

void Query::release(bool keepStatement) {
    QueryState& s = *state_;
    // A statement is kept only by close() with keepPrepared_ set.
    if (!keepStatement || !keepPrepared_) kept_.reset();
    // When disconnected the ending calls are skipped and the resets below let the handles go.
    if (connection_ && connection_->connected() && (s.cursor || s.statement || s.ownTransaction)) {
        Status st(*connection_->state().client);
        // A cursor whose transaction already ended cannot close; its owner
        // then releases it. A read outside an explicit transaction commits
        // its own transaction, which lets it go at once.
        try {
            // If close throws, end leaves the cursor held and s.cursor.reset() below tries again
            // and falls back to releasing it.
            s.cursor.end([&](IResultSet* c) { c->close(&st); });
        } catch (const FbException&) {
        }
        // Moving the statement here leaves s.statement empty, so the free below does nothing;
        // preparedText_ is empty after a widened prepare, so widened statements are never kept.
        if (keepStatement && keepPrepared_ && s.statement && !preparedText_.isEmpty())
            kept_ = std::make_unique<KeptStatement>(preparedText_, connection_->state().attachment.get(),
                                                    std::move(s.statement));
        try {
            s.statement.end([&](IStatement* stmt) { stmt->free(&st); });
        } catch (const FbException&) {
        }
        try {
            // Only an own transaction is committed; the explicit one stays with the connection.
            s.ownTransaction.end([&](ITransaction* t) { t->commit(&st); });
        } catch (const FbException&) {
        }
    }
    // Members go cursor first, then statement, then the transaction.
    s.cursor.reset();
    s.statement.reset();
    s.outMeta.reset();
    // Back to defaults: inactive, eof true, no fields, no row, zero affected.
    s = QueryState{};
    preparedText_.clear();
}

namespace {

// The client takes the statement as a C string in the databases' code page:
// a NUL would end it early and any other character would change.
void checkStorable(const QString& text, const QStringList& names, const QVariantList& values) {
    // names[i] matches values[i] because prepareAndExecute builds values from names; only QString
    // values are checked.
    if (const QString problem = storableTextProblem(text); !problem.isEmpty())
        throw DatabaseError(QStringLiteral("O comando SQL %1.").arg(problem));
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].typeId() == QMetaType::QString)
            if (const QString problem = storableTextProblem(values[i].toString()); !problem.isEmpty())
                throw DatabaseError(QStringLiteral("O parâmetro %1 %2.").arg(names[i], problem));
}

// The statement runs in the explicit transaction; a cursor outside one reads
// in a read-only transaction of its own, which keeps no garbage back however
// long it stays open.
void useTransaction(ConnectionState& cs, QueryState& s, bool readOnly) {
    // The explicit transaction takes precedence and readOnly is then ignored.
    if (cs.transaction) {
        s.transaction = cs.transaction.get();
        return;
    }
    s.ownTransaction = cs.begin(readOnly);
    s.transaction = s.ownTransaction.get();
}

void prepareText(ConnectionState& cs, QueryState& s, Status& st, const QString& text, int dialect) {
    // The text goes to the server in Cp1252 with output metadata fetched at prepare time.
    s.statement = {*cs.client, cs.attachment->prepare(&st, s.transaction, 0, toCp1252(text).constData(),
                                                      unsigned(dialect), IStatement::PREPARE_PREFETCH_METADATA)};
}

// Text values wider than their parameters: by placeholder, the characters
// each needs.
QHash<qsizetype, qsizetype> overlongValues(const QVariantList& values, const QList<TextParamWidth>& widths) {
    QHash<qsizetype, qsizetype> overlong;
    // Only text parameters (chars >= 0) are compared, over the shorter list: width 10 and value
    // "ABCDEFGHIJKL " counts 12, so {i: 12}.
    for (qsizetype i = 0; i < values.size() && i < widths.size(); ++i)
        if (const qsizetype n = textWidth(values[i]); widths[i].chars >= 0 && n > widths[i].chars)
            overlong.insert(i, n);
    return overlong;
}

// The statement with each overlong value's placeholder declared wide enough
// for it, in its parameter's character set.
QString widenedText(Connection* connection, const QString& sql, const QHash<qsizetype, qsizetype>& overlong,
                    const QList<TextParamWidth>& widths) {
    // Each distinct character set id is queried once.
    QHash<unsigned, QString> charSets;
    for (auto it = overlong.cbegin(); it != overlong.cend(); ++it) {
        const unsigned id = widths[it.key()].charSet;
        if (!charSets.contains(id)) charSets.insert(id, charSetName(connection, id));
    }
    // Rewrites the original text again so indexes line up with its placeholders; values that fit
    // keep a plain "?".
    return toPositional(sql, nullptr, [&](qsizetype i) {
        if (!overlong.contains(i)) return QString();
        return widenedPlaceholder(overlong.value(i), widths[i], charSets.value(widths[i].charSet));
    });
}

// Runs a statement without a cursor. One that returns a row (EXECUTE
// PROCEDURE, RETURNING) is shown as a one-row result when a cursor was asked
// for.
void executeOnce(ConnectionState& cs, QueryState& s, Status& st, IMessageMetadata* inMeta, QByteArray& inBuffer,
                 bool wantCursor) {
    // The output buffer is passed only when the statement has output columns.
    s.statement->execute(&st, s.transaction, inMeta, inBuffer.data(), s.outMeta.get(),
                         s.fields.isEmpty() ? nullptr : s.outBuffer.data());
    s.affected = qint64(s.statement->getAffectedRecords(&st));
    if (!wantCursor) return;
    s.active = true;
    // With no output columns the result is active but already at eof with no row.
    s.eof = s.fields.isEmpty();
    if (!s.eof)
        for (unsigned i = 0; i < unsigned(s.fields.size()); ++i)
            s.row.append(readColumn(cs, s.transaction, s.outMeta.get(),
                                    reinterpret_cast<const unsigned char*>(s.outBuffer.constData()), i));
}

}  // namespace

void Query::prepareAndExecute(bool wantCursor) {
    if (!connection_) throw DatabaseError(QStringLiteral("%1: Missing SQL connection").arg(objectName()));
    if (sql_.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("%1: No SQL statement available").arg(objectName()));
    // Closing first with keepStatement lets a rerun of the same text take its statement back from
    // kept_ below.
    release(true);
    // The observer sees the original text and named values before the connection is opened.
    if (const StatementObserver& observer = statementObserver()) observer(sql_, params_, wantCursor);
    if (!connection_->connected()) connection_->open();
    ConnectionState& cs = connection_->state();
    QueryState& s = *state_;
    QStringList names;
    // PSQL text gets no names, so no values are bound.
    const QString text = isPsql(sql_) ? sql_ : toPositional(sql_, &names);
    QVariantList values;
    for (const QString& name : names) values.append(param(name));
    checkStorable(text, names, values);

    Status st(*cs.client);
    // What this statement did in its own transaction is undone with it.
    const auto undo = [&] {
        s.cursor.reset();
        s.statement.reset();
        s.ownTransaction.reset();
        releaseCursor();
    };
    try {
        // execSql always gets a read-write own transaction; open gets read-only unless the text
        // locks rows.
        useTransaction(cs, s, wantCursor && !needsWrite(sql_));
        const int dialect = connection_->params().dialect;
        // Reused only for identical text on the same attachment; kept_ is dropped below either
        // way.
        if (kept_ && kept_->text == text && kept_->attachment == cs.attachment.get())
            s.statement = std::move(kept_->statement);
        else
            prepareText(cs, s, st, text, dialect);
        kept_.reset();
        preparedText_ = text;
        FbRef<IMessageMetadata> described(*cs.client, s.statement->getInputMetadata(&st));
        const QList<TextParamWidth> widths = textParamWidths(*cs.client, described.get());
        const QHash<qsizetype, qsizetype> overlong = overlongValues(values, widths);
        // The statement is never executed: open() shows an active, empty result with its columns
        // and execSql() returns 0.
        if (!overlong.isEmpty() && overlongText_ == OverlongText::NoRows) {
            s.outMeta = {*cs.client, s.statement->getOutputMetadata(&st)};
            s.fields = describeColumns(*cs.client, s.outMeta.get());
            s.affected = 0;
            s.active = wantCursor;
            s.eof = true;
            return;
        }
        if (!overlong.isEmpty()) {
            // Widened from sql_ and with preparedText_ cleared, so this statement is not kept on
            // close.
            const QString wide = widenedText(connection_, sql_, overlong, widths);
            s.statement.reset();
            preparedText_.clear();
            prepareText(cs, s, st, wide, dialect);
            described = {*cs.client, s.statement->getInputMetadata(&st)};
        }
        QByteArray inBuffer;
        const FbRef<IMessageMetadata> inMeta = bindParams(cs, s.transaction, described.get(), values, inBuffer);
        s.outMeta = {*cs.client, s.statement->getOutputMetadata(&st)};
        s.fields = describeColumns(*cs.client, s.outMeta.get());
        // Sized to the output message length and zero-filled.
        s.outBuffer = QByteArray(int(s.outMeta->getMessageLength(&st)), '\0');
        const bool hasCursor = s.statement->getFlags(&st) & IStatement::FLAG_HAS_CURSOR;
        // Statements without a cursor, and every execSql call, run once.
        if (!hasCursor || !wantCursor) {
            executeOnce(cs, s, st, inMeta.get(), inBuffer, wantCursor);
            return;
        }
        s.cursor = {*cs.client,
                    s.statement->openCursor(&st, s.transaction, inMeta.get(), inBuffer.data(), s.outMeta.get(), 0)};
        s.active = true;
        // The first row is fetched now so eof() and value() hold right after open().
        fetchRow();
    } catch (const FbException& e) {
        undo();
        cs.client->raise(e);
    } catch (...) {
        undo();
        throw;
    }
}

// Prepares without executing or binding, in the explicit transaction or a read-only own one that
// is committed afterwards; the query's state is untouched.
QString Query::plan(bool detailed) {
    if (!connection_) throw DatabaseError(QStringLiteral("%1: Missing SQL connection").arg(objectName()));
    if (!connection_->connected()) connection_->open();
    ConnectionState& cs = connection_->state();
    const QString text = isPsql(sql_) ? sql_ : toPositional(sql_, nullptr);
    if (const QString problem = storableTextProblem(text); !problem.isEmpty())
        throw DatabaseError(QStringLiteral("O comando SQL %1.").arg(problem));
    Status st(*cs.client);
    try {
        FbRef<ITransaction> own;
        ITransaction* tx = cs.transaction.get();
        if (!tx) {
            own = cs.begin(true);
            tx = own.get();
        }
        FbRef<IStatement> statement(*cs.client, cs.attachment->prepare(&st, tx, 0, toCp1252(text).constData(),
                                                                       unsigned(connection_->params().dialect), 0));
        const char* plan = statement->getPlan(&st, detailed);
        const QString result = plan ? fromCp1252(QByteArray(plan)) : QString();
        statement.end([&](IStatement* s) { s->free(&st); });
        // With the explicit transaction own is empty and end does nothing.
        own.end([&](ITransaction* t) { t->commit(&st); });
        return result.trimmed();
    } catch (const FbException& e) {
        // raise never returns, so no value is needed after it.
        cs.client->raise(e);
    }
}

void Query::fetchRow() {
    QueryState& s = *state_;
    ConnectionState& cs = connection_->state();
    Status st(*cs.client);
    s.row.clear();
    try {
        // Any result other than RESULT_OK ends the result with the row left empty.
        if (s.cursor->fetchNext(&st, s.outBuffer.data()) != IStatus::RESULT_OK) {
            s.eof = true;
            return;
        }
        s.eof = false;
        for (unsigned i = 0; i < unsigned(s.fields.size()); ++i)
            s.row.append(readColumn(cs, s.transaction, s.outMeta.get(),
                                    reinterpret_cast<const unsigned char*>(s.outBuffer.constData()), i));
    } catch (const FbException& e) {
        cs.client->raise(e);
    }
}

void Query::next() {
    if (!state_->active) throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (state_->eof) return;
    // No cursor means the one-row result from executeOnce; moving past it ends the result.
    if (!state_->cursor) {
        state_->eof = true;
        state_->row.clear();
        return;
    }
    fetchRow();
}

// Collects from the current row on: rows already passed by next() are not included.
QList<QVariantList> Query::fetchAll() {
    QList<QVariantList> rows;
    while (!eof()) {
        rows.append(state_->row);
        next();
    }
    return rows;
}

qint64 Query::execSql() {
    prepareAndExecute(false);
    QueryState& s = *state_;
    const qint64 affected = s.affected;
    // In an explicit transaction nothing is committed here; the connection's commit decides.
    if (s.ownTransaction) {
        // The statement's own transaction: its commit is part of the statement.
        const FbClient& client = *connection_->state().client;
        Status st(client);
        try {
            s.statement.end([&](IStatement* stmt) { stmt->free(&st); });
            s.ownTransaction.end([&](ITransaction* t) { t->commit(&st); });
        } catch (const FbException& e) {
            // A failed commit rolls the own transaction back through reset before the error is
            // raised.
            s.ownTransaction.reset();
            releaseCursor();
            client.raise(e);
        }
    }
    // Drops the statement and any kept one, so each execSql call prepares again.
    releaseCursor();
    return affected;
}

}  // namespace marovia::db
