#pragma once

#include "platform/Error.h"
#include "platform/dataset/Field.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace marovia::dataset {

class Provider;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };
enum class PostErrorAction { Fail, Abort, Retry };
enum class ReconcileAction { Skip, Abort, Cancel, Correct, Merge, Refresh };

struct IndexDef {
    QString name;
    QString fields;           // "A;B"
    QString descFields;       // fields of `fields` sorted descending
    QString caseInsFields;    // fields of `fields` compared without regard to case
    bool descending = false;  // every field descending
    bool unique = false;      // a second record with the same key is a "Key violation"
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// One record as the dataset keeps it; the change log is the set of records
// whose status is not Unmodified, applied in the order they were changed.
// Records are always owned through shared pointers (weak_from_this gives
// the handle that tells whether a record is still there).
struct Record : std::enable_shared_from_this<Record> {
    QVariantList values;
    QVariantList original;  // the values before the pending change (Modified, Deleted)
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 changeOrder = 0;
    quint64 revision = 0;  // counts the posts and the delete of this record
    // Written inside a transaction that has not ended yet: the row stays in
    // the change log until it commits. `written` holds the values the row has
    // in that transaction, `writtenRevision` the revision that was written.
    bool awaitingCommit = false;
    QVariantList written;
    quint64 writtenRevision = 0;
};

// An in-memory table of records with a change log, fed by a Provider or by a
// data-packet file, in place of the platform's client dataset.
class ClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit ClientDataSet(const QString& name = {}, QObject* parent = nullptr);
    ~ClientDataSet() override;

    // Definitions. Before opening, addField defines persistent fields (their
    // display formats, labels and calculated fields are kept when a provider
    // or a packet supplies the data fields).
    Field& addField(const FieldDef& def);
    void clearFields();
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_.at(size_t(index)); }
    // Case-insensitive; throws DatabaseError "<name>: Field 'X' not found".
    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;

    // Provider, command text and parameters.
    void setProvider(Provider* provider) { provider_ = provider; }
    Provider* provider() const { return provider_; }
    void setCommandText(const QString& sql) { commandText_ = sql; }
    const QString& commandText() const { return commandText_; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    const QList<QPair<QString, QVariant>>& params() const { return params_; }

    // State.
    DataSetState state() const { return state_; }
    bool active() const { return state_ != DataSetState::Inactive; }
    void open();
    void close();
    // Opens an empty dataset with the fields defined so far.
    void createDataSet();

    // Navigation (recNo is 1-based; 0 on an empty dataset).
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const;
    void setRecNo(int recNo);
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {}) {
        return locate(field, QVariantList{value}, options);
    }

    // Editing.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return modified_; }

    // Change log.
    int changeCount() const;
    UpdateStatus updateStatus() const;
    void cancelUpdates();
    void mergeChangeLog();
    void emptyDataSet();
    int applyUpdates(int maxErrors);

    // Order and filter.
    QList<IndexDef>& indexDefs() { return indexDefs_; }
    void setIndexFieldNames(const QString& fields);
    const QString& indexFieldNames() const { return indexFieldNames_; }
    // Selects one of indexDefs() by name (case-insensitive); "" is the natural order.
    void setIndexName(const QString& name);
    const QString& indexName() const { return indexName_; }
    // The predicate reads the candidate record through the fields.
    void setFilter(std::function<bool(ClientDataSet&)> predicate);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Data packets (XML form).
    void loadFromFile(const QString& fileName);
    void saveToFile(const QString& fileName) const;
    void loadFromStream(QIODevice& device);
    void saveToStream(QIODevice& device) const;

    // Events. A before-handler vetoes by throwing marovia::Abort.
    std::function<void(ClientDataSet&)> onNewRecord;
    std::function<void(ClientDataSet&)> beforeInsert;
    std::function<void(ClientDataSet&)> beforeDelete;
    std::function<void(ClientDataSet&)> beforePost;
    std::function<void(ClientDataSet&)> afterOpen;
    std::function<void(ClientDataSet&)> afterScroll;
    std::function<void(ClientDataSet&)> afterPost;
    std::function<void(ClientDataSet&)> onCalcFields;
    // The action starts as Fail (the error reaches the caller of post).
    std::function<void(ClientDataSet&, const DatabaseError&, PostErrorAction&)> onPostError;
    // Runs with the dataset's fields reading the rejected row; the action
    // starts as Skip (the row stays in the change log as it is).
    std::function<void(ClientDataSet&, const DatabaseError&, UpdateKind, ReconcileAction&)> onReconcileError;

    // For grids: the rows in view order, the current one in edit shows its buffer.
    int viewCount() const { return int(view_.size()); }
    int currentRow() const { return cur_; }
    QVariant valueAt(int row, int field) const;
    UpdateStatus statusAt(int row) const;

    // Internals shared with Provider and the packet reader and writer.
    QList<Record*> changeLog() const;
    std::vector<const Record*> dataRecords() const;
    // Reads the fields of a record that may be out of view (a deleted row).
    void focusRecord(Record* record);
    void unfocusRecord();
    void markApplied(Record* record);
    // The record was written inside the connection's transaction; settle()
    // is told how that transaction ended: a commit takes the written change
    // out of the change log, a rollback leaves the record pending as edited.
    void markWritten(Record* record);
    void settleWritten(Record* record, bool committed);
    // Handles that tell whether each record still belongs to the dataset.
    std::vector<std::weak_ptr<Record>> recordHandles(const QList<Record*>& records) const;
    void revertRecord(Record* record);
    void replaceRecordValues(Record* record, const QVariantList& values);
    // The provider settled rows of the change log: their status changed, not
    // their values, so the view keeps its rows and order; views redraw.
    void changeLogSettled();
    // Replaces the data fields (keeping persistent fields' settings and the
    // calculated fields) and the rows, and opens in Browse on the first row.
    void loadData(const QList<FieldDef>& dataFields, const QList<QVariantList>& rows);
    const QVariantList& activeValues() const;
    // The record the fields read (null while none).
    const Record* activeRecord() const;
    void setActiveValue(int field, const QVariant& value);

