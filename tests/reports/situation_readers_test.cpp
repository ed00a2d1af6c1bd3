// The reports that read the situation procedure, on the shapes of a
// cancellation beside its commitment, in one small database of 2021:
//   601  the year's, settled and paid in March, cancelled in part twice
//        (611 on 15/04, 621 on 20/05)
//   602  the year's, cancelled whole on its own date (612 on 05/05)
//   603  the year's, settled on itself on 10/02 with an IRRF deduction of
//        20,00, cancelled by 100,00 on the settlement's date (613)
//   604  of 2020, settled and paid in February, cancelled by 100,00 on 10/03
//        (614)
//   605  of 2020, cancelled whole on 1 January (615)
//   619  a cancellation whose commitment (699) is not in the database
// The annual commitments sheet and the extra annex list every movement on a
// line of its own, with its own number and history; the expense sheet keeps
// or drops a cancellation with the commitment it cancels, whatever period
// the cancellation falls in; regional table 2 sums the same amounts.
#include "RelatorioFixture.h"

#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Tabela_2.h"
#include "reports/uDm_Anexo_ANUAIS.h"
#include "reports/uDm_Anexo_anuais_III.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>

namespace {

QStringList formas() {
    QStringList s{
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR A', '11222333000144')"),
        // The year's budget ficha and a ficha of the payables carried over.
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (10, 1, 'N', '339030')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (12, 1, 'S', '321102', 'N')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.01', 'IMPOSTO DE RENDA')"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, IRRF) VALUES (20, 1, '1113.05.01', 'N', 'S')"),
        QStringLiteral("INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 603, '0', 20, 'S', 20)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG, PRODU) "
                       "VALUES (601, 1, '2021-03-10', 600, '2021-03-20', 600, 'Liquidação do empenho 601')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG, PRODU) "
                       "VALUES (604, 1, '2021-02-01', 700, '2021-02-02', 700, 'Liquidação do empenho 604')"),
    };
    // Key, ficha, date, amount, cancelled commitment, date settled on itself,
    // history.
    const char* const despes[][7] = {
        {"601", "10", "2021-03-01", "1000", "NULL", "NULL", "Empenho 601"},
        {"611", "10", "2021-04-15", "-100", "601", "NULL", "Anulação parcial do empenho 601"},
        {"621", "10", "2021-05-20", "-50", "601", "NULL", "Segunda anulação do empenho 601"},
        {"602", "10", "2021-05-05", "400", "NULL", "NULL", "Empenho 602"},
        {"612", "10", "2021-05-05", "-400", "602", "NULL", "Anulação total do empenho 602"},
        {"603", "10", "2021-02-01", "500", "NULL", "'2021-02-10'", "Empenho 603"},
        {"613", "10", "2021-02-10", "-100", "603", "NULL", "Anulação parcial do empenho 603"},
        {"604", "12", "2020-09-09", "800", "NULL", "NULL", "Empenho 604"},
        {"614", "12", "2021-03-10", "-100", "604", "NULL", "Anulação parcial do empenho 604"},
        {"605", "12", "2020-10-10", "300", "NULL", "NULL", "Empenho 605"},
        {"615", "12", "2021-01-01", "-300", "605", "NULL", "Anulação total do empenho 605"},
        {"619", "10", "2021-06-10", "-30", "699", "NULL", "Anulação de um empenho apagado"},
    };
    for (const auto& d : despes)
        s << QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, TPEM, PKEMPA, SUBEM, DTLIQ, "
                 "PRODU) VALUES (%1, %2, 1, '%1', '%3', %4, '39', 'OR', %5, %7, %6, '%8')")
                 .arg(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2]),
                      QString::fromLatin1(d[3]), QString::fromLatin1(d[4]), QString::fromLatin1(d[5]),
                      QString::fromLatin1(qstrcmp(d[5], "NULL") == 0 ? "NULL" : "0"), QString::fromUtf8(d[6]));
    return s;
}

