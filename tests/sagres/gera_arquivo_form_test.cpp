// The export run through its window (offscreen): each check's reaction, the
// stop before the first file and after a file, a failing generator, and the
// outcome with the journal lock. The generators are stand-ins that write a
// record each; the checks are the real ones unless a case makes one fail.

#include "ClosesModals.h"
#include "CutTexts.h"
#include "ExportSeed.h"
#include "MessageRecorder.h"
#include "app/Caminhos.h"
#include "app/UFundo.h"
#include "controls/EGauge.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/sys/System.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/UGeraArquivoTXT.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <map>

namespace ui = marovia::ui;
using marovia::test::MessageRecorder;

namespace {

using Check = bool (TdmGeraArquivoTxt::*)();

class TestModule : public TdmGeraArquivoTxt {
public:
    using TdmGeraArquivoTxt::TdmGeraArquivoTxt;

    // A check that fails, with the texts it leaves.
    int falha = 0;  // 1..15, 0: none
    // Generator behaviour by position in the run (1-based).
    int paraNoArquivo = 0;
    int falhaNoArquivo = 0;
    int erroNoArquivo = 0;
    QString chaveDoErro = QStringLiteral("1");
    std::function<void()> duranteArquivo;
    int chamadas = 0;

#define CHECK(n, nome)                                                   \
    bool nome() override {                                               \
        if (falha != n) return TdmGeraArquivoTxt::nome();                \
        FMsgErro = QStringLiteral("erro ") + QString::number(n);         \
        FMsgPergunta = QStringLiteral("pergunta ") + QString::number(n); \
        FMsgAux = QStringLiteral("aux ") + QString::number(n);           \
        return false;                                                    \
    }
    CHECK(1, verificaUnidadeOrcamentaria)
    CHECK(2, verificaTabelasVazias)
    CHECK(3, verificaOrdemPagamento)
    CHECK(4, verificaRateioPagamento)
    CHECK(5, verificaTipoEntidade)
    CHECK(6, verificaPagtoChequeConta)
    CHECK(7, verificaLancamentosDiario)
    CHECK(8, verificaDataFinal)
    CHECK(9, verificaRelacionamentoEntidades)
    CHECK(10, verificaOrdenadores)
    CHECK(11, verificaRestos)
    CHECK(12, CONFRONTA_RECEITA_CONTAS_CONDIA_TCE)
    CHECK(13, CONFRONTA_DESPESA_CONTAS_CONDIA_TCE)
    CHECK(14, verificaBalancete)
    CHECK(15, verificaContas)
#undef CHECK

