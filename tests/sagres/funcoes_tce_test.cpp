/*
 * Unit tests that pin the funcoes_tce helpers for text, numbers, codes and dates to fixed inputs
 * and expected outputs. Most tests loop over a braced list of cases and stream the input into the
 * failure message, so a failure names its case. String cases share TextCase, and tests that need
 * other types declare a local Case struct. The locale test changes the process-wide default locale
 * and restores it after its checks.
 */
#include "sagres/funcoes_tce.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace funcoes_tce;
using marovia::db::Decimal;

namespace {

// One case for the string helpers: an input, a width or count, and the expected output. Helpers
// that take no count, such as CodigoComDigito, leave n at 0 and never read it.
struct TextCase {
    QString in;
    int n;
    QString out;
};

}  // namespace

// Lets GoogleTest print a QString in failure messages as quoted text. It is declared inside Qt's
// namespace, which is empty unless Qt is built with one, so lookup through the argument's type
// finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

TEST(FuncoesTce, PaddingRoutinesPadAndCutAsEachPromises) {
    // CampoTexto cuts and pads with blanks.
    for (const TextCase& c :
         std::initializer_list<TextCase>{{"ABCDEFG", 5, "ABCDE"}, {"AB", 5, "AB   "}, {"", 5, "     "}, {"ABC", 0, ""}})
        EXPECT_EQ(CampoTexto(c.n, c.in), c.out) << c.in.toStdString();
    // ZerosEsquerdaFixo keeps the left part of a longer text; ZerosEsquerda never cuts.
    for (const TextCase& c : std::initializer_list<TextCase>{{"12345", 3, "123"}, {"7", 4, "0007"}, {"", 2, "00"}})
        EXPECT_EQ(ZerosEsquerdaFixo(c.in, c.n), c.out) << c.in.toStdString();
    // ZerosEsquerda pads to width n but keeps a longer input whole, so 12345 at width 3 stays
    // 12345.
    for (const TextCase& c :
         std::initializer_list<TextCase>{{"12345", 3, "12345"}, {"98", 6, "000098"}, {"", 4, "0000"}})
        EXPECT_EQ(ZerosEsquerda(c.in, c.n), c.out) << c.in.toStdString();
    // ZerosDireita pads on the right and cuts to the first n characters: 4121 at 8 becomes
    // 41210000, and 123456 at 4 becomes 1234.
    for (const TextCase& c :
         std::initializer_list<TextCase>{{"4121", 8, "41210000"}, {"123456", 4, "1234"}, {"", 1, "0"}})
        EXPECT_EQ(ZerosDireita(c.in, c.n), c.out) << c.in.toStdString();
}

TEST(FuncoesTce, CampoNumericoDropsPointsSignAndBlanksButKeepsTheComma) {
    // The point, sign, blanks and slash are dropped, the comma is kept, and zeros are added on the
    // left. For example, 1.234,50 loses its point to become the seven characters 1234,50, and two
    // zeros bring it to width 9.
    for (const TextCase& c :
         std::initializer_list<TextCase>{{"1.234,50", 9, "001234,50"},
                                         {"-7,25", 8, "00007,25"},
                                         {"", 4, "0000"},
                                         {"12 34", 6, "001234"},
                                         {"1234567890", 4, "1234567890"},  // never cuts: the enclosing CampoTexto does
                                         {" 12/3 ", 6, "000123"}})
        EXPECT_EQ(CampoNumerico(c.in, c.n), c.out) << c.in.toStdString();
    // The minus goes first and counts toward the width: -7,25 at 8 gives the sign plus the seven
    // characters 0007,25.
    for (const TextCase& c : std::initializer_list<TextCase>{
             {"-7,25", 8, "-0007,25"}, {"-1.234,50", 16, "-000000001234,50"}, {"7,25", 8, "00007,25"}})
        EXPECT_EQ(CampoNumericoSinal(c.in, c.n), c.out) << c.in.toStdString();
}

TEST(FuncoesTce, AmountsInTheirCourtFieldsFollowTheWrittenRule) {
    // Builds an amount field from three helpers: format with two decimals, strip everything but
    // digits and comma, then fix the width at 16 with CampoTexto.
    auto amount = [](double v) { return CampoTexto(16, CampoNumerico(ValorFixo(2, v), 16)); };
    EXPECT_EQ(amount(1234.5), "0000000001234,50");
    EXPECT_EQ(amount(-1234.5), "0000000001234,50");  // the sign is lost by design
    // Only the signed variant keeps the minus, and the sign takes one of the 16 places.
    EXPECT_EQ(CampoTexto(16, CampoNumericoSinal(ValorFixo(2, -1234.5), 16)), "-000000001234,50");
    EXPECT_EQ(CampoTexto(16, CampoNumerico("0,00", 16)), "0000000000000,00");
}

