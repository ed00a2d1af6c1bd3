#include "controls/EFocCol.h"
#include "KitApp.h"
#include "controls/EDateEd.h"
#include "platform/ui/ComponentTag.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QColor baseOf(const QWidget* w) {
    return w->palette().color(QPalette::Base);
}

// The main window's setup: money green, no font change, tag 99 skipped.
class FocusColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        skipped = new QLineEdit(&window);
        setComponentTag(skipped, 99);
        date = new TEvDateEdit(&window);
        memo = new QPlainTextEdit(&window);
        button = new QPushButton(QStringLiteral("Ok"), &window);
        grid = new QTableView(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{first, skipped, date, memo, button, grid})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        normal = baseOf(first);
        focus = std::make_unique<TEvFocusColor>(&window);
        focus->setChangeFont(false);
        focus->setColor(clMoneyGreen);
        focus->setSkipTag(99);
    }

    void focusOn(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* skipped = nullptr;
    TEvDateEdit* date = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* button = nullptr;
    QTableView* grid = nullptr;
    QColor normal;
    std::unique_ptr<TEvFocusColor> focus;
};

TEST_F(FocusColorTest, highlightsWatchedControlsAndRestoresThem) {
    focusOn(first);
    EXPECT_EQ(baseOf(first), clMoneyGreen);
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), first);

    focusOn(skipped);  // tag 99 keeps its colour
    EXPECT_EQ(baseOf(first), normal);
    EXPECT_EQ(baseOf(skipped), normal);
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);

    focusOn(date);
    EXPECT_EQ(baseOf(date), clMoneyGreen);
    focusOn(memo);
    EXPECT_EQ(baseOf(date), normal);
    EXPECT_EQ(baseOf(memo), clMoneyGreen);

    for (QWidget* unwatched : {static_cast<QWidget*>(button), static_cast<QWidget*>(grid)}) {
        focusOn(unwatched);
        EXPECT_EQ(baseOf(memo), normal);
        EXPECT_EQ(baseOf(unwatched), normal);
        EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
    }
}

TEST_F(FocusColorTest, restoresTheColourTheControlHadOnEntry) {
    focusOn(first);
    QPalette changed = first->palette();
    changed.setColor(QPalette::Base, Qt::red);  // the form recolours it meanwhile
    first->setPalette(changed);
    focusOn(date);
    EXPECT_EQ(baseOf(first), normal);
}

TEST_F(FocusColorTest, vetoAndSwitchedOffLeaveTheNewControlAlone) {
    QWidget* offered = nullptr;
    focus->OnChangeControl = [&](QObject* sender, QWidget* control, bool& change) {
        EXPECT_EQ(sender, focus.get());
        offered = control;
        change = control != date;
    };
    focusOn(first);
    EXPECT_EQ(baseOf(first), clMoneyGreen);
    focusOn(date);
    EXPECT_EQ(offered, date);
    EXPECT_EQ(baseOf(first), normal);
    EXPECT_EQ(baseOf(date), normal);

    focus->OnChangeControl = nullptr;
    focusOn(first);
    focus->setChangeColor(false);  // applied at once: the current control is restored
    EXPECT_EQ(baseOf(first), normal);
    focusOn(date);
    EXPECT_EQ(baseOf(date), normal);
}

TEST_F(FocusColorTest, fontAndSpecialControls) {
    QFont big = first->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    const QFont original = first->font();
    focus->setChangeFont(true);
    focus->setFont(big);
    focusOn(first);
    EXPECT_EQ(first->font(), big);
    focusOn(button);
    EXPECT_EQ(first->font(), original);

    focus->setSpecialControls({QStringLiteral("qpushbutton")});
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), button);
    EXPECT_EQ(baseOf(button), clMoneyGreen);
}

TEST_F(FocusColorTest, destroyedControlIsForgotten) {
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    window.layout()->addWidget(combo);
    focusOn(combo);
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), combo);
    delete combo;
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
    focusOn(first);
    EXPECT_EQ(baseOf(first), clMoneyGreen);
}

}  // namespace
