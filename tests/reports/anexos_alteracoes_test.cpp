// Budget change annexes X and XVI: the month and year columns per ficha
// grouped by unit, and the lines of additional credits per run of kinds.
#include "RelatorioFixture.h"

#include "platform/Error.h"
#include "reports/uDm_Anexo_X.h"
#include "reports/uDm_Anexo_XVI.h"

namespace {

// Fichas: 1 and 2 of unit 01001 (branch 1), 3 of unit 02001 (branch 2,
// whose body shares the code 01), 4 changed only in April. Ficha 2 has no
// initial appropriation.
QStringList alteracoes() {
    // Fixed reference rows: two branches whose bodies both use the code 01, two units, two
    // economic categories and one budget law, whose number heads every line of annex XVI.
    QStringList s{
        QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('1', 'EXECUTIVO')"),
        QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('2', 'LEGISLATIVO')"),
        QStringLiteral("INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '1', 'GABINETE')"),
        QStringLiteral("INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '2', 'CÂMARA')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE DO PREFEITO')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'CÂMARA MUNICIPAL')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3390', 'OUTRAS DESPESAS CORRENTES')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4490', 'INVESTIMENTOS')"),
        QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('123/2020', '2020-12-15')"),
    };
    // Each row is FICHA, branch, unit, category and initial appropriation; every ficha is inserted
    // with company 1 and body 01, so only the branch sets ficha 3's body apart.
    const char* fichas[][5] = {{"1", "1", "01001", "3390", "1000"},
                               {"2", "1", "01001", "4490", "0"},
                               {"3", "2", "02001", "3390", "500"},
                               {"4", "1", "01001", "3390", "100"}};
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, DOTAC) "
                 "VALUES (%1, 1, '%2', '01', '%3', '%4', %5)")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]));
    // Each row is FICHA, decree, kind, date and value; kind 7 is the one annex XVI has no name
    // for, and ficha 4's April change falls outside both months tested.
    const char* mudancas[][5] = {
        {"1", "10", "1", "2021-01-15", "100"}, {"1", "17", "2", "2021-01-16", "10"},
        {"1", "18", "1", "2021-01-17", "5"},   {"1", "11", "2", "2021-02-10", "50"},
        {"1", "12", "1", "2021-03-05", "-30"}, {"2", "13", "3", "2021-03-06", "200"},
        {"3", "14", "1", "2021-01-20", "-40"}, {"3", "16", "7", "2021-03-20", "25"},
        {"4", "15", "2", "2021-04-10", "70"},
    };
    // IDs count up from 1 in the order of the rows above, so each change gets its own key.
    int id = 0;
    for (const auto& m : mudancas)
        s << QStringLiteral(
                 "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (%1, %2, '%3', '%4', "
                 "'%5', %6)")
                 .arg(++id)
                 .arg(QString::fromLatin1(m[0]), QString::fromLatin1(m[1]), QString::fromLatin1(m[2]),
                      QString::fromLatin1(m[3]), QString::fromLatin1(m[4]));
    return s;
}

