/*
 * Tests TPCASP's lookups against the rules and accounting test databases. The areas covered are
 * nature lookups and their text forms, the national expense list and its cache, source-group
 * filters with their list widgets, matrix pieces, and several single queries. The databases are
 * shared across the suite. Motor rewrites the single client and state rows, then wraps the real
 * data access in CountingAccess and keeps it in acesso_, so a test can count rules queries of the
 * engine it last built. Many tests run the SQL the engine produces on the accounting database to
 * prove that it parses and binds.
 */
#include "QtTestApplication.h"
#include "TestDatabase.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVOLM.h"
#include "pcasp/uTPCASPNaturezas.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <map>
#include <optional>

using marovia::ConvertError;
using marovia::DatabaseError;
using marovia::Error;
using marovia::db::Connection;
using marovia::db::Query;
using marovia::pcasp::DataPacket;
using marovia::pcasp::SqlParams;
using marovia::test::TestDatabase;

namespace {

::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// Passes every query to the real data access and counts the rules queries;
// `falhaLista` makes the next read of the national list fail once.
struct CountingAccess : IPCASPDataAccess {
    // Every call is forwarded to the wrapped access, which does the real work.
    explicit CountingAccess(std::shared_ptr<IPCASPDataAccess> inner) : inner(std::move(inner)) {}
    DataPacket ConsultaPCASP(const QString& SQL, const SqlParams& params) override {
        // Counted before the failure check, so a failed read counts too.
        ++regras;
        // Only the national-list query, the one filtering uf = 'ZZ', can be made to fail. The flag
        // is cleared before the throw, so the next read goes through.
        if (SQL.contains(QLatin1String("uf = 'ZZ'")) && falhaLista) {
            falhaLista = false;
            throw DatabaseError(QStringLiteral("lost connection"));
        }
        return inner->ConsultaPCASP(SQL, params);
    }
    // Accounting queries pass through uncounted.
    DataPacket ConsultaBaseDados(const QString& SQL, const SqlParams& params) override {
        return inner->ConsultaBaseDados(SQL, params);
    }
    std::shared_ptr<IPCASPDataAccess> inner;
    int regras = 0;
    bool falhaLista = false;
};

class TPCASPConsultasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        regras_ = new TestDatabase(TestDatabase::Kind::Rules, QStringLiteral("TCE_PCASP.FDB"));
        contabil_ = new TestDatabase(TestDatabase::Kind::Accounting);
        conexaoPCASP_ = regras_->newConnection(QStringLiteral("ConexaoPCASP")).release();
    }
    static void TearDownTestSuite() {
        delete conexaoPCASP_;
        delete contabil_;
        delete regras_;
    }

    // Executes directly on the rules database, outside any engine and its counter.
    static void Regras(const QString& sql) { regras_->connection().execute(sql); }
    static void Contabil(const QString& sql) { contabil_->connection().execute(sql); }

    // The client and its state's plans ("S" = standard revenue/expense plan).
    std::shared_ptr<TPCASP> Motor(const QString& uf, const QString& ano, const QString& receitaPadrao = "N",
                                  const QString& despesaPadrao = "N") {
        // Same one-row pattern as the client table, with an empty CGC.
        Contabil(QStringLiteral("DELETE FROM CADCLI"));
        Contabil(QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, PCASP) VALUES (1, '%1', '%2', '', 'S')")
                     .arg(ano, uf));
        Regras(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        // Revenue and expense flags come from the arguments; the plan flag is always 'N'.
        Regras(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                              "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('%1', '%2', '%3', 'N', '2014')")
                   .arg(uf, receitaPadrao, despesaPadrao));
        // A fresh counter per engine, stored in acesso_. A later Motor call replaces it, so read
        // or arm acesso_ right after building the engine it belongs to.
        acesso_ =
            std::make_shared<CountingAccess>(std::make_shared<TPCASPDataVOLM>(conexaoPCASP_, &contabil_->connection()));
        return std::make_shared<TPCASP>(uf, ano, acesso_);
    }

    // Runs a statement on the accounting database and gives its rows.
    static DataPacket NaBase(const QString& sql) {
        // A throwaway access over the shared connections, without counting.
        TPCASPDataVOLM acesso(conexaoPCASP_, &contabil_->connection());
        return acesso.ConsultaBaseDados(sql, {});
    }

    static TestDatabase* regras_;
    static TestDatabase* contabil_;
    static Connection* conexaoPCASP_;
    std::shared_ptr<CountingAccess> acesso_;
};

TestDatabase* TPCASPConsultasTest::regras_ = nullptr;
TestDatabase* TPCASPConsultasTest::contabil_ = nullptr;
Connection* TPCASPConsultasTest::conexaoPCASP_ = nullptr;

// ---- Natures ----

