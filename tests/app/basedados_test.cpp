/*
 * Tests the main data module and its helpers: the last day of a month, the database script gate,
 * the company-group filter, the type-2 entity probe, saving register rows, and every fatal or
 * warning path at start-up. The MainDataModule fixture builds one installation and one shared
 * module in dm for the whole suite, so its tests see each other's rows and must leave the VERSAO
 * table passing. The fatal tests each build their own installation, damage it, construct a module
 * expecting ProgramEnd, and read the single message that MessageRecorder caught.
 * RulesEngineStandIn swaps in a rules-engine factory for its lifetime, so a test can see whether,
 * and with what, the rules database was read.
 */
#include "startup_fixture.h"

#include "MessageRecorder.h"
#include "app/BaseDados.h"
#include "app/uAppException.h"
#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/db/SqlError.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

using marovia::test::MessageRecorder;
namespace ui = marovia::ui;

// A stand-in for the rules engine, for the life of a test: it reads the rules
// database once, as the engine does, and notes what it was asked for.
class RulesEngineStandIn {
public:
    RulesEngineStandIn() {
        // The factory gets the module, the client's state and the working year. It runs one query
        // on the rules database, counts the read, then closes both the query and the rules
        // connection. It returns a non-empty pointer, which is all the module needs to hold as its
        // engine object.
        Tdm::setRulesEngineFactory([this](Tdm& d, const QString& est, const QString& mexer) -> std::shared_ptr<void> {
            asked = est + u'/' + mexer;
            d.QrPcasp->setSql(QStringLiteral("SELECT COUNT(*) FROM ESTADOS_PCASP"));
            d.QrPcasp->open();
            ++reads;
            d.QrPcasp->close();
            d.ConexaoPCASP->close();
            return std::make_shared<int>(1);
        });
    }
    // Clearing the factory with an empty function means later modules start with no engine. It
    // also means the lambda, which captures this, is never called after the object is gone.
    ~RulesEngineStandIn() { Tdm::setRulesEngineFactory({}); }
    // Copying is refused because the installed lambda points at this object; a copy would never
    // see what the factory records.
    RulesEngineStandIn(const RulesEngineStandIn&) = delete;
    RulesEngineStandIn& operator=(const RulesEngineStandIn&) = delete;

    QString asked;  // "state/year"
    int reads = 0;
};

// Out-of-range months 0, 13 and 200 all give 31, the same as December. February follows the leap
// year: 29 in 2020 and 28 in 2021. Year 0, and December of year 9999, throw ConvertError instead
// of returning a day.
TEST(UltimoDiaMes, LastDayWithTheRollOverOfMonthsOutsideTheYear) {
    struct Case {
        quint16 month, year, day;
    };
    for (const Case c : {Case{2, 2020, 29},
                         {2, 2021, 28},
                         {12, 2021, 31},
                         {4, 2021, 30},
                         {0, 2021, 31},
                         {13, 2021, 31},
                         {200, 2021, 31}}) {
        // Tags each failure with its month/year, because all cases share one assertion.
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
        EXPECT_EQ(UltimoDiaMes(c.month, c.year), c.day);
    }
    EXPECT_THROW(UltimoDiaMes(3, 0), marovia::ConvertError);
    EXPECT_THROW(UltimoDiaMes(12, 9999), marovia::ConvertError);
}

// Companies 2 (type 2) and 3 (type 3) are added. Group 1 holds companies 1 and 3, and group 2
// exists with no members. The installation is made before the module because the module connects
// in its constructor.
class MainDataModule : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        inst_ = new Installation;
        inst_->seedClient();
        inst_->execute({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA', 2)"),
                        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO', 3)"),
                        QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 1)"),
                        QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 3)"),
                        QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'VAZIO')")});
        dm = new Tdm;
    }
    static void TearDownTestSuite() {
        // The module is deleted before the installation, which is the reverse of the order they
        // were created in.
        delete dm;
        delete inst_;
    }

    // Reads the first column of the first row, so it also fetches a single value such as a new
    // CODIGO, not just counts.
    static qint64 count(const QString& sql) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(sql);
        q.open();
        return q.value(0).toLongLong();
    }

    // Static so one installation serves every test in the suite; it is defined just below.
    static Installation* inst_;
};

