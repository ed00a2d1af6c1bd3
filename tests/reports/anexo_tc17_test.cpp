// Credit types annex: the four rows by type of credit, up to the month's end,
// consolidated or for chosen entities.
#include "RelatorioFixture.h"

#include "platform/Error.h"
#include "reports/uDm_Anexo_TC17.h"

namespace {

// Builds the suite's rows: six DESDIS fichas, then DESALD movements, DESPES commitments and DESSUB
// sub-entries. Ficha 1 brings the only initial appropriation (1000) under type ES. Ficha 4 sits on
// account 323701, whose commitments the expected rows leave out. Ficha 6's type XX lands in no
// row, so its 999 shows nowhere.
QStringList creditos() {
    QStringList s;
    // ficha, entity, appropriation, credit type, account
    const char* fichas[][5] = {{"1", "1", "1000", "ES", "3390"}, {"2", "1", "0", "OR", "3390"},
                               {"3", "2", "0", "ES", "3390"},    {"4", "1", "0", "EX", "323701"},
                               {"5", "2", "0", "EX", "3390"},    {"6", "1", "0", "XX", "3390"}};
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, CREDITO, BALCO) VALUES (%1, %2, %3, '%4', '%5')")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]));
    // Dates matter for the January case: ficha 2's commitment (February), ficha 3's 300 (March)
    // and ficha 5's commitment (March) fall after January and drop out there, while ficha 1's
    // payment on 1 February clears only from the year's figures.
    s << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (1, 2, '2021-01-10', 200)")
      << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (2, 3, '2021-03-10', 300)")
      << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (3, 4, '2021-02-10', 50)")
      << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (4, 5, '2021-01-10', 80)")
      << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (5, 6, '2021-01-10', 999)")
      << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANULA) VALUES (1, 1, '2021-01-05', 100, 10)")
      << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (2, 2, '2021-02-05', 50)")
      << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (3, 4, '2021-01-05', 40)")
      << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (4, 5, '2021-03-05', 30)")
      << QStringLiteral(
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
             "VALUES (1, 1, '2021-01-20', 60, '2021-02-01', 60)")
      << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '2021-03-20', 30)")
      << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '2021-01-20', 40)");
    return s;
}

// The installation is built once for the whole suite; both tests read the same rows.
class AnexoTC17 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(creditos()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Clearing before each test leaves only that test's own previews to count.
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexoTC17::instalacao_ = nullptr;

// Turns each detail line into its chosen fields joined by '|', in the order of campos, trimmed,
// with a blank where the line lacks a field, so detail rows and total rows compare as strings of
// the same width.
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    QStringList r;
    for (const auto& l : linhasDetalhe(doc, campos)) {
        QStringList partes;
        for (const QString& c : campos) {
            const auto it = l.find(c);
            partes << (it == l.end() ? QString() : it->second.trimmed());
        }
        r << partes.join(u'|');
    }
    return r;
}

