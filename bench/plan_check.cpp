// The access plan of every statement the program sends to the database in
// the monthly export, the reports of the three report menus, the annual
// spreadsheets, LICON (run and list), the COP file and the expense
// spreadsheet, with a flag on each read of a whole table that happens once
// per row of something else:
//
//   - a full scan inside a sub-query (the engine runs a sub-query again for
//     each row of the statement around it);
//   - a full scan on the inner side of a nested-loop join (read again for
//     each row of the outer side);
//   - a full scan in a statement the program itself runs again and again
//     (once per row of another statement);
//
// and on each index range read that is repeated per row with the same
// bounds: a range scan of a stream read again per row of another (the inner
// side of a nested-loop join, or a sub-query), whose index columns the
// statement compares with constants only (literals and parameters), never
// with a column of another table. Each repetition reads the same range again
// (a month of a date index, say), mostly to AND it with the key that does
// come from the row. It is flagged where the stream has another way in: the
// row's key alone finds its few rows and the constant condition filters them
// (the column kept out of the index, "+0"), or the range is read once as the
// join's outer side and each of its rows finds the other side by that side's
// key (the join key kept out instead). Where the range is the only way into
// its table (nothing from the row to read by), keeping it out would read the
// table whole per row: the read is listed as staying, not flagged. Where a
// column's comparisons cannot be found in the statement's text, the read is
// not judged.
//
// Two more reads cost each row more as the data grow, though their keys come
// from the row; both are flagged where the index averages more than
// --max-rows-per-key rows (10 by default) per key value on the bench
// database, so that a read of a few rows per row is left alone:
//
//   - a range read per row ANDed with another index's (a "Bitmap And"): the
//     whole range of its key is read for every row only to keep the few rows
//     the other index finds (a commitment's ficha beside its number: the
//     ficha's commitments grow with the year, the number's do not);
//   - a sub-query read by a key of a stream that the statement's join reaches
//     only on an inner side, once per row of the stream before it: the
//     sub-query runs again for every such row, reading the same key's rows
//     each time (a supplier's commitments read again for each of its
//     commitments, where judging each supplier once reads them once).
//
// Only tables of more than --min-rows rows (500 by default) on the bench
// database are flagged; a full scan that is the one outer read of a
// statement, or a side of a hash join, is read once and is not flagged.
//
// The statements are collected by running those code paths, with the query
// layer's statement observer, over a small generated municipality
// (--collect-scale, 0.02 by default, spreadsheets in the in-memory engine);
// each distinct text is then prepared, not run, on the bench municipality
// (--scale, 1 by default), so the check takes as long whatever the
// statements would cost. The stored procedures those statements call (and
// the ones those call) are read too: each statement of a procedure's body
// (its FOR SELECT loops and singleton selects without their INTO, its
// inserts, updates and deletes), its variables left as parameters, is
// prepared and judged as the program's own statements are, listed under
// "procedure NAME".
//
//   plan_check [--scale X] [--collect-scale Y] [--min-rows N] [--max-rows-per-key N] [--db FILE] [--detailed]
//
// --db FILE keeps the bench database as FILE and reuses it when it is there;
// --detailed prints the explained plan of every statement, not only of the
// flagged ones, and each statement's whole text.

#include "export_datagen.h"
#include "licon_datagen.h"

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "controls/EDateEd.h"
#include "licon/CopWriter.h"
#include "licon/uDm_Licon.h"
#include "licon/uDm_PlanilhaExcel.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/sheet/MemoryEngine.h"
#include "platform/ui/MessageService.h"
#include "reports/Anexo_ANUAIS.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Anexo_anuais_II.h"
#include "reports/Anexo_anuais_III.h"
#include "reports/RCL.h"
#include "reports/Tabela_1.h"
#include "reports/Tabela_2.h"
#include "reports/Tabela_3.h"
#include "reports/f_impAnexo10.h"
#include "reports/uDm_Anexo_TC17.h"
#include "reports/uFrmAnexo_I.h"
#include "reports/uFrmAnexo_Oficio.h"
#include "reports/uFrmAnexo_XVII.h"
#include "reports/uFrmExtrato.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/uPE_LC101.h"
#include "sagres/UGeraArquivoTXT.h"

#include "../tests/licon/LiconTemplates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using marovia::db::Connection;
using marovia::db::ConnectionParams;
using marovia::db::Query;

namespace {

// One distinct statement text, where it was first seen and how often it ran
// in one path at most (a text that one path runs again and again is run per
// row of something).
struct Statement {
    QString sql;
    QString path;
    QHash<QString, int> runs;  // by path
    int mostRuns() const {
        int n = 0;
        for (int r : runs) n = std::max(n, r);
        return n;
    }
};

std::vector<Statement> statements;
QHash<QString, size_t> statementIndex;
QString currentPath;

void record(const QString& sql) {
    const auto it = statementIndex.constFind(sql);
    if (it != statementIndex.cend()) {
        ++statements[*it].runs[currentPath];
        return;
    }
    statementIndex.insert(sql, statements.size());
    statements.push_back({sql, currentPath, {{currentPath, 1}}});
}

// Runs one code path, keeping what it sent; a failure is printed and the
// check goes on with the next path.
void run(const char* path, const std::function<void()>& body) {
    currentPath = QString::fromUtf8(path);
    const size_t before = statements.size();
    QElapsedTimer t;
    t.start();
    try {
        body();
    } catch (const std::exception& e) {
        std::printf("  %s: stopped: %s\n", path, e.what());
    }
    std::printf("  %-44s %4zu new statements, %.1f s\n", path, statements.size() - before, t.elapsed() / 1000.0);
    std::fflush(stdout);
}

// Hands the check's engine to each run without giving it away.
class BorrowedEngine : public marovia::sheet::Engine {
public:
    explicit BorrowedEngine(marovia::sheet::Engine& e) : e_(e) {}
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e_.addWorkbook(); }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e_.openCopy(p); }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    marovia::sheet::Engine& e_;
};

