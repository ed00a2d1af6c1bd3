// The LICON window (offscreen): its settings, the check's errors and a run
// through the in-memory engine.

#include "CutTexts.h"
#include "LiconFixture.h"

#include "app/Commands.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "licon/UGeraArquivoExcelLiCon.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace licon_test;

namespace {

// One installation serves the suite; before each test it is reset and its templates are installed
// with memory_, so runs save into the in-memory engine that the test then inspects.
class LiconForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation_ = new LiconInstallation; }
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }
    void SetUp() override {
        installation_->reset();
        installTemplates(installation_->templates(), nullptr, &memory_);
    }
    // Builds and shows the window with its module wired to the fixture: workbooks go to memory_,
    // and opening a result for review does nothing and reports success. Showing the window is what
    // reads the stored settings.
    std::unique_ptr<TfrmGeraArquivoExcelLiCon> openForm() {
        auto f = std::make_unique<TfrmGeraArquivoExcelLiCon>();
        // Closing must not delete the window, because the unique_ptr still owns it; the settings
        // test closes it and lets the pointer destroy it at the end of the block.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->_dmLicon->engineFactory = [this] {
            // Each call forwards to memory_ by reference, so the module can own and destroy the
            // engine it makes while memory_ and its saved list outlive it.
            struct Borrowed : marovia::sheet::Engine {
                explicit Borrowed(marovia::sheet::Engine& e) : e(e) {}
                std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e.addWorkbook(); }
                std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e.openCopy(p); }
                std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e.open(p); }
                marovia::sheet::Engine& e;
            };
            return std::make_unique<Borrowed>(memory_);
        };
        f->_dmLicon->openForReview = [](const QString&) { return true; };
        f->show();
        return f;
    }

    static LiconInstallation* installation_;
    marovia::sheet::MemoryEngine memory_;
    QTemporaryDir out_;
    marovia::test::MessageRecorder messages_;
};
LiconInstallation* LiconForm::installation_ = nullptr;

TEST_F(LiconForm, SettingsAreReadOnShowAndWrittenOnClose) {
    // The INI is written before the window opens and read back after it is destroyed.
    marovia::ini::IniFile ini(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIALICONPARAM.ini"));
    ini.writeString(QStringLiteral("MAROVIALICON"), QStringLiteral("GERALICONPOR"),
                    QStringLiteral("GRUPO DE ENTIDADE"));
    ini.writeString(QStringLiteral("MAROVIALICON"), QStringLiteral("CAMINHOLC"), out_.path());
    int share = 0;
    {
        auto f = openForm();
        EXPECT_EQ(f->pTitulo->text(), QStringLiteral("L I C O N .::: 2021 :::. "));
        // The stored "GRUPO DE ENTIDADE" selects index 1, which shows the group panel and hides
        // the entity panel.
        EXPECT_EQ(f->cbGeraLiConPor->currentIndex(), 1);
        EXPECT_TRUE(f->PAINELGRUPO->isVisible());
        EXPECT_FALSE(f->PAINELEMPRESA->isVisible());
        EXPECT_EQ(f->edCaminho->text(), out_.path());
        // The pane share starts at 100 on show, whatever PNLERRO holds.
        EXPECT_EQ(f->partilhaSplitter(), 100);
        // Both gauges empty before any run.
        EXPECT_EQ(f->gParte->Progress(), 0);
        EXPECT_EQ(f->GTodos->Progress(), 0);
        f->cbGeraLiConPor->setCurrentIndex(0);
        EXPECT_TRUE(f->PAINELEMPRESA->isVisible());
        f->definePartilhaSplitter(60);
        // The share read back, not the 60 asked for, is what the INI must hold after close.
        share = f->partilhaSplitter();
        // close() writes the settings; the form itself is destroyed when f leaves the block.
        f->close();
    }
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIALICON"), QStringLiteral("GERALICONPOR")),
              QStringLiteral("ENTIDADE"));
    EXPECT_LT(share, 100);
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIALICON"), QStringLiteral("PNLERRO")).toInt(), share);
    // The stored "ENTIDADE" brings index 0 back, while the stored share is not applied.
    auto again = openForm();
    EXPECT_EQ(again->partilhaSplitter(), 100) << "the splitter goes back to 100 % on show";
    EXPECT_EQ(again->cbGeraLiConPor->currentIndex(), 0);
}

// Two refused clicks: the first lists the missing entity and the second the missing folder. The
// errors tab keeps both, each followed by its empty line, and neither click saves a workbook or
// shows a message.
TEST_F(LiconForm, FailedChecksAccumulateOnTheErrorsTabAndNothingRuns) {
    auto f = openForm();
    EXPECT_FALSE(f->abaErrosVisivel());
    f->edCaminho->setText(out_.path());
    f->editfim->setText(QStringLiteral("31/01/2021"));
    f->btnGeraArqClick();  // no entity
    f->edEmpresa->setText(QStringLiteral("1"));
    f->edCaminho->setText(out_.filePath(QStringLiteral("nao-existe")));
    f->btnGeraArqClick();
    EXPECT_TRUE(f->abaErrosVisivel());
    EXPECT_EQ(f->mErro->toPlainText(), QStringLiteral("Entidade Contábil não Informada.\n\n"
                                                      "Diretório Selecionado Não Existe ou Caminho Inválido!\n"));
    EXPECT_TRUE(memory_.saved().isEmpty());
    EXPECT_TRUE(messages_.texts().isEmpty());
}

