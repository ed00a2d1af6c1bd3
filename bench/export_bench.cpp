// Runs the whole monthly export (December, through its window, without a
// display) over a generated large municipality three times, each time on a
// fresh copy of the database, then runs the statements each run sent to the
// database again, alone, on a copy of the database as it was before the run,
// executing each and fetching all its rows. Prints, per court file and in
// total, the median of the three runs with their spread (lowest to highest),
// beside the database's median time, and the peak memory of the process.
//
// Before any timing, the generated database is read through once, every
// table whole: the generator leaves old record versions behind (the journal
// rows it fills in afterwards), and the first statement to read them would
// otherwise clean them up with forced writes inside the first run.
//
//   export_bench [--scale X | --scales A,B] [--seed N] [--db FILE] [--runs N]
//   export_bench --errors [--scale X] [--seed N] [--db FILE] [--runs N]
//   export_bench --files NAME,NAME --scales A,B,C [--seed N] [--db FILE] [--runs N]
//
// --scale 1 (the default) gives 30,000 commitments, 20,000 revenue
// collections and over 300,000 journal rows; --scale 0.02 is a quick check.
// --scales A,B runs the export at both scales and prints how much longer the
// larger one took against its size (the growth ratio of the medians). --db
// FILE keeps the generated database as FILE and, when FILE is there already,
// runs on a copy of it instead of generating one (with two scales: FILE-A and
// FILE-B). --runs N repeats each scale N times (3 by default).
// Statements are counted as set statements (their text ran once) and per-row
// statements (the same text ran again and again with other parameters).
//
// --errors measures what recording data errors costs. On the export module
// alone, without its window: 2,000, 4,000, 8,000 and 16,000 errors recorded
// in a fresh error list, each beside the same rows added to an empty list
// without asking whether their key is there (the reference), and the growth
// per doubling. Then the December run of the municipality as generated
// beside the same run on a copy whose commitments all carry one history
// text (thousands of data errors in Empenhos.txt), with the time to add
// those rows to an empty list alone: the run with errors against the run
// without them plus that time.
//
// --files runs the December export writing only the named court files (such
// as UnidadeOrcamentaria.txt) at each of the scales, and prints how each
// file grows per doubling of the data.
//
// Every comparison takes its measures in turn (one of each per round, so a
// slow moment of a shared machine falls on both) and prints the median of
// the paired ratios with their spread (lowest to highest).

#include "export_datagen.h"

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "pcasp/InstalaMotorPCASP.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageService.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/UGeraArquivoTXT.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include "runs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using marovia::db::Connection;
using marovia::db::ConnectionParams;
using marovia::db::Query;
namespace ui = marovia::ui;

namespace {

struct Statement {
    QString sql;
    QList<QPair<QString, QVariant>> params;
    bool wantsRows;
};

// What the run asked of the database and how long it took, per step: the
// checks and preparation before the first file, each file, the window's work
// between files (the status list: each file's lines and size, repaints), the
// outcome.
struct Step {
    QString name;
    double exportSeconds = 0;
    std::vector<Statement> statements;
    double databaseSeconds = 0;
    qint64 rows = 0;
};

std::vector<Step> steps;
int currentStep = 0;
// The last two steps: the window between files, the outcome.
int betweenFiles() {
    return int(steps.size()) - 2;
}
int outcome() {
    return int(steps.size()) - 1;
}
QElapsedTimer runClock;
double lastMark = 0;

double elapsed() {
    return runClock.nsecsElapsed() / 1e9;
}

// The court files a run writes (--files); empty: all of them.
QSet<QString> onlyFiles;

// The export module with a stopwatch around each file's generator.
class TimedModule : public TdmGeraArquivoTxt {
public:
    using TdmGeraArquivoTxt::TdmGeraArquivoTxt;

