// Data states that real registers allow and that must neither stop a run nor
// report a fault that is not there: an authorizer whose term has no end date,
// and entity or action types kept as text that hold no number. The entity
// type column is text here, as in many municipalities' databases.

#include "GeneratorTestSupport.h"

namespace {

using marovia::dataset::ClientDataSet;

const QString kHistorico = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRACAO");

class DataStatesTest : public GeneratorFileTest {
protected:
    // Runs once for the suite, after the shared database is set up. Making TABEMPRESA.TIPO an
    // 11-character text column is what lets the entity-type test store values such as 'A' or ' 2'.
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        inst->execute({QStringLiteral("ALTER TABLE TABEMPRESA ALTER COLUMN TIPO TYPE VARCHAR(11)")});
    }

    void SetUp() override {
        // TABPROJATIV and RECTAB are emptied before their single row goes in, so a TIPO changed by
        // one test does not reach the next.
        seedCleanMonth(*inst);
        inst->execute({
            "DELETE FROM TABPROJATIV",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', '2')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '000', 'LIVRE')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (5, 'PAPELARIA', '123.456.789-09')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
            "VINCODIGO, EXTRA, BALCO) VALUES (10, 1, '01001', '04', '122', '0001', '2001', '39', '001', '000', 'N', "
            "'333903900')",
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
            "MODALIDADE, ELEMENTO, DESDOBRO, LICIT, PROCLIC, TPEM, PRODU) VALUES (100, 10, '15', '2021-03-10', "
            "1234.56, 5, '001', '000', '3', '3', '90', '39', '01', 'PREGAO PRESENCIAL', '35/19', 'OR', '" +
                kHistorico + "')",
            "DELETE FROM RECTAB",
            "INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) "
            "VALUES ('1112.02.0.0.00', 'IPTU', '1112.02.0.0', 'S', 'A')",
        });
        // A new module and an emptied output folder for each test, so no file or state left by an
        // earlier test can be read as this one's.
        m = std::make_unique<TdmGeraArquivoTxt>();
        QDir(saida()).removeRecursively();
        QDir().mkpath(saida());
        preparaMes(QStringLiteral("03 - Março"));
        ClientDataSet& elementos = *m->cdsElemXML;
        elementos.close();
        elementos.clearFields();
        marovia::dataset::FieldDef codigo;
        codigo.name = QStringLiteral("CODIGO");
        codigo.size = 10;
        elementos.addField(codigo);
        elementos.createDataSet();
        elementos.append();
        elementos.fieldByName(QStringLiteral("CODIGO")).setValue(QStringLiteral("39"));
        elementos.post();
    }

    // Commitment 15 as the commitments file writes it.
    static QByteArray empenho(const char* tipoAcao, const char* cpfOrdenador) {
        // Unit 01001 becomes ten digits and action 2001 becomes six, followed by the action kind
        // under test. Commitment 15 takes seven digits, OR gives kind 1 and the date is DDMMYYYY.
        // The supplier's 123.456.789-09 becomes 14 digits, licitation 35/19 becomes 000352019, and
        // VINGRUPO 001 with VINCODIGO 000 gives 001000, before the authorizer's CPF and element
        // 39.
        return registros({QStringLiteral("2021") + "0000001001" + "04" + "122" + "0001" + "002001" + tipoAcao +
                          "000000" + "3" + "3" + "90" + "39" + "001" + "00" + "0000015" + "1" + "10032021" +
                          "0000000001234,56" + campo(kHistorico, 510) + "00012345678909" + "000352019" + "001000" +
                          cpfOrdenador + "39"});
    }
};

