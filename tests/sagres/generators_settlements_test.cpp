// The settlement files and their reversals read every settlement once, as the
// expense balance does: a commitment with its own settlement date is settled
// on itself (settlement 0, its own date and amount) and its sub-commitments
// count for nothing; any other commitment is settled by its sub-commitments.

#include "GeneratorTestSupport.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QFile>
#include <QSet>

namespace {

// Commitment, settlement, date and amount of each record, the commitment
// number starting at `numero` with `largura` digits.
QStringList liquidacoes(const QByteArray& arquivo, int numero, int largura) {
    QStringList r;
    for (const QByteArray& linha : arquivo.split('\n')) {
        const QString l = QString::fromLatin1(linha);
        if (l.trimmed().isEmpty()) continue;
        const int sub = numero + largura;
        r << l.mid(numero, largura) + u'|' + l.mid(sub, 7) + u'|' + l.mid(sub + 7, 8) + u'|' + l.mid(sub + 15, 16);
    }
    r.sort();
    return r;
}

class SettlementFilesTest : public GeneratorFileTest {
protected:
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('001', '000', '100001')",
            "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')",
            // A line of the year's budget and one of carried-over payables.
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (10, 1, '01001', '333903900', 'N', '001', '000')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA, VINGRUPO, VINCODIGO) "
            "VALUES (11, 1, '01001', '321100000', 'S', '001', '000')",
            // 31: settled and paid on itself; 32: settled on itself, with a
            // sub-commitment besides; 33: settled by its sub-commitments, the
            // second reversing part of the first.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, DTLIQ, SUBEM, PRODU) "
            "VALUES (100, 10, '31', '2021-03-01', 500, 1, '2021-03-08', 0, 'MATERIAL DE LIMPEZA')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, DTLIQ, PRODU) "
            "VALUES (101, 10, '32', '2021-03-02', 700, 1, '2021-03-09', 'SERVICOS')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (101, 1, '2021-03-10', 700)",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, PRODU) "
            "VALUES (102, 10, '33', '2021-03-03', 300, 1, 'COMBUSTIVEL')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (102, 1, NULL, '2021-03-11', 300)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (102, 2, 1, '2021-03-15', -50)",
            // Carried-over payables of 2020: 41 settled on itself, 42 by its
            // sub-commitments with a reversal.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CODLO_ANT, DTLIQ) "
            "VALUES (200, 11, '41', '2020-11-10', 250, 1, '01001', '2021-03-12')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CODLO_ANT) "
            "VALUES (201, 11, '42', '2020-11-11', 100, 1, '01001')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (201, 1, NULL, '2021-03-13', 100)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (201, 2, 1, '2021-03-14', -30)",
            // Payments of the year's commitments: 31 paid whole; 32 paid by
            // its sub-commitment, with a withholding on that sub-commitment
            // and part of the payment reversed; 33 paid by its sub-commitment.
            "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('1234', 1, '001', '111111', '1')",
            "UPDATE DESPES SET VINGRUPO = '001', VINCODIGO = '000' WHERE PKEMP IN (100, 101, 102)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (1, 100, '31', 0, '1', '1234', '81', '2021-03-15', 500)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (2, 101, '32', 1, '1', '1234', '82', '2021-03-16', 650)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (3, 101, '32', 1, '1', '1234', '83', '2021-03-18', -100)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
            "VALUES (4, 102, '33', 1, '1', '1234', '84', '2021-03-17', 250)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (60, 1, '1113.05.01')",
            "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (1, 60, 101, '1', '2021-03-16', 50)",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 101, '1', 60, 'S', 50)",
        });
    }

    void SetUp() override {
        QDir().mkpath(saida());
        m = std::make_unique<TdmGeraArquivoTxt>();
        preparaMes(QStringLiteral("03 - Março"));
    }
};