    void GeraArquivo(const CourtFile& arquivo, TEvGauge* GParte, TEvGauge* GTodos, QLabel* status) override {
        if (!onlyFiles.isEmpty() && !onlyFiles.contains(arquivo.nome)) return;
        const auto& todos = monthlyFiles();
        const int k = 1 + int(&arquivo - todos.data());
        steps[size_t(currentStep)].exportSeconds += elapsed() - lastMark;
        currentStep = k;
        lastMark = elapsed();
        struct Close {
            ~Close() {
                steps[size_t(currentStep)].exportSeconds += elapsed() - lastMark;
                lastMark = elapsed();
                currentStep = betweenFiles();
            }
        } close;
        TdmGeraArquivoTxt::GeraArquivo(arquivo, GParte, GTodos, status);
    }
};

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The slowest statements of the replay, to show where the database time goes.
std::vector<std::pair<double, QString>> slowest;

void noteTime(double seconds, const QString& sql) {
    slowest.emplace_back(seconds, sql.simplified());
    std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (slowest.size() > 5) slowest.pop_back();
}

// Runs a statement once without timing it, so the replay starts with the
// database's cache as warm as the export had it.
void warmUp(Connection& c, const Statement& s) {
    Query q(&c);
    q.setSql(s.sql);
    for (const auto& [name, value] : s.params) q.setParam(name, value);
    if (!s.wantsRows) return;
    for (q.open(); !q.eof(); q.next()) {
    }
    q.close();
}

// Runs the recorded statements of a step and fetches all their rows.
void replay(Connection& c, Step& step) {
    QElapsedTimer t;
    t.start();
    for (const Statement& s : step.statements) {
        QElapsedTimer one;
        one.start();
        Query q(&c);
        q.setSql(s.sql);
        for (const auto& [name, value] : s.params) q.setParam(name, value);
        if (!s.wantsRows) {
            q.execSql();
        } else {
            for (q.open(); !q.eof(); q.next()) ++step.rows;
            q.close();
        }
        noteTime(one.nsecsElapsed() / 1e9, s.sql);
    }
    step.databaseSeconds = t.nsecsElapsed() / 1e9;
}

int lines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    return int(all.count('\n')) + (all.isEmpty() || all.endsWith('\n') ? 0 : 1);
}

// The current-account balances of December (a file outside the monthly
// run), with the rules engine of the generated client: the generator's time,
// the database's own time for its two UNION statements, and peak memory.
void saldosContasCorrentes(const QString& root, const ConnectionParams& params, const QString& copy) {
    const QString regras = root + QStringLiteral("dados/TABDEF/TCE_PCASP.FDB");
    ConnectionParams paramsRegras = params;
    paramsRegras.database = regras;
    marovia::db::createFromScripts(paramsRegras, {QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/rules")});
    Connection conexaoRegras(QStringLiteral("ConexaoPCASP"));
    conexaoRegras.params() = paramsRegras;
    conexaoRegras.open();
    conexaoRegras.execute(QStringLiteral("INSERT INTO ESTADOS_PCASP VALUES ('PB', 'N', 'N', 'N', '2014')"));
    conexaoRegras.close();

    dm = new Tdm();
    dm->PCASP_OBJ =
        CriaMotorPCASP(&conexaoRegras, dm->Conexao, QStringLiteral("PB"), QString::number(exportbench::kAno));
    std::vector<Statement> feitos;
    {
        TdmGeraArquivoTxt m;
        m.Mexer = QString::number(exportbench::kAno);
        m.defineMes(QStringLiteral("12 - Dezembro"));
        m.camposValidacao.MesSagresIndex = 11;
        m.camposValidacao.MesSagres = QStringLiteral("12 - Dezembro");
        m.camposValidacao.Empresa = QStringLiteral("1");
        m.camposValidacao.Unidade = exportbench::kUnidade;
        m.verificaCamposObrigatorios();
        m.zeros = QStringLiteral("000000");
        m.CaminhoTXT = root + QStringLiteral("saida/") + CourtFileWriter::prefix(exportbench::kUnidade, m.sDtFim);
        Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
            if (sql.contains(QStringLiteral(" UNION "))) feitos.push_back({sql, p, rows});
        });
        QElapsedTimer t;
        t.start();
        m.SaldosContasCorrentes(nullptr, nullptr);
        const double segundos = t.nsecsElapsed() / 1e9;
        Query::setStatementObserver({});
        const int n = lines(CourtFileWriter::path(m.CaminhoTXT, QStringLiteral("SaldosContasCorrentes")));
        Step passo{QStringLiteral("SaldosContasCorrentes")};
        passo.statements = feitos;
        ConnectionParams replayParams = params;
        replayParams.database = copy;
        Connection c(QStringLiteral("Replay"));
        c.params() = replayParams;
        c.open();
        replay(c, passo);
        c.close();
        std::printf(
            "\nSaldosContasCorrentes (December, outside the run): %d lines, %.3f s; its %zu UNION "
            "statements alone %.3f s (%lld rows); peak memory %.1f MiB\n",
            n, segundos, passo.statements.size(), passo.databaseSeconds, (long long)passo.rows, peakMiB());
    }
    dm->PCASP_OBJ.reset();
    delete dm;
    dm = nullptr;
}

// One step's figures in one run.
struct StepFigures {
    QString name;
    int lines = -1;  // court files only
    double exportSeconds = 0;
    size_t statements = 0;
    qint64 rows = 0;
    double databaseSeconds = 0;
};

struct RunResult {
    double exportSeconds = 0;
    double databaseSeconds = 0;
    size_t statements = 0;
    size_t perRowStatements = 0;
    qint64 rows = 0;
    double peakMiB = 0;
    std::vector<StepFigures> steps;
    QStringList messages;
    QMap<QString, int> errors;  // data errors by file number and message
};