// A NULL end date leaves authorizer 1 in office on 10 March, so its CPF is written with status 1.
// Ending the term on 28 February leaves the unit with nobody: the CPF becomes eleven zeros, the
// unit's error row appears and status drops to 0.
TEST_F(DataStatesTest, AuthorizerWithoutEndDateIsInOffice) {
    struct Caso {
        const char* dtfim;
        const char* cpf;
        QStringList erros;
    };
    const Caso casos[] = {
        {"NULL", "11111111111", {}},
        {"'2021-02-28'", "00000000000", {QStringLiteral("01001|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")}},
    };
    for (const Caso& c : casos) {
        // The value goes into the SQL unquoted, which is why NULL is bare and the date carries its
        // own quotes.
        inst->execute({QStringLiteral("UPDATE KALDO_ORDENADOR SET DTFIM = %1").arg(QString::fromLatin1(c.dtfim))});
        // Recreating the error list keeps the first case's rows out of the second case's
        // expectation.
        m->recriaListaErros(inst->root());
        m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
        EXPECT_EQ(arquivo(QStringLiteral("Empenhos")), empenho("2", c.cpf)) << c.dtfim;
        EXPECT_EQ(erros(), c.erros) << c.dtfim;
        EXPECT_EQ(m->STATUS_TXT, c.erros.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")) << c.dtfim;
    }
}

// A NULL end date counts as an open term. With two terms open for unit 01001 on the commitment
// day, the check fails and names the unit in brackets; closing term 1 on 28 February leaves one,
// and it passes.
TEST_F(DataStatesTest, AuthorizerCheckCountsOpenTerms) {
    // Two authorizers in office on the commitment's day, one of them without
    // an end date: the run must stop before the commitments file.
    inst->execute({
        "UPDATE KALDO_ORDENADOR SET DTFIM = NULL",
        "INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (2, '22222222222', 'SECRETARIO')",
        "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
        "VALUES (2, 2, '01001', '2021-03-01', '2021-12-31')",
    });
    EXPECT_FALSE(m->verificaOrdenadores());
    EXPECT_TRUE(m->MsgErro().contains(QStringLiteral("[01001]"))) << m->MsgErro().toStdString();

    inst->execute({"UPDATE KALDO_ORDENADOR SET DTFIM = '2021-02-28' WHERE CODIGO = 1"});
    EXPECT_TRUE(m->verificaOrdenadores()) << m->MsgErro().toStdString();
}

// Entity 3's TIPO is read as a number. '2', '02' and ' 2' are the chamber, so the file stays empty
// with status 3. '', 'A' and '3' are not, so the IPTU row is written with status 1, and no case
// may leave a generation error.
TEST_F(DataStatesTest, EntityTypeThatIsNoNumberIsNotTheChamber) {
    // The fund (entity 3) shares the city hall's unit, so its type decides
    // whether the revenue relationship is sent.
    const QByteArray relacao = registros({QStringLiteral("11120200000") + campo(QStringLiteral("IPTU......."), 80) +
                                          campo(QStringLiteral("11120200"), 11)});
    struct Caso {
        const char* tipo;
        bool camara;
    };
    const Caso casos[] = {{"", false}, {"A", false}, {"3", false}, {"02", true}, {" 2", true}, {"2", true}};
    for (const Caso& c : casos) {
        inst->execute(
            {QStringLiteral("UPDATE TABEMPRESA SET TIPO = '%1' WHERE EMPRESA = 3").arg(QString::fromLatin1(c.tipo))});
        m->RelacionamentoReceitaOrcamentaria(nullptr, nullptr);
        EXPECT_TRUE(m->ErrosGeracao.text().isEmpty()) << "'" << c.tipo << "'";
        EXPECT_EQ(arquivo(QStringLiteral("RelacionamentoReceitaOrcamentaria")), c.camara ? QByteArray() : relacao)
            << "'" << c.tipo << "'";
        EXPECT_EQ(m->STATUS_TXT, c.camara ? QStringLiteral("3") : QStringLiteral("1")) << "'" << c.tipo << "'";
    }
}

// TABPROJATIV.TIPO sets the commitment's action-kind field: 1 stays 1, while 3 and 4 become 9,
// each without a generation error.
TEST_F(DataStatesTest, ActionTypeThatIsNoNumberIsNeitherProjectNorSpecial) {
    struct Caso {
        const char* tipo;
        const char* tipoAcao;
    };
    // "X" matches no kind of action: the field is written as the empty kind.
    const Caso casos[] = {{"X", "0"}, {"3", "9"}, {"4", "9"}, {"1", "1"}};
    for (const Caso& c : casos) {
        // No WHERE is needed because TABPROJATIV holds only action 2001 after SetUp.
        inst->execute({QStringLiteral("UPDATE TABPROJATIV SET TIPO = '%1'").arg(QString::fromLatin1(c.tipo))});
        m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
        EXPECT_TRUE(m->ErrosGeracao.text().isEmpty()) << c.tipo;
        EXPECT_EQ(arquivo(QStringLiteral("Empenhos")), empenho(c.tipoAcao, "11111111111")) << c.tipo;
    }
}

}  // namespace
