#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace marovia::db {

// An exact decimal as NUMERIC/DECIMAL columns hold it: an integer count of
// units of 10^-scale. Amounts travel in this form from the database to the
// routine that formats them, so no binary fraction creeps into a court file.
class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : units_(units), scale_(scale) {}

    qint64 units() const { return units_; }
    int scale() const { return scale_; }

    // "1234.50", "-0.07"; the scale's digits are always written.
    QString toString() const;
    double toDouble() const;
    // The same value at another scale; a smaller scale rounds half away from zero.
    Decimal rescaled(int scale) const;

    // Parses "123", "-1.5", "1,5" (either decimal separator); throws ConvertError.
    static Decimal fromString(const QString& text);
    // Rounds half away from zero at the given scale.
    static Decimal fromDouble(double value, int scale);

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
