// A second program that keeps a database attached through its own embedded
// engine until its standard input closes, as another window of the program
// (or another program) holds a database the user tries to open.
//   marovia-test-holder DATABASE USER PASSWORD
// It writes "ready" once the database is attached.

#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: marovia-test-holder DATABASE USER PASSWORD\n";
        return 2;
    }
    marovia::db::Connection connection(QStringLiteral("Holder"));
    connection.params().database = QString::fromLocal8Bit(argv[1]);
    connection.params().user = QString::fromLocal8Bit(argv[2]);
    connection.params().password = QString::fromLocal8Bit(argv[3]);
    try {
        connection.open();
    } catch (const marovia::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    std::cout << "ready" << std::endl;
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    connection.close();
    return 0;
}
