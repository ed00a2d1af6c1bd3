#include "platform/dataset/Provider.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TextCheck.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <exception>
#include <optional>

namespace marovia::dataset {

using db::FieldType;

namespace {

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    const auto decType = QMetaType::fromType<db::Decimal>();
    if (a.metaType() == decType && b.metaType() == decType) return a.value<db::Decimal>() == b.value<db::Decimal>();
    return a == b;
}

// A text the column cannot hold as it is makes the row a rejected one: it is
// never cut or changed on the way in.
void checkStorable(const Field& f, const QVariant& v) {
    if ((f.type() != FieldType::String && f.type() != FieldType::Memo) || v.typeId() != QMetaType::QString) return;
    const QString problem = db::storableTextProblem(v.toString(), f.type() == FieldType::String ? f.size() : 0);
    if (!problem.isEmpty()) throw DatabaseError(QStringLiteral("O campo %1 %2.").arg(f.name(), problem));
}

bool comparable(const Field& f) {
    return f.type() != FieldType::Memo && f.type() != FieldType::Blob;
}

// The values the row has in the database now (inside the open transaction
// for a row already written there).
const QVariantList& rowCondition(const Record* r) {
    if (r->awaitingCommit) return r->written;
    return r->original.isEmpty() ? r->values : r->original;
}

UpdateKind kindOf(const Record* r) {
    if (r->status == UpdateStatus::Deleted) return UpdateKind::Delete;
    if (r->status == UpdateStatus::Inserted && !r->awaitingCommit) return UpdateKind::Insert;
    return UpdateKind::Modify;
}

const char* kPrimaryKeySql =
    "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
    "WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
    "ORDER BY S.RDB$FIELD_POSITION";

// The primary keys a connection has been asked for, kept as a child of the
// connection so they go with it: a dataset opened again, or another dataset
// of the same table, does not ask the server again. The program does not
// change a table's key while it runs.
class PrimaryKeyCache : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QStringList> keys;

    static PrimaryKeyCache& of(db::Connection& connection) {
        static const QString name = QStringLiteral("marovia_primary_keys");
        auto* cache = connection.findChild<PrimaryKeyCache*>(name, Qt::FindDirectChildrenOnly);
        if (!cache) {
            cache = new PrimaryKeyCache(&connection);
            cache->setObjectName(name);
        }
        return *cache;
    }
};

}  // namespace

Provider::Provider(db::Query* query, const QString& name, QObject* parent) : QObject(parent), query_(query) {
    setObjectName(name);
}

db::Connection& Provider::connection() const {
    if (!query_ || !query_->connection())
        throw DatabaseError(QStringLiteral("%1: Missing SQL connection").arg(objectName()));
    return *query_->connection();
}

QString Provider::quoted(const QString& name) const {
    if (!quoteNames) return name;
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Provider::column(const Field& f) const {
    return quoted(f.def().origin.isEmpty() ? f.name() : f.def().origin);
}

QString Provider::updateTable(const ClientDataSet& ds) const {
    if (!tableName.isEmpty()) return tableName;
    if (!filledTable_.isEmpty()) return filledTable_;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (!ds.field(i).def().relation.isEmpty()) return ds.field(i).def().relation;
    return {};
}

QStringList Provider::primaryKey(const QString& table) const {
    PrimaryKeyCache& cache = PrimaryKeyCache::of(connection());
    if (const auto known = cache.keys.constFind(table); known != cache.keys.cend()) return *known;
    db::Query q(&connection());
    q.setSql(QLatin1String(kPrimaryKeySql));
    q.setParam(QStringLiteral("TABELA"), table);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) out << q.value(0).toString().trimmed();
    q.close();
    cache.keys.insert(table, out);
    return out;
}

