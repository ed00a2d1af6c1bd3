#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TdmNewLog;

namespace marovia::db {
class Connection;
class Query;
}  // namespace marovia::db

enum class tCondicao { tIndefinida, tConsultando, tIncluindo, tAlterando, tExcluindo };

// Parent of the work data modules (export, reports, expense spreadsheet): one
// connection pushed into every query it owns, the message fields through
// which a check hands its texts to the form that shows them, an edit state
// and an audit-log module of its own.
//
// A check clears the fields with LimparMsgs, runs, returns a Boolean and
// leaves its texts in MsgErro / MsgPergunta / MsgSucesso and the name of the
// control to focus in ComponenteFocus.
//
// A descendant builds its own queries in its constructor, after this one
// has run, and then calls ConectaSessao() so that they follow the connection.
class TdmBase : public QObject {
    Q_OBJECT
public:
    explicit TdmBase(QObject* owner = nullptr);
    ~TdmBase() override;

    marovia::db::Query* sqlAux = nullptr;
    marovia::db::Query* sqlValida = nullptr;
    marovia::db::Query* sqlBusca = nullptr;
    marovia::db::Query* sqlAtualiza = nullptr;

    marovia::db::Connection* Conexao() const { return FConexao; }
    void SetConexao(marovia::db::Connection* conexao);

    const QString& MsgSucesso() const { return FMsgSucesso; }
    void setMsgSucesso(const QString& t) { FMsgSucesso = t; }
    const QString& MsgErro() const { return FMsgErro; }
    void setMsgErro(const QString& t) { FMsgErro = t; }
    const QString& MsgPergunta() const { return FMsgPergunta; }
    void setMsgPergunta(const QString& t) { FMsgPergunta = t; }
    const QString& ComponenteFocus() const { return FComponenteFocus; }
    void setComponenteFocus(const QString& t) { FComponenteFocus = t; }
    const QString& TabFocus() const { return FTabFocus; }
    void setTabFocus(const QString& t) { FTabFocus = t; }
    const QString& TabFocus2() const { return FTabFocus2; }
    void setTabFocus2(const QString& t) { FTabFocus2 = t; }
    tCondicao Condicao() const { return FCondicao; }
    void setCondicao(tCondicao c) { FCondicao = c; }
    bool Incluindo() const { return FCondicao == tCondicao::tIncluindo; }
    bool Alterando() const { return FCondicao == tCondicao::tAlterando; }

    // The main data module's texts of the same names.
    QString Volm_Empresa() const;
    QString Volm_Usuario() const;
    QString Volm_Codigo() const;
    QString Volm_Login() const;

    TdmNewLog* Log() const { return _Log; }

    // Before-open handlers: the opening query takes this module's connection
    // again. Descendants call them before opening their own queries.
    void sqlAuxBeforeOpen(marovia::db::Query& query);
    void sqlValidaBeforeOpen(marovia::db::Query& query);
    void sqlBuscaBeforeOpen(marovia::db::Query& query);
    void sqlAtualizaBeforeOpen(marovia::db::Query& query);

    void LimparMsgs();

    // Appends an error text to MsgErro (after two CRs), once.
    void Tratar_Erro_Base(const QString& erro);
    // The value with thousands grouping and a minus sign: "#," + mask +
    // ";-#," + mask; null counts as 0.
    static QString FormataComMascara(const QString& mascara, const QVariant& valor);
    // Loads each named client dataset of this module from its data packet,
    // applies the pending changes of all in one transaction (allowing no
    // error) and returns the data of the first; on any error rolls back,
    // closes the datasets and raises it again.
    QByteArray _Salvar(const QStringList& nomes, const QList<QByteArray>& pacotes);

protected:
    // Takes the main data module's working-year connection when it exists.
    void ConectaSessao();

    marovia::db::Connection* FConexao = nullptr;
    QString FMsgSucesso;
    QString FMsgErro;
    QString FMsgPergunta;
    QString FComponenteFocus;
    QString FTabFocus;
    QString FTabFocus2;
    QString FComponenteClick;
    tCondicao FCondicao = tCondicao::tIndefinida;
    int Erros = 0;

private:
    void DataModuleCreate();
    void DataModuleDestroy();

    TdmNewLog* _Log = nullptr;
};

// The application-wide instance made at start-up.
extern TdmBase* dmBase;