TEST_F(TPCASPConsultasTest, NatureLookupsFindTheStoredKeyOfThePlanInForce) {
    Regras(QStringLiteral("DELETE FROM TABCATEC"));
    Regras(QStringLiteral("DELETE FROM TABRECEITA"));
    Contabil(QStringLiteral("DELETE FROM TABCATEC_SUB"));
    const QString filtro = QStringLiteral("(/*CONTA*/ LIKE ''62%'' OR /*CONTA*/ LIKE ''63%'')");
    // CONTA_VARIACAO is "<uf>-<code>", so the account found tells which row matched.
    // CONTA_COMPETEN is always 'C'.
    auto receita = [&](const char* codre, const char* uf, const char* ano) {
        Regras(QStringLiteral("INSERT INTO TABRECEITA (CODRE, UF, ANO, FILTRO_VARIACAO, FILTRO_COMPETEN, "
                              "CONTA_VARIACAO, CONTA_COMPETEN) VALUES ('%1', '%2', '%3', '%4', 'x', '%2-%1', 'C')")
                   .arg(codre, uf, ano, filtro));
    };
    auto despesa = [&](const char* catec, const char* uf, const char* ano) {
        Regras(QStringLiteral("INSERT INTO TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, "
                              "CONTA_COMPETEN) VALUES ('%1', '%2', '%3', '%4', 'x', '%2-%1', 'C')")
                   .arg(catec, uf, ano, filtro));
    };
    // Rows of several code lengths per state and year. A dotted code matches only after it is cut
    // or padded to the length its plan uses that year.
    receita("11120100", "BA", "2017");
    receita("111201001000", "BA", "2018");
    receita("1112010010000000", "TO", "2017");
    receita("4111250", "TO", "2017");
    receita("1112500100", "SP", "2019");
    receita("11125001", "SP", "2018");
    receita("11125001", "GO", "2018");  // GO's own row: not the plan in force
    despesa("3390300000", "MT", "2020");
    despesa("3390300100", "SP", "2020");
    despesa("339030010203", "SP", "2020");
    // Two client sub-details that differ only in IMPORTADO.
    Contabil(QStringLiteral("INSERT INTO TABCATEC_SUB (CATECSUB, VALIDO, IMPORTADO, EMPENHO_DEBITO, CONTA_VARIACAO, "
                            "CONTA_COMPETEN) VALUES ('3.3.90.30.01.05', 'S', 'N', '%1', 'SUB', 'C')")
                 .arg(filtro));
    Contabil(QStringLiteral("INSERT INTO TABCATEC_SUB (CATECSUB, VALIDO, IMPORTADO, EMPENHO_DEBITO, CONTA_VARIACAO, "
                            "CONTA_COMPETEN) VALUES ('3.3.90.30.01.06', 'S', 'S', '%1', 'SUB', 'C')")
                 .arg(filtro));

    struct Caso {
        const char* uf;
        const char* ano;
        const char* padrao;  // standard revenue and expense plans
        char natureza;       // 'R' revenue, 'D' expense
        const char* codigo;
        const char* conta;  // "" when nothing is found
    };
    // Worked example: "1.1.1.2.01.0.0.10.00.00.00" has 16 digits, 1112010010000000. BA 2017 keeps
    // the first 8 (11120100), BA 2018 the first 12, and TO all 16. For SP, "1.1.1.2.50.01.00" is
    // cut to 8 digits in 2018 and 10 in 2019. Expense "3.3.90.30.01" on SP becomes 3390300100. A
    // code with a quote finds nothing.
    const Caso casos[] = {
        {"BA", "2017", "N", 'R', "1.1.1.2.01.0.0.10.00.00.00", "BA-11120100"},
        {"BA", "2018", "N", 'R', "1.1.1.2.01.0.0.10.00.00.00", "BA-111201001000"},
        {"TO", "2017", "N", 'R', "1.1.1.2.01.0.0.10.00.00.00", "TO-1112010010000000"},
        {"TO", "2017", "N", 'R', "4.1.1.1.2.50", "TO-4111250"},
        {"SP", "2018", "S", 'R', "1.1.1.2.50.01.00", "SP-11125001"},
        {"SP", "2019", "S", 'R', "1.1.1.2.50.01.00", "SP-1112500100"},
        {"GO", "2018", "S", 'R', "1.1.1.2.50.01", "SP-11125001"},  // on the standard plan
        {"GO", "2018", "N", 'R', "1.1.1.2.50.01", "GO-11125001"},
        {"MT", "2020", "N", 'D', "3.3.90.30", "MT-3390300000"},
        {"SP", "2020", "S", 'D', "3.3.90.30.01", "SP-3390300100"},
        {"SP", "2020", "S", 'D', "3.3.90.30.01.02.03", "SP-339030010203"},
        {"SP", "2020", "S", 'D', "3.3.90 30.01.02.03", "SP-339030010203"},  // a blank separates as a point
        {"SP", "2020", "S", 'D', "3.3.90.3'0", ""},
        {"SP", "2020", "S", 'R', "1.1' OR ''='", ""},
        {"RS", "2020", "N", 'D', "3.3.90.30.01.05", "SUB"},  // the client's own sub-detail
        {"RS", "2020", "N", 'D', "3.3.90.30.01.06", ""},     // imported: not used
        {"PB", "2020", "N", 'D', "3.3.90.30.01.05", ""},     // only RS looks at its own
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.uf, c.ano, c.codigo).toStdString());
        // The same flag feeds both the revenue and expense standard plans.
        auto motor = Motor(c.uf, c.ano, c.padrao, c.padrao);
        QString conta, filtroLido, contaC;
        if (c.natureza == 'R') {
            auto r = motor->GetReceita(c.codigo);
            conta = r->GetCONTA_BALCO_PATRIM_V();
            filtroLido = r->GetFILTRO_BALCO_PATRIM_V();
            contaC = r->GetCONTA_BALCO_PATRIM_C();
        } else {
            auto d = motor->GetDespesa(c.codigo);
            conta = d->GetContaDebito();
            filtroLido = d->GetFiltroDebito();
            contaC = d->GetContaCredito();
        }
        EXPECT_EQ(conta, c.conta);
        // When nothing is found, the other fields must be empty as well.
        if (QString(c.conta).isEmpty()) {
            EXPECT_EQ(filtroLido, "");
            EXPECT_EQ(contaC, "");
        } else {
            // The doubled quotes are single again and the marker names BALCO.
            EXPECT_EQ(filtroLido, "(BALCO LIKE '62%' OR BALCO LIKE '63%')");
            EXPECT_EQ(contaC, "C");
        }
    }

    // A state outside the 27 has no default sub-detail nor revenue length.
    auto fora = Motor("XX", "2020");
    EXPECT_THROW(fora->GetReceita("1.1.1.2"), Error);
    EXPECT_THROW(fora->GetDespesa("3.3.90.30"), Error);
    // A full six-part sub-detail code does not throw for XX; it just finds no account.
    EXPECT_EQ(fora->GetDespesa("3.3.90.30.01.05")->GetContaDebito(), "");
    const int antes = acesso_->regras;
    // Called again to read the message, which must name the state; the counter is compared after
    // this too.
    try {
        fora->GetReceita("1.1.1.2");
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("XX")) << e.message().toStdString();
    }
    EXPECT_EQ(acesso_->regras, antes);  // refused before any query
}

