// The LICON run on a small fixture with the in-memory engine: which rows get
// workbooks, what goes in their cells, what is marked and what is listed.

#include "LiconFixture.h"

#include "platform/Error.h"
#include "platform/sys/System.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace licon_test;
using marovia::sheet::CellKind;
using marovia::sheet::MemoryEngine;

namespace {

// Hands the test's engine to each run without giving it away.
class BorrowedEngine : public marovia::sheet::Engine {
public:
    explicit BorrowedEngine(marovia::sheet::Engine& e) : e_(e) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e_.addWorkbook(); }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e_.openCopy(p); }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
};

class LiconRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation_ = new LiconInstallation; }
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }

    void SetUp() override {
        // The installation is shared by the whole suite, so it is reset before each test. Checks
        // such as "no row has ENVIOU_TCE = 'S'" after a failed run rely on each test starting from
        // the same data.
        install_.reset();
        // memory_ is a new object for every test, so the templates have to be registered with it
        // again in each SetUp. Without this, the run's openCopy calls would find no template to
        // copy.
        installTemplates(install_.templates(), nullptr, &memory_);
        // Every run gets a BorrowedEngine over memory_. Each workbook the run saves therefore
        // lands in memory_, where sheet(), saved() and savedBook() read it back after the run.
        module_.engineFactory = [this] { return std::make_unique<BorrowedEngine>(memory_); };
        // Only the file name is recorded and true is returned, so no program opens. Tests compare
        // the count of opened_ with the number of saved workbooks.
        module_.openForReview = [this](const QString& p) {
            opened_ << QFileInfo(p).fileName();
            return true;
        };
    }

    // Runs only the check step. It returns true when TEM_ERRO finds a reason to refuse, so tests
    // that go on to GERA_LICON assert it is false. The defaults are entity "1", cut-off 31/01/2021
    // and the test's own output folder.
    bool check(const QString& empresa = QStringLiteral("1"), const QString& data = QStringLiteral("31/01/2021")) {
        return module_.TEM_ERRO(data, empresa, QString(), 0, out_.path());
    }
    // An ASSERT failure inside this void helper returns from run only. The calling test goes on
    // and fails later on files that are not there; the streamed error list shows why the check
    // refused. An empty folder argument means out_, and a caller can pass a folder spelled
    // differently, such as with a trailing separator.
    void run(const QString& data = QStringLiteral("31/01/2021"), const QString& pasta = {}) {
        const QString dir = pasta.isEmpty() ? out_.path() : pasta;
        ASSERT_FALSE(module_.TEM_ERRO(data, QStringLiteral("1"), QString(), 0, dir))
            << module_.mErroLista->join(u'\n').toStdString();
        module_.GERA_LICON(data, QStringLiteral("1"), QString(), dir);
    }
    // The lookup is by the full path under out_, as saved by the engine. A workbook that was never
    // saved, or a sheet name it lacks, throws runtime_error, which gtest reports as a failure of
    // the calling test.
    const MemoryEngine::SheetData& sheet(const QString& file, const QString& name) {
        const MemoryEngine::Book* book = memory_.savedBook(out_.filePath(file));
        if (!book) throw std::runtime_error(("not saved: " + file).toStdString());
        for (const auto& s : *book)
            if (s.name == name) return s;
        throw std::runtime_error("no sheet");
    }
    // parseAddress turns an A1-style address into row and column. An address with no stored cell
    // yields the default-constructed cell through value(), rather than throwing.
    QVariant cell(const QString& file, const QString& sheetName, const QString& address) {
        const auto r = marovia::sheet::parseAddress(address);
        return sheet(file, sheetName).cells.value({r.row, r.column}).value;
    }
    CellKind kind(const QString& file, const QString& sheetName, const QString& address) {
        const auto r = marovia::sheet::parseAddress(address);
        return sheet(file, sheetName).cells.value({r.row, r.column}).kind;
    }
    // Returns ENVIOU_TCE and DTENVIO_TCE joined by '|', each null read as empty: "S|2021-01-31"
    // for a marked row, "|" for an untouched one. The value is pasted into the statement as it
    // stands, so text keys must carry their own quotes, as "'0001/21'" does.
    QVariant marks(const QString& table, const QString& key, const QString& value) {
        return install_.value(
            QStringLiteral("select trim(coalesce(ENVIOU_TCE, '')) || '|' || coalesce(cast(DTENVIO_TCE as "
                           "varchar(10)), '') from %1 where %2 = %3")
                .arg(table, key, value));
    }

    static LiconInstallation* installation_;
    // Bound when each test object is built, so it is valid only between SetUpTestSuite and
    // TearDownTestSuite.
    LiconInstallation& install_ = *installation_;
    MemoryEngine memory_;
    TdmLicon module_;
    // A fresh folder for every test, removed with its contents when the test object is destroyed.
    QTemporaryDir out_;
    QStringList opened_;
    // Collects the messages the code under test shows. Tests read them back with texts(), count()
    // and last().
    marovia::test::MessageRecorder messages_;
};

