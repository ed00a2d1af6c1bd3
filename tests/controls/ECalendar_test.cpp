#include "controls/ECalendar.h"
#include "Contrast.h"
#include "KitApp.h"
#include "controls/EDateEd.h"
#include "controls/EXPStyle.h"

#include <QMap>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(CalendarRules, gridStartsOnTheSundayOnOrBeforeTheFirst) {
    struct Case {
        QDate active;
        QDate start;
    };
    const Case cases[] = {
        {QDate(2015, 2, 14), QDate(2015, 2, 1)},  // the 1st is a Sunday
        {QDate(2021, 8, 31), QDate(2021, 8, 1)},
        {QDate(2000, 1, 1), QDate(1999, 12, 26)},  // the 1st is a Saturday
        {QDate(2021, 3, 10), QDate(2021, 2, 28)},  // the 1st is a Monday
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarGridStart(c.active), c.start) << c.active.toString(Qt::ISODate).toStdString();
}

TEST(CalendarRules, steppingMonthsAndYears) {
    struct Case {
        QDate from;
        int increment;
        Qt::KeyboardModifiers modifiers;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2021, 1, 31), 1, Qt::NoModifier, QDate(2021, 2, 28)},
        {QDate(2024, 1, 31), 1, Qt::NoModifier, QDate(2024, 2, 29)},
        {QDate(2021, 12, 15), 1, Qt::NoModifier, QDate(2022, 1, 15)},
        {QDate(2021, 1, 15), -1, Qt::NoModifier, QDate(2020, 12, 15)},
        {QDate(2021, 3, 31), -1, Qt::NoModifier, QDate(2021, 2, 28)},
        {QDate(2024, 2, 29), 1, Qt::ShiftModifier, QDate(2025, 2, 28)},
        {QDate(2021, 5, 10), -1, Qt::ShiftModifier, QDate(2020, 5, 10)},
        {QDate(2021, 5, 10), -1, Qt::ControlModifier, QDate(2011, 5, 10)},
        {QDate(2024, 2, 29), 1, Qt::ControlModifier, QDate(2034, 2, 28)},
        {QDate(2021, 5, 10), 1, Qt::ShiftModifier | Qt::ControlModifier, QDate(2022, 5, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCalendar(c.from, c.increment, c.modifiers), c.to) << c.from.toString(Qt::ISODate).toStdString();
}

TEST(CalendarRules, placementNearTheEdit) {
    const QSize edit(100, 21);
    const QSize form(179, 131);
    const QRect desktop(0, 0, 1024, 768);
    EXPECT_EQ(CalendarPosition({200, 300}, edit, form, desktop), QPoint(198, 318));
    // Too close to the right edge: aligned with the edit's right side.
    EXPECT_EQ(CalendarPosition({900, 300}, edit, form, desktop), QPoint(900 + 100 - 179 - 2, 318));
    // Too close to the bottom: above the edit.
    EXPECT_EQ(CalendarPosition({200, 700}, edit, form, desktop), QPoint(198, 700 - 131 - 2));
}

