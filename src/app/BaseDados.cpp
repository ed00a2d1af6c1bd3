/*
 * Builds the shared data module: three connections (the year's database, the year before's and the
 * rules database TCE_PCASP.FDB), the queries and client datasets over them, and the registers with
 * their field definitions and error handlers. Each connection fills its parameters in its
 * beforeConnect handler just before it attaches, reading Volm.ini afresh. When a file or client
 * library is missing, or the server refuses, finaliza shows a message and throws, so nothing after
 * it runs. The free functions at the end use the global dm's qrAux: dm must be set, and no caller
 * may be reading qrAux while they run.
 */
#include "app/BaseDados.h"

#include "app/AppSettings.h"
#include "app/Caminhos.h"
#include "app/TrataErros.h"
#include "controls/EChkCNPJ.h"
#include "controls/EChkCPF.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetFactory.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"

#include <QDate>
#include <QFileInfo>

using marovia::dataset::ClientDataSet;
using marovia::dataset::Provider;
using marovia::db::Connection;
using marovia::db::Query;
namespace ui = marovia::ui;

// The destructor clears this pointer only when it still points at the module being destroyed.
Tdm* dm = nullptr;
TransactionDesc TransacaoSessao;
QString NomeExeMaiusculo;

namespace {

const QString kCaptionErroBase = QStringLiteral("Erro na Base de Dados");
// Headings for a database not found: the first is for the year's database, the second for the
// rules database; cabecalhoRecusa chooses between them by whether it is given a file name.
const QString kFimBaseAno = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kFimBaseRegras =
    QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");

// The heading of a connect the server refused names the cause, and the
// database for the rules database, as the heading of a missing one does.
// A database that may well be there must not be reported as not found: the
// login refused (by the user's name or password, or by the server's own
// failure), the database held by another running program (a second start:
// the embedded engine keeps its file to itself) and a folder name the server
// cannot read have headings of their own; every other refusal keeps the one
// for a database not found.
QString cabecalhoRecusa(const marovia::Error& erro, const QString& arquivo) {
    // With no file, the name part is a single space, otherwise a space and the file: "recusado
    // !!!" for the year's database, "recusado TCE_PCASP.FDB!!!" for the rules one.
    const QString nome = arquivo.isEmpty() ? QStringLiteral(" ") : u' ' + arquivo;
    // connectRefusalOf sorts the error into one of four refusals; only Other falls through to the
    // not-found headings below.
    switch (connectRefusalOf(erro)) {
        case ConnectRefusal::Login:
            return QStringLiteral("Acesso à Base de Dados do sistema recusado%1!!! O Sistema será finalizado.")
                .arg(nome);
        case ConnectRefusal::InUse:
            return QStringLiteral("Base de Dados do sistema em uso por outro programa%1!!! O Sistema será finalizado.")
                .arg(nome);
        case ConnectRefusal::FolderName:
            return QStringLiteral(
                       "O servidor não consegue ler o nome da pasta da Base de Dados do sistema%1!!! O Sistema "
                       "será finalizado.")
                .arg(nome);
        case ConnectRefusal::Other:
            break;
    }
    return arquivo.isEmpty() ? kFimBaseAno : kFimBaseRegras;
}

Tdm::RulesEngineFactory& factoryStore() {
    // As a function-local static, the factory is built on first use whatever order globals are
    // initialised in; setRulesEngineFactory and rulesEngineFactory both go through it.
    static Tdm::RulesEngineFactory factory;
    return factory;
}

struct LeituraVolm {
    QString ano;
    QString dll;
};

// Every reader locates the settings file afresh: other programs of the family
// change it while this one runs.
LeituraVolm leVolm() {
    const marovia::ini::IniFile ini(PastaIni() + QStringLiteral("Volm.ini"));
    // Both keys come from section VOLM; each connect handler replaces an empty DLL with its own
    // default library.
    return {ini.readString(QStringLiteral("VOLM"), QStringLiteral("ano")),
            ini.readString(QStringLiteral("VOLM"), QStringLiteral("DLL"))};
}

void preencheAcesso(Connection& conexao) {
    // Every connection logs in with the same user and password from databaseLogin, the same role
    // and SQL dialect 3.
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    conexao.params().user = login.user;
    conexao.params().password = login.password;
    conexao.params().role = QStringLiteral("RoleName");
    conexao.params().dialect = 3;
}

[[noreturn]] void finaliza(const QString& texto) {
    // The box is shown first; the throw then ends the program with code 1. Inside a beforeConnect
    // handler, the parameters are then never filled, so no attach is tried.
    ui::messageBox(texto, kCaptionErroBase, ui::MB_ICONERROR);
    throw ProgramEnd(1);
}

ClientDataSet* novoCds(QObject* dono, const QString& nome, Query* consulta, bool textoDoChamador = true,
                       marovia::dataset::UpdateMode modo = marovia::dataset::UpdateMode::WhereAll) {
    // Only the client dataset is returned; its provider stays reachable through cds->provider(),
    // as dspPCASP and the registers' providers are taken below. The owner dono holds all three.
    const marovia::dataset::DataSetTriple t = marovia::dataset::makeDataSet(dono, nome, nullptr, {}, consulta);
    t.dsp->allowCommandText = textoDoChamador;
    t.dsp->updateMode = modo;
    return t.cds;
}

marovia::dataset::FieldDef campo(const QString& nome, marovia::db::FieldType tipo, int tamanho = 0,
                                 bool obrigatorio = false) {
    // Field definition helper that texto, inteiro, valor and data build on; the size stays 0 for
    // types without a length.
    marovia::dataset::FieldDef def;
    def.name = nome;
    def.type = tipo;
    def.size = tamanho;
    def.required = obrigatorio;
    return def;
}

marovia::dataset::FieldDef texto(const QString& nome, int tamanho, bool obrigatorio = false) {
    return campo(nome, marovia::db::FieldType::String, tamanho, obrigatorio);
}

marovia::dataset::FieldDef inteiro(const QString& nome, bool obrigatorio = false) {
    return campo(nome, marovia::db::FieldType::Integer, 0, obrigatorio);
}

marovia::dataset::FieldDef valor(const QString& nome) {
    auto def = campo(nome, marovia::db::FieldType::Float);
    // Two sections, for positive and negative values, each with thousands grouping and two
    // decimals.
    def.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    return def;
}

marovia::dataset::FieldDef data(const QString& nome) {
    return campo(nome, marovia::db::FieldType::Date);
}

}  // namespace

