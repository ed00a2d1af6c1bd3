// The carried-over payables files written from a small database of March
// (and January) 2021 and compared byte for byte, with their error rows.

#include "GeneratorTestSupport.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <tuple>
#include <vector>

using marovia::dataset::ClientDataSet;

namespace {

// Pads a text field on the right with spaces to its court width. leftJustified is called without
// truncation, so a longer text comes back whole and the record grows, which the size checks below
// would catch. Example: blank("FOLHA", 510) is "FOLHA" followed by 505 spaces.
QString blank(const QString& text, int width) {
    return text.leftJustified(width, u' ');
}

// One court record: framing zeros, the fields, framing zeros, CR LF.
QByteArray record(const QStringList& fields) {
    // Fields are joined with no separator, so a record's length is the sum of its field widths
    // plus 14 (six zeros on each side and CR LF). Example: the first cancellation has fields of 4,
    // 10, 10, 7, 8, 16, 120 and 1 characters, 176 in all, so 190 bytes. Latin-1 keeps one byte per
    // character, so character widths equal the byte offsets used by the mid() calls below.
    return (QStringLiteral("000000") + fields.join(QString()) + QStringLiteral("000000\r\n")).toLatin1();
}

// Records of a file whose statement fixes no order.
QList<QByteArray> unordered(QList<QByteArray> records) {
    // QByteArray's operator< compares bytes, so sorting both sides puts them in one order and a
    // file is checked without depending on the order in which its rows were read.
    std::sort(records.begin(), records.end());
    return records;
}
// Splits a written file back into records. split('\n') drops the newline but keeps the '\r', so
// '\n' is appended again to make each piece equal to what record() builds. The empty piece after
// the final newline is skipped, so an empty file gives an empty list.
QList<QByteArray> unordered(const QByteArray& file) {
    QList<QByteArray> out;
    for (const QByteArray& r : file.split('\n'))
        if (!r.isEmpty()) out << r + '\n';
    return unordered(out);
}

// Fixture whose rows are inserted once and shared by every test that names it: two entities,
// carried-over commitments of 2020 and 2019, March cancellations, payments, withholdings and
// settlements, and payables open on 1 January. Rows of entity 2 (ficha 12, commitments 400 and
// 503) and of the year's ficha 10 (commitment 300) are there so that the carried-over files can be
// shown to leave them out.
class PayablesFilesTest : public MarchRunTest {
protected:
    // The base suite set-up is called before the inserts, and the rows then serve every test of
    // this fixture.
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, '99')",
            // A budget line of the year, one of carried-over payables, and
            // another entity's carried-over line.
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '3319039', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (11, 1, '02001', '3211001', 'N', '1', '01')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (12, 2, '02001', '3211001', 'N', '1', '01')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR', '123.456.789-01')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'SEM DOCUMENTO', NULL)",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('X', 'YZ', NULL)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('5678', 1, '001', '111112', '2')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('9999', 1, '000', '311101', '3')",
            // Carried-over commitments; 201 has lost its unit and its link
            // has no digits; 203's link is not in the link table.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO, DOCUM) "
            "VALUES (200, 11, '45', '2020-05-05', '03002', 1, '1', '01', 'NF1')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (201, 11, '46', '2019-07-01', NULL, 1, 'X', 'YZ')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (202, 11, '48', '2020-08-08', '03002', 1, '1', '01')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (203, 11, '49', '2020-09-09', '03002', 1, '9', '99')",
            // Cancellations of March: of 200, one whose link to the commitment
            // is missing, one of the year's commitments, another entity's.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, PKEMPA, PRODU) VALUES "
            "(210, 11, '47', '2021-03-15', -100, '03002', 1, 200, 'Cancelamento – saldo/parcial do empenho')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, PKEMPA) "
            "VALUES (211, 11, '50', '2021-03-16', -5.5, '03002', 1, NULL)",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, PKEMPA) "
            "VALUES (300, 10, '60', '2021-03-15', -30, 1, NULL)",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, PKEMPA) "
            "VALUES (400, 12, '70', '2021-03-15', -30, '03002', 1, 200)",
            // Payments of March. Payment 30 has two split rows that differ
            // only in the sub-commitment, and the 20.00 of income tax
            // withheld from it, given on the cash account as its discounted
            // part; 32 is from the cash account.
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (30, 200, '45', 0, '1234', '77', '2021-03-03', 150)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (30, 200, '45', 1, '1234', '77', '2021-03-03', 150)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (30, 200, '45', 1, '9999', 'DESCONTO', '2021-03-03', 20)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (31, 201, '46', 1, '5678', '12', '2021-03-05', 80)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (32, 202, '48', 1, '9999', NULL, '2021-03-06', 60)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (33, 203, '49', 1, '1234', '13', '2021-03-07', 40)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (34, 200, '45', 1, '1234', '14', '2021-04-02', 10)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (35, 300, '60', 1, '1234', '15', '2021-03-08', 10)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (36, 200, '45', 1, '1234', '16', '2021-03-09', -5)",
            // Withholdings: income tax on 200 in two entries, service tax
            // reversed on 203, and entries on 202 that cancel out.
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (50, 1, '1113.05.01')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (51, 1, '1112.04.00')",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (1, 50, 200, '2021-03-03', 15)",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (2, 50, 200, '2021-03-04', 5)",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (3, 51, 203, '2021-03-07', -4)",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (4, 50, 202, '2021-03-06', 3)",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (5, 50, 202, '2021-03-06', -3)",
            // Settlements: two of carried-over payables, the reversal of the
            // first, and one of the year's commitment.
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DOC) "
            "VALUES (200, 1, NULL, '2021-03-02', 400, 'Liquidação da NF 12/2021', 'NF2')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (200, 2, 1, '2021-03-20', -100)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (202, 1, NULL, '2021-03-05', 70)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (300, 1, NULL, '2021-03-05', 10)",
            // Payables still open on 1 January, with last year's unit and
            // classification: a clean one, one of a "99" unit (personnel, a
            // waiver of bidding), one with faults, and another entity's.
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', '2')",
            "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '111.111.111-11', 'SECRETARIO')",
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (1, 1, '03002', '2020-01-01', '2021-12-31')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT, LICIT, "
            "PROCLIC, TPEM, PRODU) VALUES (500, 11, '101', '2020-06-10', 1000.50, '03002', 1, '04.122.0002.2001', "
            "'3.3.90.39.01', 'DISPENSA 12/2020', '12/2020', 'EX', "
            "'Aquisição de material de expediente para a secretaria de administração')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT, LICIT, "
            "PROCLIC, TPEM, PRODU) VALUES (501, 11, '102', '2020-07-01', 250, '99001', 1, '', '3.1.90.11.03', "
            "'INEXIGIBILIDADE', '35/19', 'OR', 'Folha')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT, LICIT, "
            "PROCLIC, TPEM, PRODU) VALUES (502, 11, '103', '2020-08-01', 80, '03002', 2, '04.122.0002.9999', "
            "'3.3.90.30.', 'PREGAO PRESENCIAL', '35/21', 'GL', 'Curto')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT) "
            "VALUES (503, 12, '104', '2020-08-01', 80, '03002', 1, '04.122.0002.2001', '3.3.90.39.01')",
            // A sub-element the court's table lacks, whose element has the
            // "999" entry.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT, LICIT, "
            "PROCLIC, TPEM, PRODU) VALUES (504, 11, '105', '2020-09-01', 20, '03002', 1, '04.122.0002.2001', "
            "'3.3.90.39.07', 'CONVITE 3/2020', '3/2020', 'ES', "
            "'Contratação de serviços gráficos para impressão de carnês do IPTU')",
        });
    }
};

