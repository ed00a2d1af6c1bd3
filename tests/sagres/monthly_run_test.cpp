// The whole monthly run through its window with the real generators, over a
// small municipality whose March passes every pre-export check: every court
// file is written, and the journal lock is set only when no file recorded a
// data error.

#include "ExportSeed.h"
#include "MessageRecorder.h"
#include "TinyFileSystem.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "sagres/UGeraArquivoTXT.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>

#include <future>
#include <thread>

using marovia::test::MessageRecorder;
using marovia::test::TinyFileSystem;

namespace {

// The real module, with a step run after each court file.
class ModuleWithStep : public TdmGeraArquivoTxt {
public:
    using TdmGeraArquivoTxt::TdmGeraArquivoTxt;
    // Step run after each court file, given that file; empty by default, so the module then
    // behaves like the real one. Tests set it after abreJanela, because each window makes a new
    // module.
    std::function<void(const CourtFile&)> depoisDoArquivo;

    // Runs the real generator first, so the step sees the file already on disk; if the generator
    // throws, the step does not run.
    void GeraArquivo(const CourtFile& arquivo, TEvGauge* parte, TEvGauge* todos, QLabel* status) override {
        TdmGeraArquivoTxt::GeraArquivo(arquivo, parte, todos, status);
        if (depoisDoArquivo) depoisDoArquivo(arquivo);
    }
};

// The installation is built once for the whole suite; each test reseeds the same database and
// opens a fresh export window over it.
class MonthlyRunTest : public ::testing::Test {
protected:
    // Sets the current folder to the installation root, then writes the court code tables under
    // dados/TABDEF/ as dataset files.
    static void SetUpTestSuite() {
        inst = new ExportInstallation();
        QDir::setCurrent(inst->root());
        // The court code tables the run loads.
        const QString tabdef = inst->root() + QStringLiteral("dados/TABDEF/");
        QDir().mkpath(tabdef);
        // Two tables of two codes each; each row's description is "FONTE " plus its code, e.g.
        // "FONTE 100".
        const QList<std::pair<const char*, QStringList>> tabelas = {
            {"MAROVIA_ELEMENTODESP_2020.XML", {"319011", "339030"}},
            {"MAROVIA_FONTE_RECURSO_2020.XML", {"100", "118"}},
        };
        for (const auto& [nome, codigos] : tabelas) {
            marovia::dataset::ClientDataSet t;
            marovia::dataset::FieldDef codigo, descricao;
            codigo.name = QStringLiteral("CODIGO");
            codigo.size = 256;
            descricao.name = QStringLiteral("DESCRICAO");
            descricao.size = 256;
            t.addField(codigo);
            t.addField(descricao);
            // The fields must be added before createDataSet, and the set created before the first
            // append.
            t.createDataSet();
            for (const QString& c : codigos) {
                t.append();
                t.fieldByName(QStringLiteral("CODIGO")).setValue(c);
                t.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("FONTE ") + c);
                t.post();
            }
            t.saveToFile(tabdef + QString::fromLatin1(nome));
        }
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }

