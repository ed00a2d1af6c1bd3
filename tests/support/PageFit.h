#pragma once

// What a printed page shows out of its place: a text, line or picture past
// the printable area (the paper less its margins), or a text drawn over
// another text. A text is taken where it is drawn, not where its box is: as
// wide as its widest line, from its box's edge by its alignment, kept to its
// box only when the box cuts it. Each finding names the page, the element
// and the text.

#include "platform/report/Engine.h"
#include "platform/report/PageModel.h"

#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace marovia::test {

// Where a text item's ink lies on the page, in millimetres.
inline QRectF inkOf(const report::PageItem& item) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = item.text.split(lineEnd);
    double w = 0;
    for (const QString& line : lines) w = std::max(w, report::textWidth(line.trimmed(), item.font));
    const double h = lines.size() * report::lineHeight(item.font);
    const QRectF& r = item.rect;
    // Blanks that pad a text take no ink: a left-aligned text starts at its
    // first letter.
    const QString shown = lines.value(0);
    qsizetype lead = 0;
    while (lead < shown.size() && shown[lead] == QLatin1Char(' ')) ++lead;
    const double indent = report::textWidth(shown.left(lead), item.font);
    double x = r.left() + indent;
    if (item.alignment & Qt::AlignRight) x = r.right() - w;
    if (item.alignment & Qt::AlignHCenter) x = r.center().x() - w / 2;
    double y = r.center().y() - h / 2;
    if (item.alignment & Qt::AlignTop) y = r.top();
    if (item.alignment & Qt::AlignBottom) y = r.bottom() - h;
    QRectF ink(x, y, w, h);
    return item.clip ? ink.intersected(r) : ink;
}

inline QString describe(int page, const report::PageItem& item) {
    return QStringLiteral("page %1, %2 \"%3\"")
        .arg(page + 1)
        .arg(item.name.isEmpty() ? QStringLiteral("(unnamed)") : item.name, item.text.simplified());
}

// Every page item out of the printable area or over another text.
inline QStringList pageFaults(const report::Document& doc) {
    // A tenth of a millimetre: less than any printer's dot of ink.
    constexpr double tolerance = 0.1;
    const report::PageSetup& p = doc.page;
    const QRectF printable(p.margins.left(), p.margins.top(), p.pageWidth() - p.margins.left() - p.margins.right(),
                           p.pageHeight() - p.margins.top() - p.margins.bottom());
    const QRectF allowed = printable.adjusted(-tolerance, -tolerance, tolerance, tolerance);
    QStringList faults;
    for (int n = 0; n < doc.pageCount(); ++n) {
        struct Ink {
            QRectF rect;
            const report::PageItem* item;
        };
        std::vector<Ink> texts;
        for (const report::PageItem& item : doc.pages[size_t(n)].items) {
            const bool text = item.kind == report::PageItem::Kind::Text;
            if (text && item.text.trimmed().isEmpty()) continue;
            const QRectF where = text ? inkOf(item) : item.rect.normalized();
            // Edges compared one by one: a line's box has no height.
            if (where.left() < allowed.left() || where.right() > allowed.right() || where.top() < allowed.top() ||
                where.bottom() > allowed.bottom())
                faults << describe(n, item) + QStringLiteral(" runs off the printable area (%1 to %2 mm across)")
                                                  .arg(where.left(), 0, 'f', 1)
                                                  .arg(where.right(), 0, 'f', 1);
            if (text) texts.push_back({where, &item});
        }
        std::sort(texts.begin(), texts.end(), [](const Ink& a, const Ink& b) { return a.rect.top() < b.rect.top(); });
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size() && texts[j].rect.top() < texts[i].rect.bottom() - tolerance; ++j) {
                const QRectF common = texts[i].rect.intersected(texts[j].rect);
                if (common.width() > tolerance && common.height() > tolerance)
                    faults << describe(n, *texts[i].item) + QStringLiteral(" overlaps ") +
                                  describe(n, *texts[j].item).section(u',', 1).trimmed();
            }
        }
    }
    return faults;
}

}  // namespace marovia::test
