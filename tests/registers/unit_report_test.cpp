// The budget-unit report: a unit's commitments under entities sent with
// another SAGRES code, carried-over ones judged on the working year's
// 1 January; the page model asserted.

#include "RegistersFixture.h"
#include "registers/URelUnidade.h"

#include <QLineEdit>

using marovia::test::MessageRecorder;
namespace report = marovia::report;

namespace {

class UnitReport : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute({
            QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = '201001' WHERE EMPRESA = 1"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO', '201099')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (10, 3, '02001', 'N')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (11, 3, '02001', 'N', "
                           "'32110101')"),
            // Of the year: under the unit's own code (not listed) and under another.
            QStringLiteral(
                "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, VADEM) VALUES (1, 2, 'E1', '02001', 10)"),
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, VADEM) VALUES (2, 10, 'E2', '02001', "
                           "10)"),
            // Carried over: one still owed on 1 January 2026, one paid in 2025.
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, VADEM) VALUES (3, 11, 'R1', '02001', "
                           "50)"),
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, VADEM) VALUES (4, 11, 'R2', '02001', "
                           "70)"),
            QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (4, 1, '2025-06-01', 70)"),
        });
        report::Report::setPreviewHook([this](const report::Document& d) { documento = d; });
    }
    void TearDown() override { report::Report::resetPreviewHook(); }

    RegistersInstallation inst;
    MessageRecorder msgs;
    report::Document documento;
};

}  // namespace

TEST_F(UnitReport, ListsCommitmentsUnderAnotherCode) {
    TfrmRelUnidade f;
    f.edUO->setText(QStringLiteral("02001"));
    f.btnprintClick();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    ASSERT_EQ(documento.pageCount(), 1);
    EXPECT_EQ(documento.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(documento.page.paper, report::PaperSize::Letter);
    const report::Page& p = documento.pages[0];
    QStringList empenhos;
    for (const report::PageItem* i : p.itemsNamed(QStringLiteral("dbEMPENHO"))) empenhos << i->text.trimmed();
    // E1 shares the unit's code: not listed.
    EXPECT_EQ(empenhos, (QStringList{QStringLiteral("E2"), QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(p.textOf(QStringLiteral("varPagina")).contains(QStringLiteral("1")), true);
    // Every other detail row is shaded.
    ASSERT_EQ(p.itemsNamed(QStringLiteral("shpFundo")).size(), 1u);
    EXPECT_DOUBLE_EQ(p.itemsNamed(QStringLiteral("shpFundo"))[0]->rect.top(),
                     p.itemsNamed(QStringLiteral("dbEMPENHO"))[1]->rect.top());
}

// A unit whose commitments all share its code prints the report's blank
// page, titled as the report, not an empty preview.
TEST_F(UnitReport, NothingToListPrintsTheBlankPage) {
    inst.execute({QStringLiteral("DELETE FROM DESSUB"), QStringLiteral("DELETE FROM DESPES WHERE PKEMP > 1")});
    TfrmRelUnidade f;
    f.edUO->setText(QStringLiteral("02001"));
    f.btnprintClick();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    ASSERT_EQ(documento.pageCount(), 1);
    EXPECT_TRUE(documento.pages[0].itemsNamed(QStringLiteral("dbEMPENHO")).empty());
    EXPECT_EQ(documento.pages[0].textOf(QStringLiteral("varPagina")), QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(documento.title, QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual"));
}

TEST_F(UnitReport, UnitCodeMessages) {
    TfrmRelUnidade f;
    f.btnprintClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!")});
    for (const QString& u : {QStringLiteral("x' OR '1'='1"), QStringLiteral(" 02001"), QStringLiteral("99999")}) {
        msgs.clear();
        f.edUO->setText(u);
        f.btnprintClick();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Nenhuma Entidade Localizada para o Código ( ") + u +
                                            QStringLiteral(" )")});
    }
    EXPECT_EQ(documento.pageCount(), 0);
}
