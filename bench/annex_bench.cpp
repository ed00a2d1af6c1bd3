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
//   annex_bench [--scale X] [--seed N] [--repeat N]

#include "export_datagen.h"
#include "runs.h"

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <functional>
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

}  // namespace

int main(int argc, char** argv) {
    double scale = 1.0;
    quint64 seed = 20260101;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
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
    const QString inicio = QStringLiteral("01.12.") + ano, fim = QStringLiteral("31.12.") + ano;
    struct Run {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Run> runs = {
        {"annex I (budget kind)",
         [&] {
             TdmAnexo_I m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.FormTag = 12;
             m.anexoI_financeiro_orcamentario();
             m.Imprime(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"), true);
         }},
        {"bank statement (all accounts)",
         [&] {
             Tdm_Extrato m;
             m.datainicial = QStringLiteral("01/12/") + ano;
             m.datafinal = QStringLiteral("31/12/") + ano;
             m.chordem = QStringLiteral("Cheque");
             m.IMPRIMIR();
         }},
        {"annex XV and its term",
         [&] {
             TdmAnexo_XV m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.Empresa = QStringLiteral("00");
             m.NomeEmpresa = QStringLiteral("CONSOLIDADO");
             m.imprime();
         }},
        {"annex V",
         [&] {
             TdmAnexo_V m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex VI",
         [&] {
             TdmAnexo_VI m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex XI",
         [&] {
             TdmAnexo_XI m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"annex VII (bank ledger)",
         [&] {
             TdmAnexo_VII m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.imprime();
         }},
        {"annex XII (payments)",
         [&] {
             TdmAnexo_XII m;
             m.DTAINICIO = inicio;
             m.DTAFIM = fim;
             m.imprime();
         }},
        {"annex V-A (payables)",
         [&] {
             TdmAnexo_TC5A m;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
        {"personnel expense (LC 101)",
         [&] {
             TImpAnexo10 f;
             f.COMBOMES = QStringLiteral("12 - Dezembro");
             f.btncalculaClick();
         }},
        {"regional table II",
         [&] {
             TTabela_II f;
             f.Tag = 12;
             f.BitBtn1Click();
         }},
        {"annex XVIII (year)",
         [&] {
             TdmAnexo_XVIII m;
             m.DTAINICIO = QStringLiteral("01.01.") + ano;
             m.DTAFIM = fim;
             m.FormTag = 12;
             m.mes = QStringLiteral("Dezembro");
             m.imprime();
         }},
    };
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
            rows = 0;
            QElapsedTimer db;
            db.start();
            const double cpu1 = cpuSeconds();
            for (const Statement& s : feitas) {
                if (!s.wantsRows) continue;
                Query q(dm->Conexao);
                q.setSql(s.sql);
                for (const auto& [name, value] : s.params) q.setParam(name, value);
                for (q.open(); !q.eof(); q.next()) ++rows;
                q.close();
            }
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
