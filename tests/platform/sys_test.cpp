#include "TestDatabase.h"
#include "platform/sys/CharacterType.h"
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
#include <algorithm>
#include <csignal>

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

// The program ignores SIGPIPE (a write to an office that ended is an error
// it reports): a program it starts for the user gets the signal's default
// back, so that a pipeline of its own still ends when its reader goes.
TEST(StartProgram, TheProgramGetsTheDefaultForAClosedPipe) {
    ignoreClosedPipes();
    QTemporaryDir dir;
    const QString script = dir.filePath("signals.sh");
    const QString out = dir.filePath("signals.txt");
    ASSERT_TRUE(writeScript(script, "#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status > \"$1\"\ntouch \"$1.done\"\n"));
    ASSERT_TRUE(startProgram(script, {out}));
    const QByteArray line = waitForFile(out).trimmed();
    ASSERT_TRUE(line.startsWith("SigIgn:")) << line.toStdString();
    bool hex = false;
    const qulonglong ignored = line.mid(7).trimmed().toULongLong(&hex, 16);
    ASSERT_TRUE(hex) << line.toStdString();
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0ULL) << line.toStdString();
}

// What a program started from each environment gets for its character
// type: UTF-8 whatever the session set, every other category as it was.
TEST(CharacterType, EveryEnvironmentStartsProgramsWithAUtf8CharacterType) {
    const QByteArray path = "PATH=/usr/bin";
    const QList<QByteArray> underC{"LC_COLLATE=C",   "LC_MESSAGES=C",    "LC_MONETARY=C",       "LC_NUMERIC=C",
                                   "LC_TIME=C",      "LC_PAPER=C",       "LC_NAME=C",           "LC_ADDRESS=C",
                                   "LC_TELEPHONE=C", "LC_MEASUREMENT=C", "LC_IDENTIFICATION=C", "LC_CTYPE=C.UTF-8"};
    struct Case {
        const char* name;
        QList<QByteArray> environment;
        QList<QByteArray> started;
    };
    const Case cases[] = {
        {"no locale (a fresh root shell)", {path}, {path, "LC_CTYPE=C.UTF-8"}},
        {"empty values", {path, "LANG=", "LC_ALL="}, {path, "LANG=", "LC_CTYPE=C.UTF-8"}},
        {"LANG in UTF-8", {path, "LANG=C.UTF-8"}, {path, "LANG=C.UTF-8"}},
        {"LANG of a locale not installed", {"LANG=xx_XX.UTF-8"}, {"LANG=xx_XX.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"C character type under a UTF-8 LANG",
         {"LANG=C.UTF-8", "LC_CTYPE=POSIX"},
         {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"UTF-8 character type under LANG=C", {"LANG=C", "LC_CTYPE=C.UTF-8"}, {"LANG=C", "LC_CTYPE=C.UTF-8"}},
        {"LC_ALL in UTF-8", {"LC_ALL=C.UTF-8", "LC_CTYPE=C"}, {"LC_ALL=C.UTF-8", "LC_CTYPE=C"}},
        {"LC_ALL=C over everything",
         {path, "LANG=C.UTF-8", "LC_ALL=C", "LC_NUMERIC=C.UTF-8"},
         QList<QByteArray>{path, "LANG=C.UTF-8"} + underC},
    };
    for (const Case& c : cases) {
        QList<QByteArray> started = withUtf8CharacterType(c.environment);
        QList<QByteArray> expected = c.started;
        std::sort(started.begin(), started.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(started, expected) << c.name;
    }

    // The program's own environment, which every program it starts inherits.
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedType = qgetenv("LC_CTYPE");
    const QByteArray savedNumeric = qgetenv("LC_NUMERIC");
    qputenv("LC_ALL", "C");
    useUtf8CharacterType();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qgetenv("LC_CTYPE"), "C.UTF-8");
    EXPECT_EQ(qgetenv("LC_NUMERIC"), "C");
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", savedAll}, std::pair{"LC_CTYPE", savedType}, std::pair{"LC_NUMERIC", savedNumeric}})
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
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