// The installation the program finds: VOLM.INI, the year's database, the
// court's code tables, the LICON templates and an output folder.
struct Installation {
    QTemporaryDir dir;
    QString root = dir.path() + u'/';
    QString ano = QString::number(exportbench::kAno);
    ConnectionParams params;

    Installation() {
        QDir(root).mkpath(QStringLiteral("bin"));
        QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
        QDir(root).mkpath(QStringLiteral("dados/TABDEF"));
        QDir(root).mkpath(QStringLiteral("dados/RTM"));
        QDir(root).mkpath(QStringLiteral("saida"));
        PastaExe = root + QStringLiteral("bin/");
        QDir::setCurrent(root);
        marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root + QStringLiteral("dados/"));
        exportbench::writeCourtCodeTables(root + QStringLiteral("dados/TABDEF/"));
        params.database =
            root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        params.user = login.user;
        params.password = login.password;
    }
};

// The municipality with what the reports and LICON read besides the export's
// rows: 100 procurements of 10 items, a contract for every fifth.
void generate(const ConnectionParams& params, double scale) {
    exportbench::generateMunicipality(params, QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting"),
                                      exportbench::Sizes::scaled(scale), 20260101);
    Connection c(QStringLiteral("Complemento"));
    c.params() = params;
    c.open();
    exportbench::completeForReports(c);
    for (const QString& sql : liconbench::procurementRows(100, 10, 5)) c.execute(sql);
    c.close();
}

const QString kInicio = QStringLiteral("01.12.2026"), kFim = QStringLiteral("31.12.2026");

