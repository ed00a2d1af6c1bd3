#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Writes a money amount in Portuguese words, as on cheques and formal terms:
// assigning Value sets Text.
//
// The words cover amounts above 0 and below a trillion. The amount is first
// rounded to whole cents, half a cent away from zero on the amount as it is
// written (so 1.005 gives one real and one cent), and the rounded amount
// decides everything, the unit word included: 0.999 is "um real". A negative
// amount, like zero and amounts of a trillion or more, gives no words: callers
// pass the absolute value, and words that dropped the sign would misstate it.
class TEvExtenso : public QObject {
    Q_OBJECT
public:
    explicit TEvExtenso(QObject* owner = nullptr);

    // Lines: unit singular, unit plural, fraction singular, fraction plural.
    const QStringList& Currency() const { return FCurrency; }
    // Replaces as many of the four lines as the list has; recomputes Text.
    void setCurrency(const QStringList& lines);

    const QString& Text() const { return FText; }

    double Value() const { return FValue; }
    // An amount equal to the stored one changes nothing.
    void setValue(double value);

    QString GetExtenso(double value) const;
    QString GetExtensoFmt(double value, const QString& unitSingular, const QString& unitPlural,
                          const QString& fractionSingular, const QString& fractionPlural) const;

private:
    QString FText;
    double FValue = 0;
    QStringList FCurrency;
};

// The words of a group of three digits (0 to 999) followed by a suffix:
// the singular one below 2, the plural one otherwise; empty for 0.
QString ExtensoGrupo(int group, const QString& singular, const QString& plural);
