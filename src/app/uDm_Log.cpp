#include "app/uDm_Log.h"

#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/sys/System.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

using marovia::dataset::ClientDataSet;
using marovia::dataset::Field;
using marovia::dataset::UpdateKind;
using marovia::db::FieldType;
using marovia::db::Query;

TdmNewLog* dmNewLog = nullptr;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The program's own file names are bound as parameters, fixed at creation,
// rather than written into the statement as quoted literals: a folder name
// with a quote in it cannot break the statement.
const QString kInsereLog = QStringLiteral(
    "INSERT INTO LOG_DB (USUARIO, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) VALUES "
    "(TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 30)), :ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");

const QString kChavePrimaria = QStringLiteral(
    "SELECT C.RDB$RELATION_NAME AS TABELA, I.RDB$FIELD_NAME AS CAMPO, I.RDB$FIELD_POSITION AS POSICAO, "
    "F.RDB$FIELD_TYPE AS TIPO, T.RDB$TYPE_NAME AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO "
    "FROM RDB$INDEX_SEGMENTS I "
    "INNER JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
    "AND C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
    "LEFT JOIN RDB$RELATION_FIELDS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME "
    "AND R.RDB$FIELD_NAME = I.RDB$FIELD_NAME "
    "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
    "LEFT JOIN RDB$TYPES T ON T.RDB$TYPE = F.RDB$FIELD_TYPE AND T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE'");

QString linhas(const QStringList& lista) {
    QString r;
    for (const QString& l : lista) r += l + CRLF;
    return r;
}

// The user as the row keeps it: trimmed, cut to 30, trimmed again.
QString usuarioLog(const QString& usuario) {
    return usuario.trimmed().left(30).trimmed();
}

// Unassigned, null, or a value whose text is empty (an empty text or blob).
bool vazio(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
    return false;
}

}  // namespace

QString TextoAcao(TAcao acao) {
    switch (acao) {
        case TAcao::acIncluiu:
            return QStringLiteral("INCLUIU");
        case TAcao::acAlterou:
            return QStringLiteral("ALTEROU");
        case TAcao::acExcluiu:
            return QStringLiteral("EXCLUIU");
        case TAcao::acExecutou:
            return QStringLiteral("EXECUTOU");
        case TAcao::acEntrou:
            return QStringLiteral("ENTROU");
        case TAcao::acSaiu:
            return QStringLiteral("SAIU");
        case TAcao::acSQL:
            return QStringLiteral("SQL");
        case TAcao::acErro:
            return QStringLiteral("ERRO");
        case TAcao::acMsg:
            return QStringLiteral("MSG");
        case TAcao::acLayout:
            return QStringLiteral("LAYOUT");
        case TAcao::acImplanta:
            return QStringLiteral("IMPLANTA");
    }
    return {};
}

TdmNewLog::TdmNewLog(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dmNewLog"));
    qrPK = new Query(nullptr, QStringLiteral("qrPK"), this);
    qrPK->setSql(kChavePrimaria);
    sqlLog = new Query(nullptr, QStringLiteral("sqlLog"), this);
    sqlLog->setSql(kInsereLog);
    FIgnoraLog = false;
    caminhoArq_ = NomeCompletoExe.trimmed();
    nomeArq_ = NomeArquivoExe.trimmed();
    versaoArq_ = VersaoArquivoLog(QString());
}

TdmNewLog::~TdmNewLog() {
    if (dmNewLog == this) dmNewLog = nullptr;
}

void TdmNewLog::setConexaoProjeto(marovia::db::Connection* conexao) {
    qrPK->setConnection(conexao);
    sqlLog->setConnection(conexao);
}

void TdmNewLog::grava(const QString& usuario, TAcao acao, const QVariant& tabela, const QString& log,
                      const QString& textoAcao) {
    _Acao = acao;
    sqlLog->setParam(QStringLiteral("USUARIO"), usuarioLog(usuario));
    sqlLog->setParam(QStringLiteral("ACAO"), textoAcao.isEmpty() ? TextoAcao(acao) : textoAcao);
    sqlLog->setParam(QStringLiteral("TABELA"), tabela);
    sqlLog->setParam(QStringLiteral("LOG"), log);
    sqlLog->setParam(QStringLiteral("SQL"), QVariant());
    sqlLog->setParam(QStringLiteral("CAMINHOARQ"), caminhoArq_);
    sqlLog->setParam(QStringLiteral("NOMEARQ"), nomeArq_);
    sqlLog->setParam(QStringLiteral("VERSAOARQ"), versaoArq_);
    sqlLog->execSql();
}

