// Revenue annexes II and VIII from a small budget: level rows against the
// totals, the funding filter, the difference columns and their sign rule.
#include "RelatorioFixture.h"

#include "platform/dataset/ClientDataSet.h"
#include "reports/uDm_Anexo_II.h"
#include "reports/uDm_Anexo_VIII.h"

#include <memory>

namespace {

using Linha = std::map<QString, QString>;

QString em(const Linha& linha, const char* campo) {
    const auto it = linha.find(QString::fromLatin1(campo));
    return it == linha.end() ? QString() : it->second;
}

// Fichas of 2021 (forecast; collection in January, February, later):
//   1 IPTU          1112.04.3.1.0   1000   300 / 200          group 01, code 001
//   2 ITBI          1112.04.3.2.0    400     - / 450; +5000 in March
//   3 DEDUÇÃO IPTU  9112.04.3.1.0   -100     - / -80   (collects less than the deduction forecast)
//   4 no code                         70     - / 70    (only annex VIII sees it, in a row without title)
//   5 ISS           1112.04.3.3.0     60     - / 60    (collects exactly the forecast)
//   6 DEDUÇÃO ITBI  9112.04.3.2.0   -100     - / -120  (collects more than the deduction forecast)
//   7 CONSIGNAÇÕES  2188.01.1.1.0      -     - / 250   (extra-budget: in neither annex)
// An April entry of -4550 on ficha 1 brings the year's collection to the forecast.
QStringList orcamento() {
    QStringList s;
    const char* nomes[][2] = {
        {"1000.00.0.0.0", "RECEITAS CORRENTES"},
        {"1100.00.0.0.0", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES"},
        {"1110.00.0.0.0", "IMPOSTOS"},
        {"1112.00.0.0.0", "IMPOSTOS SOBRE O PATRIMÔNIO"},
        {"1112.04.0.0.0", "PATRIMÔNIO URBANO"},
        {"1112.04.3.0.0", "IMÓVEIS"},
        {"1112.04.3.1.0", "IPTU"},
        {"1112.04.3.2.0", "ITBI"},
        {"1112.04.3.3.0", "ISS"},
        {"9000.00.0.0.0", "DEDUÇÕES DA RECEITA"},
        {"9112.04.3.1.0", "DEDUÇÃO IPTU"},
        {"9112.04.3.2.0", "DEDUÇÃO ITBI"},
    };
    for (const auto& n : nomes)
        s << QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('%1', '%2')")
                 .arg(QString::fromUtf8(n[0]), QString::fromUtf8(n[1]));
    const char* fichas[][5] = {
        {"1", "'1112.04.3.1.0'", "1000", "'01'", "'001'"}, {"2", "'1112.04.3.2.0'", "400", "'02'", "'001'"},
        {"3", "'9112.04.3.1.0'", "-100", "'01'", "'002'"}, {"4", "NULL", "70", "'01'", "'001'"},
        {"5", "'1112.04.3.3.0'", "60", "'02'", "'002'"},   {"6", "'9112.04.3.2.0'", "-100", "'02'", "'001'"},
    };
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD, VINGRUPO, VINCODIGO) "
                 "VALUES (%1, 1, 'N', %2, %3, %4, %5)")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]));
    // Consignments withheld, whose code is an account of the consignments.
    s << QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, VINGRUPO, VINCODIGO) "
        "VALUES (7, 1, 'S', '2188.01.1.1.0', '01', '001')");
    const char* entradas[][3] = {
        {"1", "15.01.2021", "300"},  {"1", "10.02.2021", "200"},  {"2", "05.02.2021", "450"},
        {"3", "10.02.2021", "-80"},  {"4", "10.02.2021", "70"},   {"5", "11.02.2021", "60"},
        {"6", "12.02.2021", "-120"}, {"2", "10.03.2021", "5000"}, {"1", "15.04.2021", "-4550"},
        {"7", "07.02.2021", "250"},
    };
    int id = 0;
    for (const auto& e : entradas)
        s << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, %2, '%3', %4)")
                 .arg(++id)
                 .arg(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]));
    return s;
}

