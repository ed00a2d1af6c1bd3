// The managers and spending authorizers per budget unit: confirm and its
// checks, the code exits, the lookups, delete all, refused rows and the
// action that registers one person for every unit.

#include "GuardedSlotFailures.h"
#include "RegistersFixture.h"
#include "app/UFundo.h"
#include "controls/EDBDate.h"
#include "platform/ui/DataAwareControls.h"
#include "registers/UAgPoliticoGestorUnidade.h"
#include "registers/UPesqAgentePublico.h"
#include "registers/UPesqUnidadeOrc.h"

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
using marovia::test::MessageRecorder;
using marovia::ui::Answer;

namespace {

// One register under test: its name in test names, its table, a factory for its form and the
// success text of the all-units action.
struct Registro {
    const char* nome;
    QString tabela;
    std::function<TFrmAgPoliticoGestorUnidade*()> cria;
    QString sucessoTodas;
};

// The factories return the gestor form's type, so the ordenador form is a subclass driven through
// the same members.
const Registro registros[] = {
    {"gestores", QStringLiteral("KALDO_GESTOR"), [] { return new TFrmAgPoliticoGestorUnidade; },
     QStringLiteral("Gestores Cadastrados Com Sucesso!")},
    {"ordenadores", QStringLiteral("KALDO_ORDENADOR"), [] { return new TFrmAgPoliticoOrdenador; },
     QStringLiteral("Ordenadores de Despesa Cadastrados Com Sucesso!")},
};

// The form is created in SetUp from the parameter. The unique_ptr is declared after the
// installation, so the form is destroyed first.
class UnitRegisters : public ::testing::TestWithParam<Registro> {
protected:
    void SetUp() override {
        f.reset(GetParam().cria());
        mostra(*f);
    }
    // Fills the row being edited with agent 900, the given unit and a start of 1 January 2026. The
    // end defaults to a null QVariant, which leaves the end date empty.
    void preenche(const QString& unidade, const QVariant& fim = QVariant()) {
        define(f->registro(), QStringLiteral("CODIGO_AG"), 900);
        define(f->registro(), QStringLiteral("UNIDADE"), unidade);
        define(f->registro(), QStringLiteral("DTINI"), QDate(2026, 1, 1));
        define(f->registro(), QStringLiteral("DTFIM"), fim);
    }
    // Counts rows of the current register's table, optionally narrowed by a WHERE clause.
    int linhas(const QString& where = {}) const { return inst.count(GetParam().tabela, where); }

    RegistersInstallation inst;
    MessageRecorder msgs;
    std::unique_ptr<TFrmAgPoliticoGestorUnidade> f;
};

}  // namespace

TEST_P(UnitRegisters, InsertAlterDeleteAndCancel) {
    f->BitInsirir->click();
    preenche(QStringLiteral("02001"));
    f->BitOk->click();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    ASSERT_EQ(linhas(), 1);
    // A positive CODIGO shows that the code was generated and not left at zero.
    EXPECT_GT(inst.value(QStringLiteral("SELECT CODIGO FROM ") + GetParam().tabela).toInt(), 0);
    EXPECT_EQ(f->cdsLista->recordCount(), 1);

    f->spFirst->click();
    f->BitAlterar->click();
    define(f->registro(), QStringLiteral("UNIDADE"), QStringLiteral("02002"));
    f->BitOk->click();
    EXPECT_EQ(linhas(QStringLiteral("WHERE UNIDADE = '02002'")), 1);

    // An insert followed by Cancelar writes nothing: the count stays at one.
    f->BitInsirir->click();
    preenche(QStringLiteral("01001"));
    f->BitCancelar->click();
    EXPECT_EQ(linhas(), 1);

    // Excluir deletes the loaded row at once, without a question.
    f->spFirst->click();
    f->BitExcluir->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Ok refuses a row without an agent or without a unit: the message, the
// focus on that code, edit mode kept, nothing written.
TEST_P(UnitRegisters, OkRequiresAgentAndUnit) {
    // Each case clears one required field. Ok must show that field's message, move the focus to
    // its edit, keep Insert mode and leave Ok enabled. Cancelar lets the next case start a fresh
    // insert.
    struct Caso {
        QString vazio;
        QString mensagem;
        QWidget* foco;
    };
    const Caso casos[] = {
        {QStringLiteral("CODIGO_AG"), QStringLiteral("Campo \"Agente Político\" de Preenchimento Obrigatório"),
         f->DBEdit1},
        {QStringLiteral("UNIDADE"), QStringLiteral("Campo \"Unidade Orçamentária\" de Preenchimento Obrigatório"),
         f->DBEdit2},
    };
    for (const Caso& c : casos) {
        f->BitInsirir->click();
        preenche(QStringLiteral("02001"));
        define(f->registro(), c.vazio, QVariant());
        msgs.clear();
        f->BitOk->click();
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f->focusWidget(), c.foco);
        EXPECT_EQ(f->registro()->state(), DataSetState::Insert);
        EXPECT_TRUE(f->BitOk->isEnabled());
        f->BitCancelar->click();
    }
    // A blank unit counts as none.
    f->BitInsirir->click();
    // Two spaces are treated as an empty unit, so there is one message and no row.
    preenche(QStringLiteral("  "));
    msgs.clear();
    f->BitOk->click();
    EXPECT_EQ(msgs.count(), 1);
    EXPECT_EQ(linhas(), 0);
}

