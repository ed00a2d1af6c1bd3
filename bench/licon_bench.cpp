// A LICON run over a generated municipality (100 procurements of 20 items
// each by default) through a private headless LibreOffice Calc. Prints the
// engine's start, seconds per workbook with the office's part by kind
// (opening template copies, writing cells, saving, closing), cells per
// second, beside the office's own time for the same work (as many CSV files
// of the same size opened and saved as ".xls" by the same office), the same
// template copies opened, saved and closed with nothing written, the
// database's time for the run's statements alone, and the peak memory of
// this process (LibreOffice runs in its own).
//
//   licon_bench [--procurements N] [--items N]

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
#include "statements_alone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int procurements = 100, items = 20;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--procurements") procurements = args[i + 1].toInt();
        if (args[i] == u"--items") items = args[i + 1].toInt();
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

    QElapsedTimer t;
    t.start();
    auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
    const double start = t.elapsed() / 1000.0;
    const QString templates = CaminhoSistema(QStringLiteral("TD"));
    QDir().mkpath(templates);
    licon_templates::installTemplates(templates, engine.get(), nullptr);

    benchsupport::StatementRecorder statements;
    OfficeTimes office;
    TdmLicon module;
    module.engineFactory = [&] { return std::make_unique<TimedEngine>(*engine, office); };
    module.openForReview = [](const QString&) { return true; };
    QTemporaryDir out;
    if (module.TEM_ERRO(QStringLiteral("31/01/2026"), QStringLiteral("1"), {}, 0, out.path())) {
        std::fprintf(stderr, "%s\n", qPrintable(module.mErroLista->join(u'\n')));
        return 1;
    }
    t.restart();
    module.GERA_LICON(QStringLiteral("31/01/2026"), {}, {}, out.path());
    const double run = t.elapsed() / 1000.0;
    statements.stop();
    const double database = statements.replay(dm->Conexao);

    const int workbooks = int(module.producedFiles().size());

    // What no writing can go under: the same template copies opened, saved
    // and closed with no cell written.
    QTemporaryDir empty;
    t.restart();
    for (int i = 0; i < office.templates.size(); ++i) {
        auto wb = engine->openCopy(office.templates[i]);
        wb->saveAs(QDir(empty.path()).filePath(QStringLiteral("copia_%1.xls").arg(i)));
        wb->close();
    }
    const double copies = t.elapsed() / 1000.0;
    QTemporaryDir csvs;
    const double alone = officeAlone(*engine, workbooks, workbooks ? office.cells / workbooks : 0, csvs.path());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long cells = office.cells;
    std::printf("procurements %d, items each %d, workbooks %d, cells %ld\n", procurements, items, workbooks, cells);
    std::printf("engine start            %8.2f s\n", start);
    std::printf("run                     %8.2f s\n", run);
    std::printf("per workbook            %8.3f s\n", workbooks ? run / workbooks : 0.0);
    std::printf("  opening template copies %6.2f s\n", office.open);
    std::printf("  writing cells           %6.2f s in %ld calls\n", office.write, office.calls);
    std::printf("  saving                  %6.2f s\n", office.save);
    std::printf("  closing                 %6.2f s\n", office.close);
    std::printf("  the rest                %6.2f s (database and the program)\n",
                run - office.open - office.write - office.save - office.close);
    std::printf("cells per second        %8.0f\n", run > 0 ? cells / run : 0.0);
    std::printf("office alone            %8.2f s (%d same-size CSV files to .xls, %.3f s each)\n", alone, workbooks,
                workbooks ? alone / workbooks : 0.0);
    std::printf("run / office alone      %8.2f\n", alone > 0 ? run / alone : 0.0);
    std::printf("template copies alone   %8.2f s (opened, saved and closed, no cell written: %.2f × office alone)\n",
                copies, alone > 0 ? copies / alone : 0.0);
    std::printf("database alone          %8.2f s (%lld statements)\n", database, qlonglong(statements.size()));
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    delete dm;
    dm = nullptr;
    return 0;
}
