// Pension fund reports: the budget lines of the fund's fichas with their
// TOTAL rows, and the accounting statement with its balancing accounts.
#include "RelatorioFixture.h"

#include "reports/uDm_FunPrev_I.h"
#include "reports/uDm_FunPrev_II.h"

namespace {

// Ficha 4 is of kind OR rather than PR and must stay out of every line. Receipt 6 and the January
// rows fall outside March. The January rows count only in the accumulated columns.
QStringList fundo() {
    return {
        // Revenue fichas of the fund and one of another kind.
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00.00', 'RECEITAS CORRENTES')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1210.29.01.00', 'CONTRIBUIÇÃO DO SERVIDOR')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (1, '1210.29.01.00', 'PR')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (2, '1920.00.00.00', 'PR')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (3, '1922.01.00.00', 'PR')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (4, '1210.29.01.00', 'OR')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-01-10', 100)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2021-03-10', 10)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 2, '2021-03-31', 20)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 3, '2021-03-01', 5)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 4, '2021-03-01', 1000)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (6, 1, '2021-04-01', 1000)"),
        // Expense fichas.
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.05', 'OUTROS BENEFÍCIOS')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, CATEC, TIPO) VALUES (10, '3.1.90.05.00', 'PR')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, CATEC, TIPO) VALUES (11, '3.3.90.47.00', 'PR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (1, 10, '2021-01-05', 50)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (2, 10, '2021-03-05', 7)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (3, 11, '2021-03-06', 3)"),
        // The journal: two asset accounts under one branch, a liability, and
        // the balancing account in debit in February, in credit in March.
        QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('310000', 'ATIVO FINANCEIRO')"),
        QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('311000', 'DISPONÍVEL')"),
        QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('311100', 'BANCOS')"),
        QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('320000', 'PASSIVO FINANCEIRO')"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE) VALUES (1, '311110', 'CONTA A', "
                       "100, NULL, '2021-01-10')"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE) VALUES (2, '311111', 'CONTA B', 5, "
                       "0, '2021-03-10')"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE) VALUES (3, '321110', "
                       "'FORNECEDORES', NULL, 40, '2021-03-10')"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE) VALUES (4, '391101', 'X', 30, 0, "
                       "'2021-02-10')"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE) VALUES (5, '391101', 'X', 0, 45, "
                       "'2021-03-10')"),
    };
}

