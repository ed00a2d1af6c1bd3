/*
 * Converts values between a field's stored type and what callers give or ask for. A field reads
 * and writes the owning dataset's active record by its index. The as* getters turn the stored
 * variant into the requested C++ type. coerce turns any input into the field's own type and
 * refuses what does not fit with ConvertError or DatabaseError. setValue checks the read-only rule
 * before storing the coerced value. The parse helpers accept comma or dot decimals and several
 * date and time layouts.
 */
#include "platform/dataset/Field.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Format.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace marovia::dataset {

using db::FieldType;

namespace {

// Text with a NUL would be cut where it reaches the database or a file name.
void refuseNul(const QString& text, const QString& field) {
    if (text.contains(QChar(0)))
        throw ConvertError(
            QStringLiteral("O campo %1 contém um caractere nulo (código 0), que não é aceito.").arg(field));
}

// Accepts either separator for the decimals, as typed or as read from a file.
bool parseDouble(const QString& text, double* out) {
    QString t = text.trimmed();
    // "1,5" becomes "1.5"; a value with both separators, such as "1.234,5", becomes "1.234.5" and
    // fails.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *out = t.toDouble(&ok);
    // A parse that gives infinity or NaN counts as a failure.
    return ok && std::isfinite(*out);
}

bool parseLong(const QString& text, qlonglong* out) {
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    // Layouts are tried in order and the first valid one wins.
    for (const char* f : {"d/M/yyyy", "d/M/yy", "yyyy-MM-dd", "yyyyMMdd"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            // Qt reads two-digit years in the 1900s, so "5/3/24" gives 1924 and adding 100 years
            // makes it 2024; every two-digit year lands in 2000 to 2099.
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
    // Date and time are split at the first blank: "5/3/2024 14:30" gives "5/3/2024" and "14:30".
    // With no blank the time is midnight; a bad time part makes the whole value invalid.
    const int blank = t.indexOf(QLatin1Char(' '));
    const QDate d = parseDate(blank < 0 ? t : t.left(blank));
    if (!d.isValid()) return {};
    if (blank < 0) return QDateTime(d, QTime(0, 0));
    const QTime tm = parseTime(t.mid(blank + 1));
    return tm.isValid() ? QDateTime(d, tm) : QDateTime();
}

[[noreturn]] void invalidForField(const QString& text, const char* what, const QString& field) {
    throw DatabaseError(
        QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(text, QLatin1String(what), field));
}

// The text of a value as the platform writes it; blobs as their bytes.
QString variantToText(const QVariant& v, FieldType type) {
    // Memo bytes are read as UTF-8; other bytes as Latin-1, one character per byte.
    if (v.typeId() == QMetaType::QByteArray)
        return type == FieldType::Memo ? QString::fromUtf8(v.toByteArray()) : QString::fromLatin1(v.toByteArray());
    return format::valueText(v);
}

}  // namespace

QVariant Field::value() const {
    // An index past the active values gives an invalid QVariant, read as null.
    return dataSet_->activeValues().value(index_);
}

QVariant Field::oldValue() const {
    const Record* r = dataSet_->activeRecord();
    // Originals are read only for Modified or Deleted records; otherwise the current values are
    // also the old ones.
    if (r && (r->status == UpdateStatus::Modified || r->status == UpdateStatus::Deleted) && index_ < r->original.size())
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
    // A Decimal is rescaled to no decimal places and its units taken as the integer.
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>().rescaled(0).units();
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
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
    // The Decimal is read at four decimal places.
    return db::Decimal::fromVariant(v, 4);
}

QDate Field::asDate() const {
    return asDateTime().date();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (!v.isValid()) return {};
    // A bare date gets midnight; a bare time is put on 30 Dec 1899, the same base day
    // displayTextOf uses for Time fields.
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
        // Case and surrounding blanks are ignored: " f " gives false, and "yes" throws.
        if (t == QLatin1String("TRUE") || t == QLatin1String("T")) return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("F")) return false;
        throw ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(v.toString()));
    }
    return v.toBool();
}

