// Runs one whole monthly export (December, through its window, without a
// display) over a generated large municipality, then runs the statements the
// export sent to the database again, alone, on a copy of the database as it
// was before the run, executing each and fetching all its rows. Prints, per
// court file and in total, the export's time beside the database's time, and
// the peak memory of the process.
//
//   export_bench [--scale X | --scales A,B] [--seed N] [--db FILE]
//
// --scale 1 (the default) gives 30,000 commitments, 20,000 revenue
// collections and over 300,000 journal rows; --scale 0.02 is a quick check.
// --scales A,B runs the export at both scales and prints how much longer the
// larger one took against its size (the growth ratio). --db FILE keeps the
// generated database as FILE and, when FILE is there already, runs on a copy
// of it instead of generating one (with two scales: FILE-A and FILE-B).
// Statements are counted as set statements (their text ran once) and per-row
// statements (the same text ran again and again with other parameters).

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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMap>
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
// checks and preparation before the first file, each file, the outcome.
struct Step {
    QString name;
    double exportSeconds = 0;
    std::vector<Statement> statements;
    double databaseSeconds = 0;
    qint64 rows = 0;
};

std::vector<Step> steps;
int currentStep = 0;
QElapsedTimer runClock;
double lastMark = 0;

double elapsed() {
    return runClock.nsecsElapsed() / 1e9;
}

// The export module with a stopwatch around each file's generator.
class TimedModule : public TdmGeraArquivoTxt {
public:
    using TdmGeraArquivoTxt::TdmGeraArquivoTxt;