    // Reseeds the clean month, then empties the tables the run reads and sets the journal lock
    // back to null, so every test starts unlocked. The CGC of entities 1 and 2 equals the INSMF of
    // suppliers 90 and 91, and one March transfer of 1500 is seeded between the two entities.
    void SetUp() override {
        seedCleanMonth(*inst);
        inst->execute({
            "DELETE FROM TRANSFENTIDADE",
            "DELETE FROM MAROVIA_CPP",
            "DELETE FROM MAROVIA_CPS",
            "DELETE FROM KALDO_RESPOSANVEL",
            "DELETE FROM SAGRES_FORNECEDOR",
            "UPDATE TABEMPRESA SET TRAVADIARIO = NULL",
            // The entities are registered as suppliers.
            "UPDATE TABEMPRESA SET CGC = '01.234.567/0001-89' WHERE EMPRESA = 1",
            "UPDATE TABEMPRESA SET CGC = '09.876.543/0001-21' WHERE EMPRESA = 2",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) "
            "VALUES (90, 'PREFEITURA', '01.234.567/0001-89', '01234567000189', 2)",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) "
            "VALUES (91, 'CAMARA', '09.876.543/0001-21', '09876543000121', 2)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('1001', 1, '001', '111201', '001', '100', '1', 10, '2021-01-01')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('2001', 2, '001', '111201', '001', '100', '1', 0, '2021-01-01')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE, DT_INSERIR) "
            "VALUES ('001', '100', 'RECURSOS ORDINARIOS', '100', '2021-03-01')",
            "INSERT INTO TRANSFENTIDADE VALUES (1, 2, 1, '2001', '1001', '2021-03-05', 1500)",
            "INSERT INTO MAROVIA_CPP (EMPRESA, MES, TPREGIME, TPFOLHA, VLBASECALC) VALUES (1, '03', 1, 1, 1000)",
            "INSERT INTO KALDO_RESPOSANVEL (CODIGO, CPF, NOME, TIPO, EMAIL, ATIVO) "
            "VALUES (1, '52998224725', 'ANA', '1', 'ana@demo.br', 'S')",
        });
        // Removes the error log a previous run left in the program folder, then recreates an empty
        // output folder, so counts of files only see this test's run.
        QFile::remove(inst->bin() + QStringLiteral("LOG_ERROS.XML"));
        QDir(saida()).removeRecursively();
        QDir().mkpath(saida());
        // A preview hook that does nothing, so no report preview is shown during the run.
        marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});
        abreJanela(saida());
    }
    // Deletes any earlier window first (the QPointer gives null once it is gone). The factory
    // keeps the module it creates in modulo, so tests can attach a step. Month index 2 gives the
    // 03 in the file prefix 000098032021, with entity 1 and unit 98.
    void abreJanela(const QString& pasta) {
        delete form.data();
        form = new TfrmGeraArquivoTXT(nullptr, [this](QObject* owner) {
            modulo = new ModuleWithStep(owner);
            return modulo;
        });
        form->resize(1200, 1000);
        form->show();
        form->cboMesSAGRES->setCurrentIndex(2);
        form->edEmpresa->setText(QStringLiteral("1"));
        form->edUnidade->setText(QStringLiteral("98"));
        form->edCaminho->setText(pasta);
    }

    // Runs the export expecting the generators' failure; its message.
    QString corridaQueFalha() {
        try {
            form->btnGeraArqClick();
        } catch (const marovia::Error& e) {
            return e.message();
        }
        ADD_FAILURE() << "the run did not fail";
        return {};
    }
    // The court file a failure message names.
    static QString arquivoDaFalha(const QString& mensagem) {
        return QRegularExpression(QStringLiteral("\"([^\"]+\\.txt)\"")).match(mensagem).captured(1);
    }
    // Deleting through data() is a no-op when a test already deleted the window, since the
    // QPointer is then null.
    void TearDown() override {
        marovia::report::Report::resetPreviewHook();
        delete form.data();
    }

    static QString saida() { return inst->root() + QStringLiteral("saida/"); }
    // A null TRAVADIARIO reads as an invalid QDate, which the tests compare with QDate().
    QDate trava() const { return inst->value("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(); }

    // The run's files in the output folder and the rows of its status list.
    QStringList arquivos() const {
        // Files of unit 000098, month 03, year 2021, sorted by name.
        return QDir(saida()).entryList({QStringLiteral("000098032021*.txt")}, QDir::Files, QDir::Name);
    }
    // One line per recorded error, as "SEQ ID ERRO", e.g. "39 12345678900 CPF DO TÉCNICO
    // INVALIDO".
    QStringList errosGravados() const {
        QStringList r;
        auto& l = *form->dmGeraArquivoTxt->cdsXML_Erros;
        for (l.first(); !l.eof(); l.next())
            r << l.fieldByName(QStringLiteral("SEQ")).asString() + u' ' +
                     l.fieldByName(QStringLiteral("ID")).asString() + u' ' +
                     l.fieldByName(QStringLiteral("ERRO")).asString();
        return r;
    }

    static ExportInstallation* inst;
    QPointer<TfrmGeraArquivoTXT> form;
    // Set by the window's factory; not deleted here.
    ModuleWithStep* modulo = nullptr;
};

ExportInstallation* MonthlyRunTest::inst = nullptr;

// The seeded transfer row is what makes TransferenciaRecebida non-empty; the lock is set to the
// last day of the month run, 2021-03-31.
TEST_F(MonthlyRunTest, ACleanRunWritesEveryFileAndLocksTheJournal) {
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_TRUE(errosGravados().isEmpty()) << errosGravados().join(u'\n').toStdString();
    EXPECT_EQ(form->lstStatus->topLevelItemCount(), 43);
    EXPECT_EQ(arquivos().size(), 43) << arquivos().join(u' ').toStdString();
    for (const CourtFile& a : monthlyFiles())
        EXPECT_TRUE(QFile::exists(saida() + QStringLiteral("000098032021") + a.nome)) << a.nome.toStdString();
    EXPECT_TRUE(QFile(saida() + QStringLiteral("000098032021TransferenciaRecebida.txt")).size() > 0);
    EXPECT_TRUE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_EQ(trava(), QDate(2021, 3, 31));
}

// The invalid CPF gives a data error in one file, yet all 43 files are still written; only the
// lock is withheld.
TEST_F(MonthlyRunTest, ADataErrorInAnyFileLeavesTheJournalUnlocked) {
    inst->execute({"UPDATE KALDO_RESPOSANVEL SET CPF = '12345678900'"});
    MessageRecorder mensagens;
    form->btnGeraArqClick();
    EXPECT_EQ(arquivos().size(), 43);
    EXPECT_TRUE(errosGravados().contains(QStringLiteral("39 12345678900 CPF DO TÉCNICO INVALIDO")));
    EXPECT_TRUE(mensagens.texts().contains(
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
    EXPECT_EQ(trava(), QDate());
}

// A disk that fills up or turns read-only during the run: the file being
// written is not left under the court's name (not even empty), the run ends
// with the failure naming the file and the system's reason, and the journal
// stays unlocked.
TEST_F(MonthlyRunTest, AFullOrUnwritableDiskFailsTheRunWithoutFileOrLock) {
    // arquivoFalho is the file name the failure must end with.
    struct Caso {
        const char* estado;
        const char* motivo;
        const char* arquivoFalho;  // empty: the first file with data
    };
    const Caso casos[] = {
        {"full", "não há espaço livre no disco", ""},
        {"read-only after the first file", "o disco ou a pasta só permite leitura", "UnidadeOrcamentaria.txt"},
    };
    for (const Caso& c : casos) {
        // Each case gets a file system of its own, and the window is reopened to write into its
        // root.
        TinyFileSystem fs(256);
        MAROVIA_REQUIRE_TINY_FS(fs);
        abreJanela(fs.root());
        const bool cheio = QByteArray(c.estado) == "full";
        // The full case fills the disk before the run, so the first write already fails.
        if (cheio) fs.fill();
        QByteArray primeiro;
        // In the read-only case, after file number 1 the step records whether the budget file was
        // written, then makes the disk read-only, so the next file, UnidadeOrcamentaria.txt,
        // fails.
        modulo->depoisDoArquivo = [&](const CourtFile& a) {
            if (cheio || a.numero != 1) return;
            primeiro = QFile(fs.root() + QStringLiteral("000098032021Orcamento.txt")).exists() ? "written" : "";
            fs.makeReadOnly();
        };
        MessageRecorder mensagens;
        const QString mensagem = corridaQueFalha();
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro gerando arquivos"))) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.motivo))) << mensagem.toStdString();
        const QString falho = arquivoDaFalha(mensagem);
        EXPECT_TRUE(falho.startsWith(fs.root())) << mensagem.toStdString();
        // A non-empty file name is checked; the full case leaves it empty and checks only the
        // folder.
        if (*c.arquivoFalho) {
            EXPECT_TRUE(falho.endsWith(QString::fromLatin1(c.arquivoFalho))) << falho.toStdString();
        }
        EXPECT_FALSE(QFile::exists(falho)) << falho.toStdString();
        if (!cheio) {
            EXPECT_EQ(primeiro, QByteArray("written"));
        }
        EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!"))) << c.estado;
        EXPECT_EQ(trava(), QDate()) << c.estado;
        // Deleted per case so the next case's window writes to its own file system; TearDown then
        // finds a null pointer.
        delete form.data();
    }
}

// Another session changes a row the run writes and commits while the run
// waits for it, so the engine refuses the run's write (here a write made
// after the first file). The run stops there in the program's own words,
// saying what to do, and locks nothing.
TEST_F(MonthlyRunTest, AWriteAnotherSessionGotFirstStopsTheRunInPortugueseWithoutLock) {
    // A write that changes nothing but touches entity 2's row, which the other session holds.
    const QString escrita = QStringLiteral("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 2");
    std::promise<void> segurando;
    // The other session updates row 2 in an open transaction, signals, then polls the monitoring
    // table every 50 ms, at most 600 times (about 30 s), for the run's write waiting on another
    // attachment; only then it commits, so the engine refuses that write.
    std::thread outraSessao([&] {
        marovia::db::Connection outra(QStringLiteral("Outra"));
        outra.params() = inst->params();
        outra.startTransaction();
        outra.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CAMARA' WHERE EMPRESA = 2"));
        segurando.set_value();
        // Commits once the run's write waits for the row.
        marovia::db::Connection monitor(QStringLiteral("Monitor"));
        monitor.params() = inst->params();
        marovia::db::Query q(&monitor);
        q.setSql(
            QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$SQL_TEXT "
                           "CONTAINING 'NOME = NOME' AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        for (int i = 0; i < 600; ++i) {
            q.open();
            const bool esperando = q.value(0).toInt() > 0;
            q.close();
            if (esperando) break;
            QThread::msleep(50);
        }
        outra.commit();
    });
    // The run must start only after the other session holds the row, or its write would not
    // conflict.
    segurando.get_future().wait();
    modulo->depoisDoArquivo = [&](const CourtFile& a) {
        // The conflicting write is made once file number 1 is finished, so exactly that file
        // remains.
        if (a.numero == 1) dm->Conexao->execute(escrita);
    };
    MessageRecorder mensagens;
    QString falha;
    // Any exception reaching here fails the test: the run must report the conflict as a message,
    // not throw it.
    try {
        form->btnGeraArqClick();
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
    }
    // Joined before the checks, so the other session has committed and the database is free again.
    outraSessao.join();
    EXPECT_EQ(falha, QString());

    ASSERT_FALSE(mensagens.texts().isEmpty());
    EXPECT_EQ(mensagens.last().text,
              QStringLiteral("A geração dos arquivos foi interrompida: outro usuário está gravando os mesmos dados "
                             "neste momento (outra exportação para o SAGRES, por exemplo).\rAguarde o término da "
                             "outra exportação e gere os arquivos novamente."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("000098032021Orcamento.txt")});
    EXPECT_EQ(trava(), QDate());
    // After stopping, the run re-enables the button, so the user can generate the files again.
    EXPECT_TRUE(form->btnGeraArq->isEnabled());
}

}  // namespace
