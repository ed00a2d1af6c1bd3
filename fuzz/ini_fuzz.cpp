// Settings files are edited by hand and by other programs: any bytes must
// read as some settings, and a write must work on them without touching what
// it does not set: the value written reads back as it was given (in either
// encoding a file may hold, a value of Windows-1252 accents always fits), and
// every other key reads as before. Nothing may crash.
#include "platform/Error.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FUZZ.INI"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString geral = QStringLiteral("Geral");
    const QString caminho = QStringLiteral("/tmp/São João → 2026");
    const QString acentos = QStringLiteral("/tmp/São João");
    marovia::ini::IniFile ini(path);
    (void)ini.readString(geral, QStringLiteral("Caminho"), QStringLiteral("x"));
    (void)ini.readBool(QStringLiteral("geral"), QStringLiteral("ATIVO"), false);
    (void)ini.readSection(geral);
    (void)ini.sectionExists(QStringLiteral("Banco"));
    const QString porta = ini.readString(geral, QStringLiteral("Porta"), QStringLiteral("<none>"));
    const QString ativo = ini.readString(QStringLiteral("Banco"), QStringLiteral("Ativo"), QStringLiteral("<none>"));

    const auto othersAsBefore = [&] {
        return ini.readString(geral, QStringLiteral("Porta"), QStringLiteral("<none>")) == porta &&
               ini.readString(QStringLiteral("Banco"), QStringLiteral("Ativo"), QStringLiteral("<none>")) == ativo;
    };
    ini.writeInteger(QStringLiteral("Nova"), QStringLiteral("N"), 7);
    if (!othersAsBefore()) std::abort();
    // A Windows-1252 file refuses the arrow; it must then be as it was.
    const bool cabe = ini.valueRefusal(QStringLiteral("Caminho"), caminho).isEmpty();
    try {
        ini.writeString(geral, QStringLiteral("Caminho"), caminho);
        if (!cabe) std::abort();
    } catch (const marovia::Error&) {
        if (cabe) std::abort();
        ini.writeString(geral, QStringLiteral("Caminho"), acentos);
    }
    if (ini.readString(geral, QStringLiteral("Caminho")) != (cabe ? caminho : acentos)) std::abort();
    if (!othersAsBefore()) std::abort();
    ini.eraseKey(geral, QStringLiteral("Porta"));
    (void)ini.readString(geral, QStringLiteral("Caminho"));
    return 0;
}
