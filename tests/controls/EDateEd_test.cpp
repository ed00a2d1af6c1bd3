#include "controls/EDateEd.h"
#include "KitApp.h"
#include "MessageRecorder.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the keys that reach the window, where the form reacts to them.
class KeyCounter : public QObject {
public:
    int enters = 0;
    int escapes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            enters += key == Qt::Key_Return;
            escapes += key == Qt::Key_Escape;
        }
        return false;
    }
};

class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new TEvDateEdit(&window);
        edit->setShowButton(true);
        next = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        edit->OnExit = [this](QObject*) { ++exits; };
        window.installEventFilter(&keys);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Enters the edit, types the keys, leaves it by Tab.
    void typeAndLeave(const QString& typed) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    static double days(int y, int m, int d) { return DateToDays(QDate(y, m, d)); }
    static QString today(const char* format) { return QDate::currentDate().toString(QString::fromLatin1(format)); }

    QWidget window;
    TEvDateEdit* edit = nullptr;
    QLineEdit* next = nullptr;
    KeyCounter keys;
    int exits = 0;
    marovia::test::MessageRecorder recorder;
};

TEST_F(DateEditTest, typedDatesAreCompletedOnExit) {
    struct Case {
        const char* typed;
        int overCentury;
        const char* text;
    };
    const Case cases[] = {
        {"5/3/21", 0, "05/03/2021"},   {"5/3/45", 30, "05/03/1945"},
        {"5.3.2021", 0, "05/03/2021"},  // the point types the separator
        {"31022021", 0, "28/02/2021"},  // completed: February has 28 days
        {"45132021", 0, "31/12/2021"}, {"29022024", 0, "29/02/2024"},
        {"29021900", 0, "28/02/1900"},
    };
    for (const Case& c : cases) {
        edit->setDateValue(EmptyDate);
        edit->setOverCentury(c.overCentury);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.typed;
        EXPECT_EQ(edit->DateText(), QString::fromLatin1(c.text)) << c.typed;
        EXPECT_TRUE(next->hasFocus()) << c.typed;
    }
    EXPECT_EQ(exits, int(std::size(cases)));
    EXPECT_EQ(recorder.beeps(), 0);
}

// Without century the text shows two digits, but the date keeps the century
// the entry rules chose, typed or only tabbed through.
TEST_F(DateEditTest, twoDigitYearKeepsItsCenturyOnExit) {
    edit->setCentury(false);
    struct Case {
        const char* typed;
        int overCentury;
        double date;
    };
    const Case cases[] = {
        {"5/3/45", 30, days(1945, 3, 5)},
        {"5/3/21", 30, days(2021, 3, 5)},
        {"050345", 0, days(2045, 3, 5)},
    };
    for (const Case& c : cases) {
        edit->setDateValue(EmptyDate);
        edit->setOverCentury(c.overCentury);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->DateValue(), c.date) << c.typed;
    }
    edit->setOverCentury(0);
    edit->setDateValue(days(1999, 12, 31));
    typeAndLeave(QString());
    EXPECT_EQ(edit->DateValue(), days(1999, 12, 31));
    EXPECT_EQ(edit->text(), QStringLiteral("31/12/99"));
}

TEST_F(DateEditTest, dateValueFollowsTheTyping) {
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("0503"));
    EXPECT_TRUE(edit->DateEmpty());
    QTest::keyClicks(edit, QStringLiteral("2021"));
    EXPECT_EQ(edit->DateValue(), days(2021, 3, 5));
}

TEST_F(DateEditTest, emptyEntriesAreAcceptedAsTheEmptyDate) {
    for (const char* typed : {"", "00000000", "0/0/0000"}) {
        edit->setDateValue(days(2021, 1, 1));
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Delete);  // all text is selected on entry
        typeAndLeave(QString::fromLatin1(typed));
        EXPECT_TRUE(edit->DateEmpty()) << typed;
        EXPECT_EQ(edit->DateValue(), EmptyDate);
        EXPECT_EQ(edit->DateText(), QStringLiteral("00/00/0000"));
        EXPECT_TRUE(next->hasFocus()) << typed;
    }
    EXPECT_EQ(recorder.beeps(), 0);
}

TEST_F(DateEditTest, emptyDayAndMonthTakeTodays) {
    typeAndLeave(QStringLiteral("//2021"));
    const QDate now = QDate::currentDate();
    const QDate expected(2021, now.month(), qMin(now.day(), DaysInMonth(now.month(), 2021)));
    EXPECT_EQ(edit->DateValue(), DateToDays(expected));
}