// The database file of a scale: FILE itself for one scale, FILE-A with two.
QString databaseFileFor(const QString& dbFile, double scale, bool several) {
    if (dbFile.isEmpty() || !several) return dbFile;
    const QFileInfo info(dbFile);
    return info.path() + u'/' + info.completeBaseName() + u'-' + QString::number(scale) +
           (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
}

ConnectionParams paramsFor(const QString& database) {
    ConnectionParams params;
    params.database = database;
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    params.user = login.user;
    params.password = login.password;
    return params;
}

// The generated (or reused) database of a scale, read through once.
struct Prepared {
    QString file;
    double generationSeconds = 0;
    double readThroughSeconds = 0;
    qint64 bytes = 0;
};

Prepared prepareDatabase(const QString& folder, double scale, quint64 seed, const QString& dbFile) {
    Prepared p;
    p.file = folder + QStringLiteral("/scale-%1.fdb").arg(scale);
    const exportbench::Sizes sizes = exportbench::Sizes::scaled(scale);
    if (!dbFile.isEmpty() && QFileInfo::exists(dbFile)) {
        std::printf("reusing the database %s (scale %.3g)\n", qPrintable(dbFile), scale);
        QFile::copy(dbFile, p.file);
    } else {
        std::printf(
            "generating: scale %.3g, seed %llu (%d commitments, %d carried over, %d collections, %d routine "
            "journal rows, %d suppliers, %d bank movements)\n",
            scale, (unsigned long long)seed, sizes.commitments, sizes.carriedOver, sizes.collections, sizes.journalRows,
            sizes.suppliers, sizes.bankMovements);
        std::fflush(stdout);
        QElapsedTimer genClock;
        genClock.start();
        const exportbench::Counts counts = exportbench::generateMunicipality(
            paramsFor(p.file), QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"), sizes, seed);
        p.generationSeconds = genClock.nsecsElapsed() / 1e9;
        std::printf("generated %lld rows (%lld journal rows) in %.1f s; peak memory so far %.1f MiB\n",
                    (long long)counts.rows, (long long)counts.journal, p.generationSeconds, peakMiB());
    }
    p.readThroughSeconds = exportbench::sweep(paramsFor(p.file));
    const double again = exportbench::sweep(paramsFor(p.file));
    std::printf("read through every table: %.2f s, and again %.2f s\n", p.readThroughSeconds, again);
    if (!dbFile.isEmpty() && !QFileInfo::exists(dbFile)) QFile::copy(p.file, dbFile);
    p.bytes = QFileInfo(p.file).size();
    std::fflush(stdout);
    return p;
}

// One run of the export on a fresh installation with a copy of the prepared
// database, and the replay of its statements on another copy.
// A temporary installation in `root`: the program's folder with VOLM.INI,
// the year's database copied from the prepared one, an output folder and
// a second copy of the database, from which a replay starts as the run
// found it. The working folder moves there too: closing the error list
// writes it to the working folder.
struct Installation {
    ConnectionParams params;
    QString replayCopy;
};
Installation installAt(const QString& root, const Prepared& prepared) {
    const QString ano = QString::number(exportbench::kAno);
    QDir(root).mkpath(QStringLiteral("bin"));
    QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
    QDir(root).mkpath(QStringLiteral("dados/TABDEF"));
    QDir(root).mkpath(QStringLiteral("saida"));
    PastaExe = root + QStringLiteral("bin/");
    QDir::setCurrent(root);
    {
        marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root + QStringLiteral("dados/"));
    }
    Installation inst{
        paramsFor(root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB")),
        root + QStringLiteral("replay.fdb")};
    QFile::copy(prepared.file, inst.params.database);
    QFile::copy(prepared.file, inst.replayCopy);
    return inst;
}

// `replayStatements` false: the run alone, without its statements replayed.
RunResult runExport(const Prepared& prepared, bool replayStatements = true) {
    steps.clear();
    slowest.clear();
    currentStep = 0;
    RunResult result;
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString ano = QString::number(exportbench::kAno);
    const auto [params, copy] = installAt(root, prepared);
    exportbench::writeCourtCodeTables(root + QStringLiteral("dados/TABDEF/"));

    // The run as the accountant starts it, questions answered so it goes on.
    ui::MessageService::setResponder([&](const ui::MessageRequest& r) {
        result.messages << r.caption + QStringLiteral(": ") + QString(r.text).replace(u'\r', u' ').replace(u'\n', u' ');
        const QList<ui::Answer> offered = ui::answersOf(r.buttons);
        if (!offered.contains(ui::Answer::Yes)) return ui::defaultAnswer(r);
        return r.text.contains(QStringLiteral("Deseja Continuar")) ? ui::Answer::Yes : ui::Answer::No;
    });
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});

    steps.push_back({QStringLiteral("checks and preparation")});
    for (const CourtFile& a : monthlyFiles()) steps.push_back({a.nome});
    steps.push_back({QStringLiteral("status list between files")});
    steps.push_back({QStringLiteral("outcome and journal lock")});

    dm = new Tdm();
    auto* form = new TfrmGeraArquivoTXT(nullptr, [](QObject* owner) { return new TimedModule(owner); });
    form->resize(1200, 1000);
    form->show();
    form->cboMesSAGRES->setCurrentIndex(11);
    form->edEmpresa->setText(QStringLiteral("1"));
    form->edUnidade->setText(exportbench::kUnidade);
    const QString saida = root + QStringLiteral("saida/");
    form->edCaminho->setText(saida);
    // The opening files too, so that every court file is written.
    form->chINICIAL->setChecked(false);
    QCoreApplication::processEvents();

    Query::setStatementObserver([](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
        // The outcome begins when the run reads the entity's journal lock.
        if (currentStep == betweenFiles() && sql.startsWith(QStringLiteral("select travadiario"))) {
            steps[size_t(currentStep)].exportSeconds += elapsed() - lastMark;
            lastMark = elapsed();
            currentStep = outcome();
        }
        steps[size_t(currentStep)].statements.push_back({sql, p, rows});
    });
    currentStep = 0;
    runClock.start();
    lastMark = 0;
    form->btnGeraArqClick();
    const double total = elapsed();
    steps[size_t(currentStep)].exportSeconds += total - lastMark;
    Query::setStatementObserver({});
    result.peakMiB = peakMiB();
    auto& lista = *form->dmGeraArquivoTxt->cdsXML_Erros;
    for (lista.first(); !lista.eof(); lista.next())
        ++result.errors[lista.fieldByName(QStringLiteral("SEQ")).asString() + u' ' +
                        lista.fieldByName(QStringLiteral("ERRO")).asString()];
    delete form;
    delete dm;
    dm = nullptr;
    result.exportSeconds = total;
    if (!replayStatements) {
        for (const Step& s : steps) result.steps.push_back({s.name, -1, s.exportSeconds, s.statements.size(), 0, 0});
        return result;
    }

    // The same statements alone, on the copy.
    Connection c(QStringLiteral("Replay"));
    c.params() = paramsFor(copy);
    c.open();
    // Per-row statements: a text that ran more than once in the run.
    QHash<QString, int> times;
    for (const Step& s : steps)
        for (const Statement& st : s.statements) ++times[st.sql];
    for (const Step& s : steps)
        for (const Statement& st : s.statements)
            if (times.value(st.sql) > 1) ++result.perRowStatements;
    for (const Step& s : steps)
        if (!s.statements.empty()) {
            warmUp(c, s.statements.front());
            break;
        }
    const QString prefixo =
        QStringLiteral("%1%2%3").arg(exportbench::kUnidade.rightJustified(6, u'0'), QStringLiteral("12"), ano);
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        replay(c, s);
        const bool arquivo = i > 0 && i + 2 < steps.size();
        result.steps.push_back({s.name, arquivo ? lines(saida + prefixo + s.name) : -1, s.exportSeconds,
                                s.statements.size(), s.rows, s.databaseSeconds});
        result.databaseSeconds += s.databaseSeconds;
        result.statements += s.statements.size();
        result.rows += s.rows;
    }
    c.close();
    result.exportSeconds = total;
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of each step over the runs, and the spread (lowest to highest).
struct Summary {
    double scale = 0;
    std::vector<StepFigures> steps;  // medians
    std::vector<std::pair<double, double>> spread;
    double exportSeconds = 0, exportLow = 0, exportHigh = 0, databaseSeconds = 0;
    size_t statements = 0, perRowStatements = 0;
    double peakMiB = 0;
};

