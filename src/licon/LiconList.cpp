/*
 * A table model over rows already read by a query. load stores the rows and upper-cases the field
 * names; rebuild then derives visible_, which holds the indexes of rows that pass the filter,
 * stable-sorted on the sort field. Counting, row access, display and the current row all go
 * through visible_. Edits are written back into rows_ through visible_. Each filter or sort change
 * rebuilds the list and clamps the current position to the new range.
 */
#include "licon/LiconList.h"

#include "platform/format/Format.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

LiconList::LiconList(QObject* parent) : QAbstractTableModel(parent) {}

void LiconList::load(const QStringList& fields, const QList<Row>& rows) {
    beginResetModel();
    fields_.clear();
    // Names are upper-cased because fieldIndex also upper-cases its argument, so lookups match in
    // any case.
    for (const QString& f : fields) fields_ << f.toUpper();
    rows_ = rows;
    active_ = true;
    endResetModel();
    // rebuild does its own model reset and applies the filter and sort set before this load.
    rebuild();
}

void LiconList::clear() {
    beginResetModel();
    rows_.clear();
    visible_.clear();
    current_ = -1;
    active_ = false;
    endResetModel();
}

QVariant LiconList::value(const Row& row, const QString& field) const {
    const int i = fieldIndex(field);
    return i < 0 ? QVariant() : row.value(i);
}

void LiconList::setFilter(Filter filter) {
    filter_ = std::move(filter);
    rebuild();
}

void LiconList::sortBy(const QString& field) {
    // Sorting on "nome" twice gives ascending, then descending. Switching to another field starts
    // ascending again.
    descending_ = sortField_ == field.toUpper() ? !descending_ : false;
    sortField_ = field.toUpper();
    rebuild();
    setCurrent(isEmpty() ? -1 : 0);
}

QVariant LiconList::currentValue(const QString& field) const {
    return current_ < 0 ? QVariant() : value(row(current_), field);
}

void LiconList::setCurrentValue(const QString& field, const QVariant& value) {
    const int i = fieldIndex(field);
    if (current_ < 0 || i < 0) return;
    // visible_ maps the shown row to the stored row, so the edit stays with its record after later
    // filter or sort changes.
    rows_[visible_[current_]][i] = value;
    emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
}

void LiconList::setColumns(const QList<Column>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void LiconList::rebuild() {
    beginResetModel();
    visible_.clear();
    for (int i = 0; i < rows_.size(); ++i)
        if (!filter_ || filter_(*this, rows_[i])) visible_ << i;
    const int s = fieldIndex(sortField_);
    if (s >= 0) {
        // A stable sort keeps the load order among equal values in both directions.
        std::stable_sort(visible_.begin(), visible_.end(), [&](int a, int b) {
            const QVariant& x = rows_[a][s];
            const QVariant& y = rows_[b][s];
            // Values that QVariant cannot order against each other count as equal.
            const int c = QVariant::compare(x, y) == QPartialOrdering::Less      ? -1
                          : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1
                                                                                 : 0;
            return descending_ ? c > 0 : c < 0;
        });
    }
    endResetModel();
    // The position is clamped, not kept on the same record: with current 7 and three visible rows,
    // it becomes 2.
    current_ = visible_.isEmpty() ? -1 : qBound(0, current_, int(visible_.size()) - 1);
}

int LiconList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int LiconList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant LiconList::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Column& column = columns_[index.column()];
    // Columns with a number picture are amounts and are aligned right.
    if (role == Qt::TextAlignmentRole && !column.format.isEmpty())
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight);
    if (role != Qt::DisplayRole) return {};
    const QVariant v = value(row(index.row()), column.field);
    return column.format.isEmpty() ? marovia::format::valueText(v) : marovia::format::formatNumber(v, column.format);
}

QVariant LiconList::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles inside the column list are given. Anything else gets an empty
    // value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columns_.size()) return {};
    return columns_[section].title;
}
