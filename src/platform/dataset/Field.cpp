#include "platform/dataset/Field.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

#include <cmath>

namespace marovia::dataset {

using db::FieldType;

namespace {

// Text with a NUL would be cut where it reaches the database or a file name.
void refuseNul(const QString& text, const QString& field) {
    if (text.contains(QChar(0)))
        throw ConvertError(
            QStringLiteral("O campo %1 contém um caractere nulo (código 0), que não é aceito.").arg(field));
}

QString decimalText(const db::Decimal& d) {
    QString s = d.toString();
    if (d.scale() > 0) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Accepts either separator for the decimals, as typed or as read from a file.
bool parseDouble(const QString& text, double* out) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok && std::isfinite(*out);
}

bool parseLong(const QString& text, qlonglong* out) {
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"d/M/yyyy", "d/M/yy", "yyyy-MM-dd", "yyyyMMdd"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            if (QLatin1String(f) == QLatin1String("d/M/yy")) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime parseTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
        const QTime v = QTime::fromString(t, QLatin1String(f));
        if (v.isValid()) return v;
    }
    return {};
}

QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    const QDate d = parseDate(blank < 0 ? t : t.left(blank));
    if (!d.isValid()) return {};
    if (blank < 0) return QDateTime(d, QTime(0, 0));
    const QTime tm = parseTime(t.mid(blank + 1));
    return tm.isValid() ? QDateTime(d, tm) : QDateTime();
}

[[noreturn]] void invalidForField(const QString& text, const char* what, const QString& field) {
    throw DatabaseError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                            .arg(text, QLatin1String(what), field));
}

}  // namespace

QString variantToText(const QVariant& v, FieldType type) {
    if (!v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return decimalText(v.value<db::Decimal>());
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return type == FieldType::Memo ? QString::fromUtf8(v.toByteArray()) : QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

QString formatNumber(const db::Decimal& value, const QString& format) {
    const QStringList sections = format.split(QLatin1Char(';'));
    QString section = sections.value(0);
    db::Decimal v = value;
    bool minus = value < db::Decimal();
    if (minus && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        v = db::Decimal() - value;
        minus = false;
    } else if (value == db::Decimal() && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (minus) {
        v = db::Decimal() - value;
    }

    // Split the section into literal prefix, digit pattern and literal suffix.
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool grouping = false, seenPoint = false, seenDigit = false, done = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = section.indexOf(c, i + 1);
            const QString lit = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            (seenDigit ? suffix : prefix) += lit;
            if (seenDigit) done = true;
            i = end < 0 ? section.size() : end;
            continue;
        }
        const bool placeholder = c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
                                 c == QLatin1Char('.');
        if (!placeholder || done) {
            (seenDigit ? suffix : prefix) += c;
            if (seenDigit) done = true;
            continue;
        }
        seenDigit = true;
        if (c == QLatin1Char('.')) seenPoint = true;
        else if (c == QLatin1Char(',')) grouping = grouping || !seenPoint;
        else if (seenPoint) {
            ++maxDec;
            if (c == QLatin1Char('0')) minDec = maxDec;
        } else if (c == QLatin1Char('0')) ++minInt;
    }
    if (!seenDigit) return prefix;

    const QString digits = v.rescaled(maxDec).toString();
    const int point = digits.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? digits : digits.left(point);
    QString decPart = point < 0 ? QString() : digits.mid(point + 1);
    while (decPart.size() > minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend(QLatin1Char('0'));
    if (grouping)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
    QString text = intPart;
    if (!decPart.isEmpty()) text += QLatin1Char(',') + decPart;
    return (minus ? QStringLiteral("-") : QString()) + prefix + text + suffix;
}

QString formatDateTime(const QDateTime& value, const QString& format) {
    // Translate the platform's tokens (mm after hh means minutes, nn minutes)
    // into Qt's, quoting everything else.
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c) ++run;
        const QString token(run, c);
        if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s') || c == QLatin1Char('z')) {
            out += c == QLatin1Char('y') && run == 2 ? QStringLiteral("yy") : token;
        } else if (c == QLatin1Char('m')) {
            out += afterHour ? token : QString(run, QLatin1Char('M'));
            afterHour = false;
        } else if (c == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
        } else if (c == QLatin1Char('h')) {
            out += QString(run, QLatin1Char('H'));
            afterHour = true;
        } else {
            out += QLatin1Char('\'') + format.mid(i, run).replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
        }
        i += run;
    }
    return value.toString(out);
}

QVariant Field::value() const {
    return dataSet_->activeValues().value(index_);
}

QVariant Field::oldValue() const {
    const Record* r = dataSet_->activeRecord();
    if (r && (r->status == UpdateStatus::Modified || r->status == UpdateStatus::Deleted) &&
        index_ < r->original.size())
        return r->original[index_];
    return r ? r->values.value(index_) : QVariant();
}

QString Field::asString() const {
    return variantToText(value(), def_.type);
}

int Field::asInteger() const {
    return int(asLargeInt());
}