class AnexosReceita : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(orcamento()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    const marovia::report::Document& ultimo() const {
        EXPECT_FALSE(instalacao_->previews.empty());
        return instalacao_->previews.back();
    }

    static RelatorioInstallation* instalacao_;
};

RelatorioInstallation* AnexosReceita::instalacao_ = nullptr;

std::map<QString, Linha> porNivel(const marovia::report::Document& doc) {
    std::map<QString, Linha> r;
    for (const Linha& l :
         linhasDetalhe(doc, {QStringLiteral("NIVEL"), QStringLiteral("NOME"), QStringLiteral("PREVISTO"),
                             QStringLiteral("MES"), QStringLiteral("ATUAL"), QStringLiteral("ARRECADAR")}))
        r[em(l, "NIVEL")] = l;
    return r;
}

TEST_F(AnexosReceita, AnexoIIPrintsEachLevelAndTotalsOnlyFichasWithALevelSevenCode) {
    TdmAnexo_II modulo;
    modulo.DTAINICIO = QStringLiteral("01.02.2021");
    modulo.DTAFIM = QStringLiteral("28.02.2021");
    modulo.imprime();
    const auto& doc = ultimo();
    const auto& p = doc.pages.front();
    EXPECT_EQ(p.textOf(QStringLiteral("Titulo")), QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS"));
    EXPECT_EQ(p.textOf(QStringLiteral("Anexo")), QStringLiteral("ANEXO TC-02"));
    EXPECT_EQ(p.textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE"));
    EXPECT_EQ(p.textOf(QStringLiteral("MesRef")), QStringLiteral("01/02/2021 até 28/02/2021"));

    const auto niveis = porNivel(doc);
    // Level 1 adds up IPTU, ITBI and ISS; the ficha without a code is in no row.
    const Linha& correntes = niveis.at(QStringLiteral("1000.00.0.0.0"));
    EXPECT_EQ(em(correntes, "NOME"), QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_EQ(em(correntes, "PREVISTO"), QStringLiteral("1.460,00"));
    EXPECT_EQ(em(correntes, "MES"), QStringLiteral("710,00"));
    EXPECT_EQ(em(correntes, "ATUAL"), QStringLiteral("1.010,00"));
    EXPECT_EQ(em(correntes, "ARRECADAR"), QStringLiteral("450,00"));
    // Collection above the forecast leaves a negative amount to collect.
    EXPECT_EQ(em(niveis.at(QStringLiteral("1112.04.3.2.0")), "ARRECADAR"), QStringLiteral("-50,00"));
    EXPECT_EQ(em(niveis.at(QStringLiteral("1112.04.3.3.0")), "ARRECADAR"), QString());  // blank when zero
    const Linha& deducoes = niveis.at(QStringLiteral("9000.00.0.0.0"));
    EXPECT_EQ(em(deducoes, "PREVISTO"), QStringLiteral("-200,00"));
    EXPECT_EQ(em(deducoes, "ATUAL"), QStringLiteral("-200,00"));
    EXPECT_FALSE(niveis.count(QString()));

    // Totals: fichas 1, 2, 3, 5 and 6, not the one without a code.
    const auto& fim = doc.pages.back();
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumPrev")), QStringLiteral("1.260,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumMes")), QStringLiteral("510,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumAtual")), QStringLiteral("810,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumArrec")), QStringLiteral("450,00"));
    EXPECT_FALSE(modulo.cdsContas->active());
}

// The revenue levels are those of the budget: an extra-budget ficha adds no
// row to annex II and nothing to the totals of either annex, whatever code
// it carries (here one whose first digit is that of capital revenue).
TEST_F(AnexosReceita, AnExtraBudgetFichaIsNoBudgetRevenueWhateverItsCode) {
    TdmAnexo_II modulo;
    modulo.DTAINICIO = QStringLiteral("01.02.2021");
    modulo.DTAFIM = QStringLiteral("28.02.2021");
    modulo.imprime();
    const auto& doc = ultimo();
    for (const auto& [nivel, linha] : porNivel(doc)) EXPECT_FALSE(nivel.startsWith(u'2')) << nivel.toStdString();
    EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("lblSumMes")), QStringLiteral("510,00"));

    TdmAnexo_VIII comparativo;
    comparativo.DTAINICIO = QStringLiteral("01.02.2021");
    comparativo.DTAFIM = QStringLiteral("28.02.2021");
    comparativo.imprime();
    EXPECT_EQ(ultimo().pages.back().textOf(QStringLiteral("lblSumMes")), QStringLiteral("580,00"));
}

TEST_F(AnexosReceita, AnexoIIFundingFilterReachesEveryLevelAndTheTotals) {
    struct Caso {
        const char* grupo;
        const char* codigo;
        const char* filtro;
        const char* previsto;  // total forecast
        QStringList niveis7;   // level-7 rows printed
    };
    const Caso casos[] = {
        {"",
         "  ",
         "",
         "1.260,00",
         {"1112.04.3.1.0", "1112.04.3.2.0", "1112.04.3.3.0", "9112.04.3.1.0", "9112.04.3.2.0"}},
        {"01", "", " AND RECDIS.VINGRUPO=:VINGRUPO", "900,00", {"1112.04.3.1.0", "9112.04.3.1.0"}},
        {"",
         "001",
         " AND RECDIS.VINCODIGO=:VINCODIGO",
         "1.300,00",
         {"1112.04.3.1.0", "1112.04.3.2.0", "9112.04.3.2.0"}},
        {"02",
         "001",
         " AND RECDIS.VINGRUPO=:VINGRUPO AND RECDIS.VINCODIGO=:VINCODIGO",
         "300,00",
         {"1112.04.3.2.0", "9112.04.3.2.0"}},
        // A quote in a value is a value like any other: no match, no broken statement.
        {"0'1", "", " AND RECDIS.VINGRUPO=:VINGRUPO", "0,00", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grupo);
        SCOPED_TRACE(c.codigo);
        instalacao_->previews.clear();
        TdmAnexo_II modulo;
        modulo.DTAINICIO = QStringLiteral("01.02.2021");
        modulo.DTAFIM = QStringLiteral("28.02.2021");
        modulo.Vingrupo = QString::fromLatin1(c.grupo);
        modulo.Vincodigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(modulo.FiltroVinculo(), QString::fromLatin1(c.filtro));
        EXPECT_EQ(modulo.ComandoNiveis().count(QString::fromLatin1(c.filtro) + QStringLiteral(" GROUP BY")), 7);
        modulo.imprime();
        const auto& doc = ultimo();
        EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("lblSumPrev")), QString::fromUtf8(c.previsto));
        QStringList niveis7;
        for (const auto& [nivel, linha] : porNivel(doc))
            if (nivel.size() == 13 && !nivel.endsWith(QStringLiteral(".0.0"))) niveis7 << nivel;
        EXPECT_EQ(niveis7, c.niveis7);
    }
}