TEST_F(TPCASPConsultasTest, NatureTextForms) {
    // An empty code leaves every part empty.
    const TCatec vazio{QString()};
    EXPECT_EQ(vazio.Categoria, "");
    // The two parts after the desdobro form Subdesdobro "0203". ToString rejoins them as one part.
    const TCatec completo(QStringLiteral("3.3.90.30.01.02.03"));
    EXPECT_EQ(completo.Subdesdobro, "0203");
    EXPECT_EQ(completo.ToString(), "3.3.90.30.01.0203");
    const TCatec curto(QStringLiteral("3.3.90.30"));
    EXPECT_EQ(curto.ToString(), "3.3.90.30");
    EXPECT_EQ(curto.ToString(UfMT, "2020"), "3390300000");
    // For SP 2019 a short revenue code is not padded. The same call with a non-numeric year throws
    // ConvertError.
    EXPECT_EQ(TCodre("1.1.1.2").ToString(UfSP, "2019"), "1112");
    EXPECT_THROW(TCodre("1.1.1.2").ToString(UfSP, "20x9"), ConvertError);
}

// ---- National list ----

TEST_F(TPCASPConsultasTest, NationalListFallbacksRegroupingAndWidening) {
    Regras(QStringLiteral("DELETE FROM TABCATEC"));
    // National rows use UF 'ZZ', with CATEC built as the concatenation of the five parts. TIPO 'S'
    // rows are headings and 'A' rows are analytic.
    auto nacional = [](const char* ano, const char* c, const char* g, const char* m, const char* e, const char* d,
                       const char* tipo) {
        Regras(QStringLiteral("INSERT INTO TABCATEC (CATEC, UF, ANO, TIPO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                              "DESDOBRO) VALUES ('%1%2%3%4%5', 'ZZ', '%6', '%7', '%1', '%2', '%3', '%4', '%5')")
                   .arg(c, g, m, e, d, ano, tipo));
    };
    // The same five rows exist for three years. The 9.9.99.99.99 row exists only in 2026.
    for (const char* ano : {"2020", "2021", "2026"}) {
        nacional(ano, "3", "3", "00", "00", "00", "S");
        nacional(ano, "3", "3", "90", "00", "00", "S");
        nacional(ano, "3", "3", "90", "39", "00", "A");
        nacional(ano, "3", "1", "90", "94", "00", "A");
        nacional(ano, "3", "1", "90", "11", "00", "A");
    }
    nacional("2026", "9", "9", "99", "99", "99", "A");

    struct Caso {
        const char* uf;
        const char* ano;
        const char* despesaPadrao;
        const char* catec;
        const char* desdobro;
        const char* filtro;
    };
    const Caso casos[] = {
        {"PB", "2026", "N", "3.3.90.39.01", "", " TABCATEC.CATEC LIKE '339039%' "},
        {"PB", "2026", "N", "3.3.90.40", "", " TABCATEC.CATEC LIKE '3390%' "},
        {"PB", "2026", "N", "3.3.50.40", "", " TABCATEC.CATEC LIKE '33%' "},
        {"PB", "2026", "N", "3.2.50.40", "", " TABCATEC.CATEC LIKE '3%' "},
        {"PB", "2026", "N", "7.1.00.00", "", " TABCATEC.CATEC LIKE '99999999%' "},
        {"PB", "2026", "N", "5.1.00.00", "", " TABCATEC.CATEC LIKE '-1%' "},
        {"PB", "2026", "N", "'3.3.90", "", " TABCATEC.CATEC LIKE '-1%' "},
        {"PB", "2020", "N", "7.1.00.00", "", " TABCATEC.CATEC LIKE '-1%' "},  // no 9.9.99.99.99 that year
        {"GO", "2026", "N", "3.3.90.94", "", " TABCATEC.CATEC LIKE '319094%' "},
        {"PB", "2026", "N", "3.3.90.94", "", " TABCATEC.CATEC LIKE '3390%' "},
        {"GO", "2026", "N", "3.1.90.34", "", " TABCATEC.CATEC LIKE '3390%' "},  // regrouped as 3.3.90.34
        {"AC", "2021", "N", "3.3.20.01.01", "",
         " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
        {"AC", "2020", "N", "3.3.20.01.01", "", " TABCATEC.CATEC LIKE '33%' "},
        {"PB", "2021", "N", "3.3.20.03", "01",
         " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
        {"AL", "2021", "N", "3.3.20.03.77", "",
         " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
        {"RR", "2021", "N", "3.3.20.03.01", "", " TABCATEC.CATEC LIKE '33%' "},
        {"SP", "2021", "S", "3.3.90.93.98", "",
         " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "},
        {"GO", "2021", "S", "3.3.90.93.98", "",
         " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "},
        {"SP", "2020", "S", "3.3.90.93.98", "", " TABCATEC.CATEC LIKE '3390%' "},
    };
    // Keyed by state, year and expense flag, so each combination is built once and the same engine
    // answers all its cases.
    std::map<QString, std::shared_ptr<TPCASP>> motores;
    std::map<QString, std::shared_ptr<CountingAccess>> acessos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.uf, c.ano, c.catec, c.desdobro).toStdString());
        const QString chave = QStringLiteral("%1%2%3").arg(c.uf, c.ano, c.despesaPadrao);
        if (!motores.count(chave)) {
            motores[chave] = Motor(c.uf, c.ano, "N", c.despesaPadrao);
            // Captured right away, because the next Motor call replaces acesso_.
            acessos[chave] = acesso_;
        }
        EXPECT_EQ(motores[chave]->GetFiltroCatecNacional(c.catec, c.desdobro), c.filtro);
    }
    // Each engine read the list once, whatever it was asked.
    for (const auto& [chave, acesso] : acessos) EXPECT_EQ(acesso->regras, 2) << chave.toStdString();

    auto motor = motores.at("PB2026N");
    // The second argument true accepts only analytic rows; false also accepts headings.
    EXPECT_TRUE(motor->ExisteCatecNacional("3.3.90.39.00", true));
    EXPECT_FALSE(motor->ExisteCatecNacional("3.3.90.00.00", true));  // a heading
    EXPECT_TRUE(motor->ExisteCatecNacional("3.3.90.00.00", false));
    EXPECT_FALSE(motor->ExisteCatecNacional("4.4.90.52.00", false));
    EXPECT_FALSE(motor->ExisteCatecNacional("3.3.90.3'", false));

    // An empty list is kept (not read again); a failed read is tried again.
    auto vazio = Motor("PB", "2030");
    // 2030 has no national rows, so the list read is empty.
    EXPECT_FALSE(vazio->ExisteCatecNacional("3.3.90.39.00", false));
    EXPECT_EQ(vazio->GetFiltroCatecNacional("3.3.90.39.00", ""), "");
    // Still 2 after two calls: the empty list is cached and not read again.
    EXPECT_EQ(acesso_->regras, 2);
    auto falha = Motor("PB", "2026");
    // Armed after Motor, so it applies to this engine's fresh counter.
    acesso_->falhaLista = true;
    EXPECT_THROW(falha->ExisteCatecNacional("3.3.90.39.00", false), DatabaseError);
    // The failed read was not cached; this call reads again and finds the row.
    EXPECT_TRUE(falha->ExisteCatecNacional("3.3.90.39.00", false));
}

