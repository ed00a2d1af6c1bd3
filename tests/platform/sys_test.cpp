#include "TestDatabase.h"
#include "platform/sys/System.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace marovia::sys;

namespace {

// Waits for the detached child to finish writing its file.
QByteArray waitForFile(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (QFile::exists(path + ".done")) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) return file.readAll();
        }
        QThread::msleep(20);
    }
    return {};
}

// A shell script the tests start, executable.
bool writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(body);
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

TEST(StartProgram, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    QTemporaryDir dir;
    const QString script = dir.filePath("args.sh");
    const QString out = dir.filePath("args.txt");
    // One argument a line, then a marker written once the list is complete.
    ASSERT_TRUE(
        writeScript(script,
                    "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                    "touch \"$out.done\"\n"));
    const QStringList args = {"C:\\Sagres\\000123012021Empenhos.txt",
                              "com espaço",
                              "\"aspas\"",
                              "'simples'",
                              "$HOME",
                              "a; rm -rf x",
                              "`id`",
                              "*"};
    QString cause;
    ASSERT_TRUE(startProgram(script, QStringList{out} + args, &cause)) << cause.toStdString();
    const QByteArray written = waitForFile(out);
    EXPECT_EQ(QString::fromUtf8(written), args.join('\n') + '\n');
}

// A program started for the user (a text editor, the desktop's office)
// outlives nothing of ours: it gets none of the program's open files, least
// of all the working year's database, which it would keep locked after the
// program ends.
TEST(StartProgram, TheProgramInheritsNoOpenFileOfOurs) {
    marovia::test::TestDatabase database(marovia::test::TestDatabase::Kind::Empty);
    database.connection();
    QTemporaryDir dir;
    const QString ownFile = dir.filePath("aberto.txt");
    const int own = open(QFile::encodeName(ownFile).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(own, 0);
    const QString script = dir.filePath("fds.sh");
    const QString out = dir.filePath("fds.txt");
    ASSERT_TRUE(writeScript(
        script, "#!/bin/sh\nfor fd in /proc/$$/fd/*; do readlink \"$fd\"; done > \"$1\"\ntouch \"$1.done\"\n"));
    ASSERT_TRUE(startProgram(script, {out}));
    const QStringList held = QString::fromUtf8(waitForFile(out)).split('\n', Qt::SkipEmptyParts);
    close(own);
    ASSERT_FALSE(held.isEmpty());
    EXPECT_FALSE(held.contains(QFileInfo(database.path()).canonicalFilePath())) << held.join(' ').toStdString();
    EXPECT_FALSE(held.contains(QFileInfo(ownFile).canonicalFilePath())) << held.join(' ').toStdString();
}

// The database password and the launch token are the program's alone: a
// program it starts (an editor, a viewer) cannot read them in its
// environment, while the program still reads its settings from them.
TEST(StartProgram, TheProgramGetsNoneOfOurSecrets) {
    qputenv("MAROVIA_DB_PASSWORD", "segredo-bd");
    qputenv("ISC_PASSWORD", "segredo-cliente");
    qputenv("MAROVIA_TOKEN", "segredo-token");
    qputenv("MAROVIA_DB_USER", "USUARIO");
    keepSecretsFromChildren();
    QTemporaryDir dir;
    const QString script = dir.filePath("env.sh");
    const QString out = dir.filePath("env.txt");
    ASSERT_TRUE(writeScript(script, "#!/bin/sh\nenv > \"$1\"\ntouch \"$1.done\"\n"));
    ASSERT_TRUE(startProgram(script, {out}));
    const QString seen = QString::fromUtf8(waitForFile(out));
    ASSERT_TRUE(seen.contains("MAROVIA_DB_USER=USUARIO")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("segredo")) << seen.toStdString();
    EXPECT_EQ(environmentVariable("MAROVIA_DB_PASSWORD"), "segredo-bd");
    EXPECT_EQ(environmentVariable("ISC_PASSWORD"), "segredo-cliente");
    EXPECT_EQ(environmentVariable("MAROVIA_TOKEN"), "segredo-token");
}

TEST(StartProgram, MissingProgramFailsWithItsCause) {
    QString cause;
    EXPECT_FALSE(startProgram("/nao/existe/Ostrel.exe", {}, &cause));
    EXPECT_TRUE(cause.contains("/nao/existe/Ostrel.exe")) << cause.toStdString();
    EXPECT_TRUE(cause.contains("execv")) << cause.toStdString();  // the system's cause
    EXPECT_FALSE(startProgram("", {}));
}

TEST(System, VersionAndProgramNames) {
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(programVersion()).hasMatch())
        << programVersion().toStdString();
    EXPECT_TRUE(programFileName().endsWith("platform_sys_test")) << programFileName().toStdString();
    EXPECT_TRUE(programFileName().startsWith(programFolder() + '/'));
    EXPECT_FALSE(openDocument("/nao/existe/VOLM9.chm"));
}

TEST(System, MachineTextsForTheAuditLog) {
    EXPECT_FALSE(userName().isEmpty());
    EXPECT_FALSE(computerName().isEmpty());
    qputenv("MAROVIA_TESTE_VAR", "valor");
    EXPECT_EQ(environmentVariable("MAROVIA_TESTE_VAR"), "valor");
    EXPECT_EQ(environmentVariable("MAROVIA_VARIAVEL_AUSENTE"), "");
    EXPECT_FALSE(tempFolder().endsWith('/'));
}

}  // namespace