Summary summarize(double scale, const Prepared& prepared, const std::vector<RunResult>& runs) {
    Summary m;
    m.scale = scale;
    const RunResult& last = runs.back();
    for (size_t i = 0; i < last.steps.size(); ++i) {
        std::vector<double> e, d;
        for (const RunResult& r : runs) {
            e.push_back(r.steps[i].exportSeconds);
            d.push_back(r.steps[i].databaseSeconds);
        }
        StepFigures f = last.steps[i];
        f.exportSeconds = median(e);
        f.databaseSeconds = median(d);
        m.steps.push_back(f);
        m.spread.emplace_back(*std::min_element(e.begin(), e.end()), *std::max_element(e.begin(), e.end()));
    }
    std::vector<double> e, d;
    for (const RunResult& r : runs) {
        e.push_back(r.exportSeconds);
        d.push_back(r.databaseSeconds);
        m.peakMiB = std::max(m.peakMiB, r.peakMiB);
    }
    m.exportSeconds = median(e);
    m.exportLow = *std::min_element(e.begin(), e.end());
    m.exportHigh = *std::max_element(e.begin(), e.end());
    m.databaseSeconds = median(d);
    m.statements = last.statements;
    m.perRowStatements = last.perRowStatements;

    std::printf("\nexport of December %d, unit %s: %.1f MiB database, %zu runs (medians; spread lowest-highest)\n",
                exportbench::kAno, qPrintable(exportbench::kUnidade), prepared.bytes / 1048576.0, runs.size());
    std::printf("%-44s %7s %10s %17s %6s %9s %10s\n", "step / file", "lines", "export s", "spread", "stmts", "rows",
                "database s");
    for (size_t i = 0; i < m.steps.size(); ++i) {
        const StepFigures& f = m.steps[i];
        std::printf("%-44s %7s %10.3f %8.3f-%-8.3f %6zu %9lld %10.3f\n", qPrintable(f.name),
                    f.lines < 0 ? "" : qPrintable(QString::number(f.lines)), f.exportSeconds, m.spread[i].first,
                    m.spread[i].second, f.statements, (long long)f.rows, f.databaseSeconds);
    }
    std::printf("%-44s %7s %10.3f %8.3f-%-8.3f %6zu %9lld %10.3f\n", "TOTAL", "", m.exportSeconds, m.exportLow,
                m.exportHigh, last.statements, (long long)last.rows, m.databaseSeconds);
    std::printf("\nruns:");
    for (const RunResult& r : runs) std::printf(" %.2f s (database %.2f s)", r.exportSeconds, r.databaseSeconds);
    std::printf("\nexport median %.2f s, database alone %.2f s (%.0f%% of the export)\n", m.exportSeconds,
                m.databaseSeconds, 100.0 * m.databaseSeconds / m.exportSeconds);
    std::printf("statements: %zu, of which %zu set statements and %zu per-row statements\n", last.statements,
                last.statements - last.perRowStatements, last.perRowStatements);
    std::printf("data generation %.1f s, read through before timing %.1f s\n", prepared.generationSeconds,
                prepared.readThroughSeconds);
    std::printf("peak memory (ru_maxrss): %.1f MiB after the runs\n", m.peakMiB);
    std::printf("\nslowest statements alone (last run):\n");
    for (const auto& [seconds, sql] : slowest) std::printf("  %8.3f s  %s\n", seconds, qPrintable(sql.left(240)));
    std::printf("\nmessages of the last run:\n");
    for (const QString& msg : last.messages) std::printf("  %s\n", qPrintable(msg.left(200)));
    std::printf("data errors recorded (file number, message: rows):\n");
    for (auto it = last.errors.cbegin(); it != last.errors.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    std::fflush(stdout);
    return m;
}

// The current-account balances of December once, on a fresh copy.
void saldosContasCorrentes(const Prepared& prepared) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const auto [params, copy] = installAt(root, prepared);
    saldosContasCorrentes(root, params, copy);
}

