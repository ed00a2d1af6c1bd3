// The re-send adjustments: each moves one row to the first day of the
// chosen month, only the row its key names, with the key and the month bound.

#include "RegistersFixture.h"
#include "app/UFundo.h"
#include "registers/UAcerto.h"
#include "registers/UCosulta.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

using marovia::test::MessageRecorder;

namespace {

// Each test gets a fresh installation and seeds the program '0001', the action '1001', the link
// '005' and the receipt ficha 7, then shows the form. The unit '02002' and the expense ficha 2 are
// not seeded here, so the cases rely on the installation already holding those rows.
class ResendAdjustments : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute({
            QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'PROGRAMA UM')"),
            QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'ACAO UM')"),
            QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('01', '005', "
                           "'RECURSOS PROPRIOS')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (7, 1, '11120100')"),
        });
        mostra(f);
    }
    // Reads one value from the database, not from the form. Every query passed to it selects
    // DT_INSERIR, which stays null until an adjustment writes that row.
    QVariant dataDe(const QString& sql) const { return inst.value(sql); }

    // Members are built in order and destroyed in reverse, so the installation exists before the
    // form and outlives it.
    RegistersInstallation inst;
    MessageRecorder msgs;
    TfrmAcerto f;
};

// One adjustment, the key of its seeded row, the query that reads that row's date, and the exact
// not-found text. Some adjustments share a text: the unit uses the action's message and the
// receipt uses the ficha's.
struct Caso {
    TfrmAcerto::Ajuste ajuste;
    QString chave;
    QString consulta;  // the row's DT_INSERIR
    QString naoEncontrada;
};

// The unit and ficha queries filter by their key because those tables hold other rows too. The
// final count of dated units checks that those other rows are left alone.
const Caso casos[] = {
    {TfrmAcerto::Programa, QStringLiteral("0001"), QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA"),
     QStringLiteral("Programa Não Encontrada, Verifique a Existencia dessa Conta")},
    {TfrmAcerto::Acao, QStringLiteral("1001"), QStringLiteral("SELECT DT_INSERIR FROM TABPROJATIV"),
     QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta")},
    {TfrmAcerto::Unidade, QStringLiteral("02002"),
     QStringLiteral("SELECT DT_INSERIR FROM TABUNIDADE WHERE CODLO = '02002'"),
     QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta")},
    {TfrmAcerto::Ficha, QStringLiteral("2"), QStringLiteral("SELECT DT_INSERIR FROM DESDIS WHERE FICHA = 2"),
     QStringLiteral("Ficha Não Encontrada, Verifique a Existencia dessa Ficha")},
    {TfrmAcerto::Vinculo, QStringLiteral("005"), QStringLiteral("SELECT DT_INSERIR FROM VINCODIGO"),
     QStringLiteral("Vinculo Não Encontrada, Verifique a Existencia dessa Ficha")},
    {TfrmAcerto::Receita, QStringLiteral("7"), QStringLiteral("SELECT DT_INSERIR FROM RECDIS"),
     QStringLiteral("Ficha Não Encontrada, Verifique a Existencia dessa Ficha")},
};

}  // namespace

TEST_F(ResendAdjustments, FoundNotFoundAndHostileKeys) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave.toStdString());
        // Index 4 is the month "05.2026", so each successful adjustment below must write 1 May
        // 2026.
        f.referencia[c.ajuste]->setCurrentIndex(4);  // "05.2026"
        // Not found: its message. A key that tries to become SQL is a value
        // (too long for a code column, which the database refuses): nothing written.
        msgs.clear();
        // "999" names no row, so the only message is that adjustment's not-found text.
        f.chave[c.ajuste]->setText(QStringLiteral("999"));
        f.executaAjuste(c.ajuste);
        EXPECT_EQ(msgs.texts(), QStringList{c.naoEncontrada});
        msgs.clear();
        // Tried before the real key, so a still-null date proves this key wrote nothing. The test
        // requires one message that is not the success text.
        f.chave[c.ajuste]->setText(QStringLiteral("0001' OR '1'='1"));
        f.executaAjuste(c.ajuste);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_NE(msgs.last().text, QStringLiteral("Operação Efetuada Com Sucesso!"));
        EXPECT_TRUE(dataDe(c.consulta).isNull());
        msgs.clear();
        // The real key: one success message with the ATENÇÃO caption, and the row's date becomes
        // the first day of the month.
        f.chave[c.ajuste]->setText(c.chave);
        f.executaAjuste(c.ajuste);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Operação Efetuada Com Sucesso!")});
        EXPECT_EQ(msgs.last().caption, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(dataDe(c.consulta).toDate(), QDate(2026, 5, 1));
    }
    // After all six cases exactly one unit is dated, so the unit adjustment touched only '02002'.
    EXPECT_EQ(inst.count(QStringLiteral("TABUNIDADE"), QStringLiteral("WHERE DT_INSERIR IS NOT NULL")), 1);
}