// A row left without a unit by older versions still loads and deletes.
TEST_P(UnitRegisters, LegacyRowWithoutUnitDeletes) {
    // The row goes straight into the table after the form was shown, so FormShow below reloads the
    // list before spFirst can reach it.
    inst.execute({QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (77, 900, NULL, "
                                 "'2025-01-01')")
                      .arg(GetParam().tabela)});
    f->FormShow();
    f->spFirst->click();
    // Confirms the loaded row is the legacy one before Excluir acts on it.
    ASSERT_EQ(f->registro()->fieldByName(QStringLiteral("CODIGO")).asInteger(), 77);
    f->BitExcluir->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_P(UnitRegisters, RefusedRowIsAnnouncedAndStaysPending) {
    // Refuses the unit this insert uses. The row must not reach the table yet must stay as one
    // pending change.
    inst.refuse(GetParam().tabela, QStringLiteral("UNIDADE"), QStringLiteral("02002"));
    f->BitInsirir->click();
    preenche(QStringLiteral("02002"));
    f->BitOk->click();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(f->registro()->changeCount(), 1);
}

// One person for every unit of the year: all units in one transaction.
TEST_P(UnitRegisters, AllUnitsWritesEveryUnitOrNone) {
    f->BitInsirir->click();
    preenche(QStringLiteral("02001"));
    // The agent is also typed into the code edit, which the all-units action checks; the fields
    // alone are not enough, as the next test shows.
    f->DBEdit1->setText(QStringLiteral("900"));
    // Answers the action's confirmation. The first expected message is that question, whatever its
    // text, followed by the success text.
    msgs.queueAnswer(Answer::Yes);
    f->btnPasta2->click();
    EXPECT_EQ(msgs.texts(), (QStringList{msgs.messages().first().text, GetParam().sucessoTodas}));
    // Three rows, one per unit of the year, each with the row's start and no end. The user's own
    // 02001 row is not written on top of them.
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(linhas(QStringLiteral("WHERE CODIGO_AG = 900 AND DTINI = '2026-01-01' AND DTFIM IS NULL AND UNIDADE IN "
                                    "('01001', '02001', '02002')")),
              3);
    // Each written row got a generated code; none kept zero.
    EXPECT_EQ(inst.count(GetParam().tabela, QStringLiteral("WHERE CODIGO = 0")), 0);
    EXPECT_FALSE(f->BitOk->isEnabled());

    // The last unit refused: nothing written, no success, the user's row back in edit mode.
    inst.execute({QStringLiteral("DELETE FROM ") + GetParam().tabela});
    // The table is emptied, then '02002' is refused. Earlier units in the same transaction must
    // not stay written either.
    inst.refuse(GetParam().tabela, QStringLiteral("UNIDADE"), QStringLiteral("02002"));
    f->BitInsirir->click();
    preenche(QStringLiteral("01001"), QDate(2026, 6, 30));
    f->DBEdit1->setText(QStringLiteral("900"));
    msgs.clear();
    msgs.queueAnswer(Answer::Yes);
    f->btnPasta2->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(msgs.texts().contains(GetParam().sucessoTodas));
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    // After the rollback the user's row is back in Insert with its own unit and end date, so
    // nothing typed is lost.
    EXPECT_EQ(f->registro()->state(), DataSetState::Insert);
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("UNIDADE")).asString(), QStringLiteral("01001"));
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("DTFIM")).asDate(), QDate(2026, 6, 30));
    EXPECT_TRUE(f->BitOk->isEnabled());

    // Ok then acts on that row alone.
    msgs.clear();
    // Ok writes only the user's row: one 01001 row in total.
    f->BitOk->click();
    EXPECT_EQ(linhas(QStringLiteral("WHERE UNIDADE = '01001'")), 1);
    EXPECT_EQ(linhas(), 1);
}