// --- Data errors ----------------------------------------------------------

// The median of paired ratios a[i] / b[i] with their spread.
struct PairedRatio {
    benchsupport::Runs ratios;
    void add(double a, double b) { ratios.add(benchsupport::ratio(a, b)); }
    void print(const char* label, const char* note = "") const {
        std::printf("  %-52s %6.2f (%.2f-%.2f)%s\n", label, ratios.median(), ratios.low(), ratios.high(), note);
    }
};

// The texts of the commitment errors a run records.
const QString kTipoErro = QStringLiteral("EMPENHO");
const QString kErro = QStringLiteral("HISTÓRICO DO EMPENHO IGUAL AO DE OUTRO EMPENHO");
const QString kSolucao = QStringLiteral(
    "INFORME NO MODULO CONTAS, MENU EMPENHOS, UM HISTÓRICO QUE DESCREVA O OBJETO DE CADA EMPENHO DO MÊS");

QString chaveErro(int i) {
    return QStringLiteral("%1").arg(100000 + i, 8, 10, QLatin1Char('0'));
}

// Seconds to record `n` errors of distinct keys in a fresh error list
// through the module's one rule (GravaErro), or, with `reference`, to add the
// same rows to the empty list without asking whether their key is there.
double recordErrors(TdmGeraArquivoTxt& m, const QString& pasta, int n, bool reference) {
    m.recriaListaErros(pasta);
    marovia::dataset::ClientDataSet& lista = *m.cdsXML_Erros;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        if (!reference) {
            m.GravaErro(lista, 14, kTipoErro, chaveErro(i), kErro, kSolucao);
            continue;
        }
        lista.append();
        lista.fieldByName(QStringLiteral("SEQ")).setValue(14);
        lista.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("E"));
        lista.fieldByName(QStringLiteral("TIPO")).setValue(kTipoErro);
        lista.fieldByName(QStringLiteral("ID")).setValue(chaveErro(i));
        lista.fieldByName(QStringLiteral("ERRO")).setValue(kErro);
        lista.fieldByName(QStringLiteral("SOLUCAO")).setValue(kSolucao);
        lista.post();
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    if (lista.recordCount() != n) std::printf("  (!) %d rows listed for %d errors\n", lista.recordCount(), n);
    return seconds;
}

