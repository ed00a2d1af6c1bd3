#pragma once

#include <QList>

class QAbstractItemView;

namespace marovia::ui {

// The widths of columns that want `wanted` pixels (their longest text) in a
// grid `available` pixels wide, none narrower than its `floor` (its title).
// When all fit, each gets what it wants (the grid's last column then takes
// what is left). Otherwise the widest are cut down to one common width, so
// that no column is cut while another keeps more than that; when even the
// floors do not fit, each column gets its floor and the grid scrolls.
QList<int> fitColumnWidths(const QList<int>& wanted, const QList<int>& floor, int available);

// Sizes a grid's columns (a table or a tree with a header) to their titles
// and their contents within the width the grid shows, the last column
// stretching to the grid's right edge. No title and no number or amount
// (right-aligned column) is cut: when they alone do not fit, the grid scrolls. The grid keeps doing so whenever its
// rows change or its width does; the user may still drag a column between
// those moments. Calling it again on the same grid changes nothing.
void fitColumnsToContents(QAbstractItemView* grid);

// Sizes a grid whose form gives its columns their widths (`widths`, by
// logical column; 0 or missing: none given): each keeps the width given and
// is widened only as far as its title or its contents are cut; a column
// without one gets what they need. Nothing is cut but a text longer than the
// grid is wide (a long description): the grid scrolls, and when the columns
// leave room the last one takes it. The grid keeps doing so as
// fitColumnsToContents does.
void fitColumnsAtLeast(QAbstractItemView* grid, const QList<int>& widths);

// The width a grid needs to show every visible column whole, title and
// contents, without scrolling sideways: its frame, its row header and room for
// a vertical scroll bar included.
int widthForWholeColumns(QAbstractItemView* grid);

// Widens the window that holds `grid` (never narrows it) by what the grid
// lacks to show its columns whole, as far as the screen allows: a form whose
// grid has more columns than its opening width shows them uncut.
void widenForWholeColumns(QAbstractItemView* grid);

// Refits a grid now (tests, and a grid whose columns were just shown or
// hidden); nothing for a grid never given to fitColumnsToContents.
void refitColumns(QAbstractItemView* grid);

}  // namespace marovia::ui