QString Field::displayTextOf(const QVariant& v) const {
    if (!v.isValid()) return {};
    // Without a display format, the value shows as the platform writes it.
    if (def_.displayFormat.isEmpty()) return variantToText(v, def_.type);
    switch (def_.type) {
        case FieldType::Decimal:
        case FieldType::Float:
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            return format::formatNumber(v, def_.displayFormat);
        case FieldType::Date:
            return format::formatDate(v.toDate(), def_.displayFormat);
        case FieldType::Time:
            return format::formatDateTime(QDateTime(QDate(1899, 12, 30), v.toTime()), def_.displayFormat);
        case FieldType::DateTime:
            return format::formatDateTime(v.toDateTime(), def_.displayFormat);
        default:
            return variantToText(v, def_.type);
    }
}

QVariant Field::coerce(const QVariant& v) const {
    // Null and invalid inputs both become an invalid QVariant, the field's empty value.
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
            // With size 10, "ABCDEFGHIJKL" is stored as "ABCDEFGHIJ" in a dataset without a
            // provider, but kept whole in one with a provider.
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
                // The negated test below also refuses NaN, since any comparison with NaN is false.
                const double d = v.toDouble();
                // 2^63 is exact in a double; anything at or past it does not fit.
                if (!(std::fabs(d) < 9223372036854775808.0))
                    invalidForField(format::valueText(v), "integer", def_.name);
                // 7.5 becomes 8.
                n = qlonglong(std::llround(d));
            } else {
                n = v.toLongLong();
            }
            // LargeInt keeps the full 64-bit value; SmallInt and Integer both go through the same
            // int range check.
            if (def_.type == FieldType::LargeInt) return n;
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                invalidForField(QString::number(n), "integer", def_.name);
            return int(n);
        }
        case FieldType::Float: {
            if (isDec) return v.value<db::Decimal>().toDouble();
            double d = 0;
            if (!isText) {
                d = v.toDouble();
                if (!std::isfinite(d)) invalidForField(format::valueText(v), "floating point", def_.name);
                return d;
            }
            if (!parseDouble(text, &d)) invalidForField(text, "floating point", def_.name);
            return d;
        }
        case FieldType::Decimal: {
            // Only text input is matched: an optional sign, then digits with an optional separator
            // and fraction, or a separator and digits. "12,50", "-.5" and "3." pass; "1e3" and
            // "1.234,5" are refused.
            static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+[.,]?\\d*|[.,]\\d+)\\s*$"));
            if (isText && !number.match(text).hasMatch()) invalidForField(text, "floating point", def_.name);
            try {
                // Rescaling after the conversion makes every stored amount carry exactly the
                // field's number of decimal places.
                return QVariant::fromValue(db::Decimal::fromVariant(v, def_.scale).rescaled(def_.scale));
            } catch (const ConvertError& e) {
                // Too many digits, NaN or infinity: refused, never stored as another amount.
                throw ConvertError(QStringLiteral("'%1' does not fit field '%2' (%3 decimal places): %4")
                                       .arg(isText ? text : format::valueText(v), def_.name)
                                       .arg(def_.scale)
                                       .arg(e.message()));
            }
        }
        case FieldType::Date: {
            // A date-time put into a Date field keeps only its date.
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
            if (!isText) return v.toDate();
            const QDate d = parseDate(text);
            if (!d.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
            return d;
        }
        case FieldType::Time: {
            // A date-time put into a Time field keeps only its time.
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
            if (!isText) return v.toTime();
            const QTime t = parseTime(text);
            if (!t.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
            return t;
        }
        case FieldType::DateTime: {
            // A bare date becomes a date-time at midnight.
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
            // invalidForField never returns, so a bad boolean cannot fall through to the Blob
            // case.
            invalidForField(text, "boolean", def_.name);
        }
        case FieldType::Blob:
            // Text is stored as its UTF-8 bytes.
            return isText ? text.toUtf8() : v.toByteArray();
        case FieldType::Unknown:
            // A field of unknown type stores the input unchanged.
            return v;
    }
    return v;
}

void Field::setValue(const QVariant& v) {
    // Read-only fields accept values only while the dataset is in CalcFields state.
    if (def_.readOnly && dataSet_->state() != DataSetState::CalcFields)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(displayLabel()));
    // coerce runs first, so a refused value throws before setActiveValue is reached.
    dataSet_->setActiveValue(index_, coerce(v));
}

}  // namespace marovia::dataset
