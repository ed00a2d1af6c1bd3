#include "controls/DateEntry.h"

#include <QLocale>

#include <cmath>

namespace {

// Day 0 of the day numbers, 30 December 1899.
constexpr qint64 kDayZeroJulian = 2415019;

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int partNumber(const QString& text, int from, int count) {
    QString part = text.mid(from, count);
    part.remove(u' ');
    return part.toInt();
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString formatParts(const DateParts& p, const DateEntryRules& rules) {
    const QString year =
        rules.century ? QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0')) : twoDigits(p.year % 100);
    return twoDigits(p.day) + rules.separator + twoDigits(p.month) + rules.separator + year;
}

}  // namespace

double DateToDays(const QDate& date) {
    return double(date.toJulianDay() - kDayZeroJulian);
}

QDate DaysToDate(double days) {
    return QDate::fromJulianDay(qint64(std::trunc(days)) + kDayZeroJulian);
}

QChar DateSeparator() {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return c;
    }
    return u'/';
}

int DaysInMonth(int month, int year) {
    static const char kLengths[] = "312831303130313130313031";
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeap(year)) return 29;
    return (kLengths[2 * (month - 1)] - '0') * 10 + (kLengths[2 * (month - 1) + 1] - '0');
}

QString DateDisplayFormat(const DateEntryRules& rules) {
    const QString s(rules.separator);
    return QStringLiteral("dd") + s + QStringLiteral("mm") + s +
           (rules.century ? QStringLiteral("yyyy") : QStringLiteral("yy"));
}

QString FormatDate(double date, const DateEntryRules& rules) {
    if (date == EmptyDate) {
        const QString s(rules.separator);
        return QStringLiteral("00") + s + QStringLiteral("00") + s +
               (rules.century ? QStringLiteral("0000") : QStringLiteral("00"));
    }
    const QDate d = DaysToDate(date);
    return formatParts({d.day(), d.month(), d.year()}, rules);
}

QString NormalizeDateText(const QString& text, const DateEntryRules& rules) {
    const QChar s = rules.separator;
    QString kept;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == s) kept += c;
    }
    kept += s;
    kept += s;
    const QStringList parts = kept.split(s);
    const QString day = (QStringLiteral("00") + parts.at(0)).right(2);
    const QString month = (QStringLiteral("00") + parts.at(1)).right(2);
    QString year = parts.at(2);
    if (year.isEmpty()) year = QStringLiteral("0000");
    int y = rules.today.year();
    if (rules.overCentury != 0 && year.toInt() > rules.overCentury && year.size() < 3) y -= 100;
    if (year.size() < 4) year = QString::number(y).left(4 - year.size()) + year;
    return day + s + month + s + year;
}

DateParts DecodeDateText(const QString& text, const QDate& today) {
    DateParts p{partNumber(text, 0, 2), partNumber(text, 3, 2), partNumber(text, 6, 4)};
    if (text.size() == 8) p.year += today.year() / 100 * 100;
    return p;
}

bool IsEmptyDateText(const QString& text) {
    for (QChar c : text) {
        if (c >= u'1' && c <= u'9') return false;
    }
    return true;
}

bool IsValidDateText(const QString& text, const QDate& today) {
    const DateParts p = DecodeDateText(text, today);
    return p.day != 0 && p.month >= 1 && p.month <= 12 && p.year != 0 && p.day <= DaysInMonth(p.month, p.year);
}

double TextToDate(const QString& text, const QDate& today) {
    if (IsEmptyDateText(text) || !IsValidDateText(text, today)) return EmptyDate;
    const DateParts p = DecodeDateText(text, today);
    return DateToDays(QDate(p.year, p.month, p.day));
}

QString CompleteDateText(const QString& text, const DateEntryRules& rules) {
    DateParts p = DecodeDateText(text, rules.today);
    if (p.year == 0) p.year = rules.today.year();
    if (p.month == 0)
        p.month = rules.today.month();
    else if (p.month > 12)
        p.month = 12;
    // An empty day takes today's, clamped like a typed day: on the 31st an
    // entry for February must still give a day that February has.
    if (p.day == 0) p.day = rules.today.day();
    p.day = qMin(p.day, DaysInMonth(p.month, p.year));
    return formatParts(p, rules);
}
