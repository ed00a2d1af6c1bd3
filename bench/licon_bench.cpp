// A LICON run over a generated municipality (100 procurements of 20 items
// each by default) through a private headless LibreOffice Calc. Prints the
// engine's start, seconds per workbook, cells per second and the peak memory
// of this process (LibreOffice runs in its own), beside the time the database
// needs for the run's statements alone.
//
//   licon_bench [--procurements N] [--items N]

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "licon/uDm_Licon.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/ui/MessageService.h"

#include "../tests/licon/LiconTemplates.h"
#include "licon_datagen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Counts the cells written through it.
class CountingWorkbook : public marovia::sheet::Workbook {
public:
    CountingWorkbook(std::unique_ptr<marovia::sheet::Workbook> w, long& cells) : w_(std::move(w)), cells_(cells) {}
    QStringList sheetNames() const override { return w_->sheetNames(); }
    void selectSheet(const QString& n) override { w_->selectSheet(n); }
    void selectSheet(int n) override { w_->selectSheet(n); }
    void setText(int r, int c, const QString& t) override { ++cells_, w_->setText(r, c, t); }
    void setNumber(int r, int c, double v) override { ++cells_, w_->setNumber(r, c, v); }
    void setDate(int r, int c, const QDate& d, const QString& f) override { ++cells_, w_->setDate(r, c, d, f); }
    void setBlock(int r, int c, const QList<QVariantList>& rows) override { w_->setBlock(r, c, rows); }
    void setBold(int r, int a, int b, bool x) override { w_->setBold(r, a, b, x); }
    void setColumnWidth(int c, double w) override { w_->setColumnWidth(c, w); }
    bool isTextFormatted(int r, int c) const override { return w_->isTextFormatted(r, c); }
    marovia::sheet::Cell cell(int r, int c) const override { return w_->cell(r, c); }
    double columnWidth(int c) const override { return w_->columnWidth(c); }
    void saveAs(const QString& p) override { w_->saveAs(p); }
    void close() override { w_->close(); }
    void show() override { w_->show(); }

private:
    std::unique_ptr<marovia::sheet::Workbook> w_;
    long& cells_;
};

class CountingEngine : public marovia::sheet::Engine {
public:
    CountingEngine(marovia::sheet::Engine& e, long& cells) : e_(e), cells_(cells) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override {
        return std::make_unique<CountingWorkbook>(e_.addWorkbook(), cells_);
    }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override {
        return std::make_unique<CountingWorkbook>(e_.openCopy(p), cells_);
    }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
    long& cells_;
};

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

    QList<QPair<QString, QList<QPair<QString, QVariant>>>> statements;
    marovia::db::Query::setStatementObserver(
        [&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
            if (rows) statements.append({sql, p});
        });
    long cells = 0;
    TdmLicon module;
    module.engineFactory = [&] { return std::make_unique<CountingEngine>(*engine, cells); };
    module.openForReview = [](const QString&) { return true; };
    QTemporaryDir out;
    if (module.TEM_ERRO(QStringLiteral("31/01/2026"), QStringLiteral("1"), {}, 0, out.path())) {
        std::fprintf(stderr, "%s\n", qPrintable(module.mErroLista->join(u'\n')));
        return 1;
    }
    t.restart();
    module.GERA_LICON(QStringLiteral("31/01/2026"), {}, {}, out.path());
    const double run = t.elapsed() / 1000.0;
    marovia::db::Query::setStatementObserver({});

    // The same statements alone, each fetched to its end.
    t.restart();
    for (const auto& [sql, p] : statements) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(sql);
        for (const auto& [name, value] : p) q.setParam(name, value);
        q.open();
        q.fetchAll();
    }
    const double database = t.elapsed() / 1000.0;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const int workbooks = int(module.producedFiles().size());
    std::printf("procurements %d, items each %d, workbooks %d, cells %ld\n", procurements, items, workbooks, cells);
    std::printf("engine start            %8.2f s\n", start);
    std::printf("run                     %8.2f s\n", run);
    std::printf("per workbook            %8.3f s\n", workbooks ? run / workbooks : 0.0);
    std::printf("cells per second        %8.0f\n", run > 0 ? cells / run : 0.0);
    std::printf("database alone          %8.2f s (%lld statements)\n", database, qlonglong(statements.size()));
    std::printf("peak memory (this proc) %8.1f MB\n", usage.ru_maxrss / 1024.0);
    delete dm;
    dm = nullptr;
    return 0;
}
