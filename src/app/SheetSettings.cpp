#include "app/SheetSettings.h"

#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/System.h"

#include <QDir>

namespace marovia::app {
namespace {

QString setting(const QString& key) {
    const QString fromEnvironment = sys::environmentVariable(QStringLiteral("MAROVIA_") + key);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return ini::IniFile(PastaIni() + QStringLiteral("VOLM.INI")).readString(QStringLiteral("MAROVIA"), key);
}

int seconds(const QString& key, int fallback) {
    bool ok = false;
    const int value = setting(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

}  // namespace

sheet::LibreOfficeOptions sheetOptions() {
    sheet::LibreOfficeOptions options;
    const QString program = setting(QStringLiteral("SOFFICE"));
    if (!program.isEmpty()) options.soffice = program;
    options.startLimitSeconds = seconds(QStringLiteral("SOFFICE_LIMITE_INICIO"), 60);
    options.callLimitSeconds = seconds(QStringLiteral("SOFFICE_LIMITE_CHAMADA"), 30);
    // A call the limit ends names the setting that raises it, where the
    // program read it.
    const QString key = QStringLiteral("SOFFICE_LIMITE_CHAMADA");
    if (!sys::environmentVariable(QStringLiteral("MAROVIA_") + key).isEmpty())
        options.callLimitHint =
            QStringLiteral(
                "Para dar mais tempo ao LibreOffice Calc, aumente a variável de ambiente MAROVIA_%1 "
                "(hoje %2 s).")
                .arg(key)
                .arg(options.callLimitSeconds);
    else
        options.callLimitHint =
            QStringLiteral("Para dar mais tempo ao LibreOffice Calc, aumente %1 na seção [MAROVIA] de %2 (hoje %3 s).")
                .arg(key, QDir::toNativeSeparators(PastaIni() + QStringLiteral("VOLM.INI")))
                .arg(options.callLimitSeconds);
    return options;
}

}  // namespace marovia::app
