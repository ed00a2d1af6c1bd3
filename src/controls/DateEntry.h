#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The entry rules of the date edits, as plain functions of the text and of
// "today", so that they can be checked without a widget or a clock.
//
// Dates are day numbers as the accounting data keeps them: day 0 is
// 30 December 1899, a fraction is the time of day. EmptyDate, the day before
// 1 January of the year 1, is what no entry can produce and stands for "no date".

constexpr double EmptyDate = -693594;

double DateToDays(const QDate& date);
// The calendar day of a day number (its time fraction dropped).
QDate DaysToDate(double days);

// The machine's date separator, taken from the locale's short date format.
QChar DateSeparator();

// The settings of one edit that the rules depend on.
struct DateEntryRules {
    QChar separator = u'/';
    bool century = true;  // four-digit years
    int overCentury = 0;  // two-digit years above it belong to the last century; 0: none
    QDate today;
};

struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
};

// "dd/mm/yyyy" (or "dd/mm/yy" without century) with the rules' separator.
QString DateDisplayFormat(const DateEntryRules& rules);
// The date in the display format; the empty date gives "00/00/0000" ("00/00/00").
QString FormatDate(double date, const DateEntryRules& rules);
// Pads day and month, drops blanks and stray characters and completes the
// year from today's century (or the last one, by the OverCentury window).
QString NormalizeDateText(const QString& text, const DateEntryRules& rules);
// Day, month and year read from characters 1-2, 4-5 and 7-10. A text of
// exactly eight characters is a two-digit-year text: today's century is added.
DateParts DecodeDateText(const QString& text, const QDate& today);
// No digit from 1 to 9: a blank mask and "00/00/0000" are empty.
bool IsEmptyDateText(const QString& text);
bool IsValidDateText(const QString& text, const QDate& today);
// The date of a non-empty valid text, otherwise EmptyDate.
double TextToDate(const QString& text, const QDate& today);
// Fills what is missing from today and clamps what overflows, in the display format.
QString CompleteDateText(const QString& text, const DateEntryRules& rules);

int DaysInMonth(int month, int year);
