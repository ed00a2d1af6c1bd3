// The expense spreadsheet's rows and how they are written, with the
// in-memory engine.

#include "LiconFixture.h"
#include "PlanilhaFixture.h"

#include "licon/uDm_PlanilhaExcel.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/sheet/MemoryEngine.h"

#include <gtest/gtest.h>

using namespace licon_test;
using marovia::sheet::CellKind;

namespace {

// The suite shares one installation, seeded once. No reset runs between tests, so a test that adds
// rows must delete them again, as the block test does.
class Planilha : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new LiconInstallation;
        installation_->execute(planilhaSeed());
    }
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }
    // Turns each prepared row into "EMPRESA|NEMPG|SUB|ORDEM|TIPO", with TIPO trimmed. For example,
    // the first record of entity 1 becomes "1|000001|0|1|O".
    QStringList rows(const TdmPlanilhaExcel& d) {
        QStringList r;
        for (const auto& l : d.cdsDESPESA)
            r << QStringList{marovia::format::valueText(d.valor(l, QStringLiteral("EMPRESA"))),
                             marovia::format::valueText(d.valor(l, QStringLiteral("NEMPG"))),
                             marovia::format::valueText(d.valor(l, QStringLiteral("SUB"))),
                             marovia::format::valueText(d.valor(l, QStringLiteral("ORDEM"))),
                             marovia::format::valueText(d.valor(l, QStringLiteral("TIPO"))).trimmed()}
                     .join(u'|');
        return r;
    }

    static LiconInstallation* installation_;
};
LiconInstallation* Planilha::installation_ = nullptr;

TEST_F(Planilha, RowsByKindForEachChoice) {
    TdmPlanilhaExcel d;
    struct Case {
        const char* name;
        QString empresa;
        bool restos, pagamentos;
        QStringList expected;
    };
    // These are the seven March rows of entity 1. The line "1|000001|1|3|O" appears twice, and so
    // does "1|000001|1|4|O".
    const QStringList entity1{"1|000001|0|1|O", "1|000001|1|2|O", "1|000001|1|3|O", "1|000001|1|3|O",
                              "1|000001|1|4|O", "1|000001|1|4|O", "1|000002|0|5|E"};
    // With restos set, entity 1's seven rows plus one 'R' row are expected. With pagamentos set,
    // entity1.mid(2, 4) keeps only the four ORDEM 3 and 4 rows. An entity text that is not a
    // number selects no rows, not every entity.
    const Case cases[] = {
        // Two identical payment shares are two rows of each payment kind.
        {"all", "", false, false,
         entity1 + QStringList{"2|000005|0|1|G", "2|000007|0|1|O", "2|000007|1|3|O", "2|000007|1|4|O"}},
        {"entity", "1", false, false, entity1},
        {"carried-over 3211 ficha", "1", true, false,
         QStringList{entity1.mid(0, 6)} + QStringList{"1|000002|0|5|E", "1|000003|0|1|R"}},
        {"payments only", "1", false, true, entity1.mid(2, 4)},
        {"entity that is not a number", "1 OR 1=1", false, false, {}},
    };
    for (const Case& c : cases) {
        // The same object serves every case, so each call must replace the rows of the call
        // before. Otherwise later cases would also hold earlier rows.
        d.preparaDadosPlanilha(c.empresa, QDate(2021, 3, 1), QDate(2021, 3, 31), c.restos, c.pagamentos);
        QStringList got = rows(d);
        QStringList want = c.expected;
        // Both lists are sorted, so only the set of rows and their repeats matter, not the order.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.name;
    }
}

