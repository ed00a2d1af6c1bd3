// The revenue, expense and deduction relationships: each mode's rows, the
// entity read whole, the F2 pick, the send flag, and a save that writes
// every change or none.

#include "RegistersFixture.h"
#include "app/UFundo.h"
#include "platform/ui/DBGridEdit.h"
#include "registers/UFLista.h"
#include "registers/UM9.h"

#include <QComboBox>

using marovia::test::MessageRecorder;

namespace {

// Revenue fichas 101 (entity 10) and 102 (entity 100) are extra. Expense fichas 201 and 202 are
// extra too, unlike the fixture's fichas 1 to 3. Ficha 301 is not extra and carries a deduction
// row, which the deduction mode lists.
class CodeRelationshipModes : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute({
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (10, 'DEZ')"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (100, 'CEM')"),
            QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('R1', 'CONSIGNACAO', 'S')"),
            QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('R9', 'DEDUCAO FPM', 'S')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, CODRE, COD_TCE, EXP_TCE) "
                           "VALUES (101, 10, 'S', '21880101', '218810101', 'R1', '10000053', 'S')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, CODRE, COD_TCE, EXP_TCE) "
                           "VALUES (102, 100, 'S', '32370101', 'R1', '10000051', 'N')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, BALCO_TCE, COD_TCE) "
                           "VALUES (201, 10, 'S', '01001', '21880101', '218810101', '20000051')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, RPROC, COD_TCE) "
                           "VALUES (202, 100, 'S', '02001', '32110101', 'S', '20000052')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (301, 10, 'N', 'R9')"),
            QStringLiteral("INSERT INTO RECORC_DEDUCOES (ID, FICHA, CODRE, CODRE_REF) VALUES (1, 301, 'R9', "
                           "'95101000')"),
        });
    }
    // Walks the dataset from first to eof and sorts the fichas, so the comparison does not depend
    // on the form's order. It leaves the cursor at eof, so callers locate a row again before
    // reading it.
    QList<int> fichas(TFM9& f) {
        QList<int> r;
        for (f.dados->first(); !f.dados->eof(); f.dados->next())
            r << f.dados->fieldByName(QStringLiteral("FICHA")).asInteger();
        std::sort(r.begin(), r.end());
        return r;
    }
    // Same prefix rule as in the account tests: the trailing " - " keeps "10" from also matching
    // entity 100.
    void escolhe(TFM9& f, const QString& prefixo) {
        for (int i = 0; i < f.cboEnt->count(); ++i)
            if (f.cboEnt->itemText(i).startsWith(prefixo)) f.cboEnt->setCurrentIndex(i);
        f.BitAplicarClick();
    }
    QString codigo(const QString& sql) const { return inst.value(sql).toString(); }

    RegistersInstallation inst;
    MessageRecorder msgs;
};

}  // namespace

TEST_F(CodeRelationshipModes, RowsOfEachModeAndEntityReadWhole) {
    TFM9 receita(TFM9::Modo::ReceitaExtra);
    mostra(receita);
    EXPECT_EQ(fichas(receita), (QList<int>{101, 102}));
    ASSERT_TRUE(receita.dados->locate(QStringLiteral("FICHA"), 102));
    // BALCOEMP is not among the seeded columns, so this checks a value the form fills in itself.
    EXPECT_EQ(receita.dados->fieldByName(QStringLiteral("BALCOEMP")).asString(), QStringLiteral("45112010000"));
    escolhe(receita, QStringLiteral("10 - "));
    EXPECT_EQ(fichas(receita), QList<int>{101});
    escolhe(receita, QStringLiteral("100 - "));
    EXPECT_EQ(fichas(receita), QList<int>{102});

    TFM9 despesa(TFM9::Modo::DespesaExtra);
    mostra(despesa);
    EXPECT_EQ(fichas(despesa), (QList<int>{201, 202}));
    ASSERT_TRUE(despesa.dados->locate(QStringLiteral("FICHA"), 202));
    EXPECT_EQ(despesa.dados->fieldByName(QStringLiteral("BALCO_TCE")).asString(), QStringLiteral("532200000"));

    TFM9 deducao(TFM9::Modo::Deducao);
    mostra(deducao);
    EXPECT_EQ(fichas(deducao), QList<int>{301});
    // None of the three modes may show a message on opening.
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

// F2 writes the picked code; one refused row keeps the whole save pending;
// after the fix a second save writes both. The flag toggles and comes back.
TEST_F(CodeRelationshipModes, PickAndSaveEveryChangeOrNone) {
    // The trigger refuses COD_TCE 10000099, the value the test later types into ficha 102, so the
    // first save fails on that row.
    inst.refuse(QStringLiteral("RECDIS"), QStringLiteral("COD_TCE"), QStringLiteral("10000099"));
    TFM9 f(TFM9::Modo::ReceitaExtra);
    mostra(f);
    // The list dialog's launcher is swapped for one that runs the search, positions on the wanted
    // code and returns mrOk without showing a window. The original is restored before the save so
    // it is not left changed.
    const auto antes = TFLista::mostra;
    QString escolha;
    TFLista::mostra = [&escolha](TFLista* l) {
        l->BitPesquisarClick();
        l->cdsDados()->locate(QStringLiteral("CODIGO"), escolha);
        return mrOk;
    };
    ASSERT_TRUE(f.dados->locate(QStringLiteral("FICHA"), 101));
    escolha = QStringLiteral("10000060");
    // With the cursor on ficha 101, the F2 pick writes 10000060 into its code.
    f.relaciona();
    ASSERT_TRUE(f.dados->locate(QStringLiteral("FICHA"), 102));
    f.dados->edit();
    f.dados->fieldByName(QStringLiteral("COD_TCE")).setValue(QStringLiteral("10000099"));
    f.dados->post();
    // Toggling the send flag twice must leave EXP_TCE as it was, 'N', which the check after the
    // second save confirms.
    f.alternaEnvio();
    f.alternaEnvio();
    TFLista::mostra = antes;

    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    EXPECT_EQ(codigo(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 101")), QStringLiteral("10000053"));
    // Two changes stay pending, 101's pick and 102's edit. Ficha 101 still holds its old code in
    // the database.
    EXPECT_EQ(f.dados->changeCount(), 2);

    inst.execute({QStringLiteral("DROP TRIGGER TESTE_RECUSA")});
    msgs.clear();
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    EXPECT_EQ(codigo(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 101")), QStringLiteral("10000060"));
    EXPECT_EQ(codigo(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 102")), QStringLiteral("10000099"));
    EXPECT_EQ(codigo(QStringLiteral("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 102")), QStringLiteral("N"));
    // The save only updates rows: the table still holds its three fichas.
    EXPECT_EQ(inst.count(QStringLiteral("RECDIS")), 3);
}

// Opening with fichas that lack a court code saves at once.
TEST_F(CodeRelationshipModes, OpeningSavesWhenCodesAreMissing) {
    // Clearing ficha 201's court code makes the expense mode save as soon as it opens.
    inst.execute({QStringLiteral("UPDATE DESDIS SET COD_TCE = NULL WHERE FICHA = 201")});
    TFM9 f(TFM9::Modo::DespesaExtra);
    mostra(f);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
}