// The suite's single installation holds the fund data; each test only reads it.
class FundoPrevidencia : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(fundo()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Each test starts with no previewed documents.
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* FundoPrevidencia::instalacao_ = nullptr;

// Each line of the document: the given fields joined by "|".
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

QString linhaDe(const QStringList& linhas, const QString& inicio) {
    for (const QString& l : linhas)
        if (l.startsWith(inicio)) return l;
    return {};
}

// The revenue TOTAL: 10 (ficha 1) + 20 (ficha 2) + 5 (ficha 3) = 35 for the month, and 135 with
// January's 100. The expense TOTAL: 7 + 3 = 10, and 60 with January's 50.
TEST_F(FundoPrevidencia, BudgetLinesAndTotalsAddUp) {
    TdmFunPrev_I f;
    // The module takes its period as dotted day.month.year text, not as a date edit.
    f.DTAINICIO = QStringLiteral("01.03.2021");
    f.DTAFIM = QStringLiteral("31.03.2021");
    f.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    // Every document line becomes its four fields joined by "|", empty ones kept as nothing
    // between bars.
    const QStringList l = linhas(instalacao_->previews[0], {QStringLiteral("CONTA"), QStringLiteral("NOME"),
                                                            QStringLiteral("VALMES"), QStringLiteral("VALACU")});
    // Revenue lines first, then expense lines; titles indented by level, a
    // code without a title only its indentation; April left out.
    const QStringList esperadas{
        QStringLiteral("1000.00.00|RECEITAS CORRENTES|30,00|130,00"),
        QStringLiteral("1210.29.01|        CONTRIBUIÇÃO DO SERVIDOR|10,00|110,00"),
        QStringLiteral("1900.00.00|  |20,00|20,00"),
        QStringLiteral("1920.00.00|    |20,00|20,00"),
        QStringLiteral("1922.00.00|    |0,00|0,00"),
        // 1920 and every 1922 code in the revenue TOTAL; other kinds never.
        QStringLiteral("TOTAL||35,00|135,00"),
        QStringLiteral("3.0.00.00||10,00|60,00"),
        QStringLiteral("3.1.00.00|  |7,00|57,00"),
        QStringLiteral("3.1.90.05|      OUTROS BENEFÍCIOS|7,00|57,00"),
        QStringLiteral("3.3.00.00|  |3,00|3,00"),
        QStringLiteral("3.3.90.47|      |3,00|3,00"),
        // The expense TOTAL equals lines 3.0.00.00 and 4.0.00.00 together.
        QStringLiteral("4.0.00.00||0,00|0,00"),
    };
    // Each expectation is looked up by its code, so the check does not depend on where the line
    // sits among the others.
    for (const QString& e : esperadas) {
        // The trailing bar keeps a code from matching a longer code that begins with it.
        const QString conta = e.section(u'|', 0, 0) + u'|';
        EXPECT_EQ(linhaDe(l, conta), e);
    }
    QStringList totais;
    for (const QString& x : l)
        if (x.startsWith(QLatin1String("TOTAL|"))) totais << x;
    // Exactly two TOTAL rows, revenue first, and no other line may start with "TOTAL|".
    EXPECT_EQ(totais, (QStringList{QStringLiteral("TOTAL||35,00|135,00"), QStringLiteral("TOTAL||10,00|60,00")}));
    // One printed line per code in the two lists, empty lines included, so no code is skipped and
    // none is doubled.
    EXPECT_EQ(l.size(), int(TdmFunPrev_I::LinhasReceita().size() + TdmFunPrev_I::LinhasDespesa().size()));
}

// Month columns (DEVMES, CREMES) and accumulated columns (DEVACU, CREACU), debit then credit.
TEST_F(FundoPrevidencia, AccountingStatementBalancingAccounts) {
    const QStringList campos{QStringLiteral("BALCO"),  QStringLiteral("TITCO"),  QStringLiteral("DEVMES"),
                             QStringLiteral("CREMES"), QStringLiteral("DEVACU"), QStringLiteral("CREACU")};
    struct Caso {
        const char* inicio;
        const char* fim;
        QStringList esperadas;
        QStringList ausentes;
    };
    // February: 391101 has its debit of 30 for the month and the year, and the sum row adds
    // account A's 100 from January: 30 for the month, 130 accumulated. March: its credit of 45 for
    // the month less February's 30 leaves 15 accumulated in credit. The sum row: month 5 debit and
    // 40 + 45 = 85 credit; accumulated 100 + 5 = 105 and 40 + 15 = 55. April has no entries, and
    // its sum row carries only 105 and 40.
    const Caso casos[] = {
        // 391101 in debit: a row on the asset side, into the sum row.
        {"01.02.2021",
         "28.02.2021",
         {QStringLiteral("310000|ATIVO FINANCEIRO|0,00|0,00|100,00|0,00"),
          QStringLiteral("311110|      CONTA A|0,00|0,00|100,00|0,00"),
          QStringLiteral("391101|PASSIVO REAL DESCOBERTO|30,00|0,00|30,00|0,00"),
          QStringLiteral("|SOMA: |30,00|0,00|130,00|0,00"),
          QStringLiteral("491101|RESULTADO PATRIMONIAL (Superávit)|0,00|0,00|0,00|0,00")},
         {QStringLiteral("391101|ATIVO REAL LÍQUIDO")}},
        // In credit: a row on the liability side. A journal account ending in
        // 0 sums only itself; the chart's levels sum the accounts under them.
        {"01.03.2021",
         "31.03.2021",
         {QStringLiteral("311110|      CONTA A|0,00|0,00|100,00|0,00"),
          QStringLiteral("311111|      CONTA B|5,00|0,00|5,00|0,00"),
          QStringLiteral("311100|    BANCOS|5,00|0,00|105,00|0,00"),
          QStringLiteral("311000|  DISPONÍVEL|5,00|0,00|105,00|0,00"),
          QStringLiteral("321110|      FORNECEDORES|0,00|40,00|0,00|40,00"),
          QStringLiteral("391101|ATIVO REAL LÍQUIDO|0,00|45,00|0,00|15,00"),
          QStringLiteral("|SOMA: |5,00|85,00|105,00|55,00")},
         {QStringLiteral("391101|PASSIVO REAL DESCOBERTO")}},
        // A zero balance adds neither row.
        {"01.04.2021", "30.04.2021", {QStringLiteral("|SOMA: |0,00|0,00|105,00|40,00")}, {QStringLiteral("391101|")}},
    };
    // All periods run in one test, so the previews are cleared by hand below.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        // Cleared per case so previews[0] belongs to this period.
        instalacao_->previews.clear();
        TdmFunPrev_II f;
        f.DTAINICIO = QString::fromLatin1(c.inicio);
        f.DTAFIM = QString::fromLatin1(c.fim);
        f.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        // Reads the rows in the same column order as the strings in casos.
        const QStringList l = linhas(instalacao_->previews[0], campos);
        for (const QString& e : c.esperadas)
            EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << l.join(u'\n').toStdString();
        // Matched as a prefix, so "391101|" in April rules out the balancing row under either
        // title.
        for (const QString& a : c.ausentes) EXPECT_TRUE(linhaDe(l, a).isEmpty()) << a.toStdString();
    }
}

}  // namespace
