// The files outside the monthly run on a real database: balances of the
// chart accounts and of their current accounts, the funded debt, and the two
// files sent empty.

#include "GeneratorTestSupport.h"
#include "TestDatabase.h"
#include "app/BaseDados.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVOLM.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>

namespace {

using marovia::test::TestDatabase;

const QString kZero = QStringLiteral("0000000000000,00");

class ForaDaRemessaTest : public GeneratorFileTest {
protected:
    static void SetUpTestSuite() {
        // Before the installation becomes the working folder: the schema
        // scripts are found from the build folder, which the next suite
        // needs back.
        pastaDeTrabalho_ = QDir::currentPath();
        regras_ = new TestDatabase(TestDatabase::Kind::Rules, QStringLiteral("TCE_PCASP.FDB"));
        conexaoPCASP_ = regras_->newConnection(QStringLiteral("ConexaoPCASP")).release();
        GeneratorFileTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        delete conexaoPCASP_;
        delete regras_;
        GeneratorFileTest::TearDownTestSuite();
        QDir::setCurrent(pastaDeTrabalho_);
    }

    void SetUp() override {
        seedCleanMonth(*inst);
        inst->execute({"DELETE FROM CONPLA_TCE", "DELETE FROM MAROVIA_SALDO_CC", "DELETE FROM SAGRES_DIVIDA",
                       "DELETE FROM CONDIA_TCE"});
        m = std::make_unique<TdmGeraArquivoTxt>();
        QDir().mkpath(saida());
    }
    void TearDown() override {
        dm->PCASP_OBJ.reset();
        GeneratorFileTest::TearDown();
    }

