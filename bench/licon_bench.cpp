// A LICON run over a generated municipality (100 procurements of 20 items
// each by default) through a private headless LibreOffice Calc, beside its
// floor: the same template copies opened, saved and closed with nothing
// written. Prints the engine's start, the run and the floor with their ratio,
// seconds per workbook with the office's part by kind (opening template
// copies, writing cells, saving, closing) and the calls that wrote, cells per
// second, the office's own time for as many CSV files of the same size opened
// and saved as ".xls", the database's time for the run's statements alone,
// and the peak memory of this process (LibreOffice runs in its own).
//
// Each of `repeat` rounds (3 unless given) runs the program, its statements
// alone, the floor and the office alone in turn, the run and the floor each
// on an office started for it (as a run of the program starts its own), the
// procurements unmarked before each run; figures are medians with their
// spread, and the run against its floor is the median of each round's own
// ratio (wall and processor time).
//
//   licon_bench [--procurements N] [--items N] [--repeat N]

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "licon/uDm_Licon.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/ui/MessageService.h"

#include "../tests/licon/LiconTemplates.h"
#include "licon_datagen.h"
#include "runs.h"
#include "statements_alone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// What the run asks of the office, timed by kind: opening template copies,
// writing cells (and reading formats, choosing sheets), saving, closing; and
// the cells written and the calls that wrote them.
struct OfficeTimes {
    double open = 0, write = 0, save = 0, close = 0;
    long cells = 0, calls = 0;
    QStringList templates;  // the template of each copy opened, in order
};

class Stopwatch {
public:
    explicit Stopwatch(double& into) : into_(into) { t_.start(); }
    ~Stopwatch() { into_ += t_.nsecsElapsed() / 1e9; }

private:
    double& into_;
    QElapsedTimer t_;
};

class TimedWorkbook : public marovia::sheet::Workbook {
public:
    TimedWorkbook(std::unique_ptr<marovia::sheet::Workbook> w, OfficeTimes& t) : w_(std::move(w)), t_(t) {}
    QStringList sheetNames() const override { return w_->sheetNames(); }
    void selectSheet(const QString& n) override {
        write([&] { w_->selectSheet(n); });
    }
    void selectSheet(int n) override {
        write([&] { w_->selectSheet(n); });
    }
    int addSheet(const QString& n) override {
        int v = 0;
        write([&] { v = w_->addSheet(n); });
        return v;
    }
    marovia::sheet::UsedArea usedArea() const override { return w_->usedArea(); }
    void setText(int r, int c, const QString& x) override {
        cell([&] { w_->setText(r, c, x); });
    }
    void setNumber(int r, int c, double v) override {
        cell([&] { w_->setNumber(r, c, v); });
    }
    void setDate(int r, int c, const QDate& d, const QString& f) override {
        cell([&] { w_->setDate(r, c, d, f); });
    }
    void setBlock(int r, int c, const QList<QVariantList>& rows) override {
        write([&] { w_->setBlock(r, c, rows); });
    }
    void setCells(int r, int c, const QList<QVariantList>& rows) override {
        t_.cells += long(rows.size()) * long(rows.value(0).size());
        write([&] { w_->setCells(r, c, rows); });
    }
    void setBold(int r, int a, int b, bool x) override {
        write([&] { w_->setBold(r, a, b, x); });
    }
    void setColumnWidth(int c, double w) override {
        write([&] { w_->setColumnWidth(c, w); });
    }
    bool isTextFormatted(int r, int c) const override {
        bool v = false;
        write([&] { v = w_->isTextFormatted(r, c); });
        return v;
    }
    QList<QList<bool>> textFormatted(int r, int c, int rows, int columns) const override {
        QList<QList<bool>> v;
        write([&] { v = w_->textFormatted(r, c, rows, columns); });
        return v;
    }
    marovia::sheet::Cell cell(int r, int c) const override { return w_->cell(r, c); }
    double columnWidth(int c) const override { return w_->columnWidth(c); }
    void saveAs(const QString& p) override {
        Stopwatch s(t_.save);
        w_->saveAs(p);
    }
    void close() override {
        Stopwatch s(t_.close);
        w_->close();
    }
    void show() override { w_->show(); }

private:
    template <class F>
    void write(F&& f) const {
        ++t_.calls;
        Stopwatch s(t_.write);
        f();
    }
    template <class F>
    void cell(F&& f) {
        ++t_.cells;
        write(f);
    }

