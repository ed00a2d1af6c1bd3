/*
 * A base data module: it holds one database connection and pushes it into its four named queries
 * and into every other Query that is a direct child. It gathers a check's texts in string fields
 * for a form to read, owns an audit-log module, and saves named client datasets in one
 * transaction. The constructor builds the queries before DataModuleCreate, and the log is created
 * before ConectaSessao, so SetConexao can hand the connection to both. A descendant that adds
 * queries later calls ConectaSessao again.
 */
#include "app/uDm_Base.h"

#include "app/BaseDados.h"
#include "app/uDm_Log.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/Field.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Format.h"

using marovia::dataset::ClientDataSet;
using marovia::db::Connection;
using marovia::db::Query;

TdmBase* dmBase = nullptr;

TdmBase::TdmBase(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dmBase"));
    // Parented to this module, so they are destroyed with it and also picked up by the
    // findChildren loop in SetConexao.
    sqlAux = new Query(nullptr, QStringLiteral("sqlAux"), this);
    sqlValida = new Query(nullptr, QStringLiteral("sqlValida"), this);
    sqlBusca = new Query(nullptr, QStringLiteral("sqlBusca"), this);
    sqlAtualiza = new Query(nullptr, QStringLiteral("sqlAtualiza"), this);
    // Must come after the four queries exist, because SetConexao dereferences all four.
    DataModuleCreate();
}

TdmBase::~TdmBase() {
    // The log is deleted here explicitly and its pointer cleared before QObject destroys the
    // remaining children.
    DataModuleDestroy();
    if (dmBase == this) dmBase = nullptr;
}

void TdmBase::DataModuleCreate() {
    _Log = new TdmNewLog(this);
    ConectaSessao();
}

void TdmBase::DataModuleDestroy() {
    delete _Log;
    _Log = nullptr;
}

void TdmBase::ConectaSessao() {
    // Without a main data module the connection stays as it was, which is null on construction.
    if (dm) SetConexao(dm->Conexao);
}

void TdmBase::SetConexao(Connection* conexao) {
    FConexao = conexao;
    if (_Log) _Log->setConexaoProjeto(conexao);
    for (Query* q : {sqlAux, sqlValida, sqlBusca, sqlAtualiza}) q->setConnection(conexao);
    // Every query the module owns follows, a descendant's too.
    for (Query* q : findChildren<Query*>(QString(), Qt::FindDirectChildrenOnly)) q->setConnection(conexao);
}

QString TdmBase::Volm_Empresa() const {
    return dm ? dm->getVOLM_Empresa() : QString();
}
QString TdmBase::Volm_Usuario() const {
    return dm ? dm->getVOLM_Usuario() : QString();
}
QString TdmBase::Volm_Codigo() const {
    return dm ? dm->getVOLM_Codigo() : QString();
}
QString TdmBase::Volm_Login() const {
    return dm ? dm->getVOLM_Login() : QString();
}

// Each handler assigns the current FConexao again, so a query opened after a later SetConexao uses
// the new connection.
void TdmBase::sqlAuxBeforeOpen(Query& query) {
    query.setConnection(FConexao);
}
void TdmBase::sqlValidaBeforeOpen(Query& query) {
    query.setConnection(FConexao);
}
void TdmBase::sqlBuscaBeforeOpen(Query& query) {
    query.setConnection(FConexao);
}
void TdmBase::sqlAtualizaBeforeOpen(Query& query) {
    query.setConnection(FConexao);
}

void TdmBase::LimparMsgs() {
    FMsgSucesso.clear();
    FMsgErro.clear();
    FMsgPergunta.clear();
    FComponenteFocus.clear();
    FComponenteClick.clear();
    FTabFocus.clear();
    FTabFocus2.clear();
}

void TdmBase::Tratar_Erro_Base(const QString& erroDado) {
    if (erroDado.trimmed().isEmpty()) return;
    const QString erro =
        erroDado == QLatin1String("Operation aborted") ? QStringLiteral("Operação Cancelada") : erroDado;
    // The check is a substring test, so a text already contained in MsgErro is not added again;
    // "A" then "B" gives "A\r\rB".
    if (FMsgErro.contains(erro)) return;
    if (FMsgErro.trimmed().isEmpty())
        FMsgErro = erro;
    else
        FMsgErro += QStringLiteral("\r\r") + erro;
}

QString TdmBase::FormataComMascara(const QString& mascara, const QVariant& valor) {
    const auto numero = marovia::db::Decimal::fromVariant(valor, 9);
    // For mask "0.00" the format is "#,0.00;-#,0.00": grouped thousands, with a separate section
    // for negatives.
    return marovia::format::formatNumber(numero, QStringLiteral("#,") + mascara + QStringLiteral(";-#,") + mascara);
}

QByteArray TdmBase::_Salvar(const QStringList& nomes, const QList<QByteArray>& pacotes) {
    QList<ClientDataSet*> datasets;
    for (const QString& nome : nomes) {
        auto* cds = findChild<ClientDataSet*>(nome, Qt::FindDirectChildrenOnly);
        // An unknown name raises before any dataset is loaded.
        if (!cds) throw marovia::DatabaseError(QStringLiteral("%1: Component '%2' not found").arg(objectName(), nome));
        datasets << cds;
    }
    const auto fecha = [&] {
        for (ClientDataSet* cds : datasets) cds->close();
    };
    try {
        for (qsizetype i = 0; i < datasets.size(); ++i)
            marovia::dataset::readDataPacket(*datasets[i], pacotes.value(i), nomes[i]);
        // The applied rows leave the change logs only if the whole set commits.
        marovia::db::TransactionGuard transacao(*FConexao);
        int erros = 0;
        for (ClientDataSet* cds : datasets)
            if (cds->changeCount() > 0) erros += cds->applyUpdates(0);
        if (erros != 0) {
            transacao.rollback();
            // The datasets are closed on rollback, so the first is inactive below and the returned
            // array is empty.
            fecha();
        } else {
            transacao.commit();
        }
        QByteArray resultado;
        if (!datasets.isEmpty() && datasets.first()->active())
            resultado = marovia::dataset::dataPacketBytes(*datasets.first());
        // Closed after a commit too, so every dataset ends closed whatever the outcome.
        fecha();
        return resultado;
    } catch (...) {
        fecha();
        throw;
    }
}