    void GeraArquivo(const CourtFile& arquivo, TEvGauge*, TEvGauge*, QLabel*) override {
        const int n = ++chamadas;
        // A generator that fails as any generator does: its error goes
        // through the failure rule and ends the run.
        if (n == falhaNoArquivo)
            return runGenerator([] { throw marovia::Error(QStringLiteral("falha simulada do gerador")); });
        STATUS_TXT = QStringLiteral("1");
        STATUS_TXT_FORNECEDOR = QStringLiteral("1");
        CourtFileWriter f(CourtFileWriter::path(CaminhoTXT, arquivo.gerador));
        ARQUIVOEXPORTAR = true;
        f.writeRecord({QStringLiteral("2021")});
        f.commit();
        if (n == erroNoArquivo) {
            GravaErro(*cdsXML_Erros, arquivo.numero, QStringLiteral("EMPENHO"), chaveDoErro,
                      QStringLiteral("CADASTRO NÃO ENCONTRADO"), QStringLiteral("INFORME"));
            STATUS_TXT = QStringLiteral("0");
        }
        if (duranteArquivo) duranteArquivo();
        if (n == paraNoArquivo) Parar = true;  // "Cancelar" pressed while the file is written
    }
};

class ExportFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        inst = new ExportInstallation();
        QDir::setCurrent(inst->root());
        const QString tabdef = inst->root() + QStringLiteral("dados/TABDEF/");
        QDir().mkpath(tabdef);
        for (const char* nome : {"MAROVIA_ELEMENTODESP_2020.XML", "MAROVIA_FONTE_RECURSO_2020.XML"}) {
            marovia::dataset::ClientDataSet t;
            marovia::dataset::FieldDef codigo, descricao;
            codigo.name = QStringLiteral("CODIGO");
            codigo.size = 256;
            descricao.name = QStringLiteral("DESCRICAO");
            descricao.size = 256;
            t.addField(codigo);
            t.addField(descricao);
            t.createDataSet();
            t.saveToFile(tabdef + QString::fromLatin1(nome));
        }
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }

    void SetUp() override {
        seedCleanMonth(*inst);
        inst->execute({"INSERT INTO DESDIS (FICHA, EMPRESA, DT_INSERIR) VALUES (1, 1, '2021-03-15')"});
        QFile::remove(inst->bin() + QStringLiteral("LOG_ERROS.XML"));
        QDir(saida()).removeRecursively();
        marovia::report::Report::setPreviewHook([this](const marovia::report::Document&) { ++previews; });
        form = new TfrmGeraArquivoTXT(nullptr, [this](QObject* owner) {
            modulo = new TestModule(owner);
            return modulo;
        });
        form->resize(1200, 1000);
        form->show();
        form->cboMesSAGRES->setCurrentIndex(2);
        form->edEmpresa->setText(QStringLiteral("1"));
        form->edUnidade->setText(QStringLiteral("98"));
        form->edCaminho->setText(saida());
        QDir().mkpath(saida());
    }
    void TearDown() override {
        marovia::report::Report::resetPreviewHook();
        delete form.data();
    }

    static QString saida() { return inst->root() + QStringLiteral("saida/"); }
    QString arquivo(const QString& nome) const { return saida() + QStringLiteral("000098032021") + nome; }
    QDate trava() const { return inst->value("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(); }

    static ExportInstallation* inst;
    QPointer<TfrmGeraArquivoTXT> form;
    TestModule* modulo = nullptr;
    int previews = 0;
};

ExportInstallation* ExportFormTest::inst = nullptr;

// Each failing check: the answer given, and whether the run went on to the
// files; the January stamping and the new error list come only after every
// check has let the run through.
TEST_F(ExportFormTest, EachCheckReactsAsTheRunOrders) {
    struct Caso {
        int check;
        QList<ui::Answer> respostas;
        bool continua;
        int previews;
        QString ultimaAntesDosArquivos;  // caption of the check's last message
    };
    const Caso casos[] = {
        {1, {ui::Answer::Ok, ui::Answer::Yes}, false, 1, "Confirmação"},
        {1, {ui::Answer::Ok, ui::Answer::No}, true, 1, "Confirmação"},
        {2, {}, false, 0, "Lançamento interrompido!!!"},
        {3, {ui::Answer::Yes}, false, 0, "DIARIO TCE"},
        {3, {ui::Answer::No}, false, 0, "Atenção"},
        {3, {ui::Answer::None}, true, 0, "DIARIO TCE"},
        {4, {ui::Answer::Yes}, false, 0, "DIARIO TCE"},
        {4, {ui::Answer::No}, true, 0, "Atenção"},
        {5, {}, false, 0, "Lançamento interrompido!!!"},
        {6, {ui::Answer::Ok, ui::Answer::Yes}, false, 1, "Atenção"},
        {6, {ui::Answer::Ok, ui::Answer::No}, true, 1, "Atenção"},
        {7, {ui::Answer::No}, false, 0, "Confirmação"},
        {7, {ui::Answer::Yes}, true, 0, "Confirmação"},
        {8, {ui::Answer::No}, false, 0, "Confirmação"},
        {8, {ui::Answer::Yes}, true, 0, "Confirmação"},
        {9, {}, false, 0, ""},
        {10, {}, false, 0, ""},
        {11, {ui::Answer::Ok, ui::Answer::Yes}, false, 1, "Confirmação"},
        {11, {ui::Answer::Ok, ui::Answer::No}, true, 1, "Confirmação"},
        {12, {}, true, 0, "Atenção"},
        {13, {}, true, 0, "Atenção"},
        {14, {}, false, 0, "Erro"},
        {15, {ui::Answer::Ok, ui::Answer::Yes}, false, 1, "Atenção"},
        {15, {ui::Answer::Ok, ui::Answer::No}, true, 1, "Atenção"},
    };
    marovia::test::ClosesModals fecha;
    inst->execute({"INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO) VALUES (50, 1, 1, '2021-01-02', '1')",
                   "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '01', '1')"});
    form->cboMesSAGRES->setCurrentIndex(0);  // January: the run stamps the sending dates
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.check);
        inst->execute({"UPDATE DESDIS SET DT_INSERIR = '2021-03-15'"});
        QFile::remove(inst->bin() + QStringLiteral("LOG_ERROS.XML"));
        modulo->falha = c.check;
        modulo->chamadas = 0;
        previews = 0;
        MessageRecorder mensagens;
        for (ui::Answer a : c.respostas) mensagens.queueAnswer(a);
        form->btnGeraArqClick();
        EXPECT_EQ(modulo->chamadas > 0, c.continua);
        EXPECT_EQ(previews, c.previews);
        EXPECT_EQ(inst->value("SELECT DT_INSERIR FROM DESDIS").toDate() == QDate(2021, 1, 1), c.continua);
        EXPECT_EQ(QFile::exists(inst->bin() + QStringLiteral("LOG_ERROS.XML")), c.continua);
        ASSERT_GE(mensagens.count(), 1);
        if (c.continua) {
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Instruções"));
        } else if (!c.ultimaAntesDosArquivos.isEmpty()) {
            EXPECT_EQ(mensagens.last().caption, c.ultimaAntesDosArquivos);
        }
        EXPECT_TRUE(form->btnGeraArq->isEnabled());
        EXPECT_TRUE(form->cboMesSAGRES->isEnabled());
    }
}