TEST_P(UnitRegisters, AllUnitsNeedsAgentAndStart) {
    f->BitInsirir->click();
    // Nothing is filled in, so the agent check fails first. Once the agent is typed, the empty
    // start date is reported, and neither run writes anything.
    f->btnPasta2->click();
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação Cancelada.")});
    f->DBEdit1->setText(QStringLiteral("900"));
    msgs.clear();
    f->btnPasta2->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada.")});
    EXPECT_EQ(linhas(), 0);
}

// Leaving the code edits looks the agent and the unit up by bound values.
TEST_P(UnitRegisters, CodeExits) {
    f->BitInsirir->click();
    struct Agente {
        QString texto;
        QVariant codigo;
    };
    // 900 is found and sets its code and name. Letters, SQL-shaped text and 901, which is not an
    // agent in this installation, each leave the code and name empty and give the not-found
    // message.
    for (const Agente& c :
         {Agente{QStringLiteral("900"), 900}, Agente{QStringLiteral("abc"), QVariant()},
          Agente{QStringLiteral("1 OR 1=1"), QVariant()}, Agente{QStringLiteral("901"), QVariant()}}) {
        msgs.clear();
        f->DBEdit1->setText(c.texto);
        f->DBEdit1Exit();
        EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("CODIGO_AG")).value(), c.codigo) << c.texto.toStdString();
        EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("NOME")).asString(),
                  c.codigo.isValid() ? QStringLiteral("AGENTE SEMENTE") : QString());
        EXPECT_EQ(msgs.texts(), c.codigo.isValid()
                                    ? QStringList()
                                    : QStringList{QStringLiteral("Código do Agente Político não Encontrada!")});
    }
    struct Unidade {
        QString texto;
        QString codlo;
    };
    // An exact unit is kept. "02" resolves to '02001', the first unit that begins with it. An
    // unknown code and a quoted text clear the unit and give the not-found message.
    for (const Unidade& c :
         {Unidade{QStringLiteral("02002"), QStringLiteral("02002")},
          Unidade{QStringLiteral("02"), QStringLiteral("02001")}, Unidade{QStringLiteral("99001"), QString()},
          Unidade{QStringLiteral("0' OR '1'='1"), QString()}}) {
        msgs.clear();
        f->DBEdit2->setText(c.texto);
        f->DBEdit2Exit();
        EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("UNIDADE")).asString(), c.codlo) << c.texto.toStdString();
        EXPECT_EQ(msgs.texts(), c.codlo.isEmpty() ? QStringList{QStringLiteral("Unidade Orçamentária não Encontrada!")}
                                                  : QStringList());
    }
}

// The lookups fill the row on OK and clear it otherwise.
TEST_P(UnitRegisters, LookupsFillOrClear) {
    // The search hook is static, so it is saved and restored at the end. Only EXPECTs come in
    // between, so the restore always runs.
    const auto antes = TFrmAgPoliticoGestorUnidade::mostraPesquisa;
    int resultado = mrOk;
    // Searches by code (option 0) with '02002' in the unit dialog and 900 in the agent dialog,
    // then returns whatever resultado holds.
    TFrmAgPoliticoGestorUnidade::mostraPesquisa = [&resultado](QDialog* d) {
        auto* pesquisa = static_cast<OptionSearchDialog*>(d);
        pesquisa->setOpcao(0);
        pesquisa->MaskEdit1->setText(qobject_cast<TFrmPesqUnidadeOrc*>(d) ? QStringLiteral("02002")
                                                                          : QStringLiteral("900"));
        pesquisa->BitBtn3Click();
        return resultado;
    };
    f->BitInsirir->click();
    // btnPasta opens the agent search and btnPasta1 the unit search; each fills the row from the
    // chosen record.
    f->btnPasta->click();
    f->btnPasta1->click();
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("CODIGO_AG")).asInteger(), 900);
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("CPF")).asString(), QStringLiteral("52998224725"));
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("UNIDADE")).asString(), QStringLiteral("02002"));
    EXPECT_EQ(f->registro()->fieldByName(QStringLiteral("NOME_UNIDADE")).asString(), QStringLiteral("FINANCAS"));
    // A cancelled agent search clears the agent's code and name.
    resultado = mrCancel;
    f->btnPasta->click();
    EXPECT_TRUE(f->registro()->fieldByName(QStringLiteral("CODIGO_AG")).isNull());
    EXPECT_TRUE(f->registro()->fieldByName(QStringLiteral("NOME")).isNull());
    TFrmAgPoliticoGestorUnidade::mostraPesquisa = antes;
}

