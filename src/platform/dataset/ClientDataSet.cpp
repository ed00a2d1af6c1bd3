#include "platform/dataset/ClientDataSet.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/Provider.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>

namespace marovia::dataset {

namespace {

const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");
const QString kNotEditing = QStringLiteral("Dataset not in edit or insert mode");

QStringList splitFields(const QString& fields) {
    QStringList out;
    for (const QString& f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty()) out << f.trimmed();
    return out;
}

bool containsName(const QStringList& list, const QString& name) {
    return list.contains(name, Qt::CaseInsensitive);
}

int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    if (!a.isValid() || !b.isValid()) return int(a.isValid()) - int(b.isValid());
    const auto decType = QMetaType::fromType<db::Decimal>();
    if (a.metaType() == decType && b.metaType() == decType) {
        const auto x = a.value<db::Decimal>(), y = b.value<db::Decimal>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    switch (a.typeId()) {
        case QMetaType::QString:
            return QString::compare(a.toString(), b.toString(),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        case QMetaType::QDate:
            return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
        case QMetaType::QTime:
            return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
        case QMetaType::QDateTime:
            return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
        case QMetaType::QByteArray:
            return a.toByteArray() < b.toByteArray() ? -1 : (b.toByteArray() < a.toByteArray() ? 1 : 0);
        default: {
            const double x = a.metaType() == decType ? a.value<db::Decimal>().toDouble() : a.toDouble();
            const double y = b.metaType() == decType ? b.value<db::Decimal>().toDouble() : b.toDouble();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
    }
}

// A text that is the same for values compareValues finds equal (the
// reverse need not hold: candidates are compared again).
QString keyPart(const QVariant& v, bool caseInsensitive) {
    if (!v.isValid()) return QStringLiteral("\x01");
    switch (v.typeId()) {
        case QMetaType::QString:
            return u's' + (caseInsensitive ? v.toString().toCaseFolded() : v.toString());
        case QMetaType::QDate:
            return u'd' + QString::number(v.toDate().toJulianDay());
        case QMetaType::QTime:
            return u't' + QString::number(v.toTime().msecsSinceStartOfDay());
        case QMetaType::QDateTime:
            return u'T' + QString::number(v.toDateTime().toMSecsSinceEpoch());
        case QMetaType::QByteArray:
            return u'b' + QString::fromLatin1(v.toByteArray().toHex());
        default: {
            const auto decType = QMetaType::fromType<db::Decimal>();
            double x = v.metaType() == decType ? v.value<db::Decimal>().toDouble() : v.toDouble();
            if (x == 0) x = 0;  // -0 compares equal to 0
            return u'n' + QString::number(x, 'g', 17);
        }
    }
}

QString keyText(const QVariantList& values, const QList<int>& positions, const QList<bool>& caseIns) {
    QString key;
    for (int i = 0; i < positions.size(); ++i) {
        key += keyPart(values[positions[i]], caseIns[i]);
        key += u'\x1f';
    }
    return key;
}

// Puts the dataset in a reading state over one values list for the length of
// a scope (calculated fields, filter), whatever the handler throws.
class ReadScope {
public:
    ReadScope(DataSetState& state, QVariantList*& override, DataSetState scoped, QVariantList* values)
        : state_(state), override_(override), savedState_(state), savedOverride_(override) {
        state_ = scoped;
        override_ = values;
    }
    ~ReadScope() {
        state_ = savedState_;
        override_ = savedOverride_;
    }

private:
    DataSetState& state_;
    QVariantList*& override_;
    DataSetState savedState_;
    QVariantList* savedOverride_;
};

}  // namespace

ClientDataSet::ClientDataSet(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

ClientDataSet::~ClientDataSet() = default;

Field& ClientDataSet::addField(const FieldDef& def) {
    if (active()) throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    fields_.push_back(std::unique_ptr<Field>(new Field(this, int(fields_.size()), def)));
    return *fields_.back();
}

void ClientDataSet::clearFields() {
    if (active()) throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    fields_.clear();
    emit dataSetChanged();
}

Field* ClientDataSet::findField(const QString& name) const {
    const QString wanted = name.trimmed();
    for (const auto& f : fields_)
        if (f->name().compare(wanted, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& ClientDataSet::fieldByName(const QString& name) const {
    if (Field* f = findField(name)) return *f;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

void ClientDataSet::setParam(const QString& name, const QVariant& value) {
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    params_.append({name, value});
}

QVariant ClientDataSet::param(const QString& name) const {
    for (const auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
    return {};
}

// ---- state -----------------------------------------------------------------

void ClientDataSet::checkActive() const {
    if (!active()) throw DatabaseError(kClosed);
}

void ClientDataSet::checkBrowse() {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) post();
}

void ClientDataSet::setState(DataSetState state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void ClientDataSet::open() {
    if (active()) return;
    if (!provider_) throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
    provider_->fill(*this);
}

void ClientDataSet::close() {
    if (!active()) return;
    records_.clear();
    view_.clear();
    pending_.reset();
    touched_.clear();
    dropUniqueKeys();
    buffer_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    modified_ = false;
    setState(DataSetState::Inactive);
    emit dataSetChanged();
}

void ClientDataSet::createDataSet() {
    if (fields_.empty()) throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
    QList<FieldDef> defs;
    for (const auto& f : fields_)
        if (!f->isCalculated()) defs << f->def();
    loadData(defs, {});
}

void ClientDataSet::loadData(const QList<FieldDef>& dataFields, const QList<QVariantList>& rows) {
    close();
    std::vector<std::unique_ptr<Field>> old;
    old.swap(fields_);
    auto persistent = [&](const QString& name) -> Field* {
        for (const auto& f : old)
            if (!f->isCalculated() && f->name().compare(name, Qt::CaseInsensitive) == 0) return f.get();
        return nullptr;
    };
    for (FieldDef def : dataFields) {
        if (Field* p = persistent(def.name)) {
            def.displayFormat = p->def().displayFormat;
            def.displayLabel = p->def().displayLabel;
            def.readOnly = p->def().readOnly;
            def.visible = p->def().visible;
            def.required = def.required || p->def().required;
        }
        fields_.push_back(std::unique_ptr<Field>(new Field(this, int(fields_.size()), def)));
    }
    for (const auto& f : old)
        if (f->isCalculated())
            fields_.push_back(std::unique_ptr<Field>(new Field(this, int(fields_.size()), f->def())));

    const int n = fieldCount();
    for (const QVariantList& row : rows) {
        auto rec = std::make_shared<Record>();
        rec->values = row;
        while (rec->values.size() < n) rec->values.append(QVariant());
        computeCalcFields(rec->values);
        records_.push_back(std::move(rec));
    }
    state_ = DataSetState::Browse;
    rebuildView(nullptr);
    emit stateChanged();
    if (afterOpen) afterOpen(*this);
    first();
}

// ---- navigation --------------------------------------------------------------

int ClientDataSet::recordCount() const {
    if (!active()) return 0;
    return int(view_.size()) - (pending_ ? 1 : 0);
}

int ClientDataSet::recNo() const {
    return active() && cur_ >= 0 ? cur_ + 1 : 0;
}

void ClientDataSet::scrolled() {
    emit currentChanged(cur_);
    if (afterScroll) afterScroll(*this);
}

void ClientDataSet::first() {
    checkBrowse();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    scrolled();
}

void ClientDataSet::last() {
    checkBrowse();
    cur_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    scrolled();
}

void ClientDataSet::next() {
    checkBrowse();
    if (cur_ + 1 >= int(view_.size())) {
        eof_ = true;
        return;
    }
    ++cur_;
    bof_ = eof_ = false;
    scrolled();
}

void ClientDataSet::prior() {
    checkBrowse();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    --cur_;
    bof_ = eof_ = false;
    scrolled();
}

void ClientDataSet::setRecNo(int recNo) {
    checkBrowse();
    if (view_.empty()) return;
    cur_ = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
    bof_ = eof_ = false;
    scrolled();
}

bool ClientDataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options) {
    checkBrowse();
    QList<Field*> fs;
    for (const QString& n : splitFields(fieldNames)) fs << &fieldByName(n);
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const Record* r) {
        for (int i = 0; i < fs.size(); ++i) {
            const QVariant& have = r->values[fs[i]->index()];
            const QVariant want = values.value(i);
            if (!want.isValid() || want.isNull()) {
                if (have.isValid()) return false;
                continue;
            }
            if (!have.isValid()) return false;
            if (have.typeId() == QMetaType::QString) {
                const QString w = want.toString();
                const QString h = have.toString();
                if (options.partialKey ? !h.startsWith(w, cs) : h.compare(w, cs) != 0) return false;
                continue;
            }
            QVariant w;
            try {
                w = fs[i]->coerce(want);
            } catch (const Error&) {
                return false;
            }
            if (compareValues(have, w, false) != 0) return false;
        }
        return true;
    };
    for (int row = 0; row < int(view_.size()); ++row) {
        if (!matches(view_[size_t(row)])) continue;
        cur_ = row;
        bof_ = eof_ = false;
        scrolled();
        return true;
    }
    return false;
}

// ---- editing -----------------------------------------------------------------

const QVariantList& ClientDataSet::activeValues() const {
    static const QVariantList none;
    if (override_) return *override_;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return buffer_;
    if (state_ == DataSetState::Browse && cur_ >= 0 && cur_ < int(view_.size())) return view_[size_t(cur_)]->values;
    return none;
}

const Record* ClientDataSet::activeRecord() const {
    if (focused_) return focused_;
    if (active() && cur_ >= 0 && cur_ < int(view_.size())) return view_[size_t(cur_)];
    return nullptr;
}

void ClientDataSet::setActiveValue(int field, const QVariant& value) {
    if (state_ == DataSetState::CalcFields) {
        if (!fields_[size_t(field)]->isCalculated()) throw DatabaseError(kNotEditing);
        (*override_)[field] = value;
        return;
    }
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) throw DatabaseError(kNotEditing);
    if (buffer_[field] == value && buffer_[field].isValid() == value.isValid()) return;
    buffer_[field] = value;
    modified_ = true;
    if (!fields_[size_t(field)]->isCalculated()) computeCalcFields(buffer_);
    emit fieldChanged(field);
    emit recordChanged(cur_);
}

void ClientDataSet::computeCalcFields(QVariantList& values) {
    if (!onCalcFields) return;
    bool any = false;
    for (const auto& f : fields_)
        if (f->isCalculated()) {
            values[f->index()] = QVariant();
            any = true;
        }
    if (!any) return;
    ReadScope scope(state_, override_, DataSetState::CalcFields, &values);
    onCalcFields(*this);
}

void ClientDataSet::startInsert(bool atEnd) {
    checkBrowse();
    if (beforeInsert) beforeInsert(*this);
    pending_ = std::make_shared<Record>();
    pending_->status = UpdateStatus::Inserted;
    for (int i = 0; i < fieldCount(); ++i) pending_->values.append(QVariant());
    const int pos = atEnd || cur_ < 0 ? int(view_.size()) : cur_;
    view_.insert(view_.begin() + pos, pending_.get());
    cur_ = pos;
    buffer_ = pending_->values;
    modified_ = false;
    bof_ = eof_ = false;
    setState(DataSetState::Insert);
    emit dataSetChanged();
    try {
        if (onNewRecord) onNewRecord(*this);
        computeCalcFields(buffer_);
    } catch (...) {
        cancel();
        throw;
    }
    emit currentChanged(cur_);
}

void ClientDataSet::append() {
    startInsert(true);
}

void ClientDataSet::insert() {
    startInsert(false);
}

void ClientDataSet::edit() {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (view_.empty()) {
        insert();
        return;
    }
    buffer_ = view_[size_t(cur_)]->values;
    modified_ = false;
    setState(DataSetState::Edit);
}

void ClientDataSet::checkRequired() const {
    for (const auto& f : fields_)
        if (f->required() && !f->isCalculated() && !buffer_[f->index()].isValid())
            throw DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
}

void ClientDataSet::checkUnique() {
    const Record* self = state_ == DataSetState::Edit ? view_[size_t(cur_)] : nullptr;
    for (const IndexDef& idx : indexDefs_) {
        if (!idx.unique) continue;
        const QString signature = idx.fields.toUpper() + u'|' + idx.caseInsFields.toUpper();
        auto keys = uniqueKeys_.find(signature);
        if (keys == uniqueKeys_.end()) {
            UniqueKeys built;
            const QStringList ci = splitFields(idx.caseInsFields);
            for (const QString& n : splitFields(idx.fields)) {
                built.positions << fieldByName(n).index();
                built.caseIns << containsName(ci, n);
            }
            for (const auto& r : records_) built.byKey.insert(keyText(r->values, built.positions, built.caseIns), r);
            keys = uniqueKeys_.insert(signature, std::move(built));
        }
        const QList<int>& pos = keys->positions;
        const auto [from, to] = keys->byKey.equal_range(keyText(buffer_, pos, keys->caseIns));
        for (auto it = from; it != to; ++it) {
            const std::shared_ptr<Record> r = it->lock();
            if (!r || r.get() == self || r->status == UpdateStatus::Deleted) continue;
            bool same = true;
            for (int i = 0; i < pos.size() && same; ++i)
                same = compareValues(r->values[pos[i]], buffer_[pos[i]], keys->caseIns[i]) == 0;
            if (same) throw DatabaseError(QStringLiteral("Key violation"));
        }
    }
}

void ClientDataSet::dropUniqueKeys() {
    uniqueKeys_.clear();
}

void ClientDataSet::addUniqueKeys(Record* rec, const QVariantList* before) {
    for (UniqueKeys& keys : uniqueKeys_) {
        const QString key = keyText(rec->values, keys.positions, keys.caseIns);
        if (before && keyText(*before, keys.positions, keys.caseIns) == key) continue;  // already under it
        keys.byKey.insert(key, rec->weak_from_this());
    }
}

void ClientDataSet::touch(Record* rec) {
    touched_.push_back(rec->weak_from_this());
}

void ClientDataSet::pruneTouched() const {
    QSet<const Record*> seen;
    std::erase_if(touched_, [&](const std::weak_ptr<Record>& handle) {
        const std::shared_ptr<Record> r = handle.lock();
        if (!r || r->status == UpdateStatus::Unmodified || seen.contains(r.get())) return true;
        seen.insert(r.get());
        return false;
    });
}

void ClientDataSet::post() {
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    emit updateRecord();
    if (beforePost) beforePost(*this);
    for (;;) {
        try {
            checkRequired();
            checkUnique();
            break;
        } catch (const DatabaseError& e) {
            PostErrorAction action = PostErrorAction::Fail;
            if (onPostError) onPostError(*this, e, action);
            if (action == PostErrorAction::Retry) continue;
            if (action == PostErrorAction::Abort) throw Abort();
            throw;
        }
    }
    doPost();
}

void ClientDataSet::doPost() {
    Record* rec = nullptr;
    QVariantList before;  // an edited record's values before the post
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting) {
        rec = pending_.get();
        rec->values = buffer_;
        rec->changeOrder = ++changeOrder_;
        ++rec->revision;
        // Keep the natural order: the new record goes before the one it was
        // inserted in front of.
        auto at = records_.end();
        if (cur_ + 1 < int(view_.size())) {
            const Record* nextRec = view_[size_t(cur_) + 1];
            at = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == nextRec; });
        }
        records_.insert(at, pending_);
        pending_.reset();
        touch(rec);
    } else {
        rec = view_[size_t(cur_)];
        before = rec->values;
        if (modified_) {
            if (rec->status == UpdateStatus::Unmodified) {
                rec->original = rec->values;
                rec->status = UpdateStatus::Modified;
                rec->changeOrder = ++changeOrder_;
                touch(rec);
            }
            rec->values = buffer_;
            ++rec->revision;
        }
    }
    computeCalcFields(rec->values);
    addUniqueKeys(rec, inserting ? nullptr : &before);
    buffer_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    placePosted(rec, inserting ? nullptr : &before);
    emit stateChanged();
    emit currentChanged(cur_);
    if (afterPost) afterPost(*this);
}

void ClientDataSet::cancel() {
    if (state_ == DataSetState::Insert) {
        view_.erase(std::find(view_.begin(), view_.end(), pending_.get()));
        pending_.reset();
        if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
        eof_ = view_.empty();
    } else if (state_ != DataSetState::Edit) {
        return;
    }
    buffer_.clear();
    modified_ = false;
    setState(DataSetState::Browse);
    emit dataSetChanged();
    emit currentChanged(cur_);
}

void ClientDataSet::deleteRecord() {
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit) cancel();
    if (view_.empty()) throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (beforeDelete) beforeDelete(*this);
    Record* rec = view_[size_t(cur_)];
    view_.erase(view_.begin() + cur_);
    if (rec->status == UpdateStatus::Inserted && !rec->awaitingCommit) {
        records_.erase(std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == rec; }));
    } else {
        // An inserted row already written in the open transaction is deleted
        // there too; it keeps no original, so a rollback drops it.
        if (rec->status == UpdateStatus::Unmodified) rec->original = rec->values;
        rec->status = UpdateStatus::Deleted;
        rec->changeOrder = ++changeOrder_;
        ++rec->revision;
        touch(rec);
    }
    if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
    eof_ = view_.empty();
    bof_ = view_.empty();
    emit dataSetChanged();
    scrolled();
}

