/*
 * Turns any exception that reaches the application's event loop into a Portuguese message box. The
 * exception's kind picks a branch, and for data-access errors an ordered table of English message
 * patterns picks the text. caixaDeBanco and caixaGeral build a Caixa (text, caption, icon) that
 * mostra hands to the message service, and they raise a shared reconecta flag when the text
 * reports a failed server connection. AppException then closes and reopens the main data module's
 * "Conexao" once, and the file-level reabrindo flag keeps a failing reopen that re-enters the
 * handler from starting another. InstalaTratadorExcecao must run before errors can reach the
 * handler; MostraErroInterbase maps numeric server codes to fixed texts on its own.
 */
#include "app/uAppException.h"

#include "app/BaseDados.h"
#include "app/MaroviaApplication.h"
#include "app/Startup.h"
#include "app/TrataErros.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlError.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>

#include <optional>

namespace ui = marovia::ui;
using marovia::app::asciiUpper;

// Set by InstalaTratadorExcecao and cleared by the destructor, so the installed lambdas and
// reconectaConexao test it for null before each use.
TfrmAppException* frmAppException = nullptr;

namespace {

// The line separator in every message text is a bare carriage return, not CR+LF.
const QString CR = QStringLiteral("\r");
const QString kAtencao = QStringLiteral("Atenção");
const QString kErroEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

// The defaults give caption "Atenção" and an information icon, so most branches build a box from
// its text alone with brace initialisation.
struct Caixa {
    QString texto;
    QString titulo = kAtencao;
    ui::Icon icone = ui::Icon::Information;
};

void mostra(const Caixa& caixa) {
    ui::MessageRequest pedido;
    pedido.text = caixa.texto;
    pedido.caption = caixa.titulo;
    pedido.icon = caixa.icone;
    ui::MessageService::show(pedido);
}

// Copy of the text from a 0-based start, with a count that may come out
// negative from the position arithmetic (then nothing).
QString trecho(const QString& texto, qsizetype inicio, qsizetype quantidade) {
    // A negative start is clamped to 0, for example trecho("abcdef", -2, 3) gives "abc"; a count
    // of zero or less, or a start at or past the end, gives an empty string.
    if (inicio < 0) inicio = 0;
    if (quantidade <= 0 || inicio >= texto.size()) return {};
    return texto.mid(inicio, quantidade);
}

QString ate(const QString& texto, qsizetype inicio) {
    // A negative start is clamped to 0, and a start at or past the end gives empty; for example
    // ate("File: X", 6) gives "X".
    return inicio >= texto.size() ? QString() : texto.mid(std::max<qsizetype>(0, inicio));
}

// The text between the first pair of single quotes after a position.
QString entreAspasSimples(const QString& m, qsizetype desde) {
    // For "Field 'NOME' not found" from 0 this gives "NOME"; with no quote, or only an opening
    // one, it gives an empty string.
    const qsizetype a = m.indexOf(u'\'', desde);
    if (a < 0) return {};
    const qsizetype b = m.indexOf(u'\'', a + 1);
    if (b < 0) return {};
    return m.mid(a + 1, b - a - 1);
}

// Up to the next LF or the end, at most `maximo` characters.
QString ateQuebra(const QString& m, qsizetype inicio, qsizetype maximo = -1) {
    // A maximo of -1 means no length limit; the line break itself is never included.
    QString r = ate(m, inicio);
    const qsizetype lf = r.indexOf(u'\n');
    if (lf >= 0) r.truncate(lf);
    if (maximo >= 0 && r.size() > maximo) r.truncate(maximo);
    return r;
}

// Cuts a range message by positions. The value is everything before the phrase. The name starts
// two characters after the phrase, skipping the blank and the opening quote, and ends three
// characters before "The allowed range is", dropping the quote, the full stop and the blank. Low
// and high are split at the first "to" anywhere in the message; "50 is not a valid value for field
// 'PercPerda'. The allowed range is 0 to 100" gives 50, "Percentual da Perda", 0 and 100.
QString valorFaixa(const QString& m) {
    const QString frase = QStringLiteral("is not a valid value for field");
    const QString faixa = QStringLiteral("The allowed range is");
    const qsizetype p = m.indexOf(frase);
    const qsizetype r = m.indexOf(faixa);
    const qsizetype to = m.indexOf(QStringLiteral("to"));

    const QString v = m.left(p).trimmed();
    const qsizetype inicioNome = p + frase.size() + 2;
    QString n = trecho(m, inicioNome, r - 3 - inicioNome).trimmed();
    if (n == QStringLiteral("PercConsumo"))
        n = QStringLiteral("Percentual de Consumo");
    else if (n == QStringLiteral("PercPerda"))
        n = QStringLiteral("Percentual da Perda");
    // Without the range phrase the low bound is read from the start of the message.
    const qsizetype inicioA = r < 0 ? 0 : r + faixa.size();
    const QString a = trecho(m, inicioA, to - inicioA).trimmed();
    const QString b = (to < 0 ? QString() : ate(m, to + 2)).trimmed();
    return QStringLiteral("O Valor Informado de: <") + v + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + n +
           QStringLiteral(">  deve estar entre  <") + a + QStringLiteral(">  e  <") + b + QStringLiteral("%>");
}

// The box for a message of the data-access layer, by the table of patterns
// (first matching row wins); none for an empty message.
std::optional<Caixa> caixaDeBanco(const QString& m, bool conexaoPerdida, bool& reconecta) {
    // u is only for tests that ignore case; tem matches the original text with case.
    const QString u = asciiUpper(m);
    const auto tem = [&](const char* t) { return m.contains(QLatin1String(t)); };

    // The table name is the text before "Field" less its last two characters: "CLIENTES: Field
    // 'NOME' not found" gives table CLIENTES and field NOME.
    if (tem("Field") && u.contains(QLatin1String("NOT FOUND"))) {
        const qsizetype pf = m.indexOf(QLatin1String("Field"));
        QString tabela = m.left(pf);
        tabela.chop(2);
        return Caixa{
            QStringLiteral("O Campo \"") + entreAspasSimples(m, pf) +
                QStringLiteral("\" não foi encontrado na tabela ") + tabela + QStringLiteral("!! ") + CR +
                QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR +
                QStringLiteral(
                    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!") +
                CR + CR +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                               "\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
            kErroEstrutura};
    }
    if (tem("Field") && u.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        const qsizetype pf = m.indexOf(QLatin1String("Field"));
        return Caixa{
            QStringLiteral("O Tipo do Campo \"") + entreAspasSimples(m, pf) + QStringLiteral("\" foi modificado !!  ") +
                CR + QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR +
                QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                               "\"Correção da Estrutura\"!!!") +
                CR + CR +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" "
                               "pela internet no site."),
            kErroEstrutura};
    }
    // The exact text is tested before the substring test of "Key violation" below, so the bare
    // message gets this short warning and a longer one gets the text appended.
    if (m == QLatin1String("Key violation"))
        return Caixa{QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), kAtencao,
                     ui::Icon::Warning};
    if (m == QLatin1String("Master has detail records. Cannot delete or modify."))
        return Caixa{QStringLiteral("Não é possivel deletar este registro.") + CR +
                     QStringLiteral("Está sendo utilizado em outro(s) cadastro(s).") + CR + CR +
                     QStringLiteral("Verifique e tente novamente...")};
    if (tem("a valid date")) return Caixa{QStringLiteral("Data inválida, favor redigitá-la.")};
    if (tem("must have a value")) {
        // "Field 'NOME' must have a value": the name from the 7th character
        // to the blank before the phrase, quotes included.
        const qsizetype p = m.indexOf(QLatin1String("must have a value"));
        // For "Field 'NOME' must have a value", p is 13, so the copy starts at index 6 with 6
        // characters and gives "'NOME'".
        return Caixa{QStringLiteral("O Campo ") + trecho(m, 6, p - 7) + QStringLiteral(" deve ser preenchido!!")};
    }
    if (tem("Record locked by another user"))
        return Caixa{QStringLiteral("Acesso ao registro foi negado.") + CR + CR +
                     QStringLiteral("O mesmo esta em uso por outro usuário.") + CR + CR +
                     QStringLiteral("Verifique, ou tente mais tarde.")};
    if (m == QLatin1String("Record/Key deleted"))
        return Caixa{QStringLiteral("Este registro foi excluído por outro usuário!!")};
    if (tem("Field value required")) {
        const qsizetype p = m.indexOf(QLatin1String("Field:")) + 1;  // 1-based, 0 when absent
        // Start p + 6 in 0-based terms is the index of "Field:" plus 7, which skips "Field: ". The
        // count is p + 27 and so grows with the position. When "Field:" is absent, p is 0 and the
        // copy is 27 characters from index 6.
        return Caixa{QStringLiteral("O Campo ") + trecho(m, p + 6, p + 27) + QStringLiteral(" deve ser preenchido!!")};
    }
    if (m == QLatin1String("Cannot perform this operation on a closed dataset"))
        return Caixa{QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")};
    if (tem("There is no default printer currently selected"))
        return Caixa{QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão.")};
    if (tem("Table does not exist")) {
        const qsizetype p = m.indexOf(QLatin1String("File:")) + 1;  // 1-based, 0 when absent
        // Start p + 5 in 0-based terms is the index of "File:" plus 6, which skips "File: ". When
        // it is absent, p is 0 and the copy runs from index 5.
        return Caixa{QStringLiteral("O Arquivo não existe. -> ") + ate(m, p + 5)};
    }
    if (tem("Dataset not in edit or insert mode"))
        return Caixa{QStringLiteral("O Arquivo não está em modo edição ou inserção!!")};
    if (tem("Cannot focus a disable"))
        return Caixa{QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!")};
    if (tem("empty dataset")) return Caixa{QStringLiteral("Operação inválida em uma tabela vazia!!")};
    if (tem("Circular datalinks are not")) return Caixa{QStringLiteral("Ocorreu um Circular Datalink!!")};
    if (tem("is not a valid floating point")) return Caixa{QStringLiteral("Número inválido favor redigitá-lo!")};
    // Only reached by a text that contains "Key violation" but is not exactly that phrase; the
    // original text follows the translation.
    if (tem("Key violation"))
        return Caixa{QStringLiteral("Violação de chave primária! Código já existe! Verifique! ") + CR + m};
    if (tem("Invalid input value."))
        return Caixa{
            QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                           "conteúdo anterior")};
    if (tem("is not a valid value for field")) return Caixa{valorFaixa(m)};
    // Tested after all earlier patterns, so a message that also matches one of them is translated
    // and no reconnect is made.
    if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        reconecta = true;
        return Caixa{kFalhaConexao + m};
    }
    // Comes after the "UNABLE TO COMPLETE" test, so that message is shown without the extra CR.
    if (conexaoPerdida) {
        // The client's text opens with the cause in the user's words: a line
        // of its own after the call to try again.
        reconecta = true;
        return Caixa{kFalhaConexao + CR + m};
    }
    // An empty message on an intact connection shows nothing.
    if (m.isEmpty()) return std::nullopt;
    return Caixa{m};
}

