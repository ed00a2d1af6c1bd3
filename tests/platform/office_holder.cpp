// A stand-in for the program in the office process tests: it attaches the
// database given as its argument with the embedded engine, keeps an open
// file of its own, starts the private office with a workbook, says "pronto"
// on its standard output and waits to be killed.

#include "platform/db/Connection.h"
#include "platform/sheet/LibreOffice.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: office_holder BANCO.FDB ARQUIVO_ABERTO\n");
        return 2;
    }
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