    void GeraArquivo(const CourtFile& arquivo, TEvGauge* GParte, TEvGauge* GTodos, QLabel* status) override {
        const auto& todos = monthlyFiles();
        const int k = 1 + int(&arquivo - todos.data());
        steps[size_t(currentStep)].exportSeconds += elapsed() - lastMark;
        currentStep = k;
        lastMark = elapsed();
        struct Close {
            ~Close() {
                steps[size_t(currentStep)].exportSeconds += elapsed() - lastMark;
                lastMark = elapsed();
                currentStep = int(steps.size()) - 1;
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

void writeCodeTable(const QString& file, const QStringList& codes) {
    marovia::dataset::ClientDataSet t;
    marovia::dataset::FieldDef codigo, descricao;
    codigo.name = QStringLiteral("CODIGO");
    codigo.size = 256;
    descricao.name = QStringLiteral("DESCRICAO");
    descricao.size = 256;
    t.addField(codigo);
    t.addField(descricao);
    t.createDataSet();
    for (const QString& c : codes) {
        t.append();
        t.fieldByName(QStringLiteral("CODIGO")).setValue(c);
        t.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("CÓDIGO ") + c);
        t.post();
    }
    t.saveToFile(file);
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

struct RunResult {
    double scale = 0;
    double exportSeconds = 0;
    double databaseSeconds = 0;
    size_t statements = 0;
    size_t perRowStatements = 0;
    double peakMiB = 0;
    std::vector<std::pair<QString, double>> files;  // export seconds per court file
};

// The database file of a scale: FILE itself for one scale, FILE-A with two.
QString databaseFileFor(const QString& dbFile, double scale, bool several) {
    if (dbFile.isEmpty() || !several) return dbFile;
    const QFileInfo info(dbFile);
    return info.path() + u'/' + info.completeBaseName() + u'-' + QString::number(scale) +
           (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
}

RunResult runExport(double scale, quint64 seed, const QString& dbFile) {
    steps.clear();
    slowest.clear();
    currentStep = 0;
    RunResult result;
    result.scale = scale;
    // A temporary installation: the program's folder with VOLM.INI, the
    // year's database, the court's code tables and an output folder.
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString ano = QString::number(exportbench::kAno);
    QDir(root).mkpath(QStringLiteral("bin"));
    QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
    QDir(root).mkpath(QStringLiteral("dados/TABDEF"));
    QDir(root).mkpath(QStringLiteral("saida"));
    PastaExe = root + QStringLiteral("bin/");
    // Closing the error list writes it to the working folder.
    QDir::setCurrent(root);
    {
        marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root + QStringLiteral("dados/"));
    }
    writeCodeTable(root + QStringLiteral("dados/TABDEF/MAROVIA_ELEMENTODESP_2020.XML"),
                   {"11", "14", "30", "36", "39", "52"});
    writeCodeTable(root + QStringLiteral("dados/TABDEF/MAROVIA_FONTE_RECURSO_2020.XML"), {"100", "102", "103", "118"});
    writeCodeTable(root + QStringLiteral("dados/TABDEF/MAROVIA_DESPESAEXT_2015.XML"), {"2101", "2102", "2103", "2104"});

    ConnectionParams params;
    params.database = root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    params.user = login.user;
    params.password = login.password;

    const exportbench::Sizes sizes = exportbench::Sizes::scaled(scale);
    double genSeconds = 0;
    if (!dbFile.isEmpty() && QFileInfo::exists(dbFile)) {
        std::printf("reusing the database %s (scale %.3g)\n", qPrintable(dbFile), scale);
        QFile::copy(dbFile, params.database);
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
            params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"), sizes, seed);
        genSeconds = genClock.nsecsElapsed() / 1e9;
        std::printf("generated %lld rows (%lld journal rows) in %.1f s; peak memory so far %.1f MiB\n",
                    (long long)counts.rows, (long long)counts.journal, genSeconds, peakMiB());
        if (!dbFile.isEmpty()) QFile::copy(params.database, dbFile);
    }
    const qint64 dbBytes = QFileInfo(params.database).size();
    // The replay starts from the database as the export found it.
    const QString copy = root + QStringLiteral("replay.fdb");
    QFile::copy(params.database, copy);

    // The run as the accountant starts it, questions answered so it goes on.
    QStringList messages;
    ui::MessageService::setResponder([&](const ui::MessageRequest& r) {
        messages << r.caption + QStringLiteral(": ") + QString(r.text).replace(u'\r', u' ').replace(u'\n', u' ');
        const QList<ui::Answer> offered = ui::answersOf(r.buttons);
        if (!offered.contains(ui::Answer::Yes)) return ui::defaultAnswer(r);
        return r.text.contains(QStringLiteral("Deseja Continuar")) ? ui::Answer::Yes : ui::Answer::No;
    });
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});

    steps.push_back({QStringLiteral("checks and preparation")});
    for (const CourtFile& a : monthlyFiles()) steps.push_back({a.nome});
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
        steps[size_t(currentStep)].statements.push_back({sql, p, rows});
    });
    currentStep = 0;
    runClock.start();
    lastMark = 0;
    form->btnGeraArqClick();
    const double total = elapsed();
    steps[size_t(currentStep)].exportSeconds += total - lastMark;
    Query::setStatementObserver({});
    const double peakExport = peakMiB();
    // The data errors the generators recorded, by file and message.
    QMap<QString, int> erros;
    auto& lista = *form->dmGeraArquivoTxt->cdsXML_Erros;
    for (lista.first(); !lista.eof(); lista.next())
        ++erros[lista.fieldByName(QStringLiteral("SEQ")).asString() + u' ' +
                lista.fieldByName(QStringLiteral("ERRO")).asString()];
    delete form;
    delete dm;
    dm = nullptr;

    // The same statements alone, on the copy.
    ConnectionParams replayParams = params;
    replayParams.database = copy;
    Connection c(QStringLiteral("Replay"));
    c.params() = replayParams;
    c.open();
    double databaseTotal = 0;
    size_t statementsTotal = 0;
    qint64 rowsTotal = 0;
    // Per-row statements: a text that ran more than once in the run.
    QHash<QString, int> times;
    for (const Step& s : steps)
        for (const Statement& st : s.statements) ++times[st.sql];
    size_t perRow = 0;
    for (const Step& s : steps)
        for (const Statement& st : s.statements)
            if (times.value(st.sql) > 1) ++perRow;
    for (const Step& s : steps)
        if (!s.statements.empty()) {
            warmUp(c, s.statements.front());
            break;
        }
    for (Step& s : steps) {
        replay(c, s);
        databaseTotal += s.databaseSeconds;
        statementsTotal += s.statements.size();
        rowsTotal += s.rows;
    }
    c.close();