// Cancellations of carried-over commitments only, with the cancelled
// commitment's number and year; a cancellation that has lost its link still
// gets a record (the empty date's year, a zero number).
TEST_F(PayablesFilesTest, Cancellations) {
    // Expects two records. Cancellation 210 of commitment 200 carries 200's year and number (2020,
    // 45) beside its own number 47, and a positive 100,00 for VADEM -100. Cancellation 211, whose
    // PKEMPA is null, gets year 1899 and a zero number. Cancellation 300 (the year's ficha 10) and
    // cancellation 400 (entity 2) give no record.
    m->EstornoRestos(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    // "Cancelamento – saldo/parcial do empenho" is written upper-case, without accents, with the
    // dash and one of its spaces gone and the slash turned into a space, then padded to 120
    // characters.
    const QByteArray r1 = record({"2020", "0000003002", "0000000045", "0000047", "15032021", "0000000000100,00",
                                  blank(QStringLiteral("CANCELAMENTO SALDO PARCIAL DO EMPENHO"), 120), "0"});
    EXPECT_EQ(r1.size(), 190);
    EXPECT_EQ(unordered(file(QStringLiteral("EstornoRestos"))),
              unordered({r1, record({"1899", "0000003002", "0000000000", "0000050", "16032021", "0000000000005,50",
                                     blank(QStringLiteral("NAO INFORMADO"), 120), "0"})}));
}

// Payments from bank and cash accounts, one record per payment (the part
// withheld from payment 30 is no second payment from the cash account); a
// commitment without unit is sent and reported.
TEST_F(PayablesFilesTest, Payments) {
    // Payments 30, 31, 32 and 33 give one record each, in that order. Payment 34 is dated April,
    // payment 35 is on commitment 300 of the year's ficha 10, and payment 36 is a negative -5, so
    // none of these three is sent. The three rows of payment 30 (two split rows and the DESCONTO
    // row) become a single record.
    m->PagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    // Each record holds the commitment's year, its unit as ten digits (CODLO_ANT '03002' as
    // 0000003002), the commitment number, the payment ID in seven digits and the payment date as
    // DDMMYYYY. Commitment 201 has no CODLO_ANT, so its unit is zeros, and its year 2019 comes
    // from its own DATAE.
    EXPECT_EQ(file(QStringLiteral("PagamentosRestos")),
              record({"2020", "0000003002", "0000000045", "0000030", "03032021"}) +
                  record({"2019", "0000000000", "0000000046", "0000031", "05032021"}) +
                  record({"2020", "0000003002", "0000000048", "0000032", "06032021"}) +
                  record({"2020", "0000003002", "0000000049", "0000033", "07032021"}));
    // Commitment 201 is sent without a unit and is reported once, under file 26's code and with
    // its number 46.
    EXPECT_EQ(
        errors(),
        QStringList{QStringLiteral("26|PAGAMENTOSRESTOS|EMPENHO: 46|UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO")});
}

// Items count 1, 2 over the two rows of one payment and start again at 1;
// the part withheld from a payment is no item (it is sent as a withholding);
// the cash account is written as zeros with class 1; the two faults of one
// commitment share a key, so only the first is listed. Then file 28 finds
// the payment file 27 sent, or none.
TEST_F(PayablesFilesTest, PaymentItemsAndTheWithholdingsThatReferToThem) {
    // This run comes before RetencaoRestos in the same test. The test further below, which calls
    // RetencaoRestos alone, shows that the withholdings run depends on it.
    m->ItemPagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    // These 32 zeros sit between the cheque and the link in every item. The next fixture writes
    // the same width as QString(11 + 3 + 6 + 12).
    const QString zeros = QStringLiteral("00000000000") + QStringLiteral("000") + QStringLiteral("000000") +
                          QStringLiteral("000000000000");
    // The lambda takes the unit before the year but passes the year first. Calls therefore list
    // unit, then year, while the record order is year, unit, number, payment, amount, account,
    // cheque, zeros, link, class and item number.
    const auto item = [&](const char* unidade, const char* ano, const char* nempg, const char* id, const char* valor,
                          const char* conta, const char* cheque, const char* vinculo, const char* classe,
                          const char* n) {
        return record({ano, unidade, nempg, id, valor, conta, cheque, zeros, vinculo, classe, n});
    };
    // Item 1 of payment 30 has 4+10+10+7+16+12+6+32+6+1+7 = 111 field characters, so 125 bytes
    // with the framing. The link "000101" is VINGRUPO '1' and VINCODIGO '01' run together and
    // padded; it is not VINCODIGO_TCE '100001'.
    const QByteArray r1 = item("0000003002", "2020", "0000000045", "0000030", "0000000000150,00", "000000001234",
                               "000077", "000101", "1", "0000001");
    EXPECT_EQ(r1.size(), 125);
    // Payment 30's split rows, NUMSUB 0 and 1, give items 1 and 2 of 150,00 each, and its DESCONTO
    // row on account 9999 gives none. Payment 31 starts again at 1, with account 5678 (CLASSPI 2)
    // and link "000XYZ". Payment 32, on cash account 9999, is written with a zero account, a zero
    // cheque and class 1, not its CLASSPI 3. Payment 33 on commitment 203, which file 26 sent, has
    // no item here.
    EXPECT_EQ(file(QStringLiteral("ItemPagamentosRestos")),
              r1 +
                  item("0000003002", "2020", "0000000045", "0000030", "0000000000150,00", "000000001234", "000077",
                       "000101", "1", "0000002") +
                  item("0000000000", "2019", "0000000046", "0000031", "0000000000080,00", "000000005678", "000012",
                       "000XYZ", "2", "0000001") +
                  item("0000003002", "2020", "0000000048", "0000032", "0000000000060,00", "000000000000", "000000",
                       "000101", "1", "0000001"));
    // Commitment 201 has no unit, and its link X/YZ has a null VINCODIGO_TCE. Only this one row
    // under code 27 is expected for it.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("27|PAGAMENTOS RESTOS|EMPENHO: 46|RELACIONAMENTO DOS VINCULOS DE "
                                                   "APLICAÇÃO NÃO PREENCHIDOS")});

    // Reads the items written just above. Commitment 200's income-tax entries of 15 and 5 add up
    // to 20,00 and name payment 30. Commitment 203's reversed -4 is sent as 4,00 with a zero
    // payment, because no item named a payment of 203. Commitment 202's +3 and -3 net to zero and
    // give no record. In both fixtures ficha 50 comes out as "01" and ficha 51 as "02".
    m->RetencaoRestos(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(unordered(file(QStringLiteral("RetencaoRestos"))),
              unordered({record({"2020", "0000003002", "0000000045", "0000030", "0000000000020,00", "01", "1"}),
                         record({"2020", "0000003002", "0000000049", "0000000", "0000000000004,00", "02", "2"})}));
}