class CalendarFormTest : public ::testing::Test {
protected:
    void open(const QDate& active) {
        form.setActiveDate(active);
        form.FillGrid();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QDate cursorDate() const { return form.CellDate(form.StrGrid()->Col(), form.StrGrid()->Row()); }

    TFrmDateEdCal form;
};

TEST_F(CalendarFormTest, fillsFortyTwoDaysAndPutsTheCursorOnTheActiveDay) {
    open(QDate(2015, 2, 14));
    EXPECT_EQ(form.CellText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(form.CellDate(0, 1), QDate(2015, 2, 1));
    EXPECT_EQ(form.CellDate(6, 6), QDate(2015, 3, 14));  // two weeks of March
    EXPECT_EQ(form.CellText(6, 6), QStringLiteral("14"));
    EXPECT_EQ(cursorDate(), QDate(2015, 2, 14));
    EXPECT_EQ(form.StrGrid()->Col(), 6);
    EXPECT_EQ(form.StrGrid()->Row(), 2);
    EXPECT_TRUE(form.Caption().endsWith(QStringLiteral("/2015")));
    EXPECT_TRUE(form.Caption().at(0).isUpper());
    EXPECT_EQ(form.CellText(0, 0), QLocale().dayName(7, QLocale::ShortFormat));
    // Days of another month are grey; the month's own are not.
    EXPECT_NE(form.CellTextColor(0, 6), form.CellTextColor(0, 2));
}

TEST_F(CalendarFormTest, arrowsOntoAnotherMonthTurnThePage) {
    open(QDate(2021, 1, 31));
    QTest::keyClick(form.StrGrid(), Qt::Key_Right);
    EXPECT_EQ(form.ActiveDate(), QDate(2021, 2, 1));
    EXPECT_EQ(form.CellDate(0, 1), QDate(2021, 1, 31));
    EXPECT_EQ(cursorDate(), QDate(2021, 2, 1));
    // The row of day names takes no cursor.
    QTest::keyClick(form.StrGrid(), Qt::Key_Up);
    EXPECT_EQ(form.ActiveDate(), QDate(2021, 2, 1));
    QTest::keyClick(form.StrGrid(), Qt::Key_Left);
    EXPECT_EQ(form.ActiveDate(), QDate(2021, 1, 31));
    EXPECT_EQ(cursorDate(), QDate(2021, 1, 31));
    EXPECT_EQ(form.CellDate(0, 1), QDate(2020, 12, 27));
}

TEST_F(CalendarFormTest, upDownStepsMonthsAndWithShiftYears) {
    open(QDate(2024, 1, 31));
    QTest::mouseClick(form.UpDownNext(), Qt::LeftButton);
    EXPECT_EQ(form.ActiveDate(), QDate(2024, 2, 29));
    QTest::mouseClick(form.UpDownNext(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form.ActiveDate(), QDate(2025, 2, 28));
    QTest::mouseClick(form.UpDownPrior(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(form.ActiveDate(), QDate(2015, 2, 28));
    EXPECT_EQ(cursorDate(), QDate(2015, 2, 28));
}

TEST_F(CalendarFormTest, clickingADayAndDraggingTheForm) {
    open(QDate(2021, 8, 10));
    QTest::mouseClick(form.StrGrid(), Qt::LeftButton, Qt::NoModifier, form.StrGrid()->CellRect(3, 4).center());
    EXPECT_EQ(form.ActiveDate(), QDate(2021, 8, 25));

    const QPoint before = form.pos();
    QWidget* grid = form.StrGrid();
    const QPoint at(10, 50);
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    const QPoint to(40, 70);
    QMouseEvent move(QEvent::MouseMove, to, grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    EXPECT_EQ(form.pos(), before + QPoint(30, 20));
}

// The previous, next and close marks of the header read against what is
// drawn behind them, in the active and the inactive header alike.
TEST_F(CalendarFormTest, headerArrowsAreVisible) {
    const auto arrowContrast = [](QWidget* button) {
        const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QMap<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
        QRgb background = counts.firstKey();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background)) background = it.key();
        // The arrow sits in the middle of the button, away from any frame.
        const QRect middle(picture.width() / 4, picture.height() / 4, picture.width() / 2, picture.height() / 2);
        return marovia::test::strongestContrast(picture.copy(middle), QColor(background));
    };
    // The program draws its windows with the flat skin.
    TEvXPStyle skin;
    open(QDate(2021, 8, 10));
    const auto marks = [&] { return QList<QWidget*>{form.UpDownPrior(), form.UpDownNext(), form.BtnClose()}; };
    for (QWidget* b : marks()) EXPECT_GE(arrowContrast(b), 3.0) << b->metaObject()->className();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    if (form.isVisible()) {
        for (QWidget* b : marks()) EXPECT_GE(arrowContrast(b), 3.0);
    }
}

TEST_F(CalendarFormTest, escapeClosesWithoutHandingBack) {
    TEvDateEdit edit;
    edit.setDateValue(DateToDays(QDate(2021, 8, 10)));
    form.setOwnerEdt(&edit);
    open(QDate(2021, 8, 10));
    QTest::keyClick(form.StrGrid(), Qt::Key_Right);
    QTest::keyClick(form.StrGrid(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(edit.DateValue(), DateToDays(QDate(2021, 8, 10)));
}

}  // namespace