// The program asked to end while a check asks (SIGTERM at logout): the open
// question comes back "Cancelar", which these checks read as "go on"; the
// run stops there instead, as its own "Cancelar" stops it: no sending date,
// no error list, no file, no lock. A request that comes while a file is
// written lets that file finish and stops the run before the next one.
TEST_F(ExportFormTest, AnEndRequestStopsTheRunWhateverTheQuestionAnswered) {
    marovia::test::ClosesModals fecha;
    int perguntas = 0;
    const ui::Responder anterior = ui::MessageService::setResponder([&](const ui::MessageRequest& r) {
        if (r.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
        ++perguntas;
        marovia::sys::requestEnd();
        return ui::Answer::Cancel;
    });
    const auto volta = qScopeGuard([&] { ui::MessageService::setResponder(anterior); });
    form->cboMesSAGRES->setCurrentIndex(0);  // January: the run would stamp the sending dates
    inst->execute({"INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO) VALUES (51, 1, 1, '2021-01-02', '1')",
                   "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '01', '1')"});
    for (const int check : {1, 3, 4, 6, 11, 15}) {
        SCOPED_TRACE(check);
        inst->execute({"UPDATE DESDIS SET DT_INSERIR = '2021-03-15'"});
        QFile::remove(inst->bin() + QStringLiteral("LOG_ERROS.XML"));
        modulo->falha = check;
        modulo->chamadas = 0;
        perguntas = 0;
        EXPECT_THROW(form->btnGeraArqClick(), marovia::Abort);
        marovia::sys::forgetEndRequest();
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(modulo->chamadas, 0);
        EXPECT_EQ(inst->value("SELECT DT_INSERIR FROM DESDIS").toDate(), QDate(2021, 3, 15));
        EXPECT_FALSE(QFile::exists(inst->bin() + QStringLiteral("LOG_ERROS.XML")));
        EXPECT_TRUE(QDir(saida()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(trava(), QDate());
        EXPECT_TRUE(form->btnGeraArq->isEnabled());
    }

    modulo->falha = 0;
    modulo->chamadas = 0;
    form->cboMesSAGRES->setCurrentIndex(2);
    modulo->duranteArquivo = [&] {
        if (modulo->chamadas == 3) marovia::sys::requestEnd();
    };
    EXPECT_THROW(form->btnGeraArqClick(), marovia::Abort);
    marovia::sys::forgetEndRequest();
    EXPECT_EQ(modulo->chamadas, 3);
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Programas.txt"))));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Acao.txt"))));
    EXPECT_EQ(trava(), QDate());
}

