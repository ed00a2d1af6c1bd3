#include "platform/db/SchemaBuilder.h"

#include "platform/Cp1252.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace marovia::db {

QStringList scriptFiles(const QString& folderOrFile) {
    const QFileInfo info(folderOrFile);
    if (info.isFile()) return {info.absoluteFilePath()};
    if (!info.isDir()) throw Error(QStringLiteral("Script folder not found: %1").arg(folderOrFile));
    QStringList files;
    for (const QFileInfo& f : QDir(folderOrFile).entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files.append(f.absoluteFilePath());
    return files;
}

void createFromScripts(const ConnectionParams& params, const QStringList& foldersOrFiles) {
    QStringList files;
    for (const QString& f : foldersOrFiles) files += scriptFiles(f);
    Connection::createDatabase(params);
    Connection connection(QStringLiteral("Schema"));
    connection.params() = params;
    connection.open();
    for (const QString& file : files) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot read %1: %2").arg(file, in.errorString()));
        // Scripts are UTF-8 text in the repository.
        const QString script = QString::fromUtf8(in.readAll());
        try {
            connection.executeScript(script);
        } catch (const Error& e) {
            throw Error(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.message()));
        }
    }
    connection.close();
}

}  // namespace marovia::db
