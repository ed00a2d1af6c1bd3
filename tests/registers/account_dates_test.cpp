// The bank accounts' sending dates: the entity read whole from the combo,
// "Alterar Todas" on the listed accounts, and a save that writes every
// change or none.

#include "RegistersFixture.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/ui/DBGridEdit.h"
#include "registers/UContaContabilPI.h"
#include "registers/UContaCorrentePI.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

using marovia::test::MessageRecorder;

namespace {

class AccountDates : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute({
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (10, 'FUNDO DEZ')"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (100, 'FUNDO CEM')"),
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES ('A1', 10, '001', '111111')"),
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES ('B1', 100, '001', '111111')"),
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES ('B2', 100, '104', '111111')"),
        });
        mostra(f);
    }
    // Reads the committed sending date straight from the database, not from the form's pending
    // rows, so each check sees only what a save wrote. A NULL date comes back as an invalid QDate.
    QDate data(const char* conta) const {
        return inst.value(QStringLiteral("SELECT DT_INSERIR FROM DESCON WHERE CONTA = '%1'").arg(QLatin1String(conta)))
            .toDate();
    }
    // Selects the combo entry whose text starts with the prefix, then applies it. The trailing " -
    // " in the prefixes matters: "10" alone would also match "100 - FUNDO CEM", and since the last
    // match wins, entity 100 would be chosen.
    void escolhe(const QString& prefixo) {
        for (int i = 0; i < f.cboEnt->count(); ++i)
            if (f.cboEnt->itemText(i).startsWith(prefixo)) f.cboEnt->setCurrentIndex(i);
        f.BitAplicarClick();
    }

    // Members are built in declaration order, so the installation and its data module exist before
    // the form that reads them. They are destroyed in reverse, the form first.
    RegistersInstallation inst;
    MessageRecorder msgs;
    TfrmContaCorrentePI f;
};

}  // namespace

// Entity 10 lists only A1 and entity 100 lists B1 and B2. If the code were cut to its first
// characters, 100 would read as 10.
TEST_F(AccountDates, EntityCodeIsReadWhole) {
    EXPECT_EQ(f.cboEnt->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
    EXPECT_EQ(f.cdsConta->recordCount(), 3);
    escolhe(QStringLiteral("10 - "));
    EXPECT_EQ(f.cdsConta->recordCount(), 1);
    escolhe(QStringLiteral("100 - "));
    EXPECT_EQ(f.cdsConta->recordCount(), 2);

    // The first "Alterar Todas" runs with no date entered and gets a single refusal. The second
    // applies the date to the accounts listed now, entity 100's two, so A1 keeps no date after the
    // save.
    msgs.clear();
    f.BitAlterarClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data Inválida!")});
    f.EvDateEdit1->setDateValue(DateToDays(QDate(2026, 4, 1)));
    f.BitAlterarClick();
    f.btnOKClick();
    EXPECT_EQ(msgs.last().text, QStringLiteral("Informações Salvas Com Sucesso!"));
    EXPECT_EQ(data("B1"), QDate(2026, 4, 1));
    EXPECT_EQ(data("B2"), QDate(2026, 4, 1));
    EXPECT_FALSE(data("A1").isValid());
}

// The trigger refuses only B2, the one account on bank 104. The save must then commit none of the
// three rows and leave every change pending.
TEST_F(AccountDates, RefusedRowKeepsTheWholeSavePending) {
    inst.refuse(QStringLiteral("DESCON"), QStringLiteral("BANCO"), QStringLiteral("104"));
    f.EvDateEdit1->setDateValue(DateToDays(QDate(2026, 2, 1)));
    f.BitAlterarClick();
    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    for (const char* conta : {"A1", "B1", "B2"}) EXPECT_FALSE(data(conta).isValid()) << conta;
    // Three changes are pending because no entity was picked, so the listing held all three
    // accounts when the date was applied.
    EXPECT_EQ(f.cdsConta->changeCount(), 3);

    // After the trigger is dropped, a second save with no new edits commits the changes kept from
    // the refused save.
    inst.execute({QStringLiteral("DROP TRIGGER TESTE_RECUSA")});
    msgs.clear();
    f.btnOKClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    for (const char* conta : {"A1", "B1", "B2"}) EXPECT_EQ(data(conta), QDate(2026, 2, 1)) << conta;
}

// The chart-account twin: the filter compares values (an account prefix, a
// date strictly after the one given) and "Corrigir Datas" moves January's
// dates to the 1st.
TEST(ChartAccountDates, FilterAndJanuaryFix) {
    RegistersInstallation inst;
    MessageRecorder msgs;
    inst.execute({
        QStringLiteral("INSERT INTO CONPLA_VOLM (BALCO, EMPRESA, TITCO, DT_INSERIR) VALUES ('111101', 1, 'CAIXA', "
                       "'2026-01-20')"),
        QStringLiteral("INSERT INTO CONPLA_VOLM (BALCO, EMPRESA, TITCO, DT_INSERIR) VALUES ('111102', 1, 'BANCO', "
                       "'2026-03-01')"),
        QStringLiteral("INSERT INTO CONPLA_VOLM (BALCO, EMPRESA, TITCO, DT_INSERIR) VALUES ('211101', 2, 'FORN', "
                       "'2026-03-02')"),
    });
    TfrmContaContabilPI f;
    mostra(f);
    // The listing shows CONTA, not the raw BALCO: row '111101' appears as "11110101".
    ASSERT_EQ(f.cdsConta->recordCount(), 3);
    EXPECT_EQ(f.cdsConta->fieldByName(QStringLiteral("CONTA")).asString(), QStringLiteral("11110101"));
    struct Caso {
        QString conta;
        QDate depois;
        int linhas;
    };
    // A prefix of 1111 keeps the two 1111 accounts. Only the 2026-03-02 row is strictly after
    // 2026-03-01. Prefix and date together keep 111102, since 03-01 is after 01-20. The quoted
    // text is compared as a value and matches nothing. Empty filters list all three rows.
    const Caso casos[] = {
        {QStringLiteral("1111"), QDate(), 2},
        {QString(), QDate(2026, 3, 1), 1},
        {QStringLiteral("1111"), QDate(2026, 1, 20), 1},
        {QStringLiteral("1' OR '1'='1"), QDate(), 0},
        {QString(), QDate(), 3},
    };
    for (const Caso& c : casos) {
        f.edConta->setText(c.conta);
        f.edData->setDateValue(c.depois.isValid() ? DateToDays(c.depois) : EmptyDate);
        f.BitFiltrarClick();
        EXPECT_EQ(f.cdsConta->recordCount(), c.linhas) << c.conta.toStdString();
    }
    // Only the January date, 2026-01-20, moves to the 1st. The March row is checked to show it
    // stays unchanged.
    f.BitCorrigirClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Foi Corrigido as Datas Anteriores à 31/01/2026")});
    EXPECT_EQ(inst.value(QStringLiteral("SELECT DT_INSERIR FROM CONPLA_VOLM WHERE BALCO = '111101'")).toDate(),
              QDate(2026, 1, 1));
    EXPECT_EQ(inst.value(QStringLiteral("SELECT DT_INSERIR FROM CONPLA_VOLM WHERE BALCO = '111102'")).toDate(),
              QDate(2026, 3, 1));
}