void Tdm::setRulesEngineFactory(RulesEngineFactory factory) {
    factoryStore() = std::move(factory);
}

const Tdm::RulesEngineFactory& Tdm::rulesEngineFactory() {
    return factoryStore();
}

Tdm::Tdm(QObject* owner, bool runCreate) : QObject(owner) {
    // buildComponents must run before buildRegisterDataSets, whose registers are built over
    // Conexao. With runCreate, DataModuleCreate opens qrCliente, which attaches Conexao through
    // its beforeConnect.
    setObjectName(QStringLiteral("dm"));
    buildComponents();
    buildRegisterDataSets();
    if (runCreate) DataModuleCreate();
}

Tdm::~Tdm() {
    // The rules engine was given *this. It is dropped here, in the body, while the connections and
    // datasets that QObject deletes afterwards as children still exist.
    PCASP_OBJ.reset();
    if (dm == this) dm = nullptr;
}

void Tdm::buildComponents() {
    Conexao = new Connection(QStringLiteral("Conexao"), this);
    Conexao->beforeConnect = [this](Connection& c) { ConexaoBeforeConnect(c); };
    Conexao->connectFailed = [](Connection& c, const marovia::Error& e) {
        // Conexao passes no file name, so its headings are those of the year's database. After a
        // carriage return, DiagnosticoRecusa adds a second line for the path that was tried.
        // ConexaoAnt has no such handler.
        finaliza(cabecalhoRecusa(e, {}) + u'\r' + DiagnosticoRecusa(c.params().database, e));
    };
    ConexaoAnt = new Connection(QStringLiteral("ConexaoAnt"), this);
    ConexaoAnt->beforeConnect = [this](Connection& c) { ConexaoAntBeforeConnect(c); };
    ConexaoPCASP = new Connection(QStringLiteral("ConexaoPCASP"), this);
    ConexaoPCASP->beforeConnect = [this](Connection& c) { ConexaoPCASPBeforeConnect(c); };
    ConexaoPCASP->connectFailed = [](Connection& c, const marovia::Error& e) {
        finaliza(cabecalhoRecusa(e, QStringLiteral("TCE_PCASP.FDB")) + u'\r' +
                 DiagnosticoRecusa(c.params().database, e));
    };

    auto* sqlCliente = new Query(Conexao, QStringLiteral("sqlCliente"), this);
    sqlCliente->setSql(QStringLiteral("SELECT * FROM CADCLI"));
    // qrCliente finds the rows it updates by key only; the other datasets built here keep
    // novoCds's default, WhereAll.
    qrCliente =
        novoCds(this, QStringLiteral("qrCliente"), sqlCliente, true, marovia::dataset::UpdateMode::WhereKeyOnly);

    qrAux = new Query(Conexao, QStringLiteral("qrAux"), this);
    qrAtualiza = new Query(Conexao, QStringLiteral("qrAtualiza"), this);
    cdsAux = novoCds(this, QStringLiteral("cdsAux"), new Query(Conexao, QStringLiteral("sqlAux"), this));
    cdsAux2 = novoCds(this, QStringLiteral("cdsAux2"), new Query(Conexao, QStringLiteral("sqlAux2"), this));
    cdsAuxAnt = novoCds(this, QStringLiteral("cdsAuxAnt"), new Query(ConexaoAnt, QStringLiteral("sqlAuxAnt"), this));

    auto* sqlEntidade = new Query(Conexao, QStringLiteral("sqlEntidade"), this);
    sqlEntidade->setSql(QStringLiteral("select * from tabempresa order by empresa ascending"));
    CdsEntidade = novoCds(this, QStringLiteral("CdsEntidade"), sqlEntidade);

    auto* sqlCadCli = new Query(Conexao, QStringLiteral("sqlCadCli"), this);
    sqlCadCli->setSql(QStringLiteral("select * from cadcli"));
    cdsCadCli = novoCds(this, QStringLiteral("cdsCadCli"), sqlCadCli);

    // cdsXML has no query or provider behind it.
    cdsXML = new ClientDataSet(QStringLiteral("cdsXML"), this);

    sqlPCASP = new Query(ConexaoPCASP, QStringLiteral("sqlPCASP"), this);
    cdsPCASP = novoCds(this, QStringLiteral("cdsPCASP"), sqlPCASP);
    dspPCASP = cdsPCASP->provider();
    QrPcasp = new Query(ConexaoPCASP, QStringLiteral("QrPcasp"), this);

    auto* sqlFornecedor = new Query(Conexao, QStringLiteral("sqlFORNECEDOR"), this);
    sqlFornecedor->setSql(QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR"));
    cdsFORNECEDOR = novoCds(this, QStringLiteral("cdsFORNECEDOR"), sqlFornecedor);
    // These fields are defined by hand; only CPFCNPJ and REF are required.
    for (const auto& def :
         {texto(QStringLiteral("CPFCNPJ"), 18, true), texto(QStringLiteral("REF"), 10, true),
          texto(QStringLiteral("NOME"), 80), texto(QStringLiteral("ENDERECO"), 120),
          texto(QStringLiteral("NUMERO"), 10), texto(QStringLiteral("BAIRRO"), 80), texto(QStringLiteral("CEP"), 10),
          texto(QStringLiteral("FONE"), 20), texto(QStringLiteral("TIPO"), 10), texto(QStringLiteral("UF"), 2),
          texto(QStringLiteral("CIDADE"), 80)})
        cdsFORNECEDOR->addField(def);

    auto* sqlCC = new Query(Conexao, QStringLiteral("sqlCC"), this);
    sqlCC->setSql(QStringLiteral("select * from MAROVIA_SALDO_CC where empresa is null"));
    cdsCC = novoCds(this, QStringLiteral("cdsCC"), sqlCC);
    for (const auto& def :
         {inteiro(QStringLiteral("EMPRESA")), texto(QStringLiteral("EXERCICIO"), 4), texto(QStringLiteral("MES"), 10),
          texto(QStringLiteral("BALCO"), 21), texto(QStringLiteral("CONTACORRENTE"), 60, true),
          campo(QStringLiteral("SALDO_INICIAL"), marovia::db::FieldType::Decimal, 18),
          texto(QStringLiteral("SALDO_INICIAL_DC"), 1),
          campo(QStringLiteral("DEBITO"), marovia::db::FieldType::Decimal, 18),
          campo(QStringLiteral("CREDITO"), marovia::db::FieldType::Decimal, 18),
          campo(QStringLiteral("SALDO_FINAL"), marovia::db::FieldType::Decimal, 18),
          texto(QStringLiteral("SALDO_FINAL_DC"), 1),
          campo(QStringLiteral("DEBITO_ENCER"), marovia::db::FieldType::Decimal, 18),
          campo(QStringLiteral("CREDITO_ENCER"), marovia::db::FieldType::Decimal, 18)})
        cdsCC->addField(def);

    EvCheckCPF1 = new TEvCheckCPF(this);
    EvCheckCPF1->setObjectName(QStringLiteral("EvCheckCPF1"));
    EvCheckCNPJ1 = new TEvCheckCNPJ(this);
    EvCheckCNPJ1->setObjectName(QStringLiteral("EvCheckCNPJ1"));
}

QString Tdm::getVOLM_Empresa() const {
    return {};
}
QString Tdm::getVOLM_Usuario() const {
    return {};
}
QString Tdm::getVOLM_Login() const {
    return {};
}
QString Tdm::getVOLM_Codigo() const {
    return {};
}

void Tdm::DataModuleCreate() {
    // qrCliente is opened even when no factory is set, so start-up connects Conexao either way.
    // The engine is built from est and mexer of the row qrCliente is on after open.
    qrCliente->open();
    const auto& factory = rulesEngineFactory();
    if (!factory) return;
    PCASP_OBJ = factory(*this, qrCliente->fieldByName(QStringLiteral("est")).asString(),
                        qrCliente->fieldByName(QStringLiteral("mexer")).asString());
}

void Tdm::ConexaoBeforeConnect(Connection& conexao) {
    const LeituraVolm volm = leVolm();
    // Example: ano 2024 in Volm.ini gives VOLM2024.FDB under CaminhoSistema("B"), and an empty DLL
    // key gives gds32.DLL.
    const QString arquivo = QStringLiteral("VOLM") + volm.ano + QStringLiteral(".FDB");
    // The second line says which file was looked for and why it did not open.
    // What needs the server to tell is said when the connect itself fails
    // (connectFailed), so a start-up that finds its database attaches once.
    if (const QString falha = DiagnosticoPrevio(arquivo, QStringLiteral("D")); !falha.isEmpty())
        finaliza(kFimBaseAno + u'\r' + falha);
    conexao.params().library = volm.dll.isEmpty() ? QStringLiteral("gds32.DLL") : volm.dll;
    conexao.params().database = CaminhoSistema(QStringLiteral("B")) + arquivo;
    preencheAcesso(conexao);
}

void Tdm::ConexaoAntBeforeConnect(Connection& conexao) {
    const LeituraVolm volm = leVolm();
    bool ok = false;
    // The year is trimmed and read as a whole number; a blank or non-numeric year throws
    // ConvertError before any connect is tried. Example: 2024 gives VOLM2023.FDB under
    // CaminhoSistema("BA").
    const int ano = volm.ano.trimmed().toInt(&ok);
    if (!ok) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(volm.ano));
    const QString arquivo = QStringLiteral("VOLM") + QString::number(ano - 1) + QStringLiteral(".FDB");
    // A missing file for the year before only warns: the parameters are still set and the connect
    // is still tried.
    if (!TestaConexao(arquivo, QStringLiteral("DA")))
        ui::messageBox(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios ficarão "
                                      "incompletos sem essas informações!"),
                       QStringLiteral("Atençao"), ui::MB_ICONWARNING);
    conexao.params().database = CaminhoSistema(QStringLiteral("BA")) + arquivo;
    conexao.params().library = volm.dll.isEmpty() ? QStringLiteral("gds32.DLL") : volm.dll;
    preencheAcesso(conexao);
}

