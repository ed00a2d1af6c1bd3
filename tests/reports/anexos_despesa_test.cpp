// Expense annexes V, VI, IX, XI and XIV over one budget: two units of two
// branches whose bodies share a code, four categories, an extra-budget
// ficha, a commitment whose category differs from its ficha's, a
// reservation, an annulment, split and unsplit payments and liquidations.
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_XI.h"
#include "reports/uDm_Anexo_XIV.h"

namespace {

// Builds the SQL statements that the fixture runs once to set up the shared budget. Each row table
// below lists its columns in the order of the comment above it. Values meant for unquoted
// placeholders carry their own quotes or NULL.
QStringList orcamento() {
    // Two branches each hold a body coded '01', and there are units 01001 and 02001, three
    // categories and two projects. The one action belongs to project 1001, and its name heads the
    // 1001.0001 group of annex IX.
    QStringList s{
        QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('1', 'EXECUTIVO')"),
        QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('2', 'LEGISLATIVO')"),
        QStringLiteral("INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '1', 'GABINETE')"),
        QStringLiteral("INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '2', 'CÂMARA')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE DO PREFEITO')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'CÂMARA MUNICIPAL')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11', 'VENCIMENTOS')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30', 'MATERIAL DE CONSUMO')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.90.52', 'EQUIPAMENTOS')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'CONSTRUÇÃO')"),
        QStringLiteral("INSERT INTO TABACAO (ACAO, PROJATIV, NOME) VALUES ('0001', '1001', 'OBRA DA PRAÇA')"),
    };
    // ficha, branch, unit, category, allocation, extra, classification, project, action
    const char* fichas[][9] = {
        {"1", "1", "01001", "3.1.90.11", "1000", "N", "04.122.0001.2001.0000", "2001", "NULL"},
        {"2", "1", "01001", "3.3.90.30", "500", "N", "04.122.0001.1001.0001", "1001", "'0001'"},
        {"3", "2", "02001", "3.1.90.11", "800", "N", "01.031.0002.2001.0000", "2001", "NULL"},
        {"4", "1", "01001", "3.3.90.30", "300", "S", "04.122.0001.2001.0000", "2001", "NULL"},
        {"5", "1", "01001", "4.4.90.52", "0", "N", "04.122.0001.1001.0001", "1001", "'0001'"},
    };
    // Writes one DESDIS row per ficha, with body '01', unit '001' and function, subfunction and
    // program fixed. %9 goes in unquoted, so the action cell is SQL NULL or the quoted '0001'.
    // Ficha 4 is the extra-budget one ('S') and ficha 5 starts at a 0 allocation.
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, CATEC, DOTAC, EXTRA, "
                 "CFPRO, PROJATIV, ACAO, FUNCAO, SUBFUNCAO, PROGRAMA) VALUES (%1, 1, '%2', '01', '001', "
                 "'%3', '%4', %5, '%6', '%7', '%8', %9, '04', '122', '0001')")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]), QString::fromLatin1(f[5]),
                      QString::fromLatin1(f[6]), QString::fromLatin1(f[7]), QString::fromLatin1(f[8]));
    // Allocation changes, each with its date and signed amount. Ficha 1 gets +100 in February and
    // -50 in March, so its current allocation for March is 1.050,00. Ficha 4 gets +999 in March
    // (1.299,00) and ficha 5 gets +200 in February (200,00).
    const char* alteracoes[][3] = {
        {"1", "2021-02-10", "100"}, {"1", "2021-03-10", "-50"}, {"4", "2021-03-10", "999"}, {"5", "2021-02-20", "200"}};
    // Counter for the DESALD key. .arg(++id) fills %1 first, then the second .arg call fills %2 to
    // %4 in order, so the ids run from 1 to 4.
    int id = 0;
    for (const auto& a : alteracoes)
        s << QStringLiteral(
                 "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (%1, %2, '1', '1', "
                 "'%3', %4)")
                 .arg(++id)
                 .arg(QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2]));
    // pkemp, ficha, number, date, amount, type, category, split, paid on, paid, liquidated on
    const char* empenhos[][11] = {
        {"1", "1", "1", "2021-02-10", "400", "'OR'", "3.1.90.11", "0", "'2021-03-05'", "400", "'2021-02-15'"},
        {"2", "2", "2", "2021-03-10", "300", "'OR'", "3.3.90.39", "1", "NULL", "NULL", "NULL"},
        {"3", "2", "3", "2021-03-11", "-50", "'OR'", "3.3.90.30", "NULL", "NULL", "NULL", "NULL"},
        {"4", "3", "4", "2021-03-02", "250", "'RD'", "3.1.90.11", "NULL", "NULL", "NULL", "NULL"},
        {"5", "4", "5", "2021-03-03", "700", "'OR'", "3.3.90.30", "0", "'2021-03-04'", "700", "'2021-03-04'"},
        {"6", "1", "6", "2021-04-01", "999", "NULL", "3.1.90.11", "0", "NULL", "NULL", "NULL"},
        {"7", "5", "7", "2021-03-15", "150", "NULL", "4.4.90.52", "0", "NULL", "NULL", "NULL"},
        // April: settled on itself, then paid in part by a sub-commitment.
        {"8", "2", "8", "2021-04-05", "90", "'OR'", "3.3.90.30", "1", "NULL", "NULL", "'2021-04-06'"},
    };
    // The first .arg call takes nine values for %1 to %9, and the second fills the %10 and %11
    // left over, the paid amount and the liquidation date. Type, split flag and dates go in
    // unquoted, so "NULL" stays SQL NULL. Commitment 6 is dated April, so no March report counts
    // it. Commitment 4 is the only 'RD' one.
    for (const auto& e : empenhos)
        s << QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, CATEC, SUBEM, DTPAG, VAPAG, "
                 "DTLIQ) VALUES (%1, %2, '%3', '%4', %5, %6, '%7', %8, %9, %10, %11)")
                 .arg(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]),
                      QString::fromLatin1(e[3]), QString::fromLatin1(e[4]), QString::fromLatin1(e[5]),
                      QString::fromLatin1(e[6]), QString::fromLatin1(e[7]), QString::fromLatin1(e[8]))
                 .arg(QString::fromLatin1(e[9]), QString::fromLatin1(e[10]));
    // Commitment 2's sub-commitment is 300 dated 12 March, of which 120 is paid on 20 March. That
    // 120 is the only payment ficha 2 shows for March in annexes V, VI and XI.
    s << QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) VALUES (2, 1, '2021-03-12', "
        "300, '2021-03-20', 120)");
    // Commitment 8's sub-commitment is paid 60 on 8 April. That 60 is ficha 2's April payment in
    // annex VI, while the settled amount stays at commitment 8's own 90.
    s << QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) VALUES (8, 1, '2021-04-07', "
        "60, '2021-04-08', 60)");
    return s;
}