// The rows are held column by column in packed forms: every value reads
// back as it went in, type, scale and null included, also where a column's
// values change type or scale part way and where rows are cut.
TEST_F(Planilha, RowsReadBackAsTheQueryGaveThem) {
    using marovia::db::Decimal;
    const QVariant nulo;
    // Builds a Decimal from integer units and a scale. For example, dec(123456, 2) is 1234.56 and
    // dec(5, 4) is 0.0005.
    const auto dec = [](qint64 units, int scale) { return QVariant::fromValue(Decimal(units, scale)); };
    // The columns change on purpose across rows. Column 0 goes from null to text to an empty
    // string, column 1 switches scale from 2 to 4 and back, column 3 mixes int, qlonglong and
    // null, and column 4 mixes bytes and null.
    const QList<QVariantList> entrada{
        {nulo, dec(123456, 2), QDate(2021, 3, 5), 1, QByteArray("x")},
        {nulo, nulo, nulo, 2, nulo},
        {QStringLiteral("A"), dec(-7, 2), QDate(1900, 1, 1), qlonglong(3), QByteArray("y")},
        {QStringLiteral(""), dec(5, 4), QDate(2099, 12, 31), nulo, QByteArray("x")},
        {QStringLiteral("A"), dec(0, 2), nulo, -5, nulo},
    };
    // 5 is the column count, which columnCount() reports back.
    LinhasDespesa linhas(5);
    for (const QVariantList& l : entrada) linhas.append(l);
    // Validity, type id and, for Decimal, scale and units are each compared directly. An empty
    // string and a null, or 0.0500 and 0.05, therefore do not pass as equal.
    const auto confere = [](const LinhasDespesa& t, const QList<QVariantList>& esperado) {
        ASSERT_EQ(t.size(), esperado.size());
        qsizetype n = 0;
        for (const LinhasDespesa::Linha& l : t) {
            for (qsizetype c = 0; c < t.columnCount(); ++c) {
                const QVariant v = l.value(c);
                EXPECT_EQ(v.isValid(), esperado[n][c].isValid()) << n << "," << c;
                EXPECT_EQ(v.typeId(), esperado[n][c].typeId()) << n << "," << c;
                if (v.typeId() == qMetaTypeId<Decimal>()) {
                    EXPECT_EQ(v.value<Decimal>().scale(), esperado[n][c].value<Decimal>().scale()) << n << "," << c;
                    EXPECT_EQ(v.value<Decimal>().units(), esperado[n][c].value<Decimal>().units()) << n << "," << c;
                } else {
                    EXPECT_EQ(v, esperado[n][c]) << n << "," << c;
                }
            }
            ++n;
        }
        EXPECT_EQ(n, esperado.size());
    };
    confere(linhas, entrada);
    // mid(1, 10) asks for more rows than remain and must stop at the last row. resize(3) must keep
    // the first three rows whole.
    confere(linhas.mid(1, 10), entrada.mid(1));
    linhas.resize(3);
    confere(linhas, entrada.mid(0, 3));

    // The preparation holds what the statement returns, row for row.
    TdmPlanilhaExcel d;
    // The rows are prepared with restos on. The same statement is then run again with the same
    // dates, and its rows are compared in order. Any difference in row order between the two would
    // fail the check.
    d.preparaDadosPlanilha(QString(), QDate(2021, 3, 1), QDate(2021, 3, 31), true, false);
    marovia::db::Query q(d.Conexao());
    q.setSql(d.ultimaSql);
    q.setParam(QStringLiteral("DTINI"), QDate(2021, 3, 1));
    q.setParam(QStringLiteral("DTFIM"), QDate(2021, 3, 31));
    q.open();
    const QList<QVariantList> consulta = q.fetchAll();
    ASSERT_EQ(consulta.size(), 12);
    // The prepared field list must have as many columns as the query's rows.
    ASSERT_EQ(d.campos.size(), consulta.constFirst().size());
    confere(d.cdsDESPESA, consulta);
}