void Provider::fill(ClientDataSet& ds) {
    if (!query_) throw DatabaseError(QStringLiteral("%1: Missing data provider or data packet").arg(ds.objectName()));
    query_->close();
    if (!ds.commandText().isEmpty()) {
        if (!allowCommandText) throw DatabaseError(QStringLiteral("CommandText changes are not allowed"));
        query_->setSql(ds.commandText());
    }
    const QStringList names = query_->paramNames();
    for (const auto& p : ds.params())
        if (names.contains(p.first, Qt::CaseInsensitive)) query_->setParam(p.first, p.second);

    query_->open();
    const QList<db::FieldInfo> infos = query_->fields();
    QList<QVariantList> rows;
    for (; !query_->eof(); query_->next()) {
        QVariantList row;
        row.reserve(infos.size());
        for (int i = 0; i < infos.size(); ++i) row << query_->value(i);
        rows << row;
    }
    query_->close();

    filledTable_.clear();
    for (const auto& info : infos)
        if (!info.relation.isEmpty()) {
            filledTable_ = info.relation;
            break;
        }
    const QString table = tableName.isEmpty() ? filledTable_ : tableName;
    const QStringList key = table.isEmpty() ? QStringList() : primaryKey(table);

    QList<FieldDef> defs;
    for (const auto& info : infos) {
        FieldDef d;
        d.name = info.name;
        d.type = info.type == FieldType::Unknown ? FieldType::String : info.type;
        d.size = d.type == FieldType::Decimal && info.size <= 0 ? 18 : info.size;
        d.scale = info.scale;
        d.required = !info.nullable;
        d.relation = info.relation;
        d.origin = info.origin;
        const Field* persistent = ds.findField(info.name);
        d.providerFlags = persistent && !persistent->isCalculated() ? persistent->providerFlags() : InUpdate | InWhere;
        // Columns of a joined table or computed by the query are never written.
        const bool ownColumn = !info.origin.isEmpty() && info.relation.compare(table, Qt::CaseInsensitive) == 0;
        if (!ownColumn)
            d.providerFlags = 0;
        else if (key.contains(info.origin, Qt::CaseInsensitive))
            d.providerFlags |= InKey;
        defs << d;
    }
    ds.loadData(defs, rows);
}

QString Provider::whereClause(const ClientDataSet& ds, const Record* rec, UpdateKind kind,
                              QList<QPair<QString, QVariant>>& params) const {
    const QVariantList& cond = rowCondition(rec);
    QStringList terms;
    bool anyKey = false;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Field& f = ds.field(i);
        if (f.isCalculated()) continue;
        const int flags = f.providerFlags();
        const bool key = flags & InKey;
        anyKey = anyKey || key;
        bool use = key;
        if (!use && (flags & InWhere) && comparable(f)) {
            if (updateMode == UpdateMode::WhereAll)
                use = true;
            else if (updateMode == UpdateMode::WhereChanged)
                use = kind == UpdateKind::Modify && !sameValue(rec->values[i], cond[i]);
        }
        if (!use) continue;
        if (!cond[i].isValid()) {
            terms << column(f) + QStringLiteral(" IS NULL");
            continue;
        }
        const QString p = QStringLiteral("W%1").arg(params.size() + 1);
        terms << column(f) + QStringLiteral(" = :") + p;
        params.append({p, cond[i]});
    }
    if ((updateMode != UpdateMode::WhereAll && !anyKey) || terms.isEmpty())
        throw DatabaseError(QStringLiteral("Unable to find record. No key specified."));
    return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

