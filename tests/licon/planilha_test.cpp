// The expense spreadsheet's rows and how they are written, with the
// in-memory engine.

#include "LiconFixture.h"
#include "PlanilhaFixture.h"

#include "licon/uDm_PlanilhaExcel.h"
#include "platform/format/Format.h"

#include <gtest/gtest.h>

using namespace licon_test;
using marovia::sheet::CellKind;

namespace {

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
    const QStringList entity1{"1|000001|0|1|O", "1|000001|1|2|O", "1|000001|1|3|O", "1|000001|1|3|O",
                              "1|000001|1|4|O", "1|000001|1|4|O", "1|000002|0|5|E"};
    const Case cases[] = {
        // Two identical payment shares are two rows of each payment kind.
        {"all", "", false, false, entity1 + QStringList{"2|000005|0|1|G"}},
        {"entity", "1", false, false, entity1},
        {"carried-over 3211 ficha", "1", true, false,
         QStringList{entity1.mid(0, 6)} + QStringList{"1|000002|0|5|E", "1|000003|0|1|R"}},
        {"payments only", "1", false, true, entity1.mid(2, 4)},
        {"entity that is not a number", "1 OR 1=1", false, false, {}},
    };
    for (const Case& c : cases) {
        d.preparaDadosPlanilha(c.empresa, QDate(2021, 3, 1), QDate(2021, 3, 31), c.restos, c.pagamentos);
        QStringList got = rows(d);
        QStringList want = c.expected;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST_F(Planilha, TheWorkbookHasHeadingsWidthsEntityRowsAndTypedCells) {
    TdmPlanilhaExcel d;
    d.preparaDadosPlanilha(QString(), QDate(2021, 3, 1), QDate(2021, 3, 31), false, false);
    marovia::sheet::MemoryEngine engine;
    auto wb = engine.addWorkbook();
    int progress = 0;
    d.preenchePlanilha(*wb, [&](int n) { progress = n; });
    EXPECT_EQ(progress, 8);
    struct Expected {
        const char* address;
        CellKind kind;
        QVariant value;
        bool bold;
    };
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
    };
    for (const Expected& e : cases) {
        const auto c = wb->cell(QString::fromLatin1(e.address));
        EXPECT_EQ(c.kind, e.kind) << e.address;
        EXPECT_EQ(c.value, e.value) << e.address;
        EXPECT_EQ(c.bold, e.bold) << e.address;
    }
    EXPECT_EQ(wb->columnWidth(8), 52);
    EXPECT_EQ(wb->columnWidth(32), 30);
}

}  // namespace

#include "controls/EDateEd.h"
#include "licon/UPlanilhaExecel.h"
#include "platform/Error.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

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
        f->show();
        return f;
    }
    marovia::sheet::MemoryEngine memory_;
    marovia::test::MessageRecorder messages_;
    bool failStart_ = false;
};

TEST_F(PlanilhaForm, MonthOrPeriodAndTheRunsOutcomes) {
    auto f = openForm();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Escolha o Mês de Referência ou Informe um Período !")});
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
    f->evDataIni->setText(QStringLiteral("01/04/2021"));
    messages_.clear();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Fim da Exportação!, Salve o Arquivo.")});
    EXPECT_EQ(memory_.shownCount(), 1) << "the workbook is left open for the user";
    EXPECT_FALSE(f->lblAtencao->isVisible());
    f->evDataFim->setText(QStringLiteral("30/04/2021"));
    f->edEmpresa->setText(QStringLiteral("2"));
    messages_.clear();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Sem Dados para Exportar...")});

    // The spreadsheet program does not start: its message, nothing left showing.
    f->evDataIni->setText(QStringLiteral("01/03/2021"));
    f->evDataFim->setText(QStringLiteral("31/03/2021"));
    failStart_ = true;
    messages_.clear();
    f->BitPlanilhaClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Não foi possível iniciar o LibreOffice Calc (x).")});
    EXPECT_FALSE(f->lblAtencao->isVisible());
    EXPECT_FALSE(f->ProgressBar->isVisible());
}

}  // namespace