void collect(Installation& inst) {
    marovia::sheet::MemoryEngine memoria;
    const auto motor = [&memoria] { return std::make_unique<BorrowedEngine>(memoria); };
    const QString saida = inst.root + QStringLiteral("saida/");
    const QDate inicioAno(exportbench::kAno, 1, 1), fimAno(exportbench::kAno, 12, 31);

    run("export (December)", [&] {
        auto form = std::make_unique<TfrmGeraArquivoTXT>();
        form->show();
        form->cboMesSAGRES->setCurrentIndex(11);
        form->edEmpresa->setText(QStringLiteral("1"));
        form->edUnidade->setText(exportbench::kUnidade);
        form->edCaminho->setText(saida);
        form->chINICIAL->setChecked(false);
        QCoreApplication::processEvents();
        form->btnGeraArqClick();
    });

    // The annex menu's lines that print through a module, as a click hands
    // them December.
    auto menu = std::make_unique<TfrmPE_ANEXOS>();
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->show();
    menu->cbMesRef->setCurrentIndex(12);
    EscolhaAnexo dezembro;
    dezembro.mesIndex = 12;
    dezembro.mes = QStringLiteral("Dezembro");
    dezembro.mesTexto = QStringLiteral("12 - Dezembro");
    dezembro.inicio = dezembro.inicioDigitado = kInicio;
    dezembro.fim = dezembro.fimDigitado = kFim;
    dezembro.empresa = QStringLiteral("00");
    dezembro.nomeEmpresa = QStringLiteral("CONSOLIDADO");
    const auto& linhas = LinhasAnexos();
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaAnexo& l = linhas[i];
        // Lines with a window of their own run below; 28 asks for entities.
        if (!l.acao || i == 0 || i == 16 || i == 17 || i == 20 || i == 28) continue;
        dezembro.linha = int(i);
        const QString nome =
            QStringLiteral("%1 %2").arg(QString::fromUtf8(l.anexo), QString::fromUtf8(l.demonstrativo));
        run(nome.left(44).toUtf8().constData(), [&] { l.acao(*menu, dezembro); });
    }
    for (int tipo = 0; tipo < 3; ++tipo)
        run(tipo == 0   ? "ANEXO I (budget kind)"
            : tipo == 1 ? "ANEXO I (by function)"
                        : "ANEXO I (by group)",
            [&] {
                TFrmAnexo_I f(menu.get());
                f.DTAINICIO = kInicio;
                f.DTAFIM = kFim;
                f.Tag = 12;
                f.rd->button(tipo)->setChecked(true);
                f.btnprintClick();
            });
    for (int processar = 0; processar < 2; ++processar)
        run(processar ? "ANEXO XVII (entries and write-offs)" : "ANEXO XVII (entries only)", [&] {
            TFrmAnexo_XVII f(menu.get());
            f.DTAINICIO = kInicio;
            f.DTAFIM = kFim;
            f.Tag = 12;
            f.FormShow();
            f.RadioGroup1->button(processar)->setChecked(true);
            f.BitImprimirClick();
        });
    run("OFÍCIO DE ENCAMINHAMENTO", [&] {
        TFrmAnexo_Oficio f(menu.get());
        f.Tag = 12;
        f.cbMesRef = dezembro.mesTexto;
        f.FormShow();
        f.BitBtn1Click();
    });
    for (const char* ordem : {"Cheque", "Valor"})
        run(*ordem == 'C' ? "bank statement (by cheque)" : "bank statement (by amount, no cash, discounts)", [&] {
            TFrmextrato f(menu.get());
            f.show();
            f.DataInicial->setDateText(QStringLiteral("01/12/2026"));
            f.DataFinal->setDateText(QStringLiteral("31/12/2026"));
            f.chordem->setCurrentText(QString::fromLatin1(ordem));
            const bool outro = *ordem != 'C';
            f.CHCAIXA->setChecked(outro);
            f.checkdesconto->setChecked(outro);
            f.BitBtn1Click();
        });
    run("TC 112 ANEXO XVII (credit types)", [&] {
        TdmAnexo_TC17 d;
        d.FormTag = 12;
        d.mes = QStringLiteral("Dezembro");
        d.FILTRO = QStringLiteral(" and (d.EMPRESA=1 OR d.EMPRESA=3)");
        d.imprime();
    });
    menu.reset();

    run("LC 101 RCL", [&] {
        TImpAnexo3 f;
        f.cbMesRef = dezembro.mesTexto;
        f.btncalculaClick();
    });
    run("LC 101 personnel expense", [&] {
        TImpAnexo10 f;
        f.COMBOMES = dezembro.mesTexto;
        f.btncalculaClick();
    });
    run("regional table I", [&] {
        TTabela_I f;
        f.Tag = 12;
        f.BitBtn1Click();
    });
    run("regional table II", [&] {
        TTabela_II f;
        f.Tag = 12;
        f.BitBtn1Click();
    });
    run("regional table III", [&] {
        TTabela_III f;
        f.Tag = 12;
        f.FormShow();
        f.BtnImprimirClick();
    });
    for (int tipo = 0; tipo < 3; ++tipo)
        run(tipo == 0   ? "regional commitments (budget)"
            : tipo == 1 ? "regional commitments (extra)"
                        : "regional commitments (payables)",
            [&] {
                TFRMANEXO_EXTRA f;
                f.Tag = 12;
                f.mesTexto = dezembro.mesTexto;
                f.rd->button(tipo)->setChecked(true);
                f.BTNIMPRIMEClick();
            });

    const auto anual = [&](TFrmAnuaisBase& f, const QString& nome) {
        f.engineFactory = motor;
        f.EvIni->setDateText(QStringLiteral("01/01/2026"));
        f.edCaminho->setText(saida + nome);
        f.GerarPlanilha();
    };
    for (int tipo = 0; tipo < 4; ++tipo)
        run(tipo == 0   ? "annual commitments (budget)"
            : tipo == 1 ? "annual commitments (extra)"
            : tipo == 2 ? "annual commitments (payables)"
                        : "annual commitments (all)",
            [&] {
                TFRMANEXO_ANUAIS f;
                f.Tag = 99;
                f.FormShow();
                f.rd->button(tipo)->setChecked(true);
                anual(f, QStringLiteral("empenhos%1.xls").arg(tipo));
            });
    run("annual revenue", [&] {
        TFRMANEXO_ANUAIS_II f;
        f.Tag = 99;
        f.FormShow();
        anual(f, QStringLiteral("receita.xls"));
    });
    run("annual expense", [&] {
        TFRMANEXO_ANUAIS_III f;
        f.Tag = 99;
        f.FormShow();
        anual(f, QStringLiteral("despesa.xls"));
    });

    const QString modelos = CaminhoSistema(QStringLiteral("TD"));
    QDir().mkpath(modelos);
    licon_templates::installTemplates(modelos, nullptr, &memoria);
    run("LICON run", [&] {
        TdmLicon m;
        m.engineFactory = motor;
        m.openForReview = [](const QString&) { return true; };
        const QString pasta = saida + QStringLiteral("licon");
        QDir().mkpath(pasta);
        m.TEM_ERRO(QStringLiteral("31/01/2026"), QStringLiteral("1"), {}, 0, pasta);
        m.GERA_LICON(QStringLiteral("31/01/2026"), QStringLiteral("1"), {}, pasta);
    });
    run("LICON list and searches", [&] {
        TdmLicon m;
        if (!m.setListFilter(0, QStringLiteral("1"), {})) return;
        m.AbreTabela_SelecaoLicit();
        m.pesquisa_licitacao({}, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"), {}, {}, {}, {}, {}, {}, {},
                             {});
        m.pesquisa_contrato({}, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"), {}, {});
    });
    run("COP file", [&] {
        CopWriter(dm->Conexao).write({1, inicioAno, fimAno, inst.ano, saida + QStringLiteral("Lei4320.txt")});
    });
    for (int opcao = 0; opcao < 4; ++opcao)
        run(opcao == 0   ? "expense spreadsheet"
            : opcao == 1 ? "expense spreadsheet (payables)"
            : opcao == 2 ? "expense spreadsheet (payments only)"
                         : "expense spreadsheet (entity 1, both)",
            [&] {
                TdmPlanilhaExcel d;
                d.preparaDadosPlanilha(opcao == 3 ? QStringLiteral("1") : QString(), inicioAno, fimAno, opcao & 1,
                                       opcao & 2);
                auto wb = memoria.addWorkbook();
                d.preenchePlanilha(*wb);
            });
}

// --- Plans --------------------------------------------------------------------

// One step of an explained plan, with its children.
struct Node {
    QString text;
    int depth = 0;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
};

// The explained plan as one tree per "Select Expression": the engine lists a
// statement's sub-queries first and the statement itself last.
std::vector<std::unique_ptr<Node>> parsePlan(const QString& plan) {
    std::vector<std::unique_ptr<Node>> roots;
    std::vector<Node*> stack;
    for (const QString& raw : plan.split(u'\n')) {
        if (raw.trimmed().isEmpty()) continue;
        int indent = 0;
        while (indent < raw.size() && raw[indent] == u' ') ++indent;
        QString text = raw.mid(indent);
        if (text.startsWith(QStringLiteral("-> "))) text = text.mid(3);
        auto node = std::make_unique<Node>();
        node->text = text;
        node->depth = indent;
        if (indent == 0) {
            stack.assign(1, node.get());
            roots.push_back(std::move(node));
            continue;
        }
        while (!stack.empty() && stack.back()->depth >= indent) stack.pop_back();
        if (stack.empty()) continue;
        node->parent = stack.back();
        Node* raw_ = node.get();
        stack.back()->children.push_back(std::move(node));
        stack.push_back(raw_);
    }
    return roots;
}

