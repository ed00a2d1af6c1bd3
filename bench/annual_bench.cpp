// The annual expense spreadsheet over the export bench's large municipality,
// at scales 1 and 4 unless given: the query beside its statements alone,
// the filling through a private headless LibreOffice Calc in blocks of rows
// (on as many sheets as the ".xls" format needs) and the save, each timed
// apart, beside the office alone doing the same: the same rows read into
// cells from CSV text (one file per sheet, headings and at most 65,535
// rows) and the same workbook stored as ".xls" (the program's file opened
// and saved again), so that the reference writes every row the program
// writes, none cut, in one workbook of as many sheets. For comparison, the
// CSV files saved as ".xls" each on its own are shown too: the office takes
// less time for several one-sheet files than for one workbook of as many
// sheets.
//
// Every file is read back: the rows in it are counted beside the query's,
// so a file that lost rows shows in the figures. Also printed: the files'
// sizes, the peak memory of this process (which holds the rows, as the
// program does) during fill and save, and that of the office in each (a
// fresh office for each, so that one's memory does not count in another's).
//
// The generated database is swept before anything is timed. Every measure is
// taken `repeat` times (3 unless given), each of the program's steps followed
// by its reference, and shown as medians with their spread. The goal: fill
// and save at most 1.5 times the office alone.
//
//   annual_bench [--scales A,B,...] [--repeat N]
#include "export_datagen.h"
#include "office_processes.h"
#include "runs.h"
#include "statements_alone.h"

#include "app/AppSettings.h"
#include "platform/db/Connection.h"
#include "platform/sheet/LibreOffice.h"
#include "reports/AnnualSheet.h"
#include "reports/uDm_Anexo_anuais_III.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using marovia::sheet::Engine;

// The office alone: the header and the rows as CSV text (texts quoted,
// numbers as numbers, dates as the office reads them).
bool writeCsv(const QString& path, const QStringList& titulos, const QList<QVariantList>& linhas) {
    QByteArray csv;
    const auto line = [&csv](const QVariantList& values) {
        for (qsizetype c = 0; c < values.size(); ++c) {
            if (c) csv += ',';
            const QVariant& v = values[c];
            const int id = v.typeId();
            if (!v.isValid() || v.isNull()) continue;
            if (id == QMetaType::QString)
                csv += '"' + v.toString().replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
            else if (id == QMetaType::QDate || id == QMetaType::QDateTime)
                csv += v.toDate().toString(Qt::ISODate).toUtf8();
            else
                csv += QByteArray::number(v.toDouble(), 'g', 15);
        }
        csv += '\n';
    };
    QVariantList cabecalho;
    for (const QString& titulo : titulos) cabecalho << titulo;
    line(cabecalho);
    for (const QVariantList& l : linhas) line(l);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size();
}

// The records in a saved workbook: every sheet's used rows below its
// headings; `sheets` and `columns` hear how many sheets and the widest.
qsizetype recordsIn(Engine& engine, const QString& path, int* sheets, int* columns) {
    auto book = engine.open(path);
    const int count = int(book->sheetNames().size());
    qsizetype records = 0;
    for (int s = 1; s <= count; ++s) {
        book->selectSheet(s);
        const marovia::sheet::UsedArea area = book->usedArea();
        records += std::max(0, area.rows - 1);
        *columns = std::max(*columns, area.columns);
    }
    *sheets += count;
    book->close();
    return records;
}

QString thousands(qsizetype n) {
    return QLocale(QLocale::English).toString(qlonglong(n));
}

struct Scale {
    double scale = 1;
    qsizetype rows = 0, statementCount = 0;
    benchsupport::Runs queries, databases, fills, saves, opens, savesAlone, savesAgain;
    benchsupport::Runs programPeak, officePeak, officeAlonePeak;
    qsizetype programRecords = 0, aloneRecords = 0, againRecords = 0;
    int programSheets = 0, programColumns = 0, aloneFiles = 0, aloneColumns = 0, againSheets = 0, againColumns = 0;
    qint64 programBytes = 0, aloneBytes = 0;
};