// Without an ItemPagamentosRestos run before it, RetencaoRestos throws marovia::Error, and the
// generation error text names cdsValida.
TEST_F(PayablesFilesTest, WithholdingsBeforeAnyPaymentItemsStopTheRun) {
    EXPECT_THROW(m->RetencaoRestos(nullptr, nullptr), marovia::Error);
    EXPECT_TRUE(m->ErrosGeracao.text().contains(QStringLiteral("cdsValida")));
}

// Settlements of carried-over payables (the link before the history) and
// their reversals; the year's settlement is left to the year's files.
TEST_F(PayablesFilesTest, SettlementsAndTheirReversals) {
    // Settlement 1 of commitment 200 (400) and settlement 1 of commitment 202 (70) are sent.
    // Commitment 300's settlement belongs to the year's ficha 10 and is not sent. The negative
    // settlement 2 of commitment 200 goes to the reversal file instead.
    m->LiquidacaoRestos(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    // Fields are year, unit, commitment number, NUMSUB in seven digits, date, amount, "9", 44
    // zeros, the link "101" left-justified to six, and the history padded to 510. That gives
    // 4+10+10+7+8+16+1+44+6+510 = 616 characters, 630 with the framing.
    const QString zeros44(44, u'0');
    // "Liquidação da NF 12/2021" loses its accents and its slash. Commitment 202's settlement has
    // no PRODU, so it gets "NADA INFORMADO", where the cancellations use "NAO INFORMADO".
    const QByteArray r1 = record({"2020", "0000003002", "0000000045", "0000001", "02032021", "0000000000400,00", "9",
                                  zeros44, "101   ", blank(QStringLiteral("LIQUIDACAO DA NF 12 2021"), 510)});
    EXPECT_EQ(r1.size(), 630);
    EXPECT_EQ(unordered(file(QStringLiteral("LiquidacaoRestos"))),
              unordered({r1, record({"2020", "0000003002", "0000000048", "0000001", "05032021", "0000000000070,00", "9",
                                     zeros44, "101   ", blank(QStringLiteral("NADA INFORMADO"), 510)})}));

    // Settlement 2 of commitment 200 (NUMSUBA 1, VADEM -100) is sent with its own number 2, a
    // positive 100,00 and a history 150 characters wide.
    m->LiquidacaoRestosEstorno(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(file(QStringLiteral("LiquidacaoRestosEstorno")),
              record({"2020", "0000003002", "0000000045", "0000002", "20032021", "0000000000100,00",
                      blank(QStringLiteral("NADA INFORMADO"), 150)}));
}

// A table of the court's in the data-packet form the run loads.
void tabelaTce(ClientDataSet& t, const QStringList& campos, const QList<QStringList>& linhas) {
    // Rebuilds the dataset from nothing, so no earlier field or row remains; each field is a
    // string of size 256. Every row must hold at least as many values as campos, since values are
    // taken by the field's index.
    t.close();
    t.clearFields();
    for (const QString& nome : campos) {
        marovia::dataset::FieldDef f;
        f.name = nome;
        f.size = 256;
        t.addField(f);
    }
    // createDataSet comes after every addField and before the first append, and each append/post
    // pair stores one row.
    t.createDataSet();
    for (const QStringList& linha : linhas) {
        t.append();
        for (int i = 0; i < campos.size(); ++i) t.fieldByName(campos[i]).setValue(linha[i]);
        t.post();
    }
}

// January: every payable open on the 1st, each record with its own values
// (the "99" unit's nature and creditor are its own, not the previous row's),
// the variant's modalities and year parts, and the checks' error rows.
TEST_F(PayablesFilesTest, PayablesInscribedInJanuary) {
    // Inscribed payables are written only in January (see the March test below), so the month is
    // switched before the run.
    m->defineMes(QStringLiteral("01 - Janeiro"));
    // The element table goes straight into cdsElemXML. The sub-element table is read from a file
    // in the TD folder, so it is saved there before the run and removed right after it.
    tabelaTce(
        *m->cdsElemXML, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
        {{QStringLiteral("39"), QStringLiteral("MATERIAL")}, {QStringLiteral("11"), QStringLiteral("VENCIMENTOS")}});
    const QString tabelas = m->CaminhoPasta(QStringLiteral("TD"));
    QDir().mkpath(tabelas);
    const QString sub = tabelas + QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML");
    {
        ClientDataSet t;
        tabelaTce(t, {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("39"), QStringLiteral("1"), QStringLiteral("MATERIAL")},
                   {QStringLiteral("39"), QStringLiteral("999"), QStringLiteral("OUTROS")},
                   {QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("VENCIMENTOS")}});
        t.saveToFile(sub);
    }
    // Status "0" and ARQUIVOEXPORTAR true are expected: records are written, and error rows are
    // added beside them.
    m->RestosInscritos(*m->cdsXML_Erros, nullptr, nullptr);
    QFile::remove(sub);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);

    // vazio11 fills the eleven-character ordinator CPF for commitment 501, whose unit 99001 has no
    // KALDO_ORDENADOR row.
    const QString vazio11(11, u' ');
    const QString zeros = QStringLiteral("000000");
    // For commitment 500, CFPRO_ANT '04.122.0002.2001' is split into 04, 122, 0002 and 002001,
    // with "2" the TIPO of project 2001 in TABPROJATIV. CATEC_ANT '3.3.90.39.01' is split into 3,
    // 3, 90, 39 and 001. The creditor's '123.456.789-01' becomes 14 digits, the two amounts after
    // the link are 0,00 and 1000,50, and the CPF 111.111.111-11 comes from the KALDO_ORDENADOR row
    // of unit 03002.
    const QByteArray limpo =
        record({"2020",
                "0000003002",
                "04",
                "122",
                "0002",
                "002001",
                "2",
                zeros,
                "3",
                "3",
                "90",
                "39",
                "001",
                "06",
                "0000000101",
                "1",
                "10062020",
                "0000000001000,50",
                blank(QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRACAO"), 510),
                "00012345678901",
                "101   ",
                "0000000000000,00",
                "0000000001000,50",
                "11111111111",
                QString(9, u' '),
                "39",
                "00000000"});
    // 674 field characters plus 14. A wrong field width shows up here before the byte comparison
    // does.
    EXPECT_EQ(limpo.size(), 688);
    // Commitment 501 has an empty CFPRO_ANT, so its program fields are zeros and its project type
    // is "0". Its creditor field is zeros and its ordinator blank, although creditor 1 has a
    // document, and its final element is "11" where commitment 500's is "39". Unit 99001 is still
    // written, and it is also reported.
    const QByteArray noventaENove = record({"2020",
                                            "0000099001",
                                            "00",
                                            "000",
                                            "0000",
                                            "000000",
                                            "0",
                                            zeros,
                                            "3",
                                            "1",
                                            "90",
                                            "11",
                                            "001",
                                            "08",
                                            "0000000102",
                                            "1",
                                            "01072020",
                                            "0000000000250,00",
                                            blank(QStringLiteral("FOLHA"), 510),
                                            "00000000000000",
                                            "101   ",
                                            "0000000000000,00",
                                            "0000000000250,00",
                                            vazio11,
                                            "000352019",
                                            "11",
                                            "00000000"});
    // For commitment 502, project 9999 is not in TABPROJATIV, so its type is "0" and an error row
    // follows. CATEC_ANT '3.3.90.30.' has no sub-element, so it is written as 999 and reported.
    // Creditor 2 has no INSMF, so the field holds "00000000000002" and an error row names creditor
    // 2.
    const QByteArray comFalhas = record({"2020",
                                         "0000003002",
                                         "04",
                                         "122",
                                         "0002",
                                         "009999",
                                         "0",
                                         zeros,
                                         "3",
                                         "3",
                                         "90",
                                         "30",
                                         "999",
                                         "00",
                                         "0000000103",
                                         "3",
                                         "01082020",
                                         "0000000000080,00",
                                         blank(QStringLiteral("CURTO"), 510),
                                         "00000000000002",
                                         "101   ",
                                         "0000000000000,00",
                                         "0000000000080,00",
                                         "11111111111",
                                         "000000035",
                                         "30",
                                         "00000000"});
    // Sub-element 007 is not in the table but its element's 999 is: 999 is
    // sent without an error. A year part "2x" leaves the number alone.
    const QByteArray semSubelemento =
        record({"2020",
                "0000003002",
                "04",
                "122",
                "0002",
                "002001",
                "2",
                zeros,
                "3",
                "3",
                "90",
                "39",
                "999",
                "03",
                "0000000105",
                "2",
                "01092020",
                "0000000000020,00",
                blank(QStringLiteral("CONTRATACAO DE SERVICOS GRAFICOS PARA IMPRESSAO DE CARNES DO IPTU"), 510),
                "00012345678901",
                "101   ",
                "0000000000000,00",
                "0000000000020,00",
                "11111111111",
                "000000003",
                "39",
                "00000000"});
    // Four records are expected: commitment 503 of entity 2 is left out. Both sides are sorted
    // because the record order is not fixed.
    EXPECT_EQ(unordered(file(QStringLiteral("RestosInscritos"))),
              unordered({limpo, noventaENove, comFalhas, semSubelemento}));

    // The rows are sorted before the comparison, so only their set and count matter. Each row is a
    // file code, a file name, a key and a message, separated by '|'.
    QStringList erros = errors();
    erros.sort();
    EXPECT_EQ(erros, (QStringList{
                         "24|RESTOS INSCRITOS|103|SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.30 (999) ] NÃO É VÁLIDO",
                         "24|RESTOS INSCRITOS|2|CPF/CNPJ CREDOR INVALIDO",
                         "24|RESTOS INSCRITOS|EMPENHO: 102  - ENTIDADE: 1|EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA "
                         "INVÁLIDA",
                         "24|RESTOS INSCRITOS|EMPENHO: 103  - ENTIDADE: 1|EMPENHO - PROJETO ATIVIDADE INVALIDO(9999)",
                     }));
}

// Three carried-over payments of March: one from a bank account only, one
// with a bank part and a withheld part, and one withheld in full, with the
// withholdings of the last two. Each payment is sent once in file 26; file 27
// carries no withheld part; each withholding of file 28 names its payment,
// the one withheld in full by file 26's record.
class WithheldPaymentsTest : public MarchRunTest {
protected:
    // Payment 31 has a bank row and a DESCONTO row on cash account 9999, while payment 32 has only
    // a DESCONTO row. Withholdings are 20 on commitment 201 (ficha 50) and 60 on commitment 202
    // (ficha 51).
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (11, 1, '02001', '3211001', 'N', '1', '01')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('9999', 1, '000', '311101', '3')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (200, 11, '45', '2020-05-05', '03002', 1, '1', '01')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (201, 11, '46', '2020-06-06', '03002', 1, '1', '01')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (202, 11, '47', '2020-07-07', '03002', 1, '1', '01')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (30, 200, '45', 1, '1234', '77', '2021-03-03', 150)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (31, 201, '46', 1, '1234', '78', '2021-03-04', 80)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (31, 201, '46', 1, '9999', 'DESCONTO', '2021-03-04', 20)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (32, 202, '47', 1, '9999', 'DESCONTO', '2021-03-05', 60)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (50, 1, '1113.05.01')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (51, 1, '1112.04.00')",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (1, 50, 201, '2021-03-04', 20)",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (2, 51, 202, '2021-03-05', 60)",
        });
    }
};

