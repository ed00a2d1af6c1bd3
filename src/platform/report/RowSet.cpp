/*
 * Stores report rows against a fixed column list, padding short rows with nulls and finding
 * columns by case-insensitive name. A name that matches no column throws Error, so value(row,
 * name) throws too.
 */
#include "platform/report/RowSet.h"

#include "platform/Error.h"

namespace marovia::report {

RowSet::RowSet(std::vector<Column> columns) : columns_(std::move(columns)) {}

void RowSet::addRow(QVariantList values) {
    while (values.size() < int(columns_.size())) values.append(QVariant());
    rows_.push_back(std::move(values));
}

bool RowSet::hasColumn(const QString& name) const {
    for (const Column& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int RowSet::columnIndex(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

QVariant RowSet::value(int row, const QString& column) const {
    return rows_[size_t(row)].value(columnIndex(column));
}

}  // namespace marovia::report
