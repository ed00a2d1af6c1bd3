#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace marovia::report {

// Display formats of amounts and dates, always with the Brazilian separators
// ("." for thousands, "," for decimals) whatever the machine's locale, so a
// report and a grid print the same text on every machine.
//
// Number formats follow the usual picture syntax: up to three sections
// separated by ";" (positive; negative; zero). "0" is a required digit, "#" an
// optional one, a "," anywhere in the integer part turns on thousands
// grouping, "." starts the decimals. Text before the first and after the last
// placeholder is copied (quotes around it are dropped). A negative value
// printed by a single-section format gets a leading "-"; a negative section
// prints the magnitude with its own literals, as in "#,0.00;(#,0.00)".
// Rounding is half away from zero; a value that rounds to zero is zero.
QString formatNumber(const QVariant& value, const QString& format);

// Date pictures: d, dd, dddd (day name), ddddd ("dd/mm/yyyy"), dddddd (the
// long date), m, mm, mmmm (month name), yy, yyyy; other characters and quoted
// text are copied.
QString formatDate(const QDate& date, const QString& format);

// "sexta-feira, 15 de janeiro de 2021".
QString longDate(const QDate& date);

// A value as a report prints it: numbers and dates through the format (dates
// default to "dd/mm/yyyy"), text unchanged, null as empty.
QString formatValue(const QVariant& value, const QString& format);

// True for a numeric value equal to zero (Decimal, integer or floating point).
bool isZero(const QVariant& value);

}  // namespace marovia::report
