#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace marovia::db {

// An exact decimal as NUMERIC/DECIMAL columns hold it: an integer count of
// units of 10^-scale. Amounts travel in this form from the database to the
// routine that formats them, so no binary fraction creeps into a court file.
//
// Every operation is checked: a result that does not fit 64 bits, a scale
// outside 0..18 (the database's own limit), NaN or infinity raise
// ConvertError instead of producing a wrong amount.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;
    Decimal(qint64 units, int scale);

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // "1234.50", "-0.07"; the scale's digits are always written.
    QString toString() const;
    double toDouble() const;
    // The same value at another scale; a smaller scale rounds half away from zero.
    Decimal rescaled(int scale) const;
    Decimal abs() const { return units_ < 0 ? -*this : *this; }
    Decimal operator-() const;

    // Parses "123", "-1.5", "1,5" (either decimal separator); throws ConvertError.
    static Decimal fromString(const QString& text);
    // Rounds half away from zero at the given scale.
    static Decimal fromDouble(double value, int scale);
    // A value as fields and queries hold it: null as zero, a Decimal as it
    // is, integers at scale 0, floating point rounded to floatScale, text
    // parsed. Anything else raises ConvertError.
    static Decimal fromVariant(const QVariant& value, int floatScale);

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend bool operator<(const Decimal& a, const Decimal& b);
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);

private:
    qint64 units_ = 0;
    int scale_ = 0;
};

}  // namespace marovia::db

Q_DECLARE_METATYPE(marovia::db::Decimal)
