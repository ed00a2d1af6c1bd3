// Annex III: the goals of the bimester against the collection per code,
// totals that add only the printed lines, null goals as zero, and the
// summary of the bimesters with its running difference.
#include "IndexKeptOut.h"
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_III.h"

namespace {

// Goals: the category 1000.00.00.00 (its goals on the row too), children
// 1100.00.0.0.0 (January to April, later months null) and 1200.00.0.0.0
// (March only, April null). Collections of 1100 (ficha 1): 1000 on 1 January,
// 100 on 2 January, 200 in February, 300 in March, 400 in April; 1200
// (ficha 2): 50 in February; an extra-budget ficha with a code of 1100: 70
// in February, which is no budget revenue and so counts nowhere.
QStringList metas() {
    return {
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00.00', 'RECEITAS CORRENTES')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1100.00.0.0.0', 'IMPOSTOS')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1200.00.0.0.0', 'CONTRIBUIÇÕES')"),
        QStringLiteral("INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, "
                       "VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES ('1000.00.00.00', 5000, "
                       "100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100)"),
        QStringLiteral("INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) "
                       "VALUES ('1100.00.0.0.0', 3000, 100, 100, 150, 150)"),
        QStringLiteral("INSERT INTO PREREC (CODRE, TOTAL, VMARCO) VALUES ('1200.00.0.0.0', 1000, 50)"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (1, 1, 'N', '1112.04.3.1.0')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (2, 1, 'N', '1213.00.0.0.0')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (3, 1, 'S', '1112.04.3.2.0')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-01-01', 1000)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2021-01-02', 100)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 1, '2021-02-15', 200)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 1, '2021-03-10', 300)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 1, '2021-04-10', 400)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (6, 2, '2021-02-20', 50)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (7, 3, '2021-02-05', 70)"),
    };
}

QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

TEST(AnexoIII, SecondBimesterRowsTotalsAndSummary) {
    RelatorioInstallation instalacao(metas());
    TdmAnexo_III iii;
    iii.FormTag = 2;
    iii.imprime();
    ASSERT_EQ(instalacao.previews.size(), 1u);
    const auto& doc = instalacao.previews[0];
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("2º Bimestre de 2021"));
    EXPECT_EQ(linhas(doc, {QStringLiteral("CODRE"), QStringLiteral("PREVISTO"), QStringLiteral("ppDBText2"),
                           QStringLiteral("ARRECBIM"), QStringLiteral("DIFBIM"), QStringLiteral("METAANO"),
                           QStringLiteral("ARRECANO"), QStringLiteral("DIFANO")}),
              (QStringList{
                  // A category prints its code and name alone.
                  QStringLiteral("1000.00.00.00|||||||"),
                  QStringLiteral("|||||||"),
                  QStringLiteral("1100.00.0.0.0|3.000,00|300,00|700,00|400,00|||"),
                  QStringLiteral("|||||500,00|2.000,00|1.500,00"),
                  QStringLiteral("1200.00.0.0.0|1.000,00|50,00|0,00|(50,00)|||"),
                  QStringLiteral("|||||50,00|50,00|0,00"),
              }));
    // Each total is the sum of the lines above it.
    EXPECT_EQ(
        linhas(doc, {QStringLiteral("TotalPrevisto"), QStringLiteral("ppDBCalc2"), QStringLiteral("TotalArrecBim"),
                     QStringLiteral("TotalDifBim"), QStringLiteral("TotalMetaAno"), QStringLiteral("TotalArrecAno"),
                     QStringLiteral("TotalDifAno")}),
        (QStringList{QStringLiteral("4.000,00|350,00|700,00|350,00|||"),
                     QStringLiteral("||||550,00|2.050,00|1.500,00")}));
    // The summary: the first bimester from 2 January without the extra-budget
    // entry; its goals are the same codes' as the main "Meta Bimestre".
    EXPECT_EQ(linhas(doc, {QStringLiteral("BIMESTRE"), QStringLiteral("METABIM1"), QStringLiteral("ARRECBIM1"),
                           QStringLiteral("DIFERENCA"), QStringLiteral("ppVariable3")}),
              (QStringList{QStringLiteral("1º Bimestre|200,00|350,00|150,00|150,00"),
                           QStringLiteral("2º Bimestre|350,00|700,00|350,00|500,00")}));
    EXPECT_EQ(linhas(doc, {QStringLiteral("ResumoMeta"), QStringLiteral("ResumoArrecadado"),
                           QStringLiteral("ppDBCalc10"), QStringLiteral("ppVariable5")}),
              QStringList{QStringLiteral("550,00|1.050,00|500,00|500,00")});
}

// The summary reads each bimester's receipts once by the date index, the
// receipt's ficha kept out of its index: every bimester's collection is the
// one of the ficha compared as it stands (an undated receipt counts nowhere).
TEST(AnexoIII, SummaryWithTheFichaKeptOutOfTheIndexFindsTheSameCollections) {
    RelatorioInstallation instalacao(
        metas() << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (8, 1, NULL, 9000)"));
    testsupport::StatementLog log;
    TdmAnexo_III iii;
    iii.FormTag = 2;
    iii.imprime();
    log.stop();
    const auto mantidas = log.keepingColumnsOut();
    ASSERT_EQ(mantidas.size(), 1);
    const QStringList linhas = testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, mantidas[0]);
    // 100 + 200 + 50 of the first bimester, not the 1st of January's 1000.
    EXPECT_EQ(linhas,
              QStringList({QStringLiteral("1º Bimestre|200.00|350.00"), QStringLiteral("2º Bimestre|350.00|700.00")}));
}

TEST(AnexoIII, BimesterBounds) {
    EXPECT_EQ(TdmAnexo_III::InicioBimestre(1, 2024), QDate(2024, 1, 2));
    EXPECT_EQ(TdmAnexo_III::FimBimestre(1, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(TdmAnexo_III::InicioBimestre(6, 2021), QDate(2021, 11, 1));
    EXPECT_EQ(TdmAnexo_III::FimBimestre(6, 2021), QDate(2021, 12, 31));
}

}  // namespace
