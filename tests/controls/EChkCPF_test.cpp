#include "controls/EChkCPF.h"
#include "KitApp.h"
#include "MessageRecorder.h"
#include "controls/EChkCNPJ.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool valid;
};

TEST(TEvCheckCPF, verdictOnNumberTexts) {
    const Case cases[] = {
        {"", true},
        {"   .   .   -  ", true},  // an empty masked field
        {"___.___.___-__", true},
        {"12345678909", true},
        {"123.456.789-09", true},
        {"111.444.777-35", true},
        {"529 982 247 25", true},
        {"123.456.789-00", false},  // wrong check digits
        {"123.456.789-90", false},  // check digits swapped
        {"11111111111", false},     // all equal, though the check digits add up
        {"00000000000", false},
        {"1234567890", false},      // ten digits
        {"123456789091", false},    // twelve digits
        {"123.456.789-0A", false},  // a letter among otherwise valid digits
        {"123456789a09", false},
        {"123,456,789-09", false},  // a comma is not admitted
        {"12345678909\t", false},
    };
    for (const Case& c : cases) {
        TEvCheckCPF check;
        EXPECT_EQ(check.IsValid(QString::fromUtf8(c.text)), c.valid) << c.text;
        check.setCPF(QString::fromUtf8(c.text));
        if (*c.text) {
            EXPECT_EQ(check.Valid(), c.valid) << c.text;
        }
    }
}

TEST(TEvCheckCPF, onlyAsciiDigitsCount) {
    TEvCheckCPF check;
    // Arabic-Indic and full-width digits are digits to Unicode, not to the court.
    QString arabic = QStringLiteral("1234567890");
    arabic += QChar(0x0669);
    EXPECT_FALSE(check.IsValid(arabic));
    QString fullWidth = QStringLiteral("123456789");
    fullWidth += QChar(0xFF10);
    fullWidth += QChar(0xFF19);
    EXPECT_FALSE(check.IsValid(fullWidth));
    EXPECT_FALSE(check.IsValid(QStringLiteral("123.456.789–09")));  // en dash
    EXPECT_FALSE(check.IsValid(QStringLiteral("123.456.789-09é")));
}

TEST(TEvCheckCNPJ, verdictOnNumberTexts) {
    const Case cases[] = {
        {"", true},
        {"  .   .   /    -  ", true},
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"11.444.777/0001-61", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-18", false},
        {"00000000000000", false},
        {"99999999999999", false},
        {"1122233300018", false},    // thirteen digits
        {"112223330001811", false},  // fifteen digits
        {"11.222.333/0001-8X", false},
        {"12345678909", false},  // a valid CPF is not a CNPJ
    };
    for (const Case& c : cases) {
        TEvCheckCNPJ check;
        EXPECT_EQ(check.IsValid(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
}

TEST(TEvCheckCPF, verdictIsCachedPerText) {
    TEvCheckCPF fresh;
    // Nothing changed on a fresh component: its False verdict stays.
    fresh.setCPF(QString());
    EXPECT_FALSE(fresh.Valid());
    // A layout that stores Valid has the verdict computed on the empty number.
    fresh.setValid(false);
    EXPECT_TRUE(fresh.Valid());

    TEvCheckCPF check;
    check.setCPF(QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(check.Valid());
    check.setCPF(QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(check.Valid());
    check.setCPF(QStringLiteral("123.456.789-00"));
    EXPECT_FALSE(check.Valid());
    check.setCPF(QStringLiteral("12345678909"));
    EXPECT_TRUE(check.Valid());
    EXPECT_EQ(check.CPF(), QStringLiteral("12345678909"));

    TEvCheckCNPJ cnpj;
    cnpj.setCNPJ(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cnpj.Valid());
    cnpj.setValid(false);  // the written value is ignored
    EXPECT_TRUE(cnpj.Valid());
}

// A window with two edits, the first guarded; exits are counted through
// editingFinished, which the edit's own focus-out handling emits.
class AssociateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        QObject::connect(first, &QLineEdit::editingFinished, [this] { ++firstExits; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QApplication::processEvents();
    }
    void leaveFirst() {
        QTest::keyClick(first, Qt::Key_Tab);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    int firstExits = 0;
    marovia::test::MessageRecorder recorder;
};

TEST_F(AssociateTest, invalidNumberBeepsSelectsAndKeepsFocus) {
    TEvCheckCPF check;
    check.setAssociate(first);
    first->setText(QStringLiteral("123.456.789-00"));
    leaveFirst();
    EXPECT_EQ(recorder.beeps(), 1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), first->text());
    EXPECT_EQ(firstExits, 0);

    first->setText(QStringLiteral("123.456.789-09"));
    leaveFirst();
    EXPECT_EQ(recorder.beeps(), 1);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(firstExits, 1);
}

TEST_F(AssociateTest, onErrorReplacesTheBeep) {
    TEvCheckCNPJ check;
    QObject* errorSender = nullptr;
    check.OnError = [&](QObject* sender) { errorSender = sender; };
    check.setAssociate(first);
    first->setText(QStringLiteral("11.222.333/0001-82"));
    leaveFirst();
    EXPECT_EQ(errorSender, first);
    EXPECT_EQ(recorder.beeps(), 0);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(AssociateTest, reassigningReleasesTheFirstEdit) {
    TEvCheckCPF check;
    check.setAssociate(first);
    check.setAssociate(second);
    EXPECT_EQ(check.Associate(), second);
    first->setText(QStringLiteral("invalid"));
    leaveFirst();
    EXPECT_EQ(recorder.beeps(), 0);
    EXPECT_EQ(firstExits, 1);
    EXPECT_TRUE(second->hasFocus());
}

TEST(TEvCheckCPF, destroyedAssociateIsForgotten) {
    TEvCheckCPF check;
    auto* edit = new QLineEdit;
    check.setAssociate(edit);
    delete edit;
    EXPECT_EQ(check.Associate(), nullptr);
    check.setAssociate(nullptr);
}

}  // namespace