void measure(Scale& s, int repeat, const QString& folder) {
    marovia::db::ConnectionParams params;
    params.database = QDir(folder).filePath(QStringLiteral("VOLM_%1.FDB").arg(s.scale));
    params.user = marovia::app::databaseLogin().user;
    params.password = marovia::app::databaseLogin().password;
    QElapsedTimer t;
    t.start();
    exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"),
                                      exportbench::Sizes::scaled(s.scale), 1);
    std::printf("scale %g: municipality generated in %.1f s, swept in %.1f s\n", s.scale, t.elapsed() / 1000.0,
                exportbench::sweep(params));
    std::fflush(stdout);
    marovia::db::Connection conn;
    conn.params() = params;
    conn.open();
    Tdm_Anexo_anuais_III d;
    d.SetConexao(&conn);
    QStringList titulos;
    for (int c = 0; c < 25; ++c) titulos << QString::number(c + 1);

    // The program's limits for the program and the office alone; reading
    // back a large file is the bench's own step, under a limit of its own.
    const marovia::sheet::LibreOfficeOptions programs;
    marovia::sheet::LibreOfficeOptions reading;
    reading.callLimitSeconds = 1800;
    auto reader = marovia::sheet::startHeadless(reading);
    // A fresh office, and its process, whose peak is then forgotten.
    const auto freshOffice = [&programs](pid_t* office) {
        const QList<pid_t> before = benchsupport::officesBelow();
        auto engine = marovia::sheet::startHeadless(programs);
        *office = benchsupport::officeStartedSince(before);
        benchsupport::resetPeak(*office);
        return engine;
    };

    const QString saved = QDir(folder).filePath(QStringLiteral("despesa.xls"));
    const QString savedAgain = QDir(folder).filePath(QStringLiteral("despesa_de_novo.xls"));
    QStringList csvFiles;
    for (int k = 0; k < repeat; ++k) {
        QList<QVariantList> linhas;
        {
            benchsupport::StatementRecorder statements;
            t.restart();
            linhas = d.GERAR_PLANILHA(QDate(exportbench::kAno, 1, 1), QDate(exportbench::kAno, 12, 31));
            s.queries.add(t.nsecsElapsed() / 1e9);
            statements.stop();
            s.databases.add(statements.replay(&conn));
            s.rows = linhas.size();
            s.statementCount = statements.size();
        }
        if (k == 0)
            for (qsizetype i = 0; i < linhas.size() || i == 0; i += anuais::kLinhasPorFolha) {
                const QString csv = QDir(folder).filePath(QStringLiteral("mesmas_linhas_%1.csv").arg(csvFiles.size()));
                if (!writeCsv(csv, titulos, linhas.mid(i, anuais::kLinhasPorFolha))) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(csv));
                    std::exit(1);
                }
                csvFiles << csv;
            }
        {
            pid_t office = -1;
            auto engine = freshOffice(&office);
            benchsupport::resetPeak(getpid());
            auto wb = engine->addWorkbook();
            t.restart();
            anuais::EscrevePlanilha(*wb, titulos, linhas, {}, marovia::sheet::rowsPerSheet(saved) - 1);
            s.fills.add(t.nsecsElapsed() / 1e9);
            t.restart();
            wb->saveAs(saved);
            s.saves.add(t.nsecsElapsed() / 1e9);
            s.programPeak.add(benchsupport::statusKiB(getpid(), "VmHWM") / 1024.0);
            s.officePeak.add(benchsupport::statusKiB(office, "VmHWM") / 1024.0);
        }
        {
            pid_t office = -1;
            auto engine = freshOffice(&office);
            double opened = 0, stored = 0;
            for (const QString& csv : csvFiles) {
                t.restart();
                auto same = engine->open(csv);
                opened += t.nsecsElapsed() / 1e9;
                t.restart();
                same->saveAs(QString(csv).replace(QStringLiteral(".csv"), QStringLiteral(".xls")));
                stored += t.nsecsElapsed() / 1e9;
                same->close();
            }
            s.opens.add(opened);
            s.savesAlone.add(stored);
            s.officeAlonePeak.add(benchsupport::statusKiB(office, "VmHWM") / 1024.0);
        }
        {
            auto same = reader->open(saved);
            t.restart();
            same->saveAs(savedAgain);
            s.savesAgain.add(t.nsecsElapsed() / 1e9);
            same->close();
        }
        if (k == 0) {
            s.programRecords = recordsIn(*reader, saved, &s.programSheets, &s.programColumns);
            s.programBytes = QFileInfo(saved).size();
            s.againRecords = recordsIn(*reader, savedAgain, &s.againSheets, &s.againColumns);
            for (const QString& csv : csvFiles) {
                const QString xls = QString(csv).replace(QStringLiteral(".csv"), QStringLiteral(".xls"));
                s.aloneRecords += recordsIn(*reader, xls, &s.aloneFiles, &s.aloneColumns);
                s.aloneBytes += QFileInfo(xls).size();
            }
        }
        std::printf("  run %d of %d done\n", k + 1, repeat);
        std::fflush(stdout);
    }
    conn.close();
    QFile::remove(params.database);
}

