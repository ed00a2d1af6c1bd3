// The revenue levels that the revenue annexes, the export and the budget
// layout file read: each level of a code in every shape the fichas use, the
// same line for the same level whatever the shape, and the ficha's own code
// as the last level.
#include "TestDatabase.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

using marovia::db::Query;
using marovia::test::TestDatabase;

struct Caso {
    const char* codigo;
    const char* niveis;  // N1 to N7 joined by "|", a missing level empty
};

// clang-format off
const Caso kCasos[] = {
    // The current classification, in its short and long forms.
    {"1112.50.0.1.0",     "1000.00.0.0.0|1100.00.0.0.0|1110.00.0.0.0|1112.00.0.0.0|1112.50.0.0.0|1112.50.0.1.0|1112.50.0.1.0"},
    {"1711.51.1.1.0",     "1000.00.0.0.0|1700.00.0.0.0|1710.00.0.0.0|1711.00.0.0.0|1711.51.0.0.0|1711.51.1.0.0|1711.51.1.1.0"},
    {"1718.01.1.1.00.00", "1000.00.0.0.0|1700.00.0.0.0|1710.00.0.0.0|1718.00.0.0.0|1718.01.0.0.0|1718.01.1.0.0|1718.01.1.1.00.00"},
    // The earlier classification: its sub-item has two digits.
    {"1112.50.01",        "1000.00.0.0.0|1100.00.0.0.0|1110.00.0.0.0|1112.00.0.0.0|1112.50.0.0.0|1112.50.01|1112.50.01"},
    {"1210.29.07.01",     "1000.00.0.0.0|1200.00.0.0.0|1210.00.0.0.0||1210.29.0.0.0|1210.29.07.00|1210.29.07.01"},
    // A code that ends at a level: its own code stands for that level.
    {"1724.01.00",        "1000.00.0.0.0|1700.00.0.0.0|1720.00.0.0.0|1724.00.0.0.0||1724.01.00|1724.01.00"},
    // Digits without dots.
    {"111204101",         "1000.00.0.0.0|1100.00.0.0.0|1110.00.0.0.0|1112.00.0.0.0|1112.04.0.0.0|111204101|111204101"},
    {"9711.51.1.1.0",     "9000.00.0.0.0|9700.00.0.0.0|9710.00.0.0.0|9711.00.0.0.0|9711.51.0.0.0|9711.51.1.0.0|9711.51.1.1.0"},
};
// clang-format on

TEST(ReceitaNivel, EveryShapeGivesItsLevelsAndTheOwnCodeLast) {
    TestDatabase banco;
    auto& c = banco.connection();
    int ficha = 0;
    for (const Caso& caso : kCasos)
        c.execute(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (%1, 1, 'N', '%2')")
                      .arg(++ficha)
                      .arg(QString::fromLatin1(caso.codigo)));
    // Names come from the revenue table by the level's code; a ficha without
    // a code has no level; an extra-budget one is not there.
    c.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.50.0.0.0', 'IPTU')"));
    c.execute(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (90, 1, 'N', NULL)"));
    c.execute(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (91, 1, 'S', '2188.01')"));

    Query q(&c);
    q.setSql(
        QStringLiteral("SELECT FICHA, N1, N2, N3, N4, N5, N6, N7, NOME5 FROM RECEITA_NIVEL('2021-01-01', "
                       "'2021-12-31') ORDER BY FICHA"));
    q.open();
    std::map<int, QStringList> niveis;
    std::map<int, QString> nomes5;
    for (; !q.eof(); q.next()) {
        QStringList n;
        for (int i = 1; i <= 7; ++i) n << q.value(i).toString();
        niveis[q.value(0).toInt()] = n;
        nomes5[q.value(0).toInt()] = q.value(8).toString();
    }
    ficha = 0;
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(niveis[++ficha].join(u'|').toStdString(), caso.niveis);
    }
    EXPECT_EQ(nomes5[1].toStdString(), "IPTU");
    EXPECT_EQ(nomes5[4].toStdString(), "IPTU") << "the same level in the earlier shape";
    EXPECT_EQ(niveis[90].join(u'|').toStdString(), "||||||");
    EXPECT_FALSE(niveis.count(91));
}

}  // namespace
