#include "controls/EDBDate.h"
#include "KitApp.h"
#include "MessageRecorder.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FieldDataLink.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
using marovia::dataset::FieldDef;
using marovia::db::FieldType;

class EscapeCounter : public QObject {
public:
    int escapes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++escapes;
        return false;
    }
};

// An agent's register in memory: two records, the second without a date.
class DBDateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        cds.addField(FieldDef{QStringLiteral("ID"), FieldType::Integer});
        cds.addField(FieldDef{QStringLiteral("DATA_CADASTRO"), FieldType::Date});
        cds.createDataSet();
        addRow(1, QDate(2021, 3, 5));
        addRow(2, QVariant());
        cds.first();

        auto* layout = new QVBoxLayout(&window);
        edit = new TEvDBDateEdit(&window);
        edit->setShowButton(true);
        edit->setDataSource(&cds);
        edit->setDataField(QStringLiteral("data_cadastro"));
        next = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        window.installEventFilter(&escapes);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override { TFrmDBDateEdCal::Instance()->close(); }

    void addRow(int id, const QVariant& date) {
        cds.append();
        cds.fieldByName(QStringLiteral("ID")).setValue(id);
        cds.fieldByName(QStringLiteral("DATA_CADASTRO")).setValue(date);
        cds.post();
    }

    QVariant stored() const { return cds.fieldByName(QStringLiteral("DATA_CADASTRO")).value(); }

    // Enters the edit, replaces its text by the keys, leaves it by Tab.
    void typeAndLeave(const QString& typed) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Delete);  // all text is selected on entry
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    ClientDataSet cds{QStringLiteral("cdsAgente")};
    QWidget window;
    TEvDBDateEdit* edit = nullptr;
    QLineEdit* next = nullptr;
    EscapeCounter escapes;
    marovia::test::MessageRecorder recorder;
};

TEST_F(DBDateEditTest, showsTheFieldOfTheCurrentRecord) {
    EXPECT_EQ(edit->text(), QStringLiteral("05/03/2021"));
    EXPECT_EQ(edit->DateValue(), DateToDays(QDate(2021, 3, 5)));
    EXPECT_TRUE(edit->isReadOnly());  // browsing: nothing typed yet
    EXPECT_TRUE(edit->EnabledBtn());

    cds.next();
    EXPECT_TRUE(edit->DateEmpty());
    cds.first();
    EXPECT_EQ(edit->text(), QStringLiteral("05/03/2021"));

    // Without a field the edit is blank and its calendar button off.
    edit->setDataField(QStringLiteral("NAO_EXISTE"));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->EnabledBtn());
}

TEST_F(DBDateEditTest, leavingTheEditWritesADateValueOrNull) {
    struct Case {
        const char* typed;
        bool century;
        int overCentury;
        QVariant date;
    };
    const Case cases[] = {
        {"10042022", true, 0, QDate(2022, 4, 10)},
        {"31022021", true, 0, QDate(2021, 2, 28)},  // completed
        {"5/3/45", true, 30, QDate(1945, 3, 5)},
        // A two-digit text keeps the century the entry window chose.
        {"5/3/45", false, 30, QDate(1945, 3, 5)},
        {"", true, 0, QVariant()},
        {"00000000", true, 0, QVariant()},
    };
    for (const Case& c : cases) {
        edit->setCentury(c.century);
        edit->setOverCentury(c.overCentury);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_TRUE(next->hasFocus()) << c.typed;
        EXPECT_EQ(cds.state(), DataSetState::Edit) << c.typed;
        EXPECT_EQ(stored(), c.date) << c.typed;
        cds.post();
        EXPECT_EQ(stored(), c.date) << c.typed;
        EXPECT_EQ(edit->DateEmpty(), c.date.isNull()) << c.typed;
    }
    EXPECT_EQ(recorder.beeps(), 0);
}

TEST_F(DBDateEditTest, postingWhileTheEditHoldsTheFocusWritesItsDate) {
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("01122020"));
    EXPECT_EQ(stored(), QDate(2021, 3, 5));  // not yet written
    cds.post();
    EXPECT_EQ(cds.state(), DataSetState::Browse);
    EXPECT_EQ(stored(), QDate(2020, 12, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("01/12/2020"));
}