    std::printf("\nexport of December %s, unit %s: %.1f MiB database\n", qPrintable(ano),
                qPrintable(exportbench::kUnidade), dbBytes / 1048576.0);
    std::printf("%-44s %7s %10s %6s %9s %10s\n", "step / file", "lines", "export s", "stmts", "rows", "database s");
    const QString prefixo =
        QStringLiteral("%1%2%3").arg(exportbench::kUnidade.rightJustified(6, u'0'), QStringLiteral("12"), ano);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const bool arquivo = i > 0 && i + 1 < steps.size();
        const int n = arquivo ? lines(saida + prefixo + s.name) : -1;
        std::printf("%-44s %7s %10.3f %6zu %9lld %10.3f\n", qPrintable(s.name),
                    n < 0 ? "" : qPrintable(QString::number(n)), s.exportSeconds, s.statements.size(),
                    (long long)s.rows, s.databaseSeconds);
    }
    std::printf("%-44s %7s %10.3f %6zu %9lld %10.3f\n", "TOTAL", "", total, statementsTotal, (long long)rowsTotal,
                databaseTotal);
    std::printf("\nexport wall time %.2f s, database alone %.2f s (%.0f%% of the export)\n", total, databaseTotal,
                100.0 * databaseTotal / total);
    std::printf("statements: %zu, of which %zu set statements and %zu per-row statements\n", statementsTotal,
                statementsTotal - perRow, perRow);
    std::printf("data generation %.1f s\n", genSeconds);
    std::printf("peak memory (ru_maxrss): %.1f MiB after the export, %.1f MiB at the end\n", peakExport, peakMiB());
    saldosContasCorrentes(root, params, copy);
    std::printf("\nslowest statements alone:\n");
    for (const auto& [seconds, sql] : slowest) std::printf("  %8.3f s  %s\n", seconds, qPrintable(sql.left(240)));
    std::printf("\nmessages of the run:\n");
    for (const QString& m : messages) std::printf("  %s\n", qPrintable(m.left(200)));
    std::printf("data errors recorded (file number, message: rows):\n");
    for (auto it = erros.cbegin(); it != erros.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    std::fflush(stdout);

    result.exportSeconds = total;
    result.databaseSeconds = databaseTotal;
    result.statements = statementsTotal;
    result.perRowStatements = perRow;
    result.peakMiB = peakExport;
    for (size_t i = 1; i + 1 < steps.size(); ++i) result.files.emplace_back(steps[i].name, steps[i].exportSeconds);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> scales{1.0};
    quint64 seed = 20260101;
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
        } else {
            std::fprintf(stderr, "usage: %s [--scale X | --scales A,B] [--seed N] [--db FILE]\n", argv[0]);
            return 2;
        }
    }
    for (double scale : scales)
        if (scale <= 0) {
            std::fprintf(stderr, "--scale must be greater than zero\n");
            return 2;
        }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<RunResult> results;
    for (double scale : scales)
        results.push_back(runExport(scale, seed, databaseFileFor(dbFile, scale, scales.size() > 1)));
    if (results.size() < 2) return 0;

    const RunResult& a = results[0];
    const RunResult& b = results[1];
    const double size = b.scale / a.scale;
    std::printf("\ngrowth from scale %.3g to scale %.3g (%.2f times the data):\n", a.scale, b.scale, size);
    std::printf("%-44s %10s %10s %8s\n", "file", "export s", "export s", "ratio");
    for (size_t i = 0; i < a.files.size() && i < b.files.size(); ++i)
        std::printf("%-44s %10.3f %10.3f %8.2f\n", qPrintable(a.files[i].first), a.files[i].second, b.files[i].second,
                    a.files[i].second > 0 ? b.files[i].second / a.files[i].second : 0.0);
    std::printf("%-44s %10.3f %10.3f %8.2f\n", "whole export", a.exportSeconds, b.exportSeconds,
                b.exportSeconds / a.exportSeconds);
    std::printf("statements %zu -> %zu (per-row %zu -> %zu); peak memory %.1f -> %.1f MiB\n", a.statements,
                b.statements, a.perRowStatements, b.perRowStatements, a.peakMiB, b.peakMiB);
    return 0;
}
