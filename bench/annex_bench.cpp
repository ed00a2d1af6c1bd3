// Prints the monthly annexes of December over the export bench's generated
// municipality: annex I, the bank statement, annex XV with its term, the
// expense annexes V, VI and XI, the bank ledger VII, the payments XII, the
// carried-over payables V-A, the personnel expense report, regional table II
// and, for the year, annex XVIII of the resources linked to education and
// health. For each report: the time to prepare and lay it out, beside the
// time its statements need alone on the database (each run again and all its
// rows fetched), its pages and page items, the processor time of both and
// what the report's own work costs per page; and the peak memory of the
// process.
//
// The generated database is swept before anything is timed. Each report runs
// `repeat` times (3 unless given), each run followed by its statements alone,
// and the figures are medians, the report's time with its spread.
//
// Before that, the two longest reports, annex VII and the bank statement, run
// each in a process of its own, so that the peak memory is theirs alone: the
// report beside its statements alone, taken in turn (the first round the
// report first, then alternately), and the finished document written to PDF
// by the engine beside a bare PDF writer drawing the same texts and lines at
// the same places; each pair gives a ratio and the medians of the ratios are
// printed with their spread. Then the report is laid out again over the rows
// its module prepared, for the layout's own time beside the statements' and
// the most heap it takes above what was in use before it.
//
//   annex_bench [--scale X] [--seed N] [--repeat N]

#include "export_datagen.h"
#include "runs.h"

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageService.h"
#include "reports/Tabela_2.h"
#include "reports/f_impAnexo10.h"
#include "reports/uDm_Anexo_I.h"
#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_VII.h"
#include "reports/uDm_Anexo_XI.h"
#include "reports/uDm_Anexo_XII.h"
#include "reports/uDm_Anexo_XV.h"
#include "reports/uDm_Anexo_XVIII.h"
#include "reports/uDm_Extrato.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using marovia::db::Connection;
using marovia::db::ConnectionParams;
using marovia::db::Query;