// A link typed "5" is not the link "005": the check and the write compare
// the same way, so nothing is written and no success is claimed.
TEST_F(ResendAdjustments, LinkKeyIsComparedAsText) {
    // The month is any valid entry, so only the key decides the result.
    f.referencia[TfrmAcerto::Vinculo]->setCurrentIndex(0);
    f.chave[TfrmAcerto::Vinculo]->setText(QStringLiteral("5"));
    f.executaAjuste(TfrmAcerto::Vinculo);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Vinculo Não Encontrada, Verifique a Existencia dessa Ficha")});
    EXPECT_TRUE(dataDe(QStringLiteral("SELECT DT_INSERIR FROM VINCODIGO")).isNull());
}

TEST_F(ResendAdjustments, MonthChecks) {
    struct Mes {
        QString texto;
        QString mensagem;
    };
    // Empty text gets the ask-for-a-reference message. Month 13, a one-digit month and a trailing
    // quote with a comment marker each get the generic failure.
    const Mes meses[] = {
        {QString(), QStringLiteral("Selecione um Referência Antes de Executar ...")},
        {QStringLiteral("13.2026"), QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada")},
        {QStringLiteral("5.2026"), QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada")},
        {QStringLiteral("05.2026' --"), QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada")},
    };
    // A valid program key, so each failure comes from the month alone.
    f.chave[TfrmAcerto::Programa]->setText(QStringLiteral("0001"));
    for (const Mes& m : meses) {
        msgs.clear();
        f.referencia[TfrmAcerto::Programa]->setEditText(m.texto);
        f.executaAjuste(TfrmAcerto::Programa);
        EXPECT_EQ(msgs.texts(), QStringList{m.mensagem}) << m.texto.toStdString();
    }
    EXPECT_TRUE(dataDe(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA")).isNull());
    // Another year typed into the combo is a month like any other.
    msgs.clear();
    // Surrounding spaces are accepted and the year is taken as typed: " 12.2025 " writes 1
    // December 2025.
    f.referencia[TfrmAcerto::Programa]->setEditText(QStringLiteral(" 12.2025 "));
    f.executaAjuste(TfrmAcerto::Programa);
    EXPECT_EQ(dataDe(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA")).toDate(), QDate(2025, 12, 1));
}

// The search dialog binds its text; the chosen row's column fills the key.
TEST_F(ResendAdjustments, SearchFillsTheKey) {
    // The dialog hook is static, so it is saved here and put back at the end. Only EXPECTs come
    // before the restore, so it always runs.
    const auto antes = TfrmAcerto::mostraConsulta;
    QString texto;
    int linhas = -1;
    // Runs the search dialog without showing it: it calls FormShow, types the text and searches.
    // It records the row count and answers Ok only when something was found.
    TfrmAcerto::mostraConsulta = [&](QDialog* d) {
        auto* c = static_cast<TfrmCosulta*>(d);
        c->FormShow();
        c->ED->setText(texto);
        c->spPesquisarClick();
        linhas = c->cds->recordCount();
        return linhas > 0 ? mrOk : mrCancel;
    };
    // Lowercase "proprios" finds "RECURSOS PROPRIOS", and that row's code fills the link key.
    texto = QStringLiteral("proprios");
    f.pesquisaChave(TfrmAcerto::Vinculo);
    EXPECT_EQ(f.chave[TfrmAcerto::Vinculo]->text(), QStringLiteral("005"));
    // The quoted text is searched as plain text, so no row matches, the dialog is cancelled and
    // the key stays empty.
    texto = QStringLiteral("x' OR '1'='1");
    f.pesquisaChave(TfrmAcerto::Unidade);
    EXPECT_EQ(linhas, 0);
    EXPECT_TRUE(f.chave[TfrmAcerto::Unidade]->text().isEmpty());
    // "0200" matches two units; the check is only that the search ran and raised no message.
    texto = QStringLiteral("0200");
    f.pesquisaChave(TfrmAcerto::Unidade);
    EXPECT_EQ(linhas, 2);
    EXPECT_TRUE(msgs.texts().isEmpty());
    TfrmAcerto::mostraConsulta = antes;
}