qlonglong Field::asLargeInt() const {
    const QVariant v = value();
    if (!v.isValid()) return 0;
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>().rescaled(0).units();
    if (v.typeId() == QMetaType::Double) return qlonglong(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        qlonglong n = 0;
        if (!parseLong(v.toString(), &n))
            throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
    return v.toLongLong();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (!v.isValid()) return 0;
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>().toDouble();
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!parseDouble(v.toString(), &d))
            throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

db::Decimal Field::asDecimal() const {
    const QVariant v = value();
    if (!v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>();
    if (v.typeId() == QMetaType::Double) return db::Decimal::fromDouble(v.toDouble(), 4);
    if (v.typeId() == QMetaType::QString) return db::Decimal::fromString(v.toString());
    return db::Decimal(v.toLongLong(), 0);
}

QDate Field::asDate() const {
    return asDateTime().date();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
    const QString text = v.toString();
    const QDateTime dt = parseDateTime(text);
    if (!dt.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return dt;
}

bool Field::asBoolean() const {
    const QVariant v = value();
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T")) return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("F")) return false;
        throw ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(v.toString()));
    }
    return v.toBool();
}

QString Field::displayTextOf(const QVariant& v) const {
    if (!v.isValid()) return {};
    if (def_.displayFormat.isEmpty()) return variantToText(v, def_.type);
    switch (def_.type) {
    case FieldType::Decimal:
        return formatNumber(v.value<db::Decimal>(), def_.displayFormat);
    case FieldType::Float: {
        // Enough places for any mask, then the mask rounds.
        return formatNumber(db::Decimal::fromDouble(v.toDouble(), 9), def_.displayFormat);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return formatNumber(db::Decimal(v.toLongLong(), 0), def_.displayFormat);
    case FieldType::Date:
        return formatDateTime(QDateTime(v.toDate(), QTime(0, 0)), def_.displayFormat);
    case FieldType::Time:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), v.toTime()), def_.displayFormat);
    case FieldType::DateTime:
        return formatDateTime(v.toDateTime(), def_.displayFormat);
    default:
        return variantToText(v, def_.type);
    }
}

QVariant Field::coerce(const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const bool isDec = v.metaType() == QMetaType::fromType<db::Decimal>();
    const QString text = isText ? v.toString() : QString();
    switch (def_.type) {
    case FieldType::String: {
        QString s = isText ? text : variantToText(v, FieldType::String);
        refuseNul(s, def_.name);
        // A dataset that writes to the database keeps the whole text, so the
        // apply refuses what the column cannot hold instead of storing a cut
        // value; one that lives in memory and in packets cuts it to its width.
        const bool writesToDatabase = dataSet_ && dataSet_->provider();
        if (def_.size > 0 && s.size() > def_.size && !writesToDatabase) s.truncate(def_.size);
        return s;
    }
    case FieldType::Memo:
        refuseNul(isText ? text : QString(), def_.name);
        return isText ? text : variantToText(v, FieldType::Memo);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qlonglong n = 0;
        if (isText) {
            if (!parseLong(text, &n)) invalidForField(text, "integer", def_.name);
        } else if (isDec) {
            n = v.value<db::Decimal>().rescaled(0).units();
        } else if (v.typeId() == QMetaType::Double) {
            n = qlonglong(std::llround(v.toDouble()));
        } else {
            n = v.toLongLong();
        }
        if (def_.type == FieldType::LargeInt) return n;
        return int(n);
    }
    case FieldType::Float: {
        if (isDec) return v.value<db::Decimal>().toDouble();
        if (!isText) return v.toDouble();
        double d = 0;
        if (!parseDouble(text, &d)) invalidForField(text, "floating point", def_.name);
        return d;
    }
    case FieldType::Decimal: {
        db::Decimal d;
        if (isDec) d = v.value<db::Decimal>();
        else if (v.typeId() == QMetaType::Double) d = db::Decimal::fromDouble(v.toDouble(), def_.scale);
        else if (isText) {
            try {
                d = db::Decimal::fromString(text);
            } catch (const ConvertError&) {
                invalidForField(text, "floating point", def_.name);
            }
        } else d = db::Decimal(v.toLongLong(), 0);
        return QVariant::fromValue(d.rescaled(def_.scale));
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        if (!isText) return v.toDate();
        const QDate d = parseDate(text);
        if (!d.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
        return d;
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
        if (!isText) return v.toTime();
        const QTime t = parseTime(text);
        if (!t.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
        return t;
    }
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (!isText) return v.toDateTime();
        const QDateTime dt = parseDateTime(text);
        if (!dt.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return dt;
    }
    case FieldType::Boolean: {
        if (!isText) return v.toBool();
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T")) return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("F")) return false;
        invalidForField(text, "boolean", def_.name);
    }
    case FieldType::Blob:
        return isText ? text.toUtf8() : v.toByteArray();
    case FieldType::Unknown:
        return v;
    }
    return v;
}

void Field::setValue(const QVariant& v) {
    if (def_.readOnly && dataSet_->state() != DataSetState::CalcFields)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(displayLabel()));
    dataSet_->setActiveValue(index_, coerce(v));
}

}  // namespace marovia::dataset