// ---- Source groups ----

// Ticks the items of a list by position.
void Marca(QListWidget& lista, std::initializer_list<int> itens) {
    // Clears every tick first, so only the given positions end up checked. Each position must
    // exist in the list.
    for (int i = 0; i < lista.count(); ++i) lista.item(i)->setCheckState(Qt::Unchecked);
    for (int i : itens) lista.item(i)->setCheckState(Qt::Checked);
}

TEST_F(TPCASPConsultasTest, SourceGroupListsFillCombineAndRefuseABlankAlias) {
    // All of this test's calls on `motor` use MT 2021.
    auto motor = Motor("MT", "2021");
    QListWidget lista;
    // A stale item, to show that filling replaces the list's content.
    lista.addItem(QStringLiteral("antigo"));
    // Group 17 with a list fills it and gives no condition.
    EXPECT_EQ(motor->GetFiltroGrupoFonte("A", 17, &lista), "");
    ASSERT_EQ(lista.count(), 16);
    EXPECT_EQ(lista.item(12)->text(), QStringLiteral("Saúde Vínculado(100%)"));
    EXPECT_EQ(lista.item(0)->checkState(), Qt::Unchecked);

    // COVID-19 and then a group without condition: no empty alternative.
    Marca(lista, {10, 11});
    // Group 16 combines the ticked items of the list.
    EXPECT_EQ(motor->GetFiltroGrupoFonte("A", 16, &lista),
              "((A.FONRO IN (72000,73000,74000,75000,76000,77000,80000) ))");
    // Ticked items that have conditions are joined with OR inside one pair of parentheses, with
    // alias X in place of A.
    Marca(lista, {11, 14, 12, 15});
    EXPECT_EQ(
        motor->GetFiltroGrupoFonte("X", 16, &lista),
        "( (X.FUNCAO IS NOT NULL and X.compfr_stn = '3110')  OR  (X.FUNCAO IS NOT NULL and X.compfr_stn = '3120') )");
    Marca(lista, {11});
    EXPECT_EQ(motor->GetFiltroGrupoFonte("X", 16, &lista), "");
    Marca(lista, {});
    EXPECT_EQ(motor->GetFiltroGrupoFonte("X", 16, &lista), "");
    QComboBox outro;
    // A combo box is not a QListWidget, so there is nothing to combine.
    EXPECT_EQ(motor->GetFiltroGrupoFonte("X", 16, &outro), "");  // not a list: nothing to combine
    EXPECT_EQ(motor->GetFiltroGrupoFonte("X", 17, nullptr), "");
    EXPECT_EQ(motor->GetFiltroGrupoFonte("X", 11, nullptr), "");  // single group without condition
    EXPECT_EQ(motor->GetFiltroGrupoFonte("", 10, nullptr), "");   // MT's COVID-19 needs the alias

    // The summary form's group 9 fills a list of 8 items.
    EXPECT_EQ(motor->GetFiltroGrupoFonteResumido("A", 9, &lista), "");
    ASSERT_EQ(lista.count(), 8);
    EXPECT_EQ(lista.item(6)->text(), QStringLiteral("Saúde Vínculado (100%)"));
    Marca(lista, {4, 7});
    EXPECT_EQ(motor->GetFiltroGrupoFonteResumido("T", 16, &lista), "");  // the 8-item list combines with 8
    EXPECT_EQ(motor->GetFiltroGrupoFonteResumido("T", 8, &lista),
              "((T.FONRO in (72000,73000,74000,75000,76000,77000,80000)) OR  (T.CONTA IS NOT NULL and "
              "(T.fonte_stn like '_.001%' OR T.fonte_stn like '_.090%' OR T.fonte_stn like '_.910%') and "
              "coalesce(T.tipo_msc, 'N') = 'N') )");

    // The basic-education form's group 17 fills 16 items.
    EXPECT_EQ(motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 17, &lista), "");
    ASSERT_EQ(lista.count(), 16);
    EXPECT_EQ(lista.item(6)->text(), QStringLiteral("Fundeb Prof .Educação Básica - Fundamental"));
    EXPECT_EQ(motor->GetFiltroGrupoFonteEducacaoBasica("", "", 0, nullptr), "");
    EXPECT_EQ(motor->GetFiltroGrupoFonteEducacaoBasica("", "", 10, nullptr), "");  // MT with no alias
    EXPECT_EQ(motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 16, nullptr), "");
    EXPECT_EQ(motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 20, nullptr), "");
    // With a blank first alias, the condition uses only B's CFPRO_ANT and leaves no stray " ."
    // from the blank alias.
    const QString soAnterior = motor->GetFiltroGrupoFonteEducacaoBasica("", "B", 3, nullptr);
    EXPECT_TRUE(soAnterior.startsWith(" (B.CFPRO_ANT LIKE '12%'")) << soAnterior.toStdString();
    EXPECT_FALSE(soAnterior.contains(" .")) << soAnterior.toStdString();
    // Group 14 uses the first alias for FUNCAO and compfr_stn, and both aliases in the BALCO
    // alternative.
    const QString ambos = motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 14, nullptr);
    EXPECT_EQ(
        ambos,
        " (A.FUNCAO IS NOT NULL and A.compfr_stn = '3110')  OR  (A.BALCO LIKE '3211%' and B.compfr_stn = '3110') ");

    // A condition that would name a blank alias is refused, naming the group.
    struct Recusa {
        // A call that must throw Error, and a text the message must contain.
        std::function<QString()> chamada;
        const char* grupo;
    };
    auto sp = Motor("SP", "2020");
    // Refusals: blank or space-only aliases, SP's own-resources filter without an alias, and
    // aliases holding a point, a parenthesis or a quote. Each message names the group, the state
    // or the offending alias.
    const Recusa recusas[] = {
        {[&] { return motor->GetFiltroGrupoFonteEducacaoBasica("", "B", 0, nullptr); }, "grupo 0"},
        {[&] { return motor->GetFiltroGrupoFonteResumido(" ", 2, nullptr); }, "grupo 2"},
        {[&] { return sp->GetFiltroGrupoFonte("", 10, nullptr); }, "grupo 10"},
        {[&] { return sp->GetFiltroGrupoFonteEducacaoBasica("", "", 10, nullptr); }, "grupo 10"},
        {[&] { return sp->GetFiltroRecursoProprio(""); }, "SP"},
        {[&] { return sp->GetFiltroRecursoProprio("A.B"); }, "A.B"},
        {[&] { return sp->GetFiltroGrupoFonte("A) OR (1=1", 14, nullptr); }, "A) OR (1=1"},
        {[&] { return sp->GetFiltroGrupoFonteEducacaoBasica("A", "B'", 14, nullptr); }, "B'"},
    };
    // A call that returns counts as a failure; one that throws must name its group or alias.
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.grupo);
        try {
            r.chamada();
            ADD_FAILURE() << "expected a refusal";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.grupo))) << e.message().toStdString();
        }
    }
    // Ticked items 0 and 14 with a blank first alias make the combined basic-education filter
    // throw.
    Marca(lista, {0, 14});
    EXPECT_THROW(motor->GetFiltroGrupoFonteEducacaoBasica("", "B", 16, &lista), Error);
    // PE's own-resources filter is empty even without an alias.
    EXPECT_EQ(Motor("PE", "2020")->GetFiltroRecursoProprio(""), "");
    EXPECT_EQ(Motor("MG", "2020")->GetFiltroRecursoProprio("D"), " ( CAST(D.VINGRUPO AS INTEGER) IN (000,001) ) ");
    // With a non-numeric year, summary group 5 converts the year and throws. Basic-education group
    // 13 still answers.
    EXPECT_THROW(Motor("MT", "20x1")->GetFiltroGrupoFonteResumido("A", 5, nullptr), ConvertError);
    EXPECT_EQ(Motor("MT", "20x1")->GetFiltroGrupoFonteEducacaoBasica("A", "B", 13, nullptr).isEmpty(), false);
}