void print(const Scale& s, int repeat) {
    std::printf("\nscale %g, %s rows of the query; medians of %d runs (lowest–highest):\n", s.scale,
                qPrintable(thousands(s.rows)), repeat);
    s.queries.print("expense query");
    s.databases.print("  its statements alone", qPrintable(QStringLiteral(" (%1 statements)\n").arg(s.statementCount)));
    s.fills.print("fill, blocks of rows");
    s.saves.print("save as .xls");
    s.opens.print("office alone: CSV opened", qPrintable(QStringLiteral(" (%1 files)\n").arg(s.aloneFiles)));
    s.savesAgain.print("office alone: same workbook saved");
    s.savesAlone.print("  (the CSV files saved as .xls)");
    const double fillSave = s.fills.median() + s.saves.median();
    std::printf("(fill + save) / office alone       %6.2f   (goal: at most 1.50)\n",
                benchsupport::ratio(fillSave, s.opens.median() + s.savesAgain.median()));
    std::printf("  against the one-sheet files      %6.2f\n",
                benchsupport::ratio(fillSave, s.opens.median() + s.savesAlone.median()));
    std::printf("whole / (statements + fill + save) %6.2f\n",
                benchsupport::ratio(s.queries.median() + fillSave, s.databases.median() + fillSave));
    const bool whole = s.programRecords == s.rows && s.aloneRecords == s.rows && s.againRecords == s.rows;
    std::printf(
        "rows in the files: program %s on %d sheets of %d columns; saved again %s on %d sheets; CSV files "
        "saved %s in %d files of %d columns; query %s%s\n",
        qPrintable(thousands(s.programRecords)), s.programSheets, s.programColumns,
        qPrintable(thousands(s.againRecords)), s.againSheets, qPrintable(thousands(s.aloneRecords)), s.aloneFiles,
        s.aloneColumns, qPrintable(thousands(s.rows)), whole ? "" : "   ROWS MISSING");
    std::printf("file size: program %.1f MB, the CSV files saved %.1f MB\n", s.programBytes / 1e6, s.aloneBytes / 1e6);
    const auto mb = [](const benchsupport::Runs& r) {
        return QStringLiteral("%1 MB (%2–%3)")
            .arg(r.median(), 0, 'f', 1)
            .arg(r.low(), 0, 'f', 1)
            .arg(r.high(), 0, 'f', 1);
    };
    std::printf(
        "peak memory: program (this process) %s during fill and save; its office %s; the office opening "
        "and saving the CSV files %s\n",
        qPrintable(mb(s.programPeak)), qPrintable(mb(s.officePeak)), qPrintable(mb(s.officeAlonePeak)));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<double> scales{1, 4};
    int repeat = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--scales") {
            scales.clear();
            for (const QString& s : args[i + 1].split(u',')) scales.push_back(s.toDouble());
        }
        if (args[i] == u"--repeat") repeat = std::max(1, args[i + 1].toInt());
    }
    std::vector<Scale> results;
    for (double scale : scales) {
        QTemporaryDir dir;
        Scale s;
        s.scale = scale;
        measure(s, repeat, dir.path());
        results.push_back(s);
    }
    for (const Scale& s : results) print(s, repeat);
    return 0;
}
