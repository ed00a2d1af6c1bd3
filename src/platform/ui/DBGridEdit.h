#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QTableView>

#include <functional>

namespace marovia::dataset {
class ClientDataSet;
class DataSetTableModel;
}  // namespace marovia::dataset

// A grid that edits a client dataset in place: a typed cell goes into the
// row's edit buffer; the row is posted when the current row changes or the
// focus leaves the grid; Esc cancels the row. Columns can be made read-only.
// It adds no row past the last one and has no delete gesture. A post the
// dataset refuses (its before-post handler may say why and raise
// marovia::Abort) keeps the row in edit on the grid; other errors are shown.
// Its columns fit their contents (GridColumns.h).
class TDBGridEdit : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEdit(QWidget* parent = nullptr);

    void setDataSet(marovia::dataset::ClientDataSet* dataSet);
    marovia::dataset::ClientDataSet* dataSet() const;
    marovia::dataset::DataSetTableModel* dataModel() const { return model_; }

    void setColumnReadOnly(const QString& field, bool readOnly = true);
    // The field shown in a grid column (-1 when none).
    int fieldAt(int column) const;

    // The background of a cell: view row (0-based), dataset field index,
    // and whether the cell is selected or current. An invalid colour keeps
    // the style's own.
    std::function<QColor(int row, int field, bool selected)> cellColor;

    // Posts the row being edited; false (the row stays in edit) when refused.
    bool postRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rowChanged(int row);
    void followDataSet(int row);

    marovia::dataset::DataSetTableModel* model_;
    bool moving_ = false;
};