TEST_F(Planilha, TheWorkbookHasHeadingsWidthsEntityRowsAndTypedCells) {
    TdmPlanilhaExcel d;
    d.preparaDadosPlanilha(QString(), QDate(2021, 3, 1), QDate(2021, 3, 31), false, false);
    marovia::sheet::MemoryEngine engine;
    auto wb = engine.addWorkbook();
    int progress = 0;
    // The callback receives the number of rows written. It ends at 11, the four rows of entity 2
    // plus entity 1's seven.
    d.preenchePlanilha(*wb, [&](int n) { progress = n; });
    EXPECT_EQ(progress, 11);
    struct Expected {
        const char* address;
        CellKind kind;
        QVariant value;
        bool bold;
    };
    // Row 1 holds bold column headings and row 2 the first entity heading. Rows 3 to 9 hold entity
    // 1's seven records, row 10 the second heading, and rows 11 to 14 entity 2's records. Codes
    // with leading zeros and dots stay text, and a line break in a history is dropped.
    const Expected cases[] = {
        {"A1", CellKind::Text, QStringLiteral("EMPENHO"), true},
        {"AF1", CellKind::Text, QStringLiteral("CONTA BANCÁRIA"), true},
        {"A2", CellKind::Text, QStringLiteral("ENTIDADE: PREFEITURA"), true},
        {"A3", CellKind::Text, QStringLiteral("000001"), false},
        {"C3", CellKind::Date, QDate(2021, 3, 5), false},
        {"D3", CellKind::Empty, QVariant(), false},
        {"G3", CellKind::Text, QStringLiteral("O"), false},
        {"H3", CellKind::Text, QStringLiteral("=HIPERLINK(\"x\")"), false},
        {"O3", CellKind::Text, QStringLiteral("LINHA UMLINHA DOIS"), false},
        {"P3", CellKind::Text, QStringLiteral("0012"), false},
        {"Q3", CellKind::Text, QStringLiteral("04.122"), false},
        {"R3", CellKind::Text, QStringLiteral("0001.2001"), false},
        {"S3", CellKind::Text, QStringLiteral("3.3.90.30"), false},
        {"T3", CellKind::Number, 1000.0, false},
        {"X3", CellKind::Number, 0.0, false},
        {"AD3", CellKind::Text, QStringLiteral("000345/21"), false},
        {"D4", CellKind::Date, QDate(2021, 3, 10), false},
        {"U4", CellKind::Number, 600.0, false},
        {"AB5", CellKind::Number, 10.0, false},
        {"AC7", CellKind::Number, 290.0, false},
        {"AE7", CellKind::Text, QStringLiteral("7"), false},
        {"AF7", CellKind::Text, QStringLiteral("1234-5"), false},
        {"W9", CellKind::Number, -50.0, false},
        {"A10", CellKind::Text, QStringLiteral("ENTIDADE: CÂMARA"), true},
        {"A11", CellKind::Text, QStringLiteral("000005"), false},
        // Cents, a history cut at 200 characters, a creditor's empty fields,
        // a payment's date and an account that is not there.
        {"T12", CellKind::Number, 1234.56, false},
        {"O12", CellKind::Text, QStringLiteral("HISTÓRICO LONGO ").repeated(13).left(200), false},
        {"H12", CellKind::Text, QStringLiteral("CREDOR SEM ENDEREÇO"), false},
        {"I12", CellKind::Empty, QVariant(), false},
        {"E13", CellKind::Date, QDate(2021, 3, 16), false},
        {"AB13", CellKind::Number, 0.01, false},
        {"V14", CellKind::Number, 0.07, false},
        {"AC14", CellKind::Number, 0.06, false},
        {"AE14", CellKind::Text, QStringLiteral("8"), false},
        {"AF14", CellKind::Empty, QVariant(), false},
    };
    for (const Expected& e : cases) {
        const auto c = wb->cell(QString::fromLatin1(e.address));
        EXPECT_EQ(c.kind, e.kind) << e.address;
        EXPECT_EQ(c.value, e.value) << e.address;
        EXPECT_EQ(c.bold, e.bold) << e.address;
    }
    // Columns 8 and 32 are H and AF, the creditor and bank-account columns of the layout above.
    EXPECT_EQ(wb->columnWidth(8), 52);
    EXPECT_EQ(wb->columnWidth(32), 30);
}