    std::unique_ptr<marovia::sheet::Workbook> w_;
    OfficeTimes& t_;
};

class TimedEngine : public marovia::sheet::Engine {
public:
    TimedEngine(marovia::sheet::Engine& e, OfficeTimes& t) : e_(e), t_(t) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override {
        return std::make_unique<TimedWorkbook>(e_.addWorkbook(), t_);
    }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override {
        t_.templates << p;
        Stopwatch s(t_.open);
        return std::make_unique<TimedWorkbook>(e_.openCopy(p), t_);
    }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
    OfficeTimes& t_;
};

// The office's own time for the same work: as many CSV files as workbooks,
// each of as many cells (text and numbers, ten to a line), opened and saved
// as ".xls" one after the other by the same office.
double officeAlone(marovia::sheet::Engine& engine, int files, long cellsEach, const QString& folder) {
    const int columns = 10;
    const long lines = std::max<long>(1, (cellsEach + columns - 1) / columns);
    QByteArray csv;
    for (long l = 0; l < lines; ++l) {
        for (int c = 0; c < columns; ++c) {
            if (c) csv += ',';
            csv += c % 3 == 1 ? QByteArray("\"DESCRIÇÃO DO ITEM ") + QByteArray::number(qlonglong(l)) + '"'
                              : QByteArray::number(double(l * columns + c) + 0.25);
        }
        csv += '\n';
    }
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("mesmo_tamanho_%1.csv").arg(i));
        QFile f(paths.last());
        f.open(QIODevice::WriteOnly);
        f.write(csv);
    }
    QElapsedTimer t;
    t.start();
    for (const QString& p : paths) {
        auto wb = engine.open(p);
        wb->saveAs(QString(p).replace(QStringLiteral(".csv"), QStringLiteral(".xls")));
        wb->close();
    }
    return t.nsecsElapsed() / 1e9;
}

QStringList generate(int procurements, int items) {
    return QStringList{QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                       QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1) VALUES (1, '2026', 'MUNICÍPIO')"),
                       QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')")} +
           liconbench::procurementRows(procurements, items);
}

// Processor seconds of this process (the embedded database engine included)
// and of every process it started (the office), which other work on the
// machine does not stretch as it stretches the wall clock.
struct Processor {
    double own = 0, office = 0;
    Processor operator-(const Processor& o) const { return {own - o.own, office - o.office}; }
};
Processor processorSeconds() {
    const double tick = double(sysconf(_SC_CLK_TCK));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Processor seconds{
        usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6, 0};
    // The descendants, from each process's parent in /proc/PID/stat.
    struct Process {
        pid_t parent;
        double cpu;
    };
    QHash<pid_t, Process> all;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = f.readAll();
        // After the name in parentheses: state, parent, ... utime (14th), stime (15th).
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) continue;
        all.insert(pid, {pid_t(fields[1].toInt()), (fields[11].toDouble() + fields[12].toDouble()) / tick});
    }
    QSet<pid_t> ours{getpid()};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!ours.contains(it.key()) && ours.contains(it->parent)) {
                ours.insert(it.key());
                seconds.office += it->cpu;
                grew = true;
            }
    }
    return seconds;
}

// What the run asks of the office, timed by kind, in one round.
struct Round {
    double start = 0, run = 0, database = 0, floor = 0, alone = 0;
    Processor runCpu, floorCpu;
    OfficeTimes office, floorOffice;
    int workbooks = 0;
};

