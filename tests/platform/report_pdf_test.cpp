#include "ReportTestSupport.h"

#include "platform/Error.h"
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace marovia::report;
using namespace marovia::report::test;

namespace {

// Reads the text of a PDF back with poppler's pdftotext (package poppler-utils).
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportPdf, WrittenPdfCarriesTheReportsTextOnItsPages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RowSet rows({{QStringLiteral("NOME"), QMetaType::QString}, {QStringLiteral("VALOR"), QMetaType::User}});
    rows.addRow({QStringLiteral("Receita Tributária"), QVariant::fromValue(amount("1234567.89"))});
    rows.addRow({QStringLiteral("Dedução"), QVariant::fromValue(amount("-10.00"))});
    Report r(QStringLiteral("Anexo"));
    r.layout().page.orientation = Orientation::Landscape;
    r.layout().pageHeader.height = 12;
    r.add(r.layout().pageHeader,
          label(QStringLiteral("Titulo"), QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS"), 0, 0, 200, 8));
    Element page;
    page.name = QStringLiteral("pagina");
    page.kind = ElementKind::SystemVariable;
    page.x = 220;
    page.width = 50;
    page.height = 5;
    r.add(r.layout().pageHeader, page);
    r.layout().detail.height = 6;
    r.add(r.layout().detail, dataText(QStringLiteral("nome"), QStringLiteral("NOME"), {}, 0, 80));
    Element valor =
        dataText(QStringLiteral("valor"), QStringLiteral("VALOR"), QStringLiteral("#,0.00;(#,0.00)"), 100, 40);
    valor.alignment = Qt::AlignRight | Qt::AlignVCenter;
    r.add(r.layout().detail, valor);
    Element line;
    line.kind = ElementKind::Line;
    line.width = 200;
    r.layout().summary.height = 6;
    r.add(r.layout().summary, line);
    r.layout().summary.newPage = true;
    r.add(r.layout().summary, label(QStringLiteral("totais"), QStringLiteral("TOTAIS"), 0, 1));
    r.setData(&rows);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.pdf"));
    writePdf(r.run(), path);
    const QString text = pdfText(path);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS"))) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Receita Tributária")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(10,00)")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("TOTAIS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Página 2 de 2")));
}

// The right edge of what a page paints on a device of that resolution, in
// millimetres from the paper's left edge.
double inkRight(const Page& page, double dpi) {
    const double k = dpi / 25.4;
    QImage image(int(100 * k), int(12 * k), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPage(painter, page, k);
    }
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return (x + 1) / k;
    return 0;
}

// A page holding one Arial text in the box.
Page oneText(const QRectF& box, const QString& text, double points, bool clip = false) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = box;
    item.text = text;
    item.font.family = QStringLiteral("Arial");
    item.font.pointSize = points;
    item.clip = clip;
    Page page;
    page.items.push_back(item);
    return page;
}

// The engine lays a text out at the width it measured; a screen's fonts come
// in whole pixels (8 pt is 11 pixels at 96 dpi, 3 % wider), and a column's
// text ran into the next one in the preview.
TEST(ReportPainter, TextTakesTheWidthItWasMeasuredAtOnEveryDevice) {
    for (double points : {7.0, 8.0, 10.0}) {
        SCOPED_TRACE(points);
        const Page page =
            oneText(QRectF(2, 2, 95, 8), QStringLiteral("PAGAMENTO OP 9305 - RESTOS A PAGAR 301"), points);
        EXPECT_NEAR(inkRight(page, 96), inkRight(page, 1200), 0.4);
    }
}

// A field cut at its box draws nothing past the box's edge; any other text
// runs on, as before.
TEST(ReportPainter, AFieldCutAtItsBoxStaysInside) {
    for (bool clip : {true, false}) {
        SCOPED_TRACE(clip);
        const Page page = oneText(QRectF(2, 2, 30, 8), QStringLiteral("IMPOSTO DE RENDA RETIDO - EMPENHO 51"), 8, clip);
        if (clip)
            EXPECT_LE(inkRight(page, 96), 32.1);
        else
            EXPECT_GT(inkRight(page, 96), 45);
    }
}

TEST(ReportPdf, UnwritablePathIsAnError) {
    Report r;
    r.layout().detail.height = 5;
    EXPECT_THROW(writePdf(r.run(), QStringLiteral("/nao/existe/anexo.pdf")), marovia::Error);
}

}  // namespace