TEST_F(WithheldPaymentsTest, EachPaymentIsSentOnceAndEveryWithholdingNamesItsPayment) {
    // All three payments get a file 26 record, including payment 32, which was withheld in full.
    m->PagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(file(QStringLiteral("PagamentosRestos")),
              record({"2020", "0000003002", "0000000045", "0000030", "03032021"}) +
                  record({"2020", "0000003002", "0000000046", "0000031", "04032021"}) +
                  record({"2020", "0000003002", "0000000047", "0000032", "05032021"}));

    // Only payments 30 and 31 have items, each numbered 1. Payment 31's withheld 20 and the whole
    // of payment 32 give no item.
    m->ItemPagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    const QString zeros = QString(11 + 3 + 6 + 12, u'0');
    EXPECT_EQ(file(QStringLiteral("ItemPagamentosRestos")),
              record({"2020", "0000003002", "0000000045", "0000030", "0000000000150,00", "000000001234", "000077",
                      zeros, "000101", "1", "0000001"}) +
                  record({"2020", "0000003002", "0000000046", "0000031", "0000000000080,00", "000000001234", "000078",
                          zeros, "000101", "1", "0000001"}));

    // Commitment 202's withholding names payment 32 even though payment 32 has no item, unlike
    // commitment 203's withholding in the first fixture, which got a zero payment.
    m->RetencaoRestos(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(unordered(file(QStringLiteral("RetencaoRestos"))),
              unordered({record({"2020", "0000003002", "0000000046", "0000031", "0000000000020,00", "01", "1"}),
                         record({"2020", "0000003002", "0000000047", "0000032", "0000000000060,00", "02", "1"})}));
    // If the check fails, the stream output prints the error rows that were added.
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

// How one carried-over payment of March is split over accounts and
// settlements: its rows (account, cheque, amount, settlement) and the
// withholding entered for it.
struct PaymentShape {
    // A label streamed with each failed expectation of the shape.
    const char* what;
    // PKEMP is 600 plus this number, and the payment day is this number minus 50. Example: 63
    // gives PKEMP 663, paid on 13 March.
    int payment;  // also the commitment's number
    // Each tuple is account, cheque, amount and NUMSUB. A DESCONTO cheque marks a withheld part,
    // which is expected to give no item.
    std::vector<std::tuple<const char*, const char*, const char*, int>> rows;
    // The RECEIT amount entered on the payment's day, or null when the shape has no withholding.
    const char* withheld;
};

// Accounts: 1234 and 5678 bank accounts, 9999 the cash account (311101),
// 2188 an account of withholdings (218810).
const std::vector<PaymentShape>& paymentShapes() {
    // Built on first call. The set-up and the test walk it in the same order, so file 26's
    // expected records follow payments 61 to 69. Account 2188 has BALCO 218810 and account 9999
    // has 311101, both with bank '000'.
    static const std::vector<PaymentShape> shapes{
        {"paid on the cash account only", 61, {{"9999", "0", "60", 1}}, nullptr},
        {"paid on a bank account only", 62, {{"1234", "77", "150", 1}}, nullptr},
        {"paid on both kinds", 63, {{"1234", "78", "100", 1}, {"9999", "0", "50", 1}}, nullptr},
        {"withheld in full on both kinds", 64, {{"9999", "DESCONTO", "10", 1}, {"2188", "DESCONTO", "5", 1}}, "15"},
        {"paid on the cash account, withheld on another",
         65,
         {{"9999", "0", "70", 1}, {"2188", "DESCONTO", "7", 1}},
         "7"},
        {"paid on a bank account, withheld on the cash account",
         66,
         {{"1234", "79", "80", 1}, {"9999", "DESCONTO", "20", 1}},
         "20"},
        {"two alike rows on two settlements", 67, {{"1234", "82", "100", 1}, {"1234", "82", "100", 2}}, nullptr},
        {"two rows of one settlement on two accounts",
         68,
         {{"1234", "83", "100", 1}, {"5678", "83", "100", 1}},
         nullptr},
        {"two alike rows on two settlements, a part withheld",
         69,
         {{"1234", "84", "100", 1}, {"1234", "84", "100", 2}, {"9999", "DESCONTO", "20", 2}},
         "20"},
    };
    return shapes;
}

// One commitment per shape; shape 63's payment is partly reversed in the
// month (settlement 2 reverses settlement 1, which it paid).
class PaymentShapesTest : public MarchRunTest {
protected:
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        // Commitment 663 (shape 63) also gets settlement 1 (150) and settlement 2 (-30, reversing
        // 1). It also gets payment row 90 of -30 on settlement 2, dated 21 March, the only
        // negative payment row here, so the payment reversal file has a record to check.
        QStringList sql{
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (11, 1, '02001', '3211001', 'N', '1', '01')",
            "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('9999', 1, '000', '311101', '3')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('2188', 1, '000', '218810', '3')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('5678', 1, '001', '111112', '2')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (50, 1, '1113.05.01')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (663, 1, NULL, '2021-03-01', 150)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (663, 2, 1, '2021-03-20', -30)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (90, 663, '63', 2, '1234', '81', '2021-03-21', -30)",
        };
        // For each shape this adds one commitment on ficha 11 and unit 03002, one payment row per
        // tuple (all sharing ID and NEMPG n), and a ficha 50 RECEIT when the shape withholds.
        for (const PaymentShape& s : paymentShapes()) {
            const QString n = QString::number(s.payment);
            const QString pkemp = QString::number(600 + s.payment);
            sql << QStringLiteral(
                       "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODLO_ANT, CODIF, VINGRUPO, "
                       "VINCODIGO) VALUES (%1, 11, '%2', '2020-06-06', '03002', 1, '1', '01')")
                       .arg(pkemp, n);
            // QString::arg with several arguments fills %1 to %7 in order, and a marker may appear
            // more than once. Here %1 is both ID and NEMPG, and %7 is the NUMSUB that comes first
            // in the VALUES list.
            for (const auto& [conta, cheque, valor, liquidacao] : s.rows)
                sql << QStringLiteral(
                           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, "
                           "VALOR) VALUES (%1, %2, '%1', %7, '%3', '%4', '2021-03-%5', %6)")
                           .arg(n, pkemp, QString::fromLatin1(conta), QString::fromLatin1(cheque), day(s),
                                QString::fromLatin1(valor), QString::number(liquidacao));
            if (s.withheld)
                sql << QStringLiteral(
                           "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) "
                           "VALUES (%1, 50, %2, '2021-03-%3', %4)")
                           .arg(n, pkemp, day(s), QString::fromLatin1(s.withheld));
        }
        inst->execute(sql);
    }

    // Each payment is made on a day of its own.
    static QString day(const PaymentShape& s) { return QString::number(s.payment - 50); }

    // The payment (characters 21 to 37: commitment and payment) of each
    // record of a file.
    QStringList payments(const QString& subject) const {
        // Reads characters 21 to 37 of each non-blank line; the blank lines include the piece
        // after the last '\n'. Items, withholdings and payments share this position for commitment
        // and payment, so the keys compare across files.
        QStringList out;
        for (const QByteArray& r : file(subject).split('\n'))
            if (!r.trimmed().isEmpty()) out << QString::fromLatin1(r.mid(20, 17));
        return out;
    }
};

// However a payment is split, file 26 sends it once, on its own date; its
// items, numbered 1, 2... one per row paid, add up to what it paid (its
// withheld part is no item); the items, the withholdings and the payment
// reversals name only payments that file 26 sent, and every withholding
// names its payment.
TEST_F(PaymentShapesTest, EachPaymentIsSentOnceItsItemsAddUpToItAndTheOtherFilesNameOnlyWhatWasSent) {
    // RetencaoRestos runs after ItemPagamentosRestos, which it depends on (see the test that calls
    // it alone).
    m->PagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    m->ItemPagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    m->RetencaoRestos(nullptr, nullptr);
    m->PagamentoRestoEstorno(*m->cdsXML_Erros, nullptr, nullptr);

    QByteArray esperado;
    for (const PaymentShape& s : paymentShapes()) {
        const QString n = QString::number(s.payment);
        // File 26 must hold exactly one record per shape, in shape order, each dated on the
        // shape's day. Example: payment 64 gives 0000000064, 0000064 and 14032021, even though it
        // was withheld in full.
        esperado +=
            record({"2020", "0000003002", n.rightJustified(10, u'0'), n.rightJustified(7, u'0'), day(s) + "032021"});
    }
    EXPECT_EQ(file(QStringLiteral("PagamentosRestos")), esperado);

    const QStringList enviados = payments(QStringLiteral("PagamentosRestos"));
    for (const PaymentShape& s : paymentShapes()) {
        // The 17-character key of commitment and payment. Example: "0000000063" + "0000063".
        const QString pagamento =
            QString::number(s.payment).rightJustified(10, u'0') + QString::number(s.payment).rightJustified(7, u'0');
        EXPECT_EQ(enviados.count(pagamento), 1) << s.what;
        // A shape that withholds must find its payment named in file 28.
        if (s.withheld) {
            EXPECT_TRUE(payments(QStringLiteral("RetencaoRestos")).contains(pagamento)) << s.what;
        }

        // Items: the amount (characters 38 to 53) and the number (the seven
        // characters before the closing zeros) of each of this payment's.
        qint64 pago = 0;
        // The expected total in cents and the item count come from the shape's rows whose cheque
        // is not DESCONTO. Example: shape 69 gives 100 + 100 = 20000 cents over two items, and
        // shape 64 gives 0 and no items.
        int linhas = 0;
        for (const auto& [conta, cheque, valor, liquidacao] : s.rows)
            if (QByteArray(cheque) != "DESCONTO") {
                pago += QByteArray(valor).toLongLong() * 100;
                ++linhas;
            }
        qint64 somaDosItens = 0;
        QStringList numeros;
        for (const QByteArray& r : file(QStringLiteral("ItemPagamentosRestos")).split('\n')) {
            const QByteArray registro = r.trimmed();
            if (registro.isEmpty() || QString::fromLatin1(registro.mid(20, 17)) != pagamento) continue;
            // "0000000000150,00" without its comma reads as 15000, the amount in cents, which
            // compares with valor times 100.
            somaDosItens += QByteArray(registro.mid(37, 16)).replace(',', "").toLongLong();
            // The trimmed record ends with the seven-digit item number and six framing zeros, so
            // the number starts 13 characters from the end.
            numeros << QString::fromLatin1(registro.mid(registro.size() - 13, 7));
        }
        // Shape 63's reversal row 90 has the key ending "0000090", not "0000063", so it never
        // enters this sum.
        EXPECT_EQ(somaDosItens, pago) << s.what;
        QStringList esperados;
        for (int i = 1; i <= linhas; ++i) esperados << QString::number(i).rightJustified(7, u'0');
        // Items must be numbered from 1 without gaps for every payment. Example: shape 67's two
        // alike rows on settlements 1 and 2 must be items 1 and 2, not a single item.
        EXPECT_EQ(numeros, esperados) << s.what;
    }
    // Each of these files must name at least one payment, so the containment check cannot pass on
    // an empty file.
    for (const char* outro : {"ItemPagamentosRestos", "RetencaoRestos", "PagamentoRestoEstorno"}) {
        const QStringList nomeados = payments(QString::fromLatin1(outro));
        EXPECT_FALSE(nomeados.isEmpty()) << outro;
        for (const QString& p : nomeados) EXPECT_TRUE(enviados.contains(p)) << outro << ": " << p.toStdString();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

// In March the inscribed payables file is empty and not marked for export, while the status is
// still "1".
TEST_F(PayablesFilesTest, PayablesAreInscribedOnlyInJanuary) {
    m->RestosInscritos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(file(QStringLiteral("RestosInscritos")), QByteArray());
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
}

// June has no carried-over movement, and each of the three runs is expected to end with status
// "3".
TEST_F(PayablesFilesTest, MonthWithoutCarriedOverMovementsLeavesEmptyFiles) {
    m->defineMes(QStringLiteral("06 - Junho"));
    m->EstornoRestos(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    m->ItemPagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    m->RetencaoRestos(nullptr, nullptr);  // reads the (empty) items of this run
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_EQ(file(QStringLiteral("ItemPagamentosRestos")), QByteArray());
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
}

// The payables open on 1 January with their processed and non-processed
// parts: one of a ficha of processed payables is processed whole, one of a
// ficha of non-processed payables is not processed, whatever was paid after
// the 1st.
class ProcessedPayablesTest : public MarchRunTest {
protected:
    // Ficha 11 has RPROC 'S' and ficha 12 has 'N'. Commitment 500 (1200) was paid 500 in February.
    // Commitment 501 (900) was settled for 600 and paid 250 in February.
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO, RPROC) "
            "VALUES (11, 1, '02001', '321101', 'S', '1', '01', 'S')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO, RPROC) "
            "VALUES (12, 1, '02001', '321102', 'S', '1', '01', 'N')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR', '123.456.789-01')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT) "
            "VALUES (500, 11, '101', '2020-06-10', 1200, '03002', 1, '04.122.0002.2001', '3.3.90.39.01')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (500, 1, '2021-02-10', 500)",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, CFPRO_ANT, CATEC_ANT) "
            "VALUES (501, 12, '102', '2020-07-01', 900, '03002', 1, '04.122.0002.2001', '3.3.90.39.01')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
            "VALUES (501, 1, '2021-02-01', 600, '2021-02-10', 250)",
        });
    }
};

