#pragma once

// What a window shows cut although it has room for it: a grid column
// narrower than its title or texts while the grid's columns would all fit, a
// drop-down narrower than its longest item, a title wider than the window's
// frame. Each finding names the widget and what is cut.

#include "platform/ui/WindowTitles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace marovia::test {

inline QString widgetName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QStringList cutGridColumns(QAbstractItemView* grid) {
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(grid)) header = table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(grid)) header = tree->header();
    if (!header || header->isHidden() || !grid->model()) return {};
    QList<int> columns;
    QList<int> wanted;
    int total = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) == QHeaderView::Fixed) continue;
        columns << c;
        wanted << qMax(header->sectionSizeHint(c), grid->sizeHintForColumn(c));
        total += wanted.back();
    }
    QStringList cut;
    // The last column may be cut only by the grid's own edge.
    for (int i = 0; i + 1 < columns.size(); ++i) {
        if (header->sectionSize(columns[i]) >= wanted[i]) continue;
        // Cutting is fair only when the columns together do not fit.
        if (total <= grid->viewport()->width() || header->sectionSize(columns[i]) < header->sectionSizeHint(columns[i]))
            cut << QStringLiteral("%1: coluna \"%2\" com %3 de %4 pixels")
                       .arg(widgetName(grid), grid->model()->headerData(columns[i], Qt::Horizontal).toString())
                       .arg(header->sectionSize(columns[i]))
                       .arg(wanted[i]);
    }
    return cut;
}

inline QStringList cutDropDown(QComboBox* combo) {
    QComboBox probe;
    probe.setFont(combo->font());
    probe.setEditable(combo->isEditable());
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QString longest;
    for (int i = 0; i < combo->count(); ++i) {
        probe.addItem(combo->itemIcon(i), combo->itemText(i));
        if (combo->itemText(i).size() > longest.size()) longest = combo->itemText(i);
    }
    if (combo->count() == 0 || combo->width() >= probe.sizeHint().width()) return {};
    return {QStringLiteral("%1: \"%2\" não cabe (%3 de %4 pixels)")
                .arg(widgetName(combo), longest)
                .arg(combo->width())
                .arg(probe.sizeHint().width())};
}

inline QStringList cutTexts(QWidget* window) {
    QStringList cut;
    if (window->isWindow() && !window->windowTitle().isEmpty() &&
        !window->windowFlags().testFlag(Qt::FramelessWindowHint) && !window->isMaximized()) {
        const int need = marovia::ui::titleBarWidth(window->windowTitle(), QApplication::font());
        if (window->width() < need)
            cut << QStringLiteral("título \"%1\" (%2 de %3 pixels)")
                       .arg(window->windowTitle())
                       .arg(window->width())
                       .arg(need);
    }
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>())
        if (grid->isVisibleTo(window)) cut << cutGridColumns(grid);
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->isVisibleTo(window)) cut << cutDropDown(combo);
    return cut;
}

}  // namespace marovia::test