struct Scan {
    QString table;
    QString alias;
    QString where;  // empty: read once
};

// The full scans of a tree and whether each is read once per row of another
// stream: inside a sub-query, or not the first stream of a nested-loop join.
void fullScans(const Node& n, bool subQuery, std::vector<Scan>& out) {
    static const QRegularExpression re(QStringLiteral("^Table \"([^\"]+)\"(?: as \"([^\"]+)\")? Full Scan"));
    const auto m = re.match(n.text);
    if (m.hasMatch()) {
        QString where;
        if (subQuery) where = QStringLiteral("in a sub-query");
        for (const Node* c = &n; !where.size() && c->parent; c = c->parent) {
            const Node* p = c->parent;
            if (p->text.startsWith(QStringLiteral("Nested Loop Join")) && p->children.front().get() != c)
                where = QStringLiteral("inner side of a nested-loop join");
        }
        out.push_back({m.captured(1), m.captured(2), where});
    }
    for (const auto& c : n.children) fullScans(*c, subQuery, out);
}

// --- Range reads repeated with the same bounds -------------------------------

// Each row of a catalog query of two columns, as texts.
void eachPair(Connection& c, const QString& sql, const std::function<void(const QString&, const QString&)>& row) {
    Query q(&c);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next()) row(q.value(0).toString(), q.value(1).toString());
    q.close();
}

// The key columns of every index of the database, in order.
QHash<QString, QStringList> indexColumns(Connection& c) {
    QHash<QString, QStringList> out;
    eachPair(c,
             QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                            "ORDER BY RDB$INDEX_NAME, RDB$FIELD_POSITION"),
             [&](const QString& index, const QString& column) { out[index] << column; });
    return out;
}

// How many leading key columns a range scan's bounds use: "full match" all
// of them, otherwise the most that "k/n" names.
int boundColumns(const QString& detail, int keyColumns) {
    if (detail.contains(QStringLiteral("full match"))) return keyColumns;
    static const QRegularExpression re(QStringLiteral("(\\d+)/\\d+"));
    int most = 0;
    for (auto it = re.globalMatch(detail); it.hasNext();) most = std::max(most, it.next().captured(1).toInt());
    return most;
}

// The name the statement gives a stream: the last word of the plan's alias
// ("L S" is table S of view L), or the table's own name.
QString streamName(const QString& table, const QString& alias) {
    return alias.isEmpty() ? table : alias.section(u' ', -1);
}

// For a table inside a view ("L S"), the view's name in the statement: its
// columns of the table's column names stand for them.
QString viewName(const QString& alias) {
    return alias.contains(u' ') ? alias.section(u' ', -2, -2) : QString();
}

// The statement as the analysis reads it: upper case, every quoted text
// emptied (so nothing inside one reads as a column), spaces single.
QString bareSql(const QString& sql) {
    QString out;
    bool quoted = false;
    for (const QChar ch : sql) {
        if (ch == u'\'') {
            quoted = !quoted;
            out += ch;
        } else if (!quoted) {
            out += ch.toUpper();
        }
    }
    return out.simplified();
}

const QString kIdentifier = QStringLiteral("[A-Z_][A-Z0-9_$]*");
const QString kOperator = QStringLiteral("(?:>=|<=|<>|!=|=|>|<|STARTING WITH|LIKE|BETWEEN)");

// Where an operand that starts (forward) or ends (backward) at `at` ends or
// starts: at the first AND, OR, comma or closing parenthesis outside
// parentheses, or a clause's word (a BETWEEN operand runs past its AND).
qsizetype operandEnd(const QString& sql, qsizetype at, bool between) {
    static const QRegularExpression stop(
        QStringLiteral("^ (?:AND|OR|THEN|WHEN|ELSE|END|GROUP|ORDER|HAVING|WHERE|UNION|JOIN|INNER|LEFT|"
                       "RIGHT|FROM|AS)\\b"));
    int depth = 0;
    bool skipAnd = between;
    for (qsizetype i = at; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (ch == u'(') ++depth;
        if (ch == u')' && depth-- == 0) return i;
        if (depth > 0) continue;
        if (ch == u',') return i;
        if (ch != u' ') continue;
        const auto m = stop.match(QStringView(sql).mid(i));
        if (!m.hasMatch()) continue;
        if (skipAnd && m.captured(0) == QStringLiteral(" AND")) {
            skipAnd = false;
            continue;
        }
        return i;
    }
    return sql.size();
}

qsizetype operandStart(const QString& sql, qsizetype at) {
    static const QRegularExpression stop(
        QStringLiteral("\\b(?:AND|OR|WHEN|ON|WHERE|HAVING|SELECT|BETWEEN|THEN|ELSE) $"));
    int depth = 0;
    for (qsizetype i = at; i > 0; --i) {
        const QChar ch = sql[i - 1];
        if (ch == u')') ++depth;
        if (ch == u'(' && depth-- == 0) return i;
        if (depth > 0) continue;
        if (ch == u',') return i;
        if (ch == u' ' && stop.match(QStringView(sql).left(i)).hasMatch()) return i;
    }
    return 0;
}

