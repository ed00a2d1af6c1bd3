// The bank and supplier files on a real database: the reconciliation items,
// the opening and month-end balances (bank accounts one by one, cash summed)
// and the suppliers with their once-a-year send history.

#include "GeneratorTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

class BankAndSupplierFilesTest : public GeneratorFileTest {
protected:
    void SetUp() override {
        seedCleanMonth(*inst);
        inst->execute({
            "DELETE FROM CONCILIACAO",
            "DELETE FROM ORDCAI",
            "DELETE FROM SAGRES_FORNECEDOR",
            "UPDATE CADCLI SET CID = 'CAMPINA GRANDE', EST = 'PB'",
            "UPDATE TABEMPRESA SET CGC = '01.234.567/0001-89' WHERE EMPRESA = 1",
            "UPDATE TABEMPRESA SET CGC = '09.876.543/0001-21' WHERE EMPRESA = 2",
            // Both entities are registered as suppliers.
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) "
            "VALUES (90, 'PREFEITURA', '01.234.567/0001-89', '01234567000189', 2)",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) "
            "VALUES (91, 'CAMARA', '09.876.543/0001-21', '09876543000121', 2)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('1001', 1, '001', '111201', '2', 100.50, '2021-01-01')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('1002', 3, '001', '111202', '1', 0, '2021-01-01')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('1003', 1, '001', '111203', '3', 7, '2021-04-10')",
            // Another unit's account.
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('2001', 2, '001', '111204', '1', 900, '2021-01-01')",
            // Two cash chart accounts.
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('9001', 1, '000', '311101', '1', 10, '2021-01-01')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
            "VALUES ('9002', 1, '000', '311102', '1', 5.25, '2021-01-01')",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '1001', '2021-02-01', 500, 0)",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (2, '1001', '2021-03-15', 0, 200.25)",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (3, '1001', '2021-04-01', 1000, 0)",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (4, '1002', '2021-03-02', 0, 50)",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (5, '9001', '2021-03-02', 0, 30)",
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (6, '9002', '2021-03-03', 10, 0)",
        });
        m = std::make_unique<TdmGeraArquivoTxt>();
        QDir(saida()).removeRecursively();
        QDir().mkpath(saida());
    }

    // The module as the run leaves it before the first file.

    // "ID|ERRO" of each error row, in order.

    QStringList referencias() const {
        QStringList r;
        marovia::db::Connection c(QStringLiteral("Leitura"));
        c.params() = inst->params();
        c.open();
        marovia::db::Query q(&c);
        q.setSql(QStringLiteral("SELECT CPFCNPJ, REF, TIPO FROM SAGRES_FORNECEDOR ORDER BY CPFCNPJ"));
        for (q.open(); !q.eof(); q.next())
            r << q.text(QStringLiteral("CPFCNPJ")) + u' ' + q.text(QStringLiteral("REF")) + u' ' +
                     q.text(QStringLiteral("TIPO"));
        q.close();
        c.close();
        return r;
    }
};

// Only groups 1 to 4 of the month, of the unit's bank accounts, with a
// non-zero amount; the kind says whether the item has a cheque number.
TEST_F(BankAndSupplierFilesTest, ReconciliationSendsTheMonthsOpenItemsOfTheUnitsBankAccounts) {
    inst->execute({
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (1, '1001', 1, 'CHEQUE NÃO COMPENSADO', '2021-03-10', '000123', 0, 75.50)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (2, '1001', 3, ' -- ', '2021-03-20', NULL, 12.34, 0)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (3, '1001', 2, 'FEVEREIRO', '2021-02-10', NULL, 1, 0)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (4, '1001', 4, 'VALOR ZERO', '2021-03-05', NULL, 0.001, 0)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (5, '9001', 1, 'CAIXA', '2021-03-05', NULL, 5, 0)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (6, '2001', 1, 'OUTRA UNIDADE', '2021-03-05', NULL, 5, 0)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
        "VALUES (7, '1002', 4, 'DEPÓSITO', '2021-03-31', 'S/N', 1, 0)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->ConciliacaoBancaria(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    EXPECT_EQ(arquivo(QStringLiteral("ConciliacaoBancaria")),
              registros({
                  "000000001001"
                  "00000001"
                  "2" +
                      campo("CHEQUE NAO COMPENSADO", 150) + "10032021" + num("", 11) + num("75,50", 16) +
                      "2"
                      "1",
                  "000000001001"
                  "00000002"
                  "3" +
                      campo("SEM DESCRICAO", 150) + "20032021" + num("", 11) + num("12,34", 16) +
                      "2"
                      "4",
                  "000000001002"
                  "00000003"
                  "4" +
                      campo("DEPOSITO", 150) + "31032021" + num("", 11) + num("1,00", 16) +
                      "1"
                      "4",
              }));

    inst->execute({"DELETE FROM CONCILIACAO"});
    m->ConciliacaoBancaria(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("ConciliacaoBancaria")).isEmpty());
}