TEST_P(UnitRegisters, DeleteAllEmptiesTheRegister) {
    inst.execute(
        {QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 900, '01001')").arg(GetParam().tabela),
         QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE) VALUES (2, 900, '02001')")
             .arg(GetParam().tabela)});
    // Answering No keeps both rows. Yes deletes them and shows the success text.
    msgs.queueAnswer(Answer::No);
    f->BitExcluirTodos->click();
    EXPECT_EQ(linhas(), 2);
    msgs.queueAnswer(Answer::Yes);
    f->BitExcluirTodos->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(msgs.last().text, QStringLiteral("Operação Realizada com Sucesso!"));
}

// A statement the server refuses, started by a click: the slot guard hands
// the error to the exception handler, which shows the server's text; nothing
// is deleted, no success is announced, and the form goes on.
TEST_P(UnitRegisters, DeleteAllRefusedByTheServerIsShownAndTheFormGoesOn) {
    // The trigger raises a server exception on any delete from the table, while inserts still
    // work.
    inst.execute(
        {QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE) VALUES (77, 900, '01001')").arg(GetParam().tabela),
         QStringLiteral("CREATE EXCEPTION E_TESTE_EXCLUSAO 'Exclusão recusada pelo teste'"),
         QStringLiteral("CREATE TRIGGER TESTE_EXCLUSAO FOR %1 BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_EXCLUSAO; END")
             .arg(GetParam().tabela)});
    // Counts slot failures caught by the guard. Exactly one means the click's error was caught
    // there and did not leave the click.
    marovia::test::GuardedSlotFailures falhas;
    msgs.queueAnswer(Answer::Yes);
    EXPECT_NO_THROW(f->BitExcluirTodos->click());
    EXPECT_EQ(falhas.count(), 1);
    // At least the confirmation and the error; the last must carry the server's own text.
    ASSERT_GE(msgs.count(), 2);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Exclusão recusada pelo teste")))
        << msgs.last().text.toStdString();
    EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Operação Realizada com Sucesso!")));
    EXPECT_EQ(linhas(), 1);

    // The form still works after the failure: a new insert is written and the table holds two
    // rows.
    msgs.clear();
    f->BitInsirir->click();
    preenche(QStringLiteral("02001"));
    f->BitOk->click();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(), 2);
}

// Each case is named after its register, for example "gestores".
INSTANTIATE_TEST_SUITE_P(Registers, UnitRegisters, ::testing::ValuesIn(registros),
                         [](const auto& info) { return std::string(info.param.nome); });

// The search dialogs are built directly, without a register form, each test on a fresh
// installation.
class Lookups : public ::testing::Test {
protected:
    RegistersInstallation inst;
    MessageRecorder msgs;
};

