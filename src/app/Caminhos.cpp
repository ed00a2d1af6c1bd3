/*
 * Turns the executable's location and the [VOLM] section of VOLM.INI into folders and database
 * paths, and explains why a database cannot be opened. While this file's statics are initialized,
 * the executable's full name, folder, base name and temporary folder are stored in globals.
 * PastaIni picks the folder whose VOLM.INI is read: the program's folder or a per-user copy.
 * LeConfiguracaoVolm reads that file into a ConfiguracaoVolm, and ResolveCaminho maps a path code
 * through a server table or a local table; CaminhoSistema chains these steps and creates any
 * folder the code asks for. DiagnosticoPrevio and DiagnosticoConexao run the checks in order
 * (settings file, path, then a real connect) and return one message line, or empty text when all
 * pass.
 */
#include "app/Caminhos.h"

#include "app/AppSettings.h"
#include "app/uAppException.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlError.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Filled by InicializaCaminhos. PastaExe and PastaTemp carry a trailing separator unless empty, so
// file names can be appended to them directly.
QString NomeCompletoExe;
QString NomeArquivoExe;
QString PastaExe;
QString NomeBaseExe;
QString PastaTemp;
QString PastaSistema;

namespace {

// The section that holds every key this file reads.
const QString kVolm = QStringLiteral("VOLM");

// The names are known before anything else of the program runs.
struct RegistraCaminhos {
    // Its definition comes after the path globals, so in this translation unit they are already
    // constructed when it fills them.
    RegistraCaminhos() { InicializaCaminhos(); }
} registraCaminhos;

// An empty base gets its separator too, so a path built on it is never relative.
QString comBarra(const QString& texto, QChar sep) {
    if (texto.endsWith(sep)) return texto;
    return texto + sep;
}

// Y−n as the resolver writes it; a year or offset that is not a whole number
// is the platform's conversion error.
int inteiro(const QString& texto) {
    bool ok = false;
    // Blanks around the number are accepted: " 2024 " gives 2024, while "20x" throws ConvertError.
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return valor;
}

QString anoMenos(const ConfiguracaoVolm& cfg, const QString& deslocamento, int padrao) {
    // An empty offset takes the code's default. With ano "2024", "BA" gives "2023", "BA2" gives
    // "2022", and "DS" (default -1) gives "2025".
    const int n = deslocamento.isEmpty() ? padrao : inteiro(deslocamento);
    return QString::number(inteiro(cfg.ano) - n);
}

bool terminaEmFdb(const QString& caminho) {
    // Case and surrounding blanks are ignored, so a photo base that already names its .fdb file is
    // used as it is.
    return caminho.trimmed().toUpper().endsWith(QStringLiteral(".FDB"));
}

void criaPasta(const QString& pasta, bool todosNiveis) {
    // An existing folder is not an error. mkdir creates only the last level, so a missing parent
    // makes it fail and raise marovia::Error naming the folder.
    if (PastaExiste(pasta)) return;
    const bool criou = todosNiveis ? QDir().mkpath(pasta) : QDir().mkdir(pasta);
    if (!criou) throw marovia::Error(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

}  // namespace

void InicializaCaminhos() {
    NomeCompletoExe = marovia::sys::programFileName();
    // Drops the "\\?\" long-path prefix so that QFileInfo gets an ordinary path.
    if (NomeCompletoExe.startsWith(QStringLiteral("\\\\?\\"))) NomeCompletoExe.remove(0, 4);
    const QFileInfo info(NomeCompletoExe);
    NomeArquivoExe = info.fileName();
    PastaExe = IncluiBarraFinal(info.absolutePath());
    NomeBaseExe = info.completeBaseName();
    PastaTemp = PastaTemporaria();
    PastaSistema = QStringLiteral("/usr/bin/");
}

QChar SeparadorPasta() {
    return QDir::separator();
}

QString IncluiBarraFinal(const QString& pasta) {
    // Unlike comBarra, an empty folder stays empty here, so an unset folder never becomes the
    // root.
    return pasta.isEmpty() ? pasta : comBarra(pasta, SeparadorPasta());
}

QString PastaTemporaria() {
    return IncluiBarraFinal(marovia::sys::tempFolder());
}

bool PastaExiste(const QString& pasta) {
    // An empty name counts as missing rather than as the current directory.
    return !pasta.isEmpty() && QFileInfo(pasta).isDir();
}

QString LeVariavelAmbiente(const QString& nome) {
    return marovia::sys::environmentVariable(nome);
}

QString PastaIni(const QString& arquivo, bool forcaCopia) {
    // Each call installs the exception handler, except when the program's base name, lower-cased
    // and trimmed, is tarn_servidor.
    if (NomeBaseExe.toLower().trimmed() != QStringLiteral("tarn_servidor")) InstalaTratadorExcecao();
    const QString pastaPrograma = PastaExe;

    // The per-user folder under terminal services.
    QString pessoal;
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        // The separator follows whatever APPDATA itself uses.
        const QChar sep2 = appData.contains(u'/') ? QChar(u'/') : QChar(u'\\');
        pessoal = appData + sep2 + QStringLiteral("Quarvane") + sep2;
        if (LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == QStringLiteral("DCQUARVANE")) {
            // The folder that holds the program's folder names the installation.
            QString semBrancos = pastaPrograma;
            semBrancos.replace(u' ', u'_');
            // PastaExe ends with a separator, so the last part is empty. For "/opt/Sis A/VOLM_8/"
            // the parts are "", "opt", "Sis_A", "VOLM_8", "", and size-3 picks "Sis_A".
            const QStringList partes = semBrancos.split(SeparadorPasta());
            if (partes.size() > 2) {
                const QString nome = partes.at(partes.size() - 3).trimmed();
                if (!nome.isEmpty()) pessoal += nome + sep2;
            }
        }
        // Gives, for example, APPDATA + "/Quarvane/Sis_A/VOLM_8/". pessoal stays empty when
        // APPDATA is unset or blank.
        pessoal += QStringLiteral("VOLM_8") + sep2;
    }

    const marovia::ini::IniFile ini(pastaPrograma + QStringLiteral("VOLM.INI"));
    // Only an exact "S", after trimming, turns on the per-user folder. The default is "N".
    const bool porUsuario = ini.readString(kVolm, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() ==
                            QStringLiteral("S");
    if (!porUsuario || pessoal.isEmpty()) return pastaPrograma;

    // A copy is attempted when the user folder has no such file (matched in any case) or when it
    // is forced. A forced copy still never overwrites an existing file.
    if (marovia::ini::findFileCaseInsensitive(pessoal, arquivo).isEmpty() || forcaCopia) {
        // A folder that cannot be created falls back to the program's folder.
        if (!QDir().mkpath(pessoal)) return pastaPrograma;
        const QString origem = marovia::ini::findFileCaseInsensitive(pastaPrograma, arquivo);
        const QString destino = pessoal + arquivo;
        // Copied without overwriting: a copy the user already has stays. A
        // copy that fails (whole or not at all) leaves the program's file
        // in use.
        if (!QFileInfo::exists(destino)) {
            if (origem.isEmpty()) return pastaPrograma;
            try {
                marovia::sys::copyFile(origem, destino);
            } catch (const marovia::Error&) {
                return pastaPrograma;
            }
        }
    }
    // The user folder is returned only if the file is really there now.
    if (!marovia::ini::findFileCaseInsensitive(pessoal, arquivo).isEmpty()) return pessoal;
    return pastaPrograma;
}

ConfiguracaoVolm LeConfiguracaoVolm(const QString& arquivoIni) {
    const marovia::ini::IniFile ini(arquivoIni);
    // Each key falls back to the given text, or to empty text.
    const auto le = [&](const char* chave, const QString& padrao = {}) {
        return ini.readString(kVolm, QString::fromLatin1(chave), padrao);
    };
    ConfiguracaoVolm cfg;
    cfg.ano = le("Ano");
    cfg.servidor = le("Servidor");
    // The TABDEF server falls back to the main server through readString's default.
    cfg.servidorTabdef = le("ServidorTABDEF", cfg.servidor);
    cfg.servidorFotos = le("ServidorFOTOS");
    cfg.soServidor = le("SO_Servidor", QStringLiteral("WINDOWS"));
    cfg.caminhoBaseDados = le("Caminho_Base_Dados");
    // For example, "/dados/VOLM_8/BASES/" becomes "/dados/VOLM_8".
    cfg.caminhoBaseDadosTabdef = le("Caminho_Base_Dados_TABDEF", BaseProduto(cfg.caminhoBaseDados));
    cfg.caminhoBaseFotos = le("Caminho_Base_Fotos");
    cfg.diretorioServidor = le("Diretorio_Servidor");
    cfg.diretorioServidorTabdef = le("Diretorio_Servidor_TABDEF");
    // A key that is present but blank falls back too, not only a missing one.
    if (cfg.diretorioServidorTabdef.trimmed().isEmpty()) cfg.diretorioServidorTabdef = cfg.diretorioServidor;
    cfg.diretorioServidorFotos = le("Diretorio_Servidor_FOTOS");
    if (cfg.diretorioServidorFotos.trimmed().isEmpty()) cfg.diretorioServidorFotos = cfg.diretorioServidor;
    return cfg;
}

QString BaseProduto(const QString& caminho) {
    const QString marca = QStringLiteral("VOLM_8");
    // Finds the first match in any case, and the result ends with the marker in upper case:
    // "c:\\x\\volm_8\\y" gives "c:\\x\\VOLM_8". Without a match the path is returned unchanged.
    const qsizetype pos = caminho.indexOf(marca, 0, Qt::CaseInsensitive);
    if (pos < 0) return caminho;
    return caminho.left(pos) + marca;
}

namespace {

// The path's folder is created when the path is asked for: every missing
// level, or only the last.
void cria(ResolucaoCaminho& r, const QString& pasta, bool todos) {
    // This only records the folder; CaminhoSistema creates it after the path is resolved.
    r.pastaCriar = pasta;
    r.todosNiveis = todos;
}

// A table: each code's path with a database server; database paths take the
// server's separator, folders this machine's.
ResolucaoCaminho caminhoNoServidor(const ConfiguracaoVolm& cfg, const QString& codigo, QChar h) {
    const QString& Y = cfg.ano;
    // Only an exact "LINUX" selects '/'. Any other value, including the default "WINDOWS", selects
    // '\\'.
    const QChar sep = cfg.soServidor == QStringLiteral("LINUX") ? QChar(u'/') : QChar(u'\\');
    const QString arq = QStringLiteral("ARQ");
    const auto fotos = [&](const QString& base) {
        // A base that is not an .fdb file gets a file appended: "srv:/d/" with '/' gives
        // "srv:/d/FOTOS/VOLMFOTOS.FDB".
        return terminaEmFdb(base) ? base : base + QStringLiteral("FOTOS") + sep + QStringLiteral("VOLMFOTOS.FDB");
    };
    const QString dois = codigo.left(2);
    const QString tres = codigo.left(3);
    ResolucaoCaminho r;
    const QString& dir = cfg.diretorioServidor;
    // The server:path form. With servidor "srv" and path "/dados/", code B gives
    // "srv:/dados/ARQ2024/".
    const QString base = cfg.servidor + u':' + cfg.caminhoBaseDados;
    const QString& cbd = cfg.caminhoBaseDados;
    // Exact codes are tested before the two-letter prefixes, so "DF" never reaches the "DA"/"DS"
    // branches.
    if (codigo == u"D") {
        r.caminho = dir + arq + Y + h;
    } else if (codigo == u"DF") {
        r.caminho = cfg.diretorioServidorFotos + QStringLiteral("FOTOS") + h;
    } else if (codigo == u"B") {
        r.caminho = base + arq + Y + sep;
    } else if (codigo == u"BF") {
        r.caminho = fotos(cfg.servidorFotos + u':' + cfg.caminhoBaseFotos);
    } else if (dois == u"DA") {
        r.caminho = dir + arq + anoMenos(cfg, codigo.mid(2), 1) + h;
    } else if (dois == u"DS") {
        r.caminho = dir + arq + anoMenos(cfg, codigo.mid(2), -1) + h;
    } else if (dois == u"BA") {
        r.caminho = base + arq + anoMenos(cfg, codigo.mid(2), 1) + sep;
    } else if (dois == u"BS") {
        r.caminho = base + arq + anoMenos(cfg, codigo.mid(2), -1) + sep;
    } else if (tres == u"B2A" || tres == u"B3A" || tres == u"B4A") {
        // The digit after B is the offset, and the default 0 is never used: B3A with ano 2024
        // gives ARQ2021.
        r.caminho = base + arq + anoMenos(cfg, codigo.mid(1, 1), 0) + sep;
    } else if (codigo == u"TD") {
        // comBarra makes sure the TABDEF folder still gets a separator when the configured folder
        // has none.
        r.caminho = comBarra(BaseProduto(cfg.diretorioServidorTabdef), h) + QStringLiteral("TABDEF") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"TB") {
        r.caminho =
            comBarra(cfg.servidorTabdef + u':' + cfg.caminhoBaseDadosTabdef, sep) + QStringLiteral("TABDEF") + sep;
    } else if (codigo == u"BK") {
        r.caminho = cbd + arq + Y + sep;
    } else if (codigo == u"BKF") {
        r.caminho = fotos(cfg.caminhoBaseFotos);
    } else if (codigo == u"BKA") {
        r.caminho = cbd + arq + anoMenos(cfg, {}, 1) + sep;
    } else if (codigo == u"BKT") {
        r.caminho = cbd + arq + Y + sep + QStringLiteral("TEMP") + sep;
    } else if (codigo == u"BKAD") {
        r.caminho = dir + arq + Y + h + QStringLiteral("BCK") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"BKAB") {
        // The server's own path to the backup folder that this machine creates.
        r.caminho = cbd + arq + Y + u'\\' + QStringLiteral("BCK") + u'\\';
        cria(r, dir + arq + Y + h + QStringLiteral("BCK") + h, true);
    } else if (codigo == u"AP") {
        r.caminho = dir;
    } else if (codigo == u"TPD") {
        r.caminho = dir + arq + Y + h + QStringLiteral("TEMP") + h;
        cria(r, r.caminho, false);
    } else if (codigo == u"TPB") {
        r.caminho = cbd + arq + Y + u'\\' + QStringLiteral("TEMP") + u'\\';
        cria(r, dir + arq + Y + h + QStringLiteral("TEMP") + h, false);
    } else if (codigo == u"DE") {
        r.caminho = dir + arq + Y + h + QStringLiteral("EXPORTA") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"DI") {
        r.caminho = dir + arq + Y + h + QStringLiteral("IMPORTA") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"RTM") {
        r.caminho = dir + QStringLiteral("RTM") + h;
        cria(r, r.caminho, false);
    } else if (codigo == u"EXE") {
        r.caminho = comBarra(BaseProduto(dir), h);
    }
    return r;
}

// A table: each code's path in local mode, where every path is a folder of
// this machine.
ResolucaoCaminho caminhoLocal(const ConfiguracaoVolm& cfg, const QString& codigo, QChar h) {
    const QString& Y = cfg.ano;
    const QString arq = QStringLiteral("ARQ");
    const QString dois = codigo.left(2);
    const QString tres = codigo.left(3);
    ResolucaoCaminho r;
    const QString& C = cfg.caminhoBaseDados;
    // In local mode B, D and BK all name the same year folder.
    if (codigo == u"B" || codigo == u"D" || codigo == u"BK") {
        r.caminho = C + arq + Y + h;
    } else if (dois == u"BA" || dois == u"DA") {
        r.caminho = C + arq + anoMenos(cfg, codigo.mid(2), 1) + h;
    } else if (tres == u"B2A" || tres == u"B3A" || tres == u"B4A") {
        r.caminho = C + arq + anoMenos(cfg, codigo.mid(1, 1), 0) + h;
    } else if (codigo == u"AP") {
        r.caminho = C;
    } else if (codigo == u"BKAD" || codigo == u"BKAB") {
        r.caminho = C + arq + Y + h + QStringLiteral("BCK") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"TPB" || codigo == u"TPD") {
        r.caminho = C + arq + Y + h + QStringLiteral("TEMP") + h;
        cria(r, r.caminho, false);
    } else if (codigo == u"DE") {
        r.caminho = C + arq + Y + h + QStringLiteral("EXPORTA") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"DI") {
        r.caminho = C + arq + Y + h + QStringLiteral("IMPORTA") + h;
        cria(r, r.caminho, true);
    } else if (codigo == u"RTM") {
        r.caminho = C + QStringLiteral("RTM") + h;
        cria(r, r.caminho, false);
    } else if (codigo == u"EXE") {
        r.caminho = comBarra(BaseProduto(C), h);
    } else {
        r.caminho = comBarra(BaseProduto(C), h) + QStringLiteral("TABDEF") + h;
    }
    return r;
}

}  // namespace

ResolucaoCaminho ResolveCaminho(const ConfiguracaoVolm& cfg, const QString& codigoDado, QChar h) {
    // Codes are case-insensitive. Local mode is chosen only by an empty Servidor value; a value of
    // blanks counts as a server.
    const QString codigo = codigoDado.toUpper();
    return cfg.servidor.isEmpty() ? caminhoLocal(cfg, codigo, h) : caminhoNoServidor(cfg, codigo, h);
}

QString CaminhoSistema(const QString& codigo) {
    // VOLM.INI is read again on every call, so changes to it take effect without a restart.
    const ConfiguracaoVolm cfg = LeConfiguracaoVolm(PastaIni() + QStringLiteral("VOLM.INI"));
    const ResolucaoCaminho r = ResolveCaminho(cfg, codigo, SeparadorPasta());
    // A folder that cannot be created raises marovia::Error, and no path is returned.
    if (!r.pastaCriar.isEmpty()) criaPasta(r.pastaCriar, r.todosNiveis);
    return r.caminho;
}

namespace {

// What is wrong with the settings file before any path is built from it, or
// nothing.
QString falhaDoIni() {
    const QString nome = marovia::ini::findFileCaseInsensitive(PastaIni(), QStringLiteral("VOLM.INI"));
    // When the file is not found, the message names the path where it was expected.
    const QString arquivo = nome.isEmpty() ? PastaIni() + QStringLiteral("VOLM.INI") : nome;
    if (nome.isEmpty()) return arquivo + QStringLiteral(": arquivo de configuração não encontrado");
    const marovia::ini::IniFile ini(arquivo);
    // Errors raised while reading the file become the returned message.
    try {
        if (!ini.sectionExists(kVolm)) return arquivo + QStringLiteral(": seção [VOLM] não encontrada");
        QStringList chaves{QStringLiteral("Ano")};
        // Without a server the folder of the databases comes from this key alone.
        if (ini.readString(kVolm, QStringLiteral("Servidor")).isEmpty())
            chaves.append(QStringLiteral("Caminho_Base_Dados"));
        for (const QString& chave : chaves)
            if (ini.readString(kVolm, chave).trimmed().isEmpty())
                return arquivo + QStringLiteral(": chave %1 ausente na seção [VOLM]").arg(chave);
    } catch (const marovia::Error& e) {
        return e.message();
    }
    return {};
}

// Runs one diagnosis: what it throws becomes the line for `caminho` (the
// message alone while no path is known yet).
template <typename F>
QString diagnostico(const QString& caminho, F&& passos) {
    // caminho is a reference to the caller's variable, which the steps fill in. A throw after the
    // path is known is therefore reported against that path.
    try {
        return passos();
    } catch (const marovia::Error& e) {
        return caminho.isEmpty() ? e.message() : DiagnosticoRecusa(caminho, e);
    } catch (const std::exception& e) {
        return caminho + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        return caminho + QStringLiteral(": erro desconhecido");
    }
}

// The checks that need no connection; `caminho` receives the database path
// (the code with D read as B) once the settings file allows building it.
QString verificaSemConexao(const QString& arquivoBase, const QString& codigo, QString& caminho) {
    if (const QString ini = falhaDoIni(); !ini.isEmpty()) return ini;
    QString codigoBase = codigo;
    // Only the first D changes: "D" gives "B", "DA1" gives "BA1", "TD" gives "TB" and "BKAD" gives
    // "BKAB".
    if (const qsizetype d = codigoBase.indexOf(u'D'); d >= 0) codigoBase[d] = u'B';
    caminho = CaminhoSistema(codigoBase) + arquivoBase;
    // A path of this machine that is not there needs no server to say so.
    if (!caminho.contains(u':') && !QFileInfo::exists(caminho))
        return caminho + QStringLiteral(": arquivo não encontrado");
    return {};
}

}  // namespace

QString DiagnosticoPrevio(const QString& arquivoBase, const QString& codigo) {
    QString caminho;
    // The same variable is captured by the steps and read by diagnostico's handlers.
    return diagnostico(caminho, [&] { return verificaSemConexao(arquivoBase, codigo, caminho); });
}

namespace {

constexpr qint64 kLogin = 335544472;            // isc_login: user name and password not defined
constexpr qint64 kLoginError = 335545106;       // isc_login_error: the server failed the login itself
constexpr qint64 kAlreadyOpened = 335545107;    // isc_already_opened
constexpr qint64 kTransliteration = 335544565;  // isc_transliteration_failed

bool hasCode(const marovia::Error& erro, qint64 code) {
    // Only a SqlError carries status codes; any other marovia::Error matches none.
    const auto* sql = dynamic_cast<const marovia::db::SqlError*>(&erro);
    return sql && sql->hasCode(code);
}

}  // namespace

ConnectRefusal connectRefusalOf(const marovia::Error& erro) {
    // Tests run in this order, so an error that carries both a login code and another code is
    // classed as Login.
    if (hasCode(erro, kLogin) || hasCode(erro, kLoginError)) return ConnectRefusal::Login;
    if (hasCode(erro, kAlreadyOpened)) return ConnectRefusal::InUse;
    // On a connect the only text the server turns is the database's path: a
    // server whose locale has no UTF-8 character type cannot turn an accented
    // folder name into a name of its file system.
    if (hasCode(erro, kTransliteration)) return ConnectRefusal::FolderName;
    return ConnectRefusal::Other;
}

QString DiagnosticoRecusa(const QString& caminho, const marovia::Error& erro) {
    QString causa;
    // What to do, as the README says it for a Firebird service.
    if (connectRefusalOf(erro) == ConnectRefusal::FolderName)
        causa = QStringLiteral(
            "O servidor do banco de dados não lê nomes de pasta com acentos: dê ao serviço do Firebird o "
            "ambiente LC_ALL=C.UTF-8 (systemctl edit firebird3.0, linha Environment=LC_ALL=C.UTF-8) e "
            "reinicie-o.");
    else if (hasCode(erro, kLoginError))
        causa = QStringLiteral(
            "O servidor do banco de dados recusou a entrada por uma falha dele, não do usuário ou da senha: o "
            "registro do servidor (firebird.log) diz qual.");
    const QString texto = erro.message().trimmed();
    // Produces, for example, "srv:/d/ARQ2024/X.FDB: <cause>\n<server message>", or just the path
    // and the message when no cause applies.
    return caminho + QStringLiteral(": ") + (causa.isEmpty() ? texto : causa + u'\n' + texto);
}

QString DiagnosticoConexao(const QString& arquivoBase, const QString& codigo) {
    QString caminho;
    return diagnostico(caminho, [&] {
        if (QString falha = verificaSemConexao(arquivoBase, codigo, caminho); !falha.isEmpty()) return falha;
        // The DLL key names the client library. When it is empty, fbclient.dll is used.
        const QString dll =
            marovia::ini::IniFile(PastaIni() + QStringLiteral("volm.ini")).readString(kVolm, QStringLiteral("DLL"));
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        // A short-lived connection of its own that is opened and closed only to test access. It
        // leaves the data module's connections untouched.
        marovia::db::Connection conexao(QStringLiteral("FBConnection"));
        conexao.params().database = caminho;
        conexao.params().user = login.user;
        conexao.params().password = login.password;
        conexao.params().role = QStringLiteral("RoleName");
        conexao.params().dialect = 3;
        conexao.params().library = dll.isEmpty() ? QStringLiteral("fbclient.dll") : dll;
        // A refused open throws. Since caminho is already set, diagnostico turns the throw into a
        // line through DiagnosticoRecusa.
        conexao.open();
        conexao.close();
        return QString();
    });
}

bool TestaConexao(const QString& arquivoBase, const QString& codigo) {
    // True only when every check has passed, including the real connect.
    return DiagnosticoConexao(arquivoBase, codigo).isEmpty();
}