// Any other kind of exception, tested on the message upper-cased.
Caixa caixaGeral(const QString& m, bool& reconecta) {
    const QString u = asciiUpper(m);
    if (const qsizetype p = u.indexOf(QLatin1String("TABLE UNKNOWN")); p >= 0) {
        // p + 14 skips "TABLE UNKNOWN" and one separator character; the name runs to the next LF.
        const QString nome = ateQuebra(m, p + 14);
        return {QStringLiteral("A Tabela \"") + nome + QStringLiteral("\" não foi encontrada no banco de dados !! ") +
                    CR + QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR +
                    QStringLiteral(
                        "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!") +
                    CR + CR +
                    QStringLiteral(
                        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                        "pelo atualizador automático ou pela internet no site. "),
                kErroEstrutura};
    }
    if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        // p + 8 skips "UNKNOWN" and one separator character; the name runs to the next LF, at most
        // 19999 characters.
        const qsizetype p = u.indexOf(QLatin1String("UNKNOWN"));
        const QString nome = ateQuebra(m, p + 8, 19999);
        return {QStringLiteral("O Campo \"") + nome + QStringLiteral("\" não foi encontrado na tabela !! ") + CR +
                    QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR +
                    QStringLiteral(
                        "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!") +
                    CR + CR +
                    QStringLiteral(
                        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                        "através do módulo \"atualizador automático via internet\" ou pelo site."),
                kErroEstrutura};
    }
    // The same reconnect request as the database branch, for exceptions that are not
    // DatabaseError.
    if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        reconecta = true;
        return {kFalhaConexao + m};
    }
    // Fallback: the untranslated message after a fixed heading.
    return {QStringLiteral("O seguinte erro ocorreu...") + CR + QStringLiteral("Erro:") + m};
}

