// Renders the README's picture of a report under the offscreen platform: the
// preview of annex I (financial and budget balance) of the demo city hall's
// December. Runs only when MAROVIA_SCREENSHOTS names the folder to write it to
// (scripts/screenshots.sh).
#include "AppInstallation.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Report.h"
#include "reports/uDm_Anexo_I.h"

#include <QDeadlineTimer>
#include <QPixmap>

namespace {

inline ::testing::Environment* const screenshotsEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

void settle() {
    for (QDeadlineTimer limit(300); !limit.hasExpired();) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Screenshots, AnnexIOfTheDemoDecember) {
    const QString folder = qEnvironmentVariable("MAROVIA_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "MAROVIA_SCREENSHOTS names the folder for the pictures";
    marovia::test::AppInstallation demo(marovia::test::AppInstallation::Layout::demo());
    dm = new Tdm();
    bool saved = false;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& doc) {
        marovia::report::PreviewDialog preview(doc);
        preview.resize(1000, 1220);
        preview.QDialog::show();
        settle();
        saved = preview.grab().save(folder + QStringLiteral("/annex-i.png"));
    });
    TdmAnexo_I annex;
    annex.DTAINICIO = QStringLiteral("01.12.2026");
    annex.DTAFIM = QStringLiteral("31.12.2026");
    annex.FormTag = 12;
    annex.anexoI_financeiro_orcamentario();
    annex.Imprime(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"), true);
    marovia::report::Report::resetPreviewHook();
    delete dm;
    dm = nullptr;
    EXPECT_TRUE(saved);
}

}  // namespace