// ---- change log ------------------------------------------------------------------

int ClientDataSet::changeCount() const {
    pruneTouched();
    return int(touched_.size());
}

UpdateStatus ClientDataSet::updateStatus() const {
    const Record* r = activeRecord();
    return r ? r->status : UpdateStatus::Unmodified;
}

UpdateStatus ClientDataSet::statusAt(int row) const {
    return view_.at(size_t(row))->status;
}

QList<Record*> ClientDataSet::changeLog() const {
    pruneTouched();
    QList<Record*> out;
    for (const auto& handle : touched_) out << handle.lock().get();
    std::sort(out.begin(), out.end(), [](const Record* a, const Record* b) { return a->changeOrder < b->changeOrder; });
    return out;
}

std::vector<const Record*> ClientDataSet::dataRecords() const {
    std::vector<const Record*> out;
    for (const auto& r : records_)
        if (r->status != UpdateStatus::Deleted) out.push_back(r.get());
    return out;
}

void ClientDataSet::cancelUpdates() {
    checkActive();
    cancel();
    const Record* keep = activeRecord();
    std::erase_if(records_, [](const auto& r) { return r->status == UpdateStatus::Inserted; });
    for (auto& r : records_) {
        if (r->status == UpdateStatus::Unmodified) continue;
        r->values = r->original;
        r->original.clear();
        r->status = UpdateStatus::Unmodified;
        computeCalcFields(r->values);
    }
    touched_.clear();
    dropUniqueKeys();
    view_.clear();  // keep may be gone; rebuildView only compares pointers
    rebuildView(keep);
    emit currentChanged(cur_);
}

