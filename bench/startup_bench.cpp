// Start-up of the program against a bare Qt window with one database attach:
// lays out an installation with the demo databases (as the run command
// does), then starts the built program with its exit-after-show switch and
// this bench's own bare program, each several times, and prints the median
// wall times and their ratio.
//
//   startup_bench [--runs N]
//
// The bare program (startup_bench --bare DATABASE) creates the application
// object, attaches to DATABASE once with the program's database login, shows
// an empty window and ends once it is up: the least any start-up must do.

#include "app/AppSettings.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaBuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const QString kYear = QStringLiteral("2026");

int bare(int argc, char** argv, const QString& database) {
    QApplication app(argc, argv);
    marovia::db::Connection connection(QStringLiteral("Conexao"));
    connection.params().database = database;
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    connection.params().user = login.user;
    connection.params().password = login.password;
    connection.open();
    QWidget window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return app.exec();
}

// Wall time of one run of `program` until it ends; negative when it failed.
double timedRun(const QString& program, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MAROVIA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--bare")) return bare(argc, argv, QString::fromLocal8Bit(argv[2]));
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);

    // The installation of the run command: the program's folder with its
    // settings, the year's accounting database and the rules database.
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString data = root + QStringLiteral("VOLM_8/CIDADES/DEMO/");
    QDir().mkpath(root + QStringLiteral("bin"));
    QDir().mkpath(data + QStringLiteral("ARQ") + kYear);
    QDir().mkpath(root + QStringLiteral("VOLM_8/TABDEF"));
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    const auto create = [&](const QString& file, const QStringList& scripts) {
        marovia::db::ConnectionParams params;
        params.database = file;
        params.user = login.user;
        params.password = login.password;
        marovia::db::createFromScripts(params, scripts);
    };
    const QString source = QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/");
    const QString accounting =
        data + QStringLiteral("ARQ") + kYear + QStringLiteral("/VOLM") + kYear + QStringLiteral(".FDB");
    try {
        create(accounting, {source + QStringLiteral("accounting"), source + QStringLiteral("demo/accounting")});
        create(root + QStringLiteral("VOLM_8/TABDEF/TCE_PCASP.FDB"),
               {source + QStringLiteral("rules"), source + QStringLiteral("demo/rules")});
    } catch (const marovia::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    const QString program = root + QStringLiteral("bin/marovia");
    QFile::copy(QStringLiteral(MAROVIA_BENCH_BINARY_DIR "/marovia"), program);
    QFile ini(root + QStringLiteral("bin/VOLM.INI"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[VOLM]\r\nAno=" + kYear + "\r\nCaminho_Base_Dados=" + data + "\r\nTERMINAL_SERVICES=N\r\n").toUtf8());
    ini.close();

    std::vector<double> program_, bare_;
    // One run of each first, so both start with the files in the cache.
    timedRun(program, {QStringLiteral("mp"), QStringLiteral("BENCH")});
    timedRun(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare"), accounting});
    for (int i = 0; i < runs; ++i) {
        const double p = timedRun(program, {QStringLiteral("mp"), QStringLiteral("BENCH")});
        const double b = timedRun(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare"), accounting});
        if (p < 0 || b < 0) return 1;
        program_.push_back(p);
        bare_.push_back(b);
    }
    const double p = median(program_), b = median(bare_);
    std::printf("start-up to the main window, median of %d runs:\n", runs);
    std::printf("  program                          %.3f s\n", p);
    std::printf("  bare window + one attach         %.3f s\n", b);
    std::printf("  ratio                            %.2f\n", p / b);
    return 0;
}