TEST(FuncoesTce, ValorFixoRoundsTheBinaryValueHalfAwayFromZeroWithAComma) {
    struct Case {
        int decimals;
        double value;
        const char* out;
    };
    // Rounding is half away from zero on the double as stored. The double 0.125 is exact, so it
    // goes up to 0,13, while 2.675 and 1.005 are stored slightly below their decimal values and go
    // down.
    for (const Case& c : std::initializer_list<Case>{
             {2, 0.125, "0,13"},
             {2, -0.125, "-0,13"},
             {2, 2.675, "2,67"},  // the double nearest 2.675 lies below it
             {2, 1.005, "1,00"},
             {2, 0.005, "0,01"},
             {2, 0.995, "0,99"},
             {2, 9.995, "9,99"},
             {2, 99.996, "100,00"},  // carry into a new digit
             {2, -0.001, "0,00"},    // no "-0,00"
             {2, 0.0, "0,00"},
             {0, 2.5, "3"},
             {0, -2.5, "-3"},
             {3, 1234567.0, "1234567,000"},
             {2, 1e20, "100000000000000000000,00"},
             {2, 1234567890123456789.0, "1234567890123456770,00"},  // 18 significant digits
         })
        EXPECT_EQ(ValorFixo(c.decimals, c.value), QString::fromUtf8(c.out)) << c.value;
}

// US English uses a dot as its decimal mark. Switching the default locale to it checks that the
// text still uses a comma and that Arredonda still returns the right rounded number.
TEST(FuncoesTce, ValorFixoIgnoresTheMachineLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ValorFixo(2, 1234.5), "1234,50");
    EXPECT_EQ(ValorFixo(2, Decimal(123450, 2)), "1234,50");
    EXPECT_DOUBLE_EQ(Arredonda(2, 1234.567), 1234.57);
    QLocale::setDefault(saved);
}

TEST(FuncoesTce, ValorFixoOfAnExactAmountWritesItsDigits) {
    struct Case {
        int decimals;
        Decimal value;
        const char* out;
    };
    // A Decimal holds the value exactly, so Decimal(2675, 3), which is 2.675, has a true half and
    // rounds up to 2,68, whereas the double gave 2,67. A value that rounds to zero, such as
    // -0.001, is written without a sign.
    for (const Case& c : std::initializer_list<Case>{
             {2, Decimal(2675, 3), "2,68"},  // exact, so the half rounds up
             {2, Decimal(-125, 3), "-0,13"},
             {2, Decimal(-1, 3), "0,00"},
             {2, Decimal(123450, 2), "1234,50"},
             {2, Decimal(7, 0), "7,00"},
             {4, Decimal(15, 1), "1,5000"},
             {0, Decimal(995, 3), "1"},
             {2, Decimal(std::numeric_limits<qint64>::min(), 2), "-92233720368547758,10"},  // 18 digits
         })
        EXPECT_EQ(ValorFixo(c.decimals, c.value), QString::fromUtf8(c.out)) << c.value.toString().toStdString();
    // Same text as the floating-point routine wherever the double is exact.
    for (double v : {0.5, -1234.25, 100.0, 0.125})
        EXPECT_EQ(ValorFixo(2, Decimal::fromDouble(v, 3)), ValorFixo(2, v)) << v;
}

// Arredonda returns the same rounding as ValorFixo in numeric form, so the double cases match:
// 2.675 gives 2.67, while the exact Decimal 2.675 gives 2.68.
TEST(FuncoesTce, ArredondaReadsBackValorFixo) {
    EXPECT_DOUBLE_EQ(Arredonda(2, 2.675), 2.67);
    EXPECT_DOUBLE_EQ(Arredonda(2, 1.005), 1.0);
    EXPECT_DOUBLE_EQ(Arredonda(2, 0.125), 0.13);
    EXPECT_DOUBLE_EQ(Arredonda(2, -0.125), -0.13);
    EXPECT_EQ(Arredonda(2, Decimal(2675, 3)), Decimal(268, 2));
}