void ClientDataSet::mergeChangeLog() {
    checkActive();
    std::erase_if(records_, [](const auto& r) { return r->status == UpdateStatus::Deleted; });
    for (auto& r : records_) {
        r->status = UpdateStatus::Unmodified;
        r->original.clear();
    }
    touched_.clear();
    emit dataSetChanged();
}

void ClientDataSet::emptyDataSet() {
    checkActive();
    cancel();
    records_.clear();
    view_.clear();
    touched_.clear();
    dropUniqueKeys();
    cur_ = -1;
    eof_ = bof_ = true;
    emit dataSetChanged();
    emit currentChanged(cur_);
}

int ClientDataSet::applyUpdates(int maxErrors) {
    checkActive();
    if (!provider_) throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
    return provider_->applyUpdates(*this, maxErrors);
}

void ClientDataSet::focusRecord(Record* record) {
    focused_ = record;
    override_ = &record->values;
}

void ClientDataSet::unfocusRecord() {
    focused_ = nullptr;
    override_ = nullptr;
}

void ClientDataSet::markApplied(Record* record) {
    if (record->status == UpdateStatus::Deleted) {
        std::erase_if(records_, [&](const auto& r) { return r.get() == record; });
        return;
    }
    record->status = UpdateStatus::Unmodified;
    record->original.clear();
}

