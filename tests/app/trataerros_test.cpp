// The database-error translator: which boxes one error text gives, in order,
// with the texts Firebird really sends and the database's own settings.
#include "apperror_fixture.h"

#include "MessageRecorder.h"
#include "app/TrataErros.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"

#include <memory>

using marovia::test::MessageRecorder;
using marovia::ui::Icon;

namespace {

// The fall-back box joins kFalha and the raw message with this single carriage return, so expected
// fall-back texts are built as kFalha + CR + message.
const QString CR = QStringLiteral("\r");

// One recorded message box, compared field by field against the expected list.
struct Caixa {
    QString titulo;
    Icon icone;
    QString texto;
};

// Runs the translator and returns its boxes; counts the requests to end.
struct Execucao {
    QList<Caixa> caixas;
    // Counts calls to the program-end hook that traduz installs; only the deadlock case expects it
    // to reach 1.
    int pedidosFim = 0;
};

// Swaps in a counting program-end hook, records every box shown while TrataErroBanco runs, and
// restores the previous hook before copying the boxes out. The hook captures the local r by
// reference, so restoring it here keeps later code from calling into a finished Execucao.
Execucao traduz(const QString& mensagem) {
    Execucao r;
    const auto anterior = marovia::app::setProgramEndRequest([&r] { ++r.pedidosFim; });
    MessageRecorder rec;
    // Every input these tests pass, the empty text included, is expected to return true; the tests
    // judge the outcome only by the boxes.
    EXPECT_TRUE(TrataErroBanco(mensagem));
    marovia::app::setProgramEndRequest(anterior);
    // Boxes are copied in the order they were shown, and the tests compare them by index, so that
    // order is part of what is checked.
    for (const auto& m : rec.messages()) r.caixas.append({m.caption, m.icon, m.text});
    return r;
}

const QString kFalha = QStringLiteral("Ocorreram Problemas...");
// Prefix of the foreign-key box; TrechoAteAspas appends a newline plus the constraint name up to
// and including its closing quote.
const QString kFk = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
    "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
// Prefix of the primary-key box, followed by the whole message upper-cased.
const QString kPk =
    QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
// Prefix of the deadlock warning, followed by the raw message unchanged.
const QString kDeadlock = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em contato com "
    "seu "
    "representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r");

// The error a statement raises on a real database.
QString erroDe(marovia::db::Connection& c, const QString& sql) {
    // Gives back the server's own error text; if the statement succeeds, it records a non-fatal
    // failure and returns an empty string so the test goes on.
    try {
        c.execute(sql);
    } catch (const marovia::db::SqlError& e) {
        return e.message();
    }
    ADD_FAILURE() << "no error from " << sql.toStdString();
    return {};
}

}  // namespace