// Every condition, of every group, year and alias case, runs as the WHERE of
// a statement over tables with the columns it names.
TEST_F(TPCASPConsultasTest, EverySourceConditionRunsOnTheAccountingDatabase) {
    // A single VINCODIGO row for conditions that read that table.
    Contabil(QStringLiteral("DELETE FROM VINCODIGO"));
    Contabil(
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES ('312', '001', 'COVID19')"));
    // A one-row derived table carrying every column a condition names. It is used twice as A and B
    // in a cross join, so two-alias conditions resolve.
    const QString linha = QStringLiteral(
        "(select 72000 as FONRO, '312' as VINGRUPO, '001' as VINCODIGO, '01' as FONCODIGO, '1' as FONGRUPO, "
        "'12' as FUNCAO, '365' as SUBFUNCAO, '3110' as COMPFR_STN, '1.111.0000' as FONTE_STN, 'ED' as TIPO_MSC, "
        "'1' as CONTA, '12.365.0001' as CFPRO, '12.365.0001' as CFPRO_ANT, 'CR' as TIPO_VOLM, '32110000' as BALCO, "
        "'001' as EVGRUPO, '00001' as EVCODIGO from rdb$database)");
    // An empty condition has nothing to run.
    auto roda = [&](const QString& condicao) {
        if (condicao.isEmpty()) return;
        SCOPED_TRACE(condicao.toStdString());
        EXPECT_NO_THROW(
            NaBase(QStringLiteral("select count(*) from %1 A cross join %1 B where %2").arg(linha, condicao)));
    };
    // Runs a call; a refusal for a blank alias is an answer too.
    auto tenta = [&](const std::function<QString()>& chamada) {
        try {
            roda(chamada());
        } catch (const DatabaseError&) {
            throw;
        } catch (const ConvertError&) {
            throw;
        } catch (const Error&) {
        }
    };
    QListWidget lista;
    // 8 states × 3 years × both alias cases × 18 groups cover every condition form.
    for (const char* uf : {"MT", "RS", "SP", "RN", "PB", "GO", "PE", "MG"}) {
        for (const char* ano : {"2019", "2020", "2021"}) {
            auto motor = Motor(uf, ano);
            for (const char* a : {"A", ""}) {
                tenta([&] { return motor->GetFiltroRecursoProprio(a); });
                for (int g = 0; g < 18; ++g) {
                    // Group 17 with a list fills it, so 18 is asked instead in that slot.
                    tenta([&] { return motor->GetFiltroGrupoFonte(a, std::uint8_t(g == 17 ? 18 : g), nullptr); });
                    tenta([&] { return motor->GetFiltroGrupoFonteResumido(a, std::uint8_t(g), nullptr); });
                    for (const char* b : {"B", ""})
                        tenta([&] {
                            return motor->GetFiltroGrupoFonteEducacaoBasica(a, b, std::uint8_t(g == 17 ? 18 : g),
                                                                            nullptr);
                        });
                }
            }
            // Fills the 16-item list, ticks all items and runs the combined condition. The same is
            // done for the other two list forms below.
            motor->GetFiltroGrupoFonte("A", 17, &lista);
            Marca(lista, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
            roda(motor->GetFiltroGrupoFonte("A", 16, &lista));
            motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 17, &lista);
            Marca(lista, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
            roda(motor->GetFiltroGrupoFonteEducacaoBasica("A", "B", 16, &lista));
            motor->GetFiltroGrupoFonteResumido("A", 9, &lista);
            Marca(lista, {0, 1, 2, 3, 4, 5, 6, 7});
            roda(motor->GetFiltroGrupoFonteResumido("A", 8, &lista));
        }
    }
    // The own-resources filter of all 27 states in 2026, with alias A.
    for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                           "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        roda(Motor(uf, "2026")->GetFiltroRecursoProprio("A"));
}

// ---- Matrix pieces ----

TEST_F(TPCASPConsultasTest, MatrixPieceIsChosenByYearTypeModeAndLevels) {
    struct Caso {
        const char* uf;
        const char* ano;
        const char* receitaPadrao;
        int tipo;
        const char* modo;
        const char* trecho;  // a text the piece holds; "" an empty piece; nullptr no piece
    };
    // Only "S", "L" and "G" in upper case give pieces. Type 9 has no "S" piece before 2019, and
    // types past 9 or below 0 give none. GO 2017 has no "L" piece, while other states' "L" pieces
    // differ in how much of CODRE they keep.
    const Caso casos[] = {
        {"PB", "2020", "N", 0, "S", ""},
        {"PB", "2020", "N", 0, "X", nullptr},
        {"PB", "2020", "N", 3, "s", nullptr},
        {"PB", "2020", "N", 10, "S", nullptr},
        {"PB", "2020", "N", -1, "G", nullptr},
        {"PB", "2018", "N", 9, "S", nullptr},
        {"PB", "2018", "N", 9, "L", nullptr},
        {"PB", "2019", "N", 9, "S", "A.ANO_DOC AS AI, "},
        {"PB", "2020", "N", 9, "S", "ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND"},
        {"PB", "2018", "N", 3, "S", "'0' DC, "},
        {"PB", "2026", "N", 3, "S", "'0' DC, "},
        {"GO", "2017", "N", 6, "L", nullptr},  // 7 levels
        {"PA", "2020", "N", 6, "L", "substring(A.CODRE from 1 for 10)||'00' END AND F.VALIDO = 'S' AND F.CONTA"},
        {"AC", "2020", "N", 6, "L", "substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S' AND F.CONTA"},
        {"PB", "2019", "N", 6, "L", "FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE )"},
        {"GO", "2019", "N", 6, "L", "CASE                                         WHEN A.CODRE LIKE '97%'"},
        {"PB", "2020", "N", 6, "L", "END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL "},
        {"MS", "2021", "N", 6, "L", "(substring(a.codre from 10 for 1) = '')"},
        {"BA", "2021", "N", 6, "L", "substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA"},
        {"MT", "2018", "N", 6, "L", "substring(A.CODRE FROM 1 FOR 14)||'00'"},
        {"PB", "2018", "N", 7, "L", "LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC"},
        {"PB", "2020", "N", 8, "G", "case when B.CONTA_MATRIZ like '21%'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.uf, c.ano).arg(c.tipo).arg(c.modo).toStdString());
        // Each case gets its own engine, with the revenue standard flag set from the case.
        const QVariant v = Motor(c.uf, c.ano, c.receitaPadrao)->GetInformacaoComplementar(c.tipo, c.modo);
        if (!c.trecho) {
            EXPECT_FALSE(v.isValid());
            continue;
        }
        // Stops the test at the first missing piece, since the checks below need a value.
        ASSERT_TRUE(v.isValid());
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        if (QString(c.trecho).isEmpty())
            EXPECT_EQ(v.toString(), "");
        else
            EXPECT_TRUE(v.toString().contains(QString::fromUtf8(c.trecho))) << v.toString().toStdString();
    }
    // With a non-numeric year the "L" piece converts the year and throws; the "S" piece does not.
    EXPECT_THROW(Motor("GO", "20x0")->GetInformacaoComplementar(6, "L"), ConvertError);
    EXPECT_TRUE(Motor("GO", "20x0")->GetInformacaoComplementar(6, "S").isValid());
}

// The three pieces of every type, year and level count make one grouped
// statement: the select list and the group by agree, the joins parse.
TEST_F(TPCASPConsultasTest, MatrixPiecesAssembleIntoOneGroupedStatement) {
    // Three journal rows with different CODRE prefixes, so the pieces' CASE expressions run on
    // varied input.
    Contabil(QStringLiteral("DELETE FROM CONDIA_TCE"));
    Contabil(
        QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, BALCO, DEBIT, ISF, FONTE_STN, COMPFR_STN, CODRE, CDCATEC, "
                       "CDCATEC_STN, CDFUNCAO, CDSUBFUNCAO, TIPO_MSC, ANO_DOC) VALUES (1, 1, '211100000', 10, 'F', "
                       "'1.500.0000', '3110', '97180000', '33903000', '33903000', '10', '301', 'ED', '2020')"));
    Contabil(
        QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, BALCO, DEBIT, CODRE) VALUES (2, 1, '62110000', 5, "
                       "'91180000')"));
    Contabil(
        QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, BALCO, DEBIT, CODRE) VALUES (3, 1, '62110000', 5, "
                       "'99918000')"));
    for (const char* ano : {"2017", "2018", "2019", "2020", "2021"}) {
        for (const char* uf : {"GO", "PB", "AC", "PA", "BA", "MS", "MT", "PR", "RO", "TO"}) {
            auto motor = Motor(uf, ano);
            for (int tipo = 0; tipo <= 9; ++tipo) {
                // The select, join and group pieces of one type. A missing piece skips the type.
                const QVariant s = motor->GetInformacaoComplementar(tipo, "S");
                const QVariant l = motor->GetInformacaoComplementar(tipo, "L");
                const QVariant g = motor->GetInformacaoComplementar(tipo, "G");
                if (!s.isValid() || !l.isValid() || !g.isValid()) continue;
                // The "S" piece follows A.UG in the select list, the "L" piece follows fixed
                // joins, and the "G" piece follows group by A.UG. B is a derived table carrying
                // CONTA_MATRIZ, so pieces that read it resolve.
                const QString sql = QStringLiteral(
                                        "select A.UG, %1 sum(A.DEBIT) from CONDIA_TCE A "
                                        "left join CONPLA_TCE X on X.BALCO = A.BALCO "
                                        "left join (select BALCO, cast('2110' as varchar(20)) as CONTA_MATRIZ "
                                        "from CONPLA_TCE) B on B.BALCO = A.BALCO %2 group by A.UG %3")
                                        .arg(s.toString(), l.toString(), g.toString());
                SCOPED_TRACE(QStringLiteral("%1 %2 %3: %4").arg(uf, ano).arg(tipo).arg(sql).toStdString());
                EXPECT_NO_THROW(NaBase(sql));
            }
        }
    }
}