// Whether the Firebird client reports the network connection as lost. Under
// an open attachment it says "Error reading data from the connection." (or
// writing) without the words "Unable to complete", and the connection stays
// dead until it is reopened.
bool conexaoPerdida(const std::exception& error) {
    // Only SqlError carries server codes, so any other exception never counts as a lost
    // connection.
    const auto* sql = dynamic_cast<const marovia::db::SqlError*>(&error);
    if (!sql) return false;
    constexpr qint64 kErroDeRede = 335544721;
    constexpr qint64 kErroLendo = 335544726;
    constexpr qint64 kErroEscrevendo = 335544727;
    // Any one of the three codes among the error's codes is enough.
    return sql->hasCode(kErroDeRede) || sql->hasCode(kErroLendo) || sql->hasCode(kErroEscrevendo);
}

// The main data module found by name under the application (the global one
// when start-up made it without an owner).
QObject* moduloPrincipal() {
    // A direct child of the application named "dm" is preferred; otherwise the global dm is used,
    // which may be null.
    if (auto* app = QCoreApplication::instance())
        if (QObject* m = app->findChild<QObject*>(QStringLiteral("dm"), Qt::FindDirectChildrenOnly)) return m;
    return dm;
}

// While a reopen's own failure is being shown, a second reopen is not tried:
// with the server gone it would fail again at once, for ever.
bool reabrindo = false;

