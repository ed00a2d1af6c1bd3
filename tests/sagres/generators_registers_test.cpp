// The register files on a real database: political agents by registration
// month, authorizers and managers by the month their term starts or ends, the
// active technical responsible, and the January error rows of empty registers.

#include "GeneratorTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// Seeds in SetUp rather than once per suite, so each test begins from seedCleanMonth's state plus
// these rows and can insert or update rows without affecting the other tests.
class RegisterFilesTest : public GeneratorFileTest {
protected:
    void SetUp() override {
        // The baseline comes first, and the DELETE that follows empties the technical-responsible
        // register, so that test sees only the three rows it inserts itself.
        seedCleanMonth(*inst);
        // Agent 2 is dated March 2019 and agent 3 March 2021, and the March test expects both;
        // agent 4, dated April, is expected in no month tested. Unit 02002 has no DESDIS row and
        // 03003 appears only as CODLO_ANT of commitment 1, which is why authorizer 4 is never
        // expected and authorizer 5 is.
        inst->execute({
            "DELETE FROM KALDO_RESPOSANVEL",
            "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02002', 'SEM DESPESA')",
            "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('03003', 'ANTIGA')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (11, 3, '04004', '33903', 'S')",
            // A commitment whose former unit is 03003.
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT) VALUES (1, 11, '1', '2021-01-05', 10, "
            "'03003')",
            "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
            "VALUES (2, '529.982.247-25', '1234567', 'SSP-PB', 'Maria José', 'João Pessoa', 'PB', "
            "'maria_jose@x-y.com/br', '1', '2019-03-10')",
            "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
            "VALUES (3, '123', '', 'SSP', 'PEDRO', 'PATOS', 'PB', '', '2', '2021-03-20')",
            "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (4, '11144477735', 'ABRIL', "
            "'2021-04-01')",
            // Term within March; term ending in April; a unit without expense
            // records; a former unit of a commitment.
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (2, 2, '01001', '2021-03-01', '2021-03-31')",
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (3, 3, '01001', '2020-06-01', '2021-04-30')",
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (4, 2, '02002', '2021-03-01', '2021-12-31')",
            "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (5, 4, '03003', '2021-03-15', '2021-12-31')",
            "INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (2, 2, '01001', '2021-03-01', '2021-03-31')",
            "INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
            "VALUES (3, 4, '03003', '2020-01-01', '2021-03-15')",
        });
        // A new generator per test, so STATUS_TXT, ComErro and the other members set by one test's
        // calls do not reach the next test.
        m = std::make_unique<TdmGeraArquivoTxt>();
        // mkpath also succeeds when the directory already exists from an earlier test.
        QDir().mkpath(saida());
    }
};

TEST_F(RegisterFilesTest, AgentsRegisteredInTheMonthWithTheirFirstError) {
    preparaMes(QStringLiteral("03 - Março"));
    m->AgentePolitico(*m->cdsXML_Erros, nullptr, nullptr);
    // In these tests STATUS_TXT is "0" when records were written together with error rows, "1"
    // when they were written without errors, and "3" in the empty January run below.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_EQ(arquivo(QStringLiteral("AgentePolitico")),
              registros({
                  "52998224725"
                  "00001234567" +
                      campo("SSPPB", 10) + campo("MARIA JOSE", 60) + campo("JOAO PESSOA", 60) + "PB" +
                      campo("MARIAJOSE@XY.COM BR", 50) + "1",
                  "00000000123"
                  "00000000000" +
                      campo("SSP", 10) + campo("PEDRO", 60) + campo("PATOS", 60) + "PB" + campo("", 50) + "2",
              }));
    // Empty e-mail and RG and a bad CPF: only the first error of the key.
    EXPECT_EQ(errosComSeq(), QStringList({"36|123|EMAIL NO CADASTRO INVALIDA"}));

    // January without agents registered in January is a data error; any
    // other month without agents is simply a file without records.
    preparaMes(QStringLiteral("01 - Janeiro"));
    // The same generator is reused with a new month; no agent is dated in January, because agents
    // 2 and 3 are dated March and agent 4 April.
    m->AgentePolitico(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(m->ComErro);
    EXPECT_EQ(errosComSeq(), QStringList({"36|VÁZIO|NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!"}));
    preparaMes(QStringLiteral("05 - Maio"));
    m->AgentePolitico(*m->cdsXML_Erros, nullptr, nullptr);
    // May, also without agents, yields status "1", no ComErro and an empty file, so for agents the
    // error row and status "3" are tied to January.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_FALSE(m->ComErro);
    EXPECT_TRUE(arquivo(QStringLiteral("AgentePolitico")).isEmpty());
}