void ClientDataSet::markWritten(Record* record) {
    record->awaitingCommit = true;
    record->written = record->values;
    record->writtenRevision = record->revision;
}

void ClientDataSet::settleWritten(Record* record, bool committed) {
    if (!record->awaitingCommit) return;
    record->awaitingCommit = false;
    QVariantList written = std::exchange(record->written, {});
    if (!committed) {
        if (record->status == UpdateStatus::Deleted && record->original.isEmpty())
            std::erase_if(records_, [&](const auto& r) { return r.get() == record; });
        return;
    }
    if (record->revision == record->writtenRevision) {
        markApplied(record);
        return;
    }
    // Changed again after the write: what is pending now is the difference
    // from what the database holds.
    if (record->status == UpdateStatus::Inserted) record->status = UpdateStatus::Modified;
    record->original = std::move(written);
}

std::vector<std::weak_ptr<Record>> ClientDataSet::recordHandles(const QList<Record*>& records) const {
    std::vector<std::weak_ptr<Record>> out;
    out.reserve(size_t(records.size()));
    for (Record* r : records) out.push_back(r->weak_from_this());
    return out;
}

void ClientDataSet::revertRecord(Record* record) {
    const Record* keep = activeRecord() == record ? nullptr : activeRecord();
    if (record->status == UpdateStatus::Inserted) {
        std::erase(view_, record);
        std::erase_if(records_, [&](const auto& r) { return r.get() == record; });
    } else if (record->status != UpdateStatus::Unmodified) {
        record->values = record->original;
        record->original.clear();
        record->status = UpdateStatus::Unmodified;
        computeCalcFields(record->values);
    }
    dropUniqueKeys();
    rebuildView(keep);
}

