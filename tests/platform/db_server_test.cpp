// The same connection code against a real Firebird server. scripts/test.sh
// starts one on 127.0.0.1 and sets MAROVIA_TEST_SERVER (and, for a server
// that was already running, MAROVIA_TEST_SERVER_USER and _PASSWORD); without
// it the test is skipped.
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/db/SqlError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

using namespace marovia::db;

namespace {

// Builds parameters for a remote attachment as host:path. User and password come from the
// environment, with fixed defaults for a server the test script starts itself.
ConnectionParams serverParams(const QString& host, const QString& path) {
    ConnectionParams p;
    p.database = host + QLatin1Char(':') + path;
    p.user = qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8"));
    p.password = qEnvironmentVariable("MAROVIA_TEST_SERVER_PASSWORD", QStringLiteral("wumb"));
    return p;
}

TEST(DbServer, SchemaQueriesTransactionsAndErrorsThroughTheServer) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    QTemporaryDir dir;
    // The server may run under its own user: let it write the folder.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    // The path is made on this machine, so the server must see the same file system as the test.
    const ConnectionParams params = serverParams(host, dir.filePath(QStringLiteral("VOLM2026.FDB")));
    // Builds the database from the accounting scripts in the source tree, so TABEMPRESA exists
    // before any query runs.
    createFromScripts(params, {QDir(marovia::test::sourceDir()).absoluteFilePath(QStringLiteral("db/accounting"))});

    Connection conn(QStringLiteral("Conexao"));
    conn.params() = params;
    Connection other(QStringLiteral("Outra"));
    other.params() = params;

    Query ins(&conn, QStringLiteral("qrAtualiza"));
    ins.setSql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (:EMPRESA, :NOME)"));
    ins.setParam("EMPRESA", 1);
    ins.setParam("NOME", QStringLiteral("CÂMARA MUNICIPAL"));
    // Outside an explicit transaction the insert commits at once, so the other connection can read
    // it below.
    EXPECT_EQ(ins.execSql(), 1);

    Query read(&other, QStringLiteral("qrAux"));
    read.setSql(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :E"));
    read.setParam("E", 1);
    read.open();
    ASSERT_FALSE(read.eof());
    EXPECT_EQ(read.value("NOME").toString(), QStringLiteral("CÂMARA MUNICIPAL"));
    read.close();

    conn.startTransaction();
    ins.setParam("EMPRESA", 2);
    ins.execSql();
    // The insert of company 2 is rolled back, so the other connection finds no row for it.
    conn.rollback();
    read.setParam("E", 2);
    read.open();
    EXPECT_TRUE(read.eof());
    read.close();

    ins.setParam("EMPRESA", 1);
    try {
        // Inserting company 1 again breaks the key. The server's error code passes through
        // unchanged, and its message names the table.
        ins.execSql();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.hasCode(335544665)) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(QStringLiteral("TABEMPRESA")));
    }
    // Both attachments are closed before the drop, since a database that is still attached cannot
    // be dropped.
    conn.close();
    other.close();
    Connection::dropDatabase(params);
}

// A refused login says so in the user's words before the server's own text,
// for a wrong password and an unknown user alike.
TEST(DbServer, RefusedLoginIsSaidFirst) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    // The path does not exist. The errors checked below are therefore the login refusal, not a
    // missing file.
    const ConnectionParams valid = serverParams(host, QStringLiteral("/nonexistent/VOLM.FDB"));
    // Two refusals: the valid user with a wrong password, and an unknown user with the valid
    // password.
    for (const auto& [user, password] :
         {std::pair{valid.user, QStringLiteral("errada")}, std::pair{QStringLiteral("NINGUEM"), valid.password}}) {
        SCOPED_TRACE(user.toStdString());
        Connection conn(QStringLiteral("Conexao"));
        conn.params() = valid;
        conn.params().user = user;
        conn.params().password = password;
        try {
            conn.open();
            ADD_FAILURE() << "a wrong login attached";
        } catch (const SqlError& e) {
            // The first line is the program's own text and the second is the server's, so at least
            // two lines are required before either is read.
            const QStringList lines = e.message().split(u'\n');
            ASSERT_GE(lines.size(), 2) << e.what();
            EXPECT_EQ(lines[0], QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha."));
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Your user name and password are not defined"))) << e.what();
            EXPECT_TRUE(e.hasCode(335544472)) << e.what();
        }
        EXPECT_FALSE(conn.connected());
    }
}

// A database in a folder named after the city, through the server: the path
// reaches the server's file system as that one names it.
TEST(DbServer, DatabaseUnderAFolderNamedWithAccents) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ação/SÃO JOÃO"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Every level gets the permissions, not only the innermost folder, so the server's user can
    // reach that folder and write in it.
    for (const QString& level : {dir.path(), dir.filePath(QStringLiteral("ação")), folder})
        QFile::setPermissions(level, QFileDevice::Permissions(0x7777));
    const ConnectionParams params = serverParams(host, folder + QStringLiteral("/VOLM2026.FDB"));
    createFromScripts(params, {QDir(marovia::test::sourceDir()).absoluteFilePath(QStringLiteral("db/accounting"))});
    // Exactly one file with this name shows the accented path reached the disk as written.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("VOLM2026.FDB")});

    Connection conn(QStringLiteral("Conexao"));
    conn.params() = params;
    Query read(&conn, QStringLiteral("qrAux"));
    read.setSql(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"));
    read.open();
    EXPECT_EQ(read.value(0).toInt(), 0);
    read.close();
    conn.close();
    Connection::dropDatabase(params);
    // Dropping the database through the server removes the file from that folder.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

}  // namespace