void Tdm::ConexaoPCASPBeforeConnect(Connection& conexao) {
    QString dll = leVolm().dll;
    // The rules database has its own default library: FBCLIENT.DLL here, where the year's
    // databases use gds32.DLL.
    if (dll.isEmpty()) dll = QStringLiteral("FBCLIENT.DLL");
    // The library is checked before the file, so a library that does not load ends the program
    // even when the file is present.
    if (!marovia::db::Connection::clientLibraryLoads(dll))
        finaliza(
            QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                           "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                           "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                           "finalizado."));
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    if (const QString falha = DiagnosticoPrevio(arquivo, QStringLiteral("TD")); !falha.isEmpty())
        finaliza(kFimBaseRegras + u'\r' + falha);
    conexao.params().library = dll;
    conexao.params().database = CaminhoSistema(QStringLiteral("TB")) + arquivo;
    // Of the three connections, only this one sets a character set.
    conexao.params().charSet = QStringLiteral("WIN1252");
    preencheAcesso(conexao);
}

namespace {

// Database errors of the registers reach the user translated.
void mostraErroBanco(const QString& mensagem) {
    TrataErroBanco(mensagem);
}

// %1 takes the table name, KALDO_ORDENADOR or KALDO_GESTOR; both registers share this text and
// camposUnidade. The unit is joined on characters 2 to 6 of CODLO, and :CODIGO picks the single
// row being edited.
const char* const kSelectOrdenadorGestor =
    "SELECT O.CODIGO, O.CODIGO_AG, A.CPF, A.NOME, O.UNIDADE, T.NOME AS NOME_UNIDADE, O.DTINI, O.DTFIM\r\n"
    "FROM %1 O\r\n"
    "INNER JOIN KALDO_AGENTEPOLITICO A ON A.CODIGO = O.CODIGO_AG\r\n"
    "LEFT JOIN TABUNIDADE T ON SUBSTRING(T.CODLO FROM 2 FOR 5) = O.UNIDADE\r\n"
    "WHERE O.CODIGO =:CODIGO";

}  // namespace

