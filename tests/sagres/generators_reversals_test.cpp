// The reversal files (reversed payments and settlements of the year's
// commitments, reversed payments of carried-over payables) written from a
// small March 2021 database and compared byte for byte.

#include "GeneratorTestSupport.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QFile>

using marovia::dataset::ClientDataSet;

namespace {

QString blank(const QString& text, int width) {
    return text.leftJustified(width, u' ');
}

// One court record: framing zeros, the fields, framing zeros, CR LF.
QByteArray record(const QStringList& fields) {
    return (QStringLiteral("000000") + fields.join(QString()) + QStringLiteral("000000\r\n")).toLatin1();
}

class ReversalFilesTest : public MarchRunTest {
protected:
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, '99')",
            // The year's budget line, a carried-over one and one of another entity.
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '3319039', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (11, 1, '02001', '3211001', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (12, 2, '01001', '3319039', 'N')",
            "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '01', '100001')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('1', '02', NULL)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (100, 10, '0000123', '2021-02-10', 1, '1', '01')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODIF, VINGRUPO, VINCODIGO, CODLO_ANT) "
            "VALUES (200, 11, '45', '2020-05-05', 1, '1', '02', '03002')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, CODIF, VINGRUPO, VINCODIGO) "
            "VALUES (300, 12, '77', '2021-01-10', 1, '1', '01')",
            // Payment reversals of the year's commitment: two on the same day
            // (summed), one a day later, a discount, one without cheque, a
            // payment, another entity's and April's.
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (1, 100, '0000123', 1, '1234', '55', '2021-03-05', -100)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (2, 100, '0000123', 1, '1234', '56', '2021-03-05', -50)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (3, 100, '0000123', 1, '1234', '57', '2021-03-06', -20.5)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (4, 100, '0000123', 1, '1234', 'DESCONTO', '2021-03-05', -7)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (5, 100, '0000123', 1, '1234', NULL, '2021-03-05', -8)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (6, 100, '0000123', 1, '1234', '58', '2021-03-05', 900)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (7, 300, '77', 1, '1234', '59', '2021-03-05', -60)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (8, 100, '0000123', 1, '1234', '60', '2021-04-01', -70)",
            // The carried-over commitment: paid on its settlement 1 in
            // February; settlement 2 reverses settlement 1, and two payment
            // reversals refer to it.
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (200, 1, NULL, '2021-02-01', 300)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (200, 2, 1, '2021-03-09', -100)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (20, 200, '45', 1, '1234', '61', '2021-02-10', 300)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (21, 200, '45', 2, '1234', '62', '2021-03-10', -80)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (22, 200, '45', 2, '1234', '63', '2021-03-11', -20)",
            // Settlements of the year's commitment: one in February, its
            // reversal in March; and one of another entity reversed in March.
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (100, 1, NULL, '2021-02-15', 500)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (100, 3, 1, '2021-03-12', -40)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (300, 1, NULL, '2021-03-12', -10)",
        });
    }
};

// Same-day reversals are summed and written positive; another day is its own
// record; discounts, rows without cheque, payments, carried-over payables,
// other entities and other months stay out.
TEST_F(ReversalFilesTest, PaymentReversalsOfTheYearsCommitments) {
    m->PagamentoEstorno(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    const QString nada = blank(QStringLiteral("NADA INFORMADO"), 150);
    EXPECT_EQ(file(QStringLiteral("PagamentoEstorno")),
              record({"2021", "0000001001", "0000123", "0000001", "05032021", "0000000000150,00", nada}) +
                  record({"2021", "0000001001", "0000123", "0000001", "06032021", "0000000000020,50", nada}));
    EXPECT_EQ(record({"2021", "0000001001", "0000123", "0000001", "05032021", "0000000000150,00", nada}).size(), 216);
}

// Only the year's commitments: the carried-over payable's settlement
// reversal and another entity's are left out.
TEST_F(ReversalFilesTest, SettlementReversalsOfTheYearsCommitments) {
    m->LiquidacaoEstorno(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(file(QStringLiteral("LiquidacaoEstorno")),
              record({"2021", "0000001001", "0000123", "0000003", "12032021", "0000000000040,00",
                      blank(QStringLiteral("NADA INFORMADO"), 150)}));
}

// Each reversal of a carried-over payment names the first payment of the
// settlement its own settlement reverses; a link without court code gives one
// error row per commitment and the records are written all the same.
TEST_F(ReversalFilesTest, PaymentReversalsOfCarriedOverPayables) {
    m->PagamentoRestoEstorno(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    const QString nada = blank(QStringLiteral("NADA INFORMADO"), 150);
    const QByteArray escrito = file(QStringLiteral("PagamentoRestoEstorno"));
    const QByteArray r1 = record({"2020", "0000003002", "0000000045", "0000020", "10032021", "0000000000080,00", nada});
    const QByteArray r2 = record({"2020", "0000003002", "0000000045", "0000020", "11032021", "0000000000020,00", nada});
    EXPECT_EQ(r1.size(), 219);
    EXPECT_TRUE(escrito == r1 + r2 || escrito == r2 + r1) << escrito.toStdString();  // both share the ordering key
    EXPECT_EQ(errors({"SEQ", "TIPO", "ID", "ERRO", "SOLUCAO"}),
              QStringList{QStringLiteral(
                  "35|ESTORNO PAGAMENTOS RESTOS|EMPENHO: 45|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO "
                  "PREENCHIDOS|INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                  "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\"")});
    EXPECT_TRUE(m->ComErro);
}

TEST_F(ReversalFilesTest, MonthWithoutReversalsLeavesThreeEmptyFiles) {
    m->defineMes(QStringLiteral("05 - Maio"));
    m->PagamentoEstorno(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    m->LiquidacaoEstorno(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    m->PagamentoRestoEstorno(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    for (const char* s : {"PagamentoEstorno", "LiquidacaoEstorno", "PagamentoRestoEstorno"}) {
        const QString nome = m->CaminhoTXT + QString::fromLatin1(s) + QStringLiteral(".txt");
        EXPECT_TRUE(QFile::exists(nome)) << s;
        EXPECT_EQ(QFile(nome).size(), 0) << s;
    }
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
    EXPECT_TRUE(errors().isEmpty());
}

}  // namespace
