// The transfer, funding-source and pension files on a real database.

#include "GeneratorTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// Like the register fixture, this seeds per test in SetUp; each test inserts its own transfers,
// links or contributions on top.
class TransferFilesTest : public GeneratorFileTest {
protected:
    void SetUp() override {
        // Empties the transfer table and both pension tables after seeding. It adds entity 4 with
        // code '97' and gives each of entities 1 to 4 one account with a group and code: 1001 gets
        // 001/100, 2001 gets 002/200, 3001 gets 001/300 and 4001 gets 001/101.
        seedCleanMonth(*inst);
        inst->execute({
            "DELETE FROM TRANSFENTIDADE",
            "DELETE FROM MAROVIA_CPP",
            "DELETE FROM MAROVIA_CPS",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (4, 'AUTARQUIA', 3, '97')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('1001', 1, '001', '1', "
            "'001', '100')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('2001', 2, '001', '1', "
            "'002', '200')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('3001', 3, '001', '1', "
            "'001', '300')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('4001', 4, '001', '1', "
            "'001', '101')",
        });
        m = std::make_unique<TdmGeraArquivoTxt>();
        QDir().mkpath(saida());
    }
};

// Unit 98 receives from 97 (one positive and one negative row, two kinds) and
// from the chamber (type 2: one kind, summed), gives to 97 and to the chamber;
// transfers inside unit 98 and outside the month are not sent.
TEST_F(TransferFilesTest, TransfersBetweenUnitsByKindAndApplicationLink) {
    // For March: rows 1 and 2 go from entity 4 to entity 1 (+100, -30), and rows 3 and 4 go from 2
    // to 1 (+50, -25). Row 5 goes from 1 to 3, row 6 from 1 to 4 (+40), and row 7 from 3 to 2
    // (+10). Row 8 is dated April. The expected codes put entities 1 and 3 in unit 98, so row 5
    // stays inside it.
    inst->execute({
        "INSERT INTO TRANSFENTIDADE VALUES (1, 4, 1, '4001', '1001', '2021-03-05', 100)",
        "INSERT INTO TRANSFENTIDADE VALUES (2, 4, 1, '4001', '1001', '2021-03-06', -30)",
        "INSERT INTO TRANSFENTIDADE VALUES (3, 2, 1, '2001', '1001', '2021-03-07', 50)",
        "INSERT INTO TRANSFENTIDADE VALUES (4, 2, 1, '2001', '1001', '2021-03-08', -25)",
        "INSERT INTO TRANSFENTIDADE VALUES (5, 1, 3, '1001', '3001', '2021-03-09', 70)",
        "INSERT INTO TRANSFENTIDADE VALUES (6, 1, 4, '1001', '4001', '2021-03-10', 40)",
        "INSERT INTO TRANSFENTIDADE VALUES (7, 3, 2, '3001', '2001', '2021-03-11', 10)",
        "INSERT INTO TRANSFENTIDADE VALUES (8, 4, 1, '4001', '1001', '2021-04-01', 999)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->TransferenciaRecebida(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    // From 97, the positive 100 is written as kind 5 and the negative 30 as kind 4, both as
    // positive amounts. From 99, the 50 and the -25 are netted into one kind "1" record of 25,00.
    // Each record carries receiving account 1001's link, 001100.
    EXPECT_EQ(arquivo(QStringLiteral("TransferenciaRecebida")), registros({
                                                                    "000098"
                                                                    "000097"
                                                                    "4" +
                                                                        num("30,00", 16) + "001100",
                                                                    "000098"
                                                                    "000097"
                                                                    "5" +
                                                                        num("100,00", 16) + "001100",
                                                                    "000098"
                                                                    "000099"
                                                                    "1" +
                                                                        num("25,00", 16) + "001100",
                                                                }));
    m->TransferenciaConcedida(nullptr, nullptr);
    // Row 6's 40,00 to 97 is written as kind 5 with account 1001's link 001100. Row 7's 10,00 to
    // 99 is written as kind 1 with giving account 3001's link 001300.
    EXPECT_EQ(arquivo(QStringLiteral("TransferenciaConcedida")), registros({
                                                                     "000098"
                                                                     "000097"
                                                                     "5" +
                                                                         num("40,00", 16) + "001100",
                                                                     "000098"
                                                                     "000099"
                                                                     "1" +
                                                                         num("10,00", 16) + "001300",
                                                                 }));

    preparaMes(QStringLiteral("02 - Fevereiro"));
    // February has no transfer rows, so the status is "3" and ARQUIVOEXPORTAR stays false.
    m->TransferenciaRecebida(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
}

TEST_F(TransferFilesTest, FundingSourceLinksCheckedAgainstTheCourtTable) {
    // Links 001/100 and 002/200 are dated in March and 001/101 in January; their court codes are
    // '1001', '999' and NULL.
    inst->execute({
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE, DT_INSERIR) "
        "VALUES ('001', '100', 'Recursos Livres', '1001', '2021-03-05')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE, DT_INSERIR) "
        "VALUES ('002', '200', 'A-B-C', '999', '2021-03-10')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE, DT_INSERIR) "
        "VALUES ('001', '101', 'OUTRO VINCULO', NULL, '2021-01-01')",
    });
    // Fills the in-memory court table cdsXML_FONTE with one row, CODIGO "100", leaving DESCRICAO
    // unset. The fields are added before createDataSet, and the row is appended, set and posted
    // only after it.
    auto& fontes = *m->cdsXML_FONTE;
    marovia::dataset::FieldDef codigo, descricao;
    codigo.name = QStringLiteral("CODIGO");
    codigo.size = 256;
    descricao.name = QStringLiteral("DESCRICAO");
    descricao.size = 256;
    fontes.addField(codigo);
    fontes.addField(descricao);
    fontes.createDataSet();
    fontes.append();
    fontes.fieldByName(QStringLiteral("CODIGO")).setValue(QStringLiteral("100"));
    fontes.post();

    preparaMes(QStringLiteral("03 - Março"));
    m->RelacionamentoFonteRecurso(*m->cdsXML_Erros, nullptr, nullptr);
    // Status "0" means records were written and error rows recorded. In the record, '1001' is cut
    // to 100, while its error row still names 1001. 'A-B-C' loses its dashes, and the remaining
    // three-character 'ABC' fails the 5-to-80 rule, so link 002/200 yields two error rows.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    // A court code longer than three characters is cut; both faults of one
    // link are recorded.
    EXPECT_EQ(arquivo(QStringLiteral("RelacionamentoFonteRecurso")),
              registros({"001100" + campo("RECURSOS LIVRES", 80) + "100", "002200" + campo("ABC", 80) + "999"}));
    EXPECT_EQ(erros(), QStringList({
                           "RELACIONAMENTO: 1001|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDO OU INVÁLIDO",
                           "RELACIONAMENTO: 999|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDO OU INVÁLIDO",
                           "DESCRIÇÃO: ABC|NOME DADO AO VINCULO É MUITO CURTO, DEVE TER DE 5 A 80 CARACTERES",
                       }));

    // January sends every link, in group and code order.
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->RelacionamentoFonteRecurso(*m->cdsXML_Erros, nullptr, nullptr);
    const QByteArray janeiro = arquivo(QStringLiteral("RelacionamentoFonteRecurso"));
    // There are three CRLF-ended records, one per link, with link 001/100 first after the six
    // framing zeros. Link 001/101's NULL court code becomes three blanks before the closing zeros,
    // plus an error row naming VÁZIO.
    EXPECT_EQ(janeiro.count("\r\n"), 3);
    EXPECT_TRUE(janeiro.startsWith("000000001100"));
    EXPECT_TRUE(janeiro.contains("000000001101" + campo("OUTRO VINCULO", 80).toLatin1() + "   000000\r\n"));
    EXPECT_TRUE(erros().contains(
        QStringLiteral("RELACIONAMENTO: VÁZIO|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDO OU INVÁLIDO")));

    // A month without links to send has no data, and does not by itself make
    // the run count as one that exported files.
    preparaMes(QStringLiteral("04 - Abril"));
    // No link is dated in April, so the status is "3", ARQUIVOEXPORTAR is false and the file is
    // empty.
    m->RelacionamentoFonteRecurso(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
    EXPECT_TRUE(arquivo(QStringLiteral("RelacionamentoFonteRecurso")).isEmpty());
}

TEST_F(TransferFilesTest, PensionContributionsOfTheMonthAndTheUnitsEntities) {
    // CPP has rows for entity 1 in March and April and for entity 2 in March; CPS has a row for
    // entity 3 in March. Only entity 1's March CPP row and entity 3's March CPS row are expected,
    // so entity 2, outside unit 98, and the April row stay out.
    inst->execute({
        "INSERT INTO MAROVIA_CPP (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLREMUN, "
        "VLDEVIDO, VLCONTAB, VLBENEFICIO, VLRECOLHIDO, VLRECOLHIDO_MULTAS) "
        "VALUES (1, '03', NULL, 'GERAL', 2, 'NORMAL', 1000.25, 900, 220.5, 0, NULL, 1, 2)",
        "INSERT INTO MAROVIA_CPP (EMPRESA, MES, TPREGIME, TPFOLHA, VLBASECALC) VALUES (2, '03', 1, 1, 5)",
        "INSERT INTO MAROVIA_CPP (EMPRESA, MES, TPREGIME, TPFOLHA, VLBASECALC) VALUES (1, '04', 1, 1, 5)",
        "INSERT INTO MAROVIA_CPS (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLRETIDO, "
        "VLCONTAB, VLRECOPRIN, VLRECOMTJUROS) VALUES (3, '03', 2, 'PROPRIO', 1, 'NORMAL', 10, 1.1, 2.2, 3.3, 4.4)",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->ContribuicaoPrevidenciariaPatronal(nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    // A NULL TPREGIME is written as "0" and TPFOLHA 2 as "2". Each amount takes 16 characters with
    // a comma decimal, so 1000.25 gives num("1000,25", 16). A NULL VLBENEFICIO, like the zero
    // VLCONTAB, gives 0,00.
    EXPECT_EQ(arquivo(QStringLiteral("ContribuicaoPrevidenciariaPatronal")),
              registros({"0"
                         "2" +
                         num("1000,25", 16) + num("900,00", 16) + num("220,50", 16) + num("0,00", 16) +
                         num("0,00", 16) + num("1,00", 16) + num("2,00", 16)}));
    m->ContribuicaoPrevidenciariaSegurado(nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("ContribuicaoPrevidenciariaSegurado")),
              registros({"2"
                         "1" +
                         num("10,00", 16) + num("1,10", 16) + num("2,20", 16) + num("3,30", 16) + num("4,40", 16)}));

    preparaMes(QStringLiteral("05 - Maio"));
    // No contribution row has MES '05', so the segurado file gives status "3".
    m->ContribuicaoPrevidenciariaSegurado(nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
}

}  // namespace