// A year's rows go in blocks of 2,000: the records and the entity rows
// keep their places across a block's end, the second entity's heading,
// bold, in the second block.
TEST_F(Planilha, RowsAcrossBlocksKeepTheirPlacesAndEntityHeadings) {
    constexpr int kPrefeitura = 2100;
    // Adds 2,100 records for entity 1 in May 2022, numbered "000001" to "002100" through LPAD, and
    // one record for a second entity on FICHA 40.
    installation_->execute(
        {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM) VALUES "
                        "(1000 + :I, 10, LPAD(:I, 6, '0'), '2022-05-02', :I, 2, 'OR'); I = I + 1; END END")
             .arg(kPrefeitura),
         QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM) VALUES "
                        "(999, 40, '000001', '2022-05-03', 5, 2, 'OR')")});
    TdmPlanilhaExcel d;
    d.preparaDadosPlanilha(QString(), QDate(2022, 1, 1), QDate(2022, 12, 31), false, false);
    // The rows are already held in d, so the 2022 records are deleted at once. This leaves the
    // shared installation as seeded for the other tests.
    installation_->execute({QStringLiteral("DELETE FROM DESPES WHERE DATAE >= '2022-01-01'")});
    // 2,101 rows means no seeded record falls in 2022.
    ASSERT_EQ(d.cdsDESPESA.size(), kPrefeitura + 1);
    marovia::sheet::MemoryEngine engine;
    auto wb = engine.addWorkbook();
    QList<int> progress;
    d.preenchePlanilha(*wb, [&](int n) { progress << n; });
    EXPECT_GT(progress.size(), 1) << "more than one block";
    EXPECT_EQ(progress.value(progress.size() - 1), kPrefeitura + 1);
    // Row 1 holds the column headings, row 2 the first entity heading and rows 3 to 2102 its 2,100
    // records. The second entity's heading is in row 2103 and its record in row 2104, which is why
    // the used area must end there.
    const int camara = 2 + 1 + kPrefeitura;
    EXPECT_EQ(wb->usedArea().rows, camara + 1);
    // Reads column A from row 1 to row 2104. first[row - 1] is therefore the value of sheet row
    // row.
    const QList<QVariantList> first = wb->values(1, 1, camara + 1, 1);
    for (int row = 2; row <= camara + 1; ++row) {
        const QString text = first[row - 1].value(0).toString();
        const bool heading = row == 2 || row == camara;
        const QString expected = row == 2        ? QStringLiteral("ENTIDADE: PREFEITURA")
                                 : row == camara ? QStringLiteral("ENTIDADE: CÂMARA")
                                 : row < camara  ? QStringLiteral("%1").arg(row - 2, 6, 10, QLatin1Char('0'))
                                                 : QStringLiteral("000001");
        // Stops at the first wrong row, so a shifted block reports one failure instead of
        // thousands.
        if (text != expected || wb->cell(row, 1).bold != heading) {
            ADD_FAILURE() << "row " << row << ": " << text.toStdString() << (wb->cell(row, 1).bold ? " bold" : "");
            break;
        }
    }
}

}  // namespace

#include "CutTexts.h"
#include "controls/EDateEd.h"
#include "licon/UPlanilhaExecel.h"
#include "platform/Error.h"
#include "platform/ui/DropDowns.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>
#include <csignal>
#include <functional>

namespace {

// Shares the seeded installation of Planilha. Each form gets an engine that throws the office
// start error while failStart_ is set, and otherwise forwards to memory_.
class PlanilhaForm : public Planilha {
protected:
    std::unique_ptr<TFrmPlanilhaExecel> openForm() {
        auto f = std::make_unique<TFrmPlanilhaExecel>();
        f->engineFactory = [this]() -> std::unique_ptr<marovia::sheet::Engine> {
            if (failStart_) throw marovia::Error(QStringLiteral("Não foi possível iniciar o LibreOffice Calc (x)."));
            struct Borrowed : marovia::sheet::Engine {
                explicit Borrowed(marovia::sheet::Engine& e) : e(e) {}
                std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e.addWorkbook(); }
                std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e.openCopy(p); }
                std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e.open(p); }
                marovia::sheet::Engine& e;
            };
            return std::make_unique<Borrowed>(memory_);
        };
        // The form is shown so that the visibility, size and cut-text checks see laid-out widgets.
        f->show();
        return f;
    }
    marovia::sheet::MemoryEngine memory_;
    marovia::test::MessageRecorder messages_;
    bool failStart_ = false;
};

