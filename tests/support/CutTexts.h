#pragma once

// What a window shows cut although it has room for it: a grid column
// narrower than its title or texts while the grid's columns would all fit, a
// drop-down narrower than its longest item or than the text it shows, a
// title wider than the window's frame, a widget running past the place its
// layout gave it. Each finding names the widget and what is cut.

#include "platform/ui/WindowTitles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QStackedLayout>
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
    QStringList cut;
    // The text in an editable drop-down's field: the field's own margins (two
    // pixels each side) and the cursor after the last letter must fit too.
    if (QLineEdit* field = combo->lineEdit(); field && !field->text().isEmpty()) {
        const QMargins margins = field->textMargins();
        const int need =
            field->fontMetrics().horizontalAdvance(field->text()) + 2 * 2 + margins.left() + margins.right() + 1;
        if (field->width() < need)
            cut << QStringLiteral("%1: \"%2\" não cabe no campo (%3 de %4 pixels)")
                       .arg(widgetName(combo), field->text())
                       .arg(field->width())
                       .arg(need);
    }
    // The items, and the text shown before one is chosen, measured as the
    // platform measures items.
    QComboBox probe;
    probe.setFont(combo->font());
    probe.setEditable(combo->isEditable());
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QString longest;
    auto measure = [&](const QIcon& icon, const QString& text) {
        probe.addItem(icon, text);
        if (text.size() > longest.size()) longest = text;
    };
    for (int i = 0; i < combo->count(); ++i) measure(combo->itemIcon(i), combo->itemText(i));
    if (!combo->placeholderText().isEmpty()) measure({}, combo->placeholderText());
    if (!combo->currentText().isEmpty()) measure({}, combo->currentText());
    if (probe.count() > 0 && combo->width() < probe.sizeHint().width())
        cut << QStringLiteral("%1: \"%2\" não cabe (%3 de %4 pixels)")
                   .arg(widgetName(combo), longest)
                   .arg(combo->width())
                   .arg(probe.sizeHint().width());
    return cut;
}

// Widgets that a layout placed but that run past the place it gave them
// (over their neighbours or the window's edge).
inline QStringList cutByLayouts(QWidget* window) {
    QStringList cut;
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        const QWidget* owner = layout->parentWidget();
        if (!owner || !owner->isVisibleTo(window) || !owner->layout()) continue;
        // The pages of a stack fill it whole, over the layout's margins.
        if (qobject_cast<QStackedLayout*>(layout)) continue;
        // A layout forgets its place each time it is invalidated, until its
        // next pass; the place its widget's top layout fills stays known.
        QRect place = owner->contentsRect().marginsRemoved(owner->layout()->contentsMargins());
        if (layout->geometry().isValid()) place = layout->contentsRect();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* w = layout->itemAt(i)->widget();
            if (!w || !w->isVisibleTo(window) || place.contains(w->geometry())) continue;
            const auto text = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            cut << QStringLiteral("%1: ocupa %2, fora do seu lugar %3")
                       .arg(widgetName(w), text(w->geometry()), text(place));
        }
    }
    return cut;
}

inline QStringList cutTexts(QWidget* window) {
    QStringList cut = cutByLayouts(window);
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
