#include "platform/ui/GridColumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

namespace marovia::ui {

QList<int> fitColumnWidths(const QList<int>& wanted, const QList<int>& floor, int available) {
    const int n = int(wanted.size());
    const auto lower = [&](int i) { return qMin(wanted[i], i < floor.size() ? floor[i] : 0); };
    // The total when no column is wider than `cap`.
    const auto total = [&](int cap) {
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += qMax(lower(i), qMin(wanted[i], cap));
        return sum;
    };
    int widest = 0;
    for (int w : wanted) widest = qMax(widest, w);
    if (total(widest) <= available) return wanted;

    // The largest common cap that fits; what it leaves goes a pixel each to
    // the columns it cuts.
    int low = 0;
    int high = widest;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (total(mid) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    QList<int> widths;
    for (int i = 0; i < n; ++i) widths << qMax(lower(i), qMin(wanted[i], low));
    int left = available - total(low);
    for (int i = 0; i < n && left > 0; ++i) {
        if (widths[i] < wanted[i] && widths[i] >= low) {
            ++widths[i];
            --left;
        }
    }
    return widths;
}

namespace {

const char* const kFitterName = "maroviaColumnFitter";

QHeaderView* headerOf(QAbstractItemView* grid) {
    if (auto* table = qobject_cast<QTableView*>(grid)) return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(grid)) return tree->header();
    return nullptr;
}

// Lives on the grid and refits it once the events of a change have passed:
// a list filled row by row is measured once, not once a row.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QAbstractItemView* grid) : QObject(grid), grid_(grid), viewport_(grid->viewport()) {
        setObjectName(QString::fromLatin1(kFitterName));
        grid->installEventFilter(this);
        viewport_->installEventFilter(this);
        follow();
        schedule();
    }

    // The widths the form gives (by logical column): a floor, never a cap.
    void setGivenWidths(const QList<int>& widths) {
        given_ = widths;
        keepWhole_ = true;
        schedule();
    }

    void fit() {
        follow();
        QHeaderView* header = headerOf(grid_);
        if (!header || !grid_->model()) return;
        QList<int> columns;  // logical indexes, left to right
        int available = grid_->viewport()->width();
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical)) continue;
            // A column the form fixed keeps its width (a hidden key of width 0).
            if (header->sectionResizeMode(logical) == QHeaderView::Fixed) {
                available -= header->sectionSize(logical);
                continue;
            }
            columns << logical;
        }
        if (columns.isEmpty()) return;
        QList<int> wanted;
        QList<int> floors;
        const QModelIndex root = grid_->rootIndex();
        const bool hasRows = grid_->model()->rowCount(root) > 0;
        for (int c : columns) {
            const int title = qMax(header->sectionSizeHint(c), header->minimumSectionSize());
            wanted << qMax(title, grid_->sizeHintForColumn(c));
            // Titles are never cut, and neither are numbers and amounts
            // (right-aligned): a cut figure reads as another figure.
            const int alignment = hasRows ? grid_->model()->index(0, c, root).data(Qt::TextAlignmentRole).toInt() : 0;
            floors << ((alignment & Qt::AlignRight) ? wanted.back() : title);
        }
        QList<int> widths;
        if (keepWhole_) {
            int total = 0;
            for (int i = 0; i < columns.size(); ++i) {
                // A long free text is widened no further than the grid shows.
                const int need = available > 0 ? qMin(wanted[i], available) : wanted[i];
                widths << qMax(need, given_.value(columns[i]));
                total += widths.back();
            }
            // The room the columns leave goes to the last one; a stretching
            // last column would be cut once the others pass the grid's width.
            if (total < available) widths.back() += available - total;
            header->setStretchLastSection(false);
        } else {
            widths = fitColumnWidths(wanted, floors, qMax(0, available));
            header->setStretchLastSection(true);
        }
        for (int i = 0; i < columns.size(); ++i) {
            if (header->sectionResizeMode(columns[i]) != QHeaderView::Interactive)
                header->setSectionResizeMode(columns[i], QHeaderView::Interactive);
            if (header->sectionSize(columns[i]) != widths[i]) header->resizeSection(columns[i], widths[i]);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The viewport as it was when the fitter came: a grid being destroyed
        // is not asked for its own.
        if (watched == viewport_ && event->type() == QEvent::Resize) {
            // Only a change of width matters; a height change (a scroll bar
            // coming or going below) leaves the columns as they are.
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width()) schedule();
        } else if (watched == grid_ && event->type() == QEvent::Show) {
            schedule();
        }
        return false;
    }

private:
    // Follows the grid's model, also one given to the grid later.
    void follow() {
        QAbstractItemModel* model = grid_->model();
        if (model == model_) return;
        if (model_) disconnect(model_, nullptr, this, nullptr);
        model_ = model;
        if (!model_) return;
        const auto later = [this] { schedule(); };
        connect(model_, &QAbstractItemModel::modelReset, this, later);
        connect(model_, &QAbstractItemModel::layoutChanged, this, later);
        connect(model_, &QAbstractItemModel::rowsInserted, this, later);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model_, &QAbstractItemModel::columnsInserted, this, later);
        connect(model_, &QAbstractItemModel::columnsRemoved, this, later);
        connect(model_, &QAbstractItemModel::dataChanged, this, later);
        connect(model_, &QAbstractItemModel::headerDataChanged, this, later);
    }

    void schedule() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                fit();
            },
            Qt::QueuedConnection);
    }

    QAbstractItemView* grid_;
    QPointer<QWidget> viewport_;
    QPointer<QAbstractItemModel> model_;
    bool pending_ = false;
    QList<int> given_;
    bool keepWhole_ = false;
};

ColumnFitter* fitterOf(QAbstractItemView* grid) {
    if (!grid) return nullptr;
    // Only a fitter carries that name.
    return static_cast<ColumnFitter*>(
        grid->findChild<QObject*>(QString::fromLatin1(kFitterName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void fitColumnsToContents(QAbstractItemView* grid) {
    if (!grid || fitterOf(grid)) return;
    new ColumnFitter(grid);
}

void fitColumnsAtLeast(QAbstractItemView* grid, const QList<int>& widths) {
    if (!grid) return;
    ColumnFitter* fitter = fitterOf(grid);
    if (!fitter) fitter = new ColumnFitter(grid);
    fitter->setGivenWidths(widths);
}

int widthForWholeColumns(QAbstractItemView* grid) {
    QHeaderView* header = headerOf(grid);
    if (!header) return grid ? grid->width() : 0;
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    if (auto* table = qobject_cast<QTableView*>(grid); table && table->verticalHeader()->isVisible())
        width += table->verticalHeader()->sizeHint().width();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical)) continue;
        if (header->sectionResizeMode(logical) == QHeaderView::Fixed)
            width += header->sectionSize(logical);
        else
            width += qMax(header->sectionSizeHint(logical), grid->sizeHintForColumn(logical));
    }
    return width;
}

void widenForWholeColumns(QAbstractItemView* grid) {
    if (!grid) return;
    QWidget* window = grid->window();
    const int lacking = widthForWholeColumns(grid) - grid->width();
    if (lacking <= 0) return;
    int width = window->width() + lacking;
    if (const QScreen* screen = window->screen()) width = qMin(width, screen->availableGeometry().width());
    if (width > window->width()) window->resize(width, window->height());
}

void refitColumns(QAbstractItemView* grid) {
    if (ColumnFitter* fitter = fitterOf(grid)) fitter->fit();
}

}  // namespace marovia::ui
