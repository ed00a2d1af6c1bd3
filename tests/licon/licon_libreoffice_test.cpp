// The LICON run through a real, private, headless LibreOffice Calc: the
// court-style ".xls" templates (made by the test's generator) are filled,
// saved and read back. One engine for the whole program.

#include "LiconFixture.h"
#include "PlanilhaFixture.h"

#include "licon/uDm_PlanilhaExcel.h"

#include "platform/sheet/LibreOffice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace licon_test;
using marovia::sheet::CellKind;

namespace {

// Forwards every call to an engine held by reference, so a module that owns and destroys its
// engine leaves the suite's single LibreOffice running.
class SharedEngine : public marovia::sheet::Engine {
public:
    explicit SharedEngine(marovia::sheet::Engine& e) : e_(e) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e_.addWorkbook(); }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e_.openCopy(p); }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
};

class LiconLibreOffice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One headless LibreOffice is started for the suite; release hands it to the raw static
        // pointer that TearDownTestSuite deletes. The engine is also passed to installTemplates,
        // so the templates are written through it.
        engine_ = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{}).release();
        installation_ = new LiconInstallation;
        installTemplates(installation_->templates(), engine_, nullptr);
    }
    static void TearDownTestSuite() {
        // The installation is deleted before the engine it was set up with.
        delete installation_;
        delete engine_;
    }

    static marovia::sheet::Engine* engine_;
    static LiconInstallation* installation_;
};
marovia::sheet::Engine* LiconLibreOffice::engine_ = nullptr;
LiconInstallation* LiconLibreOffice::installation_ = nullptr;

