#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace marovia {
class Error;
}

// The program's own names and the folders of the product family, all derived
// from the family's settings file "VOLM.INI".

// --- Names of the program, recorded once before the start-up sequence runs
// (InicializaCaminhos). Folders end in the host's separator. Tests may point
// PastaExe at a folder of their own: it is "the program's folder" everywhere.
extern QString NomeCompletoExe;  // full file name of the program
extern QString NomeArquivoExe;   // file name with extension
extern QString PastaExe;         // folder of the program
extern QString NomeBaseExe;      // file name without its extension
extern QString PastaTemp;        // the user's temporary folder
extern QString PastaSistema;     // the system's program folder (no caller reads it)

void InicializaCaminhos();

// The host's folder separator ("/" here).
QChar SeparadorPasta();

// The text with the host's separator appended unless it is empty or already
// ends in one.
QString IncluiBarraFinal(const QString& pasta);
QString PastaTemporaria();
bool PastaExiste(const QString& pasta);
QString LeVariavelAmbiente(const QString& nome);

// The folder that holds the settings file, with a trailing separator: the
// program's folder, or the per-user copy under terminal services. Every
// caller passes "VOLM.INI" and false.
QString PastaIni(const QString& arquivo = QStringLiteral("VOLM.INI"), bool forcaCopia = false);

// The keys of [VOLM] that the resolver reads, defaults already applied.
struct ConfiguracaoVolm {
    QString ano;
    QString servidor;
    QString servidorTabdef;
    QString servidorFotos;
    QString soServidor;
    QString caminhoBaseDados;
    QString caminhoBaseDadosTabdef;
    QString caminhoBaseFotos;
    QString diretorioServidor;
    QString diretorioServidorTabdef;
    QString diretorioServidorFotos;
};

// Reads [VOLM] of the settings file at the given path and applies the defaults.
ConfiguracaoVolm LeConfiguracaoVolm(const QString& arquivoIni);

// The resolver as a pure function: the path for a folder-kind code and the
// folder that must exist for it. hostSep is the separator of this machine's
// folders, so that the tables can be checked for either kind of host.
struct ResolucaoCaminho {
    QString caminho;
    QString pastaCriar;        // empty: nothing to create
    bool todosNiveis = false;  // create every missing level, or only the last
};
ResolucaoCaminho ResolveCaminho(const ConfiguracaoVolm& cfg, const QString& codigo, QChar hostSep);

// The product base of a path: up to and including its first "VOLM_8" (found
// without regard to letter case, written in capitals), or the whole path.
QString BaseProduto(const QString& caminho);

// The folder or database path for a folder-kind code, creating the folder the
// code requires; throws marovia::Error "Não é possível criar o diretório: ..."
// when it cannot.
QString CaminhoSistema(const QString& codigo);

// Whether a throw-away connection to that database opens. Never throws.
bool TestaConexao(const QString& arquivoBase, const QString& codigo);

// Why that connection does not open, as one line for the user: the settings
// file or the database path, and the reason (file missing, settings file
// unreadable, key missing, or the server's own text). Empty when it opens.
// Never throws.
QString DiagnosticoConexao(const QString& arquivoBase, const QString& codigo);

// The part of that diagnosis that needs no connection: the settings file and
// its keys, a local database file that is not there. Empty when nothing is
// wrong so far. Never throws.
QString DiagnosticoPrevio(const QString& arquivoBase, const QString& codigo);

// The line that diagnosis gives for a connection to `caminho` refused with
// `erro`: the path and the server's (or client library's) own text, after
// the cause in the user's words where the refusal tells one.
QString DiagnosticoRecusa(const QString& caminho, const marovia::Error& erro);

// The causes of a refused connect that start-up heads apart from a database
// not found: each is a database that may well be there.
enum class ConnectRefusal {
    Other,
    Login,       // the server refused the login: the user or password, or its own failure
    InUse,       // another running program holds the database (a second start)
    FolderName,  // the server cannot turn the folder's name into a name of its system
};
ConnectRefusal connectRefusalOf(const marovia::Error& erro);
