#include "ReportTestSupport.h"

#include "platform/Error.h"
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>
#include <QFile>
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

TEST(ReportPdf, UnwritablePathIsAnError) {
    Report r;
    r.layout().detail.height = 5;
    EXPECT_THROW(writePdf(r.run(), QStringLiteral("/nao/existe/anexo.pdf")), marovia::Error);
}

}  // namespace
