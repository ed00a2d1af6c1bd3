// The report menus from the main window over the demo database, as a new
// user meets them: one child at a time, and every built line of the annex
// menu printing December.
#include "AppInstallation.h"
#include "CutTexts.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "platform/report/Report.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/uPE_LC101.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

inline ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class Demo : public marovia::test::AppInstallation {
public:
    Demo() : AppInstallation(Layout::demo()) {}
};

TEST(MenusDemo, OneChildAtATimeAndEveryBuiltLinePrintsDecember) {
    Demo demo;
    RegistraComandosRelatorios();
    marovia::test::MessageRecorder mensagens;
    std::vector<marovia::report::Document> previews;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& d) { previews.push_back(d); });
    {
        marovia::app::Startup startup;
        ASSERT_EQ(startup.start({QStringLiteral("marovia"), QStringLiteral("mp"), QStringLiteral("ANA")}), -1);
        TFrmPrincipalPE2018* w = startup.mainWindow();
        namespace commands = marovia::app::commands;

        w->openCommand(commands::PE_ANEXOS);
        w->openCommand(commands::PE_ANEXOS);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
        ASSERT_NE(frmPE_ANEXOS, nullptr);
        EXPECT_EQ(w->mdiArea()->subWindowList().value(0)->widget(), frmPE_ANEXOS);

        // Every line whose report exists prints December's figures.
        TfrmPE_ANEXOS& menu = *frmPE_ANEXOS;
        QCoreApplication::processEvents();
        EXPECT_EQ(marovia::test::cutTexts(&menu), QStringList());
        menu.cbMesRef->setCurrentIndex(12);
        for (int linha : {1, 2, 3, 4, 5, 7, 8, 9, 10, 13, 15}) {
            SCOPED_TRACE(linha);
            const size_t antes = previews.size();
            menu.ListView1Click(linha);
            EXPECT_TRUE(menu.Marcada(linha));
            EXPECT_GT(previews.size(), antes);
        }
        // Annex XV: the first click shows the entity box, the second prints
        // the detail and its term.
        const size_t antes = previews.size();
        menu.ListView1Click(14);
        EXPECT_EQ(previews.size(), antes);
        menu.ListView1Click(14);
        EXPECT_EQ(previews.size(), antes + 2);
        EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
        // Each preview says which annex it shows, never the report object's name.
        ASSERT_FALSE(previews.empty());
        EXPECT_EQ(previews.front().title, QStringLiteral("ANEXO TC-02 - BALANCETE ORÇAMENTÁRIO DAS RECEITAS"));
        for (const auto& d : previews) {
            EXPECT_FALSE(d.title.isEmpty()) << d.name.toStdString();
            EXPECT_NE(d.title, d.name);
        }

        // Another menu replaces the annex menu, whose global is cleared.
        w->openCommand(commands::PE_LC101);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(frmPE_ANEXOS, nullptr);
        EXPECT_NE(frmPE_LC101, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(marovia::test::cutTexts(frmPE_LC101), QStringList());
    }
    marovia::report::Report::resetPreviewHook();
    // December's bank detail lists the demo's accounts, the unregistered cash
    // bank included.
    bool temCaixa = false;
    for (const auto& d : previews)
        for (const auto& p : d.pages)
            if (p.texts().contains(QStringLiteral("00000000001"))) temCaixa = true;
    EXPECT_TRUE(temCaixa);
}

}  // namespace