TEST_F(ExportFormTest, CleanRunWritesEveryFileLocksTheJournalAndKeepsInputsLockedMeanwhile) {
    bool inputsTravados = false, pararAtivo = false, fechou = true;
    modulo->duranteArquivo = [&] {
        if (modulo->chamadas != 5) return;
        inputsTravados = !form->cboMesSAGRES->isEnabled() && !form->edEmpresa->isEnabled() &&
                         !form->edUnidade->isEnabled() && !form->btnGeraArq->isEnabled();
        pararAtivo = form->BitParar->isEnabled();
        fechou = form->close();
    };
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_TRUE(inputsTravados);
    EXPECT_TRUE(pararAtivo);
    EXPECT_FALSE(fechou);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(modulo->chamadas, 43);
    EXPECT_EQ(form->lstStatus->topLevelItemCount(), 43);
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Empenhos.txt"))));
    QTreeWidgetItem* primeiro = form->lstStatus->topLevelItem(0);
    EXPECT_EQ(primeiro->text(0), QStringLiteral("000098032021Orcamento.txt"));
    EXPECT_EQ(primeiro->text(1), QStringLiteral("1"));
    EXPECT_EQ(primeiro->text(4), arquivo(QStringLiteral("Orcamento.txt")));
    EXPECT_EQ(primeiro->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(trava(), QDate(2021, 3, 31));
    const QStringList textos = mensagens.texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Trava Diário adicionada com sucesso! Data('31/03/2021').")));
    EXPECT_FALSE(form->btnVisualizar->isVisible());
    EXPECT_TRUE(form->cboMesSAGRES->isEnabled());
    EXPECT_TRUE(form->close());
}

TEST_F(ExportFormTest, DataErrorsShowThePrintButtonAndLockNothing) {
    modulo->erroNoArquivo = 11;
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_EQ(modulo->chamadas, 43);
    EXPECT_TRUE(mensagens.texts().contains(
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
    EXPECT_TRUE(form->btnVisualizar->isVisible());
    EXPECT_EQ(trava(), QDate());
    EXPECT_EQ(form->partilhaSplitter(), 70);  // the error panel opened at its default share
    EXPECT_EQ(form->lstStatus->topLevelItem(10)->data(0, Qt::UserRole).toInt(), 0);
    previews = 0;
    form->btnVisualizarClick();
    EXPECT_EQ(previews, 1);
}

// The first error row of a run opens the error panel at the share the
// settings keep, read then: a share saved while the run goes on waits for the
// next run, whose first error row reads it.
TEST_F(ExportFormTest, ErrorPanelReadsItsShareOnceARun) {
    marovia::ini::IniFile parametros(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI"));
    const auto semPartilha = qScopeGuard([&] { parametros.eraseKey("MAROVIA_2014", "PNLERRO"); });
    parametros.writeString("MAROVIA_2014", "PNLERRO", "40");
    modulo->erroNoArquivo = 11;
    modulo->duranteArquivo = [&] {
        if (modulo->chamadas == 12) parametros.writeString("MAROVIA_2014", "PNLERRO", "60");
        if (modulo->chamadas == 20)
            modulo->GravaErro(*modulo->cdsXML_Erros, 20, QStringLiteral("EMPENHO"), QStringLiteral("2"),
                              QStringLiteral("CADASTRO NÃO ENCONTRADO"), QStringLiteral("INFORME"));
    };
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_EQ(form->dmGeraArquivoTxt->cdsXML_Erros->recordCount(), 2);
    EXPECT_EQ(form->partilhaSplitter(), 40);
    modulo->chamadas = 0;
    form->btnGeraArqClick();
    EXPECT_EQ(form->partilhaSplitter(), 60);
}

TEST_F(ExportFormTest, StopBeforeTheFirstFile) {
    QTimer::singleShot(0, form, [this] { form->BitPararClick(); });
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_EQ(modulo->chamadas, 0);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Operação Cancelada!!"));
    EXPECT_EQ(trava(), QDate());
}

TEST_F(ExportFormTest, StopAfterAFileFinishesItAndWritesNoMore) {
    modulo->paraNoArquivo = 3;
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_EQ(modulo->chamadas, 3);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Operação Cancelada pelo Usuário!"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Gerando Arquivo"));
    EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_EQ(form->lstStatus->topLevelItemCount(), 3);
    EXPECT_EQ(form->lstStatus->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Programas.txt"))));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Acao.txt"))));
    EXPECT_EQ(trava(), QDate());
}