TEST_F(PlanilhaForm, MonthOrPeriodAndTheRunsOutcomes) {
    // As the program does: drop-downs fitted to the text they show, and none
    // taking typed text as an item.
    marovia::ui::keepDropDownsWhole();
    marovia::ui::keepDropDownItemsFixed();
    auto f = openForm();
    // On opening the month's field shows " <Escolha o Mês>" whole.
    QCoreApplication::processEvents();
    // An empty list means no widget of the form shows its text cut off.
    EXPECT_EQ(marovia::test::cutTexts(f.get()), QStringList());
    // Enter on that text chooses no month, adds no thirteenth and presses no
    // button (the entity lookup would wait for an answer).
    for (const QPushButton* b : f->findChildren<QPushButton*>())
        ASSERT_FALSE(b->isDefault()) << b->objectName().toStdString();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(f->cbMesRef->lineEdit(), &enter);
    // Enter leaves the twelve months and no selection, so the typed placeholder is neither chosen
    // nor added as an item.
    EXPECT_EQ(f->cbMesRef->count(), 12);
    EXPECT_EQ(f->cbMesRef->currentIndex(), -1);
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Escolha o Mês de Referência ou Informe um Período !")});
    // No workbook was shown, because the click stopped at the message.
    EXPECT_EQ(memory_.shownCount(), 0);

    // A month: its first and last day; February of a leap year ends on the 29th.
    f->cbMesRef->setCurrentIndex(1);
    f->mexer = QStringLiteral("2024");
    f->cbMesRefChange();
    EXPECT_EQ(f->sDtFim, QDate(2024, 2, 29));
    f->mexer = QStringLiteral("2021");
    f->cbMesRef->setCurrentIndex(2);
    f->cbMesRefChange();
    EXPECT_EQ(f->sDtIni, QDate(2021, 3, 1));
    EXPECT_EQ(f->sDtFim, QDate(2021, 3, 31));

    // Only the start of a period: the month holds. April alone: no rows.
    // The dialog is as large after the run as before it: the warning and the
    // bar have their place while hidden.
    QCoreApplication::processEvents();
    const QSize antes = f->size();
    // Only the start date is filled in, so the run still uses March 2021, which has rows.
    f->evDataIni->setText(QStringLiteral("01/04/2021"));
    messages_.clear();
    // The sheet to save is in front when the message about it comes, and the
    // message comes up over it, not over the program's own windows.
    int shownAtTheMessage = -1;
    // setResponder returns the responder it replaces. The recorder is fetched this way, wrapped so
    // it notes how many workbooks were shown when the message came, and put back right after the
    // click.
    const marovia::ui::Responder recorder = marovia::ui::MessageService::setResponder({});
    marovia::ui::MessageService::setResponder([&](const marovia::ui::MessageRequest& r) {
        shownAtTheMessage = memory_.shownCount();
        return recorder(r);
    });
    f->BitPlanilhaClick();
    marovia::ui::MessageService::setResponder(recorder);
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Fim da Exportação!, Salve o Arquivo.")});
    // One workbook was already shown when the message came, so the message follows the sheet and
    // does not come before it.
    EXPECT_EQ(shownAtTheMessage, 1);
    EXPECT_TRUE(messages_.last().overOtherProgram);
    EXPECT_EQ(memory_.shownCount(), 1) << "the workbook is left open for the user";
    EXPECT_FALSE(f->lblAtencao->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->size(), antes);
    f->evDataFim->setText(QStringLiteral("30/04/2021"));
    // With both dates in April and entity 2, the run finds no rows and shows only the no-data
    // message.
    f->edEmpresa->setText(QStringLiteral("2"));
    messages_.clear();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Sem Dados para Exportar...")});

    // The spreadsheet program does not start: its message, nothing left showing.
    f->evDataIni->setText(QStringLiteral("01/03/2021"));
    f->evDataFim->setText(QStringLiteral("31/03/2021"));
    // The next engine request throws the start error. The message must be exactly that error's
    // text.
    failStart_ = true;
    messages_.clear();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Não foi possível iniciar o LibreOffice Calc (x).")});
    EXPECT_FALSE(f->lblAtencao->isVisible());
    EXPECT_FALSE(f->ProgressBar->isVisible());
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const QString& value) {
        // Keeps the old value and whether the variable existed before overwriting it. Setting the
        // same name twice saves two entries.
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment() {
        // Restores in reverse order. For a name set twice, the entry saved first, with its
        // original value, is applied last.
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

// Filled by recordLog while the handler is installed around the form's click.
QStringList logged;
void recordLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged << text;
}

// Whether the process has ended (or is a zombie) within the given time.
bool endsWithin(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray text = stat.readAll();
        if (text.mid(text.lastIndexOf(')') + 2, 1) == "Z") return true;
        usleep(100000);
    }
    return false;
}

