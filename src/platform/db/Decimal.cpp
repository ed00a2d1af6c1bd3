#include "platform/db/Decimal.h"

#include "platform/Error.h"

#include <cmath>

namespace marovia::db {
namespace {

qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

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
    if (scale > scale_) return Decimal(units_ * pow10(scale - scale_), scale);
    const qint64 div = pow10(scale_ - scale);
    qint64 q = units_ / div;
    const qint64 r = units_ % div;
    if (2 * (r < 0 ? -r : r) >= div) q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

Decimal Decimal::fromString(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    qint64 units = 0;
    int scale = -1;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && scale < 0) {
            scale = 0;
            continue;
        }
        if (!c.isDigit() || ++digits > 18) throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        units = units * 10 + c.digitValue();
        if (scale >= 0) ++scale;
    }
    if (digits == 0) throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return Decimal(negative ? -units : units, scale < 0 ? 0 : scale);
}

Decimal Decimal::fromDouble(double value, int scale) {
    const double scaled = value * double(pow10(scale));
    // Add a relative epsilon so that 2.675 (held as 2.67499999...) rounds as written.
    const double nudged = scaled + std::copysign(std::fabs(scaled) * 1e-12, scaled);
    return Decimal(qint64(std::round(nudged)), scale);
}

bool operator==(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return a.rescaled(s).units_ == b.rescaled(s).units_;
}

bool operator<(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return a.rescaled(s).units_ < b.rescaled(s).units_;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return Decimal(a.rescaled(s).units_ + b.rescaled(s).units_, s);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.scale_, b.scale_);
    return Decimal(a.rescaled(s).units_ - b.rescaled(s).units_, s);
}

}  // namespace marovia::db