// A generator that fails (here one this build does not have yet) ends the run
// with the general failure message: earlier files stay, no outcome, no lock;
// the failed file's row shows the error picture, not "Sendo Preenchido"; the
// next run does not repeat the earlier failure's text.
TEST_F(ExportFormTest, FailingGeneratorEndsTheRunWithoutOutcomeOrLock) {
    modulo->falhaNoArquivo = 4;
    MessageRecorder mensagens;
    QString primeira;
    try {
        form->btnGeraArqClick();
        FAIL() << "the run did not fail";
    } catch (const marovia::Error& e) {
        primeira = e.message();
    }
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("Erro gerando arquivos \r\r(")));
    ASSERT_EQ(form->lstStatus->topLevelItemCount(), 4);
    EXPECT_EQ(form->lstStatus->topLevelItem(3)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Programas.txt"))));
    EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_EQ(trava(), QDate());
    EXPECT_TRUE(form->btnGeraArq->isEnabled());
    EXPECT_TRUE(form->edEmpresa->isEnabled());

    modulo->chamadas = 0;
    try {
        form->btnGeraArqClick();
    } catch (const marovia::Error& e) {
        EXPECT_EQ(e.message(), primeira);
    }
}

// The same failure reached by clicking the export button: the slot guard
// hands it to the exception handler, which shows it, and the window and the
// event loop go on (a second run can be started).
TEST_F(ExportFormTest, ClickedExportButtonShowsTheGeneratorsFailureAndTheProgramGoesOn) {
    modulo->falhaNoArquivo = 4;
    MessageRecorder mensagens;
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    ASSERT_FALSE(mensagens.texts().isEmpty());
    EXPECT_TRUE(
        mensagens.texts().last().contains(QStringLiteral("Erro gerando arquivos \r\r(falha simulada do gerador)")))
        << mensagens.texts().last().toStdString();
    EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_EQ(trava(), QDate());
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(form->btnGeraArq->isEnabled());

    modulo->falhaNoArquivo = 0;
    modulo->chamadas = 0;
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    EXPECT_TRUE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
}

// A unit that is not a number, or too long to be one, is refused with what
// is wrong with it.
TEST_F(ExportFormTest, BadUnitIsRefusedBeforeAnythingIsWritten) {
    const struct {
        QString unidade;
        QString mensagem;
    } casos[] = {
        {"98; DROP TABLE X",
         "Unidade Gestora (98; DROP TABLE X) não é Válida!\rO Código da Unidade Gestora deve conter somente números."},
        {QString(19, u'9'),
         "Unidade Gestora não é Válida!\rO Código da Unidade Gestora tem 19 dígitos; deve ter no máximo 18."},
        {QString(5000, u'9'),
         "Unidade Gestora não é Válida!\rO Código da Unidade Gestora tem 5000 dígitos; deve ter no máximo 18."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidade.left(20).toStdString());
        form->edUnidade->setText(c.unidade);
        MessageRecorder mensagens;
        form->btnGeraArqClick();
        EXPECT_EQ(modulo->chamadas, 0);
        ASSERT_GE(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, c.mensagem);
        EXPECT_FALSE(QFile::exists(inst->bin() + QStringLiteral("LOG_ERROS.XML")));
    }
}