// Reads the number at offset 53, the amount at 72, and the two amounts at 618 and 634, which sit
// right after the six-character link.
TEST_F(ProcessedPayablesTest, JanuaryInscribesEachPayableWithItsProcessedPart) {
    m->defineMes(QStringLiteral("01 - Janeiro"));
    tabelaTce(*m->cdsElemXML, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
              {{QStringLiteral("39"), QStringLiteral("MATERIAL")}});
    m->RestosInscritos(*m->cdsXML_Erros, nullptr, nullptr);
    // Commitment number, amount, processed and not processed of each record.
    QStringList valores;
    // The records are sorted so the expected list has a fixed order.
    for (const QByteArray& r : unordered(file(QStringLiteral("RestosInscritos"))))
        valores << QString::fromLatin1(r.mid(53, 10) + '|' + r.mid(72, 16) + '|' + r.mid(618, 16) + '|' +
                                       r.mid(634, 16));
    // Commitment 500, on the processed ficha, is processed whole at 1200,00 despite the February
    // payment. Commitment 501, on the non-processed ficha, is 900,00 not processed despite its
    // settlement of 600.
    EXPECT_EQ(valores, (QStringList{"0000000101|0000000001200,00|0000000001200,00|0000000000000,00",
                                    "0000000102|0000000000900,00|0000000000000,00|0000000000900,00"}));
}

