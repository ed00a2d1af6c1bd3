// The pension contributions register: rows created once and only where they
// lack, each row saved by its own key, and saves that write both tables or
// neither.

#include "RegistersFixture.h"
#include "registers/UContrPrev.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using marovia::dataset::ClientDataSet;
using marovia::test::MessageRecorder;
using marovia::ui::Answer;

namespace {

// Members are built in declaration order, so the installation exists before the form is
// constructed in f and shown in SetUp.
class PensionContributions : public ::testing::Test {
protected:
    void SetUp() override {
        // Adds entity 2 beside entity 1 so that tests can compare or delete one entity's rows
        // while the other's stay.
        inst.execute({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')")});
        mostra(f);
    }
    // Counts rows of a table through the installation; where is raw SQL text such as "WHERE
    // EMPRESA = 1", or empty for the whole table.
    int linhas(const QString& tabela, const QString& where = {}) const { return inst.count(tabela, where); }
    // Filtrar for an entity and month (1-based), answering the creation question.
    void filtra(int empresa, int mes, Answer resposta = Answer::Yes) {
        // The answer is queued before the click because the creation question is asked inside
        // btnFiltrarClick.
        msgs.queueAnswer(resposta);
        f.edEmpresa->setText(QString::number(empresa));
        // The combo is 0-based: March, mes 3, selects index 2.
        f.cboMesSAGRES->setCurrentIndex(mes - 1);
        f.btnFiltrarClick();
    }
    // Types an amount into the current month's row of that regime and payroll.
    void digita(ClientDataSet* cds, int regime, int folha, const char* campo, double valor) {
        // Posts any pending edit first so that locate can move off the current row.
        if (cds->state() != marovia::dataset::DataSetState::Browse) cds->post();
        // ASSERT inside a void helper returns from the helper only; the calling test goes on, with
        // a failure recorded.
        ASSERT_TRUE(cds->locate(QStringLiteral("TPREGIME;TPFOLHA"), {regime, folha}));
        cds->edit();
        cds->fieldByName(QString::fromLatin1(campo)).setValue(valor);
        cds->post();
    }

    RegistersInstallation inst;
    MessageRecorder msgs;
    TFrmContrPrev f;
};

}  // namespace

TEST_F(PensionContributions, CreationOnceAndOnlyWhereMissing) {
    // Answering No to the creation question creates nothing and leaves the form out of editing.
    filtra(1, 3, Answer::No);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP")), 0);
    EXPECT_FALSE(f.editando());

    msgs.clear();
    filtra(1, 3);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.startsWith(QStringLiteral("Não existem informações cadastradas para a entidade: 1")));
    // 48 rows per table equals 4 rows per month, the count the loaded month shows, times 12
    // months.
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE EMPRESA = 1")), 48);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS"), QStringLiteral("WHERE EMPRESA = 1")), 48);
    EXPECT_TRUE(f.editando());
    EXPECT_EQ(f.cdsMAROVIA_CPP->recordCount(), 4);
    // Cancel leaves the created rows in place; the next filter finds them.
    f.BitCancelarClick();

    // One table left partial: only its missing rows come back, typed amounts stay.
    inst.execute({QStringLiteral("UPDATE MAROVIA_CPP SET VLDEVIDO = 77 WHERE EMPRESA = 1 AND MES = '05'"),
                  QStringLiteral("DELETE FROM MAROVIA_CPS WHERE EMPRESA = 1 AND MES = '03'")});
    msgs.clear();
    filtra(1, 3);
    // One message again: CPS still lacks rows, so the creation question is asked.
    EXPECT_EQ(msgs.count(), 1);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE EMPRESA = 1")), 48);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS"), QStringLiteral("WHERE EMPRESA = 1")), 48);
    // The four May rows keep 77, so filling in the missing rows never rewrites rows that exist.
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE VLDEVIDO = 77")), 4);
}

// A creation that fails half-way leaves no row of the entity.
TEST_F(PensionContributions, InterruptedCreationLeavesNothing) {
    // Creation is refused once it reaches the CPS December rows, after earlier rows have been
    // written; nothing of either table may remain.
    inst.refuse(QStringLiteral("MAROVIA_CPS"), QStringLiteral("MES"), QStringLiteral("12"));
    filtra(1, 1);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP")), 0);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS")), 0);
    EXPECT_FALSE(f.editando());
}

// Saving one entity's month touches that entity's rows of that month only,
// though every entity starts with identical zero rows.
TEST_F(PensionContributions, SaveTouchesOnlyItsOwnRows) {
    // Entity 2 is created and cancelled first, so both entities hold identical zero rows when
    // entity 1's month is saved.
    filtra(2, 3);
    f.BitCancelarClick();
    filtra(1, 3);
    ASSERT_TRUE(f.editando());
    digita(f.cdsMAROVIA_CPP, 1, 1, "VLDEVIDO", 1234.5);
    digita(f.cdsMAROVIA_CPS, 1, 1, "VLRETIDO", 99);
    msgs.clear();
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_FALSE(f.editando());
    // Across every entity and month exactly one CPP row changed: the typed one.
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE VLDEVIDO <> 0")), 1);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"),
                     QStringLiteral("WHERE VLDEVIDO = 1234.5 AND EMPRESA = 1 AND MES = '03' AND TPREGIME = 1 AND "
                                    "TPFOLHA = 1")),
              1);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS"), QStringLiteral("WHERE VLRETIDO <> 0")), 1);
}