// recordErrors repeated until it has taken a fifth of a second, the time of
// one: a few milliseconds alone on a shared machine are mostly its noise.
double recordErrorsTimed(TdmGeraArquivoTxt& m, const QString& pasta, int n, bool reference) {
    double total = 0;
    int times = 0;
    while (total < 0.2) {
        total += recordErrors(m, pasta, n, reference);
        ++times;
    }
    return total / times;
}

// The module alone: 2,000 to 16,000 errors, each count beside its reference,
// the counts in turn within each round; at least seven rounds, as they are
// short.
void errorsOnTheModule(int rounds) {
    rounds = std::max(rounds, 7);
    QTemporaryDir dir;
    const std::vector<int> counts{2000, 4000, 8000, 16000};
    std::vector<benchsupport::Runs> gravados(counts.size()), sozinhos(counts.size());
    std::vector<PairedRatio> porDobro(counts.size()), contraReferencia(counts.size());
    TdmGeraArquivoTxt m;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> g(counts.size());
        for (size_t i = 0; i < counts.size(); ++i) {
            g[i] = recordErrorsTimed(m, dir.path(), counts[i], false);
            const double a = recordErrorsTimed(m, dir.path(), counts[i], true);
            gravados[i].add(g[i]);
            sozinhos[i].add(a);
            contraReferencia[i].add(g[i], a);
            if (i > 0) porDobro[i].add(g[i], g[i - 1]);
        }
        std::printf("round %d of the error list:", r + 1);
        for (size_t i = 0; i < counts.size(); ++i) std::printf(" %d: %.3f s", counts[i], g[i]);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("\nerrors recorded on the export module alone, %d rounds (medians; spread lowest-highest)\n", rounds);
    std::printf("  %-8s %22s %26s %22s %22s\n", "errors", "GravaErro s", "rows added alone s", "ratio to alone",
                "growth per doubling");
    for (size_t i = 0; i < counts.size(); ++i) {
        std::printf("  %-8d %8.3f (%.3f-%.3f) %12.3f (%.3f-%.3f) %10.2f (%.2f-%.2f)", counts[i], gravados[i].median(),
                    gravados[i].low(), gravados[i].high(), sozinhos[i].median(), sozinhos[i].low(), sozinhos[i].high(),
                    contraReferencia[i].ratios.median(), contraReferencia[i].ratios.low(),
                    contraReferencia[i].ratios.high());
        if (i > 0)
            std::printf(" %10.2f (%.2f-%.2f)%s", porDobro[i].ratios.median(), porDobro[i].ratios.low(),
                        porDobro[i].ratios.high(), porDobro[i].ratios.median() > 2.2 ? "  <<" : "");
        std::printf("\n");
    }
    std::printf("  target: growth per doubling 2.2 or less\n");
    std::fflush(stdout);
}

// A copy of the prepared database whose commitments all carry one history
// text, as a municipality that writes none of its own does.
Prepared withOneHistoryText(const Prepared& prepared, const QString& folder) {
    Prepared p = prepared;
    p.file = folder + QStringLiteral("/one-history.fdb");
    QFile::remove(p.file);
    QFile::copy(prepared.file, p.file);
    Connection c(QStringLiteral("Historico"));
    c.params() = paramsFor(p.file);
    c.open();
    c.execute(QStringLiteral("UPDATE DESPES SET PRODU = 'AQUISICAO DE MATERIAL DE EXPEDIENTE'"));
    c.close();
    exportbench::sweep(paramsFor(p.file));
    p.bytes = QFileInfo(p.file).size();
    return p;
}

int errorCount(const RunResult& r) {
    int n = 0;
    for (int k : r.errors) n += k;
    return n;
}

