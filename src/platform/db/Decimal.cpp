#include "platform/db/Decimal.h"

#include "platform/Error.h"

#include <cmath>
#include <limits>

namespace marovia::db {
namespace {

// Wide enough for any 64-bit amount brought to any other allowed scale.
using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// An amount that does not fit: what the user reads first, then the
// technical account for support.
const QString kTooLarge = QStringLiteral("O valor é grande demais para o campo.\n");
const QString kTooManyPlaces = QStringLiteral("O valor tem casas decimais demais para o campo.\n");

ConvertError tooLarge(const QString& technical) {
    return ConvertError(kTooLarge + technical);
}

void checkScale(int scale) {
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw ConvertError(
            kTooManyPlaces +
            QStringLiteral("Decimal overflow: %1 decimal places (at most %2)").arg(scale).arg(Decimal::kMaxScale));
}

// The units of a at scale s (s >= a's scale), exact.
Wide widened(const Decimal& a, int s) {
    return Wide(a.units()) * pow10(s - a.scale());
}

// The message is made only on failure: sums run for every row of a report.
template <typename Describe>
Decimal narrowed(Wide units, int scale, Describe describe) {
    if (units > kMax || units < kMin) throw tooLarge(QStringLiteral("Decimal overflow: %1").arg(describe()));
    return Decimal(qint64(units), scale);
}

}  // namespace

Decimal::Decimal(qint64 units, int scale) : units_(units), scale_(scale) {
    checkScale(scale);
}

QString Decimal::toString() const {
    const bool negative = units_ < 0;
    // Work on the magnitude as unsigned so the smallest int64 does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(units_) : quint64(units_);
    QString digits = QString::number(magnitude);
    if (scale_ > 0) {
        if (digits.size() <= scale_) digits = QString(scale_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale_, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

double Decimal::toDouble() const {
    return double(units_) / double(pow10(scale_));
}

Decimal Decimal::rescaled(int scale) const {
    if (scale == scale_) return *this;
    checkScale(scale);
    if (scale > scale_)
        return narrowed(widened(*this, scale), scale,
                        [&] { return QStringLiteral("%1 with %2 decimal places").arg(toString()).arg(scale); });
    const Wide div = pow10(scale_ - scale);
    Wide q = units_ / div;
    const Wide r = units_ % div;
    if (2 * (r < 0 ? -r : r) >= div) q += units_ < 0 ? -1 : 1;
    return Decimal(qint64(q), scale);
}

Decimal Decimal::operator-() const {
    return narrowed(-Wide(units_), scale_, [&] { return QStringLiteral("-(%1)").arg(toString()); });
}

Decimal Decimal::fromString(const QString& text) {
    const QString t = text.trimmed();
    const auto invalid = [&] {
        return ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    Wide units = 0;
    int scale = -1;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && scale < 0) {
            scale = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) throw invalid();
        ++digits;
        units = units * 10 + (c.unicode() - '0');
        if (scale >= 0) ++scale;
        if (units > kMax || scale > kMaxScale)
            throw ConvertError((units > kMax ? kTooLarge : kTooManyPlaces) +
                               QStringLiteral("'%1' does not fit a decimal value of 18 digits").arg(text));
    }
    if (digits == 0) throw invalid();
    return Decimal(qint64(negative ? -units : units), scale < 0 ? 0 : scale);
}

Decimal Decimal::fromDouble(double value, int scale) {
    checkScale(scale);
    if (!std::isfinite(value))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    const double scaled = value * double(pow10(scale));
    // Add a relative epsilon so that 2.675 (held as 2.67499999...) rounds as written.
    const double rounded = std::round(scaled + std::copysign(std::fabs(scaled) * 1e-12, scaled));
    // 2^63 is exact in a double; anything at or past it does not fit.
    if (std::fabs(rounded) >= 9223372036854775808.0)
        throw tooLarge(QStringLiteral("Decimal overflow: %1 with %2 decimal places").arg(value, 0, 'g', 17).arg(scale));
    return Decimal(qint64(rounded), scale);
}

Decimal Decimal::fromVariant(const QVariant& value, int floatScale) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>();
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return fromDouble(value.toDouble(), floatScale);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return Decimal(value.toLongLong(), 0);
        case QMetaType::ULongLong:
        case QMetaType::ULong: {
            const quint64 n = value.toULongLong();
            if (n > quint64(kMax)) throw tooLarge(QStringLiteral("Decimal overflow: %1").arg(n));
            return Decimal(qint64(n), 0);
        }
        case QMetaType::QString:
            return fromString(value.toString());
        default: {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            if (!ok)
                throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
            return Decimal(n, 0);
        }
    }
}

bool operator==(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return widened(a, s) == widened(b, s);
}

bool operator<(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return widened(a, s) < widened(b, s);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return narrowed(widened(a, s) + widened(b, s), s,
                    [&] { return QStringLiteral("%1 + %2").arg(a.toString(), b.toString()); });
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return narrowed(widened(a, s) - widened(b, s), s,
                    [&] { return QStringLiteral("%1 - %2").arg(a.toString(), b.toString()); });
}

}  // namespace marovia::db
