#include "platform/db/Decimal.h"
#include "platform/report/Format.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace marovia::report;
using marovia::db::Decimal;

namespace {

struct NumberCase {
    QVariant value;
    const char* format;
    const char* expected;
};

// The formats the reports use, with exact and floating-point amounts, signs,
// rounding at the half and values that round to zero.
TEST(ReportFormat, NumbersUseBrazilianSeparators) {
    const NumberCase cases[] = {
        {QVariant::fromValue(Decimal(123456789, 2)), "#,0.00;-#,0.00", "1.234.567,89"},
        {QVariant::fromValue(Decimal(-123456789, 2)), "#,0.00;-#,0.00", "-1.234.567,89"},
        {QVariant::fromValue(Decimal(-5, 2)), "#,0.00;-#,0.00", "-0,05"},
        {QVariant::fromValue(Decimal(0, 2)), "#,0.00;-#,0.00", "0,00"},
        {QVariant::fromValue(Decimal(-150000, 2)), "#,0.00;(#,0.00)", "(1.500,00)"},
        {QVariant::fromValue(Decimal(150000, 2)), "#,0.00;(#,0.00)", "1.500,00"},
        {QVariant::fromValue(Decimal(1000000, 0)), "#,##0.00", "1.000.000,00"},
        {QVariant::fromValue(Decimal(-99, 0)), "#,##0.00", "-99,00"},
        {QVariant::fromValue(Decimal(12345, 4)), ",0.00", "1,23"},   // 1.2345 rounds down
        {QVariant::fromValue(Decimal(12350, 4)), ",0.00", "1,24"},   // half away from zero
        {QVariant::fromValue(Decimal(-12350, 4)), ",0.00", "-1,24"},
        {QVariant::fromValue(Decimal(-4, 3)), "#,0.00;-#,0.00", "0,00"},  // rounds to zero: no sign
        {QVariant(2.675), "#,0.00;-#,0.00", "2,68"},
        {QVariant(-1234.5), "#,0.00;(#,0.00)", "(1.234,50)"},
        {QVariant(42), "00000", "00042"},
        {QVariant(123456), "00000", "123456"},
        {QVariant(0), "#", ""},
        {QVariant::fromValue(Decimal(100, 0)), "'R$ '#,0.00", "R$ 100,00"},
        {QVariant::fromValue(Decimal(0, 0)), "#,0.00;-#,0.00;'zero'", "zero"},
        {QVariant(), "#,0.00", ""},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " with " << c.format;
}

TEST(ReportFormat, MachineLocaleDoesNotChangeSeparators) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("#,0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatDate(QDate(2021, 3, 5), QStringLiteral("dddddd")), QStringLiteral("sexta-feira, 5 de março de 2021"));
    QLocale::setDefault(saved);
}

TEST(ReportFormat, Dates) {
    const QDate d(2024, 2, 29);
    EXPECT_EQ(formatDate(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("29/02/2024"));
    EXPECT_EQ(formatDate(QDate(2021, 1, 2), QStringLiteral("d/m/yy")), QStringLiteral("2/1/21"));
    EXPECT_EQ(formatDate(QDate(2021, 1, 2), QStringLiteral("ddddd")), QStringLiteral("02/01/2021"));
    EXPECT_EQ(longDate(QDate(2021, 1, 15)), QStringLiteral("sexta-feira, 15 de janeiro de 2021"));
    EXPECT_EQ(longDate(QDate(2023, 12, 31)), QStringLiteral("domingo, 31 de dezembro de 2023"));
    EXPECT_EQ(formatDate(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
    // A date column without a format prints the short date.
    EXPECT_EQ(formatValue(QDate(2021, 7, 9), QString()), QStringLiteral("09/07/2021"));
}

TEST(ReportFormat, ZeroTest) {
    EXPECT_TRUE(isZero(QVariant::fromValue(Decimal(0, 2))));
    EXPECT_TRUE(isZero(0.0));
    EXPECT_TRUE(isZero(0));
    EXPECT_FALSE(isZero(QVariant::fromValue(Decimal(1, 2))));
    EXPECT_FALSE(isZero(QVariant()));
    EXPECT_FALSE(isZero(QStringLiteral("0")));
}

}  // namespace
