// "Alterar Todas" and Salvar over the suppliers and the bank accounts, and
// "Desmarcar Todos" and Salvar on the extra-revenue relationship, through
// their windows without a display, at several sizes; each beside the time the
// database needs for the same writes alone (replayed on a copy of the
// database as the save found it, in one transaction). Each size gets a fresh
// database; each form runs --runs times (its click alternating between two
// values so every run changes every row), its save and the replay one after
// the other. Prints the medians with their spread, the cost of click and
// save against the writes alone, and how each figure grows from one size to
// the next (per doubling of the rows).
//
//   registers_bench [--runs N] [rows ...]        (sizes 5000 10000 20000 40000)

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "registers/CourtCodeTable.h"
#include "registers/UAcertaFornecedorPI.h"
#include "registers/UContaCorrentePI.h"
#include "registers/UM9.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

using marovia::db::Connection;
using marovia::db::ConnectionParams;
using marovia::db::Query;

namespace {

struct Statement {
    QString sql;
    QList<QPair<QString, QVariant>> params;
};

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the statements alone on a database, in one transaction.
double replay(const ConnectionParams& params, const std::vector<Statement>& statements) {
    Connection c(QStringLiteral("Replay"));
    c.params() = params;
    c.open();
    QElapsedTimer t;
    t.start();
    c.startTransaction();
    for (const Statement& s : statements) {
        Query q(&c);
        q.setSql(s.sql);
        for (const auto& p : s.params) q.setParam(p.first, p.second);
        q.execSql();
    }
    c.commit();
    const double s = seconds(t);
    c.close();
    return s;
}

// One run of a form: the click over every row, the save, and the save's
// writes replayed alone.
struct Run {
    double click = 0;
    double save = 0;
    double alone = 0;
    size_t statements = 0;
    double program() const { return click + save; }
};

// Times the click and the save of a form, recording the writes the save
// sent; then the same writes alone on a copy taken before the save.
Run measure(const ConnectionParams& params, const QString& root, const std::function<void()>& click,
            const std::function<void()>& save) {
    Run r;
    QElapsedTimer t;
    t.start();
    click();
    r.click = seconds(t);
    dm->Conexao->close();
    const QString copy = root + QStringLiteral("replay.fdb");
    QFile::remove(copy);
    QFile::copy(params.database, copy);
    std::vector<Statement> writes;
    Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
        if (!rows) writes.push_back({sql, p});
    });
    t.restart();
    save();
    r.save = seconds(t);
    Query::setStatementObserver({});
    ConnectionParams copyParams = params;
    copyParams.database = copy;
    r.alone = replay(copyParams, writes);
    r.statements = writes.size();
    QFile::remove(copy);
    return r;
}

// The figures of one form at one size: medians over the runs.
struct Figures {
    double click = 0, save = 0, program = 0, alone = 0, ratio = 0;
    double programLow = 0, programHigh = 0, ratioLow = 0, ratioHigh = 0;
    size_t statements = 0;
};

Figures summarize(const std::vector<Run>& runs) {
    std::vector<double> click, save, program, alone, ratio;
    for (const Run& r : runs) {
        click.push_back(r.click);
        save.push_back(r.save);
        program.push_back(r.program());
        alone.push_back(r.alone);
        ratio.push_back(r.alone > 0 ? r.program() / r.alone : 0);
    }
    Figures f;
    f.click = median(click);
    f.save = median(save);
    f.program = median(program);
    f.alone = median(alone);
    f.ratio = median(ratio);
    f.programLow = *std::min_element(program.begin(), program.end());
    f.programHigh = *std::max_element(program.begin(), program.end());
    f.ratioLow = *std::min_element(ratio.begin(), ratio.end());
    f.ratioHigh = *std::max_element(ratio.begin(), ratio.end());
    f.statements = runs.front().statements;
    return f;
}

// A fresh installation with `rows` suppliers, bank accounts and extra-revenue
// fichas; dm is the main data module on it.
struct Installation {
    QTemporaryDir dir;
    QString root = dir.path() + u'/';
    ConnectionParams params;

