#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <functional>

// The rows of one list of sent procurements or contracts, read by a query
// and shown in a grid: a client-side filter (a predicate over the loaded
// rows, so no search text ever reaches SQL), a sort by one field and the
// current row.
class LiconList : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = QVariantList;
    using Filter = std::function<bool(const LiconList& list, const Row& row)>;

    explicit LiconList(QObject* parent = nullptr);

    // Replaces the rows (the filter and sort stay).
    void load(const QStringList& fields, const QList<Row>& rows);
    void clear();
    bool active() const { return active_; }

    const QStringList& fields() const { return fields_; }
    int fieldIndex(const QString& name) const { return fields_.indexOf(name.toUpper()); }
    QVariant value(const Row& row, const QString& field) const;

    void setFilter(Filter filter);
    // Sorts by the field; a second sort on the same field reverses it.
    void sortBy(const QString& field);

    // The visible rows.
    int count() const { return int(visible_.size()); }
    bool isEmpty() const { return visible_.isEmpty(); }
    const Row& row(int index) const { return rows_[visible_[index]]; }
    int current() const { return current_; }
    void setCurrent(int index) { current_ = qBound(-1, index, count() - 1); }
    // The current row's value; null without a current row.
    QVariant currentValue(const QString& field) const;
    // Changes the current row's value as shown.
    void setCurrentValue(const QString& field, const QVariant& value);

    // Grid columns: field names with titles, the width the grid gives each
    // at least (0: as its text needs) and, for an amount, its number picture
    // (shown right-aligned); other values show their plain text.
    struct Column {
        QString field;
        QString title;
        int width = 0;
        QString format;
        bool hidden = false;
    };
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rebuild();

    QStringList fields_;
    QList<Row> rows_;
    QList<int> visible_;
    Filter filter_;
    QString sortField_;
    bool descending_ = false;
    int current_ = -1;
    bool active_ = false;
    QList<Column> columns_;
};
