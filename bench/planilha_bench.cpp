// The expense spreadsheet's preparation ("Gerar Planilha Excel para Tribunal
// de Contas", the whole year with carried-over fichas) over the export
// bench's large municipality at two scales (1 and 2 unless given): the peak
// memory it adds and its time, beside its floor, the same statement's rows
// read and let go. Beside them, for comparison, the same rows kept as one list
// of values per row (as the preparation held them before) and the
// preparation followed by the building of the sheet's rows (written to a
// workbook that keeps nothing, so the office's memory is not counted).
//
// Each case runs in a child process of its own, on a database the generator
// filled and swept beforehand: the child opens the database, runs the
// preparation once over an empty period (the engine's metadata and caches
// warmed alike for every case), lets the kernel forget its peak resident
// size, runs the case and reports its peak less the resident size it started
// from. Every round takes the cases in turn, the first case of each round
// another one; figures are medians of `repeat` rounds (3 unless given) with
// their spread, the program against its floor as the median of each round's
// own ratio, and the growth per added row between the two scales.
//
//   planilha_bench [--scales A,B] [--repeat N]
//
// With --office, the whole year through LibreOffice Calc as the form runs
// it, at scale 4 unless given: the preparation, the filling of a new
// workbook in blocks of rows under the program's own call limits, and (with
// --desktop, on a display and a LibreOffice with windows) the workbook shown
// in the user's office as the form leaves it; the headless office
// otherwise. The rows on the sheet are read back beside the dataset's, and
// the peak memory of this process and of the office is shown.
//
//   planilha_bench --office [--scale S] [--repeat N] [--desktop]

#include "export_datagen.h"
#include "office_processes.h"
#include "runs.h"

#include "app/AppSettings.h"
#include "licon/uDm_PlanilhaExcel.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sheet/LibreOffice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

const QDate kInicio(exportbench::kAno, 1, 1);
const QDate kFim(exportbench::kAno, 12, 31);

// "VmRSS" or "VmHWM" of this process in KiB.
long statusKiB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave)) return linha.mid(chave.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A workbook that takes every call and keeps nothing.
class Discarding : public marovia::sheet::Workbook {
public:
    QStringList sheetNames() const override { return {QStringLiteral("Planilha1")}; }
    void selectSheet(const QString&) override {}
    void selectSheet(int) override {}
    int addSheet(const QString&) override { return 2; }
    marovia::sheet::UsedArea usedArea() const override { return {}; }
    void setText(int, int, const QString&) override {}
    void setNumber(int, int, double) override {}
    void setDate(int, int, const QDate&, const QString&) override {}
    void setBlock(int, int, const QList<QVariantList>& rows) override { cells += rows.size(); }
    void setBold(int, int, int, bool) override {}
    void setColumnWidth(int, double) override {}
    bool isTextFormatted(int, int) const override { return false; }
    marovia::sheet::Cell cell(int, int) const override { return {}; }
    double columnWidth(int) const override { return 8.43; }
    void saveAs(const QString&) override {}
    void close() override {}
    void show() override {}
    qsizetype cells = 0;
};

const char* const kCasos[] = {"floor", "preparation", "list of values per row", "preparation and the sheet's rows"};

// One case in this process: prints "peak-KiB rows seconds".
int runCase(const QString& caso, const QString& banco) {
    marovia::db::Connection conn;
    conn.params().database = banco;
    conn.params().user = marovia::app::databaseLogin().user;
    conn.params().password = marovia::app::databaseLogin().password;
    conn.open();
    TdmPlanilhaExcel d;
    d.SetConexao(&conn);
    d.preparaDadosPlanilha(QString(), QDate(1900, 1, 1), QDate(1900, 1, 1), true, false);
    const QString sql = d.ultimaSql;
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (!limpa.open(QIODevice::WriteOnly) || limpa.write("5") != 1) {
        std::fprintf(stderr, "the peak resident size cannot be reset here\n");
        return 1;
    }
    limpa.close();
    const long antes = statusKiB("VmRSS");
    QElapsedTimer t;
    t.start();
    qsizetype linhas = 0;
    const auto consulta = [&](marovia::db::Query& q) {
        q.setSql(sql);
        q.setParam(QStringLiteral("DTINI"), kInicio);
        q.setParam(QStringLiteral("DTFIM"), kFim);
        q.open();
    };
    QList<QVariantList> lista;
    if (caso == QLatin1String(kCasos[0])) {
        marovia::db::Query q(&conn);
        consulta(q);
        for (; !q.eof(); q.next()) ++linhas;
    } else if (caso == QLatin1String(kCasos[1])) {
        d.preparaDadosPlanilha(QString(), kInicio, kFim, true, false);
        linhas = d.cdsDESPESA.size();
    } else if (caso == QLatin1String(kCasos[2])) {
        marovia::db::Query q(&conn);
        consulta(q);
        lista = q.fetchAll();
        linhas = lista.size();
    } else {
        d.preparaDadosPlanilha(QString(), kInicio, kFim, true, false);
        linhas = d.cdsDESPESA.size();
        Discarding wb;
        d.preenchePlanilha(wb);
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    std::printf("%ld %lld %.4f\n", statusKiB("VmHWM") - antes, (long long)linhas, segundos);
    return 0;
}

struct Medida {
    double mib = 0, segundos = 0;
    qsizetype linhas = 0;
};

Medida runChild(const QString& caso, const QString& banco) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), caso, QStringLiteral("--db"), banco});
    p.waitForFinished(-1);
    const QList<QByteArray> partes = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || partes.size() != 3) {
        std::fprintf(stderr, "case \"%s\" failed: %s\n", qPrintable(caso), p.readAllStandardError().constData());
        std::exit(1);
    }
    return {partes[0].toDouble() / 1024.0, partes[2].toDouble(), qsizetype(partes[1].toLongLong())};
}

