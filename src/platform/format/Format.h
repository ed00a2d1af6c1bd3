#pragma once

#include "platform/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// How values read as text on a Brazilian machine: "." groups thousands, ","
// comes before the decimals, dates are dd/mm/yyyy and names are Portuguese,
// whatever the machine's locale. Grids, reports and the audit log all format
// through here, so the same amount reads the same everywhere.
namespace marovia::format {

// A value without a display format: "" for null, integers plain, decimals
// and floats with a comma and without trailing zeros ("1234,5", never "-0"),
// dates "dd/mm/yyyy", date-times with " hh:nn:ss" unless at midnight, times
// "hh:nn:ss", booleans "True"/"False".
QString valueText(const QVariant& value);

// Number pictures: up to three sections separated by ";" outside quotes
// (positive; negative; zero; an empty section falls back to the positive
// one). "0" is a required digit, "#" an optional one, a "," in the integer
// part turns on thousands grouping, "." starts the decimals. Text before the
// first and after the last placeholder is copied, quotes dropped; a section
// without placeholders prints its text only. A negative value under a single
// section gets a leading "-"; a negative section prints the magnitude with
// its own literals, as in "#,0.00;(#,0.00)". Rounding is half away from zero
// and a value that rounds to zero is zero. A picture may ask for more
// decimals than an amount can carry: the extra places are zeros.
//
// Null prints as "". NaN and infinity raise ConvertError naming the format.
QString formatNumber(const db::Decimal& value, const QString& format);
QString formatNumber(const QVariant& value, const QString& format);

// Date and time pictures: d, dd, ddd (short day name), dddd (day name),
// ddddd ("dd/mm/yyyy"), dddddd (the long date), m, mm, mmm, mmmm (month
// number, short and long name), yy, yyyy, h, hh, n, nn (minutes; m and mm
// right after an hour are minutes too), s, ss, zzz; quoted text and other
// characters are copied. An invalid date prints as "".
QString formatDateTime(const QDateTime& value, const QString& format);
QString formatDate(const QDate& date, const QString& format);

// "sexta-feira, 15 de janeiro de 2021".
QString longDate(const QDate& date);

// A value through a picture: numbers as formatNumber, dates and times as
// formatDateTime, anything else (and any value without a picture) as
// valueText.
QString formatValue(const QVariant& value, const QString& format);

// True for a numeric value equal to zero (Decimal, integer or floating point).
bool isZero(const QVariant& value);

}  // namespace marovia::format