void reconectaConexao() {
    QObject* modulo = moduloPrincipal();
    if (!modulo) return;
    // Only a direct child named "Conexao" is reopened; without one, nothing happens.
    auto* conexao = modulo->findChild<marovia::db::Connection*>(QStringLiteral("Conexao"), Qt::FindDirectChildrenOnly);
    if (!conexao) return;
    try {
        // Closed first so that open starts a new attachment instead of keeping the dead one.
        conexao->close();
        conexao->open();
    } catch (const ProgramEnd&) {
        // The reopen found no database: its fatal message was shown and the
        // program ends, as it would at start-up.
        throw;
    } catch (const std::exception& e) {
        // The flag makes the nested AppException skip its own reconnect at the end, so a failing
        // reopen is shown once instead of recursing. It is reset afterwards so that a later,
        // independent error can reconnect again.
        reabrindo = true;
        if (frmAppException) frmAppException->AppException(conexao, e);
        reabrindo = false;
    }
}

}  // namespace

TfrmAppException::TfrmAppException(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("frmAppException"));
}

TfrmAppException::~TfrmAppException() {
    // Only clears the global when it points at this instance, so deleting another instance leaves
    // it intact.
    if (frmAppException == this) frmAppException = nullptr;
}

void TfrmAppException::AppException(QObject* /*sender*/, const std::exception& error) {
    try {
        // A stop the user or the end of the program asked for: nothing to tell.
        if (marovia::sys::isQuietStop(error)) return;
        const auto* proprio = dynamic_cast<const marovia::Error*>(&error);
        // A marovia::Error supplies its own message; any other std::exception's what() is decoded
        // from the local 8-bit encoding.
        const QString m = proprio ? proprio->message() : QString::fromLocal8Bit(error.what());
        bool reconecta = false;

        if (dynamic_cast<const marovia::DatabaseError*>(&error)) {
            // The lost-connection test needs the exception itself, not just its text, so it is
            // evaluated here and passed in.
            if (const auto caixa = caixaDeBanco(m, conexaoPerdida(error), reconecta)) mostra(*caixa);
        } else if (dynamic_cast<const marovia::ConvertError*>(&error)) {
            mostra({QStringLiteral("Data ou Número Inválido.") + CR +
                    QStringLiteral(
                        " Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:") +
                    m});
        } else {
            mostra(caixaGeral(m, reconecta));
        }
        // The box is shown before the reopen. Inside a nested call started by reconectaConexao,
        // reabrindo is true and no second reopen is tried.
        if (reconecta && !reabrindo) reconectaConexao();
    } catch (const ProgramEnd&) {
        // ProgramEnd passes through so that the installed lambda can end the program with its exit
        // code; anything else is swallowed below.
        throw;
    } catch (...) {
        // The handler itself must never raise.
    }
}

