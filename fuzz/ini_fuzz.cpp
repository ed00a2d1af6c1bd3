// Settings files are edited by hand and by other programs: any bytes must
// read as some settings, and a write must keep working on them.
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FUZZ.INI"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    marovia::ini::IniFile ini(path);
    (void)ini.readString(QStringLiteral("Geral"), QStringLiteral("Caminho"), QStringLiteral("x"));
    (void)ini.readInteger(QStringLiteral("Geral"), QStringLiteral("Porta"), 3050);
    (void)ini.readBool(QStringLiteral("geral"), QStringLiteral("ATIVO"), false);
    (void)ini.readSection(QStringLiteral("Geral"));
    (void)ini.sectionExists(QStringLiteral("Banco"));
    ini.writeString(QStringLiteral("Geral"), QStringLiteral("Caminho"), QStringLiteral("/tmp"));
    ini.writeInteger(QStringLiteral("Nova"), QStringLiteral("N"), 7);
    ini.eraseKey(QStringLiteral("Geral"), QStringLiteral("Porta"));
    (void)ini.readString(QStringLiteral("Geral"), QStringLiteral("Caminho"));
    return 0;
}