// The December run without errors, with them, and their rows added to an
// empty list alone, in turn.
void errorsInTheRun(const Prepared& prepared, int rounds) {
    QTemporaryDir dir;
    const Prepared comErros = withOneHistoryText(prepared, dir.path());
    benchsupport::Runs sem, com, sozinhos, empenhosSem, empenhosCom;
    PairedRatio contraSoma, empenhos;
    int erros = 0;
    const auto empenhosDe = [](const RunResult& r) {
        for (const StepFigures& f : r.steps)
            if (f.name == QStringLiteral("Empenhos.txt")) return f.exportSeconds;
        return 0.0;
    };
    for (int r = 0; r < rounds; ++r) {
        const RunResult a = runExport(prepared, false);
        const RunResult b = runExport(comErros, false);
        erros = errorCount(b) - errorCount(a);
        double alone = 0;
        {
            TdmGeraArquivoTxt m;
            alone = recordErrorsTimed(m, dir.path(), std::max(erros, 0), true);
        }
        sem.add(a.exportSeconds);
        com.add(b.exportSeconds);
        sozinhos.add(alone);
        empenhosSem.add(empenhosDe(a));
        empenhosCom.add(empenhosDe(b));
        contraSoma.add(b.exportSeconds, a.exportSeconds + alone);
        empenhos.add(empenhosDe(b), empenhosDe(a) + alone);
        std::printf(
            "round %d: without errors %.2f s (%d errors), with %.2f s (%d errors), %d rows added alone %.3f s\n", r + 1,
            a.exportSeconds, errorCount(a), b.exportSeconds, errorCount(b), erros, alone);
        std::fflush(stdout);
    }
    std::printf("\nDecember run with and without %d data errors, %d rounds (medians; spread lowest-highest)\n", erros,
                rounds);
    sem.print("  run without the errors");
    com.print("  run with the errors");
    sozinhos.print("  their rows added to an empty list");
    empenhosSem.print("  Empenhos.txt without the errors");
    empenhosCom.print("  Empenhos.txt with the errors");
    contraSoma.print("run with errors / (run without + rows alone)", "  (target 1.3 or less)");
    empenhos.print("Empenhos.txt with / (without + rows alone)");
    std::fflush(stdout);
}

// --- Files at several scales -------------------------------------------------