namespace {

struct Statement {
    QString sql;
    QList<QPair<QString, QVariant>> params;
    bool wantsRows;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A figure of /proc/self/status in MiB ("VmHWM", "VmRSS"); 0 when unknown.
double statusMiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The heap the process has in use now, in MiB (what malloc handed out and
// was not given back, whatever the pages the system counts).
double heapMiB() {
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / 1048576.0;
}

// The highest heap in use while `work` runs, above what was in use before,
// sampled every millisecond: memory a second run reuses never shows in the
// process's peak, this does.
double heapPeakMiB(const std::function<void()>& work) {
    const double base = heapMiB();
    std::atomic<bool> done{false};
    double high = base;
    std::thread watcher([&] {
        while (!done.load()) {
            high = std::max(high, heapMiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    watcher.join();
    return std::max(high, heapMiB()) - base;
}

// Brings the peak (VmHWM) down to what the process holds now, so that the
// next reading is the peak of what runs in between.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The same pages with nothing of the engine: a PDF writer and a painter
// drawing each text in its box and each line, as a hand-written report would.
void writeBarePdf(const marovia::report::Document& doc, QIODevice& out) {
    using marovia::report::PageItem;
    QPdfWriter writer(&out);
    writer.setResolution(600);
    const bool a4 = doc.page.paper == marovia::report::PaperSize::A4;
    writer.setPageLayout(QPageLayout(
        QPageSize(a4 ? QPageSize::A4 : QPageSize::Letter),
        doc.page.orientation == marovia::report::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&writer);
    const double k = 600 / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        for (const PageItem& item : doc.pages[i].items) {
            const QRectF r(item.rect.x() * k, item.rect.y() * k, item.rect.width() * k, item.rect.height() * k);
            if (item.kind == PageItem::Kind::Text) {
                if (item.text.isEmpty()) continue;
                QFont font(item.font.family);
                font.setPointSizeF(item.font.pointSize);
                font.setBold(item.font.bold);
                painter.setFont(font);
                painter.setPen(item.color);
                painter.drawText(r, int(item.alignment) | Qt::TextDontClip, item.text);
            } else if (item.kind == PageItem::Kind::Line) {
                painter.setPen(QPen(item.penColor, std::max(item.penWidth * k, 1.0)));
                painter.drawLine(r.topLeft(), r.bottomRight());
            } else if (item.kind == PageItem::Kind::Shape) {
                painter.setPen(QPen(item.penColor, std::max(item.penWidth * k, 1.0)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
        }
    }
}

struct Run {
    const char* name;
    std::function<void()> run;
};

std::vector<Run> annexRuns(const QString& ano) {
    const QString inicio = QStringLiteral("01.12.") + ano, fim = QStringLiteral("31.12.") + ano;
    return {
        {"annex I (budget kind)",
         [=] {
             TdmAnexo_I m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.FormTag = 12;
             m.anexoI_financeiro_orcamentario();
             m.Imprime(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"), true);
         }},
        {"bank statement (all accounts)",
         [=] {
             Tdm_Extrato m;
             m.datainicial = QStringLiteral("01/12/") + ano;
             m.datafinal = QStringLiteral("31/12/") + ano;
             m.chordem = QStringLiteral("Cheque");
             m.IMPRIMIR();
         }},
        {"annex XV and its term",
         [=] {
             TdmAnexo_XV m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.Empresa = QStringLiteral("00");
             m.NomeEmpresa = QStringLiteral("CONSOLIDADO");
             m.imprime();
         }},
        {"annex V",
         [=] {
             TdmAnexo_V m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex VI",
         [=] {
             TdmAnexo_VI m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex XI",
         [=] {
             TdmAnexo_XI m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex VII (bank ledger)",
         [=] {
             TdmAnexo_VII m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.imprime();
         }},
        {"annex XII (payments)",
         [=] {
             TdmAnexo_XII m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.imprime();
         }},
        {"annex V-A (payables)",
         [=] {
             TdmAnexo_TC5A m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"personnel expense (LC 101)",
         [=] {
             TImpAnexo10 f;
             f.COMBOMES = QStringLiteral("12 - Dezembro");
             f.btncalculaClick();
         }},
        {"regional table II",
         [=] {
             TTabela_II f;
             f.Tag = 12;
             f.BitBtn1Click();
         }},
        {"annex XVIII (year)",
         [=] {
             TdmAnexo_XVIII m;
             m.DTAINICIO = QStringLiteral("01.01.") + ano;
             m.DTAFIM = fim;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
    };
}

// The program's work and its reference, the one first in even rounds and the
// other first in odd ones, so that a slow moment of the machine falls on both.
void inTurn(int round, const std::function<void()>& first, const std::function<void()>& second) {
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

// The statements a report ran, each run again alone and all its rows
// fetched; returns the rows read.
qint64 replay(const std::vector<Statement>& statements) {
    qint64 rows = 0;
    for (const Statement& s : statements) {
        if (!s.wantsRows) continue;
        Query q(dm->Conexao);
        q.setSql(s.sql);
        for (const auto& [name, value] : s.params) q.setParam(name, value);
        for (q.open(); !q.eof(); q.next()) ++rows;
        q.close();
    }
    return rows;
}

// Runs one report in this process over the database prepared in `root`:
// `repeat` rounds of the report and its statements alone, then of the
// engine's PDF and the bare writer's, each pair taken in turn; prints one line
// of paired medians and the process's peak memory while the report ran.
int runAlone(const QString& root, const QString& name, int repeat) {
    const QString ano = QString::number(exportbench::kAno);
    PastaExe = root + QStringLiteral("bin/");
    QDir::setCurrent(root);
    const std::vector<Run> runs = annexRuns(ano);
    const auto run =
        std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return name == QLatin1String(r.name); });
    if (run == runs.end()) {
        std::fprintf(stderr, "no report named %s\n", qPrintable(name));
        return 2;
    }
    marovia::ui::MessageService::setResponder(
        [](const marovia::ui::MessageRequest& r) { return marovia::ui::defaultAnswer(r); });
    dm = new Tdm();
    const double before = statusMiB("VmRSS");
    double peak = -1;
    int pages = 0;
    qint64 items = 0;
    // What a round does with the finished document, inside the report's run:
    // the document is the engine's own, not a copy the bench would make.
    std::function<void(const marovia::report::Document&)> onDocument;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& d) {
        if (peak < 0) peak = statusMiB("VmHWM");
        pages = d.pageCount();
        items = 0;
        for (const auto& p : d.pages) items += qint64(p.items.size());
        if (onDocument) onDocument(d);
    });
    std::vector<Statement> statements;
    const auto record = [&] {
        Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
            statements.push_back({sql, p, rows});
        });
    };
    const auto seconds = [](const std::function<void()>& work, double* cpu) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuSeconds();
        work();
        *cpu = cpuSeconds() - c0;
        return t.nsecsElapsed() / 1e9;
    };
    benchsupport::Runs report, database, databaseCpus, wallRatio, cpuRatio, enginePdf, barePdf, pdfRatio;
    std::vector<Statement> recorded;
    QTemporaryDir out;
    resetPeak();
    for (int k = 0; k < repeat; ++k) {
        double reportCpu = 0, databaseCpu = 0, r = 0, d = 0;
        const auto doReport = [&] {
            statements.clear();
            record();
            r = seconds(run->run, &reportCpu);
            Query::setStatementObserver({});
            recorded = statements;
        };
        const auto doDatabase = [&] { d = seconds([&] { replay(recorded); }, &databaseCpu); };
        // The first round runs the report first, to learn its statements.
        inTurn(k, doReport, doDatabase);
        report.add(r);
        database.add(d);
        databaseCpus.add(databaseCpu);
        wallRatio.add(benchsupport::ratio(r, d));
        cpuRatio.add(benchsupport::ratio(reportCpu, databaseCpu));
    }
    for (int k = 0; k < repeat; ++k) {
        onDocument = [&](const marovia::report::Document& doc) {
            double cpu = 0, e = 0, b = 0;
            const auto doEngine = [&] {
                e = seconds([&] { marovia::report::writePdf(doc, out.filePath(QStringLiteral("engine.pdf"))); }, &cpu);
            };
            const auto doBare = [&] {
                b = seconds(
                    [&] {
                        QFile f(out.filePath(QStringLiteral("bare.pdf")));
                        if (f.open(QIODevice::WriteOnly)) writeBarePdf(doc, f);
                    },
                    &cpu);
            };
            inTurn(k, doEngine, doBare);
            enginePdf.add(e);
            barePdf.add(b);
            pdfRatio.add(benchsupport::ratio(e, b));
        };
        run->run();
    }
    onDocument = nullptr;

    // The layout alone: the report's rows prepared once by its module, then
    // the same report laid out again, its peak memory above what the process
    // held just before.
    benchsupport::Runs layout, layoutRatio, layoutCpuRatio;
    double layoutPeak = 0;
    {
        std::unique_ptr<QObject> module;
        marovia::report::Report* laid = nullptr;
        const QString inicio = QStringLiteral("01.12.") + ano, fim = QStringLiteral("31.12.") + ano;
        if (name.startsWith(QLatin1String("annex VII"))) {
            auto m = std::make_unique<TdmAnexo_VII>();
            m->DTAINICIO = inicio;
            m->DTAFIM = fim;
            m->imprime();
            laid = &m->relatorio;
            module = std::move(m);
        } else {
            auto m = std::make_unique<Tdm_Extrato>();
            m->datainicial = QStringLiteral("01/12/") + ano;
            m->datafinal = QStringLiteral("31/12/") + ano;
            m->chordem = QStringLiteral("Cheque");
            m->IMPRIMIR();
            laid = &m->RELATORIO;
            module = std::move(m);
        }
        for (int k = 0; k < repeat; ++k) {
            double cpu = 0;
            const double t = seconds([&] { laid->run(); }, &cpu);
            layout.add(t);
            layoutRatio.add(benchsupport::ratio(t, database.median()));
            layoutCpuRatio.add(benchsupport::ratio(cpu, databaseCpus.median()));
        }
        layoutPeak = heapPeakMiB([&] { laid->run(); });
    }
    std::printf(
        "%-30s %6.2f %6.2f %5.2f (%.2f-%.2f) %5.2f %6.2f %5.2f (%.2f-%.2f) %5.2f %6d %7lld %7.2f %6.2f %5.2f "
        "(%.2f-%.2f) %8.1f %8.1f %8.1f\n",
        run->name, report.median(), database.median(), wallRatio.median(), wallRatio.low(), wallRatio.high(),
        cpuRatio.median(), layout.median(), layoutRatio.median(), layoutRatio.low(), layoutRatio.high(),
        layoutCpuRatio.median(), pages, (long long)items, enginePdf.median(), barePdf.median(), pdfRatio.median(),
        pdfRatio.low(), pdfRatio.high(), peak, peak - before, layoutPeak);
    std::fflush(stdout);
    Query::setStatementObserver({});
    delete dm;
    dm = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double scale = 1.0;
    quint64 seed = 20260101;
    int repeat = 3;
    QString aloneRoot, aloneName;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--alone") && i + 2 < argc) {
            // Internal: one report in a process of its own (see runAlone).
            aloneRoot = QString::fromLocal8Bit(argv[++i]);
            aloneName = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--scale X] [--seed N] [--repeat N]\n", argv[0]);
            return 2;
        }
    }
    if (scale <= 0 || repeat < 1) {
        std::fprintf(stderr, "--scale must be greater than zero and --repeat at least 1\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!aloneRoot.isEmpty()) return runAlone(aloneRoot, aloneName, repeat);

    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString ano = QString::number(exportbench::kAno);
    QDir(root).mkpath(QStringLiteral("bin"));
    QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
    QDir(root).mkpath(QStringLiteral("dados/RTM"));
    PastaExe = root + QStringLiteral("bin/");
    QDir::setCurrent(root);
    {
        marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root + QStringLiteral("dados/"));
    }
    ConnectionParams params;
    params.database = root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    params.user = login.user;
    params.password = login.password;

    const exportbench::Sizes sizes = exportbench::Sizes::scaled(scale);
    std::printf("generating: scale %.3g, seed %llu (%d commitments, %d collections, %d routine journal rows)\n", scale,
                (unsigned long long)seed, sizes.commitments, sizes.collections, sizes.journalRows);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"), sizes, seed);
    {
        Connection c(QStringLiteral("Complemento"));
        c.params() = params;
        c.open();
        exportbench::completeForReports(c);
        c.close();
    }
    std::printf("generated in %.1f s; peak memory so far %.1f MiB\n", clock.nsecsElapsed() / 1e9, peakMiB());
    std::printf("swept in %.1f s\n", exportbench::sweep(params));

    // The two longest reports, each alone in a process over the same database
    // (no connection of this process is open yet).
    std::printf(
        "\neach report alone in a process: medians of %d rounds of report and statements, then of PDF "
        "written by the engine and by a bare writer, pairs taken in turn, then of the layout alone over the "
        "rows already prepared; ratios are medians of the pairs' ratios (lowest-highest), cpu the same in "
        "processor time; peak MiB is the process's while the report first ran, grew MiB that above its start, "
        "lay MiB the most heap the layout alone took above what was in use before it\n",
        repeat);
    std::printf("%-30s %6s %6s %17s %5s %6s %17s %5s %6s %7s %7s %6s %17s %8s %8s %8s\n", "report", "rep s", "db s",
                "report/db", "cpu", "lay s", "layout/db", "cpu", "pages", "items", "pdf s", "bare s", "pdf/bare",
                "peak MiB", "grew MiB", "lay MiB");
    std::fflush(stdout);
    for (const char* alone : {"annex VII (bank ledger)", "bank statement (all accounts)"}) {
        const int code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--alone"), root, QString::fromLatin1(alone),
                                            QStringLiteral("--repeat"), QString::number(repeat)});
        if (code != 0) std::printf("%s: the process alone ended with %d\n", alone, code);
        std::fflush(stdout);
    }

    marovia::ui::MessageService::setResponder(
        [](const marovia::ui::MessageRequest& r) { return marovia::ui::defaultAnswer(r); });
    int pages = 0;
    qint64 items = 0;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& d) {
        pages += d.pageCount();
        for (const auto& p : d.pages) items += qint64(p.items.size());
    });
    dm = new Tdm();

    std::vector<Statement> statements;
    Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
        statements.push_back({sql, p, rows});
    });
    const std::vector<Run> runs = annexRuns(ano);
    // Beside the wall times, the processor time of this process (the embedded
    // database engine included), which other work on the machine does not
    // stretch; the rest per page is what the report's own work costs.
    std::printf("\nmedians of %d runs, each report followed by its statements alone\n", repeat);
    std::printf("%-32s %9s %15s %6s %9s %10s %6s %7s %8s %8s %8s\n", "report", "report s", "spread", "stmts", "rows",
                "database s", "pages", "items", "cpu s", "db cpu s", "ms/page");
    for (const Run& r : runs) {
        benchsupport::Runs reportSeconds, reportCpu, databaseSeconds, databaseCpu;
        size_t count = 0;
        qint64 rows = 0;
        for (int k = 0; k < repeat; ++k) {
            statements.clear();
            pages = 0;
            items = 0;
            QElapsedTimer t;
            t.start();
            const double cpu0 = cpuSeconds();
            r.run();
            reportSeconds.add(t.nsecsElapsed() / 1e9);
            reportCpu.add(cpuSeconds() - cpu0);
            const std::vector<Statement> feitas = statements;
            count = feitas.size();
            // The same statements alone, every row fetched.
            QElapsedTimer db;
            db.start();
            const double cpu1 = cpuSeconds();
            rows = replay(feitas);
            databaseSeconds.add(db.nsecsElapsed() / 1e9);
            databaseCpu.add(cpuSeconds() - cpu1);
        }
        std::printf("%-32s %9.3f %7.3f-%-7.3f %6zu %9lld %10.3f %6d %7lld %8.3f %8.3f %8.3f\n", r.name,
                    reportSeconds.median(), reportSeconds.low(), reportSeconds.high(), count, (long long)rows,
                    databaseSeconds.median(), pages, (long long)items, reportCpu.median(), databaseCpu.median(),
                    pages > 0 ? 1000.0 * (reportCpu.median() - databaseCpu.median()) / pages : 0.0);
        std::fflush(stdout);
    }
    Query::setStatementObserver({});
    delete dm;
    dm = nullptr;
    std::printf("\npeak memory (ru_maxrss): %.1f MiB\n", peakMiB());
    return 0;
}