// ---- Other queries ----

TEST_F(TPCASPConsultasTest, CounterpartAccountIsTheNextRowOfADebit) {
    Regras(QStringLiteral("DELETE FROM GRUPO"));
    // Every row shares event 8.13-22 and UF PB; only group, account, side and year vary.
    auto grupo = [](int g, const char* conta, const char* dc, const char* ano) {
        Regras(QStringLiteral("INSERT INTO GRUPO (GRUPO, CONTA, D_C, EVENTO, ANO, UF) VALUES (%1, '%2', '%3', "
                              "'8.13-22', '%4', 'PB')")
                   .arg(g)
                   .arg(conta, dc, ano));
    };
    grupo(1, "211", "D", "2025");
    grupo(2, "212", "C", "2025");
    grupo(3, "213", "D", "2025");  // the last row
    grupo(1, "214", "D", "2026");
    grupo(2, "215", "C", "2026");
    grupo(4, "311", "C", "2025");  // not a liability: not read
    auto motor = Motor("PB", "2026");
    // For the 2026 engine the answers come from the 2025 rows: 211 is a debit and gives the next
    // row's 212. Credit 212, last row 213, 2026's 214, an unknown account and a quoted text all
    // give "".
    const std::pair<const char*, const char*> casos[] = {
        {"211", "212"}, {"212", ""}, {"213", ""}, {"214", ""}, {"999", ""}, {"211' OR '1'='1", ""},
    };
    for (const auto& [conta, contrapartida] : casos)
        EXPECT_EQ(motor->GetContaContrapartida(conta), contrapartida) << conta;
    // The year is converted before any lookup, so a non-numeric year throws.
    EXPECT_THROW(Motor("PB", "20x6")->GetContaContrapartida("211"), ConvertError);
}

