// The three annual spreadsheets over the demo database, as a new user would
// make them from the regional menu: each has rows under its headings.
#include "AppInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/sheet/MemoryEngine.h"
#include "reports/Anexo_ANUAIS.h"
#include "reports/Anexo_anuais_II.h"
#include "reports/Anexo_anuais_III.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// Installation built from the demo database's accounting and rules scripts under the source tree.
// It also assigns a new Tdm to dm for the forms to use, and deletes and nulls it on destruction.
class Demo : public marovia::test::AppInstallation {
public:
    Demo() : AppInstallation(layout()) { dm = new Tdm(); }
    ~Demo() {
        delete dm;
        dm = nullptr;
    }

private:
    static Layout layout() {
        Layout l;
        const QString db = marovia::test::sourceDir() + QStringLiteral("/db/demo/");
        l.extraAccountingScripts = {db + QStringLiteral("accounting")};
        l.extraRulesScripts = {db + QStringLiteral("rules")};
        return l;
    }
};

// Forwards each call to an engine it references but does not own. A form can then get a fresh
// unique_ptr from its factory, while every workbook still lands in the test's MemoryEngine. That
// engine must outlive every Borrowed.
class Borrowed : public marovia::sheet::Engine {
public:
    explicit Borrowed(marovia::sheet::Engine& e) : e_(e) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e_.addWorkbook(); }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e_.openCopy(p); }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
};

// Runs one form's spreadsheet export into the memory engine and returns the highest row key in the
// first sheet of the saved book. It returns 0 when nothing was saved under that absolute path.
template <class Form>
int Linhas(marovia::sheet::MemoryEngine& engine, const QString& caminho) {
    Form f;
    f.Tag = 99;
    f.FormShow();
    f.engineFactory = [&engine] { return std::make_unique<Borrowed>(engine); };
    f.edCaminho->setText(caminho);
    marovia::test::MessageRecorder mensagens;
    // Any messages shown during export are joined into the failure text.
    EXPECT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    const auto* book = engine.savedBook(QFileInfo(caminho).absoluteFilePath());
    if (!book) return 0;
    int ultima = 0;
    for (auto it = (*book)[0].cells.begin(); it != (*book)[0].cells.end(); ++it)
        ultima = std::max(ultima, it.key().first);
    return ultima;
}

TEST(AnuaisDemo, EachSheetHasRowsUnderItsHeadings) {
    Demo demo;
    QTemporaryDir pasta;
    marovia::sheet::MemoryEngine engine;
    // Each form writes to its own file, so each savedBook lookup sees only that form's output. A
    // result above 1 means the sheet holds rows past its first.
    EXPECT_GT(Linhas<TFRMANEXO_ANUAIS>(engine, pasta.filePath(QStringLiteral("empenhos.xls"))), 1);
    EXPECT_GT(Linhas<TFRMANEXO_ANUAIS_II>(engine, pasta.filePath(QStringLiteral("receita.xls"))), 1);
    EXPECT_GT(Linhas<TFRMANEXO_ANUAIS_III>(engine, pasta.filePath(QStringLiteral("despesa.xls"))), 1);
    // A separate form instance checks that the grid is filled after FormShow alone, with no
    // export.
    TFRMANEXO_ANUAIS_III f;
    f.Tag = 99;
    f.FormShow();
    EXPECT_GT(f.DBGrid1->rowCount(), 0);
    // The grid paints its flags.
    f.show();
    // Rendering the shown form runs the grid's painting; grab must return a non-null image.
    EXPECT_FALSE(f.grab().isNull());
    f.hide();
}

}  // namespace
