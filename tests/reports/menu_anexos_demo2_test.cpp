// The annex menu's pension fund, cash, payment, carried-over payables and
// education and health lines, and the fiscal-responsibility reports, over the
// demo database, as a new user meets them: each prints December's figures,
// and the twelve-month reports read the previous year's months from the
// demo's previous-year database.
#include "AppInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "controls/EDateEd.h"
#include "platform/report/Report.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/uPE_LC101.h"

#include <QTreeWidget>

#include <QComboBox>
#include <QCoreApplication>

#include <string>
#include <tuple>

namespace {

inline ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class Demo : public marovia::test::AppInstallation {
public:
    Demo() : AppInstallation(Layout::demo(true)) {}
};

bool mostra(const marovia::report::Document& d, const QString& texto) {
    for (const auto& p : d.pages)
        if (p.texts().contains(texto)) return true;
    return false;
}

TEST(MenuAnexosDemo, FundCashPaymentPayablesAndEarmarkedLinesPrintDecember) {
    Demo demo;
    RegistraComandosRelatorios();
    marovia::test::MessageRecorder mensagens;
    std::vector<marovia::report::Document> previews;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& d) { previews.push_back(d); });
    {
        marovia::app::Startup startup;
        ASSERT_EQ(startup.start({QStringLiteral("marovia"), QStringLiteral("mp"), QStringLiteral("ANA")}), -1);
        startup.mainWindow()->openCommand(marovia::app::commands::PE_ANEXOS);
        ASSERT_NE(frmPE_ANEXOS, nullptr);
        TfrmPE_ANEXOS& menu = *frmPE_ANEXOS;
        menu.cbMesRef->setCurrentIndex(12);
        menu.evDTINI->setText(QStringLiteral("01/12/2026"));
        menu.evDTFIM->setText(QStringLiteral("31/12/2026"));
        // Line and a figure of the demo it shows: the year's payables
        // include December's employer contribution, settled and unpaid; the
        // pension institute's list of the year's holds its actuarial
        // valuation, settled and unpaid, and its list of earlier years' its
        // purchase of June 2025.
        const std::pair<int, const char*> linhas[] = {{6, "TARIFA BANCÁRIA"},
                                                      {11, "952"},
                                                      {12, "850001"},
                                                      {18, "19.250,40"},
                                                      {19, "ATIVO REAL LÍQUIDO"},
                                                      {22, "56"},
                                                      {23, "9306"},
                                                      {24, "9302"},
                                                      {25, "9305"},
                                                      {26, ""},
                                                      {27, ""},
                                                      {29, "35.600,00"}};
        for (const auto& [linha, texto] : linhas) {
            SCOPED_TRACE(linha);
            const size_t antes = previews.size();
            menu.ListView1Click(linha);
            EXPECT_TRUE(menu.Marcada(linha));
            ASSERT_EQ(previews.size(), antes + 1);
            if (*texto) {
                EXPECT_TRUE(mostra(previews.back(), QString::fromUtf8(texto)));
            }
        }
        EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();

        // The fiscal-responsibility menu's two reports, with a figure of the
        // month each: for December the current revenue of the direct
        // administration and the servants' payroll; for June, whose twelve
        // months begin in 2025, December 2025's current revenue and July
        // 2025's payroll of the active servants (administration and
        // teachers), from the previous year's database, which is there, so
        // nothing warns.
        startup.mainWindow()->openCommand(marovia::app::commands::PE_LC101);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmPE_LC101, nullptr);
        const std::tuple<int, int, const char*> relatorios[] = {
            {12, 0, "290.090,40"}, {12, 1, "121.000,00"}, {6, 0, "251.768,60"}, {6, 1, "157.510,00"}};
        for (const auto& [mes, linha, texto] : relatorios) {
            SCOPED_TRACE(std::to_string(mes) + " " + std::to_string(linha));
            frmPE_LC101->cbMesRef->setCurrentIndex(mes);
            const size_t antes = previews.size();
            frmPE_LC101->ListView2->setCurrentItem(frmPE_LC101->ListView2->topLevelItem(linha));
            frmPE_LC101->Clique(linha);
            ASSERT_EQ(previews.size(), antes + 1);
            EXPECT_TRUE(mostra(previews.back(), QString::fromUtf8(texto)));
        }
        EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
    }
    marovia::report::Report::resetPreviewHook();
}

}  // namespace
