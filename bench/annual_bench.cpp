// The annual expense spreadsheet over the export bench's large municipality:
// the query, the filling through a private headless LibreOffice Calc in
// blocks of rows, and the save, each timed apart, with the peak memory of
// this process (LibreOffice runs in its own); beside them the office's own
// time for a workbook of the same size: the same rows as a CSV file opened
// and saved as ".xls" by the same office.
//
//   annual_bench [--scale X]
#include "export_datagen.h"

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

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double scale = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--scale") scale = args[i + 1].toDouble();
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
    t.restart();
    const QList<QVariantList> linhas =
        d.GERAR_PLANILHA(QDate(exportbench::kAno, 1, 1), QDate(exportbench::kAno, 12, 31));
    std::printf("expense query           %8.2f s, %lld rows\n", t.elapsed() / 1000.0, qlonglong(linhas.size()));

    QStringList titulos;
    for (int c = 0; c < 25; ++c) titulos << QString::number(c + 1);
    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
    auto wb = engine->addWorkbook();
    t.restart();
    anuais::EscrevePlanilha(*wb, titulos, linhas);
    const double fill = t.elapsed() / 1000.0;
    std::printf("fill, blocks of rows    %8.2f s, %.0f rows/s\n", fill, fill > 0 ? linhas.size() / fill : 0.0);
    t.restart();
    wb->saveAs(dir.filePath(QStringLiteral("despesa.xls")));
    const double save = t.elapsed() / 1000.0;
    std::printf("save as .xls            %8.2f s\n", save);
    wb->close();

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
    t.restart();
    {
        auto same = engine->open(csvPath);
        same->saveAs(dir.filePath(QStringLiteral("mesmo_tamanho.xls")));
        same->close();
    }
    const double alone = t.elapsed() / 1000.0;
    std::printf("office alone            %8.2f s (the same rows as CSV opened and saved as .xls)\n", alone);
    std::printf("(fill + save) / alone   %8.2f\n", alone > 0 ? (fill + save) / alone : 0.0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
