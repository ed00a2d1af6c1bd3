#include "TestDatabase.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVOLM.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <optional>

using marovia::ConvertError;
using marovia::DatabaseError;
using marovia::Error;
using marovia::db::Connection;
using marovia::pcasp::DataPacket;
using marovia::pcasp::SqlParams;
using marovia::test::TestDatabase;

namespace {

// Passes every query to the real data access and counts them.
struct CountingAccess : IPCASPDataAccess {
    explicit CountingAccess(std::shared_ptr<IPCASPDataAccess> inner) : inner(std::move(inner)) {}
    DataPacket ConsultaPCASP(const QString& SQL, const SqlParams& params) override {
        ++regras;
        return inner->ConsultaPCASP(SQL, params);
    }
    DataPacket ConsultaBaseDados(const QString& SQL, const SqlParams& params) override {
        ++base;
        return inner->ConsultaBaseDados(SQL, params);
    }
    std::shared_ptr<IPCASPDataAccess> inner;
    int regras = 0;
    int base = 0;
};

// A row of ESTADOS_PCASP: revenue, expense and plan flags, first year.
struct Linha {
    const char* receita;
    const char* despesa;
    const char* plano;
    const char* exercInicial;
};

class TPCASPTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        regras_ = new TestDatabase(TestDatabase::Kind::Rules, QStringLiteral("TCE_PCASP.FDB"));
        contabil_ = new TestDatabase(TestDatabase::Kind::Accounting);
        conexaoPCASP_ = regras_->newConnection(QStringLiteral("ConexaoPCASP")).release();
        conexaoPCASP_->beforeConnect = [](Connection&) { ++conexoes_; };
    }
    static void TearDownTestSuite() {
        delete conexaoPCASP_;
        delete contabil_;
        delete regras_;
    }

    // The client record and the state's row (none when linha is empty).
    static void Prepara(const QString& uf, const QString& ano, std::optional<Linha> linha, const QString& pcasp = "S",
                        const QString& cgc = "08.888.888/0001-01") {
        Connection& c = contabil_->connection();
        c.execute(QStringLiteral("DELETE FROM CADCLI"));
        c.execute(
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, PCASP) VALUES (1, '%1', '%2', '%3', '%4')")
                .arg(ano, uf, cgc, pcasp));
        Connection& r = regras_->connection();
        r.execute(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        if (!linha) return;
        r.execute(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                                 "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('%1', '%2', '%3', '%4', '%5')")
                      .arg(uf, linha->receita, linha->despesa, linha->plano, linha->exercInicial));
    }

    std::shared_ptr<TPCASP> Motor(const QString& uf, const QString& ano, const QString& cnpjMG = {}) {
        acesso_ =
            std::make_shared<CountingAccess>(std::make_shared<TPCASPDataVOLM>(conexaoPCASP_, &contabil_->connection()));
        return std::make_shared<TPCASP>(uf, ano, acesso_, cnpjMG);
    }

    static TestDatabase* regras_;
    static TestDatabase* contabil_;
    static Connection* conexaoPCASP_;
    static int conexoes_;
    std::shared_ptr<CountingAccess> acesso_;
};

TestDatabase* TPCASPTest::regras_ = nullptr;
TestDatabase* TPCASPTest::contabil_ = nullptr;
Connection* TPCASPTest::conexaoPCASP_ = nullptr;
int TPCASPTest::conexoes_ = 0;

TEST_F(TPCASPTest, PlanResolutionFollowsStateYearAndFlags) {
    struct Caso {
        const char* uf;
        const char* ano;
        std::optional<Linha> linha;
        const char* receita;
        const char* despesa;
        const char* plano;
        bool padrao;
    };
    const Linha todosS{"S", "S", "S", "2014"};
    const Linha todosN{"N", "N", "N", "2014"};
    const Caso casos[] = {
        {"MA", "2020", todosS, "MA", "MA", "MA", false},  // own plans from 2020, whatever the flags
        {"MA", "2019", todosN, "SP", "SP", "SP", true},
        {"RR", "2013", todosN, "SP", "SP", "SP", true},
        {"PI", "2013", todosN, "SP", "SP", "SP", true},
        {"PB", "2013", todosN, "SP", "SP", "SP", true},
        {"RR", "2014", Linha{"S", "N", "N", "2014"}, "SP", "RR", "RR", false},  // the flags decide from 2014
        {"PE", "2013", Linha{"N", "S", "N", "2014"}, "PE", "SP", "SP", true},   // only the account plan is forced
        {"PE", "2014", Linha{"N", "S", "N", "2014"}, "PE", "SP", "PE", false},
        {"GO", "2017", todosS, "SP", "SP", "SP", true},
        {"AP", "2020", std::nullopt, "AP", "AP", "AP", false},  // a state without a row
        {"ma", "2019", std::nullopt, "ma", "ma", "ma", false},  // lower case matches no exception
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.uf, c.ano).toStdString());
        Prepara(c.uf, c.ano, c.linha);
        auto motor = Motor(c.uf, c.ano);
        EXPECT_EQ(motor->GetUFReceita(), c.receita);
        EXPECT_EQ(motor->GetUFDespesa(), c.despesa);
        EXPECT_EQ(motor->GetUFPlano(), c.plano);
        EXPECT_EQ(motor->UtilizaPlanoPadrao(), c.padrao);
        EXPECT_EQ(acesso_->regras, 1);  // one read of ESTADOS_PCASP at construction
    }
}