// One RelatorioInstallation built from orcamento() serves every test in the suite, so all tests
// read the same rows.
class AnexosDespesa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(orcamento()); }
    // Deletes the shared installation after the last test and nulls the pointer.
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Empties the collected previews before each test, so each test's check on previews.size()
    // counts only the report it printed.
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexosDespesa::instalacao_ = nullptr;

// Joins the named fields of each printed line with '|', in the order given and blank where empty,
// as the expected strings show. This file passes LinhasVazias::Omitidas.
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Omitidas);
}

TEST_F(AnexosDespesa, AnnexVByUnitAndCategory) {
    TdmAnexo_V v;
    // FormTag 3 and "Março" select March. The expected figures show that the Mes columns take
    // movements dated in March and the Acu columns take those up to its end.
    v.FormTag = 3;
    v.mes = QStringLiteral("Março");
    v.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("Março/2021"));
    const QStringList campos{QStringLiteral("CODLO"),           QStringLiteral("CATEC"),    QStringLiteral("NOMECATEC"),
                             QStringLiteral("DotacaoAtu"),      QStringLiteral("EmpMes"),   QStringLiteral("EmpAcu"),
                             QStringLiteral("SaldoDisponivel"), QStringLiteral("PagosMes"), QStringLiteral("PagosAcu"),
                             QStringLiteral("EmpReserva")};
    EXPECT_EQ(linhas(doc, campos), (QStringList{
                                       QStringLiteral("01001|||||||||"),
                                       QStringLiteral("|3.1.90.11|VENCIMENTOS|1.050,00||400,00|650,00|||"),
                                       QStringLiteral("|||||||400,00|400,00|"),
                                       // The extra-budget ficha of the same unit and category adds nothing.
                                       QStringLiteral("|3.3.90.30|MATERIAL DE CONSUMO|500,00|-50,00|-50,00|550,00|||"),
                                       QStringLiteral("|||||||120,00|120,00|"),
                                       // The commitment's own category, which no ficha of the unit carries.
                                       QStringLiteral("|3.3.90.39|||300,00|300,00|-300,00|||"),
                                       QStringLiteral("|4.4.90.52|EQUIPAMENTOS|200,00|150,00|150,00|50,00|||"),
                                       QStringLiteral("02001|||||||||"),
                                       // A reservation is left out of the committed columns.
                                       QStringLiteral("|3.1.90.11|VENCIMENTOS|800,00|||800,00|||"),
                                       QStringLiteral("|||||||||250,00"),
                                   }));
    // Unit 01001 has an allocation of 1.050+500+200 = 1.750,00 and a month of -50+300+150 =
    // 400,00. It has 800,00 accumulated, a balance of 950,00 and payments of 400+120 = 520,00.
    // Unit 02001 keeps its 800,00, because its 250,00 reservation goes only to EmpReserva.
    EXPECT_EQ(linhas(doc, {QStringLiteral("UnidadeDotacaoAtu"), QStringLiteral("UnidadeEmpMes"),
                           QStringLiteral("UnidadeEmpAcu"), QStringLiteral("UnidadeSaldoDisponivel"),
                           QStringLiteral("UnidadePagosMes"), QStringLiteral("UnidadePagosAcu"),
                           QStringLiteral("UnidadeEmpReserva")}),
              (QStringList{QStringLiteral("1.750,00|400,00|800,00|950,00|||"), QStringLiteral("||||520,00|520,00|"),
                           QStringLiteral("800,00|||800,00|||"), QStringLiteral("||||||250,00")}));
    // Across both units, 1.750+800 = 2.550,00 is allocated, 800,00 committed and 520,00 paid, with
    // the 250,00 reservation kept apart.
    EXPECT_EQ(linhas(doc, {QStringLiteral("GeralDotacaoAtu"), QStringLiteral("GeralEmpAcu"),
                           QStringLiteral("GeralPagosAcu"), QStringLiteral("GeralEmpReserva")}),
              (QStringList{QStringLiteral("2.550,00|800,00||"), QStringLiteral("||520,00|250,00")}));
}

