// The base data module: its connection reaches every query it owns, the
// message fields, and its small helpers.
#include "apperror_fixture.h"

#include "app/uDm_Base.h"
#include "app/uDm_Log.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// A work data module builds its own queries after the base has run.
class ModuloDeTrabalho : public TdmBase {
public:
    // The query is created with this as its parent before ConectaSessao runs, and the later
    // SetConexao still reaches it.
    ModuloDeTrabalho() {
        qrProprio = new marovia::db::Query(nullptr, QStringLiteral("qrProprio"), this);
        ConectaSessao();
    }
    marovia::db::Query* qrProprio;
};

}  // namespace

TEST(TdmBase, ConnectionReachesEveryOwnedQueryAndTheLog) {
    ModuloDeTrabalho modulo;  // no main data module: nothing connected yet
    // With no main data module, neither the module nor its base queries has a connection.
    EXPECT_EQ(modulo.Conexao(), nullptr);
    EXPECT_EQ(modulo.sqlAux->connection(), nullptr);

    marovia::db::Connection conexao(QStringLiteral("Conexao"));
    modulo.SetConexao(&conexao);
    // One SetConexao reaches the base's four queries, the subclass's query and both queries of the
    // log module.
    for (auto* q : {modulo.sqlAux, modulo.sqlValida, modulo.sqlBusca, modulo.sqlAtualiza, modulo.qrProprio,
                    modulo.Log()->qrPK, modulo.Log()->sqlLog})
        EXPECT_EQ(q->connection(), &conexao) << q->objectName().toStdString();

    marovia::db::Connection outra(QStringLiteral("Outra"));
    modulo.qrProprio->setConnection(&outra);
    // sqlAuxBeforeOpen moves a query that was pointed elsewhere back to the module's connection.
    modulo.sqlAuxBeforeOpen(*modulo.qrProprio);
    EXPECT_EQ(modulo.qrProprio->connection(), &conexao);
}

TEST(TdmBase, LimparMsgsClearsTheMessagesAndKeepsTheEditState) {
    TdmBase modulo;
    modulo.setMsgSucesso(QStringLiteral("ok"));
    modulo.setMsgErro(QStringLiteral("erro"));
    modulo.setMsgPergunta(QStringLiteral("continua?"));
    modulo.setComponenteFocus(QStringLiteral("edtMes"));
    modulo.setTabFocus(QStringLiteral("tsGeral"));
    modulo.setTabFocus2(QStringLiteral("tsOutros"));
    modulo.setCondicao(tCondicao::tAlterando);
    modulo.LimparMsgs();
    for (const QString& t : {modulo.MsgSucesso(), modulo.MsgErro(), modulo.MsgPergunta(), modulo.ComponenteFocus(),
                             modulo.TabFocus(), modulo.TabFocus2()})
        EXPECT_TRUE(t.isEmpty());
    // LimparMsgs clears the six texts but leaves the tAlterando condition set.
    EXPECT_TRUE(modulo.Alterando());
    EXPECT_FALSE(modulo.Incluindo());
}

TEST(TdmBase, TratarErroBaseAppendsEachTextOnce) {
    TdmBase modulo;
    // Whitespace-only text adds nothing.
    modulo.Tratar_Erro_Base(QStringLiteral("   "));
    EXPECT_TRUE(modulo.MsgErro().isEmpty());
    // This English text is replaced by a Portuguese message.
    modulo.Tratar_Erro_Base(QStringLiteral("Operation aborted"));
    EXPECT_EQ(modulo.MsgErro(), QStringLiteral("Operação Cancelada"));
    modulo.Tratar_Erro_Base(QStringLiteral("Falta o mês"));
    modulo.Tratar_Erro_Base(QStringLiteral("Falta o mês"));
    // Repeated text is not added twice, and the separate messages are joined by two carriage
    // returns.
    EXPECT_EQ(modulo.MsgErro(), QStringLiteral("Operação Cancelada\r\rFalta o mês"));
}

TEST(TdmBase, FormataComMascara) {
    // The mask's decimals are padded, "." groups thousands and "," separates decimals. A null
    // value formats as zero, and the "0" mask gives no decimals.
    EXPECT_EQ(TdmBase::FormataComMascara(QStringLiteral("0.00"), 1234567.5), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(TdmBase::FormataComMascara(QStringLiteral("0.00"), -1234.5), QStringLiteral("-1.234,50"));
    EXPECT_EQ(TdmBase::FormataComMascara(QStringLiteral("0.00"), QVariant()), QStringLiteral("0,00"));
    EXPECT_EQ(TdmBase::FormataComMascara(QStringLiteral("0"), 12), QStringLiteral("12"));
}
