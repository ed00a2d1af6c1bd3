#include "platform/sys/System.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace marovia::sys {

bool startProgram(const QString& program, const QStringList& arguments, QString* cause) {
    const auto failed = [&](const QString& reason) {
        if (cause) *cause = QStringLiteral("Não foi possível executar \"%1\": %2").arg(program, reason);
        return false;
    };
    if (program.trimmed().isEmpty()) return failed(QStringLiteral("nenhum programa informado."));
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    // Qt names the system's cause ("execv: No such file or directory").
    const QString reason = process.errorString();
    return failed(reason.isEmpty() ? QStringLiteral("o programa não existe ou não pode ser executado.") : reason);
}

bool openDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString programVersion() {
    QStringList parts = QStringLiteral(MAROVIA_VERSION).split(u'.', Qt::SkipEmptyParts);
    while (parts.size() < 4) parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString programFileName() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    // Before the application exists (paths recorded at start-up).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programFolder() {
    return QFileInfo(programFileName()).absolutePath();
}

QString environmentVariable(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString tempFolder() {
    return QDir::tempPath();
}

QString userName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char* variable : {"USER", "LOGNAME"})
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty()) return value;
    return {};
}

QString computerName() {
    return QSysInfo::machineHostName();
}

}  // namespace marovia::sys