void filesAtScales(const std::vector<double>& scales, const std::vector<Prepared>& prepared, int rounds) {
    const QStringList nomes(onlyFiles.begin(), onlyFiles.end());
    // By file, by scale: the runs; by file, by step of scale: the ratios.
    QMap<QString, std::vector<benchsupport::Runs>> tempos;
    QMap<QString, std::vector<PairedRatio>> crescimento;
    for (const QString& n : nomes) {
        tempos[n].resize(scales.size());
        crescimento[n].resize(scales.size());
    }
    for (int r = 0; r < rounds; ++r) {
        std::vector<RunResult> rodada;
        for (size_t k = 0; k < scales.size(); ++k) rodada.push_back(runExport(prepared[k], false));
        std::printf("round %d:", r + 1);
        for (size_t k = 0; k < scales.size(); ++k)
            for (const StepFigures& f : rodada[k].steps) {
                if (!onlyFiles.contains(f.name)) continue;
                tempos[f.name][k].add(f.exportSeconds);
                std::printf(" %s@%g %.3f s", qPrintable(f.name), scales[k], f.exportSeconds);
                if (k == 0) continue;
                for (const StepFigures& antes : rodada[k - 1].steps)
                    if (antes.name == f.name) crescimento[f.name][k].add(f.exportSeconds, antes.exportSeconds);
            }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("\nfiles at scales");
    for (double sc : scales) std::printf(" %g", sc);
    std::printf(", %d rounds (medians; spread lowest-highest; growth: median of the paired ratios)\n", rounds);
    for (const QString& n : nomes) {
        std::printf("  %s\n", qPrintable(n));
        for (size_t k = 0; k < scales.size(); ++k) {
            const benchsupport::Runs& t = tempos[n][k];
            std::printf("    scale %-6g %8.3f s (%.3f-%.3f)", scales[k], t.median(), t.low(), t.high());
            if (k > 0) {
                const benchsupport::Runs& g = crescimento[n][k].ratios;
                // 2.2 per doubling of the data, for the size step taken.
                const double limite = 2.2 * scales[k] / scales[k - 1] / 2;
                std::printf("   growth %.2f (%.2f-%.2f) for %.2f times the data, target %.2f%s", g.median(), g.low(),
                            g.high(), scales[k] / scales[k - 1], limite, g.median() > limite ? "  <<" : "");
            }
            std::printf("\n");
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> scales{1.0};
    quint64 seed = 20260101;
    int repeticoes = 3;
    bool erros = false;
    QString dbFile;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scales = {std::atof(argv[++i])};
        } else if (!std::strcmp(argv[i], "--scales") && i + 1 < argc) {
            scales.clear();
            for (const QString& part : QString::fromLocal8Bit(argv[++i]).split(u',')) scales.push_back(part.toDouble());
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--db") && i + 1 < argc) {
            dbFile = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            repeticoes = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--errors")) {
            erros = true;
        } else if (!std::strcmp(argv[i], "--files") && i + 1 < argc) {
            for (const QString& part : QString::fromLocal8Bit(argv[++i]).split(u',', Qt::SkipEmptyParts))
                onlyFiles.insert(part.trimmed());
        } else {
            std::fprintf(stderr,
                         "usage: %s [--errors | --files NAME,NAME] [--scale X | --scales A,B,...] [--seed N] "
                         "[--db FILE] [--runs N]\n",
                         argv[0]);
            return 2;
        }
    }
    for (double scale : scales)
        if (scale <= 0) {
            std::fprintf(stderr, "--scale must be greater than zero\n");
            return 2;
        }
    if (repeticoes < 1) {
        std::fprintf(stderr, "--runs must be at least 1\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir bases;
    if (erros) {
        const Prepared prepared = prepareDatabase(bases.path(), scales.front(), seed, dbFile);
        errorsOnTheModule(repeticoes);
        errorsInTheRun(prepared, repeticoes);
        return 0;
    }
    if (!onlyFiles.isEmpty()) {
        QSet<QString> conhecidos;
        for (const CourtFile& a : monthlyFiles()) conhecidos.insert(a.nome);
        for (const QString& nome : onlyFiles)
            if (!conhecidos.contains(nome)) {
                std::fprintf(stderr, "--files: %s is no court file of the monthly run\n", qPrintable(nome));
                return 2;
            }
        std::vector<Prepared> prepared;
        for (double scale : scales)
            prepared.push_back(
                prepareDatabase(bases.path(), scale, seed, databaseFileFor(dbFile, scale, scales.size() > 1)));
        filesAtScales(scales, prepared, repeticoes);
        return 0;
    }
    std::vector<Summary> results;
    for (double scale : scales) {
        const Prepared prepared =
            prepareDatabase(bases.path(), scale, seed, databaseFileFor(dbFile, scale, scales.size() > 1));
        std::vector<RunResult> runs;
        for (int r = 0; r < repeticoes; ++r) {
            runs.push_back(runExport(prepared));
            std::printf("run %d of scale %.3g: %.2f s, database alone %.2f s\n", r + 1, scale,
                        runs.back().exportSeconds, runs.back().databaseSeconds);
            std::fflush(stdout);
        }
        results.push_back(summarize(scale, prepared, runs));
        saldosContasCorrentes(prepared);
        QFile::remove(prepared.file);
    }
    if (results.size() < 2) return 0;

    const Summary& a = results[0];
    const Summary& b = results[1];
    const double size = b.scale / a.scale;
    std::printf("\ngrowth from scale %.3g to scale %.3g (%.2f times the data), medians of %d runs:\n", a.scale, b.scale,
                size, repeticoes);
    std::printf("%-44s %10s %10s %8s\n", "file", "export s", "export s", "ratio");
    // A file that grows faster than the data and takes long enough to tell.
    const double limite = 2.1 * size / 2;
    int superlineares = 0;
    for (size_t i = 1; i + 2 < a.steps.size() && i + 2 < b.steps.size(); ++i) {
        const double ea = a.steps[i].exportSeconds, eb = b.steps[i].exportSeconds;
        const double ratio = ea > 0 ? eb / ea : 0.0;
        const bool marca = ratio > limite && eb >= 0.1;
        superlineares += marca;
        std::printf("%-44s %10.3f %10.3f %8.2f%s\n", qPrintable(a.steps[i].name), ea, eb, ratio, marca ? "  <<" : "");
    }
    for (size_t i : {a.steps.size() - 2, a.steps.size() - 1, size_t(0)})
        std::printf("%-44s %10.3f %10.3f %8.2f\n", qPrintable(a.steps[i].name), a.steps[i].exportSeconds,
                    b.steps[i].exportSeconds,
                    a.steps[i].exportSeconds > 0 ? b.steps[i].exportSeconds / a.steps[i].exportSeconds : 0.0);
    std::printf("%-44s %10.3f %10.3f %8.2f\n", "whole export", a.exportSeconds, b.exportSeconds,
                b.exportSeconds / a.exportSeconds);
    std::printf(
        "growth ratio of the medians %.2f (target %.2f); files growing faster than that and taking 0.1 s or "
        "more: %d\n",
        b.exportSeconds / a.exportSeconds, limite, superlineares);
    std::printf("statements %zu -> %zu (per-row %zu -> %zu); peak memory %.1f -> %.1f MiB\n", a.statements,
                b.statements, a.perRowStatements, b.perRowStatements, a.peakMiB, b.peakMiB);
    return 0;
}
