// Cash and payment annexes: the bank ledger's balances and the payment lists.
#include "RelatorioFixture.h"

#include "platform/report/Engine.h"
#include "reports/uDm_Anexo_VII.h"
#include "reports/uDm_Anexo_XII.h"
#include "reports/uDm_Anexo_XIII.h"

namespace {

// Two accounts at different banks, three commitments of one supplier, and ledger entries before,
// inside and after March. Payment order 7 splits 100 + 200 + 700 = 1000 over the three
// commitments, the same 1000 debited by ledger entry 10, which carries its cheque.
QStringList caixa() {
    return {
        QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO DO BRASIL')"),
        QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES ('104', 'CAIXA')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR) VALUES ('0001', '001', '111', 'PROPRIO')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR) VALUES ('0002', '104', '111', 'FUNDEB')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR A')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, CATEC, PROJATIV) VALUES (1, '3.3.90.39', '2001')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VENCI, PROC, DOCUM, VADEM) "
                       "VALUES (1, 1, 1, '1001', '2021-02-01', '2021-02-20', 'P-1', 'NF 123', 500)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, DOCUM, VADEM) "
                       "VALUES (2, 1, 1, '1002', '2021-02-02', 'NF 456', 500)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM) "
                       "VALUES (3, 1, 1, '1003', '2021-02-03', 900)"),
        // Order 7 pays three commitments with one cheque; order 8 one.
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, CODIF, PRODU) VALUES (7, 1, 'MATERIAL DE LIMPEZA')"),
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, CODIF, PRODU) VALUES (8, 1, 'SERVIÇOS')"),
        QStringLiteral("INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG) VALUES (1, '0001', '000123', 7)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR) "
                       "VALUES (1, 7, 1, 1, '2021-03-05', 100)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR) "
                       "VALUES (1, 7, 2, 1, '2021-03-05', 200)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR) "
                       "VALUES (1, 7, 3, 1, '2021-03-05', 700)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR) "
                       "VALUES (2, 8, 1, 2, '2021-03-02', 40)"),
        QStringLiteral("INSERT INTO ORDCRE (ORDCRE) VALUES (1)"),
        // Before the period: a balance in the millions, one side null.
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (1, '0001', '2021-02-10', 'SALDO', 0, 12345579.01)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (2, '0001', '2021-02-11', 'DEPOSITO', NULL, 100)"),
        // The period: a cheque entry that is also a transfer, a bank fee, a
        // receipt; an account without earlier entries going negative.
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD, NTRANSF) "
                       "VALUES (10, '0001', '2021-03-05', 'PAGAMENTO', 1000, 0, 1, 5)"),
        QStringLiteral(
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
            "VALUES (11, '0001', '2021-03-05', 'TARIFA DE MANUTENCAO DA CONTA MOVIMENTO - MARCO', 10, NULL)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) "
                       "VALUES (12, '0001', '2021-03-06', 'RECEITA', 0, 500, 1)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (20, '0002', '2021-03-07', 'SAQUE', 300, 0)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (21, '0002', '2021-03-08', 'ESTORNO', 50, 20)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (30, '0002', '2021-04-01', 'ABRIL', 1, 0)"),
    };
}

