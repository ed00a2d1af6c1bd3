// The COP file and the expense spreadsheet over the export bench's large
// municipality. Prints the COP run beside the database's time for the same
// statements alone, the expense spreadsheet's query beside its statements
// alone, and its filling through a private headless LibreOffice Calc written
// as one block against cell by cell (rows per second each), with the peak
// memory of this process (LibreOffice runs in its own).
//
// The generated database is swept before anything is timed. Every measure is
// taken `repeat` times (3 unless given), each piece of work followed by its
// statements alone, and shown as medians with their spread.
//
//   cop_bench [--scale X] [--rows N] [--cell-rows N] [--repeat N]
//
// --rows caps the spreadsheet's rows (20,000 by default); --cell-rows is the
// sample written cell by cell (1,000 by default: a cell call costs about a
// millisecond).

#include "export_datagen.h"
#include "runs.h"
#include "statements_alone.h"

#include "app/AppSettings.h"
#include "licon/CopWriter.h"
#include "licon/uDm_PlanilhaExcel.h"
#include "platform/db/Connection.h"
#include "platform/sheet/LibreOffice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

// Turns every block into single-cell calls.
class CellByCell : public marovia::sheet::Workbook {
public:
    explicit CellByCell(marovia::sheet::Workbook& w) : w_(w) {}
    QStringList sheetNames() const override { return w_.sheetNames(); }
    void selectSheet(const QString& n) override { w_.selectSheet(n); }
    void selectSheet(int n) override { w_.selectSheet(n); }
    int addSheet(const QString& n) override { return w_.addSheet(n); }
    marovia::sheet::UsedArea usedArea() const override { return w_.usedArea(); }
    void setText(int r, int c, const QString& t) override { w_.setText(r, c, t); }
    void setNumber(int r, int c, double v) override { w_.setNumber(r, c, v); }
    void setDate(int r, int c, const QDate& d, const QString& f) override { w_.setDate(r, c, d, f); }
    void setBlock(int r, int c, const QList<QVariantList>& rows) override {
        for (int i = 0; i < rows.size(); ++i)
            for (int j = 0; j < rows[i].size(); ++j) {
                const QVariant& v = rows[i][j];
                if (!v.isValid() || v.isNull()) continue;
                if (v.typeId() == QMetaType::QString)
                    w_.setText(r + i, c + j, v.toString());
                else if (v.typeId() == QMetaType::QDate)
                    w_.setDate(r + i, c + j, v.toDate(), {});
                else
                    w_.setNumber(r + i, c + j, v.toDouble());
            }
    }
    void setBold(int r, int a, int b, bool x) override { w_.setBold(r, a, b, x); }
    void setColumnWidth(int c, double w) override { w_.setColumnWidth(c, w); }
    bool isTextFormatted(int r, int c) const override { return w_.isTextFormatted(r, c); }
    marovia::sheet::Cell cell(int r, int c) const override { return w_.cell(r, c); }
    double columnWidth(int c) const override { return w_.columnWidth(c); }
    void saveAs(const QString& p) override { w_.saveAs(p); }
    void close() override { w_.close(); }
    void show() override { w_.show(); }

private:
    marovia::sheet::Workbook& w_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double scale = 1;
    int maxRows = 20000, cellRows = 1000, repeat = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--scale") scale = args[i + 1].toDouble();
        if (args[i] == u"--rows") maxRows = args[i + 1].toInt();
        if (args[i] == u"--cell-rows") cellRows = args[i + 1].toInt();
        if (args[i] == u"--repeat") repeat = std::max(1, args[i + 1].toInt());
    }
    QTemporaryDir dir;
    marovia::db::ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("VOLM.FDB"));
    params.user = marovia::app::databaseLogin().user;
    params.password = marovia::app::databaseLogin().password;
    QElapsedTimer t;
    t.start();
    exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"),
                                      exportbench::Sizes::scaled(scale), 1);
    std::printf("municipality generated  %8.1f s\n", t.elapsed() / 1000.0);
    std::printf("swept                   %8.1f s\n", exportbench::sweep(params));
    marovia::db::Connection conn;
    conn.params() = params;
    conn.open();
    const QDate inicio(exportbench::kAno, 1, 1), fim(exportbench::kAno, 12, 31);
    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});

    // Runs a piece of work, then its statements alone.
    const auto timed = [&](benchsupport::Runs& work, benchsupport::Runs& alone, const std::function<void()>& f) {
        benchsupport::StatementRecorder statements;
        t.restart();
        f();
        work.add(t.nsecsElapsed() / 1e9);
        statements.stop();
        alone.add(statements.replay(&conn));
        return statements.size();
    };
    benchsupport::Runs cops, copAlone, queries, queryAlone, blocks, cells;
    qsizetype copStatements = 0, queryStatements = 0, queryRows = 0;
    int rows = 0, sample = 0;
    for (int k = 0; k < repeat; ++k) {
        copStatements = timed(cops, copAlone, [&] {
            CopWriter(&conn).write(
                {1, inicio, fim, QString::number(exportbench::kAno), dir.filePath(QStringLiteral("Lei4320.txt"))});
        });
        TdmPlanilhaExcel d;
        d.SetConexao(&conn);
        queryStatements =
            timed(queries, queryAlone, [&] { d.preparaDadosPlanilha(QString(), inicio, fim, true, false); });
        queryRows = d.cdsDESPESA.size();
        if (d.cdsDESPESA.size() > maxRows) d.cdsDESPESA.resize(maxRows);
        rows = int(d.cdsDESPESA.size());
        {
            auto wb = engine->addWorkbook();
            t.restart();
            d.preenchePlanilha(*wb);
            blocks.add(t.nsecsElapsed() / 1e9);
        }
        {
            d.cdsDESPESA = d.cdsDESPESA.mid(0, qMin(cellRows, rows));
            sample = int(d.cdsDESPESA.size());
            auto wb = engine->addWorkbook();
            CellByCell byCell(*wb);
            t.restart();
            d.preenchePlanilha(byCell);
            cells.add(t.nsecsElapsed() / 1e9);
        }
        std::printf("run %d of %d done\n", k + 1, repeat);
        std::fflush(stdout);
    }

    std::printf("\nmedians of %d runs (lowest–highest):\n", repeat);
    cops.print("COP file (year)");
    copAlone.print("  its statements alone", qPrintable(QStringLiteral(" (%1 statements)\n").arg(copStatements)));
    std::printf("COP / its statements alone       %6.2f\n", benchsupport::ratio(cops.median(), copAlone.median()));
    queries.print("expense query", qPrintable(QStringLiteral(", %1 rows\n").arg(queryRows)));
    queryAlone.print("  its statements alone", qPrintable(QStringLiteral(" (%1 statements)\n").arg(queryStatements)));
    blocks.print("fill, one block", qPrintable(QStringLiteral(" for %1 rows, %2 rows/s\n")
                                                   .arg(rows)
                                                   .arg(benchsupport::ratio(rows, blocks.median()), 0, 'f', 0)));
    cells.print("fill, cell by cell", qPrintable(QStringLiteral(" for %1 rows, %2 rows/s\n")
                                                     .arg(sample)
                                                     .arg(benchsupport::ratio(sample, cells.median()), 0, 'f', 0)));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