void Provider::applyRow(ClientDataSet& ds, Record* rec, UpdateKind kind, const QString& table) {
    bool applied = false;
    if (beforeUpdateRecord) beforeUpdateRecord(*this, ds, kind, applied);
    if (applied) return;

    QList<QPair<QString, QVariant>> params;
    QString sql;
    if (kind == UpdateKind::Insert) {
        QStringList cols, values;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field& f = ds.field(i);
            if (f.isCalculated() || !(f.providerFlags() & InUpdate) || !rec->values[i].isValid()) continue;
            checkStorable(f, rec->values[i]);
            const QString p = QStringLiteral("V%1").arg(params.size() + 1);
            cols << column(f);
            values << QLatin1Char(':') + p;
            params.append({p, rec->values[i]});
        }
        sql = QStringLiteral("INSERT INTO ") + quoted(table) +
              (cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                              : QStringLiteral(" (%1) VALUES (%2)")
                                    .arg(cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    } else if (kind == UpdateKind::Modify) {
        QStringList sets;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field& f = ds.field(i);
            if (f.isCalculated() || !(f.providerFlags() & InUpdate)) continue;
            if (sameValue(rec->values[i], rowCondition(rec).value(i))) continue;
            if (!rec->values[i].isValid()) {
                sets << column(f) + QStringLiteral(" = NULL");
                continue;
            }
            checkStorable(f, rec->values[i]);
            const QString p = QStringLiteral("V%1").arg(params.size() + 1);
            sets << column(f) + QStringLiteral(" = :") + p;
            params.append({p, rec->values[i]});
        }
        if (sets.isEmpty()) return;
        sql = QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
              whereClause(ds, rec, kind, params);
    } else {
        sql = QStringLiteral("DELETE FROM ") + quoted(table) + whereClause(ds, rec, kind, params);
    }

    db::Query q(&connection());
    q.setSql(sql);
    for (const auto& p : params) q.setParam(p.first, p.second);
    const qint64 rows = q.execSql();
    if (kind != UpdateKind::Insert && rows == 0)
        throw DatabaseError(QStringLiteral("Record not found or changed by another user"));
    // Equal rows of a table without a key, or a query that does not select
    // the key: the statement reached rows the user did not touch.
    if (kind != UpdateKind::Insert && rows > 1)
        throw DatabaseError(
            QStringLiteral("A %1 atingiu %2 registros iguais em vez de um só e foi desfeita.")
                .arg(kind == UpdateKind::Delete ? QStringLiteral("exclusão") : QStringLiteral("alteração"))
                .arg(rows));
}

bool Provider::refreshRecord(ClientDataSet& ds, Record* rec, const QString& table) {
    QStringList cols, terms;
    QList<int> positions;
    QList<QPair<QString, QVariant>> params;
    const QVariantList& cond = rowCondition(rec);
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Field& f = ds.field(i);
        if (f.isCalculated() || f.providerFlags() == 0) continue;
        cols << column(f);
        positions << i;
        if (!(f.providerFlags() & InKey)) continue;
        const QString p = QStringLiteral("K%1").arg(params.size() + 1);
        terms << column(f) + QStringLiteral(" = :") + p;
        params.append({p, cond[i]});
    }
    if (terms.isEmpty()) return false;
    db::Query q(&connection());
    q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                 .arg(cols.join(QStringLiteral(", ")), quoted(table), terms.join(QStringLiteral(" AND "))));
    for (const auto& p : params) q.setParam(p.first, p.second);
    q.open();
    if (q.eof()) {
        q.close();
        return false;
    }
    QVariantList values = rec->values;
    for (int c = 0; c < positions.size(); ++c) values[positions[c]] = q.value(c);
    q.close();
    ds.replaceRecordValues(rec, values);
    return true;
}

namespace {

// The rows to write: the change log, less the rows written in the open
// transaction and not changed since, which wait for it.
QList<Record*> pendingRows(ClientDataSet& ds) {
    QList<Record*> log = ds.changeLog();
    log.removeIf([](const Record* r) { return r->awaitingCommit && r->revision == r->writtenRevision; });
    return log;
}

// The written rows leave the change log when the transaction commits, at
// once for a transaction of our own, else when the caller's ends.
void settleWhenTransactionEnds(db::Connection& conn, ClientDataSet& ds, const QList<Record*>& applied) {
    for (Record* rec : applied) ds.markWritten(rec);
    const std::vector<std::weak_ptr<Record>> written = ds.recordHandles(applied);
    conn.whenTransactionEnds([target = QPointer<ClientDataSet>(&ds), written](bool committed) {
        if (!target) return;
        for (const auto& handle : written)
            if (const auto rec = handle.lock()) target->settleWritten(rec.get(), committed);
        target->changeLogSettled();
    });
}

}  // namespace