QString TdmNewLog::FormataValorLog(FieldType tipo, const QVariant& valor) {
    if (vazio(valor)) return QStringLiteral("Em branco");
    switch (tipo) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Blob:
            return valor.toString();
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            return QString::number(valor.toLongLong());
        case FieldType::Boolean:
            return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Float:
        case FieldType::Decimal:
            // The picture has no grouping, so its only comma is the decimal one.
            return marovia::format::formatNumber(valor, QStringLiteral("0.00###")).replace(u',', u'.');
        case FieldType::Date:
            return marovia::format::formatDate(valor.toDate(), QStringLiteral("dd/mm/yyyy"));
        case FieldType::Time:
            return marovia::format::formatDateTime(QDateTime(QDate(1899, 12, 30), valor.toTime()),
                                                   QStringLiteral("hh:nn:ss"));
        case FieldType::DateTime:
            return marovia::format::formatDateTime(valor.toDateTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
        default:
            return {};
    }
}

QString TdmNewLog::NomeComputador() {
    return marovia::sys::computerName();
}

QString TdmNewLog::UsuarioWindows() {
    // The name was read into a buffer of 20 characters, terminator included.
    const QString nome = marovia::sys::userName();
    if (nome.isEmpty() || nome.size() >= 20) return QStringLiteral("Unknown");
    return nome;
}

QString TdmNewLog::EnderecoIP() {
    // The machine's own name resolved; the last address of the list, or
    // nothing when the name does not resolve.
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) != 0) return {};
    addrinfo dica{};
    dica.ai_family = AF_INET;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(nome, nullptr, &dica, &lista) != 0) return {};
    QString endereco;
    for (const addrinfo* item = lista; item; item = item->ai_next) {
        char texto[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(item->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, texto, sizeof texto)) endereco = QString::fromLatin1(texto);
    }
    freeaddrinfo(lista);
    return endereco;
}

QString TdmNewLog::VersaoArquivoLog(const QString& prefixo) {
    QString versao = marovia::sys::programVersion();
    if (versao.isEmpty()) versao = QStringLiteral("0.0.0.0");
    if (prefixo.trimmed().isEmpty()) return versao;
    return prefixo + QStringLiteral(" (") + versao + u')';
}

QString TdmNewLog::ChavePrimariaLog(ClientDataSet& cds, UpdateKind tipo) {
    struct Coluna {
        QString nome;
        Field* campo;
    };
    QList<Coluna> chave;
    for (; qrPK->active() && !qrPK->eof(); qrPK->next()) {
        const QString nome = qrPK->text(QStringLiteral("CAMPO")).trimmed();
        chave.append({nome, cds.findField(nome)});
    }
    const auto velho = [](const Coluna& c) {
        return c.campo ? FormataValorLog(c.campo->type(), c.campo->oldValue())
                       : FormataValorLog(FieldType::Unknown, {});
    };
    // A new value is "assigned" when it is new: any value on insertion, a
    // changed one on modification; an unassigned one is written as blank.
    const auto novoValor = [&](const Coluna& c) -> QVariant {
        if (!c.campo) return {};
        const QVariant v = c.campo->value();
        if (tipo == UpdateKind::Modify && v == c.campo->oldValue()) return {};
        return v;
    };
    const auto novo = [&](const Coluna& c) {
        return FormataValorLog(c.campo ? c.campo->type() : FieldType::Unknown, novoValor(c));
    };
    const auto atribuido = [&](const Coluna& c) {
        const QVariant v = novoValor(c);
        return v.isValid() && !v.isNull();
    };

    QString r;
    if (tipo == UpdateKind::Modify || tipo == UpdateKind::Delete) {
        r = QStringLiteral("Old PK:");
        for (const Coluna& c : chave) r += u' ' + c.nome + u'=' + velho(c);
    }
    if ((tipo == UpdateKind::Modify || tipo == UpdateKind::Insert) && !chave.isEmpty() && atribuido(chave.first())) {
        r += QStringLiteral(" -> New PK:");
        for (const Coluna& c : chave) r += u' ' + c.nome + u'=' + novo(c);
    }
    return r;
}

void TdmNewLog::CamposAlteradosLog(ClientDataSet& cds, UpdateKind tipo, QStringList& linhasLog) {
    for (int i = 0; i < cds.fieldCount(); ++i) {
        const Field& f = cds.field(i);
        if (f.isCalculated()) continue;
        const QVariant novo = f.value();
        const QVariant velho = f.oldValue();
        switch (tipo) {
            case UpdateKind::Insert:
                if (!vazio(novo)) linhasLog << f.name() + u'=' + FormataValorLog(f.type(), novo);
                break;
            case UpdateKind::Delete:
                if (!vazio(velho)) linhasLog << f.name() + u'=' + FormataValorLog(f.type(), velho);
                break;
            case UpdateKind::Modify:
                if (novo == velho) break;
                linhasLog << f.name() + QStringLiteral(" -> Old=") + FormataValorLog(f.type(), velho) +
                                 QStringLiteral(" -> New=") +
                                 (vazio(novo) ? QStringLiteral("Apagou") : FormataValorLog(f.type(), novo));
                break;
        }
    }
}