// The procurements as they were before any run: pending, not sent.
void unmark() {
    dm->Conexao->execute(
        QStringLiteral("UPDATE CADLICITACAO SET CADLIC = NULL, ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
    dm->Conexao->execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
    // The old versions the updates left are cleaned up here, not in the run.
    for (const char* table : {"CADLICITACAO", "CONTRATOS"}) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
        q.open();
        q.close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int procurements = 100, items = 20, repeat = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--procurements") procurements = args[i + 1].toInt();
        if (args[i] == u"--items") items = args[i + 1].toInt();
        if (args[i] == u"--repeat") repeat = std::max(1, args[i + 1].toInt());
    }
    marovia::ui::MessageService::setResponder(
        [](const marovia::ui::MessageRequest&) { return marovia::ui::Answer::Ok; });

    QTemporaryDir root;
    PastaExe = root.filePath(QStringLiteral("bin/"));
    QDir().mkpath(PastaExe);
    const QString data = root.filePath(QStringLiteral("dados/"));
    QDir().mkpath(data + QStringLiteral("ARQ2026"));
    marovia::ini::IniFile volm(PastaExe + QStringLiteral("VOLM.INI"));
    volm.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2026"));
    volm.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), data);
    marovia::db::ConnectionParams params;
    params.database = data + QStringLiteral("ARQ2026/VOLM2026.FDB");
    params.user = marovia::app::databaseLogin().user;
    params.password = marovia::app::databaseLogin().password;
    marovia::db::createFromScripts(params, {QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting")});
    {
        marovia::db::Connection c;
        c.params() = params;
        c.open();
        for (const QString& sql : generate(procurements, items)) c.execute(sql);
    }
    dm = new Tdm();

    const QString templates = CaminhoSistema(QStringLiteral("TD"));
    QDir().mkpath(templates);
    {
        auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
        licon_templates::installTemplates(templates, engine.get(), nullptr);
    }

    std::vector<Round> rounds;
    QElapsedTimer t;
    for (int k = 0; k < repeat; ++k) {
        Round r;
        unmark();
        {
            t.restart();
            auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
            r.start = t.nsecsElapsed() / 1e9;
            benchsupport::StatementRecorder statements;
            TdmLicon module;
            module.engineFactory = [&] { return std::make_unique<TimedEngine>(*engine, r.office); };
            module.openForReview = [](const QString&) { return true; };
            QTemporaryDir out;
            if (module.TEM_ERRO(QStringLiteral("31/01/2026"), QStringLiteral("1"), {}, 0, out.path())) {
                std::fprintf(stderr, "%s\n", qPrintable(module.mErroLista->join(u'\n')));
                return 1;
            }
            const Processor cpu = processorSeconds();
            t.restart();
            module.GERA_LICON(QStringLiteral("31/01/2026"), {}, {}, out.path());
            r.run = t.nsecsElapsed() / 1e9;
            r.runCpu = processorSeconds() - cpu;
            statements.stop();
            r.database = statements.replay(dm->Conexao);
            r.workbooks = int(module.producedFiles().size());
        }
        {
            // What no writing can go under: the same template copies opened,
            // saved and closed with no cell written.
            auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
            TimedEngine timed(*engine, r.floorOffice);
            QTemporaryDir empty;
            const Processor cpu = processorSeconds();
            t.restart();
            for (int i = 0; i < r.office.templates.size(); ++i) {
                auto wb = timed.openCopy(r.office.templates[i]);
                wb->saveAs(QDir(empty.path()).filePath(QStringLiteral("copia_%1.xls").arg(i)));
                wb->close();
            }
            r.floor = t.nsecsElapsed() / 1e9;
            r.floorCpu = processorSeconds() - cpu;
            QTemporaryDir csvs;
            r.alone = officeAlone(*engine, r.workbooks, r.workbooks ? r.office.cells / r.workbooks : 0, csvs.path());
        }
        std::printf("round %d of %d: run %.2f s, floor %.2f s (%.2f ×; processor %.2f ×), office alone %.2f s\n", k + 1,
                    repeat, r.run, r.floor, benchsupport::ratio(r.run, r.floor),
                    benchsupport::ratio(r.runCpu.own + r.runCpu.office, r.floorCpu.own + r.floorCpu.office), r.alone);
        std::fflush(stdout);
        rounds.push_back(r);
    }

    const auto runs = [&](auto field) {
        benchsupport::Runs v;
        for (const Round& r : rounds) v.add(field(r));
        return v;
    };
    const auto median = [&](auto field) { return runs(field).median(); };
    const Round& last = rounds.back();
    const int workbooks = last.workbooks;
    const long cells = last.office.cells;
    const benchsupport::Runs run = runs([](const Round& r) { return r.run; });
    const benchsupport::Runs floor = runs([](const Round& r) { return r.floor; });
    const benchsupport::Runs alone = runs([](const Round& r) { return r.alone; });

    std::printf("\nprocurements %d, items each %d, workbooks %d, cells %ld, engine start %.2f s\n", procurements, items,
                workbooks, cells, median([](const Round& r) { return r.start; }));
    std::printf("medians of %d rounds, seconds    %9s %9s\n", repeat, "run", "floor");
    const auto line = [](const char* what, double a, double b) { std::printf("%-32s %9.3f %9.3f\n", what, a, b); };
    const auto rest = [](const OfficeTimes& o, double total) { return total - o.open - o.write - o.save - o.close; };
    line("  opening template copies", median([](const Round& r) { return r.office.open; }),
         median([](const Round& r) { return r.floorOffice.open; }));
    line("  writing cells", median([](const Round& r) { return r.office.write; }),
         median([](const Round& r) { return r.floorOffice.write; }));
    line("  saving", median([](const Round& r) { return r.office.save; }),
         median([](const Round& r) { return r.floorOffice.save; }));
    line("  closing", median([](const Round& r) { return r.office.close; }),
         median([](const Round& r) { return r.floorOffice.close; }));
    line("  the rest (database and program)", median([&](const Round& r) { return rest(r.office, r.run); }),
         median([&](const Round& r) { return rest(r.floorOffice, r.floor); }));
    line("whole", run.median(), floor.median());
    std::printf("%-32s %5.3f-%-5.3f %5.3f-%-5.3f\n", "  spread (lowest-highest)", run.low(), run.high(), floor.low(),
                floor.high());
    std::printf("per workbook                     %9.3f %9.3f\n", benchsupport::ratio(run.median(), workbooks),
                benchsupport::ratio(floor.median(), workbooks));
    // Each round's run against the floor of the same round, then the median
    // of those ratios: a slow moment of the machine falls on both halves of
    // a pair, where the ratio of two separate medians would mix rounds.
    const benchsupport::Runs paired = runs([](const Round& r) { return benchsupport::ratio(r.run, r.floor); });
    std::printf("run / floor, median of %zu pairs   %5.2f (%.2f-%.2f)   (target: at most 1.40)\n", paired.size(),
                paired.median(), paired.low(), paired.high());
    line("processor: this process", median([](const Round& r) { return r.runCpu.own; }),
         median([](const Round& r) { return r.floorCpu.own; }));
    line("processor: the office", median([](const Round& r) { return r.runCpu.office; }),
         median([](const Round& r) { return r.floorCpu.office; }));
    const benchsupport::Runs pairedCpu = runs([](const Round& r) {
        return benchsupport::ratio(r.runCpu.own + r.runCpu.office, r.floorCpu.own + r.floorCpu.office);
    });
    std::printf("in processor time, of the pairs  %5.2f (%.2f-%.2f)\n", pairedCpu.median(), pairedCpu.low(),
                pairedCpu.high());
    std::printf("cells written %ld in %ld calls (%.1f a workbook), %.0f cells per second of the run\n", cells,
                last.office.calls, benchsupport::ratio(last.office.calls, workbooks),
                benchsupport::ratio(cells, run.median()));
    alone.print("office alone", qPrintable(QStringLiteral(" (%1 same-size CSV files to .xls)\n").arg(workbooks)));
    std::printf("run / office alone               %9.2f\n", benchsupport::ratio(run.median(), alone.median()));
    std::printf("floor / office alone             %9.2f\n", benchsupport::ratio(floor.median(), alone.median()));
    runs([](const Round& r) { return r.database; }).print("database alone", " (the run's statements)\n");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    delete dm;
    dm = nullptr;
    return 0;
}