// The year through the office, as the form runs it.
int runOffice(double scale, int repeat, bool desktop) {
    QTemporaryDir dir;
    marovia::db::ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("VOLM.FDB"));
    params.user = marovia::app::databaseLogin().user;
    params.password = marovia::app::databaseLogin().password;
    QElapsedTimer t;
    t.start();
    exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"),
                                      exportbench::Sizes::scaled(scale), 1);
    std::printf("scale %g: municipality generated in %.1f s, swept in %.1f s\n", scale, t.elapsed() / 1000.0,
                exportbench::sweep(params));
    std::fflush(stdout);
    marovia::db::Connection conn;
    conn.params() = params;
    conn.open();
    TdmPlanilhaExcel d;
    d.SetConexao(&conn);
    // The program's limits: the defaults of the settings.
    const marovia::sheet::LibreOfficeOptions options;
    benchsupport::Runs preparations, fills, shows, programPeaks, officePeaks;
    qsizetype rows = 0, onTheSheet = 0, entityRows = 0;
    for (int k = 0; k < repeat; ++k) {
        const QList<pid_t> before = benchsupport::officesBelow();
        auto engine = desktop ? marovia::sheet::startDesktop(options) : marovia::sheet::startHeadless(options);
        // A user's office already running takes the connection over: its
        // memory is not this bench's to read.
        const pid_t office = benchsupport::officeStartedSince(before);
        benchsupport::resetPeak(getpid());
        benchsupport::resetPeak(office);
        t.restart();
        d.preparaDadosPlanilha(QString(), kInicio, kFim, true, false);
        preparations.add(t.nsecsElapsed() / 1e9);
        rows = d.cdsDESPESA.size();
        auto wb = engine->addWorkbook();
        t.restart();
        d.preenchePlanilha(*wb);
        fills.add(t.nsecsElapsed() / 1e9);
        if (desktop) {
            t.restart();
            wb->show();
            shows.add(t.nsecsElapsed() / 1e9);
        }
        programPeaks.add(benchsupport::statusKiB(getpid(), "VmHWM") / 1024.0);
        if (office > 0) officePeaks.add(benchsupport::statusKiB(office, "VmHWM") / 1024.0);
        // Below the headings: the dataset's rows and a row before each
        // entity's block.
        onTheSheet = wb->usedArea().rows - 1;
        entityRows = 0;
        const QList<QVariantList> first = wb->values(2, 1, int(onTheSheet), 1);
        for (const QVariantList& r : first)
            if (r.value(0).toString().startsWith(QStringLiteral("ENTIDADE: "))) ++entityRows;
        d.cdsDESPESA.clear();
        wb->close();
        std::printf("  run %d of %d done\n", k + 1, repeat);
        std::fflush(stdout);
    }
    std::printf("\nscale %g, %s office, default limits (%d s a call); medians of %d runs (lowest-highest)\n", scale,
                desktop ? "the user's" : "a headless", options.callLimitSeconds, repeat);
    preparations.print("preparation");
    fills.print("fill, blocks of rows");
    if (desktop) shows.print("shown");
    std::printf("rows on the sheet: %lld records and %lld entity headings below the headings; the dataset's: %lld%s\n",
                (long long)(onTheSheet - entityRows), (long long)entityRows, (long long)rows,
                onTheSheet - entityRows == rows ? "" : "   ROWS MISSING");
    std::printf("peak memory: program (this process) %.1f MB (%.1f-%.1f)", programPeaks.median(), programPeaks.low(),
                programPeaks.high());
    if (officePeaks.empty())
        std::printf("; the office was running already, not this bench's to measure\n");
    else
        std::printf(", office %.1f MB (%.1f-%.1f)\n", officePeaks.median(), officePeaks.low(), officePeaks.high());
    return onTheSheet - entityRows == rows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::vector<double> scales{1, 2};
    int repeat = 3;
    QString caso, banco;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--case") caso = args[i + 1];
        if (args[i] == u"--db") banco = args[i + 1];
        if (args[i] == u"--repeat") repeat = std::max(1, args[i + 1].toInt());
        if (args[i] == u"--scales") {
            scales.clear();
            for (const QString& s : args[i + 1].split(u',')) scales.push_back(s.toDouble());
        }
    }
    if (!caso.isEmpty()) return runCase(caso, banco);
    if (args.contains(QStringLiteral("--office"))) {
        double scale = 4;
        for (int i = 1; i + 1 < args.size(); ++i)
            if (args[i] == u"--scale") scale = args[i + 1].toDouble();
        return runOffice(scale, repeat, args.contains(QStringLiteral("--desktop")));
    }
    if (scales.size() != 2 || scales[0] <= 0 || scales[1] <= scales[0]) {
        std::fprintf(stderr, "--scales takes two scales, the smaller first\n");
        return 2;
    }

    QTemporaryDir dir;
    const int nCasos = int(std::size(kCasos));
    // [scale][case] over the rounds.
    std::vector<std::vector<std::vector<Medida>>> medidas(2, std::vector<std::vector<Medida>>(nCasos));
    for (int e = 0; e < 2; ++e) {
        marovia::db::ConnectionParams params;
        params.database = dir.filePath(QStringLiteral("VOLM_%1.FDB").arg(e));
        params.user = marovia::app::databaseLogin().user;
        params.password = marovia::app::databaseLogin().password;
        QElapsedTimer t;
        t.start();
        exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"),
                                          exportbench::Sizes::scaled(scales[size_t(e)]), 1);
        std::printf("scale %g: municipality generated in %.1f s, swept in %.1f s\n", scales[size_t(e)],
                    t.elapsed() / 1000.0, exportbench::sweep(params));
        std::fflush(stdout);
        for (int k = 0; k < repeat; ++k) {
            for (int j = 0; j < nCasos; ++j) {
                const int c = (j + k) % nCasos;
                medidas[size_t(e)][size_t(c)].push_back(runChild(QString::fromLatin1(kCasos[c]), params.database));
            }
            std::printf("  round %d of %d:", k + 1, repeat);
            for (int c = 0; c < nCasos; ++c) std::printf(" %.1f", medidas[size_t(e)][size_t(c)].back().mib);
            std::printf(" MiB\n");
            std::fflush(stdout);
        }
        QFile::remove(params.database);
    }

    const auto sobre = [&](int e, int c, auto campo) {
        benchsupport::Runs r;
        for (const Medida& m : medidas[size_t(e)][size_t(c)]) r.add(campo(m));
        return r;
    };
    const auto mib = [](const Medida& m) { return m.mib; };
    const auto segundos = [](const Medida& m) { return m.segundos; };
    for (int e = 0; e < 2; ++e) {
        std::printf("\nscale %g, %lld rows; medians of %d rounds (lowest-highest)\n", scales[size_t(e)],
                    (long long)medidas[size_t(e)][0].back().linhas, repeat);
        std::printf("%-36s %22s %22s\n", "", "peak added, MiB", "seconds");
        for (int c = 0; c < nCasos; ++c) {
            const benchsupport::Runs m = sobre(e, c, mib), s = sobre(e, c, segundos);
            std::printf("%-36s %8.1f (%5.1f-%5.1f) %8.3f (%5.3f-%5.3f)\n", kCasos[c], m.median(), m.low(), m.high(),
                        s.median(), s.low(), s.high());
        }
        for (int c = 1; c < nCasos; ++c) {
            benchsupport::Runs memoria, tempo;
            const auto& floor = medidas[size_t(e)][0];
            const auto& caso = medidas[size_t(e)][size_t(c)];
            for (size_t k = 0; k < caso.size(); ++k) {
                memoria.add(benchsupport::ratio(caso[k].mib, floor[k].mib));
                tempo.add(benchsupport::ratio(caso[k].segundos, floor[k].segundos));
            }
            std::printf("%-36s memory %5.2f (%.2f-%.2f), time %5.2f (%.2f-%.2f) of the floor\n", kCasos[c],
                        memoria.median(), memoria.low(), memoria.high(), tempo.median(), tempo.low(), tempo.high());
        }
    }

    const double linhas = double(medidas[1][0].back().linhas - medidas[0][0].back().linhas);
    std::printf("\ngrowth from scale %g to %g (%.0f rows more), KiB per added row, median of the rounds:\n", scales[0],
                scales[1], linhas);
    for (int c = 0; c < nCasos; ++c) {
        benchsupport::Runs crescimento;
        for (int k = 0; k < repeat; ++k)
            crescimento.add(linhas > 0 ? (medidas[1][size_t(c)][size_t(k)].mib - medidas[0][size_t(c)][size_t(k)].mib) *
                                             1024.0 / linhas
                                       : 0.0);
        std::printf("%-36s %7.2f (%.2f-%.2f)%s\n", kCasos[c], crescimento.median(), crescimento.low(),
                    crescimento.high(), c == 1 ? "   (target: at most 0.50)" : "");
    }
    return 0;
}