TEST_F(AnexosReceita, AnexoIIWithoutRowsStillPrintsHeaderAndTotals) {
    TdmAnexo_II modulo;
    modulo.DTAINICIO = QStringLiteral("01.02.2021");
    modulo.DTAFIM = QStringLiteral("28.02.2021");
    modulo.Vingrupo = QStringLiteral("99");
    modulo.imprime();
    const auto& doc = ultimo();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE"));
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("lblTotais")), QStringLiteral("TOTAIS"));
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("lblSumArrec")), QStringLiteral("0,00"));
    EXPECT_TRUE(doc.pages[0].itemsNamed(QStringLiteral("NIVEL")).empty());
}

// Each case's line, found by its title, shows the difference columns the
// case gives (blank where it gives none).
template <class Casos>
void esperaDiferencas(const std::vector<Linha>& linhas, const Casos& casos) {
    std::map<QString, Linha> porNome;
    for (const Linha& l : linhas) porNome[em(l, "NOME")] = l;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto l = porNome.find(QString::fromUtf8(c.nome));
        ASSERT_NE(l, porNome.end());
        EXPECT_EQ(em(l->second, "DIFMAIS"), QString::fromUtf8(c.difMais));
        EXPECT_EQ(em(l->second, "DIFMENOS"), QString::fromUtf8(c.difMenos));
    }
}

