// Settings files are edited by hand and by other programs: any bytes must
// read as some settings, and a write must either work on them or be refused
// with its message (a file holding a character the code page cannot keep is
// left as it is), never crash.
#include "platform/Error.h"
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
    try {
        ini.writeString(QStringLiteral("Geral"), QStringLiteral("Caminho"), QStringLiteral("/tmp"));
        ini.writeInteger(QStringLiteral("Nova"), QStringLiteral("N"), 7);
        ini.eraseKey(QStringLiteral("Geral"), QStringLiteral("Porta"));
    } catch (const marovia::Error&) {
        // A refused write leaves the file as it was: it must still read.
    }
    (void)ini.readString(QStringLiteral("Geral"), QStringLiteral("Caminho"));
    return 0;
}