// One installation with these rows serves the whole suite; SetUp empties its previews so each
// test's check for exactly one preview counts only its own print.
class AnexosCaixa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(caixa()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexosCaixa::instalacao_ = nullptr;

// The texts of the items of these names, in print order, joined by "|" per
// printed line.
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

TEST_F(AnexosCaixa, LedgerBalancesEveryEntryOnceWithExactDecimals) {
    TdmAnexo_VII vii;
    vii.DTAINICIO = QStringLiteral("01.03.2021");
    vii.DTAFIM = QStringLiteral("31.03.2021");
    vii.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    // Group headers, entries, day balances and account summaries.
    const QStringList campos{
        QStringLiteral("CONTA"),       QStringLiteral("ppVariable3"),  QStringLiteral("ppVariable4"),
        QStringLiteral("REG"),         QStringLiteral("ppVariable6"),  QStringLiteral("ppVariable1"),
        QStringLiteral("ppVariable5"), QStringLiteral("ppVariable2"),  QStringLiteral("ppDBText1"),
        QStringLiteral("SomaDebitos"), QStringLiteral("SomaCreditos"), QStringLiteral("ResumoSaldoAtual")};
    // Account 0001 opens at 12345579.01 + 100 = 12345679.01, the null debit adding nothing. On 5
    // March it loses 1000 and 10, leaving 12344669.01, and 6 March adds 500 for 12345169.01.
    // Account 0002 has no earlier entries, so it opens at 0 and falls by 300, then by 50 - 20, to
    // -330. Day balances show the amount with the sign apart, while the summary prints it signed.
    // The April entry is left out.
    const QStringList esperadas{
        QStringLiteral("0001|12.345.679,01|+|||||||||"),
        QStringLiteral("|||10|1.000,00|-||||||"),
        QStringLiteral("|||11|10,00|-||||||"),
        QStringLiteral("||||||12.344.669,01|+||||"),
        QStringLiteral("|||12|500,00|+||||||"),
        QStringLiteral("||||||12.345.169,01|+||||"),
        QStringLiteral("||||||||12.345.679,01|1.010,00|500,00|12.345.169,01"),
        QStringLiteral("0002|0,00|+|||||||||"),
        QStringLiteral("|||20|300,00|-||||||"),
        QStringLiteral("||||||300,00|-||||"),
        // Both sides set: the debit shows, the balance takes both.
        QStringLiteral("|||21|50,00|-||||||"),
        QStringLiteral("||||||330,00|-||||"),
        QStringLiteral("||||||||0,00|350,00|20,00|-330,00"),
    };
    // Entry 10 appears only once even though it carries both a cheque and a transfer number.
    EXPECT_EQ(linhas(doc, campos), esperadas);

    // The payment order's three commitments and their documents, whole.
    QStringList empsub, docum;
    // Items with empty text are skipped, so commitment 1003, which has no document, adds no DOCUM.
    // Order 8's payment on commitment 1001, sub 2, is not among the EMPSUB texts.
    for (const auto& page : doc.pages)
        for (const auto& item : page.items) {
            if (item.name == QLatin1String("EMPSUB") && !item.text.isEmpty()) empsub << item.text;
            if (item.name == QLatin1String("DOCUM") && !item.text.isEmpty()) docum << item.text;
        }
    EXPECT_EQ(empsub, (QStringList{QStringLiteral("1001/1"), QStringLiteral("1002/1"), QStringLiteral("1003/1")}));
    EXPECT_EQ(docum, (QStringList{QStringLiteral("NF 123"), QStringLiteral("NF 456")}));

    // A history longer than its column, in the history and in the
    // counterpart that repeats it, goes on to a next line inside the column,
    // whole words, instead of running into its neighbour or stopping
    // mid-word.
    const QString longo = QStringLiteral("TARIFA DE MANUTENCAO DA CONTA MOVIMENTO - MARCO");
    // Collection starts at the first non-empty item of the column that begins with TARIFA. It then
    // adds the following items until their space-joined text equals the history. Once it does, the
    // equality check breaks out of every later page's items too, so nothing more is added.
    for (const QString& coluna : {QStringLiteral("NOME"), QStringLiteral("FORNECEDOR")}) {
        SCOPED_TRACE(coluna.toStdString());
        QStringList partes;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items) {
                if (item.name != coluna || item.text.isEmpty()) continue;
                if (partes.isEmpty() && !item.text.startsWith(QLatin1String("TARIFA"))) continue;
                if (partes.join(u' ') == longo) break;
                partes << item.text;
                // A single wrapped line means the piece fits its own column width in the item's
                // font.
                EXPECT_EQ(marovia::report::wrapText(item.text, item.font, item.rect.width()).size(), 1)
                    << item.text.toStdString();
            }
        // Two or more parts show the history was actually split, not printed whole.
        EXPECT_GE(partes.size(), 2);
        EXPECT_EQ(partes.join(u' '), longo);
    }
}

// Annex XII lists payments by day. Order 8's 40 on the 2nd has no cheque and so no account, while
// order 7's three payments on the 5th carry account 0001. Only commitment 1001 has a due date, and
// the total is 40 + 100 + 200 + 700 = 1040.
TEST_F(AnexosCaixa, PaymentListsOrderAndTotals) {
    {
        TdmAnexo_XII xii;
        xii.DTAINICIO = QStringLiteral("01.03.2021");
        xii.DTAFIM = QStringLiteral("31.03.2021");
        xii.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        EXPECT_EQ(
            linhas(instalacao_->previews[0],
                   {QStringLiteral("DIA"), QStringLiteral("NEMPG"), QStringLiteral("CONTA"), QStringLiteral("VENCI"),
                    QStringLiteral("VAPAG"), QStringLiteral("TotalVAPAG")}),
            (QStringList{QStringLiteral("02|1001||20/02/2021|40,00|"),
                         QStringLiteral("05|1001|0001|20/02/2021|100,00|"), QStringLiteral("05|1002|0001||200,00|"),
                         QStringLiteral("05|1003|0001||700,00|"), QStringLiteral("|||||1.040,00")}));
    }
    // Cleared so the next size check counts annex XIII's preview alone.
    instalacao_->previews.clear();
    {
        TdmAnexo_XIII xiii;
        xiii.DTAINICIO = QStringLiteral("01.03.2021");
        xiii.DTAFIM = QStringLiteral("31.03.2021");
        xiii.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        // Each payment prints a second line with its account and cheque number, and order 8,
        // having no cheque, gets a blank one. Rows follow the payment date, so order 8 on 2 March
        // comes before order 7 on 5 March.
        EXPECT_EQ(linhas(instalacao_->previews[0],
                         {QStringLiteral("DTPAG"), QStringLiteral("ORDPG"), QStringLiteral("VAPAG"),
                          QStringLiteral("CONTA"), QStringLiteral("CHEQN"), QStringLiteral("TotalVAPAG")}),
                  (QStringList{QStringLiteral("02/03/2021|8|40,00|||"), QStringLiteral("|||||"),
                               QStringLiteral("05/03/2021|7|100,00|||"), QStringLiteral("|||0001|000123|"),
                               QStringLiteral("05/03/2021|7|200,00|||"), QStringLiteral("|||0001|000123|"),
                               QStringLiteral("05/03/2021|7|700,00|||"), QStringLiteral("|||0001|000123|"),
                               QStringLiteral("|||||1.040,00")}));
    }
}

}  // namespace