// LimpaTexto upper-cases, strips accents, turns some punctuation into blanks and shrinks runs of
// blanks. The checks show a dash between blanks vanishing, a slash becoming a blank, CR becoming a
// blank and LF surviving.
TEST(FuncoesTce, TextCleaning) {
    EXPECT_EQ(LimpaTexto(QString::fromUtf8("Av. São João - nº 10/B")), QString::fromUtf8("AV. SAO JOAO Nº 10 B"));
    EXPECT_EQ(LimpaTexto("A     B"), "A  B");                   // five blanks: two passes leave two
    EXPECT_EQ(LimpaTexto("A    B"), "A B");                     // four shrink to one
    EXPECT_EQ(LimpaTexto("linha1\nlinha2"), "LINHA1\nLINHA2");  // LF survives
    EXPECT_EQ(LimpaTexto("a\rb"), "A B");
    // The bullet goes after the blanks have shrunk, so its blanks stay two.
    EXPECT_EQ(LimpaTexto(QString::fromUtf8("d'água \"x\" c:\\y o_k `´– • end ")),
              QString::fromUtf8("D AGUA X C: Y OK  END"));
    // Accented letters lose their accents, but º, ª and ° pass through unchanged.
    EXPECT_EQ(LimpaTexto(QString::fromUtf8("ação ñ ÿ º ª °")), QString::fromUtf8("ACAO N Y º ª °"));
    // Tabs and control characters disappear, and no blanks remain at either end of the result.
    EXPECT_EQ(LimpaTexto(QString::fromUtf8("\t\x01 x \x02")), "X");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("ÁÂÃÀÄÅáâãàäå ÉÊÈËéêèë ÍÎÌÏíîìï ÓÔÕÒÖóôõòö ÚÛÙÜúûùü Çç Ññ Ýýÿ ºø")),
              QString::fromUtf8("AAAAAAaaaaaa EEEEeeee IIIIiiii OOOOOooooo UUUUuuuu Cc Nn Yyy ºø"));
    EXPECT_EQ(RemoveQuebraLinha("a\r\nb\nc\rd"), "abcd");
    EXPECT_EQ(SoNumeros(QString::fromUtf8("12.345-6/x٣")), "123456");  // no other scripts' digits
}

TEST(FuncoesTce, CodesWithDigits) {
    // CodigoComDigito removes points and the dash and upper-cases letters. An input ending in a
    // blank or a tab yields empty text.
    for (const TextCase& c : std::initializer_list<TextCase>{{"12.345-x", 0, "12345X"},
                                                             {"1234-5", 0, "12345"},
                                                             {"", 0, ""},
                                                             {"1234 ", 0, ""},
                                                             {"1234\t", 0, ""},
                                                             {"7", 0, "7"}})
        EXPECT_EQ(CodigoComDigito(c.in), c.out) << c.in.toStdString();
    // In these cases 1234-5 gives the same code as 12345, and a seventh digit changes nothing:
    // 1234567 matches 123456.
    for (const TextCase& c : std::initializer_list<TextCase>{{"123456", 0, "012346"},
                                                             {"12345", 0, "012340"},
                                                             {"1234-5", 0, "012340"},
                                                             {"", 0, "000000"},
                                                             {"12", 0, "000120"},
                                                             {"1234567", 0, "012346"}})
        EXPECT_EQ(CodigoSeisDigitos(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(UltimoCaracter(QString::fromUtf8("abç")), QString::fromUtf8("ç"));  // only a to z upper-cased
    EXPECT_EQ(UltimoCaracter("ab"), "B");
    EXPECT_EQ(TipoContabil("Sintetica"), "S");
    EXPECT_EQ(TipoContabil(""), "");
}

// Only upper-case D and M rewrite the number; X and lower-case d return it unchanged. Under M, six
// digits gain a leading zero. Under D, 20210001 becomes 2021001 and 123456789 becomes 1234678,
// while 1234567 stays as it is.
TEST(FuncoesTce, DevolveNempgByNumberingFormat) {
    struct Case {
        const char* nempg;
        const char* tipo;
        const char* out;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"12345", "D", "12345"},
             {"12345", "M", "12345"},
             {"1234567", "X", "1234567"},
             {"123456", "D", "123456"},
             {"1230567", "D", "0123567"},
             {"1234567", "D", "1234567"},
             {"20210001", "D", "2021001"},
             {"2021/0001", "D", "2021000"},
             {"123456789", "D", "1234678"},
             {"123456", "M", "0123456"},
             {"1234567", "M", "1234567"},
             {"123456", "d", "123456"},
         })
        EXPECT_EQ(DEVOLVE_NEMPG(c.nempg, c.tipo), QString::fromUtf8(c.out)) << c.nempg << " " << c.tipo;
}