// Whether an operand holds a column: an identifier that is neither a
// parameter (":NAME") nor a word of a constant expression.
bool holdsColumn(const QString& operand) {
    static const QSet<QString> constantWords = {
        QStringLiteral("CAST"),      QStringLiteral("AS"),           QStringLiteral("DATE"),
        QStringLiteral("TIMESTAMP"), QStringLiteral("TIME"),         QStringLiteral("INTEGER"),
        QStringLiteral("INT"),       QStringLiteral("SMALLINT"),     QStringLiteral("BIGINT"),
        QStringLiteral("NUMERIC"),   QStringLiteral("DECIMAL"),      QStringLiteral("VARCHAR"),
        QStringLiteral("CHAR"),      QStringLiteral("DOUBLE"),       QStringLiteral("PRECISION"),
        QStringLiteral("FLOAT"),     QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("NULL"),      QStringLiteral("AND"),          QStringLiteral("TRIM"),
        QStringLiteral("UPPER"),     QStringLiteral("LPAD"),         QStringLiteral("RPAD")};
    static const QRegularExpression word(QStringLiteral("(:?)\\b(") + kIdentifier + QStringLiteral(")\\b"));
    for (auto it = word.globalMatch(operand); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty() && !constantWords.contains(m.captured(2))) return true;
    }
    return false;
}

// Whether the statement bounds an index column of a stream by constants
// only, by a column of another table, or nowhere that its text shows.
enum class Bounds { Unknown, Constants, FromRow };

Bounds boundsOf(const QString& sql, const QString& stream, bool named, const QStringList& columns) {
    Bounds out = Bounds::Unknown;
    for (const QString& column : columns) {
        // A named stream's columns are written with its name; a table without
        // one may be written bare.
        const QString reference =
            named ? QRegularExpression::escape(stream) + QStringLiteral("\\.") + column
                  : QStringLiteral("(?:") + QRegularExpression::escape(stream) + QStringLiteral("\\.)?") + column;
        const QRegularExpression re(QStringLiteral("(?<![A-Z0-9_$.])") + reference + QStringLiteral("(?![A-Z0-9_$])"));
        static const QRegularExpression after(QStringLiteral("^ ?(") + kOperator + QStringLiteral(") ?"));
        static const QRegularExpression before(QStringLiteral("(?:>=|<=|<>|!=|=|>|<) ?$"));
        for (auto it = re.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            QString operand;
            const auto a = after.match(QStringView(sql).mid(m.capturedEnd()));
            if (a.hasMatch()) {
                const qsizetype from = m.capturedEnd() + a.capturedLength();
                operand = sql.mid(from, operandEnd(sql, from, a.captured(1) == QStringLiteral("BETWEEN")) - from);
            } else if (const auto b = before.match(QStringView(sql).left(m.capturedStart())); b.hasMatch()) {
                const qsizetype to = b.capturedStart();
                const qsizetype from = operandStart(sql, to);
                operand = sql.mid(from, to - from);
            } else {
                continue;  // not compared as it stands (inside an expression)
            }
            if (holdsColumn(operand)) return Bounds::FromRow;
            out = Bounds::Constants;
        }
    }
    return out;
}

struct RangeRead {
    QString table;
    QString alias;
    QString index;
    QStringList columns;  // the columns its bounds use
    QString where;
    bool withRowKey = false;  // ANDed with another index read, or on a join's inner side
    bool anded = false;       // ANDed with another index read
};

// The index range reads of a tree whose stream is read again per row of
// another: on the inner side of a nested-loop join, or anywhere in a
// sub-query (the engine runs a sub-query again for each row of the statement
// around it, whether or not it names that row).
void repeatedRangeReads(const Node& n, bool subQuery, const QHash<QString, QStringList>& keys,
                        std::vector<RangeRead>& out) {
    static const QRegularExpression index(QStringLiteral("^Index \"([^\"]+)\" Range Scan \\((.*)\\)"));
    static const QRegularExpression table(QStringLiteral("^Table \"([^\"]+)\"(?: as \"([^\"]+)\")?"));
    if (const auto m = index.match(n.text); m.hasMatch()) {
        const Node* stream = n.parent;
        while (stream && !table.match(stream->text).hasMatch()) stream = stream->parent;
        QString where;
        for (const Node* c = stream; c && where.isEmpty() && c->parent; c = c->parent)
            if (c->parent->text.startsWith(QStringLiteral("Nested Loop Join")) &&
                c->parent->children.front().get() != c)
                where = QStringLiteral("inner side of a nested-loop join");
        const bool inner = !where.isEmpty();
        if (!inner && subQuery) where = QStringLiteral("in a sub-query");
        if (stream && !where.isEmpty()) {
            const auto t = table.match(stream->text);
            const QStringList all = keys.value(m.captured(1));
            // "Bitmap And" -> "Bitmap" -> this index, beside another index.
            const Node* bitmap = n.parent;
            const bool combined =
                bitmap && bitmap->parent && bitmap->parent->text.startsWith(QStringLiteral("Bitmap And"));
            out.push_back({t.captured(1), t.captured(2), m.captured(1),
                           all.mid(0, boundColumns(m.captured(2), int(all.size()))), where, inner || combined,
                           combined});
        }
    }
    for (const auto& c : n.children) repeatedRangeReads(*c, subQuery, keys, out);
}

qint64 rowsOf(Connection& c, const QString& table) {
    static QHash<QString, qint64> cache;
    const auto it = cache.constFind(table);
    if (it != cache.cend()) return *it;
    Query q(&c);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    q.open();
    const qint64 n = q.value(0).toLongLong();
    q.close();
    cache.insert(table, n);
    return n;
}

