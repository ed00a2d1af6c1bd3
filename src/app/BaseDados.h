#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TEvCheckCPF;
class TEvCheckCNPJ;

namespace marovia::db {
class Connection;
class Query;
}  // namespace marovia::db

namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// Ends the program from wherever start-up is (a fatal database message, a
// refused launch): the start-up sequence catches it and returns the code.
// It is not a marovia::Error, so handlers that show errors let it pass.
class ProgramEnd : public std::exception {
public:
    explicit ProgramEnd(int exitCode = 1) : exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }
    const char* what() const noexcept override { return "program end"; }

private:
    int exitCode_;
};

// The main data module: the three connections, the client record and the
// shared queries and datasets every subsystem uses. One instance (dm) lives
// from start-up to the end of the program.
class Tdm : public QObject {
    Q_OBJECT
public:
    // Builds the components and, unless told not to, runs DataModuleCreate:
    // opens the client record (which connects Conexao) and builds the rules
    // engine. Start-up runs DataModuleCreate itself, to show what it raises.
    explicit Tdm(QObject* owner = nullptr, bool runCreate = true);
    ~Tdm() override;

    // The rules engine lives in a folder above this one, so main.cpp installs
    // a factory that builds it for the client's state and year, asks it for
    // the state of the plan in force and hands it back; the engine's own
    // folder casts PCASP_OBJ back to its interface. Without a factory the
    // step is skipped.
    using RulesEngineFactory = std::function<std::shared_ptr<void>(Tdm&, const QString& est, const QString& mexer)>;
    static void setRulesEngineFactory(RulesEngineFactory factory);
    static const RulesEngineFactory& rulesEngineFactory();

    std::shared_ptr<void> PCASP_OBJ;

    // Connections.
    marovia::db::Connection* Conexao = nullptr;       // working year
    marovia::db::Connection* ConexaoAnt = nullptr;    // previous year
    marovia::db::Connection* ConexaoPCASP = nullptr;  // rules database

    // General components (on Conexao unless said).
    marovia::dataset::ClientDataSet* qrCliente = nullptr;  // all of CADCLI, left open
    marovia::db::Query* qrAux = nullptr;
    marovia::db::Query* qrAtualiza = nullptr;
    marovia::dataset::ClientDataSet* cdsAux = nullptr;
    marovia::dataset::ClientDataSet* cdsAux2 = nullptr;
    marovia::dataset::ClientDataSet* cdsAuxAnt = nullptr;  // on ConexaoAnt
    marovia::dataset::ClientDataSet* CdsEntidade = nullptr;
    marovia::dataset::ClientDataSet* cdsCadCli = nullptr;
    marovia::dataset::ClientDataSet* cdsXML = nullptr;    // no provider: an in-memory table
    marovia::dataset::ClientDataSet* cdsPCASP = nullptr;  // on ConexaoPCASP
    marovia::db::Query* sqlPCASP = nullptr;
    marovia::dataset::Provider* dspPCASP = nullptr;
    marovia::db::Query* QrPcasp = nullptr;  // on ConexaoPCASP
    marovia::dataset::ClientDataSet* cdsFORNECEDOR = nullptr;
    marovia::dataset::ClientDataSet* cdsCC = nullptr;
    TEvCheckCPF* EvCheckCPF1 = nullptr;
    TEvCheckCNPJ* EvCheckCNPJ1 = nullptr;

    // Register datasets of the register forms (query, provider, dataset).
    marovia::db::Query* sqlAGENTE = nullptr;
    marovia::dataset::Provider* dspAGENTE = nullptr;
    marovia::dataset::ClientDataSet* cdsAGENTE = nullptr;
    marovia::db::Query* sqlORDENADOR = nullptr;
    marovia::dataset::Provider* dspORDENADOR = nullptr;
    marovia::dataset::ClientDataSet* cdsORDENADOR = nullptr;
    marovia::db::Query* sqlGESTOR = nullptr;
    marovia::dataset::Provider* dspGESTOR = nullptr;
    marovia::dataset::ClientDataSet* cdsGESTOR = nullptr;
    marovia::db::Query* sqlRESPO = nullptr;
    marovia::dataset::Provider* dspRESPO = nullptr;
    marovia::dataset::ClientDataSet* cdsRESPO = nullptr;
    marovia::db::Query* sqlMAROVIA_CPP = nullptr;
    marovia::dataset::Provider* dspMAROVIA_CPP = nullptr;
    marovia::dataset::ClientDataSet* cdsMAROVIA_CPP = nullptr;
    marovia::db::Query* sqlMAROVIA_CPS = nullptr;
    marovia::dataset::Provider* dspMAROVIA_CPS = nullptr;
    marovia::dataset::ClientDataSet* cdsMAROVIA_CPS = nullptr;

    // Texts that nothing sets: each returns an empty text.
    QString getVOLM_Empresa() const;
    QString getVOLM_Usuario() const;
    QString getVOLM_Login() const;
    QString getVOLM_Codigo() const;

    // Handlers.
    void DataModuleCreate();
    void ConexaoBeforeConnect(marovia::db::Connection& conexao);
    void ConexaoAntBeforeConnect(marovia::db::Connection& conexao);
    void ConexaoPCASPBeforeConnect(marovia::db::Connection& conexao);

private:
    void buildComponents();
    void buildRegisterDataSets();
};

extern Tdm* dm;

// The descriptor of the explicit transaction that the register forms open on
// dm->Conexao (begun only when none is active).
struct TransactionDesc {
    quint32 TransactionID = 1;
};
extern TransactionDesc TransacaoSessao;

// The program file name upper-cased without extension ("MAROVIA"), set and
// read by the export and LICON forms to name grid-layout files.
extern QString NomeExeMaiusculo;

// The script gate: true when VERSAO.NROSCRIPT is above 10352; otherwise,
// when asked, tells the user which script is needed. Uses dm->qrAux.
bool VerificaScriptBanco(bool mostraMensagem);

// "(" prefix+"EMPRESA=1 OR " ... ")" for the entities of a group, empty when
// the group has none. The group is a code typed or chosen by the user: a
// text that is not a whole number yields an empty filter.
QString FiltroGrupoEmpresas(const QString& prefixo, const QString& grupo);

// The day of the month of that month's last day; a month above 11 rolls into
// January of the next year, so 0 and 13 give 31. Throws marovia::ConvertError
// for a year that cannot be encoded.
quint16 UltimoDiaMes(quint16 mes, quint16 ano);

// Whether an entity of type 2 meets the condition, an SQL text that begins
// with a connective (" AND EMPRESA IN (1,2)").
bool ExisteEntidadeTipo2(const QString& condicao);
