// The reference month's period shared by the spreadsheet and COP forms.

#include "licon/EntityPeriodPicks.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

// The month number comes from the combo text and the year from its own text. monthPeriod fills
// both dates with the first and last day. February 2024 ends on the 29th as a leap year; February
// 2023 ends on the 28th.
TEST(MonthPeriod, FirstAndLastDayOrAConvertErrorThatKeepsTheDates) {
    struct Case {
        const char* mes;
        const char* ano;
        QDate inicio;
        QDate fim;
    };
    const Case casos[] = {
        {"01 - Janeiro", "2021", QDate(2021, 1, 1), QDate(2021, 1, 31)},
        {"02 - Fevereiro", "2024", QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"02 - Fevereiro", "2023", QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {"12 - Dezembro", "2021", QDate(2021, 12, 1), QDate(2021, 12, 31)},
    };
    for (const Case& c : casos) {
        QDate inicio, fim;
        licon::monthPeriod(QString::fromUtf8(c.mes), QString::fromUtf8(c.ano), inicio, fim);
        EXPECT_EQ(inicio, c.inicio) << c.mes << ' ' << c.ano;
        EXPECT_EQ(fim, c.fim) << c.mes << ' ' << c.ano;
    }

    // The combo's prompt and an out-of-range number: nothing is changed.
    for (const char* mes : {" <Escolha o Mês>", "13 - ?", "00"}) {
        // The dates are pre-set to May 2020, so the test can see that a ConvertError leaves both
        // untouched.
        QDate inicio(2020, 5, 1), fim(2020, 5, 31);
        EXPECT_THROW(licon::monthPeriod(QString::fromUtf8(mes), QStringLiteral("2021"), inicio, fim),
                     marovia::ConvertError)
            << mes;
        EXPECT_EQ(inicio, QDate(2020, 5, 1));
        EXPECT_EQ(fim, QDate(2020, 5, 31));
    }
}