class SituationReaders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(formas()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* SituationReaders::instalacao_ = nullptr;

QString Data(const QVariant& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Annual sheet I of the year, every kind: each movement on a line of its own
// with its own number and history. "Number|sub|issued|settled|paid|committed|
// settled|paid|history", sorted.
TEST_F(SituationReaders, TheAnnualCommitmentsSheetListsEachMovementWithItsOwnNumberAndHistory) {
    TdmAnexo_ANUAIS d;
    QStringList linhas;
    for (const QVariantList& l : d.preparaDadosPlanilha(QString(), 3, QDate(2021, 12, 31), QDate(2021, 1, 1))) {
        QStringList partes{l[0].toString(), l[1].toString(), Data(l[3]), Data(l[4]), Data(l[5])};
        for (int c : {18, 19, 20}) partes << QString::number(l[c].toDouble(), 'f', 2);
        partes << l[28].toString();
        linhas << partes.join(u'|');
    }
    // The sheet orders by number only; a commitment's movements come in any
    // order among themselves.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{
                          "601|0|01/03/2021|||1000.00|0.00|0.00|Empenho 601",
                          "601|1||10/03/2021||0.00|600.00|0.00|Empenho 601",
                          "601|1|||20/03/2021|0.00|0.00|600.00|Empenho 601",
                          "602|0|05/05/2021|||400.00|0.00|0.00|Empenho 602",
                          "603|0|01/02/2021|||500.00|0.00|0.00|Empenho 603",
                          "603|0||10/02/2021||0.00|500.00|0.00|Empenho 603",
                          "604|1||01/02/2021||0.00|700.00|0.00|Empenho 604",
                          "604|1|||02/02/2021|0.00|0.00|700.00|Empenho 604",
                          "611|0|15/04/2021|||-100.00|0.00|0.00|Anulação parcial do empenho 601",
                          "612|0|05/05/2021|||-400.00|0.00|0.00|Anulação total do empenho 602",
                          "613|0|10/02/2021|||-100.00|0.00|0.00|Anulação parcial do empenho 603",
                          "614|0|10/03/2021|||-100.00|0.00|0.00|Anulação parcial do empenho 604",
                          "615|0|01/01/2021|||-300.00|0.00|0.00|Anulação total do empenho 605",
                          "619|0|10/06/2021|||-30.00|0.00|0.00|Anulação de um empenho apagado",
                          "621|0|20/05/2021|||-50.00|0.00|0.00|Segunda anulação do empenho 601",
                      }));
}

// The extra annex of each cancellation's month, of the cancellation's kind:
// the cancellation on its own line, also on its commitment's own date or
// on a settlement's, and in a month after its commitment's.
TEST_F(SituationReaders, TheExtraAnnexListsACancellationOnItsOwnLine) {
    const QStringList campos{QStringLiteral("NEMPG"),   QStringLiteral("NUMSUB"),  QStringLiteral("DATAEMP"),
                             QStringLiteral("DATALIQ"), QStringLiteral("DATAPAG"), QStringLiteral("V"),
                             QStringLiteral("L"),       QStringLiteral("P")};
    struct Caso {
        int mes;
        int tipo;
        QStringList linhas;
    };
    const Caso casos[] = {
        {2,
         0,
         {"603|0|01/02/2021|||500,00|0,00|0,00|Empenho 603", "603|0||10/02/2021||0,00|500,00|0,00|Empenho 603",
          "613|0|10/02/2021|||-100,00|0,00|0,00|Anulação parcial do empenho 603"}},
        {3, 2, {"614|0|10/03/2021|||-100,00|0,00|0,00|Anulação parcial do empenho 604"}},
        {4, 0, {"611|0|15/04/2021|||-100,00|0,00|0,00|Anulação parcial do empenho 601"}},
        {5,
         0,
         {"602|0|05/05/2021|||400,00|0,00|0,00|Empenho 602",
          "612|0|05/05/2021|||-400,00|0,00|0,00|Anulação total do empenho 602",
          "621|0|20/05/2021|||-50,00|0,00|0,00|Segunda anulação do empenho 601"}},
        {6, 0, {"619|0|10/06/2021|||-30,00|0,00|0,00|Anulação de um empenho apagado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        instalacao_->previews.clear();
        TFRMANEXO_EXTRA e;
        e.Tag = c.mes;
        e.rd->button(c.tipo)->setChecked(true);
        e.BTNIMPRIMEClick();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        // The history prints under the line, as a memo: read beside it.
        QStringList linhas = linhasComCampos(instalacao_->previews[0], campos);
        ASSERT_EQ(linhas.size(), e.linhas.rowCount());
        for (int i = 0; i < linhas.size(); ++i)
            linhas[i] += u'|' + e.linhas.value(i, QStringLiteral("PRODU")).toString();
        EXPECT_EQ(linhas, c.linhas);
    }
}

// The expense sheet: a cancellation goes with the commitment it cancels,
// dropped with one dated before the period's start even when it falls inside
// the period, and one whose commitment is missing by its own date. Every row
// carries its own history and withholdings. "Number|sub|issued|settled|paid|
// cancelled|history|committed|settled|paid|cancelled|IRRF".
TEST_F(SituationReaders, TheExpenseSheetKeepsOrDropsACancellationWithItsCommitmentInAnyPeriod) {
    struct Caso {
        QDate inicio, fim;
        QStringList linhas;
    };
    const Caso casos[] = {
        {QDate(2021, 1, 1),
         QDate(2021, 12, 31),
         {"601|0|01/03/2021||||Empenho 601|1.000,00|0,00|0,00|0,00|0,00",
          "601|1||10/03/2021|||Liquidação do empenho 601|0,00|600,00|0,00|0,00|0,00",
          "601|1|||20/03/2021|||0,00|0,00|600,00|0,00|0,00",
          "602|0|05/05/2021||||Empenho 602|400,00|0,00|0,00|0,00|0,00",
          "603|0|01/02/2021||||Empenho 603|500,00|0,00|0,00|0,00|20,00",
          "603|0||10/02/2021|||Empenho 603|0,00|500,00|0,00|0,00|20,00",
          "611|0||||15/04/2021|Anulação parcial do empenho 601|0,00|0,00|0,00|-100,00|0,00",
          "612|0||||05/05/2021|Anulação total do empenho 602|0,00|0,00|0,00|-400,00|0,00",
          "613|0||||10/02/2021|Anulação parcial do empenho 603|0,00|0,00|0,00|-100,00|0,00",
          "619|0||||10/06/2021|Anulação de um empenho apagado|0,00|0,00|0,00|-30,00|0,00",
          "621|0||||20/05/2021|Segunda anulação do empenho 601|0,00|0,00|0,00|-50,00|0,00"}},
        // 601 is dated before April: its cancellations of April and May
        // leave with it.
        {QDate(2021, 4, 1),
         QDate(2021, 6, 30),
         {"602|0|05/05/2021||||Empenho 602|400,00|0,00|0,00|0,00|0,00",
          "612|0||||05/05/2021|Anulação total do empenho 602|0,00|0,00|0,00|-400,00|0,00",
          "619|0||||10/06/2021|Anulação de um empenho apagado|0,00|0,00|0,00|-30,00|0,00"}},
        {QDate(2021, 7, 1), QDate(2021, 12, 31), {}},
    };
    Tdm_Anexo_anuais_III d;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString());
        QStringList linhas;
        for (const QVariantList& l : d.GERAR_PLANILHA(c.inicio, c.fim)) {
            QStringList partes;
            for (int i : {0, 1, 2, 3, 4, 5, 10, 14, 15, 16, 17, 18}) partes << l[i].toString().trimmed();
            linhas << partes.join(u'|');
        }
        EXPECT_EQ(linhas, c.linhas);
    }
}