// The payables as January opens them, beside the movements of January's
// first two days: each shape once with its movement on 1 January and once on
// 2 January. File 24 inscribes every payable at what was open as the year
// opened, before any movement of the 1st (so whichever day the movement
// falls on, the record is the same), and each movement is sent once, by its
// own file: 25 the cancellation, 26 and 27 the payment and its item, 43 the
// settlement.
struct OpeningShape {
    // A label streamed with each failed expectation, together with the day.
    const char* what;
    // PKEMP is 700 plus that number. Example: shape 3 on day 2 is commitment 23, PKEMP 723.
    int shape;  // the commitment's number is 10 * day + shape
    // The amounts expected at offsets 618 and 634 of the shape's file 24 record, the same on both
    // days.
    const char* processado;
    const char* naoProcessado;
    const char* movementFile;  // the file that sends the shape's movement
    // The amount the movement file must carry: read at offset 37 for items and at 45 for
    // cancellations and settlements.
    const char* movementAmount;
};

const std::vector<OpeningShape>& openingShapes() {
    static const std::vector<OpeningShape> shapes{
        {"settled on itself in 2020, paid whole on itself", 1, "0000000000250,00", "0000000000000,00",
         "ItemPagamentosRestos", "0000000000250,00"},
        {"settled in 2020, paid whole on a sub-commitment", 2, "0000000000600,00", "0000000000000,00",
         "ItemPagamentosRestos", "0000000000600,00"},
        {"settled in 2020, partly paid", 3, "0000000000400,00", "0000000000000,00", "ItemPagamentosRestos",
         "0000000000100,00"},
        {"never settled, partly cancelled", 4, "0000000000000,00", "0000000000300,00", "EstornoRestos",
         "0000000000100,00"},
        {"settled on the day", 5, "0000000000000,00", "0000000000500,00", "LiquidacaoRestos", "0000000000500,00"},
    };
    return shapes;
}

