// The whole program in a process of its own: the export stops at a check
// (a carried-over commitment whose budget unit no longer exists), its
// problem list or its question open, when the system asks the program to
// end (SIGTERM at logout or shutdown). Every open question then answers
// "Cancelar", which this check reads as "go on": the run must stop there as
// its own "Cancelar" stops it, writing no court file and setting no journal
// lock, and the program end with code 0, leaving the database free.

#include "DemoInstallation.h"
#include "QtTestApplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include <gtest/gtest.h>

namespace {

inline ::testing::Environment* const appEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<QCoreApplication>);

TEST(ProgramEnd, ASignalWhileTheExportAsksStopsTheRunAndEndsTheProgram) {
    const QString built = QStringLiteral(MAROVIA_DRIVEN_PROGRAM);
    for (const QString& pausa : {QStringLiteral("visualização"), QStringLiteral("pergunta")}) {
        SCOPED_TRACE(pausa.toStdString());
        DemoInstallation inst;
        inst.execute({QStringLiteral("UPDATE DESPES SET CODLO_ANT = '99999' WHERE PKEMP = 5201")});
        const QDate lockBefore =
            inst.value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).toDate();
        // The program reads VOLM.INI from its own folder, so it runs from a copy there.
        const QString program = inst.bin() + QStringLiteral("marovia");
        ASSERT_TRUE(QFile::copy(built, program));
        const QString out = inst.root() + QStringLiteral("saida/");
        QDir().mkpath(out);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MAROVIA_EXPORTA"), QStringLiteral("12;1;201001;") + out);
        env.insert(QStringLiteral("MAROVIA_PAUSA"), pausa);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(inst.root());
        p.start(program, {QStringLiteral("mp"), QStringLiteral("ANA")});
        ASSERT_TRUE(p.waitForStarted(10000));

        QStringList said;
        QDeadlineTimer limit(120000);
        bool paused = false;
        while (!paused && !limit.hasExpired() && p.state() == QProcess::Running) {
            if (!p.canReadLine() && !p.waitForReadyRead(500)) continue;
            while (p.canReadLine()) {
                said << QString::fromUtf8(p.readLine()).trimmed();
                if (said.last().startsWith(pausa + u':')) paused = true;
            }
        }
        ASSERT_TRUE(paused) << said.join(u'\n').toStdString() << p.readAllStandardError().toStdString();

        ::kill(pid_t(p.processId()), SIGTERM);
        const bool ended = p.waitForFinished(30000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        said << QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const std::string story = said.join(u'\n').toStdString();
        ASSERT_TRUE(ended) << "the program went on after SIGTERM\n" << story;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << story;
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << story;
        EXPECT_EQ(inst.value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(),
                  lockBefore)
            << story;
        // The run stopped at the question: the checks after it asked nothing.
        EXPECT_EQ(said.filter(QRegularExpression(QStringLiteral("^pergunta:"))).size(), 1) << story;
    }
}

}  // namespace