// The average rows per value of `columns` of `table` (rows whose key has
// no null), as an index read by that key finds them.
double rowsPerKey(Connection& c, const QString& table, const QStringList& columns) {
    static QHash<QString, double> cache;
    const QString key = table + u'|' + columns.join(u',');
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;
    QStringList quoted, notNull;
    for (const QString& col : columns) {
        quoted << QStringLiteral("\"%1\"").arg(col);
        notNull << QStringLiteral("\"%1\" IS NOT NULL").arg(col);
    }
    const QString where = notNull.join(QStringLiteral(" AND "));
    Query q(&c);
    q.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM \"%1\" WHERE %2), (SELECT COUNT(*) FROM (SELECT DISTINCT "
                            "%3 FROM \"%1\" WHERE %2)) FROM RDB$DATABASE")
                 .arg(table, where, quoted.join(QStringLiteral(", "))));
    q.open();
    const double rows = q.value(0).toDouble(), keys = q.value(1).toDouble();
    q.close();
    const double perKey = keys > 0 ? rows / keys : 0;
    cache.insert(key, perKey);
    return perKey;
}

// The names of the streams whose columns a stream's index columns are
// compared with ("A" of "DESPES.CODIF = A.CODIF").
QSet<QString> rowStreams(const QString& sql, const QString& stream, bool named, const QStringList& columns) {
    QSet<QString> out;
    static const QRegularExpression qualified(QStringLiteral("\\b(") + kIdentifier + QStringLiteral(")\\.") +
                                              kIdentifier);
    for (const QString& column : columns) {
        const QString reference =
            named ? QRegularExpression::escape(stream) + QStringLiteral("\\.") + column
                  : QStringLiteral("(?:") + QRegularExpression::escape(stream) + QStringLiteral("\\.)?") + column;
        const QRegularExpression re(QStringLiteral("(?<![A-Z0-9_$.])") + reference +
                                    QStringLiteral("(?![A-Z0-9_$]) ?= ?"));
        for (auto it = re.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            const QString operand = sql.mid(m.capturedEnd(), operandEnd(sql, m.capturedEnd(), false) - m.capturedEnd());
            for (auto q = qualified.globalMatch(operand); q.hasNext();) {
                const QString name = q.next().captured(1);
                if (name != stream) out.insert(name);
            }
        }
    }
    return out;
}

// The streams of a tree that sit only on inner sides of nested-loop joins
// (every stream of that name, where several share it): the join reaches
// them once per row of a stream before them.
QSet<QString> innerOnlyStreams(const Node& root) {
    static const QRegularExpression table(QStringLiteral("^Table \"([^\"]+)\"(?: as \"([^\"]+)\")?"));
    QSet<QString> inner, outer;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (const auto m = table.match(n.text); m.hasMatch()) {
            bool onInnerSide = false;
            for (const Node* c = &n; !onInnerSide && c->parent; c = c->parent)
                onInnerSide = c->parent->text.startsWith(QStringLiteral("Nested Loop Join")) &&
                              c->parent->children.front().get() != c;
            const QString name = streamName(m.captured(1), m.captured(2)).toUpper();
            (onInnerSide ? inner : outer).insert(name);
        }
        for (const auto& c : n.children) walk(*c);
    };
    walk(root);
    return inner - outer;
}

// --- Statements inside stored procedures ------------------------------------

// The body without its comments, quoted texts kept as they stand.
QString withoutComments(const QString& body) {
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar ch = body[i];
        if (ch == u'\'') {
            const qsizetype end = body.indexOf(u'\'', i + 1);
            const qsizetype to = end < 0 ? body.size() : end + 1;
            out += body.mid(i, to - i);
            i = to - 1;
        } else if (body.mid(i, 2) == QStringLiteral("--")) {
            const qsizetype end = body.indexOf(u'\n', i);
            i = end < 0 ? body.size() : end;
            out += u' ';
        } else if (body.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = body.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? body.size() : end + 1;
            out += u' ';
        } else {
            out += ch;
        }
    }
    return out;
}

// The statements of a procedure's body: a SELECT, INSERT, UPDATE or DELETE
// that starts a statement (after BEGIN, DO, THEN, ELSE, FOR, ";" or the
// body's start) up to its end (";", or the DO of a FOR SELECT), a select
// without its INTO clause. Upper-cased outside quoted texts.
QStringList procedureStatements(const QString& body) {
    QString text;
    bool quoted = false;
    for (const QChar ch : withoutComments(body)) {
        if (ch == u'\'') quoted = !quoted;
        text += quoted ? ch : ch.toUpper();
    }
    static const QRegularExpression start(
        QStringLiteral("(?:^|;|\\b(?:BEGIN|DO|THEN|ELSE|AS)\\b)\\s*(FOR\\s+)?(SELECT|INSERT|UPDATE|DELETE)\\b"));
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"));
    static const QRegularExpression doWord(QStringLiteral("\\bDO\\b"));
    QStringList out;
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool loop = !m.captured(1).isEmpty();
        const qsizetype from = m.capturedStart(2);
        // The statement's end: the first ";" (or DO of a loop) outside
        // parentheses and quoted texts.
        qsizetype end = text.size();
        int depth = 0;
        bool inText = false;
        for (qsizetype i = from; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == u'\'') inText = !inText;
            if (inText) continue;
            if (ch == u'(') ++depth;
            if (ch == u')') --depth;
            if (depth > 0) continue;
            const bool wordStart = i > 0 && !text[i - 1].isLetterOrNumber() && text[i - 1] != u'_';
            if (ch == u';' || (loop && wordStart && doWord.match(QStringView(text).mid(i, 3)).hasMatch())) {
                end = i;
                break;
            }
        }
        QString statement = text.mid(from, end - from);
        if (m.captured(2) == QStringLiteral("SELECT")) {
            // The last INTO outside parentheses starts the variables.
            qsizetype cut = -1;
            int d = 0;
            for (qsizetype i = 0; i < statement.size(); ++i) {
                if (statement[i] == u'(') ++d;
                if (statement[i] == u')') --d;
                if (d == 0 && i > 0 && !statement[i - 1].isLetterOrNumber() && statement[i - 1] != u'_' &&
                    into.match(QStringView(statement).mid(i, 5)).hasMatch())
                    cut = i;
            }
            if (cut > 0) statement.truncate(cut);
        }
        if (statement.contains(QStringLiteral("RETURNING"))) continue;
        out << statement.simplified();
    }
    return out;
}