// "1" when the term starts in the month, "2" when it ends in it, always with
// the start date; units without expense records of the entities stay out.
TEST_F(RegisterFilesTest, AuthorizersAndManagersWhoseTermStartsOrEndsInTheMonth) {
    preparaMes(QStringLiteral("03 - Março"));
    // Ordenador takes no error dataset. For March: authorizer 2 both starts and ends in March and
    // is sent once, with kind "1". Authorizer 5 starts on 15-03 on former unit 03003. Authorizer
    // 4's unit 02002 has no expense line and stays out. Authorizer 3 ends in April.
    m->Ordenador(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(arquivo(QStringLiteral("Ordenador")), registros({
                                                        "52998224725"
                                                        "0000001001"
                                                        "01032021"
                                                        "1",
                                                        "11144477735"
                                                        "0000003003"
                                                        "15032021"
                                                        "1",
                                                    }));
    // Manager fields come in another order: CPF, start date, kind, then unit. Manager 3 ends on
    // 15-03-2021 and is sent with kind "2" but with its start date 01012020. Manager 2 both starts
    // and ends in March and gets kind "1".
    m->Gestor(nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("Gestor")), registros({
                                                     "11144477735"
                                                     "01012020"
                                                     "2"
                                                     "0000003003",
                                                     "52998224725"
                                                     "01032021"
                                                     "1"
                                                     "0000001001",
                                                 }));

    preparaMes(QStringLiteral("04 - Abril"));
    m->Ordenador(nullptr, nullptr);
    // Only authorizer 3's term, ending 30-04-2021, touches April; agent 3's CPF '123' is padded to
    // 00000000123, and the date is the 2020 start.
    EXPECT_EQ(arquivo(QStringLiteral("Ordenador")), registros({"00000000123"
                                                               "0000001001"
                                                               "01062020"
                                                               "2"}));
    m->Gestor(nullptr, nullptr);
    // Neither manager's term starts or ends in April, so Gestor leaves an empty file with status
    // "3", unlike AgentePolitico's "1" for an empty May.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("Gestor")).isEmpty());
}

// The register stores "N" when the responsible is deactivated: the active
// ones and those without the flag are sent.
TEST_F(RegisterFilesTest, ActiveTechnicalResponsibleAreSentEveryMonth) {
    // Row 1 has ATIVO 'S', row 2 has 'N', and row 3 has no ATIVO at all; the expected file holds
    // rows 1 and 3 only, in that order.
    inst->execute({
        "INSERT INTO KALDO_RESPOSANVEL (CODIGO, CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL, "
        "ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, ATIVO) VALUES (1, '52998224725', 'PB-1234', "
        "'Ana', '6', 'Contábil Ltda', '11222333000181', '83', '32221111', '99887766', '', 'Rua A', '10', 'Sala 2', "
        "'Centro', 'João Pessoa', 'PB', '58000-00', 'S')",
        "INSERT INTO KALDO_RESPOSANVEL (CODIGO, CPF, NOME, TIPO, EMAIL, ATIVO) "
        "VALUES (2, '11144477735', 'DESATIVADO', '1', 'X@Y', 'N')",
        "INSERT INTO KALDO_RESPOSANVEL (CODIGO, CPF, NOME, TIPO, EMAIL) VALUES (3, '12345678900', 'SEM FLAG', '1', "
        "'a@b')",
    });
    preparaMes(QStringLiteral("03 - Março"));
    m->TecnicoResponsavel(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    const QString vazio50 = campo("", 50);
    // Numeric fields keep only digits and are zero-padded on the left. CEP '58000-00' becomes
    // 05800000 in 8 places, CELULAR '99887766' becomes 099887766 in 9, and CRC 'PB-1234' becomes
    // 0000PB1234 in 10. NUMERO '10' is padded with blanks to 4. Row 3, with only CPF, name, type
    // and e-mail set, gets zeros in every numeric field and blanks in every text field.
    EXPECT_EQ(
        arquivo(QStringLiteral("TecnicoResponsavel")),
        registros({
            "52998224725" + campo("ANA", 60) + campo("CONTABIL LTDA", 70) + campo("QUARVANE", 70) + vazio50 +
                campo("RUA A", 50) + "10  " + campo("SALA 2", 50) + campo("CENTRO", 30) + campo("JOAO PESSOA", 60) +
                "PB"
                "05800000"
                "83"
                "32221111"
                "099887766"
                "11222333000181"
                "0000PB1234"
                "6",
            "12345678900" + campo("SEM FLAG", 60) + campo("", 70) + campo("QUARVANE", 70) + campo("A@B", 50) + vazio50 +
                "    " + vazio50 + campo("", 30) + campo("", 60) +
                "  "
                "00000000"
                "00"
                "00000000"
                "000000000"
                "00000000000000"
                "0000000000"
                "1",
        }));
    // Row 1 gives only its type '6' error, with no separate row for its empty e-mail. Row 3's CPF
    // fails the check. Row 2, deactivated, gives no error row.
    EXPECT_EQ(errosComSeq(),
              QStringList({"39|52998224725|TIPO INVÁLIDO OU NÃO INFORMADO", "39|12345678900|CPF DO TÉCNICO INVALIDO"}));

    // With every row deactivated, March gives status "1" and no error rows, while January gives
    // status "3" and the VÁZIO error, the same January rule as for the agents.
    inst->execute({"UPDATE KALDO_RESPOSANVEL SET ATIVO = 'N'"});
    preparaMes(QStringLiteral("03 - Março"));
    m->TecnicoResponsavel(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(errosComSeq().isEmpty());
    preparaMes(QStringLiteral("01 - Janeiro"));
    m->TecnicoResponsavel(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_EQ(errosComSeq(), QStringList({"39|VÁZIO|NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!"}));
}

}  // namespace
