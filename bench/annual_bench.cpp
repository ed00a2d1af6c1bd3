// The annual expense spreadsheet over the export bench's large municipality:
// the query beside its statements alone, the filling through a private
// headless LibreOffice Calc in blocks of rows, and the save, each timed
// apart, with the peak memory of this process (LibreOffice runs in its own);
// beside them the office's own time for a workbook of the same size: the
// same rows as a CSV file opened and saved as ".xls" by the same office.
//
// The generated database is swept before anything is timed. Every measure is
// taken `repeat` times (3 unless given), each of the program's steps followed
// by its reference (the query by its statements alone, fill and save by the
// office's own conversion), and shown as medians with their spread.
//
//   annual_bench [--scale X] [--repeat N]
#include "export_datagen.h"
#include "runs.h"
#include "statements_alone.h"

#include "app/AppSettings.h"
#include "platform/db/Connection.h"
#include "platform/sheet/LibreOffice.h"
#include "reports/AnnualSheet.h"
#include "reports/uDm_Anexo_anuais_III.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double scale = 1;
    const QStringList args = app.arguments();
    int repeat = 3;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--scale") scale = args[i + 1].toDouble();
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

    Tdm_Anexo_anuais_III d;
    d.SetConexao(&conn);
    QStringList titulos;
    for (int c = 0; c < 25; ++c) titulos << QString::number(c + 1);
    const QString csvPath = dir.filePath(QStringLiteral("mesmo_tamanho.csv"));
    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});

    benchsupport::Runs queries, databases, fills, saves, opens, savesAlone;
    qsizetype rows = 0, statementCount = 0;
    for (int k = 0; k < repeat; ++k) {
        QList<QVariantList> linhas;
        {
            benchsupport::StatementRecorder statements;
            t.restart();
            linhas = d.GERAR_PLANILHA(QDate(exportbench::kAno, 1, 1), QDate(exportbench::kAno, 12, 31));
            queries.add(t.nsecsElapsed() / 1e9);
            statements.stop();
            databases.add(statements.replay(&conn));
            rows = linhas.size();
            statementCount = statements.size();
        }
        if (k == 0 && !writeCsv(csvPath, titulos, linhas)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
            return 1;
        }
        {
            auto wb = engine->addWorkbook();
            t.restart();
            anuais::EscrevePlanilha(*wb, titulos, linhas);
            fills.add(t.nsecsElapsed() / 1e9);
            t.restart();
            wb->saveAs(dir.filePath(QStringLiteral("despesa.xls")));
            saves.add(t.nsecsElapsed() / 1e9);
            wb->close();
        }
        {
            t.restart();
            auto same = engine->open(csvPath);
            opens.add(t.nsecsElapsed() / 1e9);
            t.restart();
            same->saveAs(dir.filePath(QStringLiteral("mesmo_tamanho.xls")));
            savesAlone.add(t.nsecsElapsed() / 1e9);
            same->close();
        }
        std::printf("run %d of %d done\n", k + 1, repeat);
        std::fflush(stdout);
    }

    std::printf("\nmedians of %d runs (lowest–highest), %lld rows:\n", repeat, qlonglong(rows));
    queries.print("expense query");
    databases.print("  its statements alone", qPrintable(QStringLiteral(" (%1 statements)\n").arg(statementCount)));
    fills.print("fill, blocks of rows");
    saves.print("save as .xls");
    opens.print("office: CSV opened");
    savesAlone.print("office: saved as .xls");
    const double fillSave = fills.median() + saves.median();
    std::printf("(fill + save) / office alone       %6.2f\n",
                benchsupport::ratio(fillSave, opens.median() + savesAlone.median()));
    std::printf("whole / (statements + fill + save) %6.2f\n",
                benchsupport::ratio(queries.median() + fillSave, databases.median() + fillSave));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