// Each case lists the boxes expected in order and how often the program is asked to end; one text
// may match several steps, and each step adds its own box.
TEST(TrataErroBanco, BoxesForTextsWithoutLookups) {
    struct Caso {
        QString mensagem;
        QList<Caixa> esperado;
        int pedidosFim;
    };
    // The constraint name FK_ITEM_PK_X contains PK_, so this one text is expected to give the
    // foreign-key box first and then the primary-key box.
    const QString fkpk = QStringLiteral("violation of FOREIGN KEY constraint \"FK_ITEM_PK_X\" on table \"ITEM\"");
    // The name after FK_LANC is cut at the first quote, giving "\nFK_LANC \"" with that quote
    // kept, and the quoted X is dropped.
    const QString dead = QStringLiteral("deadlock\n-update conflicts with concurrent update\n-FK_LANC \"X\"");
    const QList<Caso> casos{
        {fkpk,
         {{QStringLiteral("Erro"), Icon::Error, kFk + QStringLiteral("\nFK_ITEM_PK_X\"")},
          {QStringLiteral("Erro"), Icon::Error, kPk + fkpk.toUpper()}},
         0},
        // Deadlock: its box, the foreign-key box, and the program is asked to end once.
        {dead,
         {{QStringLiteral("Atenção"), Icon::Warning, kDeadlock + dead},
          {QStringLiteral("Erro"), Icon::Error, kFk + QStringLiteral("\nFK_LANC \"")}},
         1},
        {QStringLiteral("exception 1\n-VALOR_MENOR_ANULADO \"EMPENHO\" x"),
         {{QStringLiteral("Erro"), Icon::Error,
           QStringLiteral(
               "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir "
               "uma anulação! \rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO \"")}},
         0},
        {QStringLiteral("Field 'NOME' must have a value"),
         {{QStringLiteral("Erro"), Icon::Error,
           QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor")}},
         0},
        // Letters outside a to z keep their case, so the lower-case pattern matches.
        {QStringLiteral("Operação não permitida, banco de dados bloqueado! já"),
         {{QStringLiteral("Erro"), Icon::Error,
           kFalha + CR + QStringLiteral("Operação não permitida, banco de dados bloqueado! já")}},
         0},
        {QStringLiteral("lock time-out on wait transaction"),
         {{QStringLiteral("Erro"), Icon::Error, kFalha + CR + QStringLiteral("lock time-out on wait transaction")}},
         0},
        {QString(), {{QStringLiteral("Erro"), Icon::Error, kFalha + CR}}, 0},
    };
    VolmInstalacao semBanco(false);  // the lock lookup above fails: no database
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        const Execucao r = traduz(caso.mensagem);
        // ASSERT_EQ returns from the whole test body, so a wrong box count also skips every case
        // after it.
        ASSERT_EQ(r.caixas.size(), caso.esperado.size());
        for (qsizetype i = 0; i < r.caixas.size(); ++i) {
            EXPECT_EQ(r.caixas[i].titulo, caso.esperado[i].titulo);
            EXPECT_EQ(r.caixas[i].icone, caso.esperado[i].icone);
            EXPECT_EQ(r.caixas[i].texto, caso.esperado[i].texto);
        }
        EXPECT_EQ(r.pedidosFim, caso.pedidosFim);
    }
}

// One working-year database for the tests that read it.
class TrataErroBancoDb : public ::testing::Test {
protected:
    // One installation serves every test in the suite, so rows and settings written by one test
    // are still there for the next.
    static void SetUpTestSuite() { inst = std::make_unique<VolmInstalacao>(); }
    static void TearDownTestSuite() { inst.reset(); }
    static inline std::unique_ptr<VolmInstalacao> inst;
};

TEST_F(TrataErroBancoDb, TextsOfTheRealServer) {
    // A second connection on the installation's parameters builds a parent/child pair and a table
    // with a unique index, so real Firebird messages can be captured.
    marovia::db::Connection c(QStringLiteral("Conexao"));
    c.params() = inst->params();
    c.open();
    c.executeScript(
        QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY (ID));\n"
                       "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER,"
                       " CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID));\n"
                       "CREATE TABLE CODIGO (COD VARCHAR(5));\n"
                       "CREATE UNIQUE INDEX UNQ_CODIGO ON CODIGO (COD);\n"));
    c.execute(QStringLiteral("INSERT INTO PAI (ID) VALUES (1)"));
    c.execute(QStringLiteral("INSERT INTO CODIGO (COD) VALUES ('A')"));

    // Four statements that fail on the server: a duplicate primary key, a missing parent, a
    // duplicate in the unique index, and an unknown column.
    const QString duplicada = erroDe(c, QStringLiteral("INSERT INTO PAI (ID) VALUES (1)"));
    const QString estrangeira = erroDe(c, QStringLiteral("INSERT INTO FILHO (ID, PAI) VALUES (1, 9)"));
    const QString indiceUnico = erroDe(c, QStringLiteral("INSERT INTO CODIGO (COD) VALUES ('A')"));
    const QString colunaDesconhecida = erroDe(c, QStringLiteral("SELECT NAO_EXISTE FROM PAI"));

    Execucao r = traduz(duplicada);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, kPk + marovia::app::asciiUpper(duplicada));

    r = traduz(estrangeira);
    ASSERT_EQ(r.caixas.size(), 1);
    // Only the constraint name survives from the foreign-key text, cut after its closing quote.
    EXPECT_EQ(r.caixas[0].texto, kFk + QStringLiteral("\nFK_FILHO_PAI\""));

    r = traduz(indiceUnico);
    ASSERT_EQ(r.caixas.size(), 1);
    // Only the prefix is checked, because the rest is the server's own wording.
    EXPECT_TRUE(r.caixas[0].texto.startsWith(kPk)) << r.caixas[0].texto.toStdString();

    r = traduz(colunaDesconhecida);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(
        r.caixas[0].texto,
        QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
                       "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
                       "Encontrado:") +
            marovia::app::asciiUpper(colunaDesconhecida));
}