TEST_F(AnexosDespesa, AnnexXIPerFichaWithEveryCommitmentAndTheBudgetPayments) {
    TdmAnexo_XI xi;
    xi.FormTag = 3;
    xi.mes = QStringLiteral("Março");
    xi.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    const QStringList campos{QStringLiteral("CATEC"),      QStringLiteral("DOTAC"),
                             QStringLiteral("SupleMes"),   QStringLiteral("SuplementacaoAcu"),
                             QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"),
                             QStringLiteral("EmpAcu"),     QStringLiteral("SaldoDisponivel"),
                             QStringLiteral("PagosMes"),   QStringLiteral("PagosAcu"),
                             QStringLiteral("RestosPagar")};
    // Rows print per ficha in the order 2, 5, 1, 4, 3. For ficha 2, commitment 2's 300 plus the
    // -50 annulment make 250,00 committed in March, and less the 120,00 paid, 130,00 remains to
    // pay. Ficha 5's +200 is dated February, so it shows only as the accumulated supplement.
    // Unlike in annex V, ficha 3's reservation counts as committed here: 800-250 = 550,00.
    EXPECT_EQ(linhas(doc, campos),
              (QStringList{
                  // Commitment 2 (another category) and its annulment, the split payment.
                  QStringLiteral("3.3.90.30|500,00|0,00|0,00|500,00|250,00|250,00|250,00|120,00|120,00|130,00"),
                  QStringLiteral("4.4.90.52|0,00|0,00|200,00|200,00|150,00|150,00|50,00|0,00|0,00|150,00"),
                  QStringLiteral("3.1.90.11|1.000,00|-50,00|50,00|1.050,00|0,00|400,00|650,00|400,00|400,00|0,00"),
                  // The extra-budget ficha is listed; its payment is not.
                  QStringLiteral("3.3.90.30|300,00|999,00|999,00|1.299,00|700,00|700,00|599,00|0,00|0,00|700,00"),
                  QStringLiteral("3.1.90.11|800,00|0,00|0,00|800,00|250,00|250,00|550,00|0,00|0,00|250,00"),
              }));
    // The current allocations sum to 500+200+1.050+1.299+800 = 3.849,00 and the commitments to
    // 250+150+400+700+250 = 1.750,00. Payments total 120+400 = 520,00 because ficha 4's 700
    // payment is left out.
    EXPECT_EQ(linhas(doc, {QStringLiteral("GeralDotacaoAtu"), QStringLiteral("GeralEmpAcu"),
                           QStringLiteral("GeralPagosAcu")}),
              QStringList{QStringLiteral("3.849,00|1.750,00|520,00")});
    EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("cidade")), QStringLiteral("CIDADE DE TESTE"));
}

