#include "platform/format/Format.h"

#include "platform/Error.h"

#include <QStringList>

#include <cmath>

namespace marovia::format {
namespace {

using db::Decimal;

const char* const kMonthNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                   "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kShortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
const char* const kDayNames[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira",   "sábado",      "domingo"};
const char* const kShortDayNames[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// "1234.50" without trailing zeros and with a comma: "1234,5"; "-0" is "0".
QString plainNumber(QString s) {
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Literal text of a picture with its quotes removed.
QString literal(const QString& text) {
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (quote.isNull() && isQuote(c)) {
            quote = c;
        } else if (!quote.isNull() && c == quote) {
            quote = QChar();
        } else {
            out += c;
        }
    }
    return out;
}

// Splits a picture into its sections, leaving ";" inside quotes alone.
QStringList sections(const QString& format) {
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (quote.isNull() && isQuote(c))
            quote = c;
        else if (!quote.isNull() && c == quote)
            quote = QChar();
        if (quote.isNull() && c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

struct Picture {
    QString prefix, suffix;
    bool hasDigits = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
};

Picture parsePicture(const QString& section) {
    Picture p;
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quote.isNull() && isQuote(c)) {
            quote = c;
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = literal(section);
        return p;
    }
    p.hasDigits = true;
    // A leading "," or "." that belongs to the picture (",0.00") starts it.
    while (first > 0 && (section[first - 1] == QLatin1Char(',') || section[first - 1] == QLatin1Char('.'))) --first;
    p.prefix = literal(section.left(first));
    p.suffix = literal(section.mid(last + 1));
    bool inDecimals = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.'))
            inDecimals = true;
        else if (c == QLatin1Char(',') && !inDecimals)
            p.grouping = true;
        else if (c == QLatin1Char('0')) {
            if (inDecimals)
                p.minDec = ++p.maxDec;
            else
                ++p.minInt;
        } else if (c == QLatin1Char('#') && inDecimals) {
            ++p.maxDec;
        }
    }
    return p;
}

// A number rounded for a picture, as its sign and the digits of its
// magnitude ("1234.5"); the decimals never exceed what the picture shows.
struct Rounded {
    bool negative = false;
    QString digits;
    bool isZero() const {
        for (QChar c : digits)
            if (c != QLatin1Char('0') && c != QLatin1Char('.')) return false;
        return true;
    }
};

Rounded fromText(const QString& signedDigits) {
    Rounded r;
    r.negative = signedDigits.startsWith(QLatin1Char('-'));
    r.digits = r.negative ? signedDigits.mid(1) : signedDigits;
    if (r.isZero()) r.negative = false;
    return r;
}

Rounded roundFor(const Decimal& value, int maxDec) {
    // Only ever scale down: a picture with more decimals than the amount
    // carries gets zeros drawn, not a wider (and overflowing) amount.
    return fromText((value.scale() > maxDec ? value.rescaled(maxDec) : value).toString());
}

Rounded roundFor(double value, int maxDec) {
    const int scale = std::min(maxDec, Decimal::kMaxScale);
    // Amounts that fit are rounded as written (2.675 gives 2.68); larger ones
    // are beyond a double's own precision and print its exact value.
    if (std::fabs(value) * std::pow(10.0, scale) < 9e18) return roundFor(Decimal::fromDouble(value, scale), maxDec);
    return fromText(QString::number(value, 'f', scale));
}

bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

bool isFloat(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isDecimal(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<Decimal>();
}

Rounded roundVariant(const QVariant& value, int maxDec) {
    if (isDecimal(value)) return roundFor(value.value<Decimal>(), maxDec);
    if (isFloat(value)) return roundFor(value.toDouble(), maxDec);
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return fromText(QString::number(value.toULongLong()));
    return fromText(QString::number(value.toLongLong()));
}

QString draw(const Rounded& r, const Picture& p) {
    if (!p.hasDigits) return p.prefix;
    const int point = r.digits.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? r.digits : r.digits.left(point);
    QString decPart = point < 0 ? QString() : r.digits.mid(point + 1);
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    if (decPart.size() < p.minDec) decPart += QString(p.minDec - decPart.size(), QLatin1Char('0'));
    int zeros = 0;
    while (zeros < intPart.size() && intPart[zeros] == QLatin1Char('0')) ++zeros;
    intPart.remove(0, zeros);
    if (intPart.size() < p.minInt) intPart.prepend(QString(p.minInt - intPart.size(), QLatin1Char('0')));
    if (p.grouping)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
    QString out = p.prefix + intPart;
    if (!decPart.isEmpty()) out += QLatin1Char(',') + decPart;
    return out + p.suffix;
}

QString formatNumeric(const QVariant& value, const QString& format) {
    if (isFloat(value) && !std::isfinite(value.toDouble()))
        throw ConvertError(
            QStringLiteral("'%1' cannot be shown with the format '%2'").arg(value.toDouble()).arg(format));
    const QStringList parts = sections(format);
    const Picture positive = parsePicture(parts.value(0));
    const auto zero = [&](const Picture& fallback) {
        const Picture z = parts.size() >= 3 && !parts[2].isEmpty() ? parsePicture(parts[2]) : fallback;
        return draw(Rounded{false, QStringLiteral("0")}, z);
    };
    try {
        const Rounded r = roundVariant(value, positive.maxDec);
        if (r.isZero()) return zero(positive);
        if (!r.negative) return draw(r, positive);
        if (parts.size() < 2 || parts[1].isEmpty()) return QLatin1Char('-') + draw(r, positive);
        const Picture negative = parsePicture(parts[1]);
        const Rounded n = roundVariant(value, negative.maxDec);
        return n.isZero() ? zero(positive) : draw(n, negative);
    } catch (const ConvertError& e) {
        throw ConvertError(QStringLiteral("%1 (format '%2')").arg(e.message(), format));
    }
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (isDecimal(value)) return plainNumber(value.value<Decimal>().toString());
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits, as the platform's float text.
            return plainNumber(QString::number(value.toDouble(), 'g', 15));
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return value.toString();
    }
}

QString formatNumber(const db::Decimal& value, const QString& format) {
    return formatNumeric(QVariant::fromValue(value), format);
}

QString formatNumber(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (!isDecimal(value) && !isFloat(value) && !isInteger(value)) return value.toString();
    return formatNumeric(value, format);
}

QString formatDateTime(const QDateTime& value, const QString& format) {
    if (!value.date().isValid()) return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    const int n = format.size();
    for (int i = 0; i < n;) {
        const QChar c = format[i].toLower();
        if (isQuote(c)) {
            const int end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        int run = 1;
        while (i + run < n && format[i + run].toLower() == c) ++run;
        if (c == QLatin1Char('d')) {
            run = std::min(run, 6);
            if (run == 6)
                out += formatDateTime(value, QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"));
            else if (run == 5)
                out += formatDateTime(value, QStringLiteral("dd/mm/yyyy"));
            else if (run == 4)
                out += QString::fromUtf8(kDayNames[date.dayOfWeek() - 1]);
            else if (run == 3)
                out += QString::fromUtf8(kShortDayNames[date.dayOfWeek() - 1]);
            else
                out += run == 2 ? twoDigits(date.day()) : QString::number(date.day());
        } else if (c == QLatin1Char('m') && !afterHour) {
            run = std::min(run, 4);
            if (run == 4)
                out += QString::fromUtf8(kMonthNames[date.month() - 1]);
            else if (run == 3)
                out += QString::fromUtf8(kShortMonthNames[date.month() - 1]);
            else
                out += run == 2 ? twoDigits(date.month()) : QString::number(date.month());
        } else if (c == QLatin1Char('m') || c == QLatin1Char('n')) {
            run = std::min(run, 2);
            out += run == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            afterHour = false;
        } else if (c == QLatin1Char('y')) {
            out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
        } else if (c == QLatin1Char('h')) {
            run = std::min(run, 2);
            out += run == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            afterHour = true;
        } else if (c == QLatin1Char('s')) {
            run = std::min(run, 2);
            out += run == 2 ? twoDigits(time.second()) : QString::number(time.second());
        } else if (c == QLatin1Char('z')) {
            out += run >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                            : QString::number(time.msec());
            run = std::min(run, 3);
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString formatDate(const QDate& date, const QString& format) {
    return formatDateTime(QDateTime(date, QTime(0, 0)), format);
}

QString longDate(const QDate& date) {
    return formatDate(date, QStringLiteral("dddddd"));
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return valueText(value);
    switch (value.typeId()) {
        case QMetaType::QDate:
            return formatDate(value.toDate(), format);
        case QMetaType::QDateTime:
            return formatDateTime(value.toDateTime(), format);
        case QMetaType::QTime:
            return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), format);
        default:
            break;
    }
    if (isDecimal(value) || isFloat(value) || isInteger(value)) return formatNumeric(value, format);
    return valueText(value);
}

bool isZero(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    if (isDecimal(value)) return value.value<Decimal>().isZero();
    if (isFloat(value)) return value.toDouble() == 0.0;
    return isInteger(value) && value.toLongLong() == 0;
}

}  // namespace marovia::format