    // The engine of a client of `uf` in 2021, on the standard plan or not.
    void Motor(const QString& uf, bool planoPadrao = false) {
        regras_->connection().execute(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        regras_->connection().execute(QStringLiteral("INSERT INTO ESTADOS_PCASP VALUES ('%1', 'N', 'N', '%2', '2014')")
                                          .arg(uf, planoPadrao ? "S" : "N"));
        std::shared_ptr<IPCASP> motor = std::make_shared<TPCASP>(
            uf, QStringLiteral("2021"), std::make_shared<TPCASPDataVOLM>(conexaoPCASP_, dm->Conexao));
        dm->PCASP_OBJ = motor;
    }

    bool existe(const QString& assunto) const { return QFile::exists(CourtFileWriter::path(m->CaminhoTXT, assunto)); }

    // The rows of MAROVIA_SALDO_CC as "EMPRESA MES BALCO CONTACORRENTE SALDO_FINAL".
    QString saldosCC() const {
        return inst
            ->value(
                "select list(L, ';') from (select EMPRESA || ' ' || MES || ' ' || BALCO || ' ' || "
                "CONTACORRENTE || ' ' || SALDO_FINAL as L from MAROVIA_SALDO_CC order by MES, BALCO, "
                "CONTACORRENTE)")
            .toString();
    }

    static inline QString pastaDeTrabalho_;
    static inline TestDatabase* regras_ = nullptr;
    static inline marovia::db::Connection* conexaoPCASP_ = nullptr;
};

// One balance record: account, then the four amounts with their natures.
QString saldo(const QString& balco, const QString& ini, const QString& ni, const QString& deb, const QString& cred,
              const QString& fim, const QString& nf) {
    return balco.leftJustified(20, u'0') + num(ini, 16) + ni + num(deb, 16) + num(cred, 16) + num(fim, 16) + nf +
           kZero + kZero;
}

TEST_F(ForaDaRemessaTest, ChartAccountBalancesOfTheMonthAndOfTheClosing) {
    inst->execute({
        "INSERT INTO CONPLA_TCE (BALCO, D_C, TITCO, ESCRITURACAO) VALUES ('111110100', 'D', 'CAIXA', 'S')",
        "INSERT INTO CONPLA_TCE (BALCO, D_C, TITCO, ESCRITURACAO) VALUES ('211110100', 'C', 'FORNECEDORES', 'S')",
        "INSERT INTO CONPLA_TCE (BALCO, D_C, TITCO, ESCRITURACAO) VALUES ('111000000', 'D', 'SINTETICA', 'N')",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (1, '03', '111110100', 100, 30, 50, 120)",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (1, '03', '211110100', 0, 10, 0, 20)",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (2, '03', '111110100', 5, 0, 0, 5)",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (1, '03', '111000000', 1, 0, 0, 1)",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (1, '13', '111110100', 200, 10, 20, 210)",
        "INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
        "VALUES (1, '14', '111110100', 210, 5, 1, 206)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->SaldosContasContabeis(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "0");  // a balance that does not add up, written all the same
    EXPECT_EQ(arquivo("SaldosContasContabeis"), registros({
                                                    saldo("111110100", "100,00", "0", "50,00", "30,00", "120,00", "0"),
                                                    saldo("211110100", "0,00", "1", "0,00", "10,00", "20,00", "0"),
                                                }));
    EXPECT_EQ(errosComSeq(),
              QStringList{"45|CONTA: 211110100|SALDO FINAL NÃO CONFERE COM O SALDO INICIAL - CRED + DEBIT"});
    const auto& lista = *m->cdsXML_Erros;
    EXPECT_EQ(lista.fieldByName("SOLUCAO").asString(), "VERIFIQUE OS SALDOS DESSA CONTA PARA AS ENTIDADES ( 1,3 )");

    // The closing: opening of month 13, movement of 13 and 14, final of 14.
    preparaMes(QStringLiteral("03 - Março"));
    m->camposValidacao.MesSagres = QStringLiteral("13 - Encerramento");
    m->SaldosContasContabeis(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "1");
    EXPECT_EQ(arquivo("SaldosContasContabeis"),
              registros({saldo("111110100", "200,00", "0", "21,00", "15,00", "206,00", "0")}));
}

// PB in March: a key per type of the account, the block of the accounts
// without a type, a type beyond 7, a type the state does not key, and a
// balance carried into a month without movement.
class SaldosCCTest : public ForaDaRemessaTest {
protected:
    void SetUp() override {
        ForaDaRemessaTest::SetUp();
        semeiaSaldosCC();
    }
    void semeiaSaldosCC() {
        inst->execute({
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110100', 'D', 'S', '(1)')",
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110200', 'D', 'S', '(8)')",
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO) VALUES ('111110300', 'D', 'S')",
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110500', 'D', 'S', '(55)')",
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110600', 'D', 'S', '(1)')",
            "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110700', 'D', 'S', '(1)')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (10, 1, 1, '2021-01-01', '111110100', 60, 0, 'F')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (11, 1, 5, '2021-02-10', '111110100', 40, 0, 'F')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (12, 1, 5, '2021-03-05', '111110100', 20, 5, 'F')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ANO_DOC, CODLO, NDOC, NUMLIQ, ISF) "
            "VALUES (13, 1, 5, '2021-03-06', '111110200', 3, 0, '2021', '01001', '12', '3', 'F')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
            "VALUES (14, 1, 5, '2021-03-07', '111110300', 7, 0)",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
            "VALUES (15, 1, 5, '2021-03-08', '111110500', 4, 0)",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (16, 1, 5, '2021-02-08', '111110600', 50, 0, 'S')",
            // A balance that nets to zero stays out; another entity is not read.
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (17, 1, 5, '2021-02-08', '111110700', 9, 9, 'S')",
            "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF) "
            "VALUES (18, 2, 5, '2021-03-08', '111110100', 1000, 0, 'F')",
            // The rows a run replaces, and one of another month that stays.
            "INSERT INTO MAROVIA_SALDO_CC (EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE, SALDO_FINAL) "
            "VALUES (98, '2021', '03', '999', 'VELHO', 1)",
            "INSERT INTO MAROVIA_SALDO_CC (EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE, SALDO_FINAL) "
            "VALUES (98, '2021', '02', '999', 'FEVEREIRO', 1)",
        });
    }
};

TEST_F(SaldosCCTest, PbClientInMarchWritesFileAndTable) {
    Motor("PB");
    preparaMes(QStringLiteral("03 - Março"));
    m->SaldosContasCorrentes(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "1");
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    auto cc = [](const QString& balco, const QString& chave, const QString& ini, const QString& deb,
                 const QString& cred, const QString& fim) {
        return balco.leftJustified(20, u'0') + chave.leftJustified(30) + num(ini, 16) + "0" + num(deb, 16) +
               num(cred, 16) + num(fim, 16) + "0" + kZero + kZero;
    };
    EXPECT_EQ(arquivo("SaldosContasCorrentes"),
              registros({
                  cc("111110100", "F", "100,00", "20,00", "5,00", "115,00"),
                  cc("111110200", "20210100100000120000003F", "0,00", "3,00", "0,00", "3,00"),
                  cc("111110300", "99", "0,00", "7,00", "0,00", "7,00"),
                  cc("111110500", "99", "0,00", "4,00", "0,00", "4,00"),
                  cc("111110600", "S", "50,00", "0,00", "0,00", "50,00"),
              }));
    EXPECT_EQ(saldosCC(),
              // The key as the statement gives it (a one-letter indicator
              // padded as the '99' it stands beside); the file trims it.
              "98 02 999 FEVEREIRO 1.00;98 03 111110100 F  115.00;98 03 111110200 20210100100000120000003F 3.00;"
              "98 03 111110300 99 7.00;98 03 111110500 99 4.00;98 03 111110600 S  50.00");
    EXPECT_EQ(m->sDtIni, "'01.03.2021'");
}

TEST_F(SaldosCCTest, JanuaryStartsOnTheSecondOnlyInsideTheGenerator) {
    Motor("PB");
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->SaldosContasCorrentes(nullptr, nullptr);
    // The opening entry of 1 January is the balance before the month.
    EXPECT_EQ(
        arquivo("SaldosContasCorrentes"),
        registros({QString("111110100").leftJustified(20, u'0') + QString("F").leftJustified(30) + num("60,00", 16) +
                   "0" + num("0,00", 16) + num("0,00", 16) + num("60,00", 16) + "0" + kZero + kZero}));
    EXPECT_EQ(m->sDtIni, "'01.01.2021'");
}

TEST_F(SaldosCCTest, StatementsAreWrittenOnlyToTheFolderTheInstallationNames) {
    Motor("PB");
    preparaMes(QStringLiteral("03 - Março"));
    const QString pasta = inst->root() + QStringLiteral("sql/");
    QDir().mkpath(pasta);
    m->SaldosContasCorrentes(nullptr, nullptr);
    EXPECT_FALSE(QFile::exists(pasta + "SQL_CC_PE.TXT"));
    inst->writeIni("MAROVIA", "PASTA_SQL_CC", pasta);
    m->SaldosContasCorrentes(nullptr, nullptr);
    inst->writeIni("MAROVIA", "PASTA_SQL_CC", "");
    for (const char* nome : {"SQL_CC_PE.TXT", "SQL_SD_PE.TXT"}) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        EXPECT_TRUE(f.readAll().contains(" UNION ")) << nome;
    }
}

TEST_F(SaldosCCTest, ClosingModeReadsEntryKindsAndStoresMonth14) {
    inst->execute({"UPDATE CONDIA_TCE SET IE = 33 WHERE ID = 12"});
    Motor("PB");
    preparaMes(QStringLiteral("03 - Março"));
    m->camposValidacao.MesSagres = QStringLiteral("13 - Encerramento");
    m->SaldosContasCorrentes(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "1");
    EXPECT_TRUE(saldosCC().contains("98 14 111110100 F  115.00")) << saldosCC().toStdString();
}

TEST_F(SaldosCCTest, RefusedRunsLeaveTheTableAndNoFile) {
    const QString antes = [&] {
        Motor("PB");
        return saldosCC();
    }();
    struct Caso {
        const char* uf;
        bool padrao;
        const char* unidade;
        const char* mensagem;
    };
    // SP's keys (every client on the standard plan) have no grouping text;
    // a unit that is not a number never reaches the statements.
    const Caso casos[] = {
        {"GO", true, "98", "tipo 1"},
        {"BA", false, "98", "BA"},
        {"PB", false, "98 OR 1=1", "98 OR 1=1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.uf);
        Motor(c.uf, c.padrao);
        preparaMes(QStringLiteral("03 - Março"));
        m->camposValidacao.Unidade = QString::fromUtf8(c.unidade);
        // An earlier file of the name does not stay behind to be sent.
        QFile antigo(CourtFileWriter::path(m->CaminhoTXT, "SaldosContasCorrentes"));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.close();
        try {
            m->SaldosContasCorrentes(nullptr, nullptr);
            ADD_FAILURE() << "expected the common failure";
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
        EXPECT_FALSE(existe("SaldosContasCorrentes"));
        EXPECT_EQ(saldosCC(), antes);
    }
}

TEST_F(SaldosCCTest, FailedInsertionKeepsTheEarlierRows) {
    inst->execute({"CREATE EXCEPTION E_SALDO_TESTE 'recusado'",
                   "CREATE TRIGGER T_SALDO_TESTE FOR MAROVIA_SALDO_CC BEFORE INSERT AS BEGIN "
                   "IF (NEW.BALCO = '111110300') THEN EXCEPTION E_SALDO_TESTE; END"});
    Motor("PB");
    preparaMes(QStringLiteral("03 - Março"));
    const QString antes = saldosCC();
    try {
        m->SaldosContasCorrentes(nullptr, nullptr);
        ADD_FAILURE() << "expected the common failure";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().contains("balco=111110300, CONTACORRENTE=99")) << e.message().toStdString();
    }
    inst->execute({"DROP TRIGGER T_SALDO_TESTE", "DROP EXCEPTION E_SALDO_TESTE"});
    EXPECT_EQ(saldosCC(), antes);
    EXPECT_FALSE(existe("SaldosContasCorrentes"));
}

// One record of the current-account balance file, natures "0".
QString registroCC(const QString& balco, const QString& chave, const QString& ini, const QString& deb,
                   const QString& cred, const QString& fim) {
    return balco.leftJustified(20, u'0') + chave.leftJustified(30) + num(ini, 16) + "0" + num(deb, 16) + num(cred, 16) +
           num(fim, 16) + "0" + kZero + kZero;
}

// PB's bank-account key reads the court account of the account's detail:
// two details of one bank account for the same court account must not count
// each journal row twice.
TEST_F(SaldosCCTest, BankAccountWithTwoDetailsOfOneCourtAccountCountsEachEntryOnce) {
    inst->execute({
        "DELETE FROM DESCON_DETALHE",
        "INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111115000', 'D', 'S', '(5)')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO) VALUES ('0012345', 1, '001', '1234-5', '111101')",
        "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_TCE) VALUES ('0012345', '1', '111115000')",
        "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_TCE) VALUES ('0012345', '2', '111115000')",
        "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF, CONTA) "
        "VALUES (30, 1, 5, '2021-02-10', '111115000', 40, 0, 'F', '0012345')",
        "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF, CONTA) "
        "VALUES (31, 1, 5, '2021-03-10', '111115000', 100, 0, 'F', '0012345')",
    });
    Motor("PB");
    preparaMes(QStringLiteral("03 - Março"));
    m->SaldosContasCorrentes(nullptr, nullptr);
    inst->execute({"DELETE FROM DESCON_DETALHE"});
    // Bank, agency, account, the digit of the court account, the indicator.
    const QString chave = QStringLiteral("001") + "012345" + "0000000012345" + "2" + "F";
    EXPECT_TRUE(arquivo("SaldosContasCorrentes")
                    .contains(registros({registroCC("111115000", chave, "40,00", "100,00", "0,00", "140,00")})))
        << arquivo("SaldosContasCorrentes").toStdString();
    EXPECT_EQ(inst->value("select list(SALDO_INICIAL || ' ' || DEBITO || ' ' || CREDITO || ' ' || SALDO_FINAL || "
                          "' ' || trim(CONTACORRENTE), ';') from MAROVIA_SALDO_CC where BALCO = '111115000'")
                  .toString(),
              "40.00 100.00 0.00 140.00 " + chave);
}

// MG keys types 1 to 7 as '99' and has no single grouping expression for
// its types from 11 on: only a type that an account of the chart uses may
// stop the file.
TEST_F(SaldosCCTest, AKeyTypeNoAccountUsesDoesNotStopTheFile) {
    Motor("MG");
    preparaMes(QStringLiteral("03 - Março"));
    m->SaldosContasCorrentes(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "1");
    EXPECT_TRUE(arquivo("SaldosContasCorrentes")
                    .contains(registros({registroCC("111110100", "99", "100,00", "20,00", "5,00", "115,00")})))
        << arquivo("SaldosContasCorrentes").toStdString();
    EXPECT_TRUE(saldosCC().contains("98 03 111110100 99 115.00")) << saldosCC().toStdString();

    inst->execute(
        {"INSERT INTO CONPLA_TCE (BALCO, D_C, ESCRITURACAO, ESPECIFIC) VALUES ('111110800', 'D', 'S', '(11)')"});
    const QString antes = saldosCC();
    try {
        m->SaldosContasCorrentes(nullptr, nullptr);
        ADD_FAILURE() << "expected the common failure";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().contains("tipo 11 do plano de contas do estado MG")) << e.message().toStdString();
    }
    EXPECT_FALSE(existe("SaldosContasCorrentes"));
    EXPECT_EQ(saldosCC(), antes);
}

TEST_F(ForaDaRemessaTest, FundedDebtOfTheYearByType) {
    inst->execute({
        "INSERT INTO SAGRES_DIVIDA VALUES (1, '2021', '1', '01', 'LEI 1.234/2019', '2019-05-10', 'CT-77', "
        "'BANCO DO BRASIL', 1000, 200, 50)",
        "INSERT INTO SAGRES_DIVIDA VALUES (2, '2021', '2', '01', '99', NULL, '8', 'CAIXA', 10, 20, 30)",
        "INSERT INTO SAGRES_DIVIDA VALUES (3, '2021', '3', '01', '7', '2020-01-02', '9', 'OUTRO CREDOR', 1, 2, 3)",
        "INSERT INTO SAGRES_DIVIDA VALUES (4, '2020', '1', '01', '5', '2020-01-02', '6', 'ANO PASSADO', 1, 1, 1)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->DividaFundada(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, "1");
    EXPECT_EQ(arquivo("DividaFundada"),
              registros({
                  "20211" + campo("12342019", 9) + "10052019" + campo("77", 9) + num("1000,00", 16) +
                      num("200,00", 16) + num("50,00", 16) + kZero + kZero + kZero,
                  "20212" + campo("99", 9) + "30121899" + campo("8", 9) + kZero + kZero + kZero + num("10,00", 16) +
                      num("20,00", 16) + num("30,00", 16),
              }));
    m->DividaFundadaOutraOperacao(nullptr, nullptr);
    EXPECT_EQ(arquivo("DividaFundadaOutraOperacao"),
              registros({"20213" + campo("7", 9) + "02012020" + campo("9", 9) + campo("OUTRO CREDOR", 80) +
                         num("1,00", 16) + num("2,00", 16) + num("3,00", 16)}));

    for (const char* assunto : {"RemuneracaoAgentesEletivos", "ContribuicaoPrevidenciaria"}) {
        if (QString(assunto) == "RemuneracaoAgentesEletivos")
            m->RemuneracaoAgentesEletivos(nullptr, nullptr);
        else
            m->ContribuicaoPrevidenciaria(nullptr, nullptr);
        EXPECT_EQ(m->STATUS_TXT, "3");
        EXPECT_EQ(arquivo(assunto), QByteArray());
    }
}

}  // namespace
