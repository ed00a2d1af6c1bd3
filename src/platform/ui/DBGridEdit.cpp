#include "platform/ui/DBGridEdit.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

namespace {

void showError(const marovia::Error& e, QWidget* owner) {
    if (dynamic_cast<const marovia::Abort*>(&e)) return;
    marovia::ui::messageBox(e.message(), QStringLiteral("Erro"), marovia::ui::MB_OK | marovia::ui::MB_ICONERROR, owner);
}

class EditableModel : public marovia::dataset::DataSetTableModel {
public:
    using DataSetTableModel::DataSetTableModel;
    QSet<QString> readOnly;
    QWidget* owner = nullptr;

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DataSetTableModel::flags(index);
        const int field = fieldIndex(index.column());
        if (field < 0 || !dataSet()) return f;
        const auto& def = dataSet()->field(field);
        if (!readOnly.contains(def.name().toUpper()) && !def.readOnly() && !def.isCalculated()) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        ClientDataSet* ds = dataSet();
        try {
            if (ds->recNo() != index.row() + 1) ds->setRecNo(index.row() + 1);
            if (ds->state() == DataSetState::Browse) ds->edit();
            QVariant v = value;
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) v = QVariant();
            ds->field(fieldIndex(index.column())).setValue(v);
            return true;
        } catch (const marovia::Error& e) {
            showError(e, owner);
            return false;
        }
    }
};

class ColorDelegate : public QStyledItemDelegate {
public:
    ColorDelegate(TDBGridEdit* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        const bool selected = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_HasFocus);
        if (grid_->cellColor) {
            const QColor c = grid_->cellColor(index.row(), grid_->fieldAt(index.column()), selected);
            if (c.isValid()) {
                painter->fillRect(option.rect, c);
                opt.state &= ~QStyle::State_Selected;
                opt.palette.setColor(QPalette::Text, Qt::black);
            }
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    TDBGridEdit* grid_;
};

}  // namespace

TDBGridEdit::TDBGridEdit(QWidget* parent) : QTableView(parent), model_(new EditableModel(nullptr, this)) {
    static_cast<EditableModel*>(model_)->owner = this;
    setModel(model_);
    setItemDelegate(new ColorDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setDefaultSectionSize(20);
    marovia::ui::fitColumnsToContents(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowChanged(current.row()); });
    connect(model_, &marovia::dataset::DataSetTableModel::currentRowChanged, this, &TDBGridEdit::followDataSet);
}

void TDBGridEdit::setDataSet(ClientDataSet* dataSet) {
    model_->setDataSet(dataSet);
}

ClientDataSet* TDBGridEdit::dataSet() const {
    return model_->dataSet();
}

void TDBGridEdit::setColumnReadOnly(const QString& field, bool readOnly) {
    auto& set = static_cast<EditableModel*>(model_)->readOnly;
    if (readOnly)
        set.insert(field.toUpper());
    else
        set.remove(field.toUpper());
}

int TDBGridEdit::fieldAt(int column) const {
    return model_->fieldIndex(column);
}

bool TDBGridEdit::postRow() {
    ClientDataSet* ds = dataSet();
    if (!ds || !(ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)) return true;
    try {
        ds->post();
        return true;
    } catch (const marovia::Error& e) {
        showError(e, this);
        return false;
    }
}

void TDBGridEdit::rowChanged(int row) {
    ClientDataSet* ds = dataSet();
    if (moving_ || !ds || !ds->active() || row < 0 || ds->recNo() == row + 1) return;
    // Leaving a row posts it; a refused post keeps the grid on that row.
    if (!postRow()) {
        followDataSet(ds->currentRow());
        return;
    }
    ds->setRecNo(row + 1);
}

void TDBGridEdit::followDataSet(int row) {
    if (row < 0 || currentIndex().row() == row) return;
    moving_ = true;
    setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
    moving_ = false;
}

void TDBGridEdit::keyPressEvent(QKeyEvent* event) {
    ClientDataSet* ds = dataSet();
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState && ds &&
        (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)) {
        ds->cancel();
        event->accept();
        return;
    }
    // No delete gesture and no new row past the last one.
    if ((event->key() == Qt::Key_Delete && event->modifiers() & Qt::ControlModifier) ||
        (event->key() == Qt::Key_Insert))
        return;
    QTableView::keyPressEvent(event);
}

void TDBGridEdit::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    QWidget* now = QApplication::focusWidget();
    // The cell editor is the grid's own child: the row is still being edited.
    if (now && isAncestorOf(now)) return;
    postRow();
}