// The output folder is named after the city, accents and all, as
// municipalities keep theirs.
TEST_F(LiconLibreOffice, WorkbooksAreSavedCompleteAndReplaceAnEarlierRunsFile) {
    QTemporaryDir dir;
    // Nested accented folder names; mkpath(".") creates the whole chain.
    const QDir out(dir.filePath(QStringLiteral("ação/SÃO JOÃO")));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    const QString lotes =
        QStringLiteral("Licitacao_por_lotes_Modalidade_PREGÃO PRESENCIAL_Proc_000345_AnoNro_2021_345.xls");
    const QString itens = QStringLiteral("Licitacao_por_itens_Modalidade_CONCORRÊNCIA_Proc_000346_AnoNro_2021_346.xls");
    // An earlier run's workbook under the same name, with more detail rows.
    {
        // A copy of the first template stands in for an earlier run. Rows 6 to 9 get text, and it
        // is saved under the name the run will use, then closed at the end of the block.
        auto old = engine_->openCopy(installation_->templates() + TdmLicon::templateNames()[0]);
        old->selectSheet(QStringLiteral("Lotes"));
        for (int row = 6; row <= 9; ++row) old->setText(row, 1, QStringLiteral("VELHO"));
        old->saveAs(out.filePath(lotes));
    }

    TdmLicon module;
    // Each engine the module asks for forwards to the suite's engine.
    module.engineFactory = [] { return std::make_unique<SharedEngine>(*engine_); };
    QStringList opened;
    // Records each file handed over for review; six are expected.
    module.openForReview = [&](const QString& p) {
        opened << p;
        return true;
    };
    marovia::test::MessageRecorder messages;
    // The check must pass first. GERA_LICON gets an empty entity and group, so the entity reaches
    // the run only through the filter that the check left in FILTRO_EMPRESA.
    ASSERT_FALSE(module.TEM_ERRO(QStringLiteral("31/01/2021"), QStringLiteral("1"), QString(), 0, out.path()));
    module.GERA_LICON(QStringLiteral("31/01/2021"), QString(), QString(), out.path());
    EXPECT_EQ(opened.size(), 6);
    // Hidden files are listed too, so a leftover file whose name starts with a dot, or any file
    // not ending in .xls, fails the test.
    for (const QString& f : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.endsWith(QStringLiteral(".xls")) && !f.startsWith(u'.')) << f.toStdString();

    auto book = engine_->open(out.filePath(lotes));
    book->selectSheet(QStringLiteral("Identificação"));
    EXPECT_EQ(book->cell(QStringLiteral("B4")).kind, CellKind::Text);
    // The process number keeps its leading zeros as text in this template.
    EXPECT_EQ(book->cell(QStringLiteral("B4")).value, QStringLiteral("000345"));
    EXPECT_EQ(book->cell(QStringLiteral("B7")).value, QStringLiteral("PREGÃO PRESENCIAL"));
    EXPECT_EQ(book->cell(QStringLiteral("B10")).value, QStringLiteral("Por Lotes"));
    EXPECT_EQ(book->cell(QStringLiteral("A4")).value, QStringLiteral("Número do processo"))
        << "the template's heading stays beside its value";
    book->selectSheet(QStringLiteral("Lotes"));
    EXPECT_EQ(book->cell(QStringLiteral("H5")).value, QStringLiteral("Valor unitário adjudicado"));
    EXPECT_EQ(book->cell(QStringLiteral("B6")).value, QStringLiteral("LOTE"));
    EXPECT_EQ(book->cell(QStringLiteral("H6")).value, 25.0);
    // The earlier file had text in rows 6 to 9, so an empty A7 shows that the saved workbook
    // replaced it rather than keeping rows the run did not fill.
    EXPECT_EQ(book->cell(QStringLiteral("A7")).kind, CellKind::Empty) << "no row of the earlier run is left";

    auto items = engine_->open(out.filePath(itens));
    items->selectSheet(QStringLiteral("Identificação"));
    EXPECT_EQ(items->cell(QStringLiteral("B4")).kind, CellKind::Number) << "a general cell takes the number";
    EXPECT_EQ(items->cell(QStringLiteral("B4")).value, 346.0);
    items->selectSheet(QStringLiteral("Dados Básicos"));
    EXPECT_EQ(items->cell(QStringLiteral("B8")).kind, CellKind::Text);
    // Text that looks like a formula is stored as text and is not evaluated.
    EXPECT_EQ(items->cell(QStringLiteral("B8")).value, QStringLiteral("=HIPERLINK(\"x\")"));
    items->selectSheet(QStringLiteral("Itens"));
    EXPECT_EQ(items->cell(QStringLiteral("B7")).value, QStringLiteral("FEIJÃO"));
    EXPECT_EQ(items->cell(QStringLiteral("J7")).value, 7.25);

    auto eng = engine_->open(
        out.filePath(QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000347_AnoNro_2021_347.xls")));
    eng->selectSheet(QStringLiteral("Dados da Licitação"));
    // The engineering workbook's date is read back as a date cell.
    EXPECT_EQ(eng->cell(QStringLiteral("C5")).kind, CellKind::Date);
    EXPECT_EQ(eng->cell(QStringLiteral("C5")).value, QDate(2021, 1, 12));
}

// The expense spreadsheet's filling, on the headless engine behind the same
// interface as the user's desktop one.
TEST_F(LiconLibreOffice, TheExpenseSheetKeepsDatesCodesNamesAndAmountsAsTheirKinds) {
    // Seeds the expense data, prepares it for entity "1" over March 2021 with both flags off, and
    // fills a new workbook made by the headless engine.
    installation_->execute(planilhaSeed());
    TdmPlanilhaExcel d;
    d.preparaDadosPlanilha(QStringLiteral("1"), QDate(2021, 3, 1), QDate(2021, 3, 31), false, false);
    auto wb = engine_->addWorkbook();
    d.preenchePlanilha(*wb);
    // Row 1 holds bold headings, row 2 the bold entity line, and the data starts in row 3.
    EXPECT_TRUE(wb->cell(QStringLiteral("AF1")).bold);
    EXPECT_EQ(wb->cell(QStringLiteral("AF1")).value, QStringLiteral("CONTA BANCÁRIA"));
    EXPECT_TRUE(wb->cell(QStringLiteral("A2")).bold);
    EXPECT_EQ(wb->cell(QStringLiteral("A2")).value, QStringLiteral("ENTIDADE: PREFEITURA"));
    EXPECT_EQ(wb->cell(QStringLiteral("C3")).kind, CellKind::Date);
    EXPECT_EQ(wb->cell(QStringLiteral("C3")).value, QDate(2021, 3, 5));
    EXPECT_EQ(wb->cell(QStringLiteral("D3")).kind, CellKind::Empty);
    EXPECT_EQ(wb->cell(QStringLiteral("A3")).kind, CellKind::Text);
    // Codes keep their leading zeros as text, formula-like text stays text, and the amount in T3
    // is a number.
    EXPECT_EQ(wb->cell(QStringLiteral("A3")).value, QStringLiteral("000001"));
    EXPECT_EQ(wb->cell(QStringLiteral("P3")).value, QStringLiteral("0012"));
    EXPECT_EQ(wb->cell(QStringLiteral("H3")).kind, CellKind::Text);
    EXPECT_EQ(wb->cell(QStringLiteral("H3")).value, QStringLiteral("=HIPERLINK(\"x\")"));
    EXPECT_EQ(wb->cell(QStringLiteral("T3")).kind, CellKind::Number);
    EXPECT_EQ(wb->cell(QStringLiteral("T3")).value, 1000.0);
    // The width of column index 8 is checked to within half a unit of 52.
    EXPECT_NEAR(wb->columnWidth(8), 52, 0.5);
}

}  // namespace
