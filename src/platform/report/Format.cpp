#include "platform/report/Format.h"

#include "platform/db/Decimal.h"

#include <QRegularExpression>
#include <QStringList>

namespace marovia::report {
namespace {

using db::Decimal;

const char* const kMonthNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                   "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kDayNames[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira",   "sábado",      "domingo"};

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Literal text of a picture with its quotes removed.
QString literal(const QString& text) {
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
            continue;
        }
        if (!quote.isNull() && c == quote) {
            quote = QChar();
            continue;
        }
        out += c;
    }
    return out;
}

// Splits a format into its sections, leaving ";" inside quotes alone.
QStringList sections(const QString& format) {
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) quote = c;
        else if (!quote.isNull() && c == quote) quote = QChar();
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
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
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
    // A leading "," or "." that belongs to the picture (",0.00") starts it.
    while (first > 0 && isPlaceholder(section[first - 1])) --first;
    p.prefix = literal(section.left(first));
    p.suffix = literal(section.mid(last + 1));
    bool inDecimals = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.')) inDecimals = true;
        else if (c == QLatin1Char(',') && !inDecimals) p.grouping = true;
        else if (c == QLatin1Char('0')) {
            if (inDecimals) p.minDec = ++p.maxDec;
            else ++p.minInt;
        } else if (c == QLatin1Char('#') && inDecimals) {
            ++p.maxDec;
        }
    }
    return p;
}

// The magnitude of an already rounded value drawn with a picture.
QString draw(const Decimal& magnitude, const Picture& p) {
    QString digits = QString::number(magnitude.units());
    const int scale = magnitude.scale();
    if (digits.size() <= scale) digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
    QString intPart = digits.left(digits.size() - scale);
    QString decPart = digits.right(scale);
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    intPart.remove(QRegularExpression(QStringLiteral("^0+")));
    if (intPart.size() < p.minInt) intPart = QString(p.minInt - intPart.size(), QLatin1Char('0')) + intPart;
    if (p.grouping) {
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
    }
    QString out = p.prefix + intPart;
    if (!decPart.isEmpty()) out += QLatin1Char(',') + decPart;
    return out + p.suffix;
}

bool toDecimal(const QVariant& value, int scale, Decimal* out) {
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        *out = value.value<Decimal>().rescaled(scale);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        *out = Decimal(value.toLongLong(), 0).rescaled(scale);
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        *out = Decimal::fromDouble(value.toDouble(), scale);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool isZero(const QVariant& value) {
    if (value.isNull()) return false;
    Decimal d;
    if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>().units() == 0;
    if (!toDecimal(value, 0, &d)) return false;
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ? value.toDouble() == 0.0
                                                                                        : d.units() == 0;
}

QString formatNumber(const QVariant& value, const QString& format) {
    if (value.isNull()) return {};
    const QStringList parts = sections(format);
    const Picture positive = parsePicture(parts.value(0));
    Decimal rounded;
    if (!toDecimal(value, positive.maxDec, &rounded)) return value.toString();
    if (rounded.units() == 0 && parts.size() >= 3) return draw(Decimal(0, positive.maxDec), parsePicture(parts[2]));
    if (rounded.units() < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        const Picture negative = parsePicture(parts[1]);
        Decimal r;
        toDecimal(value, negative.maxDec, &r);
        if (r.units() != 0) return draw(Decimal(-r.units(), r.scale()), negative);
        return draw(r, positive);
    }
    if (rounded.units() < 0) return QLatin1Char('-') + draw(Decimal(-rounded.units(), rounded.scale()), positive);
    return draw(rounded, positive);
}

QString longDate(const QDate& date) {
    return formatDate(date, QStringLiteral("dddddd"));
}

QString formatDate(const QDate& date, const QString& format) {
    if (!date.isValid()) return {};
    QString out;
    int i = 0;
    const int n = format.size();
    auto run = [&](QChar c) {
        int k = 0;
        while (i + k < n && format[i + k].toLower() == c) ++k;
        return k;
    };
    while (i < n) {
        const QChar c = format[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        int k = 0;
        if (c == QLatin1Char('d')) {
            k = run(c);
            if (k >= 6) out += formatDate(date, QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"));
            else if (k == 5) out += formatDate(date, QStringLiteral("dd/mm/yyyy"));
            else if (k >= 3) out += QString::fromUtf8(kDayNames[date.dayOfWeek() - 1]);
            else out += k == 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
            i += std::min(k, 6);
            continue;
        }
        if (c == QLatin1Char('m')) {
            k = run(c);
            if (k >= 3) out += QString::fromUtf8(kMonthNames[date.month() - 1]);
            else out += k == 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
            i += k;
            continue;
        }
        if (c == QLatin1Char('y')) {
            k = run(c);
            out += k <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(date.year());
            i += k;
            continue;
        }
        out += format[i++];
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QDateTime:
        return formatDate(value.toDateTime().date(), format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    if (format.isEmpty()) {
        if (value.metaType() == QMetaType::fromType<db::Decimal>()) return value.value<db::Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
        if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        return value.toString();
    }
    return formatNumber(value, format);
}

}  // namespace marovia::report