TEST_F(Lookups, AgentSearchOptions) {
    inst.execute({QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (901, 'MARIA DA SILVA', "
                                 "'1')"),
                  QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (902, 'JOSE SILVANO', "
                                 "'3')")});
    TFrmPesqAgentePublico d;
    struct Caso {
        int opcao;
        QString texto;
        QList<int> codigos;
    };
    // With the seeded agent 900 there are three agents. An empty option-1 search lists all three
    // in code order. Lowercase "silva" under option 2 finds both names. "MARIA;SILVA" finds only
    // the name that has both parts. The apostrophe and the SQL-shaped code match nothing.
    const Caso casos[] = {
        {1, QString(), {900, 901, 902}},           {2, QStringLiteral("silva"), {901, 902}},
        {1, QStringLiteral("MARIA;SILVA"), {901}}, {1, QStringLiteral("O'B"), {}},
        {0, QStringLiteral("902"), {902}},         {0, QStringLiteral("9 OR 1=1"), {}},
    };
    for (const Caso& c : casos) {
        d.setOpcao(c.opcao);
        d.MaskEdit1->setText(c.texto);
        d.BitBtn3Click();
        QList<int> achados;
        for (d.Query1->first(); !d.Query1->eof(); d.Query1->next())
            achados << d.Query1->fieldByName(QStringLiteral("CODIGO")).asInteger();
        EXPECT_EQ(achados, c.codigos) << c.texto.toStdString();
    }
    d.setOpcao(1);
    d.MaskEdit1->clear();
    d.BitBtn3Click();
    // The type comes back as the text "OUTROS", and the status panel counts the three rows from
    // the first.
    EXPECT_EQ(d.Query1->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("OUTROS"));
    EXPECT_EQ(d.painelStatus[0]->text(), QStringLiteral(" Registro 1 de 3"));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The units of the year's fichas, commitments and payables, each once; a
// typed code finds the units it begins. A payable still open as the year
// opened names its unit even when it was paid on 1 January (04001), one
// paid before does not (05001).
TEST_F(Lookups, UnitListAndCodeSearch) {
    // Unit 03001 is added with a ficha and a commitment. Commitment 1 names 02001, which also has
    // a ficha. Commitments 3 and 4 are dated 2025 and fully paid on 1 January 2026 and on 31
    // December 2025.
    inst.execute({QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('03001', 'SAUDE', '03')"),
                  QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODLO_ANT, VADEM) VALUES (1, 2, '02001', 10)"),
                  QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (9, 1, '03001', "
                                 "'S', '32110101')"),
                  QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODLO_ANT, VADEM) VALUES (2, 9, '03001', 50)"),
                  QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, CODLO_ANT, VADEM) "
                                 "VALUES (3, 9, '2025-05-05', '04001', 60)"),
                  QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (3, 1, '2026-01-01', 60)"),
                  QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, CODLO_ANT, VADEM) "
                                 "VALUES (4, 9, '2025-05-05', '05001', 60)"),
                  QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (4, 1, '2025-12-31', 60)")});
    TFrmPesqUnidadeOrc d;
    struct Caso {
        int opcao;
        QString texto;
        QStringList codigos;
    };
    // The empty list holds each unit once, 02001 included, and leaves out 05001. A code search
    // finds the units that begin with the code. Option 2 with "nan" finds '02002' by its name.
    const Caso casos[] = {
        {1,
         QString(),
         {QStringLiteral("01001"), QStringLiteral("02001"), QStringLiteral("02002"), QStringLiteral("03001"),
          QStringLiteral("04001")}},
        {0, QStringLiteral("02"), {QStringLiteral("02001"), QStringLiteral("02002")}},
        {0, QStringLiteral("02002"), {QStringLiteral("02002")}},
        {0, QStringLiteral("0' OR '1'='1"), {}},
        {2, QStringLiteral("nan"), {QStringLiteral("02002")}},
    };
    for (const Caso& c : casos) {
        d.setOpcao(c.opcao);
        d.MaskEdit1->setText(c.texto);
        d.BitBtn3Click();
        QStringList achados;
        for (d.Query1->first(); !d.Query1->eof(); d.Query1->next())
            achados << d.Query1->fieldByName(QStringLiteral("CODLO")).asString();
        EXPECT_EQ(achados, c.codigos) << c.texto.toStdString();
    }
    EXPECT_TRUE(msgs.texts().isEmpty());

    // A code the database cannot store is refused before the search, which
    // keeps the last list, instead of failing on the query's parameter.
    d.setOpcao(0);
    // The text ends in a character the database cannot store, so the search is refused with one
    // message.
    d.MaskEdit1->setText(QStringLiteral("02\u0151"));
    d.BitBtn3Click();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.last().text,
              QStringLiteral("O texto digitado contém o caractere \"ő\" (U+0151), que o banco de dados "
                             "não armazena.\nA pesquisa não foi feita."));
    // The list from the previous search, one row, is still in place.
    EXPECT_EQ(d.Query1->recordCount(), 1);
}