// One installation with these rows serves every test of the suite; SetUp empties its previews so
// each test's check for exactly one preview counts only its own print.
class AnexosAlteracoes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(alteracoes()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexosAlteracoes::instalacao_ = nullptr;

// Fixes the empty-line mode so both annex tests compare printed lines in the same form.
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

TEST_F(AnexosAlteracoes, AnnexXMonthAndYearColumnsGroupedByUnit) {
    const QStringList campos{QStringLiteral("CODLO"),
                             QStringLiteral("FICHA"),
                             QStringLiteral("SUPLEPOSPER"),
                             QStringLiteral("SUPLEPOSATU"),
                             QStringLiteral("SUPLENEGPER"),
                             QStringLiteral("SUPLENEGATU"),
                             QStringLiteral("TotalSUPLEPOSATU"),
                             QStringLiteral("GeralSUPLENEGATU")};
    struct Caso {
        int mes;
        QStringList linhas;
    };
    // Worked sums: in January ficha 1 adds 100 + 10 + 5 = 115 to both supplement columns and ficha
    // 3's -40 shows as 40 reduced. By March ficha 1's year supplement is 115 + 50 = 165, with the
    // month's -30 on the reduction side. The unit totals 165 + 200 = 365, and the grand reduction
    // is 30 + 40 = 70. Ficha 4, changed only in April, prints in neither case.
    const Caso casos[] = {
        // January: the month is the year.
        {1,
         {QStringLiteral("01001|||||||"), QStringLiteral("|1|115,00|115,00||||"), QStringLiteral("||||||115,00|"),
          QStringLiteral("02001|||||||"), QStringLiteral("|3|||40,00|40,00||"), QStringLiteral("||||||0,00|"),
          QStringLiteral("|||||||40,00")}},
        // A ficha with only reductions in the month shows no supplement.
        {3,
         {QStringLiteral("01001|||||||"), QStringLiteral("|1||165,00|30,00|30,00||"),
          QStringLiteral("|2|200,00|200,00||||"), QStringLiteral("||||||365,00|"), QStringLiteral("02001|||||||"),
          QStringLiteral("|3|25,00|25,00||40,00||"), QStringLiteral("||||||25,00|"), QStringLiteral("|||||||70,00")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        // Cleared per case because SetUp runs only once for the whole loop.
        instalacao_->previews.clear();
        TdmAnexo_X x;
        // FormTag carries the month: the values 1 and 3 give the two expected blocks above.
        x.FormTag = c.mes;
        x.mes = QStringLiteral("Mês");
        x.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        EXPECT_EQ(linhas(instalacao_->previews[0], campos), c.linhas);
    }
}

// Only positive changes up to March appear, one line each in date order. Ficha 1's -30, ficha 3's
// -40 and ficha 4's April change are absent, and ficha 2's 200 goes to the special column because
// its initial appropriation is 0.
TEST_F(AnexosAlteracoes, AnnexXVILinesPerRunOfKinds) {
    TdmAnexo_XVI xvi;
    xvi.FormTag = 3;
    xvi.mes = QStringLiteral("Março");
    xvi.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    EXPECT_EQ(linhas(doc, {QStringLiteral("LEI"), QStringLiteral("DECRETO"), QStringLiteral("DTLAN"),
                           QStringLiteral("ppVariable3"), QStringLiteral("SomaVALOR"),
                           QStringLiteral("SomaSUPLEMENTAR"), QStringLiteral("SomaESPECIAL")}),
              (QStringList{
                  // Kinds 1, 2, 1 within January: three lines.
                  QStringLiteral("123/2020|10|15/01/2021|Anulação|100,00|100,00|"),
                  QStringLiteral("123/2020|17|16/01/2021|Excesso|10,00|10,00|"),
                  QStringLiteral("123/2020|18|17/01/2021|Anulação|5,00|5,00|"),
                  QStringLiteral("123/2020|11|10/02/2021|Excesso|50,00|50,00|"),
                  // No initial appropriation: a special credit.
                  QStringLiteral("123/2020|13|06/03/2021|Superávit Financeiro|200,00||200,00"),
                  // A kind outside the table prints its number.
                  QStringLiteral("123/2020|16|20/03/2021|7|25,00|25,00|"),
              }));
    EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("ppVariable2")), QString());
    // The header joins the month name given to mes with the year.
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("Março/2021"));
}

// Neither annex has a month set here; both throw, and the empty preview list shows that neither
// print got as far as a preview.
TEST_F(AnexosAlteracoes, WithoutAMonthNothingIsQueriedOrShown) {
    TdmAnexo_X x;
    EXPECT_THROW(x.imprime(), marovia::Error);
    TdmAnexo_XVI xvi;
    EXPECT_THROW(xvi.imprime(), marovia::Error);
    EXPECT_TRUE(instalacao_->previews.empty());
}

}  // namespace