// A refusal listed by an earlier click does not stay beside the outcome of
// a run that the checks let start.
TEST_F(LiconForm, ARunThatStartsClearsEarlierRefusals) {
    // These are the same two data changes as in the next test, made before the window opens so
    // that the run which starts reads the same tables.
    installation_->execute({QStringLiteral("UPDATE MODLIC SET DESCMOD = 'TOMADA DE PREÇOS' WHERE CODMOD = 3"),
                            QStringLiteral("DELETE FROM CONTRATOSITEMLICIT WHERE CONTRATO = '0002/21'")});
    auto f = openForm();
    f->editfim->setText(QStringLiteral("31/01/2021"));
    f->edEmpresa->setText(QStringLiteral("1"));
    f->edCaminho->setText(out_.filePath(QStringLiteral("nao-existe")));
    f->btnGeraArqClick();
    ASSERT_TRUE(f->mErro->toPlainText().contains(QStringLiteral("Diretório Selecionado Não Existe")));
    f->edCaminho->setText(out_.path());
    // The second click passes the checks, so the run starts and the first click's folder line is
    // gone from the errors tab.
    f->btnGeraArqClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
    EXPECT_EQ(f->mErro->toPlainText(), QString());
    EXPECT_FALSE(f->abaErrosVisivel());
}

TEST_F(LiconForm, ARunEndsWithItsMessageAndTheButtonsBack) {
    installation_->execute({QStringLiteral("UPDATE MODLIC SET DESCMOD = 'TOMADA DE PREÇOS' WHERE CODMOD = 3"),
                            QStringLiteral("DELETE FROM CONTRATOSITEMLICIT WHERE CONTRATO = '0002/21'")});
    auto f = openForm();
    f->edCaminho->setText(out_.path());
    f->editfim->setText(QStringLiteral("31/01/2021"));
    f->edEmpresa->setText(QStringLiteral("1"));
    f->btnGeraArqClick();
    // The run ends with the success message after saving seven workbooks. It re-enables both
    // buttons, empties the part gauge and the status label, and keeps the errors tab hidden.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
    EXPECT_EQ(memory_.saved().size(), 7);
    EXPECT_TRUE(f->btnGeraArq->isEnabled());
    EXPECT_TRUE(f->BitParar->isEnabled());
    EXPECT_EQ(f->gParte->Progress(), 0);
    EXPECT_TRUE(f->lblStatus->text().isEmpty());
    EXPECT_FALSE(f->abaErrosVisivel());
    // Nothing cut or run past the form's edge, however wide it is (the
    // gauges, sized to their boxes, ran past a maximized form's edge).
    for (int largura : {900, 1283, 1601}) {
        f->resize(largura, 700);
        // Lets the layout follow the resize before cutTexts measures the widgets.
        QCoreApplication::processEvents();
        EXPECT_EQ(marovia::test::cutTexts(f.get()), QStringList()) << largura;
    }
}

// A relative folder is read from the user's home, never from the program's
// folder, and shown in full before the workbooks are written there.
TEST_F(LiconForm, TypedFolderIsReadFromHomeAndShownInFull) {
    const QString casa = out_.filePath(QStringLiteral("casa"));
    QDir().mkpath(casa + QStringLiteral("/licon"));
    const QByteArray homeAnterior = qgetenv("HOME");
    // HOME is pointed at a temporary folder, and the guard puts the old value back even when an
    // ASSERT below returns early.
    qputenv("HOME", QFile::encodeName(casa));
    const auto restauraHome = qScopeGuard([&] { qputenv("HOME", homeAnterior); });
    auto f = openForm();
    // A relative name, which must resolve against HOME.
    f->edCaminho->setText(QStringLiteral("licon"));
    f->editfim->setText(QStringLiteral("31/01/2021"));
    f->edEmpresa->setText(QStringLiteral("1"));
    f->btnGeraArqClick();
    EXPECT_FALSE(f->mErro->toPlainText().contains(QStringLiteral("Diretório")))
        << f->mErro->toPlainText().toStdString();
    // After the click the field holds the absolute path with a trailing slash.
    EXPECT_EQ(f->edCaminho->text(), casa + QStringLiteral("/licon/"));
    ASSERT_FALSE(memory_.saved().isEmpty());
    // Every saved workbook lands inside that folder.
    for (const QString& caminho : memory_.saved())
        EXPECT_TRUE(caminho.startsWith(casa + QStringLiteral("/licon/"))) << caminho.toStdString();
}

TEST(LiconCommand, TheMainWindowCommandOpensTheForm) {
    // Registering the LICON commands makes this one findable by its id, and it must carry a
    // createChild function.
    RegistraComandosLicon();
    const marovia::app::Command* c = marovia::app::CommandRegistry::find(marovia::app::commands::GeraArquivoExcelLiCon);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->createChild);
}

}  // namespace