class OpeningDayPayablesTest : public MarchRunTest {
protected:
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        // Shared rows, plus payable 790 of unit 04002, whose payment on the 1st the units test
        // looks for.
        QStringList sql{
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (11, 1, '02001', '321101', 'S', '1', '01')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR', '123.456.789-01')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', '2')",
            "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '111.111.111-11', 'SECRETARIO')",
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (1, 1, '03002', '2020-01-01', '2021-12-31')",
            // The only payable of unit 04002, settled on itself in 2020 and
            // paid whole on itself on 1 January.
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (2, 1, '04002', '2020-01-01', '2021-12-31')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, VINGRUPO, VINCODIGO, "
            "CFPRO_ANT, CATEC_ANT, PRODU, DTLIQ, SUBEM, DTPAG, VAPAG) VALUES (790, 11, '90', '2020-06-10', 80, "
            "'04002', 1, '1', '01', '04.122.0002.2001', '3.3.90.39.01', 'Aquisição de material de expediente "
            "para a secretaria de administração', '2020-11-10', 0, '2021-01-01', 80)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (90, 790, '90', 0, '1234', '90', '2021-01-01', 80)",
        };
        // Each shape is built twice, with its movement on 1 and on 2 January. data already carries
        // its quotes, so it is placed in the SQL as it is.
        for (int dia : {1, 2}) {
            const QString data = QStringLiteral("'2021-01-0%1'").arg(dia);
            // Inserts commitment 700 + n with number n. When extra is given, %4 adds the columns
            // DTLIQ, SUBEM, DTPAG and VAPAG and %5 their values, with extra's own %1 replaced by
            // the day, so columns and values are added together or not at all.
            const auto compromisso = [&](int forma, const char* valor, const char* extra) {
                const int n = 10 * dia + forma;
                sql << QStringLiteral(
                           "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, VINGRUPO, "
                           "VINCODIGO, CFPRO_ANT, CATEC_ANT, PRODU%4) VALUES (%1, 11, '%2', '2020-06-10', %3, "
                           "'03002', 1, '1', '01', '04.122.0002.2001', '3.3.90.39.01', 'Aquisição de material de "
                           "expediente para a secretaria de administração'%5)")
                           .arg(QString::number(700 + n), QString::number(n), QString::fromLatin1(valor),
                                extra ? QStringLiteral(", DTLIQ, SUBEM, DTPAG, VAPAG") : QString(),
                                extra ? QString::fromLatin1(extra).arg(data) : QString());
                return n;
            };
            // One payment row whose ID, NEMPG and cheque are all n, from bank account 1234 on the
            // day. NUMSUB 0 pays the commitment itself; NUMSUB 1 pays sub-commitment 1.
            const auto pagamento = [&](int n, int numsub, const char* valor) {
                sql << QStringLiteral(
                           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
                           "VALUES (%1, %2, '%1', %3, '1234', '%1', %4, %5)")
                           .arg(QString::number(n), QString::number(700 + n), QString::number(numsub), data,
                                QString::fromLatin1(valor));
            };
            // Shape 1 is settled on itself in 2020 (DTLIQ 2020-11-10, SUBEM 0) and paid 250 on the
            // day.
            int n = compromisso(1, "250", ", '2020-11-10', 0, %1, 250");
            pagamento(n, 0, "250");
            // Settled in 2020 on sub-commitment 1, which pays `pago` on the day.
            const auto liquidadoEm2020 = [&](int n, const char* valor, const char* pago) {
                sql << QStringLiteral(
                           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                           "VALUES (%1, 1, '2020-12-01', %2, %3, %4)")
                           .arg(QString::number(700 + n), QString::fromLatin1(valor), data, QString::fromLatin1(pago));
                pagamento(n, 1, pago);
            };
            // Shape 2 pays the whole 600 on the day; shape 3 pays only 100 of its 400.
            liquidadoEm2020(compromisso(2, "600", nullptr), "600", "600");
            liquidadoEm2020(compromisso(3, "400", nullptr), "400", "100");
            n = compromisso(4, "300", nullptr);
            // Shape 4 is a cancellation of -100 on the day, with PKEMP 800 + n and number 900 + n,
            // linked through PKEMPA to 700 + n. Example: day 1 gives 814, number 914, linked to
            // 714.
            sql << QStringLiteral(
                       "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT, CODIF, PKEMPA) "
                       "VALUES (%1, 11, '%2', %3, -100, '03002', 1, %4)")
                       .arg(QString::number(800 + n), QString::number(900 + n), data, QString::number(700 + n));
            // Shape 5 is first settled for 500 on the day, so its file 24 record is expected to be
            // all non-processed.
            n = compromisso(5, "500", nullptr);
            sql << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (%1, 1, %2, 500)")
                       .arg(QString::number(700 + n), data);
        }
        inst->execute(sql);
    }

    // The records of a file whose commitment number (characters 21 to 30,
    // or 54 to 63 in file 24) is `n`.
    QList<QByteArray> recordsOf(const char* subject, int n) const {
        // File 24 has its number at offset 53 (framing 6 plus 47 of year, unit and
        // classification). The other files have it at 20 (framing, year and unit).
        const int at = QByteArray(subject) == "RestosInscritos" ? 53 : 20;
        // Example: 23 becomes "0000000023".
        const QByteArray number = QByteArray::number(n).rightJustified(10, '0');
        QList<QByteArray> out;
        // Lines are not trimmed; only the ten characters at the offset are compared, and the
        // trailing empty piece gives nothing to match.
        for (const QByteArray& r : file(QString::fromLatin1(subject)).split('\n'))
            if (r.mid(at, 10) == number) out << r;
        return out;
    }
};