TEST_F(AnexosDespesa, AnnexXIVPersonnelPerBodyOfEachBranch) {
    TdmAnexo_XIV xiv;
    xiv.FormTag = 3;
    xiv.mes = QStringLiteral("Março");
    xiv.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    EXPECT_EQ(linhas(doc, {QStringLiteral("ORGAO"), QStringLiteral("NOME"), QStringLiteral("EMP_NO_MES"),
                           QStringLiteral("EMP_ATE_MES"), QStringLiteral("PAG_NO_MES"), QStringLiteral("PAG_ATE_MES")}),
              (QStringList{QStringLiteral("101|GABINETE||400,00|400,00|400,00"),
                           QStringLiteral("201|CÂMARA|250,00|250,00||")}));
    // The month totals 0+250 = 250,00, the year to date 400+250 = 650,00, and payments are 400,00
    // in both.
    EXPECT_EQ(linhas(doc, {QStringLiteral("TotalEMP_NO_MES"), QStringLiteral("TotalEMP_ATE_MES"),
                           QStringLiteral("TotalPAG_NO_MES"), QStringLiteral("TotalPAG_ATE_MES")}),
              QStringList{QStringLiteral("250,00|650,00|400,00|400,00")});
}

TEST_F(AnexosDespesa, AnnexVICreditsCommittedLiquidatedAnnulledAndPaid) {
    TdmAnexo_VI vi;
    vi.FormTag = 3;
    vi.mes = QStringLiteral("Março");
    vi.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    const QStringList primeira{QStringLiteral("FICHA"),         QStringLiteral("DOTAC"),
                               QStringLiteral("SuplePosMes"),   QStringLiteral("SupleNegMes"),
                               QStringLiteral("TotalCreditos"), QStringLiteral("SaldoDisponivel")};
    const QStringList mes{QStringLiteral("EmpMes"), QStringLiteral("LiquidadoMes"), QStringLiteral("EmpAnuMes"),
                          QStringLiteral("PagosMes"), QStringLiteral("RestosPagar")};
    const QStringList ano{QStringLiteral("EmpAcu"), QStringLiteral("LiquidadoAcu"), QStringLiteral("EmpAnuAcu"),
                          QStringLiteral("PagosAcu"), QStringLiteral("PagtoEfetuar")};
    // The three calls read the same printed rows, so entry i of fichas, meses and anos belongs to
    // one ficha. Index 0 is ficha 2 and index 2 is ficha 1.
    const QStringList fichas = linhas(doc, primeira);
    const QStringList meses = linhas(doc, mes);
    const QStringList anos = linhas(doc, ano);
    ASSERT_GE(fichas.size(), 3);
    // Ficha 2: its sub-commitment liquidated in March (no liquidation date on
    // the commitment), an annulment, a split payment.
    EXPECT_EQ(fichas[0], QStringLiteral("2|500,00|0,00|0,00|500,00|250,00"));
    // Of ficha 2's 300,00 committed, 300,00 is liquidated through the sub-commitment dated 12
    // March. The -50,00 annulment has its own column. With 120,00 paid, 300-120 leaves 180,00.
    EXPECT_EQ(meses[0], QStringLiteral("300,00|300,00|-50,00|120,00|180,00"));
    // The year's last column also takes off the annulment: 300-50-120 = 130,00.
    EXPECT_EQ(anos[0], QStringLiteral("300,00|300,00|-50,00|120,00|130,00"));
    // Ficha 1: paid in March without a liquidation in March owes nothing for the month.
    EXPECT_EQ(fichas[2], QStringLiteral("1|1.000,00|0,00|-50,00|1.050,00|650,00"));
    // Ficha 1 was liquidated on 15 February and paid on 5 March. So the month shows the 400,00
    // payment and nothing left to pay, and the year shows 400,00 committed, liquidated and paid.
    EXPECT_EQ(meses[2], QStringLiteral("0,00|0,00|0,00|400,00|0,00"));
    EXPECT_EQ(anos[2], QStringLiteral("400,00|400,00|0,00|400,00|0,00"));
    // Matches annex XI's grand total of current allocations.
    EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("GeralTotalCreditos")), QStringLiteral("3.849,00"));
}

