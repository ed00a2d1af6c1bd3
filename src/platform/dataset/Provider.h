#pragma once

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

namespace marovia::db {
class Connection;
}  // namespace marovia::db

namespace marovia::dataset {

// How an UPDATE or DELETE finds its row.
enum class UpdateMode {
    WhereAll,      // every field flagged InWhere (the default)
    WhereKeyOnly,  // the key fields only
    WhereChanged,  // the key fields and the fields that changed
};

enum class UpdateErrorAction {
    Skip,   // the row is rejected and goes to the dataset's reconcile handler
    Abort,  // nothing of this apply is kept
};

// Feeds a client dataset from a query and writes its change log back to the
// query's table, in place of the platform's dataset provider.
class Provider : public QObject {
    Q_OBJECT
public:
    explicit Provider(db::Query* query = nullptr, const QString& name = {}, QObject* parent = nullptr);

    void setQuery(db::Query* query) { query_ = query; }
    db::Query* query() const { return query_; }

    // Lets the client dataset replace the query's SQL with its command text.
    bool allowCommandText = true;
    UpdateMode updateMode = UpdateMode::WhereAll;
    // Writes table and column names in double quotes.
    bool quoteNames = false;
    // The table written to; empty means the table of the query's first column
    // that comes from one.
    QString tableName;

    // Runs before each row is written, with the dataset's fields reading the
    // row; may change the fields' provider flags, or write the row itself
    // and set applied.
    std::function<void(Provider&, ClientDataSet&, UpdateKind, bool& applied)> beforeUpdateRecord;
    // Runs for each row the database rejects; the action starts as Skip.
    std::function<void(Provider&, ClientDataSet&, const DatabaseError&, UpdateKind, UpdateErrorAction&)> onUpdateError;

    // Runs the query (with the dataset's command text and parameters) and
    // loads every row and the field definitions into the dataset.
    void fill(ClientDataSet& dataSet);
    // Writes the change log; returns the count of rejected rows. Inside the
    // connection's transaction when one is active; otherwise in one of its
    // own, committed when the rejected rows are at most maxErrors (-1: any).
    // Each row is written under a savepoint: a row the server refuses, one
    // whose statement reaches no row or more than one, or one with text its
    // column cannot hold is undone and rejected. Past maxErrors nothing of
    // this apply is kept. Rows written inside the caller's transaction stay
    // in the change log until it commits; after a rollback they are pending
    // again, as edited.
    int applyUpdates(ClientDataSet& dataSet, int maxErrors);

private:
    // A row the database rejected, kept for the reconcile handler.
    struct RejectedRow {
        Record* record;
        std::exception_ptr error;
        UpdateKind kind;
    };
    struct WriteOutcome {
        QList<Record*> applied;
        QList<RejectedRow> rejected;
        bool aborted = false;
    };

    db::Connection& connection() const;
    QString updateTable(const ClientDataSet& dataSet) const;
    QString quoted(const QString& name) const;
    QString column(const Field& field) const;
    void applyRow(ClientDataSet& dataSet, Record* record, UpdateKind kind, const QString& table);
    QString whereClause(const ClientDataSet& dataSet, const Record* record, UpdateKind kind,
                        QList<QPair<QString, QVariant>>& params) const;
    bool refreshRecord(ClientDataSet& dataSet, Record* record, const QString& table);
    WriteOutcome writeRows(ClientDataSet& dataSet, const QList<Record*>& log, const QString& table, int maxErrors);
    bool eachWriteIsOneRow(const ClientDataSet& dataSet, const QString& table) const;
    void reconcile(ClientDataSet& dataSet, const QList<RejectedRow>& rejected, const QString& table);
    QStringList primaryKey(const QString& table) const;

    QPointer<db::Query> query_;
    QString filledTable_;
};

}  // namespace marovia::dataset
