// The preview window: its title and the page in view.

#include "ReportTestSupport.h"

#include "platform/report/PreviewDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace marovia::report;
using namespace marovia::report::test;

namespace {

TEST(PreviewDialog, TitledWithTheReportAndShowsThePageInView) {
    Report r(QStringLiteral("relatorio"));
    simplePage(r);
    r.layout().pageHeader.height = 10;
    r.add(r.layout().pageHeader, label(QStringLiteral("Anexo"), QStringLiteral("ANEXO TC-12")));
    r.add(r.layout().pageHeader,
          label(QStringLiteral("Titulo"), QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"), 0, 5));
    r.setTitleElements({QStringLiteral("Anexo"), QStringLiteral("Titulo")});
    r.layout().detail.height = 277 - 10;  // one page a row
    RowSet rows({{QStringLiteral("N"), QMetaType::Int}});
    for (int i = 0; i < 12; ++i) rows.addRow({i});
    r.setData(&rows);
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 12);

    PreviewDialog preview(doc);
    preview.resize(1000, 700);
    preview.QDialog::show();  // the static show(doc) opens it modally
    QApplication::processEvents();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("ANEXO TC-12 - RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"));
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Página 1 de 12"));

    // The third sheet brought to the top of the view.
    QWidget* sheets = preview.pagesArea()->widget();
    const int third = sheets->layout()->itemAt(2)->widget()->y();
    preview.pagesArea()->verticalScrollBar()->setValue(third);
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Página 3 de 12"));
    preview.pagesArea()->verticalScrollBar()->setValue(preview.pagesArea()->verticalScrollBar()->maximum());
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Página 12 de 12"));
}

TEST(PreviewDialog, AReportWithoutTitleIsAPreviewAllTheSame) {
    Document doc;
    doc.name = QStringLiteral("relatorio4");
    doc.pages.resize(1);
    PreviewDialog preview(doc);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Visualização"));
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Página 1 de 1"));
}

}  // namespace
