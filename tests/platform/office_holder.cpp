// A stand-in for the program in the office process tests.
//
//   office_holder BANCO.FDB ARQUIVO_ABERTO
//     keeps its secrets from what it starts (as the program does), attaches
//     the database with the embedded engine, keeps an open file of its own,
//     starts the private office with a workbook, says "pronto" on its
//     standard output and waits to be killed.
//   office_holder --espera SOFFICE
//     ends on the termination signals as the program does, says "iniciando"
//     and starts the private office from SOFFICE under the program's start
//     limit; a start cut short by the end request ends it with the code the
//     event loop gives, as the program would end.

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sys/System.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace {

int waitForAHungOffice(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    marovia::sys::endOnTerminationSignals();
    marovia::sheet::LibreOfficeOptions options;
    options.soffice = QFile::decodeName(argv[2]);
    options.startLimitSeconds = 58;
    std::printf("iniciando\n");
    std::fflush(stdout);
    try {
        marovia::sheet::startHeadless(options);
        return 3;
    } catch (const marovia::Abort&) {
        return QCoreApplication::exec();
    } catch (const marovia::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--espera") == 0) return waitForAHungOffice(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: office_holder BANCO.FDB ARQUIVO_ABERTO | office_holder --espera SOFFICE\n");
        return 2;
    }
    marovia::sys::keepSecretsFromChildren();
    marovia::db::Connection connection(QStringLiteral("Conexao"));
    connection.params().database = QFile::decodeName(argv[1]);
    connection.params().user = QStringLiteral("SYSDBA");
    connection.params().password = QStringLiteral("masterkey");
    connection.open();
    // A descriptor opened the plain way, without close-on-exec.
    if (open(argv[2], O_RDWR | O_CREAT, 0600) < 0) return 3;

    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
    auto workbook = engine->addWorkbook();
    workbook->setText(1, 1, QStringLiteral("pronto"));
    std::printf("pronto\n");
    std::fflush(stdout);
    for (;;) pause();
}