void ClientDataSet::replaceRecordValues(Record* record, const QVariantList& values) {
    record->values = values;
    while (record->values.size() < fieldCount()) record->values.append(QVariant());
    record->original.clear();
    record->status = UpdateStatus::Unmodified;
    computeCalcFields(record->values);
    dropUniqueKeys();
    rebuildView(activeRecord());
}

QVariant ClientDataSet::valueAt(int row, int field) const {
    if ((state_ == DataSetState::Edit || state_ == DataSetState::Insert) && row == cur_) return buffer_.value(field);
    return view_.at(size_t(row))->values.value(field);
}

// ---- order and filter --------------------------------------------------------------

void ClientDataSet::setIndexFieldNames(const QString& fields) {
    indexFieldNames_ = fields;
    indexName_.clear();
    if (active()) {
        checkBrowse();
        rebuildView(activeRecord());
    }
}

void ClientDataSet::setIndexName(const QString& name) {
    if (!name.isEmpty() && std::none_of(indexDefs_.begin(), indexDefs_.end(), [&](const IndexDef& d) {
            return d.name.compare(name, Qt::CaseInsensitive) == 0;
        }))
        throw DatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    indexName_ = name;
    indexFieldNames_.clear();
    if (active()) {
        checkBrowse();
        rebuildView(activeRecord());
    }
}

