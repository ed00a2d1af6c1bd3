/*
 * Each setting is taken from the first source that has it: a non-empty environment variable, then
 * a non-empty key of section MAROVIA in VOLM.INI under PastaIni, then the built-in fallback.
 */
#include "app/AppSettings.h"

#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/System.h"

namespace marovia::app {
namespace {

QString setting(const char* variable, const char* key, const char* fallback) {
    const QString fromEnvironment = sys::environmentVariable(QString::fromLatin1(variable));
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    // The file is opened afresh on each call, so a change made while the program runs shows on the
    // next read.
    const ini::IniFile volm(PastaIni() + QStringLiteral("VOLM.INI"));
    const QString fromFile = volm.readString(QStringLiteral("MAROVIA"), QString::fromLatin1(key));
    return fromFile.isEmpty() ? QString::fromLatin1(fallback) : fromFile;
}

}  // namespace

QString launchToken() {
    return setting("MAROVIA_TOKEN", "TOKEN", "mp");
}

DatabaseLogin databaseLogin() {
    return {setting("MAROVIA_DB_USER", "USUARIO_BD", "TRQVOLM8"), setting("MAROVIA_DB_PASSWORD", "SENHA_BD", "wumb")};
}

QString fixerDownloadAddress() {
    return setting("MAROVIA_URL_OSTREL", "URL_OSTREL", "");
}

}  // namespace marovia::app
