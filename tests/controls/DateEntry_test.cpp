/*
 * Checks the date-entry helpers against a fixed today: conversion between QDate and day numbers,
 * turning half-typed text into the padded day/month/year form with an optional two-digit-year
 * window, emptiness and validity, decoding, completing missing or out-of-range parts, and display
 * formats. Every helper gets its today and settings through DateEntryRules or an explicit date, so
 * results do not depend on the real clock.
 */
#include "controls/DateEntry.h"
#include "KitApp.h"

#include <gtest/gtest.h>

namespace {

// Sets only the fields the tests vary; the separator keeps its default, which the expectations
// show is '/'.
DateEntryRules rulesOn(QDate today, int overCentury = 0, bool century = true) {
    DateEntryRules rules;
    rules.today = today;
    rules.overCentury = overCentury;
    rules.century = century;
    return rules;
}

const QDate kToday(2021, 6, 15);

TEST(DateEntry, dayNumbers) {
    // Day numbers count from zero at the first date here, so 1 January 1900 is 2. DaysToDate drops
    // the fraction, so 44197.75 is still the same day. The smallest date maps just above
    // EmptyDate.
    EXPECT_EQ(DateToDays(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DateToDays(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(DateToDays(QDate(2021, 1, 1)), 44197);
    EXPECT_EQ(DateToDays(QDate(1, 1, 1)), EmptyDate + 1);
    EXPECT_EQ(DaysToDate(44197.75), QDate(2021, 1, 1));
    EXPECT_EQ(DaysToDate(DateToDays(QDate(1945, 3, 5))), QDate(1945, 3, 5));
}

TEST(DateEntry, normalization) {
    struct Case {
        const char* text;
        int overCentury;
        const char* normalized;
    };
    // Non-digits and mask blanks are dropped, day and month keep their last two digits, and an
    // absent year becomes 0000. With a window of 30, years 95 and 45 go to the previous century
    // and 25 stays in this one, while with no window 95 becomes 2095.
    const Case cases[] = {
        {"1/2/21", 0, "01/02/2021"},      {"1/2/95", 30, "01/02/1995"},
        {"1/2/25", 30, "01/02/2025"},     {"1/2/5", 0, "01/02/2025"},
        {"1/2/5", 30, "01/02/2025"},  // one digit above the window still is this century
        {"1/2/95", 0, "01/02/2095"},  // no window
        {"5/3/45", 30, "05/03/1945"},     {"1/2/995", 30, "01/02/2995"},  // three digits are not a two-digit year
        {"1/2/", 0, "01/02/0000"},        {"", 0, "00/00/0000"},
        {"__/__/____", 0, "00/00/0000"},  {"5_/3_/21__", 0, "05/03/2021"},  // blanks of a half-typed mask
        {"  /  /2021", 0, "00/00/2021"},  {"123/4/2021", 0, "23/04/2021"},  // day and month keep their last two digits
        {"1a/0b2/2021", 0, "01/02/2021"}, {"31/12/1999", 30, "31/12/1999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeDateText(QString::fromUtf8(c.text), rulesOn(kToday, c.overCentury)),
                  QString::fromUtf8(c.normalized))
            << c.text << " window " << c.overCentury;
    }
    DateEntryRules dotted = rulesOn(kToday);
    dotted.separator = u'.';
    EXPECT_EQ(NormalizeDateText(QStringLiteral("1.2.21"), dotted), QStringLiteral("01.02.2021"));
    // With '.' as separator the slashes do not split anything, so the whole text is read as one
    // day field and keeps its last two digits, 21.
    EXPECT_EQ(NormalizeDateText(QStringLiteral("1/2/21"), dotted), QStringLiteral("21.00.0000"));
}

TEST(DateEntry, emptinessAndValidity) {
    struct Case {
        const char* text;
        bool empty;
        bool valid;
    };
    // Empty means only zeros or blanks, whatever the length. Valid needs a real calendar day and a
    // year of at least 1.
    const Case cases[] = {
        {"", true, false},
        {"00/00/0000", true, false},
        {"  /  /    ", true, false},
        {"0/00/000", true, false},
        {"31/02/2021", false, false},
        {"28/02/2021", false, true},
        {"29/02/2024", false, true},
        {"29/02/1900", false, false},  // 1900 is not a leap year
        {"29/02/2000", false, true},   // 2000 is
        {"30/04/2021", false, true},
        {"31/04/2021", false, false},
        {"31/12/2021", false, true},
        {"00/01/2021", false, false},
        {"01/00/2021", false, false},
        {"01/13/2021", false, false},
        {"01/01/0000", false, false},
        {"01/01/0001", false, true},
        {"01/02/21", false, true},  // eight characters: this century
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsEmptyDateText(text), c.empty) << c.text;
        EXPECT_EQ(IsValidDateText(text, kToday), c.valid) << c.text;
    }
}

TEST(DateEntry, decodingAndConversion) {
    const DateParts p = DecodeDateText(QStringLiteral("05/03/21"), kToday);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.year, 2021);
    EXPECT_EQ(DecodeDateText(QStringLiteral("05/03/1945"), kToday).year, 1945);
    // Ten characters means a four-character year, so the padded "  21" stays year 21 instead of
    // being moved into this century as the eight-character "05/03/21" is.
    EXPECT_EQ(DecodeDateText(QStringLiteral(" 5/ 3/  21"), kToday).year, 21);

    EXPECT_EQ(TextToDate(QStringLiteral("01/01/2021"), kToday), 44197);
    EXPECT_EQ(TextToDate(QStringLiteral("01/01/21"), kToday), 44197);
    // Both an empty text and an impossible date convert to EmptyDate.
    EXPECT_EQ(TextToDate(QStringLiteral("00/00/0000"), kToday), EmptyDate);
    EXPECT_EQ(TextToDate(QStringLiteral("31/02/2021"), kToday), EmptyDate);
    EXPECT_EQ(TextToDate(QString(), kToday), EmptyDate);
}

TEST(DateEntry, completion) {
    struct Case {
        const char* text;
        QDate today;
        const char* completed;
    };
    // Day and month beyond their range are clamped to the largest allowed value, and zero parts
    // take today's day, month or year. Today's day is clamped to the target month's length, so the
    // 31st becomes 28 in February.
    const Case cases[] = {
        {"45/13/2021", kToday, "31/12/2021"},
        {"31/02/2021", kToday, "28/02/2021"},
        {"31/02/2024", kToday, "29/02/2024"},
        {"00/00/2021", kToday, "15/06/2021"},
        {"00/00/2019", kToday, "15/06/2019"},
        {"10/00/0000", kToday, "10/06/2021"},
        {"00/00/0000", kToday, "15/06/2021"},
        {"00/02/2021", QDate(2021, 3, 31), "28/02/2021"},  // today's day clamped to February
        {"00/04/2021", QDate(2021, 3, 31), "30/04/2021"},
        {"05/03/2021", kToday, "05/03/2021"},  // a valid date only gets its format
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompleteDateText(QString::fromUtf8(c.text), rulesOn(c.today)), QString::fromUtf8(c.completed))
            << c.text;
    }
    // With century off, the completed date is written with a two-digit year.
    EXPECT_EQ(CompleteDateText(QStringLiteral("45/13/2021"), rulesOn(kToday, 0, false)), QStringLiteral("31/12/21"));
}

TEST(DateEntry, formats) {
    const DateEntryRules four = rulesOn(kToday);
    const DateEntryRules two = rulesOn(kToday, 0, false);
    EXPECT_EQ(DateDisplayFormat(four), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DateDisplayFormat(two), QStringLiteral("dd/mm/yy"));
    // EmptyDate formats as all zeros in either width, and the fraction of a day number is ignored.
    EXPECT_EQ(FormatDate(EmptyDate, four), QStringLiteral("00/00/0000"));
    EXPECT_EQ(FormatDate(EmptyDate, two), QStringLiteral("00/00/00"));
    EXPECT_EQ(FormatDate(44197.5, four), QStringLiteral("01/01/2021"));
    EXPECT_EQ(FormatDate(DateToDays(QDate(1945, 3, 5)), two), QStringLiteral("05/03/45"));
}

}  // namespace