TEST_F(DateEditTest, refusedDateKeepsTheFocusAndFiresNoExit) {
    edit->setAssumeDefault(false);
    typeAndLeave(QStringLiteral("31022021"));
    EXPECT_EQ(recorder.beeps(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(edit->DateEmpty());

    QObject* refused = nullptr;
    edit->OnDateError = [&](QObject* sender) { refused = sender; };
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(refused, edit);
    EXPECT_EQ(recorder.beeps(), 1);
    EXPECT_TRUE(edit->hasFocus());

    QTest::keyClicks(edit, QStringLiteral("28022021"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(edit->DateValue(), days(2021, 2, 28));
}

TEST_F(DateEditTest, writingTheDate) {
    edit->setDateValue(days(2021, 3, 5) + 0.5);
    EXPECT_EQ(edit->text(), QStringLiteral("05/03/2021"));
    EXPECT_EQ(edit->DateValue(), days(2021, 3, 5) + 0.5);  // the time stays
    EXPECT_FALSE(edit->DateEmpty());

    edit->setDateValue(EmptyDate);
    EXPECT_TRUE(edit->inputMask().isEmpty());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->DateText(), QStringLiteral("00/00/0000"));

    edit->setDateText(QStringLiteral("01/01/") + QString::number(2021));
    EXPECT_EQ(edit->DateValue(), 44197);
    edit->setDateText(QStringLiteral("31/02/2021"));
    EXPECT_TRUE(edit->DateEmpty());
    edit->setDateText(QStringLiteral("00/00/0000"));
    EXPECT_TRUE(edit->DateEmpty());

    edit->setDateValue(days(2021, 3, 5));
    edit->setCentury(false);
    EXPECT_EQ(edit->DateText(), QStringLiteral("05/03/21"));
    EXPECT_EQ(edit->DateFormat(), QStringLiteral("dd/mm/yy"));
}

TEST_F(DateEditTest, maskedTextWhileFocused) {
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(edit->displayText(), QStringLiteral("__/__/____"));

    next->setFocus(Qt::TabFocusReason);
    edit->setBaseChar(u'#');
    edit->setBaseChar(QChar());  // ignored
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->displayText(), QStringLiteral("##/##/####"));
    EXPECT_EQ(edit->Text(), QStringLiteral("  /  /    "));
}

TEST_F(DateEditTest, keysForTheFormAndTheCalendar) {
    int buttonClicks = 0;
    edit->OnBtnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++buttonClicks;
    };
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("05c"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_EQ(edit->Text(), QStringLiteral("05/  /    "));

    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(buttonClicks, 3);

    // Without an enabled button "C" is refused as a character of the mask.
    edit->setEnabledBtn(false);
    EXPECT_FALSE(edit->EnabledBtn());
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(buttonClicks, 3);
    EXPECT_EQ(edit->Text(), QStringLiteral("05/  /    "));

    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(keys.enters, 1);
    EXPECT_EQ(keys.escapes, 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DateEditTest, calendarHandsTheChosenDayBack) {
    edit->setDateValue(days(2021, 1, 31));
    edit->setFocus(Qt::TabFocusReason);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal* form = TFrmDateEdCal::Instance();
        shown = form->isVisible();
        EXPECT_EQ(form->ActiveDate(), QDate(2021, 1, 31));
        QTest::keyClick(form->StrGrid(), Qt::Key_Right);
        QTest::keyClick(form->StrGrid(), Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(TFrmDateEdCal::Instance()->isVisible());
    EXPECT_EQ(edit->DateValue(), days(2021, 2, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("01/02/2021"));
    EXPECT_EQ(edit->selectedText(), edit->text());
}

TEST_F(DateEditTest, unfocusedEmptyEditShowsNothing) {
    TEvDateEdit blank(&window);
    blank.setShowButton(true);
    blank.setGeometry(edit->geometry().translated(0, 60));
    blank.show();
    // Entering puts the mask's blanks into the text; leaving must hide them.
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_FALSE(edit->inputMask().isEmpty());
    blank.resize(edit->size());
    EXPECT_EQ(edit->grab().toImage(), blank.grab().toImage());

    edit->setDateValue(days(2021, 3, 5));
    EXPECT_NE(edit->grab().toImage(), blank.grab().toImage());
}

TEST_F(DateEditTest, buttonSitsAtTheRightAndTextStopsBeforeIt) {
    edit->resize(120, 24);
    const QRect button = edit->Button()->parentWidget()->geometry();
    EXPECT_GT(button.width(), 0);
    EXPECT_LE(button.right(), edit->width() - 1);
    EXPECT_GT(edit->textMargins().right(), 0);
    edit->setShowButton(false);
    EXPECT_EQ(edit->Button()->parentWidget()->geometry().width(), 0);
    EXPECT_EQ(edit->textMargins().right(), 0);
}

}  // namespace