// The typed output folder is made absolute against the user's home, shown in
// full in the field, and used; what cannot be a folder is refused before the
// run. The folder becomes the default only after a run that wrote its files.
TEST_F(ExportFormTest, TypedFolderIsResolvedShownAndUsed) {
    const QString casa = inst->root() + QStringLiteral("casa");
    QDir().mkpath(casa);
    const QByteArray homeAnterior = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa));
    const auto restauraHome = qScopeGuard([&] { qputenv("HOME", homeAnterior); });
    QFile arquivoComum(inst->root() + QStringLiteral("comum.txt"));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();

    const struct {
        QString digitada;
        QString pasta;   // the absolute folder used, empty when refused
        bool nova;       // missing: the run asks to create it
        QString recusa;  // the start of the refusal
    } casos[] = {
        {"relativa", casa + "/relativa", true, {}},
        {"../fora/", inst->root() + "fora", true, {}},
        {"~/til", casa + "/til", true, {}},
        {"  " + saida() + "  ", inst->root() + "saida", false, {}},
        {"   ", {}, false, "Informe a pasta onde os arquivos serão gravados."},
        {inst->root() + "comum.txt", {}, false, "\"" + inst->root() + "comum.txt\" é um arquivo"},
        // The settings file could not keep it as the default: refused before
        // the folder is created.
        {inst->root() + QString::fromUtf8("relatórios 日本"), {}, false, "O valor de \"CAMINHO\""},
    };
    const marovia::ini::IniFile parametros(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitada.toStdString());
        marovia::ini::IniFile(parametros.fileName()).writeString("MAROVIA_2014", "CAMINHO", "anterior");
        modulo->chamadas = 0;
        form->edCaminho->setText(c.digitada);
        MessageRecorder mensagens;
        if (c.nova) mensagens.queueAnswer(ui::Answer::Yes);
        form->btnGeraArqClick();
        if (c.pasta.isEmpty()) {
            EXPECT_EQ(modulo->chamadas, 0);
            ASSERT_GE(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.last().text.startsWith(c.recusa)) << mensagens.last().text.toStdString();
            EXPECT_EQ(parametros.readString("MAROVIA_2014", "CAMINHO"), QStringLiteral("anterior"));
            EXPECT_FALSE(QFileInfo::exists(c.digitada.trimmed()) && QFileInfo(c.digitada.trimmed()).isDir());
            continue;
        }
        EXPECT_EQ(form->edCaminho->text(), c.pasta);
        ASSERT_GE(mensagens.count(), 1);
        if (c.nova) {
            EXPECT_TRUE(
                mensagens.messages().first().text.contains(QStringLiteral("[ ") + c.pasta + QStringLiteral(" ]")));
        }
        EXPECT_EQ(modulo->chamadas, 43);
        EXPECT_TRUE(QFile::exists(c.pasta + QStringLiteral("/000098032021Orcamento.txt")));
        EXPECT_EQ(parametros.readString("MAROVIA_2014", "CAMINHO"), c.pasta);
    }
}

// A settings file saved in UTF-8 holding a character Windows-1252 has not (an
// arrow in a comment) lets the run through, and stays UTF-8 with that
// character; it keeps a folder so named as the default too.
TEST_F(ExportFormTest, Utf8SettingsFileNeitherStopsTheRunNorLosesACharacter) {
    const QString arquivoIni = CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI");
    const QByteArray comentario = "; pasta \xE2\x86\x92 relat\xC3\xB3rios\r\n";
    QFile ini(arquivoIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(comentario + "[MAROVIA_2014]\r\nCAMINHO=anterior\r\n");
    ini.close();
    const auto semIni = qScopeGuard([&] { QFile::remove(arquivoIni); });
    const QString pasta = inst->root() + QStringLiteral("relatórios → 2021");
    form->edCaminho->setText(pasta);
    MessageRecorder mensagens;
    mensagens.queueAnswer(ui::Answer::Yes);  // create the folder
    form->btnGeraArqClick();
    EXPECT_EQ(modulo->chamadas, 43) << mensagens.texts().join(u'\n').toStdString();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), comentario + "[MAROVIA_2014]\r\nCAMINHO=" + pasta.toUtf8() + "\r\nUNIDADE=98\r\n");
}