// With no marker, the first digit of the account decides the result: 1, 3, 5 and 7 give 0; 2, 4, 6
// and 8 give 1; and 9 or an empty account give empty text. A negative balance on account 1 gives 1
// instead.
TEST(FuncoesTce, NaturezaSaldo) {
    struct Case {
        const char* marcador;
        const char* conta;
        qint64 cents;
        const char* out;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "1", -1, "1"},
             {"D", "2", 1, "0"},
             {"C", "1", 0, "1"},
             {"D", "2", 0, "0"},
             {"X", "2", 0, "0"},
             {"", "1111", 0, "0"},
             {"", "3", 0, "0"},
             {"", "5", 0, "0"},
             {"", "7", 0, "0"},
             {"", "2111", 0, "1"},
             {"", "4", 0, "1"},
             {"", "6", 0, "1"},
             {"", "8", 0, "1"},
             {"", "9", 0, ""},
             {"", "", 0, ""},
         }) {
        // Each case goes through both the Decimal and the double overload, so the two must agree.
        // The double is cents / 100.0, so -1 becomes -0.01.
        EXPECT_EQ(NaturezaSaldo(c.marcador, c.conta, Decimal(c.cents, 2)), c.out) << c.marcador << c.conta << c.cents;
        EXPECT_EQ(NaturezaSaldo(c.marcador, c.conta, c.cents / 100.0), c.out) << c.marcador << c.conta << c.cents;
    }
}

TEST(FuncoesTce, Dates) {
    EXPECT_EQ(UltimoDiaMes(2, 2020), 29);
    EXPECT_EQ(UltimoDiaMes(2, 2021), 28);
    EXPECT_EQ(UltimoDiaMes(12, 2021), 31);
    EXPECT_EQ(UltimoDiaMes(4, 2021), 30);
    EXPECT_EQ(UltimoDiaMes(0, 2021), 31);  // the day before 1 January
    EXPECT_THROW(UltimoDiaMes(13, 2021), marovia::ConvertError);
    EXPECT_THROW(UltimoDiaMes(12, 9999), marovia::ConvertError);

    // DataValida rejects invalid dates, 30 December 1899 and years past 9999. For a date-time,
    // only midnight on 30 December 1899 counts as empty, so noon on that day is valid.
    EXPECT_FALSE(DataValida(QDate()));
    EXPECT_FALSE(DataValida(QDate(1899, 12, 30)));  // day zero is the empty date
    EXPECT_TRUE(DataValida(QDate(1899, 12, 31)));
    EXPECT_TRUE(DataValida(QDate(2021, 2, 28)));
    EXPECT_FALSE(DataValida(QDate(10000, 1, 1)));
    EXPECT_FALSE(DataValida(QDateTime()));
    EXPECT_FALSE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    EXPECT_TRUE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(12, 0))));

    // An invalid date or date-time is written as 30121899, and the year is zero-padded to four
    // digits, so the year 999 appears as 0999.
    EXPECT_EQ(DataDDMMAAAA(QDate()), "30121899");
    EXPECT_EQ(DataDDMMAAAA(QDateTime()), "30121899");
    EXPECT_EQ(DataDDMMAAAA(QDate(2021, 3, 5)), "05032021");
    EXPECT_EQ(DataDDMMAAAA(QDate(999, 1, 2)), "02010999");
    EXPECT_EQ(DataDDMMAAAA(QDateTime(QDate(2021, 12, 31), QTime(23, 59))), "31122021");
}

// ValorOuVazio replaces empty or whitespace-only text with a fixed marker and returns any other
// text exactly as given.
TEST(FuncoesTce, ValorOuVazio) {
    EXPECT_EQ(ValorOuVazio(""), QString::fromUtf8("VÁZIO"));
    EXPECT_EQ(ValorOuVazio(" \t\r\n"), QString::fromUtf8("VÁZIO"));
    EXPECT_EQ(ValorOuVazio(" 12 "), " 12 ");  // untrimmed
}