// The payment file names the unit of a payable paid on 1 January; the units
// file, which sends the units of the payables open as the month opens, sends
// it too.
TEST_F(OpeningDayPayablesTest, TheUnitsFileSendsTheUnitOfAPayablePaidOnTheFirstDay) {
    // Payment 90 of commitment 790, made on the 1st, must be sent with unit 04002 taken from
    // CODLO_ANT.
    m->defineMes(QStringLiteral("01 - Janeiro"));
    m->PagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    const QList<QByteArray> pago = recordsOf("PagamentosRestos", 90);
    ASSERT_EQ(pago.size(), 1);
    EXPECT_EQ(pago[0].mid(10, 10), "0000004002");
    // Units are read right after the framing at offset 6, and lines of 16 characters or fewer are
    // skipped.
    m->UnidadeOrcamentaria(*m->cdsXML_Erros, nullptr, nullptr);
    QStringList unidades;
    for (const QByteArray& r : file(QStringLiteral("UnidadeOrcamentaria")).split('\n'))
        if (r.size() > 16) unidades << QString::fromLatin1(r.mid(6, 10));
    EXPECT_TRUE(unidades.contains(QStringLiteral("0000004002"))) << unidades.join(u' ').toStdString();
}

TEST_F(OpeningDayPayablesTest, JanuaryInscribesWhatWasOpenAsTheYearOpenedAndSendsEachMovementOnceByItsOwnFile) {
    m->defineMes(QStringLiteral("01 - Janeiro"));
    tabelaTce(*m->cdsElemXML, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
              {{QStringLiteral("39"), QStringLiteral("MATERIAL")}});
    // Five runs over the same January data, with ItemPagamentosRestos after PagamentosRestos.
    m->RestosInscritos(*m->cdsXML_Erros, nullptr, nullptr);
    m->EstornoRestos(nullptr, nullptr);
    m->PagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    m->ItemPagamentosRestos(*m->cdsXML_Erros, nullptr, nullptr);
    m->LiquidacaoRestos(nullptr, nullptr);

    const char* const movementFiles[] = {"EstornoRestos", "ItemPagamentosRestos", "LiquidacaoRestos"};
    for (int dia : {1, 2})
        for (const OpeningShape& s : openingShapes()) {
            // Example: shape 4 on day 2 is 24. Its cancellation 824, with number 924, must appear
            // in EstornoRestos under commitment 24.
            const int n = 10 * dia + s.shape;
            const std::string what = std::string(s.what) + ", day " + std::to_string(dia);
            const QList<QByteArray> inscrito = recordsOf("RestosInscritos", n);
            ASSERT_EQ(inscrito.size(), 1) << what;
            // The inscription must be the same on both days: a movement on 1 January does not
            // change what was open.
            EXPECT_EQ(inscrito[0].mid(618, 16) + '|' + inscrito[0].mid(634, 16),
                      QByteArray(s.processado) + '|' + s.naoProcessado)
                << what;

            // Only the three paid shapes expect a file 26 record.
            const bool pago = QByteArray(s.movementFile) == "ItemPagamentosRestos";
            EXPECT_EQ(recordsOf("PagamentosRestos", n).size(), pago ? 1 : 0) << what;
            for (const char* f : movementFiles) {
                const QList<QByteArray> enviados = recordsOf(f, n);
                if (QByteArray(f) != s.movementFile) {
                    EXPECT_TRUE(enviados.isEmpty()) << what << ": " << f;
                    continue;
                }
                ASSERT_EQ(enviados.size(), 1) << what << ": " << f;
                // Items carry the amount at 37. Cancellations and settlements carry it at 45,
                // after their seven-digit number and the date. Example: shape 3 expects 100,00,
                // the part paid, not its 400 processed.
                EXPECT_EQ(enviados[0].mid(pago ? 37 : 45, 16), QByteArray(s.movementAmount)) << what;
            }
        }
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

}  // namespace