    explicit Installation(int rows) {
        const QString ano = QStringLiteral("2026");
        QDir(root).mkpath(QStringLiteral("bin"));
        QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
        PastaExe = root + QStringLiteral("bin/");
        {
            marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
            ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
            ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"),
                            root + QStringLiteral("dados/"));
        }
        params.database =
            root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        params.user = login.user;
        params.password = login.password;
        marovia::db::createFromScripts(params, {QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting")});
        generate(rows);
        CourtCodeTable::writeBuiltIn(
            QStringLiteral("08"), CaminhoSistema(QStringLiteral("TD")) + QStringLiteral("MAROVIA_RECEITAEXT_2015.XML"));
        dm = new Tdm();
    }
    ~Installation() {
        delete dm;
        dm = nullptr;
    }

    void generate(int rows) const {
        Connection c(QStringLiteral("Gerador"));
        c.params() = params;
        c.open();
        c.startTransaction();
        c.execute(QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'BENCH', 'PB')"));
        c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        Query fornecedor(&c);
        fornecedor.setSql(
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, CIDADE) VALUES (:C, "
                           "'01.2026', :N, 'CIDADE')"));
        Query conta(&c);
        conta.setSql(
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, RECUR) VALUES (:C, 1, '001', "
                           "'111111', :N)"));
        for (int i = 0; i < rows; ++i) {
            fornecedor.setParam(QStringLiteral("C"), QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
            fornecedor.setParam(QStringLiteral("N"), QStringLiteral("FORNECEDOR %1").arg(i));
            fornecedor.execSql();
            conta.setParam(QStringLiteral("C"), QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0')));
            conta.setParam(QStringLiteral("N"), QStringLiteral("CONTA %1").arg(i));
            conta.execSql();
        }
        c.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('R1', 'CONSIGNACAO', 'S')"));
        Query ficha(&c);
        ficha.setSql(
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, CODRE, COD_TCE, "
                           "EXP_TCE) VALUES (:F, 1, 'S', '21880101', :B, 'R1', :C, 'S')"));
        for (int i = 0; i < rows; ++i) {
            ficha.setParam(QStringLiteral("F"), 100000 + i);
            ficha.setParam(QStringLiteral("B"), QStringLiteral("2188%1").arg(i % 1000, 5, 10, QLatin1Char('0')));
            ficha.setParam(QStringLiteral("C"), QStringLiteral("100000%1").arg(51 + i % 29));
            ficha.execSql();
        }
        c.commit();
        c.close();
    }
};

const char* const kForms[] = {"suppliers", "accounts", "relation"};

// Every figure of one size: the runs of each form, the relation's opening.
struct Size {
    int rows = 0;
    std::map<std::string, Figures> forms;
    double open = 0, paint = 0;
};

Size measureSize(int rows, int runs) {
    Size size;
    size.rows = rows;
    Installation inst(rows);
    std::map<std::string, std::vector<Run>> all;
    std::vector<double> open, paint;
    for (int run = 0; run < runs; ++run) {
        {
            TfrmAcertaFornecedorPI f;
            f.FormShow();
            all["suppliers"].push_back(measure(
                inst.params, inst.root,
                [&] {
                    f.cboAno->setCurrentIndex(4 + run % 2);
                    f.BitAlterarClick();
                },
                [&f] { f.btnOKClick(); }));
        }
        {
            TfrmContaCorrentePI f;
            f.FormShow();
            all["accounts"].push_back(measure(
                inst.params, inst.root,
                [&] {
                    f.EvDateEdit1->setDateValue(DateToDays(QDate(2026, 5 + run % 2, 1)));
                    f.BitAlterarClick();
                },
                [&f] { f.btnOKClick(); }));
        }
        {
            QElapsedTimer t;
            t.start();
            TFM9 f(TFM9::Modo::ReceitaExtra);
            f.FormShow();
            open.push_back(seconds(t));
            f.resize(1280, 900);
            t.restart();
            f.grade->grab();  // the first screen, each court-code cell looked up
            paint.push_back(seconds(t));
            // The fichas start sent: odd runs mark them again.
            all["relation"].push_back(measure(
                inst.params, inst.root, [&] { f.marcaTodos(run % 2 == 1); }, [&f] { f.btnOKClick(); }));
        }
        std::fprintf(stderr, "  %d rows: run %d of %d\n", rows, run + 1, runs);
    }
    for (const char* form : kForms) size.forms[form] = summarize(all[form]);
    size.open = median(open);
    size.paint = median(paint);
    return size;
}

