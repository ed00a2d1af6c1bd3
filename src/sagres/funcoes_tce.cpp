#include "sagres/funcoes_tce.h"

#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace funcoes_tce {
namespace {

const QChar kBlank(u' ');
const QChar kZero(u'0');

bool isBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

QString trimmed(const QString& texto) {
    qsizetype first = 0;
    qsizetype last = texto.size();
    while (first < last && isBlankOrControl(texto[first])) ++first;
    while (last > first && isBlankOrControl(texto[last - 1])) --last;
    return texto.mid(first, last - first);
}

QString upperAsciiOnly(QString texto) {
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

// A value as the decimal digits of its magnitude without leading zeros and the
// number of those digits that stand before the decimal point (zero or negative
// for values below 1). The digits are exact: nothing is rounded yet.
struct ExactDigits {
    QByteArray digits;
    int integerDigits = 0;
};

// The significant digits of a double's magnitude, correctly rounded to
// `precision` + 1 digits by glibc; 780 gives the exact expansion of any double.
ExactDigits decimalDigits(double magnitude, int precision) {
    ExactDigits r;
    if (magnitude == 0) return r;
    char buffer[800];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
    const char* p = buffer;
    QByteArray digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.append(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.endsWith('0')) digits.chop(1);
    r.digits = digits;
    r.integerDigits = exponent + 1;
    return r;
}

// How many significant digits a value keeps: up to its last decimal, at most 18.
int keptDigits(int integerDigits, int decimals) {
    return std::min(18, integerDigits + decimals);
}

ExactDigits exactDigits(double magnitude, int decimals) {
    // Fifty digits decide almost every rounding. Only when they read as a half
    // at the rounding position ("5" then zeros, or "4" then nines to the end)
    // may the digits beyond them matter, and then the exact expansion is used.
    constexpr int kShort = 50;
    ExactDigits r = decimalDigits(magnitude, kShort - 1);
    const int keep = keptDigits(r.integerDigits, decimals);
    if (keep < 0 || keep >= r.digits.size()) return r;
    const QByteArray rest = r.digits.mid(keep + 1);
    const bool looksHalf = (r.digits[keep] == '5' && rest.isEmpty()) ||
                           (r.digits[keep] == '4' && r.digits.size() == kShort && rest.count('9') == rest.size());
    return looksHalf ? decimalDigits(magnitude, 780) : r;
}

// The fixed-notation text of a value given as exact digits: at most 18
// significant digits, rounded once, half away from zero, at whichever comes
// first of the last decimal and the 18th significant digit.
QString formatFixed(bool negative, ExactDigits value, int decimals) {
    const int keep = keptDigits(value.integerDigits, decimals);
    QByteArray kept;
    int integerDigits = value.integerDigits;
    if (keep >= 0) {
        kept = value.digits.left(keep);
        if (keep < value.digits.size() && value.digits[keep] >= '5') {
            // Carry into the kept digits; an all-nines run (or nothing kept)
            // grows by one digit to the left.
            int i = int(kept.size()) - 1;
            while (i >= 0 && kept[i] == '9') kept[i--] = '0';
            if (i >= 0) {
                kept[i] = char(kept[i] + 1);
            } else {
                kept.prepend('1');
                ++integerDigits;
            }
        }
    }
    // Lay the kept digits onto their places, zeros elsewhere: kept[0] is the
    // leading digit and integerDigits of them stand before the point.
    auto digitAt = [&](int index) -> char { return index >= 0 && index < kept.size() ? kept[index] : '0'; };
    QString integerPart;
    for (int i = 0; i < integerDigits; ++i) integerPart.append(QLatin1Char(digitAt(i)));
    if (integerPart.isEmpty()) integerPart = QStringLiteral("0");
    QString fraction;
    for (int i = 0; i < decimals; ++i) fraction.append(QLatin1Char(digitAt(integerDigits + i)));

    const bool zero = kept.count('0') == kept.size();
    QString text = integerPart;
    if (decimals > 0) text += QLatin1Char(',') + fraction;
    if (negative && !zero) text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace

QString CampoTexto(int width, const QString& texto) {
    if (width <= 0) return {};
    return texto.left(width).leftJustified(width, kBlank);
}

QString ZerosEsquerdaFixo(const QString& texto, int width) {
    if (width <= 0) return {};
    if (texto.size() >= width) return texto.left(width);
    return texto.rightJustified(width, kZero);
}

QString ZerosDireita(const QString& texto, int width) {
    if (width <= 0) return {};
    return texto.left(width).leftJustified(width, kZero);
}

QString ZerosEsquerda(const QString& texto, int n) {
    return texto.rightJustified(n, kZero, false);
}

namespace {

// Steps 2 to 5 of CampoNumerico.
QString numericDigits(const QString& semPontos, int n) {
    QString t = trimmed(LimpaTexto(semPontos));
    t.remove(kBlank);
    return ZerosEsquerda(t, n);
}

QString withoutPoints(QString texto) {
    return texto.remove(QLatin1Char('.'));
}

}  // namespace

QString CampoNumerico(const QString& texto, int n) {
    return numericDigits(withoutPoints(texto), n);
}

QString CampoNumericoSinal(const QString& texto, int n) {
    const QString t = withoutPoints(texto);
    if (!t.contains(QLatin1Char('-'))) return CampoNumerico(t, n);
    return QLatin1Char('-') + numericDigits(t, n - 1);
}

QString SoNumeros(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r.append(c);
    return r;
}

QString RemoveQuebraLinha(const QString& texto) {
    QString r = texto;
    r.remove(QChar(u'\r'));
    r.remove(QChar(u'\n'));
    return r;
}

QString RemoveAcentos(const QString& texto) {
    static const struct {
        const char16_t* from;
        char16_t to;
    } table[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'}, {u"ÉÊÈË", u'E'}, {u"íîìï", u'i'}, {u"ÍÎÌÏ", u'I'},
        {u"óôõòö", u'o'},  {u"ÓÔÕÒÖ", u'O'},  {u"úûùü", u'u'}, {u"ÚÛÙÜ", u'U'}, {u"ç", u'c'},    {u"Ç", u'C'},
        {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},   {u"Ý", u'Y'},
    };
    QString r = texto;
    for (QChar& c : r) {
        if (c.unicode() < 0xC0) continue;
        for (const auto& entry : table) {
            if (QStringView(entry.from).contains(c)) {
                c = QChar(entry.to);
                break;
            }
        }
    }
    return r;
}

QString LimpaTexto(const QString& texto) {
    QString t = texto;
    t.replace(QChar(u'\''), kBlank);
    t.replace(QChar(u'"'), kBlank);
    t.replace(QChar(u'\\'), kBlank);
    t.replace(QChar(u'/'), kBlank);
    t.replace(QChar(u'\r'), kBlank);
    t.remove(QChar(u'-'));
    t.remove(QChar(u'`'));
    t.remove(QChar(u'\u00B4'));
    t.remove(QChar(u'\u2013'));
    t.remove(QChar(u'_'));
    // Two passes of pair-to-one: runs of up to four blanks become one, longer
    // runs keep more (the court's files have always been written this way).
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.remove(QChar(u'\u2022'));
    return trimmed(upperAsciiOnly(RemoveAcentos(t)));
}

QString UltimoCaracter(const QString& texto) {
    if (texto.isEmpty()) return {};
    return upperAsciiOnly(texto.right(1));
}

QString CodigoComDigito(const QString& texto) {
    if (texto.isEmpty() || isBlankOrControl(texto.back())) return {};
    return SoNumeros(texto.left(texto.size() - 1)) + UltimoCaracter(texto);
}

QString CodigoSeisDigitos(const QString& texto) {
    const QString d = SoNumeros(texto);
    return ZerosEsquerdaFixo(d.left(4), 5) + (d.size() >= 6 ? QString(d[5]) : QStringLiteral("0"));
}

QString ValorFixo(int decimals, double valor) {
    if (std::isnan(valor)) return QStringLiteral("NAN");
    if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::clamp(decimals, 0, 18);
    return formatFixed(std::signbit(valor), exactDigits(std::fabs(valor), decimals), decimals);
}

QString ValorFixo(int decimals, const marovia::db::Decimal& valor) {
    const qint64 units = valor.units();
    // Through unsigned so the smallest int64 keeps its magnitude.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    ExactDigits digits;
    if (magnitude != 0) {
        digits.digits = QByteArray::number(magnitude);
        digits.integerDigits = int(digits.digits.size()) - valor.scale();
        while (digits.digits.endsWith('0')) digits.digits.chop(1);
    }
    return formatFixed(units < 0, digits, std::clamp(decimals, 0, 18));
}

double Arredonda(int decimals, double valor) {
    QString text = ValorFixo(decimals, valor);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // QString::toDouble reads the C locale's form, whatever the machine's.
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok ? result : valor;
}

marovia::db::Decimal Arredonda(int decimals, const marovia::db::Decimal& valor) {
    return valor.rescaled(std::clamp(decimals, 0, 18));
}

int UltimoDiaMes(quint16 mes, quint16 ano) {
    const int proximoMes = mes == 12 ? 1 : mes + 1;
    const int anoDoProximo = mes == 12 ? ano + 1 : ano;
    const QDate primeiro(anoDoProximo, proximoMes, 1);
    if (ano < 1 || anoDoProximo > 9999 || !primeiro.isValid())
        throw marovia::ConvertError(QStringLiteral("Invalid argument to date encode"));
    const QDate ultimo = primeiro.addDays(-1);
    if (ultimo.year() < 1) throw marovia::ConvertError(QStringLiteral("Invalid argument to date encode"));
    return ultimo.day();
}

namespace {

const QDate kDiaZero(1899, 12, 30);

}  // namespace

bool DataValida(const QDate& data) {
    return data.isValid() && data != kDiaZero && data.year() >= 1 && data.year() <= 9999;
}

bool DataValida(const QDateTime& data) {
    if (!data.isValid()) return false;
    if (data.date() == kDiaZero && data.time() == QTime(0, 0)) return false;
    return data.date().year() >= 1 && data.date().year() <= 9999;
}

QString DataDDMMAAAA(const QDate& data) {
    const QDate d = data.isValid() ? data : kDiaZero;
    return QStringLiteral("%1%2%3").arg(d.day(), 2, 10, kZero).arg(d.month(), 2, 10, kZero).arg(d.year(), 4, 10, kZero);
}

QString DataDDMMAAAA(const QDateTime& data) {
    return DataDDMMAAAA(data.isValid() ? data.date() : QDate());
}

namespace {

QString naturezaPorSinal(int sinal, const QString& marcador, const QString& conta) {
    if (sinal < 0) return QStringLiteral("1");
    if (sinal > 0) return QStringLiteral("0");
    if (!marcador.isEmpty()) return marcador == QLatin1String("C") ? QStringLiteral("1") : QStringLiteral("0");
    if (conta.isEmpty()) return {};
    switch (conta[0].unicode()) {
        case u'1':
        case u'3':
        case u'5':
        case u'7':
            return QStringLiteral("0");
        case u'2':
        case u'4':
        case u'6':
        case u'8':
            return QStringLiteral("1");
        default:
            return {};
    }
}

}  // namespace

QString NaturezaSaldo(const QString& marcador, const QString& conta, const marovia::db::Decimal& valor) {
    const int sinal = valor.units() < 0 ? -1 : valor.units() > 0 ? 1 : 0;
    return naturezaPorSinal(sinal, marcador, conta);
}

QString NaturezaSaldo(const QString& marcador, const QString& conta, double valor) {
    const int sinal = valor < 0 ? -1 : valor > 0 ? 1 : 0;
    return naturezaPorSinal(sinal, marcador, conta);
}

QString DEVOLVE_NEMPG(const QString& NEMPG, const QString& Tipo) {
    const qsizetype L = NEMPG.size();
    if (L < 6) return NEMPG;
    if (Tipo == QLatin1String("M")) return L == 6 ? QLatin1Char('0') + NEMPG : NEMPG;
    if (Tipo != QLatin1String("D") || L == 6) return NEMPG;
    if (L == 7) return NEMPG[3] == u'0' ? QLatin1Char('0') + NEMPG.left(3) + NEMPG.mid(4, 3) : NEMPG;
    return NEMPG.left(4) + NEMPG.mid(5, 3);
}

QString TipoContabil(const QString& campo) {
    return campo.left(1);
}

QString ValorOuVazio(const QString& texto) {
    for (QChar c : texto)
        if (!isBlankOrControl(c)) return texto;
    return QStringLiteral("VÁZIO");
}

}  // namespace funcoes_tce