TEST_F(AnexosReceita, AnexoVIIIDifferenceColumnsFollowTheSignOfTheForecast) {
    TdmAnexo_VIII modulo;
    modulo.DTAINICIO = QStringLiteral("01.02.2021");
    modulo.DTAFIM = QStringLiteral("28.02.2021");
    modulo.imprime();
    const auto& doc = ultimo();
    const auto& p = doc.pages.front();
    EXPECT_EQ(p.textOf(QStringLiteral("Titulo")), QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA"));
    EXPECT_EQ(p.textOf(QStringLiteral("Anexo")), QStringLiteral("ANEXO TC-08"));
    EXPECT_EQ(p.textOf(QStringLiteral("MesRef")), QStringLiteral("01/02/2021 até 28/02/2021"));

    const auto linhas =
        linhasDetalhe(doc, {QStringLiteral("NOME"), QStringLiteral("PREVISTO"), QStringLiteral("MES"),
                            QStringLiteral("ATUAL"), QStringLiteral("DIFMAIS"), QStringLiteral("DIFMENOS")});
    ASSERT_FALSE(linhas.empty());
    // The ficha without a code adds up in a row without a title, first.
    EXPECT_EQ(em(linhas.front(), "NOME"), QString());
    EXPECT_EQ(em(linhas.front(), "PREVISTO"), QStringLiteral("70,00"));

    struct Caso {
        const char* nome;
        const char* difMais;
        const char* difMenos;
    };
    const Caso casos[] = {
        {"IPTU", "", "500,00"},          // below the forecast
        {"ITBI", "50,00", ""},           // above it
        {"ISS", "", ""},                 // exactly the forecast
        {"DEDUÇÃO IPTU", "", "-20,00"},  // deduction -100, collected -80
        {"DEDUÇÃO ITBI", "-20,00", ""},  // deduction -100, collected -120
    };
    esperaDiferencas(linhas, casos);

    // Totals over every ficha, the one without a code included.
    const auto& fim = doc.pages.back();
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumPrev")), QStringLiteral("1.330,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumMes")), QStringLiteral("580,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumAtu")), QStringLiteral("880,00"));
    // Signatures left to right: head of the executive, treasurer, accountant.
    const auto x = [&](const char* nome) { return fim.itemsNamed(QString::fromLatin1(nome)).front()->rect.left(); };
    EXPECT_EQ(fim.textOf(QStringLiteral("nome2")), QStringLiteral("JOSÉ PREFEITO"));
    EXPECT_EQ(fim.textOf(QStringLiteral("cargo3")), QStringLiteral("Tesoureiro"));
    EXPECT_EQ(fim.textOf(QStringLiteral("nome1")), QStringLiteral("ANA CONTADORA"));
    EXPECT_LT(x("nome2"), x("nome3"));
    EXPECT_LT(x("nome3"), x("nome1"));
    EXPECT_FALSE(modulo.cdsReceitas->active());
}

TEST_F(AnexosReceita, AnexoVIIITotalDifferenceGoesToOneColumnByItsSign) {
    struct Caso {
        const char* fim;
        const char* difMais;
        const char* difMenos;
    };
    const Caso casos[] = {
        {"28.02.2021", "0.00", "450,00"},    // forecast above the collection
        {"31.03.2021", "4.550,00", "0.00"},  // collection above the forecast
        {"30.04.2021", "0.00", "0.00"},      // equal
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fim);
        instalacao_->previews.clear();
        TdmAnexo_VIII modulo;
        modulo.DTAINICIO = QStringLiteral("01.02.2021");
        modulo.DTAFIM = QString::fromLatin1(c.fim);
        modulo.imprime();
        const auto& fim = ultimo().pages.back();
        EXPECT_EQ(fim.textOf(QStringLiteral("lblSumDifMais")), QString::fromUtf8(c.difMais));
        EXPECT_EQ(fim.textOf(QStringLiteral("lblSumDifMenos")), QString::fromUtf8(c.difMenos));
    }
}