// Table 2 sums the supplier's movements whatever key each row carries.
TEST_F(SituationReaders, TableTwoSumsTheSuppliersMovements) {
    TTabela_II t;
    t.Tag = 12;
    t.BitBtn1Click();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_EQ(linhasComCampos(instalacao_->previews[0], {QStringLiteral("NOME"), QStringLiteral("EMPENHADO"),
                                                         QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")}),
              QStringList{QStringLiteral("FORNECEDOR A|120,00|500,00|1.300,00")});
}

// Run again on a database, the schema scripts replace the form of the
// procedure they once installed, which gave a cancellation the key of the
// commitment it cancels, and keep a procedure of the database's own.
TEST(SituationProcedure, TheScriptsReplaceTheirOwnEarlierFormAndKeepADatabasesOwn) {
    const QString colunas = QStringLiteral(
        "CREATE OR ALTER PROCEDURE CALCULA_SITUACAO (DATA DATE) RETURNS (PKEMP INTEGER, CODIF INTEGER, "
        "ELEMENTO VARCHAR(2), NUMSUB INTEGER, DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), "
        "VAPAG NUMERIC(15,2), NEMPG VARCHAR(10), LANC VARCHAR(20), TPEM VARCHAR(2), FICHA INTEGER) AS ");
    const QString anterior = colunas + QStringLiteral(R"(BEGIN
        FOR SELECT IIF(P.PKEMPA IS NOT NULL AND P.VADEM < 0, P.PKEMPA, P.PKEMP),
                   P.CODIF, P.ELEMENTO, 0, P.DATAE, P.VADEM, 0, 0, P.NEMPG,
                   CASE WHEN P.PKEMPA IS NOT NULL AND P.VADEM < 0 THEN CAST('ANULAÇÃO' AS VARCHAR(20))
                        ELSE CAST('EMPENHO' AS VARCHAR(20)) END,
                   P.TPEM, P.FICHA
            FROM DESPES P WHERE P.DATAE <= :DATA
            INTO :PKEMP, :CODIF, :ELEMENTO, :NUMSUB, :DATAE, :VADEM, :VALIQ, :VAPAG, :NEMPG, :LANC, :TPEM, :FICHA
        DO SUSPEND;
      END)");
    const QString daBase = colunas + QStringLiteral(
                                         "BEGIN FOR SELECT 99, NEMPG, 'ANULAÇÃO' FROM DESPES INTO :PKEMP, :NEMPG, "
                                         ":LANC DO SUSPEND; END");
    QFile arquivo(marovia::test::sourceDir() + QStringLiteral("/db/accounting/140_annual.sql"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(arquivo.readAll());
    const std::pair<QString, const char*> casos[] = {{anterior, "2"}, {daBase, "99"}};
    for (const auto& [procedimento, chave] : casos) {
        SCOPED_TRACE(chave);
        marovia::test::TestDatabase base;
        marovia::db::Connection& c = base.connection();
        c.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM) VALUES (1, '1', '2021-03-01', 100)"));
        c.execute(QStringLiteral(
            "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, PKEMPA) VALUES (2, '2', '2021-04-01', -10, 1)"));
        c.execute(procedimento);
        c.executeScript(script);
        marovia::db::Query q(&c);
        q.setSql(QStringLiteral("SELECT PKEMP FROM CALCULA_SITUACAO('2021-12-31') WHERE NEMPG = '2'"));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.text(QStringLiteral("PKEMP")), QString::fromLatin1(chave));
    }
}

}  // namespace