Installation* MainDataModule::inst_ = nullptr;

TEST_F(MainDataModule, ConnectsToTheWorkingYearWithTheProgramsLogin) {
    ASSERT_TRUE(dm->qrCliente->active());
    EXPECT_EQ(dm->qrCliente->fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2026"));
    EXPECT_EQ(dm->Conexao->params().database, inst_->workingYear());
    EXPECT_EQ(dm->Conexao->params().user, marovia::app::databaseLogin().user);
    EXPECT_EQ(dm->Conexao->params().library, QStringLiteral("gds32.DLL"));
    EXPECT_FALSE(dm->ConexaoPCASP->connected());  // no engine, no rules query
}

TEST_F(MainDataModule, ScriptGateAcceptsOnlyAboveTheRequiredScript) {
    struct Case {
        const char* rows;  // statement that fills VERSAO, empty for none
        bool passes;
        const char* current;
    };
    // The required script is 10353: 10352 fails and names 10352 as the current script. 10353
    // passes, and a NULL row or no row fails with an empty current value.
    for (const Case c : {Case{"INSERT INTO VERSAO (NROSCRIPT) VALUES (10352)", false, "10352"},
                         {"INSERT INTO VERSAO (NROSCRIPT) VALUES (10353)", true, ""},
                         {"INSERT INTO VERSAO (NROSCRIPT) VALUES (NULL)", false, ""},
                         {"", false, ""}}) {
        SCOPED_TRACE(c.rows);
        dm->Conexao->execute(QStringLiteral("DELETE FROM VERSAO"));
        // An empty statement leaves VERSAO with no rows at all.
        if (*c.rows) dm->Conexao->execute(QString::fromUtf8(c.rows));
        MessageRecorder messages;
        EXPECT_EQ(VerificaScriptBanco(true), c.passes);
        // The gate closes its helper query whether it passes or fails.
        EXPECT_FALSE(dm->qrAux->active());
        if (c.passes) {
            EXPECT_EQ(messages.count(), 0);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, ui::Icon::Information);
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no mínimo "
                                 "para o script 10353 !\rO script atual do seu banco de dados é ") +
                      QString::fromUtf8(c.current) + QStringLiteral(".\rO módulo será finalizado!"));
        // With false the gate still fails but shows nothing, so the count stays at the one message
        // from the call above.
        EXPECT_FALSE(VerificaScriptBanco(false));
        EXPECT_EQ(messages.count(), 1);
    }
    // Puts back a passing script, because the shared module and later tests rely on VERSAO.
    dm->Conexao->execute(QStringLiteral("DELETE FROM VERSAO"));
    dm->Conexao->execute(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"));
}

TEST_F(MainDataModule, GroupFilterBindsTheGroupCodeAndRefusesAnythingElse) {
    // The filter lists each member company of the group with the given prefix, joined by OR. Group
    // 1 holds companies 1 and 3, so the result names 1 and 3.
    EXPECT_EQ(FiltroGrupoEmpresas(QStringLiteral("TABEMPRESA."), QStringLiteral("1")),
              QStringLiteral("(TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=3)"));
    // Spaces around the group code are trimmed, and an empty prefix leaves the column bare.
    EXPECT_EQ(FiltroGrupoEmpresas({}, QStringLiteral(" 1 ")), QStringLiteral("(EMPRESA=1 OR EMPRESA=3)"));
    // Group 2 has no members, so the filter is empty rather than an empty pair of parentheses.
    EXPECT_EQ(FiltroGrupoEmpresas({}, QStringLiteral("2")), QString());
    EXPECT_EQ(FiltroGrupoEmpresas({}, QString()), QString());
    // Anything other than a plain group code, including a subquery or a second statement, yields
    // an empty filter.
    for (const char* hostile : {"1 OR 1=1", "1; DELETE FROM TABEMPREL", "(SELECT MAX(GRUPO) FROM TABEMPREL)"}) {
        SCOPED_TRACE(hostile);
        EXPECT_EQ(FiltroGrupoEmpresas({}, QString::fromUtf8(hostile)), QString());
    }
    // TABEMPREL still has its two seeded rows, so none of the inputs above was run as SQL.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TABEMPREL")), 2);
}