TEST_F(TPCASPConsultasTest, MonthMovementOverASmallJournal) {
    // Empties every table the month check reads, so only the rows below count.
    for (const char* t :
         {"ORDCAI", "DESCON_DETALHE", "DESCON", "DESPES", "DESDIS", "DESALD", "RECALP", "RECDIS", "TABEMPRESA"})
        Contabil(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Company 1 has defaults, company 2 has ABERTURA_DIARIO 'N', and company 3 has a DATA_INICIO
    // later in the year.
    Contabil(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
    Contabil(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ABERTURA_DIARIO) VALUES (2, 'CAMARA', 'N')"));
    Contabil(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, DATA_INICIO) VALUES (3, 'FUNDO', '2026-02-01')"));
    // Company 1's cash entries come through account 001: one on the first day of January and one
    // in March.
    Contabil(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES ('001', 1, '001', '111')"));
    Contabil(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD) VALUES ('001', '01')"));
    Contabil(QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN) VALUES (1, '001', '01', '2026-01-01')"));
    Contabil(QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN) VALUES (2, '001', '01', '2026-03-10')"));
    // Company 2 has movement through an expense entry in May, DESALD in June and revenue in July.
    Contabil(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (10, 2, 'N')"));
    Contabil(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE) VALUES (1, 10, '2026-05-05')"));
    Contabil(QStringLiteral("INSERT INTO DESALD (ID, NLANC, FICHA, DTLAN) VALUES (1, 1, 10, '2026-06-05')"));
    Contabil(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (20, 2, 'N')"));
    Contabil(QStringLiteral("INSERT INTO RECALP (NLANC, FICHA, DTLAN) VALUES (1, 20, '2026-07-07')"));
    auto motor = Motor("PB", "2026");
    struct Caso {
        int mes;
        const char* empresa;
        bool existe;
    };
    // A blank company means any company. " 2 " is read as company 2, which has nothing in March.
    // Month 0 is true for any and for company 1, and false for companies 2 and 3.
    const Caso casos[] = {
        {1, "", false},  // 1 January does not count
        {3, "", true},   {3, "1", true},   {3, " 2 ", false}, {5, "2", true},
        {5, "1", false}, {6, "2", true},   {7, "2", true},    {8, "", false},
        {13, "", false}, {14, "1", false}, {15, "", false},   {255, "", false},  // no such month, with rows present
        {0, "", true},   {0, "1", true},   {0, "2", false},   {0, "3", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(motor->ExisteMovimentoMes(std::uint8_t(c.mes), c.empresa), c.existe) << c.mes << " " << c.empresa;
    // Company text that is not an integer is refused with Error.
    EXPECT_THROW(motor->ExisteMovimentoMes(3, "1' or '1'='1"), Error);
    EXPECT_THROW(motor->ExisteMovimentoMes(0, "1.5"), Error);
}

TEST_F(TPCASPConsultasTest, CoOptionsStoredFilesNationalListAndElementTest) {
    auto motor = Motor("PB", "2026");
    struct Caso {
        const char* fonte;
        bool escolhido;
        int itens;
        const char* primeira;
        const char* codigo;
    };
    // Each source is matched to its options. Matched sources replace the stale item with their
    // options, and the first option's text and data are checked. An unmatched source answers false
    // with the combo emptied.
    const Caso casos[] = {
        {"1.410.0000", true, 4, "Plano Previdênciario - Poder Executivo", "1111"},
        {"1.420.0000", true, 4, "Plano Financeiro - Poder Executivo", "2111"},
        {"1.550", true, 1, "Transf.União Emenda Parlam. individual", "3110"},
        {"1.940.0000", true, 3, "Não se Aplica", "0"},
        {"1.100.0000", true, 3, "Não se Aplica", "0"},
        {"1.970.0000", false, 0, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fonte);
        QComboBox combo;
        combo.addItem(QStringLiteral("velho"), QStringLiteral("9"));
        EXPECT_EQ(motor->PreencheOpcoesCO(&combo, c.fonte), c.escolhido);
        ASSERT_EQ(combo.count(), c.itens);
        if (c.itens) {
            EXPECT_EQ(combo.itemText(0), QString::fromUtf8(c.primeira));
            EXPECT_EQ(combo.itemData(0).toString(), c.codigo);
        }
    }
    QComboBox intocado;
    intocado.addItem(QStringLiteral("velho"));
    // A source with no digits answers false and leaves the combo as it was.
    EXPECT_FALSE(motor->PreencheOpcoesCO(&intocado, " . "));
    EXPECT_EQ(intocado.count(), 1);
    QListWidget lista;
    // A list widget is accepted (true) but receives no items.
    EXPECT_TRUE(motor->PreencheOpcoesCO(&lista, "1.410"));
    EXPECT_EQ(lista.count(), 0);

    Regras(QStringLiteral("DELETE FROM ARQ_AUX"));
    {
        // Stored with parameters, so the quoted name and the raw bytes reach the table as they
        // are.
        Query q(&regras_->connection(), QStringLiteral("q"));
        q.setSql(QStringLiteral("INSERT INTO ARQ_AUX (CODIGO, NOMEARQ, DADOS) VALUES (1, :N, :D)"));
        q.setParam(QStringLiteral("N"), QStringLiteral("MODELO'S.XLS"));
        // The explicit length of 7 keeps the NUL byte, which a plain C string would end at.
        q.setParam(QStringLiteral("D"), QByteArray("\x00\xff\r\nfim", 7));
        q.execSql();
    }
    // Asked in lower case with the quote, the upper-case stored name is still found and its bytes
    // come back unchanged.
    const QVariant arquivo = motor->GetArquivoAuxiliar("modelo's.xls");
    EXPECT_EQ(arquivo.toByteArray(), QByteArray("\x00\xff\r\nfim", 7));
    const QVariant falta = motor->GetArquivoAuxiliar("outro.xls");
    // A missing file gives a null value that still has the byte-array type.
    EXPECT_TRUE(falta.isNull());
    EXPECT_EQ(falta.typeId(), QMetaType::QByteArray);

    // Only the national row of the engine's year counts; the 2025 row and PB's own row are left
    // out.
    Regras(QStringLiteral("DELETE FROM TABCATEC"));
    Regras(
        QStringLiteral("INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, TIPO) VALUES ('33903000', 'ZZ', '2026', "
                       "'MATERIAL DE CONSUMO', 'A')"));
    Regras(
        QStringLiteral("INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, TIPO) VALUES ('33903000', 'ZZ', '2025', "
                       "'OUTRO ANO', 'A')"));
    Regras(
        QStringLiteral("INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, TIPO) VALUES ('33903000', 'PB', '2026', "
                       "'DO ESTADO', 'A')"));
    const DataPacket lista2026 = motor->GetListaCatecNacional();
    EXPECT_EQ(lista2026.fieldNames(), QStringList({"CATEC", "DESCRICAO", "TIPO"}));
    ASSERT_EQ(lista2026.recordCount(), 1);
    EXPECT_EQ(lista2026.value(0, "DESCRICAO").toString(), "MATERIAL DE CONSUMO");

    struct Elemento {
        const char* uf;
        const char* ano;
        const char* catec;
        bool resposta;
    };
    // With only 33903000 in the national list, PB 2026 accepts element 30 under modality 90 and
    // rejects 71, 32 and 39. MT accepts element 32 under modality 90 in 2020 but not in 2019 or
    // under 71.
    const Elemento elementos[] = {
        {"PB", "2026", "3.3.90.30.00", true},  {"PB", "2026", "3.3.71.30.00", false},
        {"PB", "2026", "3.3.90.32.00", false}, {"MT", "2020", "3.3.90.32.00", true},
        {"MT", "2019", "3.3.90.32.00", false}, {"MT", "2020", "3.3.71.32.00", false},
        {"PB", "2026", "3.3.90.39.00", false},
    };
    for (const Elemento& e : elementos)
        EXPECT_EQ(Motor(e.uf, e.ano)->TestaElementoCatec(e.catec), e.resposta) << e.uf << e.ano << e.catec;
    // The year is converted, so a non-numeric year throws ConvertError.
    EXPECT_THROW(Motor("MT", "20x0")->TestaElementoCatec("3.3.90.32"), ConvertError);
}

}  // namespace
