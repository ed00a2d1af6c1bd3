/*
 * Checks the wait form as it is shown. Its caption is reset to "Aguarde..." and its size is fixed.
 * The progress gauge stays hidden unless a maximum such as 40 was set before showing.
 */
#include "app/UAguardeVista.h"
#include "ShellTestSupport.h"
#include "controls/EGauge.h"

#include <QLabel>

namespace {

TEST(TfrmAguardeVista, TheGaugeShowsOnlyWhenTheCallerGaveAMaximumOtherThanOne) {
    TfrmAguardeVista semBarra;
    semBarra.lblCaption->setText(QStringLiteral("x"));
    semBarra.show();
    EXPECT_FALSE(semBarra.PROGRESS->isVisible());
    EXPECT_EQ(semBarra.lblCaption->text(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(semBarra.size(), QSize(187, 45));

    TfrmAguardeVista comBarra;
    comBarra.PROGRESS->setMaxValue(40);
    comBarra.show();
    EXPECT_TRUE(comBarra.PROGRESS->isVisible());
}

}  // namespace
