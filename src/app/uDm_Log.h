#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/FieldInfo.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace marovia::db {
class Connection;
class Query;
}  // namespace marovia::db

enum class TAcao {
    acIncluiu,
    acAlterou,
    acExcluiu,
    acExecutou,
    acEntrou,
    acSaiu,
    acSQL,
    acErro,
    acMsg,
    acLayout,
    acImplanta
};

// The text written to LOG_DB.ACAO for an action.
QString TextoAcao(TAcao acao);

// Writes rows of the audit table LOG_DB. Every operation raises the
// database error of its insert to the caller, except Log_Logout.
class TdmNewLog : public QObject {
    Q_OBJECT
public:
    explicit TdmNewLog(QObject* owner = nullptr);
    ~TdmNewLog() override;

    // The primary-key columns of the table named by the parameter TABELA.
    marovia::db::Query* qrPK = nullptr;
    // The insert of one LOG_DB row.
    marovia::db::Query* sqlLog = nullptr;

    // Points qrPK and sqlLog at a connection.
    void setConexaoProjeto(marovia::db::Connection* conexao);

    // When true every log operation does nothing.
    bool IgnoraLog() const { return FIgnoraLog; }
    void setIgnoraLog(bool ignora) { FIgnoraLog = ignora; }

    // One row for a record change. The dataset's fields read the record being
    // logged (its current record, or one focused with focusRecord): the new
    // values are value(), the old ones oldValue().
    void Log(const QString& usuario, const QString& tabela, marovia::dataset::UpdateKind tipo,
             marovia::dataset::ClientDataSet& cds);
    void Log_ExecSQL(const QString& usuario, const QString& log, const QList<QPair<QString, QVariant>>& parametros);
    void Log_SQL(const QString& usuario, const QString& log, TAcao acao);
    void Log_Msg(const QString& usuario, const QString& log);
    void Log_Implanta(const QString& usuario, const QString& log);
    void Log_Login(const QString& usuario);
    void Log_Login_Erro(const QString& usuario);
    void Log_Login_Completo(const QString& usuario, const QString& computador, const QString& ip,
                            const QString& usuarioWindows);
    void Log_Logout(const QString& usuario);

    static QString FormataValorLog(marovia::db::FieldType tipo, const QVariant& valor);
    static QString NomeComputador();
    static QString UsuarioWindows();
    static QString EnderecoIP();
    static QString VersaoArquivoLog(const QString& prefixo);
    // Reads the key columns from qrPK, freshly opened on the dataset's table.
    QString ChavePrimariaLog(marovia::dataset::ClientDataSet& cds, marovia::dataset::UpdateKind tipo);
    static void CamposAlteradosLog(marovia::dataset::ClientDataSet& cds, marovia::dataset::UpdateKind tipo,
                                   QStringList& linhas);

private:
    void grava(const QString& usuario, TAcao acao, const QVariant& tabela, const QString& log,
               const QString& textoAcao = {});

    QString vPlataforma;
    bool FIgnoraLog = false;
    TAcao _Acao = TAcao::acExecutou;
    QString caminhoArq_;
    QString nomeArq_;
    QString versaoArq_;
};

// The application-wide log module made at start-up (it receives no connection).
extern TdmNewLog* dmNewLog;
