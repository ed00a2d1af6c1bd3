#include "platform/format/Format.h"
#include "platform/Error.h"
#include "platform/db/Decimal.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <limits>

using namespace marovia::format;
using marovia::ConvertError;
using marovia::db::Decimal;

namespace {

QVariant dec(qint64 units, int scale) {
    return QVariant::fromValue(Decimal(units, scale));
}

struct Case {
    QVariant value;
    const char* format;
    const char* expected;
};

// One table for every way a value becomes text: grids (field display
// formats), reports (element formats) and the audit log (no format).
TEST(Format, ValuesThroughPictures) {
    const Case cases[] = {
        // Amounts with grouping, signs and a negative section of their own.
        {dec(123456789, 2), "#,0.00;-#,0.00", "1.234.567,89"},
        {dec(-123456789, 2), "#,0.00;-#,0.00", "-1.234.567,89"},
        {dec(-5, 2), "#,0.00;-#,0.00", "-0,05"},
        {dec(0, 2), "#,0.00;-#,0.00", "0,00"},
        {dec(-150000, 2), "#,0.00;(#,0.00)", "(1.500,00)"},
        {QVariant(-1234.5), "#,0.00;(#,0.00)", "(1.234,50)"},
        {dec(1000000, 0), "#,##0.00", "1.000.000,00"},
        {dec(-99, 0), "#,##0.00", "-99,00"},
        {QVariant(1234.5), "#,##0.0#", "1.234,5"},
        {QVariant(1e6), "R$ #,0.00", "R$ 1.000.000,00"},
        {dec(100, 0), "'R$ '#,0.00", "R$ 100,00"},
        // Rounding half away from zero, also for doubles held just below the half.
        {dec(12345, 4), ",0.00", "1,23"},
        {dec(12350, 4), ",0.00", "1,24"},
        {dec(-12350, 4), ",0.00", "-1,24"},
        {QVariant(2.675), "#,0.00;-#,0.00", "2,68"},
        {QVariant(0.005), "#,0.00", "0,01"},
        // A value that rounds to zero is zero: no sign, and the zero section.
        {dec(-4, 3), "#,0.00;-#,0.00", "0,00"},
        {dec(0, 0), "#,0.00;-#,0.00;'zero'", "zero"},
        {QVariant(0.0), "#,0.00;-#,0.00;Zero", "Zero"},
        {dec(-4, 3), "#,0.00;-#,0.00;'zero'", "zero"},
        // An empty section falls back to the positive one.
        {dec(0, 0), "#,0.00;-#,0.00;", "0,00"},
        {dec(-250, 2), "#,0.00;", "-2,50"},
        // ";" inside quotes is text, not a section break.
        {dec(-3, 0), "'a;b' 0;'c;d' 0", "c;d 3"},
        // Required and optional digits.
        {QVariant(42), "00000", "00042"},
        {QVariant(123456), "00000", "123456"},
        {QVariant(0), "#", ""},
        {QVariant(7), "000", "007"},
        // A section without placeholders prints its text only.
        {dec(5, 0), "'sem valor'", "sem valor"},
        // More decimals than the amount carries, or than 64 bits could hold
        // at that scale: zeros, never an overflowed amount.
        {dec(1234567890, 2), "#,0.000000000000", "12.345.678,900000000000"},
        {dec(1, 0), "0.00000000000000000000", "1,00000000000000000000"},
        {dec(std::numeric_limits<qint64>::max(), 2), "#,0.00", "92.233.720.368.547.758,07"},
        {dec(std::numeric_limits<qint64>::min(), 2), "#,0.00", "-92.233.720.368.547.758,08"},
        {QVariant(1e20), "#,0.00", "100.000.000.000.000.000.000,00"},
        {QVariant(-1e20), "#,0", "-100.000.000.000.000.000.000"},
        // Without a format: the text a field reads as.
        {dec(123450, 2), "", "1234,5"},
        {dec(-7, 2), "", "-0,07"},
        {QVariant(0.1), "", "0,1"},
        {QVariant(-0.0), "", "0"},
        {QVariant(0), "", "0"},
        {QVariant(true), "", "True"},
        {QVariant(QDate(2020, 2, 29)), "", "29/02/2020"},
        {QVariant(QDateTime(QDate(2020, 2, 29), QTime(0, 0))), "", "29/02/2020"},
        {QVariant(QDateTime(QDate(2020, 2, 29), QTime(13, 5, 9))), "", "29/02/2020 13:05:09"},
        {QVariant(QTime(8, 30)), "", "08:30:00"},
        {QVariant(QStringLiteral("texto")), "#,0.00", "texto"},
        {QVariant(), "#,0.00", ""},
        // Dates and times through a picture.
        {QVariant(QDate(2024, 2, 29)), "dd/mm/yyyy", "29/02/2024"},
        {QVariant(QDate(2021, 1, 2)), "d/m/yy", "2/1/21"},
        {QVariant(QDate(2021, 1, 2)), "ddddd", "02/01/2021"},
        {QVariant(QDate(2021, 3, 5)), "dddddd", "sexta-feira, 5 de março de 2021"},
        {QVariant(QDate(2021, 3, 6)), "ddd, d mmm", "sáb, 6 mar"},
        {QVariant(QDate(2021, 3, 6)), "mmmm 'de' yyyy", "março de 2021"},
        {QVariant(QDateTime(QDate(2021, 3, 4), QTime(5, 6))), "dd/mm/yyyy hh:mm", "04/03/2021 05:06"},
        {QVariant(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 8))), "hh:nn:ss.zzz 'em' mm", "05:06:07.008 em 03"},
        {QVariant(QTime(17, 45)), "h:nn", "17:45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << valueText(c.value).toStdString() << " with " << c.format;
}

TEST(Format, MachineLocaleDoesNotChangeSeparatorsOrNames) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("#,0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(longDate(QDate(2023, 12, 31)), QStringLiteral("domingo, 31 de dezembro de 2023"));
    EXPECT_EQ(valueText(1234.5), QStringLiteral("1234,5"));
    QLocale::setDefault(saved);
}

// NaN and infinity have no amount to show: the error names the format.
TEST(Format, NotANumberIsRefusedNamingTheFormat) {
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        try {
            formatNumber(v, QStringLiteral("#,0.00"));
            ADD_FAILURE() << v << " was formatted";
        } catch (const ConvertError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("'#,0.00'"))) << e.message().toStdString();
        }
    }
}

TEST(Format, BlankWhenZeroTest) {
    EXPECT_TRUE(isZero(dec(0, 2)));
    EXPECT_TRUE(isZero(0.0));
    EXPECT_TRUE(isZero(0));
    EXPECT_FALSE(isZero(dec(1, 2)));
    EXPECT_FALSE(isZero(QVariant()));
    EXPECT_FALSE(isZero(QStringLiteral("0")));
    EXPECT_EQ(formatDate(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
}

}  // namespace