void printSize(const Size& s, int runs) {
    std::printf("\n%d rows (medians of %d runs; spread lowest-highest)\n", s.rows, runs);
    std::printf("%-10s %9s %9s %9s %19s %9s %7s %15s %10s\n", "form", "click s", "Salvar s", "both s", "spread",
                "alone s", "ratio", "spread", "statements");
    for (const char* form : kForms) {
        const Figures& f = s.forms.at(form);
        std::printf("%-10s %9.3f %9.3f %9.3f %8.3f - %8.3f %9.3f %7.2f %6.2f - %6.2f %10zu\n", form, f.click, f.save,
                    f.program, f.programLow, f.programHigh, f.alone, f.ratio, f.ratioLow, f.ratioHigh, f.statements);
    }
    std::printf("relation   open %.3f s, first paint %.3f s\n", s.open, s.paint);
}

// How a figure grows from one size to the next, brought to a doubling of the
// rows: (b / a) ^ (1 / log2(rows b / rows a)).
double perDoubling(double a, double b, int rowsA, int rowsB) {
    if (a <= 0 || rowsB <= rowsA) return 0;
    return std::pow(b / a, 1.0 / std::log2(double(rowsB) / rowsA));
}

// From each size to the next and, with more than two sizes, from the first
// to the last.
void printGrowth(const std::vector<Size>& sizes) {
    if (sizes.size() < 2) return;
    std::vector<std::pair<size_t, size_t>> steps;
    for (size_t i = 1; i < sizes.size(); ++i) steps.emplace_back(i - 1, i);
    if (sizes.size() > 2) steps.emplace_back(0, sizes.size() - 1);
    std::printf("\ngrowth per doubling of the rows (click; click and Salvar; writes alone)\n");
    std::printf("%-10s", "form");
    for (const auto& [a, b] : steps)
        std::printf(" %22s", qPrintable(QStringLiteral("%1 -> %2").arg(sizes[a].rows).arg(sizes[b].rows)));
    std::printf("\n");
    for (const char* form : kForms) {
        std::printf("%-10s", form);
        for (const auto& [a, b] : steps) {
            const Figures& x = sizes[a].forms.at(form);
            const Figures& y = sizes[b].forms.at(form);
            const int rx = sizes[a].rows, ry = sizes[b].rows;
            std::printf("   %5.2f  %5.2f  %5.2f   ", perDoubling(x.click, y.click, rx, ry),
                        perDoubling(x.program, y.program, rx, ry), perDoubling(x.alone, y.alone, rx, ry));
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<int> rows;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::atoi(argv[i]) > 0) {
            rows.push_back(std::atoi(argv[i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [rows ...]\n", argv[0]);
            return 2;
        }
    }
    if (runs < 1) runs = 1;
    if (rows.empty()) rows = {5000, 10000, 20000, 40000};
    std::sort(rows.begin(), rows.end());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    marovia::ui::MessageService::setResponder(
        [](const marovia::ui::MessageRequest& r) { return marovia::ui::defaultAnswer(r); });

    std::printf(
        "suppliers: \"Alterar Todas\" and Salvar; accounts: \"Alterar Todas\" and Salvar; relation: "
        "\"Desmarcar Todos\" or \"Marcar Todos\" and Salvar;\nratio: click and Salvar against the "
        "same writes replayed alone\n");
    std::vector<Size> sizes;
    for (int n : rows) {
        sizes.push_back(measureSize(n, runs));
        printSize(sizes.back(), runs);
        std::fflush(stdout);
    }
    printGrowth(sizes);
    return 0;
}
