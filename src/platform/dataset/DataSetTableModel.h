#pragma once

#include "platform/dataset/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace marovia::dataset {

// Shows a client dataset in a grid: one column per visible field, headers
// from the fields' display labels, cells as the fields' display formats show
// them. It follows the dataset's changes; currentRow() and the signal
// currentRowChanged let a view keep its selection on the dataset's record.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(ClientDataSet* dataSet = nullptr, QObject* parent = nullptr);

    void setDataSet(ClientDataSet* dataSet);
    ClientDataSet* dataSet() const { return dataSet_; }
    // The dataset field shown in a column.
    int fieldIndex(int column) const { return columns_.value(column, -1); }
    int currentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    void reset();
    void rowChanged(int row);

    QPointer<ClientDataSet> dataSet_;
    QList<int> columns_;
};

}  // namespace marovia::dataset
