#include "app/TrataErros.h"

#include "app/AppSettings.h"
#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace ui = marovia::ui;
using marovia::db::Connection;
using marovia::db::Query;

namespace {

const QString CR = QStringLiteral("\r");
const QString kAtencaoErro = QStringLiteral("Atenção!!! ");

void pedeFimPadrao() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

marovia::app::ProgramEndRequest& pedidoFim() {
    static marovia::app::ProgramEndRequest pedido = pedeFimPadrao;
    return pedido;
}

void caixa(const QString& texto, const QString& titulo, ui::Icon icone) {
    // Queued window messages run before each box, as the data modules expect.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    ui::MessageRequest pedido;
    pedido.text = texto;
    pedido.caption = titulo;
    pedido.icon = icone;
    ui::MessageService::show(pedido);
}

void caixaErro(const QString& texto) {
    caixa(texto, QStringLiteral("Erro"), ui::Icon::Error);
}

// A connection of its own to the working-year database, with the settings of
// the connection test: user and password from the settings, the client
// library of DLL.
std::unique_ptr<Connection> conexaoDescartavel() {
    const QString arquivoIni = PastaIni() + QStringLiteral("VOLM.INI");
    const ConfiguracaoVolm cfg = LeConfiguracaoVolm(arquivoIni);
    const QString dll = marovia::ini::IniFile(arquivoIni).readString(QStringLiteral("VOLM"), QStringLiteral("DLL"));
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();

    auto conexao = std::make_unique<Connection>(QStringLiteral("FBConnection"));
    conexao->params().database =
        CaminhoSistema(QStringLiteral("B")) + QStringLiteral("VOLM") + cfg.ano + QStringLiteral(".FDB");
    conexao->params().user = login.user;
    conexao->params().password = login.password;
    conexao->params().role = QStringLiteral("RoleName");
    conexao->params().dialect = 3;
    conexao->params().library = dll.isEmpty() ? QStringLiteral("fbclient.dll") : dll;
    conexao->open();
    return conexao;
}

QString valorConfig(Connection& conexao, const QString& sql) {
    Query q(&conexao, QStringLiteral("qrConfig"));
    q.setSql(sql);
    q.open();
    return q.eof() ? QString() : q.text(QStringLiteral("VALOR")).trimmed();
}

// Step of the discount detail: true when its box was shown.
bool verificaDetalheDesconto(const QString& m) {
    try {
        auto conexao = conexaoDescartavel();
        const QString receita = valorConfig(
            *conexao,
            QStringLiteral(
                "SELECT A.* FROM CONFIG_VOLM A WHERE A.modulo = 'CONTAS' AND A.parametro = 'RECEITA_DETALHE' "));
        const QString desconto = valorConfig(
            *conexao,
            QStringLiteral(
                "SELECT A.* FROM CONFIG_VOLM A WHERE A.modulo = 'CONTAS' AND A.parametro = 'CTA_PAG_DESCO' "));
        conexao->close();
        if (receita != QStringLiteral("N") && desconto != QStringLiteral("N")) return false;
        caixa(
            QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!") + CR + CR +
                QStringLiteral("Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo "
                               "Detalhamento da Ficha de Receita. ") +
                CR + CR +
                QStringLiteral(
                    "Verifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. ") +
                CR + CR +
                QStringLiteral(
                    "OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir data de "
                    "encerramento. ") +
                CR + CR + QStringLiteral("Descrição do problema: ") + CR + m,
            QStringLiteral("Atenção"), ui::Icon::Warning);
        return true;
    } catch (...) {
        return false;
    }
}

// Step of the maintenance lock: false when the lookup failed.
bool verificaBloqueio(const QString& m) {
    try {
        auto conexao = conexaoDescartavel();
        Query q(conexao.get(), QStringLiteral("qrBloqueio"));
        q.setSql(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        q.open();
        const QString bloqueado = q.eof() ? QString() : q.text(QStringLiteral("BLOQBANCO"));
        const QString nome = q.eof() ? QString() : q.text(QStringLiteral("BLOQNOME"));
        const QString msg = q.eof() ? QString() : q.text(QStringLiteral("BLOQMSG"));
        q.close();
        conexao->close();
        if (bloqueado == QStringLiteral("S"))
            caixaErro(kAtencaoErro + CR + CR +
                      QStringLiteral("Operação não permitida, banco de dados bloqueado para manutenção!") + CR + CR +
                      QStringLiteral("A Operação será cancelada.") + CR + CR +
                      QStringLiteral("Usuário responsável pelo bloqueio: ") + nome + CR +
                      QStringLiteral("Mensagem do usuário: ") + msg + CR + CR + QStringLiteral("Erro:") + m);
        else
            caixaErro(m);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

namespace marovia::app {

QString asciiUpper(const QString& text) {
    QString r = text;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

ProgramEndRequest setProgramEndRequest(ProgramEndRequest request) {
    ProgramEndRequest previous = std::move(pedidoFim());
    pedidoFim() = request ? std::move(request) : ProgramEndRequest(pedeFimPadrao);
    return previous;
}

}  // namespace marovia::app

QString TrechoAteAspas(qsizetype posicao, const QString& texto) {
    QString r = QStringLiteral("\n");
    for (qsizetype i = std::max<qsizetype>(0, posicao); i < texto.size(); ++i) {
        r += texto.at(i);
        if (texto.at(i) == u'"') break;
    }
    return r;
}

bool TrataErroBanco(const QString& m) {
    // Once the program has been asked to end, the failure is the statement
    // the request cut short: the same quiet stop as the error handler's.
    if (marovia::sys::isQuietStop(marovia::DatabaseError(m))) return true;
    const QString u = marovia::app::asciiUpper(m);
    bool mostrou = false;

    if (u.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && u.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        u.contains(QLatin1String("_DESCSUB")) && u.contains(QLatin1String("_SUBORD")))
        mostrou = verificaDetalheDesconto(m) || mostrou;

    if (u.contains(QLatin1String("DEADLOCK"))) {
        caixa(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!") + CR + CR +
                  QStringLiteral(
                      "Tente novamente! Se persistir o problema entre em contato com seu representante ou suporte "
                      "técnico, informando o problema abaixo.") +
                  CR + CR + QStringLiteral("Descrição do problema: ") + CR + m,
              QStringLiteral("Atenção"), ui::Icon::Warning);
        mostrou = true;
        if (const auto& pedido = pedidoFim()) pedido();
    }
    if (const qsizetype p = u.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        caixaErro(
            kAtencaoErro + CR + CR +
            QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
                           "anulação! ") +
            CR + QStringLiteral("A Operação será cancelada.") + CR + CR + QStringLiteral(" Checagem:") +
            TrechoAteAspas(p, m));
        mostrou = true;
    }
    if (const qsizetype p = u.indexOf(QLatin1String("FK_")); p >= 0) {
        caixaErro(
            kAtencaoErro + CR + CR +
            QStringLiteral("Existem Registros que dependem do Registro que você está tentando alterar ou excluir...") +
            CR + QStringLiteral("A Operação será cancelada.") + CR + CR +
            QStringLiteral(" Erro de chave estrangeira:") + TrechoAteAspas(p, m));
        mostrou = true;
    }
    if (u.contains(QLatin1String("UNIQUE INDEX")) || u.contains(QLatin1String("PK_"))) {
        caixaErro(kAtencaoErro + CR + CR + QStringLiteral("Violação de Chave Primária! Registro já Existe...") + CR +
                  CR + QStringLiteral("A Operação será cancelada.") + CR + u);
        mostrou = true;
    }
    if (u.contains(QLatin1String("MUST HAVE A VALUE"))) {
        caixaErro(kAtencaoErro + CR + CR + QStringLiteral("Campo de Preenchimento Obrigatório!!!") + CR + CR +
                  QStringLiteral("Favor Informar um Valor"));
        mostrou = true;
    }
    if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        caixaErro(kAtencaoErro + CR + CR + QStringLiteral("Campo não encontrado na Tabela do Banco de Dados...") + CR +
                  QStringLiteral("Efetuar Atualização do TABDEF...") + CR + CR +
                  QStringLiteral("Pode ser Necessário Atualizar o Banco do Exercicio Anterior") + CR + CR +
                  QStringLiteral("Erro Campo Não Encontrado:") + u);
        mostrou = true;
    }
    bool buscaFalhou = false;
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        if (verificaBloqueio(m))
            mostrou = true;
        else
            buscaFalhou = true;
    }
    if (!mostrou || buscaFalhou) caixaErro(QStringLiteral("Ocorreram Problemas...") + CR + m);
    return true;
}
