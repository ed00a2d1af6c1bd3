// The annual expense spreadsheet over the export bench's large municipality:
// the query, the filling through a private headless LibreOffice Calc in
// blocks of rows, and the save, each timed apart, with the peak memory of
// this process (LibreOffice runs in its own); beside them the office's own
// time for a workbook of the same size: the same rows as a CSV file opened
// and saved as ".xls" by the same office.
//
// Fill and save, and the office's own time, are each taken `repeat` times
// (3 unless given) and shown as medians with their spread.
//
//   annual_bench [--scale X] [--repeat N]
#include "export_datagen.h"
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
#include <vector>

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
    marovia::db::Connection conn;
    conn.params() = params;
    conn.open();

    Tdm_Anexo_anuais_III d;
    d.SetConexao(&conn);
    benchsupport::StatementRecorder statements;
    t.restart();
    const QList<QVariantList> linhas =
        d.GERAR_PLANILHA(QDate(exportbench::kAno, 1, 1), QDate(exportbench::kAno, 12, 31));
    const double query = t.elapsed() / 1000.0;
    statements.stop();
    std::printf("expense query           %8.2f s, %lld rows\n", query, qlonglong(linhas.size()));
    const double database = statements.replay(&conn);
    std::printf("  its statements alone  %8.2f s (%lld statements)\n", database, qlonglong(statements.size()));

    QStringList titulos;
    for (int c = 0; c < 25; ++c) titulos << QString::number(c + 1);

    // The office alone: the same header and rows as CSV text (texts quoted,
    // numbers as numbers, dates as the office reads them), opened and saved.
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
    const QString csvPath = dir.filePath(QStringLiteral("mesmo_tamanho.csv"));
    {
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
            return 1;
        }
    }

    // Each measure `repeat` times, the program's and the office's turns
    // alternating so that a slow moment of the machine falls on both.
    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
    std::vector<double> fills, saves, opens, savesAlone;
    for (int k = 0; k < repeat; ++k) {
        {
            auto wb = engine->addWorkbook();
            t.restart();
            anuais::EscrevePlanilha(*wb, titulos, linhas);
            fills.push_back(t.elapsed() / 1000.0);
            t.restart();
            wb->saveAs(dir.filePath(QStringLiteral("despesa.xls")));
            saves.push_back(t.elapsed() / 1000.0);
            wb->close();
        }
        {
            t.restart();
            auto same = engine->open(csvPath);
            opens.push_back(t.elapsed() / 1000.0);
            t.restart();
            same->saveAs(dir.filePath(QStringLiteral("mesmo_tamanho.xls")));
            savesAlone.push_back(t.elapsed() / 1000.0);
            same->close();
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const auto show = [&](const char* what, const std::vector<double>& v) {
        std::printf("%-24s%8.2f s (%.2f–%.2f)\n", what, median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
        return median(v);
    };
    std::printf("medians of %d runs (spread):\n", repeat);
    const double fill = show("fill, blocks of rows", fills);
    const double save = show("save as .xls", saves);
    const double open = show("office: CSV opened", opens);
    const double saveAlone = show("office: saved as .xls", savesAlone);
    const double alone = open + saveAlone;
    std::printf("(fill + save) / office alone      %6.2f\n", alone > 0 ? (fill + save) / alone : 0.0);
    std::printf("whole / (statements + fill + save) %5.2f\n", (query + fill + save) / (database + fill + save));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