void InstalaTratadorExcecao() {
    // Created once and parented to the application instance; a second call only installs the
    // handlers again.
    if (!frmAppException) frmAppException = new TfrmAppException(QCoreApplication::instance());
    MaroviaApplication::setExceptionHandler([](QObject* sender, const std::exception& error) {
        try {
            if (frmAppException) frmAppException->AppException(sender, error);
        } catch (const ProgramEnd& end) {
            // The ProgramEnd let through by AppException ends the event loop with its exit code.
            QCoreApplication::exit(end.exitCode());
        }
    });
    // Errors that start-up catches itself are shown by the same handler.
    marovia::app::setExceptionDisplay([](const std::exception& error) {
        // Passes no sender. A ProgramEnd is not caught here and propagates out of this lambda to
        // its caller.
        if (frmAppException) frmAppException->AppException(nullptr, error);
    });
}

// Some texts append m directly, with no separator; a code without a case returns before any box is
// built.
void MostraErroInterbase(qint64 codigo, const QString& m) {
    QString texto;
    switch (codigo) {
        case 335544321:
            texto = QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte");
            break;
        case 335544324:
            texto = QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + m;
            break;
        case 335544346:
            texto = QStringLiteral("Tabelas de Sistema Corrompidas");
            break;
        case 335544363:
            texto = QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
            break;
        case 335544375:
            texto =
                QStringLiteral("O Serviço do Interbase está desligado.") + CR + QStringLiteral("Causas prováveis:") +
                CR + QStringLiteral("(*) O Interbase Server não foi instalado") + CR +
                QStringLiteral("(*) O Interbase Server foi desinstalado do Servidor") + CR +
                QStringLiteral("(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows") +
                CR + QStringLiteral("digite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
            break;
        case 335544402:
        // Two codes share the same "Internal ERROR." text followed by the message.
        case 335544415:
            texto = QStringLiteral("Internal ERROR. ") + m;
            break;
        case 335544404:
            texto = QStringLiteral("Foi detecado corrupção no Banco de Dados.") + CR +
                    QStringLiteral(" Anote o módulo que está operando e contate ") +
                    QStringLiteral("seu representante ou o suporte técnico.");
            break;
        case 335544451:
            texto = QStringLiteral("A atualização atual conflita com outro processo na rede") + CR +
                    QStringLiteral("O Registro pode estar sendo atualizado por outro Usuário");
            break;
        case 335544466:
            texto = QStringLiteral("Este registro não pode ser excluído porque") + CR +
                    QStringLiteral("Existem outros que dependem dele e que não foram excluídos");
            break;
        case 335544472:
            texto =
                QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + m;
            break;
        case 335544517:
            texto = QStringLiteral("Exceção encontrata no banco de dados. ") + m;
            break;
        case 335544531:
            texto = QStringLiteral("Voce não pode entrar com um Registro NULO.");
            break;
        case 335544665:
            texto = QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
            break;
        case 335544676:
            texto = QStringLiteral("Falta de Memória no Servidor Interbase");
            break;
        case 335544706:
            texto = QStringLiteral("O Nome do Servidor não foi Encontrado ") + m;
            break;
        case 335544721:
            texto = QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + m;
            break;
        case 335544722:
            texto = QStringLiteral("Erro na Conexão de Rede Local ") + m;
            break;
        case 335544726:
            texto = QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede");
            break;
        case 335544741:
            texto = QStringLiteral("Base de Dados está fora do ar. Favor entrar") + CR +
                    QStringLiteral("em contato com o responsável pela rede na ") + CR +
                    QStringLiteral("localidade selecionada ou tente mais tarde.");
            break;
        case 335544751:
            texto = QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
            break;
        case 335544753:
            texto = QStringLiteral("Usuário Já Existente no Interbase");
            break;
        case 335544754:
            texto = QStringLiteral("Erro Adicionando Usuário");
            break;
        case 335544755:
            texto = QStringLiteral("Erro Modificando dados do Usuário");
            break;
        case 335544756:
            texto = QStringLiteral("Erro deletando Usuário do Servidor Interbase");
            break;
        // Unknown codes show nothing.
        default:
            return;
    }
    mostra({texto});
}