TEST_F(AnexosReceita, AnexoVIIIRefusesAnUnreadablePeriodBeforeAnyQuery) {
    for (const char* texto : {"", "31.02.2021", "amanhã"}) {
        TdmAnexo_VIII modulo;
        modulo.DTAINICIO = QString::fromUtf8(texto);
        modulo.DTAFIM = QStringLiteral("28.02.2021");
        EXPECT_THROW(modulo.imprime(), marovia::ConvertError) << texto;
    }
    EXPECT_TRUE(instalacao_->previews.empty());
}

// One revenue ficha for each pair of forecast and February collection, each
// of zero, positive and negative: which difference column each line fills,
// with what.
struct Sinal {
    const char* nome;
    const char* previsto;
    const char* arrecadado;
    const char* difMais;
    const char* difMenos;
};
const Sinal kSinais[] = {
    {"NADA PREVISTO NADA ARRECADADO", "0", "0", "", ""},
    // Collected above nothing: above the forecast.
    {"NADA PREVISTO ARRECADADO", "0", "40", "40,00", ""},
    // A deduction collected without a forecast: compared as a deduction.
    {"NADA PREVISTO DEDUZIDO", "0", "-30", "-30,00", ""},
    {"PREVISTO NADA ARRECADADO", "100", "0", "", "100,00"},
    {"PREVISTO ARRECADADO A MAIS", "100", "130", "30,00", ""},
    {"PREVISTO ESTORNADO", "100", "-20", "", "120,00"},
    {"DEDUÇÃO NADA DEDUZIDO", "-100", "0", "", "-100,00"},
    {"DEDUÇÃO DEDUZIDA A MAIS", "-100", "-120", "-20,00", ""},
    {"DEDUÇÃO ESTORNADA", "-100", "10", "", "-110,00"},
};

QStringList sinais() {
    QStringList s;
    int ficha = 0;
    for (const Sinal& c : kSinais) {
        ++ficha;
        const QString codigo = QStringLiteral("1112.04.3.%1.0").arg(ficha);
        s << QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('%1', '%2')")
                 .arg(codigo, QString::fromUtf8(c.nome))
          << QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (%1, 1, 'N', '%2', %3)")
                 .arg(ficha)
                 .arg(codigo, QString::fromLatin1(c.previsto))
          << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, %1, '10.02.2021', %2)")
                 .arg(ficha)
                 .arg(QString::fromLatin1(c.arrecadado));
    }
    return s;
}

// A zero forecast goes by its collection: collected above nothing is above
// the forecast, not a deduction's shortfall; the totals line is that of the
// sums whatever the lines show.
TEST(ComparativoSinais, AnexoVIIIDifferenceColumnOfEachSignOfForecastAndCollection) {
    RelatorioInstallation instalacao(sinais());
    TdmAnexo_VIII modulo;
    modulo.DTAINICIO = QStringLiteral("01.02.2021");
    modulo.DTAFIM = QStringLiteral("28.02.2021");
    modulo.imprime();
    ASSERT_EQ(instalacao.previews.size(), 1u);
    const auto& doc = instalacao.previews.front();
    esperaDiferencas(
        linhasDetalhe(doc, {QStringLiteral("NOME"), QStringLiteral("DIFMAIS"), QStringLiteral("DIFMENOS")}), kSinais);
    // Forecast 0,00 against 10,00 collected.
    const auto& fim = doc.pages.back();
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumPrev")), QStringLiteral("0,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumAtu")), QStringLiteral("10,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumDifMais")), QStringLiteral("10,00"));
    EXPECT_EQ(fim.textOf(QStringLiteral("lblSumDifMenos")), QStringLiteral("0.00"));
}

}  // namespace