TEST_F(SettlementFilesTest, EachCommitmentIsSettledOnItselfOrByItsSubCommitmentsNeverBoth) {
    m->Liquidacao(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(liquidacoes(arquivo(QStringLiteral("Liquidacao")), 20, 7),
              (QStringList{"0000031|0000000|08032021|0000000000500,00", "0000032|0000000|09032021|0000000000700,00",
                           "0000033|0000001|11032021|0000000000300,00"}));
    // The commitment's own history goes with its own settlement.
    EXPECT_TRUE(arquivo(QStringLiteral("Liquidacao")).contains("MATERIAL DE LIMPEZA"));

    m->LiquidacaoEstorno(nullptr, nullptr);
    EXPECT_EQ(liquidacoes(arquivo(QStringLiteral("LiquidacaoEstorno")), 20, 7),
              QStringList{"0000033|0000002|15032021|0000000000050,00"});

    m->LiquidacaoRestos(nullptr, nullptr);
    EXPECT_EQ(
        liquidacoes(arquivo(QStringLiteral("LiquidacaoRestos")), 20, 10),
        (QStringList{"0000000041|0000000|12032021|0000000000250,00", "0000000042|0000001|13032021|0000000000100,00"}));

    m->LiquidacaoRestosEstorno(nullptr, nullptr);
    EXPECT_EQ(liquidacoes(arquivo(QStringLiteral("LiquidacaoRestosEstorno")), 20, 10),
              QStringList{"0000000042|0000002|14032021|0000000000030,00"});
}

// A payment names the settlement the settlements file sent: commitment 32,
// settled on itself, is paid by its sub-commitment 1, and its payment, item,
// withholding and payment reversal name its settlement 0, as the settlements
// file sends it.
TEST_F(SettlementFilesTest, PaymentsNameTheSettlementTheSettlementsFileSent) {
    m->Liquidacao(nullptr, nullptr);
    const QString zeros44(44, u'0');
    const auto liquidacao = [&](const char* nempg, const char* numsub, const char* data, const char* valor,
                                const char* historico) {
        return QStringLiteral("000000") + "2021" + "0000001001" + nempg + numsub + data + valor + "9" + zeros44 +
               campo(QString::fromLatin1(historico), 510) + "001000" + "000000\r\n";
    };
    QStringList enviadas;
    for (const QByteArray& r : arquivo(QStringLiteral("Liquidacao")).split('\n'))
        if (!r.isEmpty()) enviadas << QString::fromLatin1(r + '\n');
    enviadas.sort();
    EXPECT_EQ(enviadas,
              (QStringList{liquidacao("0000031", "0000000", "08032021", "0000000000500,00", "MATERIAL DE LIMPEZA"),
                           liquidacao("0000032", "0000000", "09032021", "0000000000700,00", "SERVICOS"),
                           liquidacao("0000033", "0000001", "11032021", "0000000000300,00", "NADA INFORMADO")}));

    m->Pagamentos(nullptr, nullptr);
    const auto pagamento = [](const char* nempg, const char* numsub, const char* data) {
        return QStringLiteral("2021") + "0000001001" + nempg + numsub + data;
    };
    EXPECT_EQ(arquivo(QStringLiteral("Pagamentos")),
              registros({pagamento("0000031", "0000000", "15032021"), pagamento("0000032", "0000000", "16032021"),
                         pagamento("0000033", "0000001", "17032021")}));

    m->ItemPagamento(nullptr, nullptr);
    m->Retencao(nullptr, nullptr);
    m->PagamentoEstorno(nullptr, nullptr);
    QSet<QString> liquidacoesEnviadas;
    for (const QString& r : enviadas) liquidacoesEnviadas << r.mid(20, 14);
    for (const char* assunto : {"Pagamentos", "ItemPagamento", "Retencao", "PagamentoEstorno"}) {
        const QByteArray escrito = arquivo(QString::fromLatin1(assunto));
        EXPECT_FALSE(escrito.isEmpty()) << assunto;
        for (const QByteArray& r : escrito.split('\n')) {
            if (r.isEmpty()) continue;
            EXPECT_TRUE(liquidacoesEnviadas.contains(QString::fromLatin1(r.mid(20, 14))))
                << assunto << ": " << r.toStdString();
        }
    }
}

}  // namespace