// The user procedures of the database by name, with their bodies.
QHash<QString, QString> procedureBodies(Connection& c) {
    QHash<QString, QString> out;
    eachPair(c,
             QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL"),
             [&](const QString& name, const QString& body) { out.insert(name, body); });
    return out;
}

// Adds the statements of every procedure that a collected statement calls,
// and of those they call in turn.
void addProcedureStatements(Connection& c) {
    const QHash<QString, QString> bodies = procedureBodies(c);
    QSet<QString> seen;
    const auto calls = [&](const QString& text, QStringList& found) {
        const QString upper = text.toUpper();
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            if (seen.contains(it.key())) continue;
            const QRegularExpression call(QStringLiteral("(?<![A-Z0-9_$])") + QRegularExpression::escape(it.key()) +
                                          QStringLiteral("\\s*(?:\\(|;|$)"));
            if (!call.match(upper).hasMatch()) continue;
            seen.insert(it.key());
            found << it.key();
        }
    };
    QStringList pending;
    for (const Statement& st : statements) calls(st.sql, pending);
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        currentPath = QStringLiteral("procedure ") + name;
        const QStringList own = procedureStatements(bodies.value(name));
        for (const QString& sql : own) {
            record(sql);
            calls(sql, pending);
        }
        std::printf("  %-44s %4lld statements\n", qPrintable(currentPath), (long long)own.size());
    }
}

