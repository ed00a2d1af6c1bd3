// marovia-dbtool create DATABASE SCRIPT_FOLDER_OR_FILE...
//   Creates DATABASE (a local path opens the embedded engine; host:path a
//   server) and runs the scripts of each folder in name order. The user and
//   password come from ISC_USER / ISC_PASSWORD, SYSDBA / masterkey otherwise.
#include "platform/Error.h"
#include "platform/db/SchemaBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args[0] != QLatin1String("create")) {
        std::fprintf(stderr, "usage: marovia-dbtool create DATABASE SCRIPT_FOLDER_OR_FILE...\n");
        return 2;
    }
    marovia::db::ConnectionParams params;
    params.database = args[1];
    params.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    params.password = qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey"));
    if (!params.database.contains(QLatin1Char(':')) && QFileInfo::exists(params.database)) {
        std::fprintf(stderr, "%s already exists\n", qPrintable(params.database));
        return 1;
    }
    try {
        marovia::db::createFromScripts(params, args.mid(2));
    } catch (const marovia::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