void ClientDataSet::setFilter(std::function<bool(ClientDataSet&)> predicate) {
    filter_ = std::move(predicate);
    if (active() && filtered_) {
        checkBrowse();
        rebuildView(activeRecord());
        first();
    }
}

void ClientDataSet::setFiltered(bool on) {
    filtered_ = on;
    if (active()) {
        checkBrowse();
        rebuildView(activeRecord());
        first();
    }
}

QList<int> ClientDataSet::indexFieldPositions(QList<bool>* desc, QList<bool>* caseIns, bool* unique) const {
    QList<int> out;
    QStringList names, descNames, ciNames;
    bool allDesc = false;
    *unique = false;
    if (!indexName_.isEmpty()) {
        for (const IndexDef& d : indexDefs_) {
            if (d.name.compare(indexName_, Qt::CaseInsensitive) != 0) continue;
            names = splitFields(d.fields);
            descNames = splitFields(d.descFields);
            ciNames = splitFields(d.caseInsFields);
            allDesc = d.descending;
            *unique = d.unique;
        }
    } else {
        names = splitFields(indexFieldNames_);
    }
    for (const QString& n : names) {
        out << fieldByName(n).index();
        *desc << (allDesc || containsName(descNames, n));
        *caseIns << containsName(ciNames, n);
    }
    return out;
}

int ClientDataSet::compareRecords(const QVariantList& a, const QVariantList& b, const QList<int>& fields,
                                  const QList<bool>& desc, const QList<bool>& caseIns) const {
    for (int i = 0; i < fields.size(); ++i) {
        const int c = compareValues(a[fields[i]], b[fields[i]], caseIns[i]);
        if (c != 0) return desc[i] ? -c : c;
    }
    return 0;
}

void ClientDataSet::changeLogSettled() {
    emit dataSetChanged();
}

bool ClientDataSet::passesFilter(QVariantList& values) {
    if (!filtered_ || !filter_) return true;
    ReadScope scope(state_, override_, DataSetState::Filter, &values);
    return filter_(*this);
}

