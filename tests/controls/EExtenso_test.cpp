#include "controls/EExtenso.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double amount;
    const char* text;
};

TEST(TEvExtenso, writesAmountsInWords) {
    const Case cases[] = {
        {0.01, "um centavo"},
        {0.50, "cinquenta centavos"},
        {1.00, "um real"},
        {1.01, "um real e um centavo"},
        {21.00, "vinte e um reais"},
        {100.00, "cem reais"},
        {115.00, "cento e quinze reais"},
        {999.99, "novecentos e noventa e nove reais e noventa e nove centavos"},
        {1000.00, "um mil reais"},
        {1001.00, "um mil e um reais"},
        {1200.00, "um mil e duzentos reais"},
        {1250.00, "um mil, duzentos e cinquenta reais"},
        {1000000.00, "um milhão de reais"},
        {1000000.50, "um milhão de reais e cinquenta centavos"},
        {1001001.00, "um milhão, um mil e um reais"},
        {1250000.00, "um milhão, duzentos e cinquenta mil reais"},
        {2500000.00, "dois milhões e quinhentos mil reais"},
        {2003000000.00, "dois bilhões e três milhões de reais"},
        {2003000001.00, "dois bilhões, três milhões e um reais"},
        {1000000005.00, "um bilhão e cinco reais"},
        // Beyond the published examples: tens, teens, the singular/plural edges.
        {10.00, "dez reais"},
        {1.99, "um real e noventa e nove centavos"},
        {2.00, "dois reais"},
        {0.10, "dez centavos"},
        {0.11, "onze centavos"},
        {101.00, "cento e um reais"},
        {1100.00, "um mil e cem reais"},
        {1000001.00, "um milhão e um reais"},
        {100000000.00, "cem milhões de reais"},
        {999999999999.99,
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, "
         "novecentos e noventa e nove mil, novecentos e noventa e nove reais e "
         "noventa e nove centavos"},
    };
    TEvExtenso extenso;
    for (const Case& c : cases) {
        extenso.setValue(c.amount);
        EXPECT_EQ(extenso.Text(), QString::fromUtf8(c.text)) << c.amount;
    }
}

TEST(TEvExtenso, amountsWithoutWords) {
    TEvExtenso extenso;
    for (double amount : {0.0, 1e12, 1.5e12, 999999999999.995, -1.0, -0.5, 0.004}) {
        EXPECT_EQ(extenso.GetExtenso(amount), QString()) << amount;
    }
}

TEST(TEvExtenso, roundsToCentsBeforeChoosingWords) {
    TEvExtenso extenso;
    // Half a cent rounds away from zero on the amount as written.
    EXPECT_EQ(extenso.GetExtenso(1.005), QStringLiteral("um real e um centavo"));
    EXPECT_EQ(extenso.GetExtenso(0.125), QStringLiteral("treze centavos"));
    EXPECT_EQ(extenso.GetExtenso(2.674), QStringLiteral("dois reais e sessenta e sete centavos"));
    // The rounded amount also decides the unit word.
    EXPECT_EQ(extenso.GetExtenso(0.999), QStringLiteral("um real"));
    EXPECT_EQ(extenso.GetExtenso(1.999), QStringLiteral("dois reais"));
    EXPECT_EQ(extenso.GetExtenso(0.005), QStringLiteral("um centavo"));
}

TEST(TEvExtenso, currencyLinesAndCachedValue) {
    TEvExtenso extenso;
    extenso.setValue(2.01);
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois reais e um centavo"));

    // Two lines replace only the unit words, and the text follows at once.
    extenso.setCurrency({QStringLiteral("dólar"), QStringLiteral("dólares")});
    EXPECT_EQ(extenso.Currency().size(), 4);
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois dólares e um centavo"));

    // Lines beyond the fourth are ignored.
    extenso.setCurrency({QStringLiteral("euro"), QStringLiteral("euros"), QStringLiteral("cêntimo"),
                         QStringLiteral("cêntimos"), QStringLiteral("extra")});
    EXPECT_EQ(extenso.Currency().last(), QStringLiteral("cêntimos"));
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois euros e um cêntimo"));

    // The same amount again recomputes nothing.
    extenso.setValue(2.01);
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois euros e um cêntimo"));
    EXPECT_EQ(extenso.GetExtensoFmt(3.02, "x", "xs", "y", "ys"), QStringLiteral("três xs e dois ys"));
}

TEST(TEvExtenso, groupWords) {
    EXPECT_EQ(ExtensoGrupo(0, " mil", " mil"), QString());
    EXPECT_EQ(ExtensoGrupo(1, " milhão", " milhões"), QStringLiteral("um milhão"));
    EXPECT_EQ(ExtensoGrupo(100, "", ""), QStringLiteral("cem"));
    EXPECT_EQ(ExtensoGrupo(110, "", ""), QStringLiteral("cento e dez"));
    EXPECT_EQ(ExtensoGrupo(119, "", ""), QStringLiteral("cento e dezenove"));
    EXPECT_EQ(ExtensoGrupo(990, "", ""), QStringLiteral("novecentos e noventa"));
}

}  // namespace