TEST_F(TPCASPTest, UtilizaPcaspIsComputedOnceWithAtMostOneQuery) {
    struct Caso {
        const char* uf;
        const char* ano;
        const char* pcasp;
        std::optional<Linha> linha;
        bool utiliza;
        int consultas;
    };
    const Caso casos[] = {
        {"PA", "2014", "S", Linha{"S", "S", "S", "2015"}, true, 0},  // answered without a query
        {"PA", "2014", "N", Linha{"S", "S", "S", "2015"}, false, 1},
        {"GO", "2016", "S", Linha{"S", "S", "S", "2015"}, true, 1},
        {"GO", "2015", "S", Linha{"S", "S", "S", "2015"}, true, 1},
        {"GO", "2014", "S", Linha{"S", "S", "S", "2015"}, false, 1},
        {"AP", "2010", "S", std::nullopt, true, 1},  // no row: empty text sorts before any year
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.uf, c.ano, c.pcasp).toStdString());
        Prepara(c.uf, c.ano, c.linha, c.pcasp);
        auto motor = Motor(c.uf, c.ano);
        const int antes = acesso_->regras;
        EXPECT_EQ(motor->UtilizaPcasp(), c.utiliza);
        EXPECT_EQ(motor->UtilizaPcasp(), c.utiliza);
        EXPECT_EQ(acesso_->regras - antes, c.consultas);
    }
}

TEST_F(TPCASPTest, RulesConnectionIsOpenOnlyWhileOneQueryRuns) {
    Prepara("PB", "2026", Linha{"N", "N", "N", "2018"});
    const int antes = conexoes_;
    auto motor = Motor("PB", "2026");
    EXPECT_FALSE(conexaoPCASP_->connected());
    EXPECT_TRUE(motor->UtilizaPcasp());
    EXPECT_FALSE(conexaoPCASP_->connected());
    EXPECT_EQ(conexoes_ - antes, 2);                   // connected anew for each query
    EXPECT_TRUE(contabil_->connection().connected());  // the working-year connection stays as it was

    TPCASPDataVOLM acesso(conexaoPCASP_, &contabil_->connection());
    EXPECT_THROW(acesso.ConsultaPCASP(QStringLiteral("select NAO_EXISTE from ESTADOS_PCASP"), {}), DatabaseError);
    EXPECT_FALSE(conexaoPCASP_->connected());

    // Still usable after the failure; a null value stays apart from an empty text.
    const DataPacket p =
        acesso.ConsultaPCASP(QStringLiteral("select cast(null as varchar(2)) as NULO, cast('' as varchar(2)) as VAZIO, "
                                            "cast(:UF as varchar(2)) as UF from rdb$database"),
                             {{QStringLiteral("UF"), QStringLiteral("O'")}});
    EXPECT_FALSE(conexaoPCASP_->connected());
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_FALSE(p.value(0, "nulo").isValid());
    EXPECT_TRUE(p.value(0, "VAZIO").isValid());
    EXPECT_EQ(p.value(0, "VAZIO").toString(), "");
    EXPECT_EQ(p.value(0, "UF").toString(), "O'");
    EXPECT_THROW(p.value(0, "FALTA"), DatabaseError);
}

