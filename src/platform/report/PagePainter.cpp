#include "platform/report/PagePainter.h"

#include "platform/Error.h"
#include "platform/sys/SafeSave.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace marovia::report {
namespace {

QPageLayout pageLayout(const PageSetup& setup) {
    const QPageSize size(setup.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    return QPageLayout(size,
                       setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF scaled(const QRectF& r, double k) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void paintDocument(const Document& doc, QPainter& painter, QPagedPaintDevice& device) {
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) device.newPage();
        paintPage(painter, doc.pages[i], dotsPerMm);
    }
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double k) {
    painter.save();
    for (const PageItem& item : page.items) {
        const QRectF r = scaled(item.rect, k);
        switch (item.kind) {
            case PageItem::Kind::Text: {
                if (item.text.isEmpty()) break;
                // The engine measured every text at 1200 dpi. A device's font
                // comes in whole pixels (8 pt is 11 pixels on a 96 dpi screen,
                // 3 % wider than measured), so on screen a column's text ran
                // into the next. Drawn in units of 1/1200 inch, with the font
                // enlarged as much as the units are small, the text takes the
                // width it was measured at on every device.
                const double fine = 1200.0 / 25.4;
                const double shrink = k / fine;
                QFont font(item.font.family);
                font.setPointSizeF(item.font.pointSize / shrink);
                font.setBold(item.font.bold);
                font.setItalic(item.font.italic);
                font.setUnderline(item.font.underline);
                painter.save();
                painter.scale(shrink, shrink);
                painter.setFont(font);
                painter.setPen(item.color);
                painter.drawText(scaled(item.rect, fine), int(item.alignment) | (item.clip ? 0 : Qt::TextDontClip),
                                 item.text);
                painter.restore();
                break;
            }
            case PageItem::Kind::Line:
                painter.setPen(QPen(item.penColor, std::max(item.penWidth * k, 1.0)));
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case PageItem::Kind::Shape:
                painter.setPen(item.penWidth > 0 ? QPen(item.penColor, std::max(item.penWidth * k, 1.0))
                                                 : QPen(Qt::NoPen));
                painter.setBrush(item.brushColor.isValid() ? QBrush(item.brushColor) : QBrush(Qt::NoBrush));
                if (item.shape == ShapeKind::Ellipse)
                    painter.drawEllipse(r);
                else if (item.shape == ShapeKind::RoundRect)
                    painter.drawRoundedRect(r, 2 * k, 2 * k);
                else
                    painter.drawRect(r);
                break;
            case PageItem::Kind::Image:
                if (!item.image.isNull()) painter.drawImage(r, item.image);
                break;
        }
    }
    painter.restore();
}

void printDocument(const Document& doc, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc.page));
    printer.setDocName(doc.name);
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    paintDocument(doc, painter, printer);
    painter.end();
}

void writePdf(const Document& doc, const QString& path) {
    sys::SafeSave file(path);
    QPdfWriter writer(&file.device());
    writer.setResolution(600);
    writer.setTitle(doc.name);
    writer.setCreator(QStringLiteral("MAROVIA"));
    writer.setPageLayout(pageLayout(doc.page));
    QPainter painter;
    if (!painter.begin(&writer)) throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    paintDocument(doc, painter, writer);
    painter.end();
    file.commit();
}

}  // namespace marovia::report
