#include "controls/EExtenso.h"

#include <QLocale>

#include <cstdint>
#include <optional>

namespace {

const char* const kUnits[10] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char* const kTens[10] = {"",          "dez",      "vinte",   "trinta",  "quarenta",
                               "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kHundreds[10] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                   "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char* const kTeens[10] = {"",       "onze",      "doze",      "treze",   "quatorze",
                                "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

constexpr std::int64_t kTrillionCents = 100'000'000'000'000LL;

// The amount in whole cents, rounded half away from zero on its shortest
// decimal form (the digits a user typed), so that 1.005 rounds up although its
// binary value lies just below. Nothing for amounts out of the words' range.
std::optional<std::int64_t> roundedCents(double value) {
    if (!(value > 0) || value >= 1e12) return std::nullopt;
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    std::int64_t cents = whole.toLongLong() * 100;
    cents += fraction.size() > 0 ? fraction.at(0).digitValue() * 10 : 0;
    cents += fraction.size() > 1 ? fraction.at(1).digitValue() : 0;
    if (fraction.size() > 2 && fraction.at(2).digitValue() >= 5) ++cents;
    if (cents <= 0 || cents >= kTrillionCents) return std::nullopt;
    return cents;
}

bool hasOddHundreds(int n) {
    return n >= 100 && n % 100 != 0;
}

}  // namespace

QString ExtensoGrupo(int group, const QString& singular, const QString& plural) {
    if (group == 0) return {};
    const int d1 = group / 100;
    const int d2 = group / 10 % 10;
    const int d3 = group % 10;
    QStringList words;
    if (group == 100)
        words << QStringLiteral("cem");
    else if (d1 != 0)
        words << QString::fromUtf8(kHundreds[d1]);
    if (d2 == 1 && d3 != 0) {
        words << QString::fromUtf8(kTeens[d3]);
    } else {
        if (d2 != 0) words << QString::fromUtf8(kTens[d2]);
        if (d3 != 0) words << QString::fromUtf8(kUnits[d3]);
    }
    return words.join(QStringLiteral(" e ")) + (group < 2 ? singular : plural);
}

TEvExtenso::TEvExtenso(QObject* owner) : QObject(owner) {
    FCurrency << QStringLiteral("real") << QStringLiteral("reais") << QStringLiteral("centavo")
              << QStringLiteral("centavos");
}

void TEvExtenso::setCurrency(const QStringList& lines) {
    for (int i = 0; i < 4 && i < lines.size(); ++i) FCurrency[i] = lines.at(i);
    FText = GetExtenso(FValue);
}

void TEvExtenso::setValue(double value) {
    if (value == FValue) return;
    FValue = value;
    FText = GetExtenso(FValue);
}

QString TEvExtenso::GetExtenso(double value) const {
    return GetExtensoFmt(value, FCurrency.at(0), FCurrency.at(1), FCurrency.at(2), FCurrency.at(3));
}

QString TEvExtenso::GetExtensoFmt(double value, const QString& unitSingular, const QString& unitPlural,
                                  const QString& fractionSingular, const QString& fractionPlural) const {
    const std::optional<std::int64_t> cents = roundedCents(value);
    if (!cents) return {};
    const std::int64_t whole = *cents / 100;
    const int B = int(whole / 1'000'000'000);
    const int M = int(whole / 1'000'000 % 1000);
    const int T = int(whole / 1000 % 1000);
    const int U = int(whole % 1000);
    const int C = int(*cents % 100);

    const QString w1 = ExtensoGrupo(B, QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const QString w2 = ExtensoGrupo(M, QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const QString w3 = ExtensoGrupo(T, QStringLiteral(" mil"), QStringLiteral(" mil"));
    const QString w4 = ExtensoGrupo(U, QString(), QString());
    const QString w5 = ExtensoGrupo(C, u' ' + fractionSingular, u' ' + fractionPlural);

    QString text = w1;
    if (!text.isEmpty() && !w2.isEmpty()) {
        if (hasOddHundreds(M) || !w3.isEmpty() || !w4.isEmpty())
            text += QStringLiteral(", ");
        else
            text += QStringLiteral(" e ");
    }
    text += w2;
    if (!text.isEmpty()) {
        if (w3.isEmpty() && w4.isEmpty())
            text += QStringLiteral(" de");
        else if (T * U != 0)
            text += QStringLiteral(", ");
        else if (!w3.isEmpty())
            text += hasOddHundreds(T) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    text += w3;
    if (!text.isEmpty() && !w4.isEmpty()) {
        text += hasOddHundreds(U) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    text += w4;
    if (whole >= 2)
        text += u' ' + unitPlural;
    else if (whole >= 1)
        text += u' ' + unitSingular;
    if (!text.isEmpty() && !w5.isEmpty()) text += QStringLiteral(" e ");
    return text + w5;
}