void Tdm::buildRegisterDataSets() {
    using marovia::dataset::FieldDef;
    using marovia::dataset::UpdateMode;
    // Creates the query sql<nome> and the dataset cds<nome> over Conexao, hands back the query and
    // provider through the reference parameters, and returns the dataset. For example, AGENTE
    // fills sqlAGENTE and dspAGENTE and gives cdsAGENTE. Every register's provider quotes names.
    const auto registro = [this](const QString& nome, const QString& sql, UpdateMode modo,
                                 const QList<FieldDef>& campos, Query*& consulta, Provider*& provedor) {
        consulta = new Query(Conexao, QStringLiteral("sql") + nome, this);
        consulta->setSql(sql);
        ClientDataSet* cds = novoCds(this, QStringLiteral("cds") + nome, consulta, true, modo);
        provedor = cds->provider();
        provedor->quoteNames = true;
        for (const FieldDef& def : campos) cds->addField(def);
        return cds;
    };
    // CODIGO is required and flagged InKey; with WhereKeyOnly it is what each update and delete
    // uses to find its row.
    auto codigo = inteiro(QStringLiteral("CODIGO"), true);
    codigo.providerFlags |= marovia::dataset::InKey;

    cdsAGENTE = registro(
        QStringLiteral("AGENTE"), QStringLiteral("SELECT * FROM KALDO_AGENTEPOLITICO AG\r\nWHERE CODIGO =:CODIGO"),
        UpdateMode::WhereKeyOnly,
        {codigo, texto(QStringLiteral("CPF"), 15), texto(QStringLiteral("RG"), 10), texto(QStringLiteral("ORGAO"), 10),
         texto(QStringLiteral("NOME"), 60), texto(QStringLiteral("MUNICIPIO"), 60), texto(QStringLiteral("UF"), 2),
         texto(QStringLiteral("EMAIL"), 50), texto(QStringLiteral("TIPO"), 1), data(QStringLiteral("DATA"))},
        sqlAGENTE, dspAGENTE);
    const QList<FieldDef> camposUnidade{codigo,
                                        inteiro(QStringLiteral("CODIGO_AG")),
                                        texto(QStringLiteral("CPF"), 15),
                                        texto(QStringLiteral("NOME"), 60),
                                        texto(QStringLiteral("UNIDADE"), 10),
                                        texto(QStringLiteral("NOME_UNIDADE"), 60),
                                        data(QStringLiteral("DTINI")),
                                        data(QStringLiteral("DTFIM"))};
    cdsORDENADOR = registro(QStringLiteral("ORDENADOR"),
                            QString::fromLatin1(kSelectOrdenadorGestor).arg(QStringLiteral("KALDO_ORDENADOR")),
                            UpdateMode::WhereKeyOnly, camposUnidade, sqlORDENADOR, dspORDENADOR);
    cdsGESTOR = registro(QStringLiteral("GESTOR"),
                         QString::fromLatin1(kSelectOrdenadorGestor).arg(QStringLiteral("KALDO_GESTOR")),
                         UpdateMode::WhereKeyOnly, camposUnidade, sqlGESTOR, dspGESTOR);
    cdsRESPO = registro(
        QStringLiteral("RESPO"), QStringLiteral("SELECT * FROM KALDO_RESPOSANVEL\r\nWHERE CODIGO =:CODIGO"),
        UpdateMode::WhereKeyOnly,
        {codigo, texto(QStringLiteral("CPF"), 11), texto(QStringLiteral("CRC"), 10), texto(QStringLiteral("NOME"), 60),
         texto(QStringLiteral("TIPO"), 1), texto(QStringLiteral("RAZAO"), 70), texto(QStringLiteral("CNPJ"), 14),
         texto(QStringLiteral("DDDFONE"), 2), texto(QStringLiteral("FONE"), 8), texto(QStringLiteral("CELULAR"), 8),
         texto(QStringLiteral("EMAIL"), 50), texto(QStringLiteral("ENDERECO"), 50), texto(QStringLiteral("NUMERO"), 4),
         texto(QStringLiteral("COMPLEMENTO"), 50), texto(QStringLiteral("BAIRRO"), 30),
         texto(QStringLiteral("MUNICIPIO"), 60), texto(QStringLiteral("ESTADO"), 2), texto(QStringLiteral("CEP"), 8),
         texto(QStringLiteral("ATIVO"), 1)},
        sqlRESPO, dspRESPO);
    // The two MAROVIA_ registers use WhereAll and get none of the handlers set below.
    cdsMAROVIA_CPP = registro(
        QStringLiteral("MAROVIA_CPP"), QStringLiteral("select * from MAROVIA_CPP"), UpdateMode::WhereAll,
        {inteiro(QStringLiteral("TPREGIME")), texto(QStringLiteral("DESCREGIME"), 50),
         inteiro(QStringLiteral("TPFOLHA")), texto(QStringLiteral("DESCFOLHA"), 50),
         texto(QStringLiteral("MES"), 2, true), valor(QStringLiteral("VLBASECALC")), valor(QStringLiteral("VLREMUN")),
         valor(QStringLiteral("VLDEVIDO")), valor(QStringLiteral("VLCONTAB")), valor(QStringLiteral("VLBENEFICIO")),
         valor(QStringLiteral("VLRECOLHIDO")), valor(QStringLiteral("VLRECOLHIDO_MULTAS"))},
        sqlMAROVIA_CPP, dspMAROVIA_CPP);
    cdsMAROVIA_CPS =
        registro(QStringLiteral("MAROVIA_CPS"), QStringLiteral("select * from MAROVIA_CPS"), UpdateMode::WhereAll,
                 {inteiro(QStringLiteral("TPREGIME"), true), texto(QStringLiteral("DESCREGIME"), 50, true),
                  inteiro(QStringLiteral("TPFOLHA"), true), texto(QStringLiteral("DESCFOLHA"), 50, true),
                  texto(QStringLiteral("MES"), 2), valor(QStringLiteral("VLBASECALC")),
                  valor(QStringLiteral("VLRETIDO")), valor(QStringLiteral("VLCONTAB")),
                  valor(QStringLiteral("VLRECOPRIN")), valor(QStringLiteral("VLRECOMTJUROS"))},
                 sqlMAROVIA_CPS, dspMAROVIA_CPS);

    // New rows get CODIGO 0: the server assigns the real code.
    const auto novoRegistro = [](ClientDataSet& cds) { cds.fieldByName(QStringLiteral("CODIGO")).setValue(0); };
    // A post that the dataset refuses is shown translated and still fails.
    const auto erroPost = [](ClientDataSet&, const marovia::DatabaseError& e, marovia::dataset::PostErrorAction& acao) {
        mostraErroBanco(e.message());
        acao = marovia::dataset::PostErrorAction::Fail;
    };
    // A rejected deletion comes back; any other rejected row stays as edited.
    const auto reconcilia = [](ClientDataSet&, const marovia::DatabaseError&, marovia::dataset::UpdateKind tipo,
                               marovia::dataset::ReconcileAction& acao) {
        acao = tipo == marovia::dataset::UpdateKind::Delete ? marovia::dataset::ReconcileAction::Cancel
                                                            : marovia::dataset::ReconcileAction::Correct;
    };
    for (ClientDataSet* cds : {cdsAGENTE, cdsGESTOR, cdsORDENADOR, cdsRESPO}) {
        cds->onNewRecord = novoRegistro;
        cds->onPostError = erroPost;
        cds->onReconcileError = reconcilia;
    }
    // Every register announces each row the server rejects, so that a
    // rejected row never looks like a saved one.
    for (Provider* dsp : {dspAGENTE, dspGESTOR, dspORDENADOR, dspRESPO})
        dsp->onUpdateError = [](Provider&, ClientDataSet&, const marovia::DatabaseError& e,
                                marovia::dataset::UpdateKind, marovia::dataset::UpdateErrorAction& acao) {
            mostraErroBanco(e.message());
            acao = marovia::dataset::UpdateErrorAction::Skip;
        };
}

