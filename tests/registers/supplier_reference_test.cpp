// The supplier send reference: the reference month accepted only as
// "MM.YYYY", and a save that writes every change or none.

#include "RegistersFixture.h"
#include "platform/ui/DBGridEdit.h"
#include "registers/UAcertaFornecedorPI.h"

#include <QComboBox>
#include <QLineEdit>

using marovia::dataset::DataSetState;
using marovia::test::MessageRecorder;

namespace {

// Three suppliers, two in 01.2026 and one in 02.2026. The third name holds an apostrophe, written
// as a doubled quote in the literal, for the filter test.
class SupplierReference : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute({
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('111', '01.2026', 'ALFA')"),
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('222', '01.2026', 'BETA')"),
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('333', '02.2026', "
                           "'GAMA O''BRIEN')"),
        });
        mostra(f);
    }
    // Reads REF straight from the table, so it shows what is stored and ignores changes still
    // pending in cdsFOR. The CPF is pasted into the text, and the tests pass only fixed digit
    // strings.
    QString ref(const char* cpf) const {
        return inst
            .value(QStringLiteral("SELECT REF FROM SAGRES_FORNECEDOR WHERE CPFCNPJ = '%1'").arg(QLatin1String(cpf)))
            .toString();
    }
    // Moves cdsFOR's cursor to that CPF's row and reports whether it was found.
    bool localiza(const char* cpf) { return f.cdsFOR->locate(QStringLiteral("CPFCNPJ"), QString::fromLatin1(cpf)); }

    // Declared before the form, so the installation is built first and destroyed last.
    RegistersInstallation inst;
    MessageRecorder msgs;
    TfrmAcertaFornecedorPI f;
};

}  // namespace

TEST_F(SupplierReference, ReferenceMustBeAMonth) {
    const QString invalida = QStringLiteral("Referência Inválida!");
    // Empty text, month 13, a one-digit month, a slash separator and a two-digit year: each must
    // give exactly the invalid-reference message and leave no pending change.
    for (const QString& texto : {QString(), QStringLiteral("13.2026"), QStringLiteral("5.2026"),
                                 QStringLiteral("05/2026"), QStringLiteral("05.26")}) {
        msgs.clear();
        f.cboAno->setEditText(texto);
        f.BitAlterarClick();
        EXPECT_EQ(msgs.texts(), QStringList{invalida}) << texto.toStdString();
        EXPECT_EQ(f.cdsFOR->changeCount(), 0);
    }
    // Typed in the grid: refused, the row stays in edit, nothing posted.
    ASSERT_TRUE(localiza("111"));
    // The same rule on the grid path: postRow returns false, the message appears and the row stays
    // in Edit. cancel then discards the edit so the next steps start clean.
    f.cdsFOR->edit();
    f.cdsFOR->fieldByName(QStringLiteral("REF")).setValue(QStringLiteral("00.2026"));
    msgs.clear();
    EXPECT_FALSE(f.DBGrid1->postRow());
    EXPECT_EQ(msgs.texts(), QStringList{invalida});
    EXPECT_EQ(f.cdsFOR->state(), DataSetState::Edit);
    f.cdsFOR->cancel();

    msgs.clear();
    // Padded but valid, this is accepted silently and queues one change for each of the three
    // listed rows.
    f.cboAno->setEditText(QStringLiteral(" 03.2027 "));
    f.BitAlterarClick();
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(f.cdsFOR->changeCount(), 3);
    // Voltar leaves the table as it was.
    f.btncancelarClick();
    EXPECT_EQ(ref("111"), QStringLiteral("01.2026"));
}

// The filter binds its texts and "Alterar Todas" changes only the rows listed.
TEST_F(SupplierReference, FilterAndAlterAll) {
    // The apostrophe in the filter is matched as text and finds the one supplier named with it.
    f.edNome->setText(QStringLiteral("O'BRIEN"));
    f.BitAplicarClick();
    EXPECT_EQ(f.cdsFOR->recordCount(), 1);
    f.edNome->setText(QStringLiteral("x' OR '1'='1"));
    f.BitAplicarClick();
    EXPECT_EQ(f.cdsFOR->recordCount(), 0);
    // The name filter is cleared so that only the CPF part "22" filters, which lists supplier
    // '222' alone.
    f.edNome->clear();
    f.edCPF->setText(QStringLiteral("22"));
    f.BitAplicarClick();
    ASSERT_EQ(f.cdsFOR->recordCount(), 1);
    // Index 5 is "06.2026", the value later read back for '222'.
    f.cboAno->setCurrentIndex(5);
    f.BitAlterarClick();
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    EXPECT_EQ(ref("222"), QStringLiteral("06.2026"));
    // '111' was not listed, so "Alterar Todas" left its reference alone.
    EXPECT_EQ(ref("111"), QStringLiteral("01.2026"));
}

// One refused row: announced, nothing written, every edit still pending, no
// success; once the refusal is gone a second Salvar writes them all.
TEST_F(SupplierReference, RefusedRowKeepsTheWholeSavePending) {
    // Only the row named BETA (CPF '222') is refused. '111' is edited too, to show that an
    // accepted row is not written alone.
    inst.refuse(QStringLiteral("SAGRES_FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("BETA"));
    for (const char* cpf : {"111", "222"}) {
        ASSERT_TRUE(localiza(cpf));
        f.cdsFOR->edit();
        f.cdsFOR->fieldByName(QStringLiteral("REF")).setValue(QStringLiteral("04.2026"));
        f.cdsFOR->post();
    }
    // One message carrying the refusal text, and neither row stored. Both edits are still pending,
    // so nothing was lost.
    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    EXPECT_EQ(ref("111"), QStringLiteral("01.2026"));
    EXPECT_EQ(ref("222"), QStringLiteral("01.2026"));
    EXPECT_EQ(f.cdsFOR->changeCount(), 2);

    // TESTE_RECUSA is the trigger inst.refuse created. Dropping it lets the same pending changes
    // go through on the second save.
    inst.execute({QStringLiteral("DROP TRIGGER TESTE_RECUSA")});
    msgs.clear();
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    EXPECT_EQ(ref("111"), QStringLiteral("04.2026"));
    EXPECT_EQ(ref("222"), QStringLiteral("04.2026"));
    EXPECT_EQ(f.cdsFOR->changeCount(), 0);
}