void TdmNewLog::Log(const QString& usuario, const QString& tabela, UpdateKind tipo, ClientDataSet& cds) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    const QString nomeTabela = tabela.toUpper();
    QStringList lista;
    qrPK->close();
    qrPK->setParam(QStringLiteral("TABELA"), nomeTabela);
    qrPK->open();
    lista << (qrPK->eof() ? QStringLiteral("Tabela não existe... Erro no processo de LOG")
                          : ChavePrimariaLog(cds, tipo));
    qrPK->close();

    TAcao acao = TAcao::acExecutou;
    QString cabecalho;
    switch (tipo) {
        case UpdateKind::Insert:
            acao = TAcao::acIncluiu;
            cabecalho = QStringLiteral("---[ Registro Incluído ") + vPlataforma + QStringLiteral("]---");
            break;
        case UpdateKind::Modify:
            acao = TAcao::acAlterou;
            cabecalho = QStringLiteral("---[ Campo(s) Alterado(s) ") + vPlataforma + QStringLiteral("]---");
            break;
        case UpdateKind::Delete:
            acao = TAcao::acExcluiu;
            cabecalho = QStringLiteral("---[ Registro Excluído ") + vPlataforma + QStringLiteral("]---");
            break;
    }
    lista << QString() << cabecalho << QString();
    CamposAlteradosLog(cds, tipo, lista);
    grava(usuario, acao, nomeTabela, linhas(lista));
}

void TdmNewLog::Log_ExecSQL(const QString& usuario, const QString& log,
                            const QList<QPair<QString, QVariant>>& parametros) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    QString texto = log;
    if (!parametros.isEmpty()) {
        texto += CRLF + CRLF + QStringLiteral("---[ Parâmetros ") + vPlataforma + QStringLiteral("]---") + CRLF;
        for (const auto& p : parametros) texto += CRLF + p.first + u'=' + marovia::format::valueText(p.second);
    }
    grava(usuario, TAcao::acExecutou, QVariant(), vPlataforma + texto);
}

void TdmNewLog::Log_SQL(const QString& usuario, const QString& log, TAcao acao) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    grava(usuario, acao, QVariant(), vPlataforma + log);
}

void TdmNewLog::Log_Msg(const QString& usuario, const QString& log) {
    Log_SQL(usuario, log, TAcao::acMsg);
}

void TdmNewLog::Log_Implanta(const QString& usuario, const QString& log) {
    Log_SQL(usuario, log, TAcao::acImplanta);
}

void TdmNewLog::Log_Login(const QString& usuario) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    const QStringList lista{
        QStringLiteral("Computador utilizado: ") + NomeComputador() + QStringLiteral(" (") + EnderecoIP() + u')',
        QStringLiteral("Usuário do Windows: ") + UsuarioWindows(), vPlataforma};
    grava(usuario, TAcao::acEntrou, QVariant(), linhas(lista));
}

void TdmNewLog::Log_Login_Erro(const QString& usuario) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    const QStringList lista{
        QStringLiteral("Computador utilizado: ") + NomeComputador() + QStringLiteral(" (") + EnderecoIP() + u')',
        QStringLiteral("Usuário do Windows: ") + UsuarioWindows(),
        QStringLiteral("Tentativa de acesso com usuário '") + usuario +
            QStringLiteral("' não cadastrado ou senha inválida."),
        vPlataforma};
    grava(usuario, TAcao::acEntrou, QVariant(), linhas(lista), QStringLiteral("ACESSO"));
}

void TdmNewLog::Log_Login_Completo(const QString& usuario, const QString& computador, const QString& ip,
                                   const QString& usuarioWindows) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    const QStringList lista{QStringLiteral("Computador utilizado: ") + computador + QStringLiteral(" (") + ip + u')',
                            QStringLiteral("Usuário do Windows: ") + usuarioWindows, vPlataforma};
    grava(usuario, TAcao::acEntrou, QVariant(), linhas(lista));
}

void TdmNewLog::Log_Logout(const QString& usuario) {
    if (FIgnoraLog) return;
    vPlataforma.clear();
    try {
        grava(usuario, TAcao::acSaiu, QVariant(), vPlataforma);
    } catch (...) {
        // Leaving the program is never held up by the log.
    }
}