TEST_F(TrataErroBancoDb, MaintenanceLockLookedUpInTheWorkingYearDatabase) {
    const QString m = QStringLiteral("Operação não permitida, banco de dados bloqueado!");

    // A lock row with BLOQBANCO set to S; the expected box repeats the user name and message
    // stored in this row.
    inst->executa(
        {QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) "
                        "VALUES (1, '2026', 'S', 'JOANA', 'Fechamento do mês')")});
    Execucao r = traduz(m);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(r.caixas[0].texto,
              QStringLiteral(
                  "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação "
                  "será cancelada.\r\rUsuário responsável pelo bloqueio: JOANA\rMensagem do usuário: Fechamento do "
                  "mês\r\rErro:") +
                  m);

    // Not locked: the text as it came.
    inst->executa({QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'")});
    // With no active lock, an unrecognised text is expected to come back exactly as sent, with no
    // kFalha prefix.
    r = traduz(QStringLiteral("Falha catastrófica no servidor"));
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, QStringLiteral("Falha catastrófica no servidor"));

    // A lookup that fails shows nothing of its own; the fall-back covers it.
    inst->escreveIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
    // The year setting points at a year that has no database, so the lock lookup fails. It is
    // restored right after the call and before any ASSERT, so an early return cannot leave the
    // shared installation on the wrong year.
    r = traduz(m);
    inst->escreveIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2026"));
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, kFalha + CR + m);
}

TEST_F(TrataErroBancoDb, DiscountDetailFollowsTheDatabaseSettings) {
    // A unique-key violation on the discount detail index, with the server's key-value line
    // attached.
    const QString m = QStringLiteral(
        "violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table \"DESCON_DETALHE\"\n"
        "-Problematic key value is (\"ID_RECEIT_DESCON_DETALHE\" = 1, \"ID_DESCSUB\" = 2, \"ID_SUBORD\" = 3)");

    // Neither setting is "N": the step shows nothing, the fall-back does.
    inst->executa({QStringLiteral(
        "INSERT INTO CONFIG_VOLM (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', 'S')")});
    Execucao r = traduz(m);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, kFalha + CR + m);

    inst->executa({QStringLiteral(
        "INSERT INTO CONFIG_VOLM (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', ' N ')")});
    r = traduz(m);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(r.caixas[0].icone, Icon::Warning);
    EXPECT_TRUE(r.caixas[0].texto.startsWith(
        QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r")));
    // The detail warning ends with the raw message after its problem-description label.
    EXPECT_TRUE(r.caixas[0].texto.endsWith(QStringLiteral("Descrição do problema: \r") + m));
}

// TrechoAteAspas returns a newline and then the text from the given index up to and including the
// next quote. With no quote it runs to the end, and an index past the end gives only the newline.
TEST(TrataErroBanco, TrechoAteAspas) {
    const QString texto = QStringLiteral("constraint \"FK_A\" on \"T\"");
    EXPECT_EQ(TrechoAteAspas(texto.indexOf(u'F'), texto), QStringLiteral("\nFK_A\""));
    EXPECT_EQ(TrechoAteAspas(texto.indexOf(u'T'), texto), QStringLiteral("\nT\""));
    EXPECT_EQ(TrechoAteAspas(2, QStringLiteral("abcdef")), QStringLiteral("\ncdef"));
    EXPECT_EQ(TrechoAteAspas(9, QStringLiteral("abc")), QStringLiteral("\n"));
}
