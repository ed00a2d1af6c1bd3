// Renders the README's pictures under the offscreen platform: the main window
// on the demo installation, and the export form after the demo city hall's
// December run (whole window, and the form alone for the help window). Runs only when MAROVIA_SCREENSHOTS names the
// folder to write them to (scripts/screenshots.sh).

#include "DemoInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "platform/report/Report.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

namespace {

inline ::testing::Environment* const screenshotsEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

void settle() {
    for (QDeadlineTimer limit(300); !limit.hasExpired();) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Screenshots, MainWindowAndExportFormAfterTheDemoRun) {
    const QString folder = qEnvironmentVariable("MAROVIA_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "MAROVIA_SCREENSHOTS names the folder for the pictures";
    DemoInstallation inst;
    marovia::test::MessageRecorder messages;
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});
    RegistraComandosSagres();
    marovia::app::Startup startup;
    ASSERT_EQ(startup.start({QStringLiteral("marovia"), QStringLiteral("mp"), QStringLiteral("DEMO")}), -1);
    TFrmPrincipalPE2018* window = startup.mainWindow();
    window->showNormal();
    window->resize(1280, 800);
    settle();
    ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/main-window.png")));

    window->openCommand(marovia::app::commands::GeraArquivoTXT);
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    auto* form = qobject_cast<TfrmGeraArquivoTXT*>(window->mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(form);
    form->cboMesSAGRES->setCurrentIndex(11);
    form->edEmpresa->setText(QStringLiteral("1"));
    form->edUnidade->setText(QStringLiteral("201001"));
    form->edCaminho->setText(inst.root() + QStringLiteral("SAGRES"));
    form->btnGeraArqClick();
    settle();
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")))
        << messages.texts().join(u'\n').toStdString();
    ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/export-form.png")));
    // The help window's picture: the export form alone, at the help window's width.
    const QPixmap help = form->grab().scaledToWidth(740, Qt::SmoothTransformation);
    ASSERT_TRUE(help.save(folder + QStringLiteral("/help-export-form.png")));
    marovia::report::Report::resetPreviewHook();
}

}  // namespace
