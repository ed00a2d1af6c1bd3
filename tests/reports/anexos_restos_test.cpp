// Carried-over payables annexes of the 2020 resolution: groups by function,
// entity and resource class, subtotals and totals, over stubbed procedures.
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_TC5B.h"
#include "reports/uDm_Anexo_TC5C.h"
#include "reports/uDm_Anexo_TC5D.h"
#include "reports/uDm_Anexo_TC6.h"

namespace {

// Builds the seed script for the suite: reference rows, then stub tables and stub procedures, then
// the commitment data. Each STUB_ table is created before the procedure that selects from it and
// before the inserts that fill it, so the list must run in this order. CALCULA_APAGAR and
// CALCULA_SITUACAO_COM_ANULACAO keep their DATE parameter but ignore it, so every month reads the
// same stub rows.
QStringList restos() {
    QStringList s{
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 4)"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA', 1)"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'INSTITUTO', 8)"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('10', 'SAÚDE')"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('12', 'EDUCAÇÃO')"),
        QStringLiteral("INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('301', 'ATENÇÃO BÁSICA')"),
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '001', 'R', '18')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '002', 'V', '09')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '003', 'V', '05')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '004', 'V', '77')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR A')"),
        // Stubs: only the procedures' columns are fixed.
        QStringLiteral("CREATE TABLE STUB_APAGAR (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, "
                       "PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2))"),
        QStringLiteral("CREATE OR ALTER PROCEDURE CALCULA_APAGAR (DATA DATE) RETURNS (FICHA INTEGER, PKEMP INTEGER, "
                       "CODIF INTEGER, VADEM NUMERIC(15,2), PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2)) AS "
                       "BEGIN FOR SELECT FICHA, PKEMP, CODIF, PROCESSADO, NPROCESSADO FROM STUB_APAGAR "
                       "INTO :FICHA, :PKEMP, :CODIF, :PROCESSADO, :NPROCESSADO DO SUSPEND; END"),
        QStringLiteral("CREATE TABLE STUB_SITUACAO (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, "
                       "VAPAG NUMERIC(15,2), VAPAGANULA NUMERIC(15,2), VADEMANULA NUMERIC(15,2))"),
        QStringLiteral("CREATE OR ALTER PROCEDURE CALCULA_SITUACAO_COM_ANULACAO (DATA DATE) RETURNS (FICHA INTEGER, "
                       "PKEMP INTEGER, CODIF INTEGER, VAPAG NUMERIC(15,2), VAPAGANULA NUMERIC(15,2), "
                       "VADEMANULA NUMERIC(15,2)) AS BEGIN FOR SELECT FICHA, PKEMP, CODIF, VAPAG, VAPAGANULA, "
                       "VADEMANULA FROM STUB_SITUACAO INTO :FICHA, :PKEMP, :CODIF, :VAPAG, :VAPAGANULA, "
                       ":VADEMANULA DO SUSPEND; END"),
    };
    // ficha, entity, classification, ficha kind, source code, extra, account, processed kind
    const char* fichas[][8] = {
        {"1", "1", "10.301.0001.2001", "", "001", "N", "321101", ""},
        {"2", "1", "10.302.0001.2002", "", "002", "N", "321101", ""},
        {"3", "2", "12.361.0002.2003", "FO", "003", "N", "321101", "S"},
        {"4", "1", "12.361.0002.2004", "FO", "001", "N", "321101", ""},
        {"5", "1", "04.122.0001.2005", "", "004", "N", "339030", "S"},
        {"6", "3", "09.272.0001.2006", "", "001", "S", "321101", ""},
        {"7", "3", "09.272.0001.2007", "", "001", "N", "339030", ""},
    };
    // Each row becomes one DESDIS row with VINGRUPO fixed at '001'. An empty kind or processed
    // kind becomes NULL through NULLIF, so only fichas 3 and 4 get a TIPO, and only 3 and 5 get an
    // RPROC.
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CFPRO, TIPO, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC) "
                 "VALUES (%1, %2, '%3', NULLIF('%4', ''), '001', '%5', '%6', '%7', NULLIF('%8', ''))")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]), QString::fromLatin1(f[5]),
                      QString::fromLatin1(f[6]), QString::fromLatin1(f[7]));
    // Commitment e sits on ficha e with NEMPG e and date 2020-0e-01, so e=3 gives '2020-03-01';
    // the single-digit month only holds while e stays below 10. Commitment 2 alone uses source
    // '002', and commitment 5 alone gets a CFPRO_ANT. That is how the first test finds 5 under
    // function 12 even though its ficha is classified 04.
    for (int e = 1; e <= 7; ++e)
        s << QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VINGRUPO, VINCODIGO, CFPRO_ANT) "
                 "VALUES (%1, %1, '%1', '2020-0%1-01', 100, '001', '%2', %3)")
                 .arg(e)
                 .arg(e == 2 ? QStringLiteral("002") : QStringLiteral("001"))
                 .arg(e == 5 ? QStringLiteral("'12.365.0002.2010'") : QStringLiteral("NULL"));
    // These dates are the liquidation dates the tests look for: 10/03/2020 for commitment 1 in 5A
    // and 15/02/2020 for commitment 2 in 5C.
    s << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2020-03-10', 50)")
      << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2020-02-15', 70)");
    // Payables: ficha, commitment, creditor (2 is not registered), processed, not processed.
    const char* apagar[][5] = {{"1", "1", "1", "50", "0"}, {"2", "2", "1", "0", "30"}, {"3", "3", "1", "0", "40"},
                               {"4", "4", "1", "10", "0"}, {"5", "5", "2", "0", "5"},  {"6", "6", "2", "7", "0"},
                               {"7", "7", "2", "0", "8"}};
    // Creditor 2 has no DESFOR row, so commitments 5 to 7 print an empty CREDOR, which sequencia
    // drops. Totals over these rows: processed 50+10+7=67 and not processed 30+40+5+8=83. 5A's
    // 60,00 leaves out ficha 6's 7,00. 5C's 70,00 is only 30+40, without 5 and 7, which are the
    // not-processed rows on account 339030.
    for (const auto& a : apagar)
        s << QStringLiteral("INSERT INTO STUB_APAGAR VALUES (%1, %2, %3, %4, %5)")
                 .arg(QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2]),
                      QString::fromLatin1(a[3]), QString::fromLatin1(a[4]));
    // 6A's 15,00 for commitment 1 matches 20 paid plus the -5 cancellation. 6B's -12,00 for
    // commitment 3 matches its 12 in VADEMANULA with the sign flipped. Commitment 2's row is all
    // zeros.
    s << QStringLiteral("INSERT INTO STUB_SITUACAO VALUES (1, 1, 1, 20, -5, NULL)")
      << QStringLiteral("INSERT INTO STUB_SITUACAO VALUES (2, 2, 1, 0, 0, 0)")
      << QStringLiteral("INSERT INTO STUB_SITUACAO VALUES (3, 3, 1, 0, 0, 12)");
    return s;
}

