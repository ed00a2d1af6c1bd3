/*
 * Adapts one ClientDataSet to Qt's table model. setDataSet wires the dataset's signals, and reset
 * rebuilds the list that maps columns to the indices of visible fields; data and headerData read
 * through that list. Rows come from the dataset's view count while it is active. A whole-dataset
 * change resets the model; a record or state change repaints only one row.
 */
#include "platform/dataset/DataSetTableModel.h"

#include "platform/dataset/ClientDataSet.h"

namespace marovia::dataset {

DataSetTableModel::DataSetTableModel(ClientDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    setDataSet(dataSet);
}

void DataSetTableModel::setDataSet(ClientDataSet* dataSet) {
    // Cuts every link to the previous dataset so its signals no longer reach this model.
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet_) {
        connect(dataSet_, &ClientDataSet::dataSetChanged, this, &DataSetTableModel::reset);
        // Editing shows the current row's buffer: only that row is drawn
        // again (rows that come or go send dataSetChanged).
        connect(dataSet_, &ClientDataSet::stateChanged, this, [this] { rowChanged(currentRow()); });
        connect(dataSet_, &ClientDataSet::recordChanged, this, &DataSetTableModel::rowChanged);
        connect(dataSet_, &ClientDataSet::currentChanged, this, &DataSetTableModel::currentRowChanged);
        // A dataset may go before the grid that shows it (a form's table is
        // a member, its grid a child widget destroyed after it): from then on
        // the grid shows nothing and nothing asks the gone dataset.
        connect(dataSet_, &QObject::destroyed, this, &DataSetTableModel::reset);
    }
    // Runs even for a null dataset, so the grid drops its old columns and rows.
    reset();
}

void DataSetTableModel::reset() {
    beginResetModel();
    // columns_ holds dataset field indices: with fields 0 to 3 and field 1 hidden it becomes {0,
    // 2, 3}, so column 1 shows field 2.
    columns_.clear();
    if (dataSet_)
        for (int i = 0; i < dataSet_->fieldCount(); ++i)
            if (dataSet_->field(i).visible()) columns_ << i;
    endResetModel();
}

void DataSetTableModel::rowChanged(int row) {
    // currentRow() gives -1 on an inactive or gone dataset, so a state change there repaints
    // nothing.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetTableModel::currentRow() const {
    return dataSet_ && dataSet_->active() ? dataSet_->currentRow() : -1;
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->active()) return 0;
    return dataSet_->viewCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    // rowCount() is 0 without an active dataset, so this check also keeps the dereferences below
    // from touching a null dataset.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Field& f = dataSet_->field(columns_[index.column()]);
    const QVariant v = dataSet_->valueAt(index.row(), f.index());
    switch (role) {
        case Qt::DisplayRole:
            return f.displayTextOf(v);
        case Qt::EditRole:
            return v;
        case Qt::TextAlignmentRole: {
            const auto t = f.type();
            const bool number = t == db::FieldType::SmallInt || t == db::FieldType::Integer ||
                                t == db::FieldType::LargeInt || t == db::FieldType::Decimal ||
                                t == db::FieldType::Float;
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (!dataSet_ || section < 0 || section >= columnCount()) return {};
    return dataSet_->field(columns_[section]).displayLabel();
}

}  // namespace marovia::dataset