// Worked from creditos(): Inicial's committed 90 is 100 less the annulled 10, and its balance 910
// is 1000 − 90. Extraordinários' updated 130 is ficha 4's 50 plus ficha 5's 80. Its committed 30
// is ficha 5's alone, since ficha 4's 40 is on the excluded account. Its balance is 130 − 30 =
// 100.
TEST_F(AnexoTC17, FourRowsByCreditTypeAndTotals) {
    const QStringList campos{
        QStringLiteral("TIPO"),           QStringLiteral("INICIAL"),        QStringLiteral("ATUALIZADA"),
        QStringLiteral("EMPENHADO"),      QStringLiteral("LIQUIDADO"),      QStringLiteral("PAGO"),
        QStringLiteral("SALDO"),          QStringLiteral("TotalINICIAL"),   QStringLiteral("TotalATUALIZADA"),
        QStringLiteral("TotalEMPENHADO"), QStringLiteral("TotalLIQUIDADO"), QStringLiteral("TotalPAGO"),
        QStringLiteral("TotalSALDO")};
    // Detail lines carry none of the six Total fields, so six more separators pad them to the
    // thirteen columns of campos; the total row instead starts with seven blanks.
    const QString vazio = QStringLiteral("||||||");
    struct Caso {
        int mes;
        const char* filtro;
        QStringList linhas;
    };
    // The entity-2 case keeps fichas 3 and 5 only: 300 + 80 updated, ficha 5's 30 committed and
    // liquidated, balance 380 − 30 = 350.
    const Caso casos[] = {
        // The year: an initial appropriation counts in row 1 whatever its
        // type; an unknown type in no row; in row 4 the excluded accounts'
        // commitment is out of both the committed amount and the balance.
        {12,
         "",
         {QStringLiteral("Inicial|1.000,00|1.000,00|90,00|60,00|60,00|910,00") + vazio,
          QStringLiteral("Suplementares|0,00|200,00|50,00|0,00|0,00|150,00") + vazio,
          QStringLiteral("Especiais|0,00|300,00|0,00|0,00|0,00|300,00") + vazio,
          QStringLiteral("Extraordinários|0,00|130,00|30,00|30,00|0,00|100,00") + vazio,
          QStringLiteral("|||||||1.000,00|1.630,00|170,00|90,00|60,00|1.460,00")}},
        // January only.
        {1,
         "",
         {QStringLiteral("Inicial|1.000,00|1.000,00|90,00|60,00|0,00|910,00") + vazio,
          QStringLiteral("Suplementares|0,00|200,00|0,00|0,00|0,00|200,00") + vazio,
          QStringLiteral("Especiais|0,00|0,00|0,00|0,00|0,00|0,00") + vazio,
          QStringLiteral("Extraordinários|0,00|80,00|0,00|0,00|0,00|80,00") + vazio,
          QStringLiteral("|||||||1.000,00|1.280,00|90,00|60,00|0,00|1.190,00")}},
        // One entity, as the chooser hands it.
        {12,
         " and d.EMPRESA = 2",
         {QStringLiteral("Inicial|0,00|0,00|0,00|0,00|0,00|0,00") + vazio,
          QStringLiteral("Suplementares|0,00|0,00|0,00|0,00|0,00|0,00") + vazio,
          QStringLiteral("Especiais|0,00|300,00|0,00|0,00|0,00|300,00") + vazio,
          QStringLiteral("Extraordinários|0,00|80,00|30,00|30,00|0,00|50,00") + vazio,
          QStringLiteral("|||||||0,00|380,00|30,00|30,00|0,00|350,00")}},
        // A group of both entities: the whole year again.
        {12,
         " and (d.EMPRESA=1 OR d.EMPRESA=2)",
         {QStringLiteral("Inicial|1.000,00|1.000,00|90,00|60,00|60,00|910,00") + vazio,
          QStringLiteral("Suplementares|0,00|200,00|50,00|0,00|0,00|150,00") + vazio,
          QStringLiteral("Especiais|0,00|300,00|0,00|0,00|0,00|300,00") + vazio,
          QStringLiteral("Extraordinários|0,00|130,00|30,00|30,00|0,00|100,00") + vazio,
          QStringLiteral("|||||||1.000,00|1.630,00|170,00|90,00|60,00|1.460,00")}},
    };
    // Each case uses a fresh report object and cleared previews, so exactly one preview must
    // appear per case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mes).arg(QString::fromLatin1(c.filtro)).toStdString());
        instalacao_->previews.clear();
        TdmAnexo_TC17 t;
        // The month name stays "Dezembro" in every case; only FormTag changes, and the January
        // figures differ, so FormTag sets the cut-off.
        t.FormTag = c.mes;
        t.mes = QStringLiteral("Dezembro");
        // The filter is an SQL fragment starting with " and ", in the form the entity chooser
        // produces.
        t.FILTRO = QString::fromLatin1(c.filtro);
        t.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        EXPECT_EQ(linhas(instalacao_->previews[0], campos), c.linhas);
    }
}

// CodigosEntidade reads the filter into entity codes: blank yields none, and an OR list yields
// each number. Any other form makes imprime throw marovia::Error. The refused forms here are an
// extra "or 1=1", a quoted non-number and an alias other than d.
TEST_F(AnexoTC17, EntityFilterIsReadOnlyAsWholeNumberCodes) {
    EXPECT_TRUE(TdmAnexo_TC17::CodigosEntidade(QStringLiteral(" ")).isEmpty());
    EXPECT_EQ(TdmAnexo_TC17::CodigosEntidade(QStringLiteral(" and (d.EMPRESA=1 OR d.EMPRESA=22)")),
              (QList<qlonglong>{1, 22}));
    for (const char* ruim : {" and d.EMPRESA = 1 or 1=1", " and d.EMPRESA = 'x'", " and a.EMPRESA = 1"}) {
        SCOPED_TRACE(ruim);
        TdmAnexo_TC17 t;
        t.FormTag = 12;
        t.FILTRO = QString::fromLatin1(ruim);
        EXPECT_THROW(t.imprime(), marovia::Error);
        // Previews are not cleared inside the loop, so this stays empty only if none of the three
        // refused filters produced any preview.
        EXPECT_TRUE(instalacao_->previews.empty());
    }
}

}  // namespace
