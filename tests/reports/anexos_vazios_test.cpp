// Annexes over a year without movement: the ones that say so on the page,
// and the blank reports that still print their header and totals.
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_XVI.h"
#include "reports/uDm_Anexo_XVII.h"

namespace {

TEST(AnexosVazios, EmptyYearPrintsTheNoMovementNoteOrABlankReport) {
    RelatorioInstallation instalacao({QStringLiteral("INSERT INTO PARAMORC (LEI) VALUES ('1')")});
    {
        TdmAnexo_XVII xvii;
        xvii.DTAINICIO = QStringLiteral("01.03.2021");
        xvii.DTAFIM = QStringLiteral("31.03.2021");
        xvii.imprime();
    }
    {
        TdmAnexo_XVI xvi;
        xvi.FormTag = 3;
        xvi.imprime();
    }
    {
        TdmAnexo_IX ix;
        ix.DTAFIM = QStringLiteral("31.03.2021");
        ix.mes = QStringLiteral("Março");
        ix.imprime();
    }
    ASSERT_EQ(instalacao.previews.size(), 3u);
    EXPECT_EQ(instalacao.previews[0].pages[0].textOf(QStringLiteral("ppVariable1")),
              QStringLiteral("Sem Movimento no Período"));
    EXPECT_EQ(instalacao.previews[1].pages[0].textOf(QStringLiteral("ppVariable2")),
              QStringLiteral("Sem Movimento no Período"));
    const auto& ix = instalacao.previews[2].pages[0];
    EXPECT_EQ(ix.textOf(QStringLiteral("Titulo")), QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA"));
    EXPECT_EQ(ix.textOf(QStringLiteral("nome1")), QStringLiteral("ANA CONTADORA"));
}

}  // namespace