// A commitment settled on itself whose sub-commitment is then paid is
// settled by its own amount in the month of its own settlement date, as the
// settlements view gives it to the court's settlement and payment files.
TEST_F(AnexosDespesa, AnnexVISettlesAsTheSettlementsViewDoes) {
    TdmAnexo_VI vi;
    // Uses FormTag 4 with "Abril", just as 3 goes with "Março" in the other tests.
    vi.FormTag = 4;
    vi.mes = QStringLiteral("Abril");
    vi.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    const QStringList fichas = linhas(doc, {QStringLiteral("FICHA")});
    const QStringList liquidado = linhas(doc, {QStringLiteral("LiquidadoMes"), QStringLiteral("PagosMes")});
    // Finds ficha 2's row by its FICHA text and reads the same index from the second list, which
    // the two ASSERTs keep in range.
    const qsizetype i = fichas.indexOf(QStringLiteral("2"));
    ASSERT_GE(i, 0);
    ASSERT_LT(i, liquidado.size());
    // Commitment 8 settles its own 90,00 on 6 April, and its 60,00 sub-commitment paid on 8 April
    // is the month's payment. Commitment 2's sub-commitment, dated March, stays out.
    EXPECT_EQ(liquidado[i], QStringLiteral("90,00|60,00"));
    // Cross-checks against VIEWLIQ summed over April for ficha 2's commitments. The cast to
    // VARCHAR gives a point decimal, not the report's comma format.
    EXPECT_EQ(instalacao_
                  ->value(QStringLiteral("SELECT CAST(SUM(L.VADEM) AS VARCHAR(20)) FROM VIEWLIQ L "
                                         "INNER JOIN DESPES P ON P.PKEMP = L.PKEMP WHERE P.FICHA = 2 "
                                         "AND L.DATAE BETWEEN '2021-04-01' AND '2021-04-30'"))
                  .toString(),
              QStringLiteral("90.00"));
}

TEST_F(AnexosDespesa, AnnexIXAuthorisedAgainstExecutedUpToTheDate) {
    TdmAnexo_IX ix;
    // Annex IX takes its period as dd.MM.yyyy strings instead of FormTag, and the header still
    // reads Março/2021.
    ix.DTAINICIO = QStringLiteral("01.03.2021");
    ix.DTAFIM = QStringLiteral("31.03.2021");
    ix.mes = QStringLiteral("Março");
    ix.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("Março/2021"));
    // Group lines carry CFPRO and a name, and the lines under them carry the category and amounts.
    // Ficha 4, though flagged extra-budget, sits in Orcamentario with 300+999 = 1.299,00. Ficha 5,
    // opened at 0 and raised by 200, sits in Extraorcamentario. Realizada includes ficha 3's
    // 250,00 reservation, and Diferenca is Total less Realizada, e.g. 1.050-400 = 650,00.
    EXPECT_EQ(linhas(doc, {QStringLiteral("CFPRO"), QStringLiteral("ppVariable1"), QStringLiteral("CATEC"),
                           QStringLiteral("Orcamentario"), QStringLiteral("Extraorcamentario"), QStringLiteral("Total"),
                           QStringLiteral("Realizada"), QStringLiteral("Diferenca")}),
              (QStringList{
                  // The action names a classification that is not "0000" at 18-21.
                  QStringLiteral("04.122.0001.1001.0001|OBRA DA PRAÇA||||||"),
                  QStringLiteral("||3.3.90.30|500,00||500,00|250,00|250,00"),
                  // A ficha opened with no allocation: special credit.
                  QStringLiteral("||4.4.90.52||200,00|200,00|150,00|50,00"),
                  QStringLiteral("04.122.0001.2001.0000|MANUTENÇÃO||||||"),
                  QStringLiteral("||3.1.90.11|1.050,00||1.050,00|400,00|650,00"),
                  QStringLiteral("||3.3.90.30|1.299,00||1.299,00|700,00|599,00"),
                  QStringLiteral("01.031.0002.2001.0000|MANUTENÇÃO||||||"),
                  QStringLiteral("||3.1.90.11|800,00||800,00|250,00|550,00"),
              }));
    // The difference is 3.849,00-1.750,00 = 2.099,00.
    EXPECT_EQ(
        linhas(doc, {QStringLiteral("GeralTotal"), QStringLiteral("GeralRealizada"), QStringLiteral("GeralDiferenca")}),
        QStringList{QStringLiteral("3.849,00|1.750,00|2.099,00")});
}

}  // namespace