bool isPsql(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("^\\s*(EXECUTE\\s+BLOCK|CREATE|ALTER|RECREATE|SET\\s+TERM)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

}  // namespace

int main(int argc, char** argv) {
    double scale = 1.0, collectScale = 0.02;
    qint64 minRows = 500;
    double maxRowsPerKey = 10;
    bool detailed = false;
    QString dbFile;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--collect-scale") && i + 1 < argc) {
            collectScale = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--min-rows") && i + 1 < argc) {
            minRows = std::atoll(argv[++i]);
        } else if (!std::strcmp(argv[i], "--max-rows-per-key") && i + 1 < argc) {
            maxRowsPerKey = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--db") && i + 1 < argc) {
            dbFile = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (!std::strcmp(argv[i], "--detailed")) {
            detailed = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--scale X] [--collect-scale Y] [--min-rows N] [--max-rows-per-key N] [--db FILE] "
                         "[--detailed]\n",
                         argv[0]);
            return 2;
        }
    }
    if (scale <= 0 || collectScale <= 0) {
        std::fprintf(stderr, "scales must be greater than zero\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    marovia::ui::MessageService::setResponder([](const marovia::ui::MessageRequest& r) {
        const QList<marovia::ui::Answer> offered = marovia::ui::answersOf(r.buttons);
        // Go on wherever the program asks whether to.
        if (offered.contains(marovia::ui::Answer::Yes)) return marovia::ui::Answer::Yes;
        return marovia::ui::defaultAnswer(r);
    });
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});

    // What the program sends, on a small municipality.
    {
        Installation inst;
        std::printf("collecting on a municipality of scale %.3g\n", collectScale);
        std::fflush(stdout);
        generate(inst.params, collectScale);
        dm = new Tdm();
        Query::setStatementObserver(
            [](const QString& sql, const QList<QPair<QString, QVariant>>&, bool) { record(sql); });
        collect(inst);
        Query::setStatementObserver({});
        delete dm;
        dm = nullptr;
    }

    // Their plans on the bench municipality.
    QTemporaryDir dir;
    ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("bench.fdb"));
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    params.user = login.user;
    params.password = login.password;
    if (!dbFile.isEmpty() && QFileInfo::exists(dbFile)) {
        std::printf("\nreusing the bench database %s\n", qPrintable(dbFile));
        QFile::copy(dbFile, params.database);
    } else {
        std::printf("\ngenerating the bench municipality, scale %.3g\n", scale);
        std::fflush(stdout);
        generate(params, scale);
        if (!dbFile.isEmpty()) QFile::copy(params.database, dbFile);
    }
    Connection c(QStringLiteral("Planos"));
    c.params() = params;
    c.open();
    const QHash<QString, QStringList> chaves = indexColumns(c);
    std::printf("\nthe statements of the procedures they call\n");
    addProcedureStatements(c);

    struct Flag {
        size_t statement;
        QString text;
    };
    std::vector<Flag> flags;
    std::vector<Flag> ficam;  // repeated range reads with nothing else to read by
    int prepared = 0, failed = 0;
    std::printf("\n%zu distinct statements (runs in the collection, first path, text, plan)\n", statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        const Statement& s = statements[i];
        Query q(&c);
        q.setSql(s.sql);
        QString plano, explicado;
        try {
            plano = q.plan(false);
            explicado = q.plan(true);
            ++prepared;
        } catch (const std::exception& e) {
            ++failed;
            plano = QStringLiteral("(not prepared: %1)").arg(QString::fromUtf8(e.what()).simplified());
        }
        std::printf("\n[%zu] %dx  %s\n    %s\n    %s\n", i + 1, s.mostRuns(), qPrintable(s.path),
                    qPrintable(detailed ? s.sql.simplified() : s.sql.simplified().left(300)),
                    qPrintable(plano.simplified()));
        if (detailed && !explicado.isEmpty()) std::printf("%s\n", qPrintable(explicado));
        const auto roots = parsePlan(explicado);
        // In procedural blocks every statement is a root of its own.
        const bool blocos = isPsql(s.sql);
        const QString texto = bareSql(s.sql);
        bool mostrado = detailed;
        QSet<QString> vistos;
        const auto flag = [&](const QString& table, const QString& alias, const QString& what) {
            // The same read in several sub-queries (a view used twice) once.
            const QString chave = table + u'|' + alias + u'|' + what;
            if (vistos.contains(chave)) return;
            vistos.insert(chave);
            const qint64 n = rowsOf(c, table);
            if (n <= minRows) return;
            const QString nome =
                alias.isEmpty() || alias == table ? table : QStringLiteral("%1 (as %2)").arg(table, alias);
            const QString linha = QStringLiteral("%1, %2 rows, %3").arg(nome).arg(n).arg(what);
            flags.push_back({i, linha});
            std::printf("    FLAG %s\n", qPrintable(linha));
            if (!mostrado) {
                std::printf("%s\n", qPrintable(explicado));
                mostrado = true;
            }
        };
        for (size_t r = 0; r < roots.size(); ++r) {
            const bool subQuery = !blocos && r + 1 < roots.size();
            std::vector<Scan> scans;
            fullScans(*roots[r], subQuery, scans);
            for (const Scan& sc : scans) {
                QString where = sc.where;
                if (where.isEmpty() && s.mostRuns() > 1)
                    where = QStringLiteral("a statement one path ran %1 times").arg(s.mostRuns());
                if (!where.isEmpty()) flag(sc.table, sc.alias, QStringLiteral("read whole: ") + where);
            }
            std::vector<RangeRead> leituras;
            repeatedRangeReads(*roots[r], subQuery, chaves, leituras);
            for (const RangeRead& l : leituras) {
                if (l.columns.isEmpty()) continue;
                Bounds b = boundsOf(texto, streamName(l.table, l.alias).toUpper(), !l.alias.isEmpty(), l.columns);
                if (b == Bounds::Unknown && !viewName(l.alias).isEmpty())
                    b = boundsOf(texto, viewName(l.alias).toUpper(), true, l.columns);
                if (b == Bounds::FromRow && rowsOf(c, l.table) > minRows) {
                    const double porChave = rowsPerKey(c, l.table, l.columns);
                    const QString media = QString::number(porChave, 'f', 1);
                    const QString colunas = l.columns.join(QStringLiteral(", "));
                    if (l.anded && porChave > maxRowsPerKey)
                        flag(l.table, l.alias,
                             QStringLiteral("index %1 (%2, %3 rows per key): its key's whole range read per row "
                                            "only to be ANDed with another index: %4")
                                 .arg(l.index, colunas, media, l.where));
                    const QSet<QString> daLinha =
                        rowStreams(texto, streamName(l.table, l.alias).toUpper(), !l.alias.isEmpty(), l.columns);
                    const QSet<QString> repetidas = daLinha & innerOnlyStreams(*roots.back());
                    if (subQuery && !repetidas.isEmpty() && porChave > maxRowsPerKey) {
                        QStringList nomes(repetidas.begin(), repetidas.end());
                        nomes.sort();
                        flag(l.table, l.alias,
                             QStringLiteral("index %1 (%2, %3 rows per key) in a sub-query keyed by %4, which the "
                                            "join reaches once per row of a stream before it: the same key's rows "
                                            "read again per row")
                                 .arg(l.index, colunas, media, nomes.join(QStringLiteral(", "))));
                    }
                }
                if (b != Bounds::Constants) continue;
                const QString what = QStringLiteral(
                                         "index %1 read again per row with the same bounds (%2 against "
                                         "constants only): %3")
                                         .arg(l.index, l.columns.join(QStringLiteral(", ")), l.where);
                if (l.withRowKey) {
                    flag(l.table, l.alias, what);
                    continue;
                }
                const QString chave = l.table + u'|' + l.alias + u'|' + what;
                if (vistos.contains(chave) || rowsOf(c, l.table) <= minRows) continue;
                vistos.insert(chave);
                const QString nome = QStringLiteral("%1 (as %2)").arg(l.table, l.alias);
                ficam.push_back({i, QStringLiteral("%1, %2; the range is the only way into its table (nothing "
                                                   "from the row to read by instead)")
                                        .arg(l.alias.isEmpty() ? l.table : nome, what)});
                std::printf("    STAYS %s\n", qPrintable(ficam.back().text));
            }
        }
    }
    c.close();

    std::printf("\n%d statements prepared, %d not prepared; %zu flags (tables over %lld rows)\n", prepared, failed,
                flags.size(), (long long)minRows);
    for (const Flag& f : flags)
        std::printf("  [%zu] %s: %s\n      %s\n", f.statement + 1, qPrintable(statements[f.statement].path),
                    qPrintable(f.text), qPrintable(statements[f.statement].sql.simplified().left(200)));
    if (!ficam.empty()) std::printf("\n%zu repeated range reads that stay (no other way in)\n", ficam.size());
    for (const Flag& f : ficam)
        std::printf("  [%zu] %s: %s\n", f.statement + 1, qPrintable(statements[f.statement].path), qPrintable(f.text));
    return 0;
}