signals:
    void stateChanged();
    // The rows, their order or the fields changed: views start over.
    void dataSetChanged();
    // One row's values changed (view row).
    void recordChanged(int row);
    // The current row moved (view row, -1 when none).
    void currentChanged(int row);
    // A field's value in the current record or edit buffer changed.
    void fieldChanged(int field);
    // Post is about to write the buffer: data-aware controls write pending text.
    void updateRecord();

private:
    void checkActive() const;
    void checkBrowse();
    void setState(DataSetState state);
    void rebuildView(const Record* keep);
    bool passesFilter(QVariantList& values);
    void placePosted(Record* rec, const QVariantList* before);
    void computeCalcFields(QVariantList& values);
    void checkRequired() const;
    void checkUnique();
    void dropUniqueKeys();
    void addUniqueKeys(Record* rec, const QVariantList* before);
    void touch(Record* rec);
    void pruneTouched() const;
    void doPost();
    void scrolled();
    void startInsert(bool atEnd);
    QList<int> indexFieldPositions(QList<bool>* desc, QList<bool>* caseIns, bool* unique) const;
    int compareRecords(const QVariantList& a, const QVariantList& b, const QList<int>& fields, const QList<bool>& desc,
                       const QList<bool>& caseIns) const;

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::shared_ptr<Record>> records_;  // natural order, deleted ones included
    std::vector<Record*> view_;
    std::shared_ptr<Record> pending_;  // the record being inserted (in view_, not yet in records_)
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    DataSetState savedState_ = DataSetState::Inactive;
    QVariantList buffer_;
    QVariantList* override_ = nullptr;
    Record* focused_ = nullptr;
    bool modified_ = false;
    quint64 changeOrder_ = 0;

    Provider* provider_ = nullptr;
    QString commandText_;
    QList<QPair<QString, QVariant>> params_;
    QList<IndexDef> indexDefs_;
    QString indexFieldNames_;
    QString indexName_;
    std::function<bool(ClientDataSet&)> filter_;
    bool filtered_ = false;

    // The records a post or a delete may have put in the change log, so the
    // log is read without visiting every record; entries whose record is gone
    // or settled are dropped when the log is read.
    mutable std::vector<std::weak_ptr<Record>> touched_;

    // The records of each unique index by key, so a post checks its key
    // without reading every record. Built by the first post that needs it,
    // kept by the posts and dropped when records change any other way; a
    // bucket may name records whose key has changed since or that are gone,
    // so each candidate is compared again.
    struct UniqueKeys {
        QList<int> positions;
        QList<bool> caseIns;
        QMultiHash<QString, std::weak_ptr<Record>> byKey;
    };
    QHash<QString, UniqueKeys> uniqueKeys_;  // by the index's fields and case-insensitive fields
};

}  // namespace marovia::dataset