TEST_F(BankAndSupplierFilesTest, OpeningBalancesPerBankAccountAndPerCashChartAccount) {
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->SaldoInicial(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(arquivo(QStringLiteral("SaldoInicial")), registros({
                                                           "000000001001" + num("100,50", 16) + "2",
                                                           "000000001002" + num("0,00", 16) + "1",
                                                           "000000001003" + num("7,00", 16) + "3",
                                                           "000000000000" + num("10,00", 16) + "1",
                                                           "000000000000" + num("5,25", 16) + "1",
                                                       }));

    // "Não Exportar Arquivos Iniciais": an empty file without data.
    m->camposValidacao.CheckInicialAtivado = true;
    m->ARQUIVOEXPORTAR = false;
    m->SaldoInicial(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
    EXPECT_TRUE(arquivo(QStringLiteral("SaldoInicial")).isEmpty());
}

// Bank balances unsigned, one per account opened by the period end; the cash
// accounts summed into one signed record; no bank account, no cash record.
TEST_F(BankAndSupplierFilesTest, MonthEndBalancesUpToThePeriodEnd) {
    preparaMes(QStringLiteral("03 - Março"));
    m->SaldoMensal(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(arquivo(QStringLiteral("SaldoMensal")), registros({
                                                          "000000001001" + num("299,75", 16) + "2",
                                                          "000000001002" + num("50,00", 16) + "1",
                                                          "000000000000"
                                                          "-" +
                                                              num("20,00", 15) + "1",
                                                      }));

    // An account without movements up to the period end has a zero balance.
    inst->execute(
        {"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
         "VALUES ('1004', 1, '001', '111205', '1', 0, '2021-03-01')"});
    m->SaldoMensal(nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("SaldoMensal")), registros({
                                                          "000000001001" + num("299,75", 16) + "2",
                                                          "000000001002" + num("50,00", 16) + "1",
                                                          "000000001004" + num("0,00", 16) + "1",
                                                          "000000000000"
                                                          "-" +
                                                              num("20,00", 15) + "1",
                                                      }));

    inst->execute({"UPDATE DESCON SET DTLAN = '2021-05-01' WHERE NOT BALCO LIKE '3111%'"});
    m->SaldoMensal(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("SaldoMensal")).isEmpty());
}

// Suppliers of a January, a February and a March run: each is stored under the
// first reference it appears in and sent only then; a supplier whose only
// commitment is payroll stays out without taking the ordinary suppliers with
// it; the next January starts the year afresh.
TEST_F(BankAndSupplierFilesTest, SuppliersAreStoredOnceAYearAndSentInTheirMonth) {
    inst->execute({
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (11, 2, '01001', '33903', 'N')",
        "DELETE FROM DESFOR WHERE CODIF = 91",  // the chamber is no supplier
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (1, 'José da Silva', '111.444.777-35', 'JOÃO PESSOA', 'PB', 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (2, 'EMPRESA X LTDA', '11.222.333/0001-81', 2)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF) VALUES (3, 'SEM DOCUMENTO', NULL, 'PATOS', 'PB')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (4, 'CPF ERRADO', '123.456.789-00', 'PATOS', 'PB', 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (5, 'FEVEREIRO SA', '44.555.666/0001-81', 'SOUSA', 'PB', 2)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO, CODTIP) "
        "VALUES (6, 'SERVIDOR', '529.982.247-25', 'SOUSA', 'PB', 1, '05')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) VALUES (7, '', '98.765.432/0001-00', '', "
        "'PB', 2)",
        // Other entities' commitments and the placeholder shared by many.
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (20, 'A', '99.999.999/0001-91', 2)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (21, 'B', '99.999.999/0001-91', 2)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (22, 'C', '00.000.000/0000-00', 2)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (23, 'D', '00.000.000/0000-00', 2)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (1, 10, '1', '2021-01-05', 10, 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (2, 10, '2', '2021-02-10', 10, 5)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (3, 10, '3', '2021-03-02', 10, 2)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (4, 10, '4', '2021-03-03', 10, 3)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (5, 10, '5', '2021-03-04', 10, 4)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (6, 10, '6', '2021-03-05', 10, 7)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CATEGORIA, GRUPO, ELEMENTO) "
        "VALUES (7, 10, '7', '2021-03-06', 10, 6, '3', '1', '11')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (8, 11, '8', '2021-03-06', 10, 20)",
    });

    preparaMes(QStringLiteral("01 - Janeiro"));
    QLabel status;
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, &status);
    EXPECT_EQ(status.text(), QStringLiteral("10. GRAVANDO ... FORNECEDORES"));
    EXPECT_EQ(m->STATUS_TXT_FORNECEDOR, QStringLiteral("0"));  // the chamber is no supplier
    // A formatted CPF: its 11 digits as the key, sent with three leading zeros.
    EXPECT_EQ(arquivo(QStringLiteral("Fornecedores")), registros({"00011144477735" + campo("JOSE DA SILVA", 80) +
                                                                  "1"
                                                                  "PB" +
                                                                  campo("JOAO PESSOA", 60)}));
    EXPECT_EQ(referencias(), QStringList({"11144477735 01.2021 1"}));

    preparaMes(QStringLiteral("02 - Fevereiro"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("Fornecedores")), registros({"44555666000181" + campo("FEVEREIRO SA", 80) +
                                                                  "2"
                                                                  "PB" +
                                                                  campo("SOUSA", 60)}));

    preparaMes(QStringLiteral("03 - Março"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    const QByteArray marco = arquivo(QStringLiteral("Fornecedores"));
    // Without a city or state of its own a supplier takes the client's.
    EXPECT_TRUE(marco.contains(registros({"11222333000181" + campo("EMPRESA X LTDA", 80) +
                                          "2"
                                          "PB" +
                                          campo("CAMPINA GRANDE", 60)})));
    // Without a tax number: the code padded to 14 and kind "3".
    EXPECT_TRUE(marco.contains(registros({"00000000000003" + campo("SEM DOCUMENTO", 80) +
                                          "3"
                                          "PB" +
                                          campo("PATOS", 60)})));
    EXPECT_TRUE(marco.contains("00012345678900"));   // stored despite its bad CPF
    EXPECT_FALSE(marco.contains("44555666000181"));  // sent in February
    EXPECT_FALSE(marco.contains("52998224725"));     // payroll only
    EXPECT_EQ(marco.count("\r\n"), 4);
    EXPECT_EQ(erros(), QStringList({
                           "09.876.543/0001-21|FORNECEDOR NÃO CADASTRADO [CAMARA]",
                           "99.999.999/0001-91|FORNECEDOR EM DUPLICIDADE",
                           "3|CPF/CNPJ DO FORNECEDOR INVALIDO",
                           "4|CPF/CNPJ DO FORNECEDOR INVALIDO",
                           "7|NOME DO FORNECEDOR INVALIDO",
                       }));
    EXPECT_EQ(referencias().filter(QStringLiteral("02.2021")), QStringList({"44555666000181 02.2021 2"}));
    EXPECT_EQ(referencias().filter(QStringLiteral("03.2021")).size(), 4);

    // Run March again: its own reference is rebuilt, the others stay.
    preparaMes(QStringLiteral("03 - Março"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("Fornecedores")), marco);

    // A new January empties the history: everything up to 31 January again.
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(referencias(), QStringList({"11144477735 01.2021 1"}));
}

// The first run of a year that is not a January run stores the period's
// suppliers under January, so the month's own file stays empty: "3", even
// after a data error had set "0".
TEST_F(BankAndSupplierFilesTest, WithoutJanuaryRowsTheSuppliersGoToJanuary) {
    inst->execute({
        "DELETE FROM DESFOR WHERE CODIF = 91",  // the chamber is no supplier
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (1, 'JOSE', '111.444.777-35', 'PATOS', 'PB', 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (1, 10, '1', '2021-03-05', 10, 1)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(referencias(), QStringList({"11144477735 01.2021 1"}));
    EXPECT_TRUE(m->ComErro);
    EXPECT_EQ(m->STATUS_TXT_FORNECEDOR, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("Fornecedores")).isEmpty());
}

// Without a city or state of its own or of the client record, the payroll's
// internal supplier (code 0) points the user to the entity's data, any other
// supplier to its register; the payroll's CPF is not checked.
TEST_F(BankAndSupplierFilesTest, MissingCityOrStateOfThePayrollSupplierPointsToTheEntityData) {
    inst->execute({
        "UPDATE CADCLI SET CID = NULL, EST = NULL",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_TIPO) VALUES (0, 'FOLHA', '123.456.789-00', 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, UF, AUDESP_TIPO) VALUES (8, 'OFICINA', '11.222.333/0001-81', 'PB', 2)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (1, 10, '1', '2021-01-05', 10, 0)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (2, 10, '2', '2021-01-06', 10, 8)",
    });
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
    const QByteArray janeiro = arquivo(QStringLiteral("Fornecedores"));
    EXPECT_EQ(janeiro.count("\r\n"), 2);
    EXPECT_TRUE(janeiro.contains(registros({"00012345678900" + campo("FOLHA", 80) +
                                            "1"
                                            "  " +
                                            campo("", 60)})));
    EXPECT_TRUE(janeiro.contains(registros({"11222333000181" + campo("OFICINA", 80) +
                                            "2"
                                            "PB" +
                                            campo("", 60)})));

    QStringList linhas;
    auto& l = *m->cdsXML_Erros;
    for (l.first(); !l.eof(); l.next()) {
        QStringList colunas;
        for (const char* c : {"SEQ", "TIPO", "ID", "ERRO", "SOLUCAO"})
            colunas << l.fieldByName(QString::fromLatin1(c)).asString();
        linhas << colunas.join(u'|');
    }
    linhas.sort();
    EXPECT_EQ(linhas, QStringList({
                          "32|FORNECEDORES|8|CIDADE DO FORNECEDOR INVALIDO|"
                          "INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES",
                          "32|FORNECEDORES|FOLHA (INTERNO)|CIDADE DO FORNECEDOR INVALIDO|"
                          "*INFORME NO MODULO CONTAS MENU PARAMETROS 5-SISTEMA >> 2-INFORMAÇÕES DA ENTIDADE",
                      }));
}

// A supplier the server refuses is not lost silently: it gets an error row
// (so the run sets no journal lock) and the others are still stored.
TEST_F(BankAndSupplierFilesTest, ARefusedSupplierIsReportedAndTheOthersAreStored) {
    inst->execute({
        "CREATE EXCEPTION E_FORNECEDOR_TESTE 'fornecedor recusado'",
        "CREATE TRIGGER SAGRES_FORNECEDOR_TESTE FOR SAGRES_FORNECEDOR BEFORE INSERT AS BEGIN "
        "IF (NEW.NOME = 'RECUSADO') THEN EXCEPTION E_FORNECEDOR_TESTE; END",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (1, 'RECUSADO', '111.444.777-35', 'PATOS', 'PB', 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (2, 'ACEITO', '11.222.333/0001-81', 'PATOS', 'PB', 2)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (1, 10, '1', '2021-01-05', 10, 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (2, 10, '2', '2021-01-06', 10, 2)",
    });
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(referencias(), QStringList({"11222333000181 01.2021 2"}));
    EXPECT_EQ(m->STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
    EXPECT_TRUE(m->ComErro);
    const QStringList e = erros();
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0].startsWith(QStringLiteral("NÃO GRAVADO: 1|FORNECEDOR NÃO GRAVADO PARA ENVIO: ")))
        << e[0].toStdString();
    EXPECT_TRUE(e[0].contains(QStringLiteral("fornecedor recusado")));
    EXPECT_FALSE(dm->Conexao->inTransaction());
    EXPECT_EQ(arquivo(QStringLiteral("Fornecedores")), registros({"11222333000181" + campo("ACEITO", 80) +
                                                                  "2"
                                                                  "PB" +
                                                                  campo("PATOS", 60)}));
}

// A refused supplier leaves its tax number free: the next supplier of the
// period with the same number is stored under it.
TEST_F(BankAndSupplierFilesTest, ARefusedSuppliersNumberStaysFreeForTheNextOne) {
    inst->execute({
        "CREATE OR ALTER EXCEPTION E_FORNECEDOR_TESTE 'fornecedor recusado'",
        "CREATE OR ALTER TRIGGER SAGRES_FORNECEDOR_TESTE FOR SAGRES_FORNECEDOR BEFORE INSERT AS BEGIN "
        "IF (NEW.NOME = 'RECUSADO') THEN EXCEPTION E_FORNECEDOR_TESTE; END",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (1, 'RECUSADO', '111.444.777-35', 'PATOS', 'PB', 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (3, 'SEGUNDO', '111.444.777-35', 'PATOS', 'PB', 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (1, 10, '1', '2021-01-05', 10, 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (3, 10, '3', '2021-01-06', 10, 3)",
    });
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_EQ(referencias(), QStringList({"11144477735 01.2021 1"}));
    EXPECT_EQ(arquivo(QStringLiteral("Fornecedores")), registros({"00011144477735" + campo("SEGUNDO", 80) +
                                                                  "1"
                                                                  "PB" +
                                                                  campo("PATOS", 60)}));
    EXPECT_EQ(erros().filter(QStringLiteral("NÃO GRAVADO: ")).size(), 1);
}

// Inside a caller's transaction the store commits nothing (the caller
// decides), and the dataset's own reconcile handler is back afterwards.
TEST_F(BankAndSupplierFilesTest, SupplierStoreLeavesTheCallersTransactionAndHandlerAlone) {
    inst->execute({
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, AUDESP_TIPO) "
        "VALUES (2, 'ACEITO', '11.222.333/0001-81', 'PATOS', 'PB', 2)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (2, 10, '2', '2021-01-06', 10, 2)",
    });
    preparaMes(QStringLiteral("01 - Janeiro"));
    bool proprio = false;
    dm->cdsFORNECEDOR->onReconcileError = [&](marovia::dataset::ClientDataSet&, const marovia::DatabaseError&,
                                              marovia::dataset::UpdateKind,
                                              marovia::dataset::ReconcileAction&) { proprio = true; };
    dm->Conexao->startTransaction();
    m->Fornecedores(*m->cdsXML_Erros, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dm->Conexao->inTransaction());
    dm->Conexao->rollback();
    EXPECT_EQ(referencias(), QStringList());

    ASSERT_TRUE(dm->cdsFORNECEDOR->onReconcileError);
    marovia::dataset::ReconcileAction acao{};
    dm->cdsFORNECEDOR->onReconcileError(*dm->cdsFORNECEDOR, marovia::DatabaseError(QStringLiteral("x")),
                                        marovia::dataset::UpdateKind::Insert, acao);
    EXPECT_TRUE(proprio);
    dm->cdsFORNECEDOR->onReconcileError = nullptr;
}

}  // namespace