// All tests share one seeded installation, created once for the suite. A test that changes data
// must put it back, because the order in which tests run is not fixed.
class AnexosRestos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(restos()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Each test then sees only the previews its own printing produces, so indexes such as
    // previews[0] refer to its first report.
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexosRestos::instalacao_ = nullptr;

// "name=text" of the non-empty items of these names, in print order.
QStringList sequencia(const marovia::report::Document& doc, const QStringList& nomes) {
    // The result does not depend on the order of items within a page.
    QStringList r;
    for (const auto& page : doc.pages) {
        // Keying by (top, left) sorts items top to bottom and then left to right. Two items at
        // exactly the same position keep only the one read last.
        std::map<std::pair<double, double>, QString> ordem;
        // Blank texts are skipped, so a row without a creditor or a liquidation date adds nothing,
        // rather than adding "CREDOR=".
        for (const auto& item : page.items)
            if (nomes.contains(item.name) && !item.text.trimmed().isEmpty())
                ordem[{item.rect.top(), item.rect.left()}] = item.name + u'=' + item.text.trimmed();
        // Pages are appended in document order, so entries from a later page always follow those
        // from an earlier one.
        for (const auto& [pos, t] : ordem) r << t;
    }
    return r;
}

// These are the item names compared by the three-level annex tests: group headings, row fields,
// subtotals, totals, and the paid and cancelled amount columns.
const QStringList kNomes{QStringLiteral("NOME_FUNCAO"),
                         QStringLiteral("NOME"),
                         QStringLiteral("TIPO_RECUR"),
                         QStringLiteral("NOME_FONTE_TCE"),
                         QStringLiteral("NEMPG"),
                         QStringLiteral("DATALIQ"),
                         QStringLiteral("CREDOR"),
                         QStringLiteral("PROCESSADO"),
                         QStringLiteral("NPROCESSADO"),
                         QStringLiteral("RecursoProcessado"),
                         QStringLiteral("RecursoNaoProcessado"),
                         QStringLiteral("FuncaoProcessado"),
                         QStringLiteral("FuncaoNaoProcessado"),
                         QStringLiteral("TotalProcessado"),
                         QStringLiteral("TotalNaoProcessado"),
                         QStringLiteral("PAGOPROCESSADO"),
                         QStringLiteral("PAGONAOPROCESSADO"),
                         QStringLiteral("ANULAPROCESSADO"),
                         QStringLiteral("ANULANAOPROCESSADO")};

// Prints one annex module and returns its named items in print order.
template <class Modulo>
QStringList imprime(RelatorioInstallation& inst, int mes = 12) {
    inst.previews.clear();
    Modulo m;
    // The month number goes only into FormTag. The month name is always "Dezembro", whatever mes
    // is.
    m.FormTag = mes;
    m.mes = QStringLiteral("Dezembro");
    m.imprime();
    // Each print must add exactly one preview. When none was added, an empty list is returned, so
    // the test fails on comparison instead of indexing past the end.
    EXPECT_EQ(inst.previews.size(), 1u);
    return inst.previews.empty() ? QStringList() : sequencia(inst.previews[0], kNomes);
}

// Expected order for 5A: function, then entity, then resource class, then each commitment. A class
// subtotal follows each class, and a function subtotal follows each function.
TEST_F(AnexosRestos, InscribedInTheYearByFunctionEntityAndResourceClass) {
    const QStringList esperada{
        // Health first; the entity's name in its classes.
        QStringLiteral("NOME_FUNCAO=10 - SAÚDE"), QStringLiteral("NOME=PREFEITURA"),
        QStringLiteral("TIPO_RECUR=PREFEITURA - Recursos próprios"),
        QStringLiteral("NOME_FONTE_TCE=Impostos e Transferências Saúde"), QStringLiteral("NEMPG=1"),
        QStringLiteral("DATALIQ=10/03/2020"), QStringLiteral("CREDOR=FORNECEDOR A"), QStringLiteral("PROCESSADO=50,00"),
        QStringLiteral("RecursoProcessado=50,00"), QStringLiteral("RecursoNaoProcessado=0,00"),
        QStringLiteral("TIPO_RECUR=PREFEITURA - Recursos vinculados (SUS, Convênios, etc.)"),
        // Not liquidated: no liquidation date.
        QStringLiteral("NOME_FONTE_TCE=Recursos Transferidos pelo SUS"), QStringLiteral("NEMPG=2"),
        QStringLiteral("CREDOR=FORNECEDOR A"), QStringLiteral("NPROCESSADO=30,00"),
        QStringLiteral("RecursoProcessado=0,00"), QStringLiteral("RecursoNaoProcessado=30,00"),
        QStringLiteral("FuncaoProcessado=50,00"), QStringLiteral("FuncaoNaoProcessado=30,00"),
        // Education: the entity of type 4 first; the commitment's own
        // classification moves 5 here; an unknown creditor still counts.
        QStringLiteral("NOME_FUNCAO=12 - EDUCAÇÃO"), QStringLiteral("NOME=PREFEITURA"),
        QStringLiteral("TIPO_RECUR=Recursos Próprios"),
        QStringLiteral("NOME_FONTE_TCE=Impostos e Transferências Saúde"), QStringLiteral("NEMPG=4"),
        QStringLiteral("CREDOR=FORNECEDOR A"), QStringLiteral("PROCESSADO=10,00"),
        QStringLiteral("RecursoProcessado=10,00"), QStringLiteral("RecursoNaoProcessado=0,00"),
        QStringLiteral("TIPO_RECUR=Outros Recursos Vinculados (Sário, Educação, PNATE, etc.)"),
        QStringLiteral("NEMPG=5"), QStringLiteral("NPROCESSADO=5,00"), QStringLiteral("RecursoProcessado=0,00"),
        QStringLiteral("RecursoNaoProcessado=5,00"), QStringLiteral("NOME=CAMARA"),
        QStringLiteral("TIPO_RECUR=Fundeb 40%"), QStringLiteral("NOME_FONTE_TCE=Recursos do FUNDEB - Magistério"),
        QStringLiteral("NEMPG=3"), QStringLiteral("CREDOR=FORNECEDOR A"), QStringLiteral("NPROCESSADO=40,00"),
        QStringLiteral("RecursoProcessado=0,00"), QStringLiteral("RecursoNaoProcessado=40,00"),
        QStringLiteral("FuncaoProcessado=10,00"), QStringLiteral("FuncaoNaoProcessado=45,00"),
        // A function without a registered name keeps its code.
        QStringLiteral("NOME_FUNCAO=09 -"), QStringLiteral("NOME=INSTITUTO"),
        QStringLiteral("TIPO_RECUR=Recursos Próprios"),
        QStringLiteral("NOME_FONTE_TCE=Impostos e Transferências Saúde"), QStringLiteral("NEMPG=7"),
        QStringLiteral("NPROCESSADO=8,00"), QStringLiteral("RecursoProcessado=0,00"),
        QStringLiteral("RecursoNaoProcessado=8,00"), QStringLiteral("FuncaoProcessado=0,00"),
        QStringLiteral("FuncaoNaoProcessado=8,00"), QStringLiteral("TotalProcessado=60,00"),
        QStringLiteral("TotalNaoProcessado=83,00")};
    EXPECT_EQ(imprime<TdmAnexo_TC5A>(*instalacao_), esperada);
}

TEST_F(AnexosRestos, EarlierYearsAndPensionFundLists) {
    // Earlier years: the account decides, the commitment's source names the
    // source, a liquidation date shows whenever there is one.
    const QStringList c = imprime<TdmAnexo_TC5C>(*instalacao_);
    // Commitment 2's liquidation date appears here, though 5A prints none for it.
    EXPECT_TRUE(c.contains(QStringLiteral("DATALIQ=15/02/2020")));
    EXPECT_FALSE(c.contains(QStringLiteral("NEMPG=5")));
    // The last two entries are the grand totals; 67,00 and 70,00 are traced at the payables rows.
    EXPECT_EQ(c.mid(c.size() - 2),
              (QStringList{QStringLiteral("TotalProcessado=67,00"), QStringLiteral("TotalNaoProcessado=70,00")}));
    // 5B lists only commitment 7, and 5D lists only commitment 6. The amounts come straight from
    // their payables rows.
    EXPECT_EQ(imprime<TdmAnexo_TC5B>(*instalacao_),
              (QStringList{QStringLiteral("NEMPG=7"), QStringLiteral("NPROCESSADO=8,00"),
                           QStringLiteral("TotalProcessado=0,00"), QStringLiteral("TotalNaoProcessado=8,00")}));
    EXPECT_EQ(imprime<TdmAnexo_TC5D>(*instalacao_),
              (QStringList{QStringLiteral("NEMPG=6"), QStringLiteral("PROCESSADO=7,00"),
                           QStringLiteral("TotalProcessado=7,00"), QStringLiteral("TotalNaoProcessado=0,00")}));
}

// Both modules add to the shared preview list, so 6A must print first for previews[0] to be 6A and
// previews[1] to be 6B.
TEST_F(AnexosRestos, PaidAndCancelledListTheSameRowsWithTheirOwnAmounts) {
    // This is a narrower set of names than kNomes: only commitments, the paid and cancelled
    // columns, and the totals.
    const QStringList nomes{QStringLiteral("NEMPG"),
                            QStringLiteral("PAGOPROCESSADO"),
                            QStringLiteral("PAGONAOPROCESSADO"),
                            QStringLiteral("ANULAPROCESSADO"),
                            QStringLiteral("ANULANAOPROCESSADO"),
                            QStringLiteral("TotalProcessado"),
                            QStringLiteral("TotalNaoProcessado")};
    TdmAnexo_TC6 a;
    a.FormTag = 12;
    a.mes = QStringLiteral("Dezembro");
    a.imprime6A();
    TdmAnexo_TC6 b;
    b.FormTag = 12;
    b.mes = QStringLiteral("Dezembro");
    b.imprime6B();
    // ASSERT stops the test here, so the indexing below never runs with fewer than two previews.
    ASSERT_EQ(instalacao_->previews.size(), 2u);
    // Commitment 2 has no amount: in neither.
    EXPECT_EQ(
        sequencia(instalacao_->previews[0], nomes),
        (QStringList{QStringLiteral("NEMPG=1"), QStringLiteral("PAGONAOPROCESSADO=15,00"), QStringLiteral("NEMPG=3"),
                     QStringLiteral("TotalProcessado=0,00"), QStringLiteral("TotalNaoProcessado=15,00")}));
    EXPECT_EQ(
        sequencia(instalacao_->previews[1], nomes),
        (QStringList{QStringLiteral("NEMPG=1"), QStringLiteral("NEMPG=3"), QStringLiteral("ANULAPROCESSADO=-12,00"),
                     QStringLiteral("TotalProcessado=-12,00"), QStringLiteral("TotalNaoProcessado=0,00")}));
    // Returns the untrimmed text of the first item with that name, searching page by page, or an
    // empty string when no item has it.
    const auto texto = [](const marovia::report::Document& d, const QString& nome) {
        for (const auto& page : d.pages)
            for (const auto& item : page.items)
                if (item.name == nome) return item.text;
        return QString();
    };
    EXPECT_EQ(texto(instalacao_->previews[1], QStringLiteral("MesRef6B")), QStringLiteral("Dezembro/2021"));
    EXPECT_EQ(texto(instalacao_->previews[1], QStringLiteral("Nome26B")), QStringLiteral("JOSÉ PREFEITO"));
}

TEST_F(AnexosRestos, EmptyMonthPrintsTheNoDataMessage) {
    // Ficha 7 is the only row 5B lists, so after this delete its list is empty.
    instalacao_->execute({QStringLiteral("DELETE FROM STUB_APAGAR WHERE FICHA = 7")});
    const QStringList b = imprime<TdmAnexo_TC5B>(*instalacao_);
    EXPECT_TRUE(b.isEmpty());
    bool mensagem = false;
    // Only the first page is scanned for the report library's no-data message.
    for (const auto& item : instalacao_->previews.at(0).pages.at(0).items)
        mensagem |= item.text == QLatin1String(marovia::report::kNoDataMessage);
    EXPECT_TRUE(mensagem);
    // Restores the deleted row with its original values, so later tests that read ficha 7 still
    // see it.
    instalacao_->execute({QStringLiteral("INSERT INTO STUB_APAGAR VALUES (7, 7, 2, 0, 8)")});
}

}  // namespace
