#pragma once

#include "platform/report/Layout.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace marovia::report {

// What pagination produces and every output draws: pages of positioned
// items in millimetres from the page's top-left corner.
struct PageItem {
    enum class Kind { Text, Line, Shape, Image };
    Kind kind = Kind::Text;
    QString name;  // the element it came from
    QRectF rect;

    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    bool clip = false;  // text drawn only inside its rectangle

    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 0.2;
    QColor brushColor;

    QImage image;
};

struct Page {
    std::vector<PageItem> items;

    // The texts of the page top to bottom, left to right within a line.
    QStringList texts() const;
    // Items of the element with this name, in the order they were placed.
    std::vector<const PageItem*> itemsNamed(const QString& name) const;
    // The text of the first item of that name; empty when there is none.
    QString textOf(const QString& name) const;
};

struct Document {
    QString name;
    // What the preview's window says the report is (see Report::setTitleElements).
    QString title;
    PageSetup page;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The page indexes (0-based) holding a text item with exactly that text.
    std::vector<int> pagesWithText(const QString& text) const;
};

}  // namespace marovia::report