// A refused row, or a month holding one row twice: announced, neither table
// written, the edits kept for another Salvar; no success.
TEST_F(PensionContributions, RefusedSaveWritesNeitherTable) {
    // Rows are created and the form cancelled first, so the later filter loads existing rows and
    // asks nothing.
    filtra(1, 3);
    f.BitCancelarClick();
    // The trigger refuses any CPS update that sets VLRETIDO to 13, which the CPS amount typed
    // below does.
    inst.execute({QStringLiteral("CREATE EXCEPTION E_TESTE_RECUSA 'Recusado pelo teste'"),
                  QStringLiteral("CREATE TRIGGER TESTE_RECUSA FOR MAROVIA_CPS BEFORE UPDATE AS BEGIN "
                                 "IF (NEW.VLRETIDO = 13) THEN EXCEPTION E_TESTE_RECUSA; END")});
    filtra(1, 3);
    digita(f.cdsMAROVIA_CPP, 2, 1, "VLBASECALC", 500);
    digita(f.cdsMAROVIA_CPS, 2, 1, "VLRETIDO", 13);
    msgs.clear();
    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    // The CPP edit, which needs no refusal, is not written either: both tables are saved together
    // or not at all.
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE VLBASECALC <> 0")), 0);
    // Both edits stay pending, one per dataset, so the next Salvar can resend them without
    // retyping.
    EXPECT_EQ(f.cdsMAROVIA_CPP->changeCount() + f.cdsMAROVIA_CPS->changeCount(), 2);

    inst.execute({QStringLiteral("DROP TRIGGER TESTE_RECUSA")});
    msgs.clear();
    // After the trigger is dropped, the same pending edits are saved on the retry.
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE VLBASECALC = 500")), 1);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS"), QStringLiteral("WHERE VLRETIDO = 13")), 1);

    // A row present twice (left by older versions) is not saved blindly.
    inst.execute(
        {QStringLiteral("INSERT INTO MAROVIA_CPP (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, MES, EMPRESA, "
                        "VLDEVIDO) VALUES (1, 'RGPS', 2, 'Folha 13 salário', '03', 1, 0)")});
    // The inserted row duplicates regime 1, payroll 2, month 03, entity 1, so this month holds
    // that key twice.
    filtra(1, 3);
    // Drops whatever edit state the filter left before the first row is edited.
    f.cdsMAROVIA_CPP->cancel();
    f.cdsMAROVIA_CPP->first();
    f.cdsMAROVIA_CPP->edit();
    f.cdsMAROVIA_CPP->fieldByName(QStringLiteral("VLDEVIDO")).setValue(8);
    ASSERT_EQ(f.cdsMAROVIA_CPP->fieldByName(QStringLiteral("TPFOLHA")).asInteger(), 1);
    f.cdsMAROVIA_CPP->post();
    // Locates one of the two duplicate rows by regime and payroll.
    ASSERT_TRUE(f.cdsMAROVIA_CPP->locate(QStringLiteral("TPREGIME;TPFOLHA"), {1, 2}));
    f.cdsMAROVIA_CPP->edit();
    f.cdsMAROVIA_CPP->fieldByName(QStringLiteral("VLDEVIDO")).setValue(9);
    f.cdsMAROVIA_CPP->post();
    msgs.clear();
    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_NE(msgs.last().text, QStringLiteral("Alteração Salva Com Sucesso!"));
    // Neither amount reaches the table: the duplicate key blocks the whole save.
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE VLDEVIDO IN (8, 9)")), 0);
}

TEST_F(PensionContributions, MonthEntityAndDelete) {
    f.edEmpresa->setText(QStringLiteral("1"));
    f.btnFiltrarClick();
    // Filtering with no month chosen reports the missing month under the caption "Erro".
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Antes de filtrar um registro é necessário informar o MÊS!")});
    EXPECT_EQ(msgs.last().caption, QStringLiteral("Erro"));
    // An empty text, a text carrying SQL, and an unknown entity 77 are each refused the same way.
    for (const QString& e : {QString(), QStringLiteral("1 OR 1=1"), QStringLiteral("77")}) {
        msgs.clear();
        f.cboMesSAGRES->setCurrentIndex(0);
        f.edEmpresa->setText(e);
        f.btnFiltrarClick();
        EXPECT_EQ(msgs.texts(),
                  QStringList{QStringLiteral("Antes de filtrar um registro é necessário informar a ENTIDADE!")});
    }
    filtra(1, 1);
    // While a month is loaded the filter controls are locked and delete is enabled; cancel unlocks
    // filtering.
    EXPECT_FALSE(f.btnFiltrar->isEnabled());
    EXPECT_FALSE(f.edEmpresa->isEnabled());
    EXPECT_TRUE(f.btnDelete->isEnabled());
    f.BitCancelarClick();
    EXPECT_TRUE(f.btnFiltrar->isEnabled());
    filtra(2, 1);
    // Confirms the delete; only entity 2's rows go, and entity 1 keeps its 48.
    msgs.queueAnswer(Answer::Yes);
    f.btnDeleteClick();
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE EMPRESA = 2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPS"), QStringLiteral("WHERE EMPRESA = 2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("MAROVIA_CPP"), QStringLiteral("WHERE EMPRESA = 1")), 48);
}