TEST_F(MainDataModule, TypeTwoProbeTakesTheCallersCondition) {
    // Only company 2 has type 2, so a condition that includes it finds a row and one naming
    // company 3 does not.
    EXPECT_TRUE(ExisteEntidadeTipo2(QStringLiteral(" AND EMPRESA IN (1,2)")));
    EXPECT_FALSE(ExisteEntidadeTipo2(QStringLiteral(" AND EMPRESA = 3")));
    // Unlike the script gate, the probe leaves the helper query open.
    EXPECT_TRUE(dm->qrAux->active());
}

// New register rows carry code 0 for the server to number; a deletion the
// server rejects (the agent is still an authorizer) comes back to the dataset.
TEST_F(MainDataModule, RegisterRowsGetTheServersCodeAndRejectedDeletionsComeBack) {
    marovia::dataset::ClientDataSet& agentes = *dm->cdsAGENTE;
    agentes.close();
    // The parameter 0 selects no existing agent, giving an empty set to append into.
    agentes.setParam(QStringLiteral("CODIGO"), 0);
    agentes.open();
    agentes.append();
    EXPECT_EQ(agentes.fieldByName(QStringLiteral("CODIGO")).asInteger(), 0);
    agentes.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("MARIA"));
    agentes.post();
    // applyUpdates(-1) returns the number of rows that failed; 0 means the insert went through.
    EXPECT_EQ(agentes.applyUpdates(-1), 0);
    const qint64 codigo = count(QStringLiteral("SELECT CODIGO FROM KALDO_AGENTEPOLITICO WHERE NOME = 'MARIA'"));
    EXPECT_GT(codigo, 0);

    // The ordenador row points at the new agent, so the server refuses to delete that agent.
    dm->Conexao->execute(
        QStringLiteral("INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, %1, '02001')").arg(codigo));
    agentes.close();
    agentes.setParam(QStringLiteral("CODIGO"), codigo);
    agentes.open();
    ASSERT_EQ(agentes.recordCount(), 1);
    MessageRecorder messages;
    agentes.deleteRecord();
    // The one refused deletion is counted, and the row stays in the dataset with its values.
    EXPECT_EQ(agentes.applyUpdates(-1), 1);
    EXPECT_EQ(agentes.recordCount(), 1);
    EXPECT_EQ(agentes.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("MARIA"));
    EXPECT_EQ(messages.count(), 1);  // the update error is shown
    // The table still holds only the agent added above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KALDO_AGENTEPOLITICO")), 1);
}

TEST_F(MainDataModule, MissingPreviousYearOnlyWarnsThenTheConnectionFails) {
    MessageRecorder messages;
    // The fixture creates no previous-year database, so opening it first warns and then throws
    // DatabaseError.
    EXPECT_THROW(dm->ConexaoAnt->open(), marovia::DatabaseError);
    ASSERT_GE(messages.count(), 1);
    // Captions are compared exactly, and this one is spelled differently from the script gate's
    // caption.
    EXPECT_EQ(messages.messages().first().caption, QStringLiteral("Atençao"));
    EXPECT_EQ(messages.messages().first().icon, ui::Icon::Warning);
    EXPECT_EQ(
        messages.messages().first().text,
        QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios ficarão incompletos "
                       "sem essas informações!"));
}

// The three fatal messages end the program at once (ProgramEnd).
TEST(MainDataModuleFatal, WorkingYearDatabaseMissing) {
    // The installation is built without databases, so the module's constructor cannot reach the
    // working year.
    Installation inst(false);
    MessageRecorder messages;
    try {
        Tdm module;
        // Reached only if the constructor returns instead of throwing.
        FAIL() << "the module was created";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.exitCode(), 0);
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(messages.last().icon, ui::Icon::Error);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r") +
                  inst.workingYear() + QStringLiteral(": arquivo não encontrado"));
}

