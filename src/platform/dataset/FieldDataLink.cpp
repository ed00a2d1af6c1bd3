/*
 * Relays the dataset's signals to one bound control and reads or writes its field for it. The
 * field is looked up by name on every call, and any reload, record move, state change or change to
 * this field drops the control's pending text (modified) before asking it to show the field again.
 */
#include "platform/dataset/FieldDataLink.h"

#include "platform/dataset/ClientDataSet.h"

namespace marovia::dataset {

FieldDataLink::FieldDataLink(QObject* parent) : QObject(parent) {}

void FieldDataLink::setDataSet(ClientDataSet* dataSet) {
    // Drops every connection from the previous dataset so it no longer drives this link.
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    modified_ = false;
    if (dataSet_) {
        // Shared by the handlers below: the control's unsaved text is discarded whenever the field
        // may show a different value.
        auto changed = [this] {
            modified_ = false;
            emit dataChanged();
        };
        connect(dataSet_, &ClientDataSet::dataSetChanged, this, changed);
        connect(dataSet_, &ClientDataSet::currentChanged, this, changed);
        // Only a change to this link's own field index counts; other fields' changes are ignored.
        connect(dataSet_, &ClientDataSet::fieldChanged, this, [this, changed](int index) {
            const Field* f = field();
            if (f && f->index() == index) changed();
        });
        connect(dataSet_, &ClientDataSet::stateChanged, this, [this, changed] {
            emit stateChanged();
            changed();
        });
        // Only a control still holding unsaved text is asked to write it before the post.
        connect(dataSet_, &ClientDataSet::updateRecord, this, [this] {
            if (modified_) emit updateData();
        });
    }
    // Emitted even for a null dataset, so the control clears itself.
    emit stateChanged();
    emit dataChanged();
}

void FieldDataLink::setFieldName(const QString& name) {
    fieldName_ = name;
    modified_ = false;
    emit dataChanged();
}

Field* FieldDataLink::field() const {
    return dataSet_ ? dataSet_->findField(fieldName_) : nullptr;
}

bool FieldDataLink::active() const {
    return dataSet_ && dataSet_->active();
}

bool FieldDataLink::editing() const {
    return active() && (dataSet_->state() == DataSetState::Edit || dataSet_->state() == DataSetState::Insert);
}

bool FieldDataLink::canModify() const {
    const Field* f = field();
    return active() && f && !f->readOnly() && !f->isCalculated();
}

QVariant FieldDataLink::value() const {
    const Field* f = field();
    return active() && f ? f->value() : QVariant();
}

QString FieldDataLink::text() const {
    const Field* f = field();
    return active() && f ? f->asString() : QString();
}

bool FieldDataLink::edit() {
    if (!canModify()) return false;
    // The dataset is switched to edit mode only when browsing, so an insert in progress is left as
    // it is.
    if (!editing()) dataSet_->edit();
    return true;
}

void FieldDataLink::setValue(const QVariant& value) {
    Field* f = field();
    if (!f)
        throw DatabaseError(
            QStringLiteral("%1: Field '%2' not found").arg(dataSet_ ? dataSet_->objectName() : QString(), fieldName_));
    edit();
    f->setValue(value);
    // The field now holds the written value, so no pending text remains.
    modified_ = false;
}

void FieldDataLink::reset() {
    modified_ = false;
    emit dataChanged();
}

}  // namespace marovia::dataset