// A folder the run could not write in, or a run that failed or was stopped
// before its files were all written, leaves the default folder as it was.
TEST_F(ExportFormTest, FolderOfARunThatDidNotWriteItsFilesIsNotRemembered) {
    const marovia::ini::IniFile parametros(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI"));
    const struct {
        const char* nome;
        QString pasta;
        int falhaNoArquivo, paraNoArquivo;
    } casos[] = {
        {"unwritable folder", "/proc", 0, 0},
        {"failing generator", saida(), 4, 0},
        {"stopped run", saida(), 0, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        marovia::ini::IniFile(parametros.fileName()).writeString("MAROVIA_2014", "CAMINHO", "anterior");
        modulo->chamadas = 0;
        modulo->falhaNoArquivo = c.falhaNoArquivo;
        modulo->paraNoArquivo = c.paraNoArquivo;
        form->edCaminho->setText(c.pasta);
        MessageRecorder mensagens;
        bool falhou = false;
        try {
            form->btnGeraArqClick();
        } catch (const marovia::Error&) {
            falhou = true;
        }
        EXPECT_EQ(falhou, c.paraNoArquivo == 0);
        EXPECT_GE(modulo->chamadas, 1);
        EXPECT_EQ(parametros.readString("MAROVIA_2014", "CAMINHO"), QStringLiteral("anterior"));
        EXPECT_FALSE(form->emExecucao());
    }
}

// The window as the user sees it: both gauges have a height, and after a run
// with an error every column of the grid is as wide as its content (a whole
// CNPJ key) with the last one reaching the grid's right edge.
TEST_F(ExportFormTest, GaugesShowAndErrorGridColumnsFitTheirContent) {
    // A window made small and then large again: the gauges come back.
    for (int altura : {400, 1000}) {
        form->resize(1200, altura);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(form->GParte->height(), 18);
    EXPECT_GE(form->GTodos->height(), 18);
    // Empty before any run.
    EXPECT_EQ(form->GParte->Progress(), 0);
    EXPECT_EQ(form->GTodos->Progress(), 0);

    modulo->erroNoArquivo = 11;
    modulo->chaveDoErro = QStringLiteral("12.345.678/0001-90 - DISTRIBUIDORA DE MATERIAIS DE CONSTRUCAO LTDA");
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    QCoreApplication::processEvents();
    QTableView* grade = form->DBGridLog;
    QHeaderView* h = grade->horizontalHeader();
    ASSERT_GT(h->count(), 1);
    const int ultima = h->logicalIndex(h->count() - 1);
    const QFontMetrics medida(grade->font());
    const QAbstractItemModel* modelo = grade->model();
    ASSERT_GT(modelo->rowCount(), 0);
    for (int c = 0; c < h->count(); ++c) {
        if (c == ultima || h->isSectionHidden(c)) continue;
        SCOPED_TRACE(modelo->headerData(c, Qt::Horizontal).toString().toStdString());
        for (int r = 0; r < modelo->rowCount(); ++r)
            EXPECT_GT(grade->columnWidth(c), medida.horizontalAdvance(modelo->index(r, c).data().toString()));
    }
    EXPECT_GE(h->sectionViewportPosition(ultima) + h->sectionSize(ultima), grade->viewport()->width());
    // The month list, the status list and the rest are not cut either, nor
    // do the gauges run past their place, however wide the form is.
    for (int largura : {1200, 1283, 1601}) {
        form->resize(largura, 1000);
        QCoreApplication::processEvents();
        EXPECT_EQ(marovia::test::cutTexts(form), QStringList()) << largura;
    }
}

// A run refused before its checks leaves the focus on the control to put
// right, although the inputs are locked while the run is under way.
TEST_F(ExportFormTest, RefusedRunFocusesTheControlToFix) {
    struct Caso {
        const char* nome;
        QString empresa, unidade, caminho;
        QList<ui::Answer> respostas;
        QString foco;  // the control's name
    };
    const Caso casos[] = {
        {"no entity", "", "98", saida(), {}, "edEmpresa"},
        {"bad unit", "1", "9x", saida(), {}, "edUnidade"},
        {"folder not created", "1", "98", saida() + QStringLiteral("nova/"), {ui::Answer::No}, "edCaminho"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        form->btnGeraArq->setFocus();  // as when the button is clicked
        form->edEmpresa->setText(c.empresa);
        form->edUnidade->setText(c.unidade);
        form->edCaminho->setText(c.caminho);
        MessageRecorder mensagens;
        for (ui::Answer a : c.respostas) mensagens.queueAnswer(a);
        form->btnGeraArqClick();
        EXPECT_EQ(modulo->chamadas, 0);
        ASSERT_NE(form->focusWidget(), nullptr);
        EXPECT_EQ(form->focusWidget()->objectName(), c.foco);
    }
}

// Leaving the entity field means moving to another control of the window;
// a message box or another window taking over does not leave it, so its
// look-up cannot start again behind the box it just showed.
TEST_F(ExportFormTest, EntityFieldIsLeftOnlyForAnotherControl) {
    form->edEmpresa->clear();
    form->lblNome->setText(QStringLiteral("PREFEITURA"));
    for (Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent saida(QEvent::FocusOut, motivo);
        QCoreApplication::sendEvent(form->edEmpresa, &saida);
        EXPECT_EQ(form->lblNome->text(), QStringLiteral("PREFEITURA")) << motivo;
    }
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(form->edEmpresa, &tab);
    EXPECT_TRUE(form->lblNome->text().isEmpty());
}

}  // namespace