// Each start-up fault keeps the fatal text and names, on a second line, the
// file that was looked for and what is wrong with it.
TEST(MainDataModuleFatal, SecondLineNamesTheFileAndTheReason) {
    // fault labels the case. databases says whether the installation creates its databases.
    // breakIt damages the installation, and secondLine gives the start expected for the message's
    // second line.
    struct Case {
        const char* fault;
        bool databases;
        std::function<void(const Installation&)> breakIt;
        std::function<QString(const Installation&)> secondLine;
    };
    // The settings file sits in the installation's bin folder.
    const auto ini = [](const Installation& i) { return i.bin() + QStringLiteral("VOLM.INI"); };
    // Truncates before writing, so no earlier content survives.
    const auto escreve = [](const QString& arquivo, const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const std::vector<Case> cases{
        {"settings file missing", false, [&](const Installation& i) { QFile::remove(ini(i)); },
         [&](const Installation& i) { return ini(i) + QStringLiteral(": arquivo de configuração não encontrado"); }},
        {"settings file garbled", false,
         [&](const Installation& i) { escreve(ini(i), QByteArray("\x01\xff[[=\x00\x02", 9)); },
         [&](const Installation& i) { return ini(i) + QStringLiteral(": seção [VOLM] não encontrada"); }},
        {"year key missing", false,
         [&](const Installation& i) { escreve(ini(i), "[VOLM]\r\nCaminho_Base_Dados=" + i.data().toUtf8() + "\r\n"); },
         [&](const Installation& i) { return ini(i) + QStringLiteral(": chave Ano ausente na seção [VOLM]"); }},
        {"wrong year", true,
         [](const Installation& i) {
             // Year 2031 has no folder. The expected path shows how the database path is built,
             // for example data()+"ARQ2031/VOLM2031.FDB".
             i.writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
         },
         [](const Installation& i) {
             return i.data() + QStringLiteral("ARQ2031/VOLM2031.FDB: arquivo não encontrado");
         }},
        {"database missing", true, [](const Installation& i) { QFile::remove(i.workingYear()); },
         [](const Installation& i) { return i.workingYear() + QStringLiteral(": arquivo não encontrado"); }},
        // The server's own reason follows the path.
        {"not a database", true, [&](const Installation& i) { escreve(i.workingYear(), QByteArray(4096, 'x')); },
         [](const Installation& i) { return i.workingYear() + QStringLiteral(": "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh installation per case keeps one fault from carrying into the next. Settings-file
        // faults need no databases, because start-up stops before looking for one.
        Installation inst(c.databases);
        if (c.databases) inst.seedClient();
        c.breakIt(inst);
        MessageRecorder messages;
        // Constructing the module must throw ProgramEnd instead of finishing.
        EXPECT_THROW(Tdm module, ProgramEnd);
        ASSERT_EQ(messages.count(), 1);
        // The message's lines are separated by carriage returns, and there must be exactly two.
        const QStringList linhas = messages.last().text.split(u'\r');
        ASSERT_EQ(linhas.size(), 2) << messages.last().text.toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
        const QString esperado = c.secondLine(inst);
        EXPECT_TRUE(linhas[1].startsWith(esperado)) << linhas[1].toStdString();
        // A prefix ending in ": " leaves room for the server's reason. For "path: " of length n,
        // the trimmed line must be longer than n, so at least one character of reason is required.
        if (esperado.endsWith(u' ')) {
            EXPECT_GT(linhas[1].trimmed().size(), esperado.size()) << "no reason given";
        }
    }
}

// A database this user may not write is found, and the server says why.
TEST(MainDataModuleFatal, ReadOnlyDatabaseGivesTheServersReason) {
    // Root can write the file despite its permissions, so the test cannot hold for root.
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    Installation inst;
    inst.seedClient();
    // Owner and group may read but not write, so the file exists and the server must refuse it for
    // another reason.
    QFile::setPermissions(inst.workingYear(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    MessageRecorder messages;
    EXPECT_THROW(Tdm module, ProgramEnd);
    ASSERT_EQ(messages.count(), 1);
    // Takes everything after the first carriage return.
    const QString segunda = messages.last().text.section(u'\r', 1);
    EXPECT_TRUE(segunda.startsWith(inst.workingYear() + QStringLiteral(": "))) << segunda.toStdString();
    EXPECT_FALSE(segunda.contains(QStringLiteral("não encontrado")));
}

TEST(MainDataModuleFatal, RulesDatabaseAndClientLibrary) {
    Installation inst;
    inst.seedClient();
    RulesEngineStandIn regras;

    {
        Tdm module(nullptr);
        EXPECT_EQ(regras.asked, QStringLiteral("PB/2026"));
        EXPECT_TRUE(module.PCASP_OBJ);
        EXPECT_EQ(module.ConexaoPCASP->params().charSet, QStringLiteral("WIN1252"));
    }

    // A client library that does not load is reported before the database is looked for.
    QFile::remove(inst.rules());
    {
        // With false the module does not finish start-up, so the test opens what it needs itself
        // and the settings change below takes effect.
        Tdm module(nullptr, false);
        module.qrCliente->open();
        // Points the client library at a file that does not exist, so opening the rules connection
        // fails on the library first, even though the rules database is already gone.
        inst.writeIni("VOLM", "DLL", inst.root() + QStringLiteral("libnothing.so"));
        MessageRecorder messages;
        EXPECT_THROW(module.ConexaoPCASP->open(), ProgramEnd);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Erro na Base de Dados"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                                 "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                                 "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                                 "finalizado."));
    }
    // Empty the library key again. With the rules database still removed, a full start now fails
    // on that database, and the message names TCE_PCASP.FDB and its path.
    inst.writeIni("VOLM", "DLL", QString());
    MessageRecorder messages;
    try {
        Tdm module;
        FAIL() << "the module was created";
    } catch (const ProgramEnd&) {
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.\r") +
                  inst.rules() + QStringLiteral(": arquivo não encontrado"));

    // A rules file the server refuses: the same fatal text, the path and the server's reason.
    {
        // The braces close the file before the module reads it, so all 4096 junk bytes are on
        // disk.
        QFile lixo(inst.rules());
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
        lixo.write(QByteArray(4096, 'x'));
    }
    MessageRecorder recusa;
    EXPECT_THROW(Tdm module, ProgramEnd);
    ASSERT_EQ(recusa.count(), 1);
    const QStringList linhas = recusa.last().text.split(u'\r');
    ASSERT_EQ(linhas.size(), 2) << recusa.last().text.toStdString();
    EXPECT_EQ(linhas[0],
              QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."));
    EXPECT_TRUE(linhas[1].startsWith(inst.rules() + QStringLiteral(": "))) << linhas[1].toStdString();
    // Longer than the path plus ": " means some reason follows.
    EXPECT_GT(linhas[1].size(), inst.rules().size() + 2) << "no reason given";
}

// Start-up reaches each database with one attach: what is wrong with a
// database that the server must tell is asked when the connect itself fails,
// not with a throw-away connection before it.
TEST(MainDataModuleStart, EachDatabaseIsAttachedOnce) {
    Installation inst;
    inst.seedClient();
    // Opens a fixture connection to the working-year database and then to the rules database, and
    // runs the action on each one.
    const auto onEachDatabase = [&](const std::function<void(marovia::db::Connection&)>& action) {
        for (const QString& path : {inst.workingYear(), inst.rules()}) {
            marovia::db::Connection c(QStringLiteral("Fixture"));
            c.params() = Installation::params(path);
            c.open();
            action(c);
        }
    };
    onEachDatabase([](marovia::db::Connection& c) {
        // The ON CONNECT trigger adds one on each later attach; the fixture's own attach came
        // before the trigger existed, so it is not counted.
        c.execute(QStringLiteral("CREATE SEQUENCE CONEXOES"));
        c.execute(
            QStringLiteral("CREATE TRIGGER CONTA_CONEXOES ON CONNECT AS DECLARE N BIGINT; "
                           "BEGIN N = GEN_ID(CONEXOES, 1); END"));
    });
    RulesEngineStandIn regras;
    { Tdm module; }
    // Each count includes the attach that reads it.
    onEachDatabase([](marovia::db::Connection& c) {
        marovia::db::Query q(&c);
        q.setSql(QStringLiteral("SELECT GEN_ID(CONEXOES, 0) FROM RDB$DATABASE"));
        q.open();
        // 2 is the module's single start-up attach plus the attach made here to read the count.
        EXPECT_EQ(q.value(0).toLongLong(), 2) << c.params().database.toStdString();
    });
}

// Municipalities name their folders after their city: the working year, the
// previous year and the rules database all open from folders named with
// accents, whether the settings file keeps them in Windows-1252 (as the
// family's programs write it), in UTF-8 (as a Linux editor saves it), or in
// UTF-8 with a line another program wrote in Windows-1252.
TEST(MainDataModuleStart, DatabasesUnderFoldersNamedWithAccents) {
    marovia::test::AppInstallation::Layout layout;
    layout.dataFolder = QStringLiteral("ação/VOLM_8/CIDADES/SÃO JOÃO/");
    layout.tabdefFolder = QStringLiteral("ação/VOLM_8/TABDEF/");
    const marovia::test::AppInstallation inst(layout);
    // Script 10400 passes the gate, and the client's city carries accents.
    inst.execute(
        {QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
         QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'SÃO JOÃO', 'PB')")});
    const QString anterior = inst.data() + QStringLiteral("ARQ2025/VOLM2025.FDB");
    ASSERT_TRUE(QDir().mkpath(inst.data() + QStringLiteral("ARQ2025")));
    // Creates a real previous-year database, so opening it must succeed without a warning.
    marovia::db::createFromScripts(marovia::test::AppInstallation::params(anterior),
                                   {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});
    QFile ini(inst.bin() + QStringLiteral("VOLM.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray windows1252 = ini.readAll();
    ini.close();
    // The installation wrote the settings file with the single-byte Windows-1252 form of Ã.
    ASSERT_TRUE(windows1252.contains("CIDADES/S\xC3O JO\xC3O/"));
    const QByteArray utf8 = marovia::fromCp1252(windows1252).toUtf8();
    // After conversion the same letter takes its two-byte UTF-8 form.
    ASSERT_TRUE(utf8.contains("CIDADES/S\xC3\x83O JO\xC3\x83O/"));
    // Another program wrote one line of its own in Windows-1252.
    QByteArray mixed = utf8;
    // Inserts a comment line holding one Windows-1252 byte into an otherwise UTF-8 file.
    mixed.replace("[VOLM]\r\n", "[VOLM]\r\n; revisado em S\xE3o Paulo\r\n");
    // Proves the section header was found and the line was really inserted.
    ASSERT_NE(mixed, utf8);

    for (const auto& [encoding, bytes] : {std::pair{"Windows-1252", windows1252}, std::pair{"UTF-8", utf8},
                                          std::pair{"UTF-8 with a Windows-1252 line", mixed}}) {
        SCOPED_TRACE(encoding);
        // Each pass rewrites the settings file with that pass's bytes before a new module starts.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(bytes);
        ini.close();
        RulesEngineStandIn regras;
        MessageRecorder messages;
        Tdm module;
        EXPECT_EQ(regras.reads, 1);
        EXPECT_EQ(module.Conexao->params().database, inst.workingYear());
        EXPECT_EQ(module.qrCliente->fieldByName(QStringLiteral("CLNT1")).asString(), QStringLiteral("SÃO JOÃO"));
        module.cdsAuxAnt->setCommandText(QStringLiteral("SELECT COUNT(*) AS N FROM TABEMPRESA"));
        // Opening this dataset reaches the previous-year connection, whose path must keep its
        // accents.
        module.cdsAuxAnt->open();
        EXPECT_EQ(module.ConexaoAnt->params().database, anterior);
        // A wrong path would show a warning here, which the join prints on failure.
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }
}

// A lost connection whose reopen finds no database ends the program after
// the fatal message, through the module's own before-connect step, instead
// of going on with a closed connection.
TEST(MainDataModuleFatal, ReconnectWithoutADatabaseEndsTheProgram) {
    Installation inst;
    inst.seedClient();
    // Owned by the application, where the handler finds the main module.
    Tdm module(QCoreApplication::instance(), false);
    module.Conexao->open();
    InstalaTratadorExcecao();
    // From here on, the year read from the settings file points at a database that does not exist,
    // so a reconnect cannot find it.
    inst.writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
    // A lost-network error, with the code and number as the server reports them.
    const marovia::db::SqlError perdida(QStringLiteral("Unable to complete network request to host \"servidor\"."),
                                        {335544721}, -902);
    MessageRecorder messages;
    EXPECT_THROW(frmAppException->AppException(nullptr, perdida), ProgramEnd);
    // First the connection-failure notice, then the fatal message from the failed reopen.
    ASSERT_EQ(messages.count(), 2) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r")));
}