TEST_F(TPCASPTest, LevelsAndMasksByStateAndYear) {
    struct Caso {
        const char* uf;
        const char* ano;
        const char* receitaPadrao;
        bool estrutura2018;
        int niveis;
        const char* mascara;
    };
    const Caso casos[] = {
        {"TO", "2018", "N", false, 11, R"(0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_)"},
        {"TO", "2019", "N", true, 11, R"(0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_)"},
        {"BA", "2019", "N", true, 10, R"(0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_)"},
        {"MS", "2021", "N", true, 10, R"(0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_)"},
        {"AC", "2019", "N", true, 9, R"(0000\\.00\\.0\\.0\\.00\\.00;1;_)"},
        {"MS", "2020", "S", true, 9, R"(0000\\.00\\.0\\.0\\.00\\.00;1;_)"},  // standard revenue plan
        {"MA", "2020", "N", true, 9, R"(0000\\.00\\.0\\.0\\.00\\.00;1;_)"},
        {"MS", "2020", "N", true, 8, R"(0000\\.00\\.0\\.0\\.00;1;_)"},
        {"MA", "2018", "N", true, 8, R"(0000\\.00\\.0\\.0\\.00;1;_)"},
        {"AL", "2017", "N", false, 11, R"(0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_)"},
        {"RO", "2017", "N", false, 10, R"(0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_)"},
        {"PR", "2017", "N", false, 9, R"(0000\\.00\\.00\\.00\\.00\\.00;1;_)"},
        {"PA", "2016", "N", false, 8, R"(0000\\.00\\.00\\.00\\.00;1;_)"},
        {"GO", "2017", "S", false, 7, R"(0000\\.00\\.00\\.00;1;_)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.uf, c.ano, c.receitaPadrao).toStdString());
        Prepara(c.uf, c.ano, Linha{c.receitaPadrao, "N", "N", "2014"});
        auto motor = Motor(c.uf, c.ano);
        EXPECT_EQ(motor->UtilizaEstrutura2018(), c.estrutura2018);
        EXPECT_EQ(motor->GetNiveisConta(), c.niveis);
        // The masks as the rules write them, in their escape notation ("\\"
        // stands for one backslash): one backslash before each point.
        EXPECT_EQ(motor->GetMascaraConta(), QString::fromLatin1(c.mascara).replace(R"(\\)", R"(\)"));
        EXPECT_EQ(acesso_->regras, 1);  // the facts query nothing
    }
}

TEST_F(TPCASPTest, ExtendedCodesSubDetailsAndStateIndex) {
    Prepara("PR", "2017", Linha{"N", "N", "N", "2099"});
    EXPECT_FALSE(Motor("PR", "2017")->UtilizaPcaspCodigoEstendido());  // not under PCASP yet
    Prepara("PR", "2017", Linha{"N", "N", "N", "2014"});
    EXPECT_TRUE(Motor("PR", "2017")->UtilizaPcaspCodigoEstendido());
    Prepara("GO", "2017", Linha{"N", "N", "N", "2014"});
    auto motor = Motor("GO", "2017");
    EXPECT_FALSE(motor->UtilizaPcaspCodigoEstendido());

    EXPECT_EQ(motor->GetTamanhoSubdesdobro("RS"), 6);
    EXPECT_EQ(motor->GetTamanhoSubdesdobro("TO"), 8);
    EXPECT_EQ(motor->GetTamanhoSubdesdobro("SP"), 2);
    EXPECT_EQ(motor->GetTamanhoSubdesdobro("pr"), 4);
    EXPECT_EQ(motor->GetTamanhoSubdesdobro("XX"), 0);
    EXPECT_EQ(TPCASP::IndiceUF("AC"), UfAC);
    EXPECT_EQ(TPCASP::IndiceUF("ma"), UfMA);
    EXPECT_EQ(TPCASP::IndiceUF("TO"), UfTO);
    EXPECT_EQ(TPCASP::IndiceUF("XX"), -1);
}

TEST_F(TPCASPTest, MinasGeraisSourceExpressionDependsOnConfiguredEntity) {
    const QString antiga = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
    const QString nova = QStringLiteral(
        "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
        "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
    const QString cnpj = QStringLiteral("17.000.000/0001-17");
    Prepara("MG", "2017", Linha{"N", "N", "N", "2014"}, "S", cnpj);
    EXPECT_EQ(Motor("MG", "2017", cnpj)->FiltroFonte(), antiga);
    EXPECT_EQ(Motor("MG", "2017")->FiltroFonte(), nova);                    // no entity configured
    EXPECT_EQ(Motor("MG", "2017", "17000000000117")->FiltroFonte(), nova);  // compared exactly
    Prepara("MG", "2018", Linha{"N", "N", "N", "2014"}, "S", cnpj);
    EXPECT_EQ(Motor("MG", "2018", cnpj)->FiltroFonte(), nova);
    Prepara("SP", "2017", Linha{"S", "S", "S", "2014"}, "S", cnpj);
    EXPECT_EQ(Motor("SP", "2017", cnpj)->FiltroFonte(), "");
}

TEST_F(TPCASPTest, YearThatIsNotANumber) {
    Prepara("MA", "20x0", Linha{"N", "N", "N", "2014"});
    EXPECT_THROW(Motor("MA", "20x0"), ConvertError);
    Prepara("GO", "20x0", Linha{"N", "N", "N", "2014"});
    auto motor = Motor("GO", "20x0");  // nothing at construction needs the year as a number
    EXPECT_THROW(motor->UtilizaEstrutura2018(), ConvertError);
    EXPECT_THROW(motor->GetNiveisConta(), ConvertError);
    EXPECT_TRUE(motor->GetContaCorrente(1, "G").isValid());  // the common key reads no year
}

}  // namespace