// The user's LibreOffice cannot show the sheet (here the office command runs
// it headless, as the package without a graphical interface does): the
// message's first line stays as it is, the second says why and names the
// package to install, the cause is logged, and the office started for the
// sheet does not stay behind.
TEST_F(PlanilhaForm, AnOfficeThatCannotShowTheSheetSaysWhyAndWhatToInstall) {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // Reads the pid the script wrote. It gives 0 when no office was started, so later checks and
    // the cleanup can tell the two cases apart.
    const auto startedOffice = [pidFile] {
        QFile pid(pidFile);
        return pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toInt()) : pid_t(0);
    };
    struct LeaveNothing {  // whatever a failure left
        std::function<pid_t()> office;
        ~LeaveNothing() {
            // On the way out, an office still running after one second is killed as a process
            // group whose id is that pid.
            if (const pid_t pid = office(); pid > 0 && !endsWithin(pid, 1)) ::kill(-pid, SIGKILL);
        }
    } leaveNothing{startedOffice};
    const QString script = dir.filePath(QStringLiteral("soffice"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its own pid and then execs soffice --headless. exec keeps the same
        // pid, so the recorded pid is the office's.
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec soffice --headless \"$@\"\n").arg(pidFile).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    ScopedEnvironment environment;
    environment.set("MAROVIA_SOFFICE", script);
    // A fresh HOME and TMPDIR give the started office an empty profile and its own temporary
    // folder. The previous values come back when environment is destroyed.
    environment.set("HOME", dir.filePath(QStringLiteral("home")));  // the user's office profile
    environment.set("TMPDIR", dir.filePath(QStringLiteral("tmp")));

    auto f = openForm();
    // Without a factory, the form starts the office named by MAROVIA_SOFFICE, that is, the
    // headless script.
    f->engineFactory = nullptr;
    f->mexer = QStringLiteral("2021");
    f->cbMesRef->setCurrentIndex(2);
    f->cbMesRefChange();
    logged.clear();
    // The log handler is installed only around the click and then restored, so logged holds only
    // what the failed transfer wrote.
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    f->BitPlanilhaClick();
    qInstallMessageHandler(previous);

    ASSERT_EQ(messages_.count(), 1);
    const QStringList lines = messages_.texts().constFirst().split(u'\n');
    ASSERT_GE(lines.size(), 2) << messages_.texts().constFirst().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("\\Ocorreu erro ao executar a transferência\\"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("não consegue mostrar a planilha numa janela")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("pacote libreoffice-calc."))) << lines[1].toStdString();
    EXPECT_TRUE(logged.join(u' ').contains(QStringLiteral("pacote libreoffice-calc")))
        << logged.join(u' ').toStdString();
    EXPECT_FALSE(f->lblAtencao->isVisible());

    const pid_t office = startedOffice();
    ASSERT_GT(office, 0);
    // The office started for the sheet must end within 15 seconds.
    EXPECT_TRUE(endsWithin(office, 15)) << "the office started for the sheet stayed";
}

}  // namespace