bool VerificaScriptBanco(bool mostraMensagem) {
    // Reads NROSCRIPT from VERSAO through the shared qrAux. The database passes only from script
    // 10353 on: 10352 fails and 10353 passes. An empty table or a non-numeric value counts as 0
    // and fails, and the message then shows the blank or raw text.
    Query& q = *dm->qrAux;
    q.close();
    q.setSql(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    q.open();
    const QString atual = q.eof() ? QString() : q.text(QStringLiteral("NROSCRIPT"));
    const bool ok = atual.trimmed().toInt() > 10352;
    q.close();
    if (!ok && mostraMensagem) {
        ui::messageBox(QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no "
                                      "mínimo para o script ") +
                           QStringLiteral("10353") + QStringLiteral(" !") + u'\r' +
                           QStringLiteral("O script atual do seu banco de dados é ") + atual + QStringLiteral(".") +
                           u'\r' + QStringLiteral("O módulo será finalizado!"),
                       QStringLiteral("Atenção"), ui::MB_ICONINFORMATION);
    }
    return ok;
}

QString FiltroGrupoEmpresas(const QString& prefixo, const QString& grupo) {
    // Builds a condition that matches every entity of the group in TABEMPREL. The prefix names the
    // caller's table alias, and qrAux is left at the end of its rows.
    Query& q = *dm->qrAux;
    q.close();
    bool ok = false;
    const qlonglong codigo = grupo.trimmed().toLongLong(&ok);
    // The group is a code: anything else names no group, so no entity.
    if (!ok) return {};
    q.setSql(QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = :GRUPO"));
    q.setParam(QStringLiteral("GRUPO"), codigo);
    // Example: prefix "E." and rows 3 and 5 build " OR E.EMPRESA=3 OR E.EMPRESA=5". mid(3) drops
    // the leading " OR", trimmed removes the space, and the result is "(E.EMPRESA=3 OR
    // E.EMPRESA=5)". A group with no entity gives an empty text.
    QString termos;
    for (q.open(); !q.eof(); q.next())
        termos += QStringLiteral(" OR ") + prefixo + QStringLiteral("EMPRESA=") + q.text(QStringLiteral("EMPRESA"));
    if (termos.isEmpty()) return {};
    return u'(' + termos.mid(3).trimmed() + u')';
}

quint16 UltimoDiaMes(quint16 mes, quint16 ano) {
    // The last day is the day before the first of the next month. Month 2 of 2024 gives 2024-03-01
    // less one day, which is 29. Any month above 11 rolls over to January of the next year, so
    // month 12 of 2023 gives 31.
    int anoSeguinte = ano;
    int mesSeguinte = mes + 1;
    if (mes > 11) {
        anoSeguinte = ano + 1;
        mesSeguinte = 1;
    }
    const QDate primeiro(anoSeguinte, mesSeguinte, 1);
    // Year 9999 with month 12 needs year 10000 and throws ConvertError, as does a first day that
    // QDate cannot build.
    if (anoSeguinte < 1 || anoSeguinte > 9999 || !primeiro.isValid())
        throw marovia::ConvertError(QStringLiteral("Invalid argument to date encode"));
    // The day before may fall before the year 1 (January of the year 1).
    const QDate ultimo = primeiro.addDays(-1);
    if (ultimo.year() < 1) throw marovia::ConvertError(QStringLiteral("Invalid argument to date encode"));
    return quint16(ultimo.day());
}

bool ExisteEntidadeTipo2(const QString& condicao) {
    // condicao is appended as it is, after the type test, so it must be empty or start with a
    // connective such as AND. With zeros stripped, "2", "02" and " 2" all count as type 2; the
    // result is true when at least one row matches.
    Query& q = *dm->qrAux;
    q.close();
    // A type that is not a whole number (blank, a letter) is simply not type
    // 2; comparing such a text with the number would fail the statement.
    q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE TRIM(LEADING '0' FROM TRIM(TIPO)) = '2' ") +
             condicao);
    q.open();
    return !q.eof();
}
