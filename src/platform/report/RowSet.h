#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace marovia::report {

// The rows a report prints: named, typed columns and plain values, prepared by
// the report's data module. Amounts are db::Decimal values, dates QDate.
class RowSet {
public:
    struct Column {
        QString name;
        QMetaType::Type type = QMetaType::QString;
    };

    RowSet() = default;
    explicit RowSet(std::vector<Column> columns);

    const std::vector<Column>& columns() const { return columns_; }
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // Values in column order; a short row is padded with nulls.
    void addRow(QVariantList values);
    void clear() { rows_.clear(); }

    // Column names compare without regard to case, as the datasets' do.
    // An unknown name throws marovia::Error("Field 'X' not found").
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const;
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const { return rows_[size_t(row)].value(column); }

private:
    std::vector<Column> columns_;
    std::vector<QVariantList> rows_;
};

}  // namespace marovia::report