void ClientDataSet::rebuildView(const Record* keep) {
    view_.clear();
    for (const auto& r : records_) {
        if (r->status == UpdateStatus::Deleted) continue;
        if (!passesFilter(r->values)) continue;
        view_.push_back(r.get());
    }
    QList<bool> desc, caseIns;
    bool unique = false;
    const QList<int> pos = indexFieldPositions(&desc, &caseIns, &unique);
    if (!pos.isEmpty())
        std::stable_sort(view_.begin(), view_.end(), [&](const Record* a, const Record* b) {
            return compareRecords(a->values, b->values, pos, desc, caseIns) < 0;
        });
    const auto it = std::find(view_.begin(), view_.end(), keep);
    if (it != view_.end())
        cur_ = int(it - view_.begin());
    else
        cur_ = std::min(std::max(cur_, 0), int(view_.size()) - 1);
    if (view_.empty()) eof_ = bof_ = true;
    emit dataSetChanged();
}

// A posted record goes where a rebuild of the view would put it, found
// without one: the rest of the view was in filter and order before the post.
// It stays on its row when the order keeps it there (its key unchanged, or
// between its neighbours), moves to the one place its key fits otherwise, and
// leaves the view when the filter no longer takes it. Only a key equal to
// another record's, where the records' natural order settles the place,
// rebuilds the view. `before` holds an edited record's values before the
// post; null for an insert, which sits wherever it was inserted.
void ClientDataSet::placePosted(Record* rec, const QVariantList* before) {
    if (!passesFilter(rec->values)) {
        view_.erase(view_.begin() + cur_);
        cur_ = std::min(cur_, int(view_.size()) - 1);
        if (view_.empty()) eof_ = bof_ = true;
        emit dataSetChanged();
        return;
    }
    QList<bool> desc, caseIns;
    bool unique = false;
    const QList<int> order = indexFieldPositions(&desc, &caseIns, &unique);
    const auto compare = [&](const Record* a, const Record* b) {
        return compareRecords(a->values, b->values, order, desc, caseIns);
    };
    const int last = int(view_.size()) - 1;
    const bool stays = order.isEmpty() || (before && compareRecords(*before, rec->values, order, desc, caseIns) == 0) ||
                       ((cur_ == 0 || compare(view_[size_t(cur_) - 1], rec) < 0) &&
                        (cur_ == last || compare(rec, view_[size_t(cur_) + 1]) < 0));
    if (stays) {
        emit recordChanged(cur_);
        return;
    }
    view_.erase(view_.begin() + cur_);
    const auto from = std::lower_bound(view_.begin(), view_.end(), rec,
                                       [&](const Record* a, const Record* b) { return compare(a, b) < 0; });
    const auto to =
        std::upper_bound(from, view_.end(), rec, [&](const Record* a, const Record* b) { return compare(a, b) < 0; });
    if (from != to) {
        rebuildView(rec);
        return;
    }
    cur_ = int(from - view_.begin());
    view_.insert(from, rec);
    emit dataSetChanged();
}

// ---- data packets ------------------------------------------------------------------

void ClientDataSet::loadFromStream(QIODevice& device) {
    readDataPacket(*this, device.readAll(), objectName());
}

void ClientDataSet::saveToStream(QIODevice& device) const {
    const QByteArray bytes = dataPacketBytes(*this);
    if (device.write(bytes) != bytes.size())
        throw DatabaseError(QStringLiteral("Error writing data packet: %1").arg(device.errorString()));
}

void ClientDataSet::loadFromFile(const QString& fileName) {
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = errno;
        const QString reason =
            code == ENOENT ? QStringLiteral("o arquivo não existe") : sys::fileErrorReason(code, file.errorString());
        throw DatabaseError(QStringLiteral("Não foi possível abrir o arquivo de dados \"%1\": %2.\n")
                                .arg(QDir::toNativeSeparators(fileName), reason) +
                            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    readDataPacket(*this, file.readAll(), fileName);
}

void ClientDataSet::saveToFile(const QString& fileName) const {
    // The packet takes its name only when every byte is on the disk, so a
    // failure never leaves a partly written packet under the real name.
    const QByteArray bytes = dataPacketBytes(*this);
    try {
        sys::saveFile(fileName, bytes);
    } catch (const Error& e) {
        throw DatabaseError(e.message());
    }
}

}  // namespace marovia::dataset