LiconInstallation* LiconRun::installation_ = nullptr;

// Expected result: four procurement workbooks and two contract workbooks. Procurement 105 (name
// refused) and contract 0002/21 (its workbook names already taken this run) stay unmarked.
TEST_F(LiconRun, ProducesOneWorkbookPerSelectedRowAndMarksOnlyWhatWasSavedOrNeverSelected) {
    run();
    // Hidden files are listed too, so a leftover lock or temporary file would make the comparison
    // fail. Sorting makes the comparison independent of directory order.
    QStringList files = QDir(out_.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files,
              (QStringList{
                  QStringLiteral("Contrato_por_itens_2021_345.xls"), QStringLiteral("Contrato_por_lotes_2021_345.xls"),
                  QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000347_AnoNro_2021_347.xls"),
                  QStringLiteral("Licitacao_por_itens_Modalidade_CONCORRÊNCIA_Proc_000346_AnoNro_2021_346.xls"),
                  QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000350_AnoNro_2021_350.xls"),
                  QStringLiteral("Licitacao_por_lotes_Modalidade_PREGÃO PRESENCIAL_Proc_000345_AnoNro_2021_345.xls")}));
    EXPECT_EQ(opened_.size(), 6) << "every saved workbook opens for review";

    // value is the literal put into the where clause, quotes included for text keys. expected is
    // the string marks() builds.
    struct Mark {
        const char* table;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Mark expected[] = {
        {"CADLICITACAO", "NLICITACAO", "101", "S|2021-01-31"},
        {"CADLICITACAO", "NLICITACAO", "102", "S|2021-01-31"},
        {"CADLICITACAO", "NLICITACAO", "103", "S|2021-01-31"},
        {"CADLICITACAO", "NLICITACAO", "104", "S|2021-01-31"},  // closed without items
        {"CADLICITACAO", "NLICITACAO", "105", "|"},             // refused name: pending
        {"CADLICITACAO", "NLICITACAO", "106", "S|2021-01-31"},  // "X" produced again, marked with this run
        {"CADLICITACAO", "NLICITACAO", "107", "|"},             // another entity
        {"CADLICITACAO", "NLICITACAO", "108", "|"},             // after the cut-off
        {"CONTRATOS", "CODIGO", "'0001/21'", "S|2021-01-31"},
        {"CONTRATOS", "CODIGO", "'0002/21'", "|"},             // its workbook name was taken
        {"CONTRATOS", "CODIGO", "'0003/21'", "S|2021-01-31"},  // no lote items
    };
    for (const Mark& m : expected)
        EXPECT_EQ(
            marks(QString::fromLatin1(m.table), QString::fromLatin1(m.key), QString::fromLatin1(m.value)).toString(),
            QString::fromLatin1(m.expected))
            << m.table << " " << m.value;
    // Besides the two mark columns, procurement 101 is also expected to have CADLIC set to 'S'
    // after the run.
    EXPECT_EQ(install_.value(QStringLiteral("select CADLIC from CADLICITACAO where NLICITACAO = 101")).toString(),
              QStringLiteral("S"));

    // There are exactly six error entries, and only indexes 0, 2 and 4 are checked by prefix.
    // Contract 0002/21 appears once for the lotes workbook name and once for the itens workbook
    // name, since both were produced earlier in the same run.
    const QStringList erros = *module_.mErroLista;
    ASSERT_EQ(erros.size(), 6) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Licitação 349/2021: nome de planilha inválido")))
        << erros[0].toStdString();
    EXPECT_TRUE(
        erros[2].startsWith(QStringLiteral("Contrato 0002/21: a planilha Contrato_por_lotes_2021_345.xls já foi "
                                           "gerada nesta execução")))
        << erros[2].toStdString();
    EXPECT_TRUE(erros[4].startsWith(QStringLiteral("Contrato 0002/21: a planilha Contrato_por_itens_2021_345.xls")));
    // Because some rows stayed pending, the closing success message must not appear.
    EXPECT_FALSE(messages_.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso.")))
        << "rows were left pending";
}

// The kind of each cell comes from the template's cell format, not from the value. "000345" in B4
// is text in the lotes template, while the same kind of value, "000346", becomes the number 346 in
// the itens template's general B4.
TEST_F(LiconRun, CellsFollowTheLayoutAndTheColumnTypes) {
    run();
    const QString lotes =
        QStringLiteral("Licitacao_por_lotes_Modalidade_PREGÃO PRESENCIAL_Proc_000345_AnoNro_2021_345.xls");
    const QString itens = QStringLiteral("Licitacao_por_itens_Modalidade_CONCORRÊNCIA_Proc_000346_AnoNro_2021_346.xls");
    const QString eng = QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000347_AnoNro_2021_347.xls");
    const QString id = QStringLiteral("Identificação");
    struct Expected {
        QString file, sheet, address;
        CellKind kind;
        QVariant value;
    };
    const Expected cases[] = {
        // "000345" stays text where the template formats the cell as text...
        {lotes, id, "B4", CellKind::Text, QStringLiteral("000345")},
        // ... and is a number in a general cell.
        {itens, id, "B4", CellKind::Number, 346.0},
        {lotes, id, "B5", CellKind::Number, 2021.0},
        {lotes, id, "B7", CellKind::Text, QStringLiteral("PREGÃO PRESENCIAL")},
        {lotes, id, "B8", CellKind::Number, 2021.0},
        {lotes, id, "B9", CellKind::Text, QStringLiteral("Compras")},
        {lotes, id, "B10", CellKind::Text, QStringLiteral("Por Lotes")},
        {lotes, QStringLiteral("Dados Básicos"), "B8", CellKind::Text, QStringLiteral("MERENDA ESCOLAR")},
        // One lote of two items: one row, prices summed.
        {lotes, QStringLiteral("Lotes"), "A6", CellKind::Number, 1.0},
        {lotes, QStringLiteral("Lotes"), "B6", CellKind::Text, QStringLiteral("LOTE")},
        {lotes, QStringLiteral("Lotes"), "E6", CellKind::Number, 12.75},
        {lotes, QStringLiteral("Lotes"), "H6", CellKind::Number, 25.0},
        {lotes, QStringLiteral("Lotes"), "A7", CellKind::Empty, QVariant()},
        {itens, id, "B10", CellKind::Text, QStringLiteral("Por Itens")},
        // Database text that looks like a formula stays text.
        {itens, QStringLiteral("Dados Básicos"), "B8", CellKind::Text, QStringLiteral("=HIPERLINK(\"x\")")},
        {itens, QStringLiteral("Itens"), "A6", CellKind::Number, 1.0},
        {itens, QStringLiteral("Itens"), "B6", CellKind::Text, QStringLiteral("ARROZ TIPO 1")},
        {itens, QStringLiteral("Itens"), "I6", CellKind::Text, QStringLiteral("KG")},
        {itens, QStringLiteral("Itens"), "J6", CellKind::Number, 5.5},
        {itens, QStringLiteral("Itens"), "O6", CellKind::Number, 5.0},
        {itens, QStringLiteral("Itens"), "B7", CellKind::Text, QStringLiteral("FEIJÃO")},
        {itens, QStringLiteral("Itens"), "O7", CellKind::Number, 7.0},
        {eng, QStringLiteral("Dados da Licitação"), "C5", CellKind::Date, QDate(2021, 1, 12)},
        {eng, QStringLiteral("Dados da Licitação"), "B7", CellKind::Text, QStringLiteral("PONTE")},
        {eng, QStringLiteral("Orçamento"), "H5", CellKind::Text, QStringLiteral("ARROZ TIPO 1")},
        {QStringLiteral("Contrato_por_itens_2021_345.xls"), QStringLiteral("Itens"), "M5", CellKind::Text,
         QStringLiteral("0001/21")},
        {QStringLiteral("Contrato_por_lotes_2021_345.xls"), QStringLiteral("Lotes"), "G5", CellKind::Number, 5.0},
        {QStringLiteral("Contrato_por_lotes_2021_345.xls"), QStringLiteral("Itens dos Lotes"), "C6", CellKind::Text,
         QStringLiteral("FEIJÃO")},
    };
    // Kind and value are both compared. A number stored as text, or text stored as a number, fails
    // even when the two would look the same in a cell.
    for (const Expected& e : cases) {
        EXPECT_EQ(kind(e.file, e.sheet, e.address), e.kind) << e.sheet.toStdString() << " " << e.address.toStdString();
        EXPECT_EQ(cell(e.file, e.sheet, e.address), e.value) << e.sheet.toStdString() << " " << e.address.toStdString();
    }
}

// The templates' headings sit in cells the run never writes, so every filled
// workbook keeps them beside and above its values.
TEST_F(LiconRun, NoCellTheRunWritesHoldsAHeadingOfItsTemplate) {
    run();
    const QList<licon_templates::TemplateLayout> layouts = licon_templates::templateLayouts();
    // Each prefix maps to its index in templateLayouts(), so this order must match the order that
    // list returns.
    const std::pair<const char*, int> kinds[] = {{"Licitacao_por_lotes_", 0},
                                                 {"Licitacao_por_itens_", 1},
                                                 {"Licitacao_engenharia_", 2},
                                                 {"Contrato_por_lotes_", 3},
                                                 {"Contrato_por_itens_", 4}};
    int workbooks = 0;
    // Every saved workbook is visited. A file whose name matches none of the prefixes is skipped
    // and not counted.
    for (const QString& path : memory_.saved()) {
        const QString file = QFileInfo(path).fileName();
        for (const auto& [prefix, i] : kinds) {
            if (!file.startsWith(QLatin1String(prefix))) continue;
            ++workbooks;
            for (const MemoryEngine::SheetData& s : *memory_.savedBook(path)) {
                // value() gives an empty Headings for a sheet name the layout lacks. The
                // expectation below makes sure every saved sheet has headings to test, so the loop
                // that follows cannot pass without checking anything.
                const licon_templates::Headings headings = layouts[i].headings.value(s.name);
                EXPECT_FALSE(headings.isEmpty()) << file.toStdString() << " " << s.name.toStdString();
                for (auto h = headings.cbegin(); h != headings.cend(); ++h) {
                    const auto r = marovia::sheet::parseAddress(h.key());
                    // The heading address must have no cell in the saved sheet: the run wrote
                    // nothing there.
                    EXPECT_FALSE(s.cells.contains({r.row, r.column}))
                        << file.toStdString() << " " << s.name.toStdString() << " " << h.key().toStdString();
                }
            }
        }
    }
    // All six workbooks from the first test must be found by prefix. Fewer would mean some sheets
    // were never checked.
    EXPECT_EQ(workbooks, 6);
}

// Detail rows go in as blocks: a plain number text stays text only in the
// cells the template formats as text, row by row, and the rest of the row
// keeps its kinds.
TEST_F(LiconRun, ADetailCellTheTemplateFormatsAsTextKeepsItsNumberAsText) {
    // A copy of the itens-procurement layout is altered and registered before the run, so the run
    // fills this version. A7 (the second detail row's sequence number) and O6 (a first-row value
    // from the database) are now formatted as text.
    licon_templates::TemplateLayout layout = licon_templates::templateLayouts()[1];
    layout.textCells[QStringLiteral("Itens")] = {QStringLiteral("A7"), QStringLiteral("O6")};
    memory_.defineTemplate(layout.fileName, {layout.sheets, layout.textCells});
    // The value 2 in A7 comes out as the text "2", while B7, J7 and O7 in the same row keep their
    // kinds. O6 stays a number even in a text cell, because a number from the database is not
    // turned into text.
    run();
    const QString itens = QStringLiteral("Licitacao_por_itens_Modalidade_CONCORRÊNCIA_Proc_000346_AnoNro_2021_346.xls");
    const QString sheetName = QStringLiteral("Itens");
    struct Expected {
        const char* address;
        CellKind kind;
        QVariant value;
    };
    const Expected cases[] = {
        {"A6", CellKind::Number, 1.0},
        {"A7", CellKind::Text, QStringLiteral("2")},
        {"B7", CellKind::Text, QStringLiteral("FEIJÃO")},
        {"J7", CellKind::Number, 7.25},
        {"O7", CellKind::Number, 7.0},
    };
    for (const Expected& e : cases) {
        const QString address = QString::fromLatin1(e.address);
        EXPECT_EQ(kind(itens, sheetName, address), e.kind) << e.address;
        EXPECT_EQ(cell(itens, sheetName, address), e.value) << e.address;
    }
    EXPECT_EQ(kind(itens, sheetName, QStringLiteral("O6")), CellKind::Number) << "a number from the database stays one";
}

// After a full run, two changes are made. The contract whose workbook names clashed is deleted,
// and the description of modality 3 is changed. Procurement 105, refused before, is then expected
// to be produced and marked.
TEST_F(LiconRun, ASecondRunWithTheSameCutOffProducesNothingAndEndsWithSuccess) {
    run();
    messages_.clear();
    // The second run's review openings are not recorded.
    module_.openForReview = [](const QString&) { return true; };
    install_.execute({QStringLiteral("DELETE FROM CONTRATOS WHERE CODIGO = '0002/21'"),
                      QStringLiteral("UPDATE MODLIC SET DESCMOD = 'TOMADA DE PREÇOS' WHERE CODMOD = 3")});
    const qsizetype before = memory_.saved().size();
    // The folder is given with a trailing separator. The saved path must still contain a single
    // '/' before the file name.
    run(QStringLiteral("31/01/2021"), out_.path() + u'/');  // a folder typed with its separator: one separator
    EXPECT_TRUE(memory_.saved().last().startsWith(out_.path() + QStringLiteral("/Licitacao_")))
        << memory_.saved().last().toStdString();
    // Rows marked by the first run are not produced again. Only one workbook is added.
    EXPECT_EQ(memory_.saved().size(), before + 1) << "only the procurement refused before";
    EXPECT_EQ(marks(QStringLiteral("CADLICITACAO"), QStringLiteral("NLICITACAO"), QStringLiteral("105")).toString(),
              QStringLiteral("S|2021-01-31"));
    // With no row left pending, the success message is the only message shown.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
}

TEST_F(LiconRun, AWorkbookOpenElsewhereIsReportedAndItsRowStaysPending) {
    const QString name = QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000347_AnoNro_2021_347.xls");
    // ".~lock.<name>#" is the name LibreOffice gives the lock file of an open document. An empty
    // file with that name is enough for the run to treat the workbook as open elsewhere.
    QFile lock(out_.filePath(QStringLiteral(".~lock.") + name + u'#'));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // The lock file does not make the check refuse. The run still goes ahead, and only the locked
    // workbook is skipped.
    run();
    EXPECT_FALSE(QFileInfo::exists(out_.filePath(name)));
    EXPECT_EQ(marks(QStringLiteral("CADLICITACAO"), QStringLiteral("NLICITACAO"), QStringLiteral("103")).toString(),
              QStringLiteral("|"));
    EXPECT_TRUE(module_.mErroLista->join(u'\n').contains(QStringLiteral("está aberta em outro programa")));
}

// A failure mid-run: its message, nothing marked, no closing message, the
// buttons back, the workbooks already saved open for review.
TEST_F(LiconRun, AFailureMidRunMarksNothingAndKeepsTheWorkbooksAlreadySaved) {
    // The engine fails on the fifth workbook (the first contract's).
    struct FailingEngine : BorrowedEngine {
        using BorrowedEngine::BorrowedEngine;
        // Counts every openCopy call across the run. The fifth call throws instead of copying, so
        // four workbooks are complete before the failure.
        int opened = 0;
        std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override {
            if (++opened == 5) throw marovia::Error(QStringLiteral("O LibreOffice Calc foi encerrado."));
            return BorrowedEngine::openCopy(p);
        }
    };
    // Replaces the factory set in SetUp, so this run opens its copies through FailingEngine.
    module_.engineFactory = [this] { return std::make_unique<FailingEngine>(memory_); };
    // Records each setButtonsEnabled call in order. The expected {false, true} means the buttons
    // are disabled at the start and enabled again even though the run throws.
    struct View : LiconRunView {
        QList<bool> buttons;
        void setButtonsEnabled(bool e) override { buttons << e; }
    } view;
    module_.view = &view;
    ASSERT_FALSE(check());
    // The error is shown as a message and then leaves GERA_LICON. The expectations that follow
    // check the state it left behind.
    EXPECT_THROW(module_.GERA_LICON(QStringLiteral("31/01/2021"), {}, {}, out_.path()), marovia::Error);
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("O seguinte erro ocorreu:O LibreOffice Calc foi encerrado.")});
    EXPECT_EQ(view.buttons, (QList<bool>{false, true}));
    // No row is marked at all, not even those whose workbooks were saved, because marking comes
    // only after every workbook is made.
    EXPECT_EQ(install_.value(QStringLiteral("select count(*) from CADLICITACAO where ENVIOU_TCE = 'S'")).toInt(), 0);
    EXPECT_EQ(opened_.size(), 4) << "the procurement workbooks saved before the failure";
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// The program asked to end mid-run (SIGTERM at logout): the workbook in
// hand is finished and no other is made, nothing is marked sent, no message
// is left to answer and no office opens for review; the last workbook
// stops the run before the marks.
TEST_F(LiconRun, AnEndRequestStopsBeforeTheNextWorkbookOrTheMarks) {
    // The end request arrives while the third workbook, and then the sixth (the last), is being
    // opened. The file count must equal that number: the workbook in hand is completed and no
    // further one is made.
    for (const int pedidoNo : {3, 6}) {
        SCOPED_TRACE(pedidoNo);
        struct EndingEngine : BorrowedEngine {
            EndingEngine(marovia::sheet::Engine& e, int n) : BorrowedEngine(e), at(n) {}
            int at;
            int opened = 0;
            std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override {
                // requestEnd is called before delegating, so the copy is still opened and that
                // workbook is still finished and saved.
                if (++opened == at) marovia::sys::requestEnd();
                return BorrowedEngine::openCopy(p);
            }
        };
        module_.engineFactory = [this, pedidoNo] { return std::make_unique<EndingEngine>(memory_, pedidoNo); };
        // Each pass writes into its own new folder, so one pass's files cannot count toward the
        // other's total.
        QTemporaryDir pasta;
        ASSERT_FALSE(module_.TEM_ERRO(QStringLiteral("31/01/2021"), QStringLiteral("1"), {}, 0, pasta.path()));
        EXPECT_THROW(module_.GERA_LICON(QStringLiteral("31/01/2021"), {}, {}, pasta.path()), marovia::Abort);
        // Clears the request so the second pass, and later tests, are not ended by it. The second
        // pass can only make six files if the first marked nothing, because SetUp does not run
        // between passes.
        marovia::sys::forgetEndRequest();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), pedidoNo);
        EXPECT_EQ(install_.value(QStringLiteral("select count(*) from CADLICITACAO where ENVIOU_TCE = 'S'")).toInt() +
                      install_.value(QStringLiteral("select count(*) from CONTRATOS where ENVIOU_TCE = 'S'")).toInt(),
                  0);
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(u'\n').toStdString();
        EXPECT_TRUE(opened_.isEmpty());
    }
}

TEST_F(LiconRun, MissingLibreOfficeEndsTheRunBeforeAnyFile) {
    // With no factory set, the module starts a real office. MAROVIA_SOFFICE points at a program
    // that does not exist, so starting fails before any workbook.
    module_.engineFactory = nullptr;
    qputenv("MAROVIA_SOFFICE", "/nao/existe/soffice");
    ASSERT_FALSE(check());
    EXPECT_THROW(module_.GERA_LICON(QStringLiteral("31/01/2021"), {}, {}, out_.path()), marovia::Error);
    // The variable is removed right after the call. The test runs on after EXPECT_THROW, so this
    // line is always reached.
    qunsetenv("MAROVIA_SOFFICE");
    ASSERT_EQ(messages_.count(), 1);
    EXPECT_TRUE(messages_.texts()[0].startsWith(
        QStringLiteral("O seguinte erro ocorreu:Não foi possível iniciar o LibreOffice Calc")));
    EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(install_.value(QStringLiteral("select count(*) from CADLICITACAO where ENVIOU_TCE = 'S'")).toInt(), 0);
}

}  // namespace