TEST_F(DBDateEditTest, invalidDateIsRefusedSilentlyAndKeepsTheFocus) {
    edit->setAssumeDefault(false);
    typeAndLeave(QStringLiteral("31022021"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(recorder.beeps(), 1);

    QObject* refused = nullptr;
    edit->OnDateError = [&](QObject* sender) { refused = sender; };
    EXPECT_THROW(cds.post(), marovia::Abort);
    EXPECT_EQ(refused, edit);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(stored(), QDate(2021, 3, 5));
}

TEST_F(DBDateEditTest, escapeShowsTheStoredDateAgain) {
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("01122020"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("05/03/2021"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_FALSE(edit->DataLink()->modified());
    EXPECT_EQ(escapes.escapes, 1);  // the form sees it too

    QTest::keyClick(edit, Qt::Key_Tab);
    cds.post();
    EXPECT_EQ(stored(), QDate(2021, 3, 5));
}

TEST_F(DBDateEditTest, noTypingWhereTheFieldCannotBeChanged) {
    const auto typeIsRefused = [&](const char* why) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("0112"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QStringLiteral("05/03/2021")) << why;
        EXPECT_EQ(cds.state(), DataSetState::Browse) << why;
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(stored(), QDate(2021, 3, 5)) << why;
    };

    edit->setReadOnly(true);
    typeIsRefused("locked edit");
    edit->setReadOnly(false);

    cds.fieldByName(QStringLiteral("DATA_CADASTRO")).setReadOnly(true);
    typeIsRefused("read-only field");
    cds.fieldByName(QStringLiteral("DATA_CADASTRO")).setReadOnly(false);

    // Without automatic editing the dataset must already be in edit mode,
    // for typing and for the calendar alike.
    edit->setAutoEdit(false);
    typeIsRefused("browsing without automatic editing");
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_FALSE(TFrmDBDateEdCal::Instance()->isVisible());
    cds.edit();
    typeAndLeave(QStringLiteral("01122020"));
    EXPECT_EQ(stored(), QDate(2020, 12, 1));
}

TEST_F(DBDateEditTest, calendarTypesTheChosenDayWithoutWaiting) {
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_C);
    TFrmDBDateEdCal* form = TFrmDBDateEdCal::Instance();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->ActiveDate(), QDate(2021, 3, 5));
    EXPECT_EQ(cds.state(), DataSetState::Browse);

    QTest::keyClick(form->StrGrid(), Qt::Key_Right);
    QTest::keyClick(form->StrGrid(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(edit->text(), QStringLiteral("06/03/2021"));
    EXPECT_EQ(stored(), QDate(2021, 3, 5));  // the field takes it on post

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(edit->text(), QStringLiteral("06/03/2021"));
    cds.post();
    EXPECT_EQ(stored(), QDate(2021, 3, 6));
}

// A register form is a modal dialog and the calendar its date edit opens is
// not: the calendar must still take the keys meant for it. Esc closes the
// calendar alone, whether the calendar or the edit receives it (a window
// manager may leave the focus on the form), the form and its unsaved row
// stay, and the calendar goes away with the form.
TEST(DBDateEditInModalForm, escapeClosesOnlyTheCalendarWhichLeavesWithTheForm) {
    ClientDataSet cds{QStringLiteral("cdsAgente")};
    cds.addField(FieldDef{QStringLiteral("DATA"), FieldType::Date});
    cds.createDataSet();
    cds.append();  // an insert not yet confirmed

    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new TEvDBDateEdit(&form);
    edit->setShowButton(true);
    edit->setDataSource(&cds);
    edit->setDataField(QStringLiteral("DATA"));
    layout->addWidget(edit);
    layout->addWidget(new QLineEdit(&form));
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);

    const auto calendar = [] { return TFrmDBDateEdCal::Instance(); };
    // The keys go where the user's keyboard goes: the window that has the focus.
    const auto typeInFocusWindow = [](Qt::Key key) {
        QWindow* focused = QGuiApplication::focusWindow();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    };
    const auto typeC = [&] {
        typeInFocusWindow(Qt::Key_C);
        ASSERT_TRUE(calendar()->isVisible());
    };

    typeC();
    EXPECT_TRUE(QTest::qWaitForWindowActive(calendar()));
    typeInFocusWindow(Qt::Key_Escape);
    EXPECT_FALSE(calendar()->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(cds.state(), DataSetState::Insert);
    // The form is the active window again, its date edit still in entry.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QGuiApplication::focusWindow(), form.windowHandle());

    // Esc reaching the edit while its calendar is open.
    edit->setFocus(Qt::TabFocusReason);
    typeC();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(calendar()->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(cds.state(), DataSetState::Insert);

    // With the calendar closed, Esc is the form's again.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());

    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
    typeC();
    form.reject();
    EXPECT_FALSE(calendar()->isVisible());
}

}  // namespace