// Whether every statement of an apply writes one row at most, so that one
// the database refuses leaves nothing behind by itself (a statement is
// undone whole when it fails): the rows are located by the table's whole
// primary key, and no handler writes rows of its own.
bool Provider::eachWriteIsOneRow(const ClientDataSet& ds, const QString& table) const {
    if (beforeUpdateRecord) return false;
    const QStringList key = primaryKey(table);
    if (key.isEmpty()) return false;
    for (const QString& column : key) {
        bool located = false;
        for (int i = 0; i < ds.fieldCount() && !located; ++i) {
            const Field& f = ds.field(i);
            const QString origin = f.def().origin.isEmpty() ? f.name() : f.def().origin;
            located =
                !f.isCalculated() && (f.providerFlags() & InKey) && origin.compare(column, Qt::CaseInsensitive) == 0;
        }
        if (!located) return false;
    }
    return true;
}

// Writes each row on its own: a row the database rejects is undone alone
// and kept with its error; the writing stops at an abort or past maxErrors.
// A row whose statement may reach several rows (and is refused for it after
// writing them) is written under a savepoint of its own; rows located by the
// table's key need none, which spares the database a statement per row.
Provider::WriteOutcome Provider::writeRows(ClientDataSet& ds, const QList<Record*>& log, const QString& table,
                                           int maxErrors) {
    WriteOutcome out;
    std::optional<db::Savepoint> row;
    if (!eachWriteIsOneRow(ds, table)) row.emplace(connection());
    try {
        for (Record* rec : log) {
            const UpdateKind kind = kindOf(rec);
            ds.focusRecord(rec);
            if (row && (!out.applied.isEmpty() || !out.rejected.isEmpty())) row->set();
            try {
                applyRow(ds, rec, kind, table);
                out.applied << rec;
            } catch (const DatabaseError& e) {
                if (row) row->undo();
                UpdateErrorAction action = UpdateErrorAction::Skip;
                if (onUpdateError) onUpdateError(*this, ds, e, kind, action);
                out.rejected.append({rec, std::current_exception(), kind});
                out.aborted = action == UpdateErrorAction::Abort;
            }
            ds.unfocusRecord();
            if (out.aborted || (maxErrors >= 0 && out.rejected.size() > maxErrors)) break;
        }
    } catch (...) {
        ds.unfocusRecord();
        throw;
    }
    if (row) row->release();
    return out;
}

// Hands each rejected row to the dataset's reconcile handler and carries
// out the action it chooses.
void Provider::reconcile(ClientDataSet& ds, const QList<RejectedRow>& rejected, const QString& table) {
    for (const RejectedRow& r : rejected) {
        ReconcileAction action = ReconcileAction::Skip;
        ds.focusRecord(r.record);
        try {
            std::rethrow_exception(r.error);
        } catch (const DatabaseError& e) {
            try {
                if (ds.onReconcileError) ds.onReconcileError(ds, e, r.kind, action);
            } catch (...) {
                ds.unfocusRecord();
                throw;
            }
        }
        ds.unfocusRecord();
        if (action == ReconcileAction::Abort) break;
        if (action == ReconcileAction::Cancel)
            ds.revertRecord(r.record);
        else if (action == ReconcileAction::Merge)
            ds.markApplied(r.record);
        else if (action == ReconcileAction::Refresh)
            refreshRecord(ds, r.record, table);
    }
}

int Provider::applyUpdates(ClientDataSet& ds, int maxErrors) {
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.post();
    const QList<Record*> log = pendingRows(ds);
    if (log.isEmpty()) return 0;
    const QString table = updateTable(ds);
    if (table.isEmpty()) throw DatabaseError(QStringLiteral("Unable to resolve the table name"));

    db::Connection& conn = connection();
    db::TransactionGuard transaction(conn);
    // Inside a caller's transaction an apply that is not kept is undone to
    // here, leaving the caller's own work alone.
    std::optional<db::Savepoint> start;
    if (!transaction.began()) start.emplace(conn);
    const WriteOutcome out = writeRows(ds, log, table, maxErrors);

    const bool keep = !out.aborted && (maxErrors < 0 || out.rejected.size() <= maxErrors);
    if (keep) {
        if (start) start->release();
        settleWhenTransactionEnds(conn, ds, out.applied);
        transaction.commit();
    } else {
        if (start) start->undo();
        transaction.rollback();
    }
    reconcile(ds, out.rejected, table);
    ds.changeLogSettled();
    return int(out.rejected.size());
}

}  // namespace marovia::dataset
