// The expense execution, revenue and extra-budget court files on a real
// database: each file byte for byte from a small month of data, the error
// rows the bad rows leave, and the commitment derivations as tables of cases
// for both files that use them.

#include "GeneratorTestSupport.h"
#include "IndexKeptOut.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/CommitmentDerivations.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

using marovia::dataset::ClientDataSet;

namespace {

// --- Derivations ---------------------------------------------------------

const CommitmentVariant& v14 = CommitmentVariant::empenhos();
// Tests the commitment derivations directly, as tables of inputs and expected fields for both
// variants: v14 for the commitments file and v24 for the carried-over payables file. It then runs
// the expense, revenue and extra-budget generators of TdmGeraArquivoTxt against one month of data
// shared by the suite, comparing each file record by record along with the error rows it leaves.
// seedExpense runs once. SetUp builds a fresh module for March 2021, entity 1 and unit 98, with a
// cleared output folder and a two-element list. Court tables are written as dataset files into the
// module's table folder just before the generator that reads them.
const CommitmentVariant& v24 = CommitmentVariant::restosInscritos();

// The licitation number and year become a nine-digit field: 35/19 gives 00035 plus 2019, and 35/98
// gives 1998. A number over five digits keeps its last five (123456 to 23456). An unreadable year
// leaves the number alone, padded to nine. Dispensa and unknown text send an empty field in both
// files, while inexigibilidade is sent only in file 24.
TEST(CommitmentDerivationsTest, LicitationNumberAndModality) {
    struct Caso {
        const char* numlic;
        const char* licit;
        const char* esperado14;
        const char* esperado24;
    };
    const Caso casos[] = {
        {"35/19", "PREGAO", "000352019", "000352019"},
        {"35/98", "PREGAO", "000351998", "000351998"},
        {"35/2019", "PREGAO", "035202019", "000000035"},
        {"35/21", "PREGAO", "000352021", "000000035"},  // only "0" and "1" take "20" in file 24
        {"123456/19", "PREGAO", "234562019", "234562019"},
        {"35/ab", "PREGAO", "000000035", "000000035"},
        {"42", "CONCORRENCIA", "000000042", "000000042"},
        {"", "TOMADA DE PRECOS", "000000000", "000000000"},
        {"35/19", "DISPENSA", "", ""},
        {"35/19", "INEXIGIBILIDADE", "", "000352019"},
        {"35/19", "OUTRA", "", ""},
    };
    for (const Caso& c : casos) {
        // Each case runs through both variants, and the message names the file's sequence, so a
        // failure shows which column is wrong.
        for (const auto& [v, esperado] : {std::pair{&v14, c.esperado14}, std::pair{&v24, c.esperado24}}) {
            const QString modalidade = licitationModality(QString::fromUtf8(c.licit), *v);
            const QString lic = licitationField(licitationNumber(QString::fromUtf8(c.numlic), *v), modalidade, *v);
            EXPECT_EQ(lic, QString::fromUtf8(esperado)) << c.numlic << " " << c.licit << " file " << v->seq;
        }
    }
    // A null number stays null rather than becoming zeros.
    EXPECT_EQ(licitationNumber(QString(), v14), QString());
}

// Modality comes from the licitation text with case significant, so lower-case pregao falls to 9,
// and CONVITE E PREGAO gives 0, the pregão code. Only dispensa and inexigível differ between the
// files: 9 in 14, 6 and 8 in 24. For the kind, OR and AD give 1, ES and RD give 2, GL gives 3, EX
// gives 1 only in file 24, and anything else is empty.
TEST(CommitmentDerivationsTest, ModalityTableAndKindOfCommitment) {
    const char* licit[] = {"PREGAO",   "CONCORRENCIA", "TOMADA", "CONVITE", "CONCURSO",        "LEILAO",
                           "DISPENSA", "INEXIGIVEL",   "",       "pregao",  "CONVITE E PREGAO"};
    const char* m14[] = {"0", "1", "2", "3", "4", "5", "9", "9", "9", "9", "0"};
    const char* m24[] = {"0", "1", "2", "3", "4", "5", "6", "8", "9", "9", "0"};
    for (size_t i = 0; i < std::size(licit); ++i) {
        EXPECT_EQ(licitationModality(QString::fromUtf8(licit[i]), v14), QString::fromUtf8(m14[i])) << licit[i];
        EXPECT_EQ(licitationModality(QString::fromUtf8(licit[i]), v24), QString::fromUtf8(m24[i])) << licit[i];
    }
    const char* tpem[] = {"OR", "AD", "ES", "RD", "GL", "EX", "XX", ""};
    const char* k14[] = {"1", "1", "2", "2", "3", "", "", ""};
    const char* k24[] = {"1", "1", "2", "2", "3", "1", "", ""};
    for (size_t i = 0; i < std::size(tpem); ++i) {
        EXPECT_EQ(commitmentKind(QString::fromUtf8(tpem[i]), v14), QString::fromUtf8(k14[i])) << tpem[i];
        EXPECT_EQ(commitmentKind(QString::fromUtf8(tpem[i]), v24), QString::fromUtf8(k24[i])) << tpem[i];
    }
}

// The creditor document is the supplier's CPF or CNPJ reduced to digits and padded to 14. A
// payroll nature sends fourteen zeros with no error. With no usable document, 2021 writes supplier
// code 77 padded to 14 and flags it, while 2010 writes fourteen nines without a flag.
TEST(CommitmentDerivationsTest, CreditorDocument) {
    struct Caso {
        const char* natureza;
        const char* insmf;
        const char* codif;
        int ano;
        const char* documento;
        bool erro;
    };
    const Caso casos[] = {
        {"3.1.90.11", "123.456.789-09", "5", 2021, "00000000000000", false},  // payroll: no creditor
        {"3.3.90.39", "123.456.789-09", "5", 2021, "00012345678909", false},
        {"3.3.90.39", "12.345.678/0001-95", "5", 2021, "12345678000195", false},
        {"3.3.90.39", "", "77", 2021, "00000000000077", true},
        {"3.3.90.39", "   ", "77", 2021, "00000000000077", true},  // blank is missing too
        {"3.3.90.39", "", "77", 2010, "99999999999999", false},
        {"3.3.90.39", "123.456.789-09", "5", 2010, "00012345678909", false},
    };
    for (const Caso& c : casos) {
        const CreditorDocument d = creditorDocument(QString::fromUtf8(c.natureza), QString::fromUtf8(c.insmf),
                                                    QString::fromUtf8(c.codif), c.ano, v14);
        EXPECT_EQ(d.documento, QString::fromUtf8(c.documento)) << c.natureza << " " << c.insmf;
        EXPECT_EQ(d.semDocumento, c.erro) << c.natureza << " " << c.insmf << " " << c.ano;
    }
    // The two variants report a missing document with different wording, and each text is pinned
    // here.
    EXPECT_EQ(v14.erroCredor.erro, QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"));
    EXPECT_EQ(v24.erroCredor.erro, QStringLiteral("CPF/CNPJ CREDOR INVALIDO"));
}

// The authorizer CPF keeps digits only; an empty one is eleven zeros in file 14 and stays empty in
// file 24. In file 14 a history under 50 characters is reported and a blank one becomes NADA
// INFORMADO; file 24 leaves it empty and reports it as required. The text is upper-cased, line
// breaks are removed without a space, the hyphen goes leaving one space, and 600 characters are
// cut to 510.
TEST(CommitmentDerivationsTest, AuthorizerAndHistory) {
    EXPECT_EQ(authorizerCpfField(QStringLiteral("111.111.111-11"), v14), QStringLiteral("11111111111"));
    EXPECT_EQ(authorizerCpfField(QString(), v14), QStringLiteral("00000000000"));
    EXPECT_EQ(authorizerCpfField(QString(), v24), QString());
    EXPECT_FALSE(checkAuthorizer(QStringLiteral("--"), v14).ok());
    EXPECT_TRUE(checkAuthorizer(QStringLiteral("1"), v14).ok());

    const QString h49 = QString(49, u'A');
    const QString h50 = QString(50, u'A');
    EXPECT_EQ(checkHistory(h49, v14).erro, QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES"));
    EXPECT_TRUE(checkHistory(h50, v14).ok());
    EXPECT_EQ(commitmentHistory(QStringLiteral("  "), v14), QStringLiteral("NADA INFORMADO"));
    EXPECT_EQ(commitmentHistory(QStringLiteral("  "), v24), QString());
    EXPECT_EQ(checkHistory(QString(), v24).erro, QStringLiteral("HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO"));
    EXPECT_EQ(commitmentHistory(QStringLiteral("compra de\r\nmaterial - escola"), v14),
              QStringLiteral("COMPRA DEMATERIAL ESCOLA"));
    EXPECT_EQ(commitmentHistory(QString(600, u'x'), v14).size(), 510);
}

// Builds a three-row court table: element 39 with subs 001 and 999, and element 30 with 001 only.
// DESCRICAO is declared but never filled.
TEST(CommitmentDerivationsTest, SubElementAgainstTheCourtTable) {
    ClientDataSet tabela;
    for (const char* nome : {"ELEMENTO", "SUB", "DESCRICAO"}) {
        marovia::dataset::FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.size = 60;
        tabela.addField(f);
    }
    tabela.createDataSet();
    for (const auto& [e, s] : {std::pair{"39", "001"}, std::pair{"39", "999"}, std::pair{"30", "001"}}) {
        tabela.append();
        tabela.fieldByName(QStringLiteral("ELEMENTO")).setValue(QString::fromLatin1(e));
        tabela.fieldByName(QStringLiteral("SUB")).setValue(QString::fromLatin1(s));
        tabela.post();
    }
    struct Caso {
        const char* natureza;
        const char* elemento;
        const char* desdobro;
        bool comTabela;
        const char* sub;
        bool invalido;
        bool elementoInvalido;
    };
    const Caso casos[] = {
        {"3.3.90.39", "39", "01", true, "001", false, false},   // hit
        {"3.3.90.39", "039", "01", true, "001", false, false},  // element compared as a number
        {"3.3.90.39", "39", "05", true, "999", false, false},   // falls back to the element's 999
        {"3.3.90.30", "30", "05", true, "999", true, false},    // no 999 either: reported
        {"3.1.90.11", "11", "03", false, "001", false, false},  // no table: nothing checked
        {"3.1.90.11", "11", "05", false, "999", false, false}, {"3.3.90.39", "39", "", false, "999", false, false},
        {"3.3.90.", "", "01", true, "001", false, true},  // blank element: an error row, not a failed run
    };
    // The sub-element is first derived from the nature and the reported breakdown, then checked
    // against the table, or left unchecked when the table pointer is null.
    for (const Caso& c : casos) {
        const QString natureza = QString::fromLatin1(c.natureza);
        const QString derivado = derivedSubElement(natureza, QString::fromLatin1(c.desdobro), v14);
        const SubElement s =
            checkSubElement(c.comTabela ? &tabela : nullptr, QString::fromLatin1(c.elemento), derivado, v14);
        EXPECT_EQ(s.sub, QString::fromLatin1(c.sub)) << c.natureza << " " << c.desdobro;
        EXPECT_EQ(s.invalido, c.invalido) << c.natureza << " " << c.desdobro;
        EXPECT_EQ(s.elementoInvalido, c.elementoInvalido) << c.natureza << " " << c.desdobro;
    }
    // File 24 keeps the reported sub-element and looks it up as a number.
    EXPECT_EQ(checkSubElement(&tabela, QStringLiteral("30"), QStringLiteral("005"), v24).sub, QStringLiteral("005"));
    // The message carries the nature and sub-element inside brackets with exactly this spacing.
    EXPECT_EQ(subElementError(QStringLiteral("3.3.90.30"), QStringLiteral("005")).erro,
              QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.30 (005) ] NÃO É VÁLIDO"));
}

// --- Generators ----------------------------------------------------------

const QString H100 = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRACAO");
// H100 goes into the database lower-cased so the file shows the upper-casing. Both histories are
// 50 characters or more, while FOLHA is not, which yields commitment 18's history error.
const QString H102 = QStringLiteral("SERVICOS DE MANUTENCAO PREVENTIVA DOS VEICULOS DA FROTA MUNICIPAL");

// A month of expense and revenue for the city hall (entity 1, unit 98), with
// rows of the chamber (entity 2), of February and of carried-over payables
// that the files must leave out.
void seedExpense(const ExportInstallation& inst) {
    inst.execute({
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02002', 'OBRAS')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', '2')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '000', 'LIVRE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (5, 'PAPELARIA', '123.456.789-09')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (6, 'SEM DOCUMENTO', NULL)",
        // Budget lines: 10 and 13 of unit 01001, 11 of a unit without
        // authorizer, 12 of carried-over payables, 14 of the chamber.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
        "VINCODIGO, EXTRA, BALCO) VALUES (10, 1, '01001', '04', '122', '0001', '2001', '39', '001', '000', 'N', "
        "'333903900')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
        "VINCODIGO, EXTRA, BALCO) VALUES (11, 1, '02002', '04', '122', '0001', '2001', '00', '001', '000', 'N', "
        "'333903900')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
        "VINCODIGO, EXTRA, BALCO) VALUES (12, 1, '01001', '04', '122', '0001', '2001', '39', '001', '000', 'N', "
        "'321100000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
        "VINCODIGO, EXTRA, BALCO) VALUES (13, 1, '01001', '04', '122', '0001', '2001', '11', '001', '000', 'N', "
        "'331901100')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, "
        "VINCODIGO, EXTRA, BALCO) VALUES (14, 2, '01001', '04', '122', '0001', '2001', '39', '001', '000', 'N', "
        "'333903900')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, LICIT, PROCLIC, TPEM, PRODU) VALUES (100, 10, '15', '2021-03-10', 1234.56, 5, "
        "'001', '000', '3', '3', '90', '39', '01', 'PREGAO PRESENCIAL', '35/19', 'OR', '" +
            H100.toLower() + "')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, LICIT, PROCLIC, TPEM, PRODU) VALUES (101, 13, '18', '2021-03-11', 5000, 6, "
        "'001', '000', '3', '1', '90', '11', '03', 'DISPENSA', '7/2020', 'GL', 'FOLHA')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, LICIT, PROCLIC, TPEM, PRODU) VALUES (102, 11, '19', '2021-03-12', 10, 6, "
        "'001', '000', '3', '3', '90', '', '', NULL, NULL, 'XX', '" +
            H102 + "')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, TPEM, PRODU) VALUES (107, 10, '14', '2021-02-10', 1, 5, '001', '000', '3', "
        "'3', '90', '39', '01', 'OR', 'FEVEREIRO')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, TPEM, PRODU) VALUES (108, 14, '20', '2021-03-10', 1, 5, '001', '000', '3', "
        "'3', '90', '39', '01', 'OR', 'CAMARA')",
        // Reinforcement and reversals of commitment 15; the last one lost
        // its link.
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, REFORCO, PKEMPA, PRODU) "
        "VALUES (103, 10, '16', '2021-03-15', 100, 5, '001', '000', 'S', 100, 'reforço do empenho 15')",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, PKEMPA) "
        "VALUES (104, 10, '17', '2021-03-20', -50, 5, '001', '000', 100)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, PKEMPA) "
        "VALUES (105, 10, '21', '2021-03-21', -10, 5, '001', '000', NULL)",
        // A carried-over payable settled and paid in the month.
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO) "
        "VALUES (106, 12, '5', '2020-12-10', 300, 5, '001', '000')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DTPAG, VAPAG) "
        "VALUES (100, 1, '2021-03-12', 1000, 'Liquidação da nota 1', '2021-03-13', 1000)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DTPAG, VAPAG) "
        "VALUES (106, 1, '2021-03-18', 300, 'RESTOS', '2021-03-20', 300)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('12345-6', 1, '001', '111111', '1')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, CLASSPI) VALUES ('CX01', 1, '000', '311101', '2')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
        "VALUES (1, 1, 100, '15', 1, '1', '12345-6', '000123', '2021-03-13', 900)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
        "VALUES (2, 1, 100, '15', 1, '2', 'CX01', '', '2021-03-13', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR) "
        "VALUES (3, 1, 106, '5', 1, '1', '12345-6', '000124', '2021-03-20', 300)",
        // Revenue: a withholding on settlement 1 of commitment 15, a month's
        // collection, a deduction from it, and extra-budget movements.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (20, 1, '1113.05.01', 'N', "
        "'001', '000')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (30, 1, '1112.50.01', 'N', "
        "'001', '000')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (32, 1, '9510.12.50', 'N', "
        "'001', '000')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (1, 20, '2021-03-14', -100, 100, '1')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 100, '1', 20, 'S', -100)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 30, '2021-03-05', 500)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, FICHADEDUZ) VALUES (3, 32, '2021-03-06', -75, 30)",
        "INSERT INTO RECORC_DEDUCOES (ID, FICHA, CODRE, CODRE_REF) VALUES (1, 30, '1712.50.01', '9510.12.50')",
        "INSERT INTO RECTAB (CODRE, VALIDO) VALUES ('1712.50.01', 'S')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME) VALUES (1, 1, 'CONSIGNACOES')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, COD_TCE, EXTRA, EXP_TCE, FICHA_EXTRA) VALUES (40, 1, '1234', 'S', 'S', 1)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, COD_TCE, EXTRA, EXP_TCE, FICHA_EXTRA) VALUES (41, 1, '4321', 'S', 'S', 1)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 40, '2021-03-07', -150)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 41, '2021-03-07', 10)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (6, 41, '2021-03-08', -10)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, COD_TCE, EXTRA, EXP_TCE, FICHA_EXTRA) VALUES (50, 1, '5678', 'S', 'S', 1)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, COD_TCE, EXTRA, EXP_TCE, FICHA_EXTRA) VALUES (51, 1, '1111', 'S', 'S', 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (150, 50, '900', '2021-01-01', 200, 5)",
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (151, 51, '901', '2021-01-01', 80, 5)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (150, 1, '2021-03-08', 200)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (151, 1, '2021-03-09', 80)",
    });
}

// A court table file of the auxiliary-tables folder.
void tabelaTce(const QString& arquivo, const QStringList& campos, const QList<QStringList>& linhas) {
    // Every field is text of 256 characters. Values are read by position, so each row must hold at
    // least as many values as there are field names.
    ClientDataSet t;
    for (const QString& nome : campos) {
        marovia::dataset::FieldDef f;
        f.name = nome;
        f.size = 256;
        t.addField(f);
    }
    t.createDataSet();
    for (const QStringList& linha : linhas) {
        t.append();
        for (int i = 0; i < campos.size(); ++i) t.fieldByName(campos[i]).setValue(linha[i]);
        t.post();
    }
    t.saveToFile(arquivo);
}

// Pads with spaces and cuts anything longer than the width, matching the fixed-width text fields
// of the records.
QString pad(const QString& texto, int largura) {
    return texto.leftJustified(largura, u' ', true);
}

class GeneratorsExpenseTest : public GeneratorFileTest {
protected:
    // Seeding runs once, so every test sees the same database, and a test that adds rows must
    // delete them itself.
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        seedCleanMonth(*inst);
        seedExpense(*inst);
    }

    void SetUp() override {
        // The two ASSERTs stop the test when the seeded data fail the mandatory-field or
        // entity-type checks, which the generator runs below rely on.
        m = std::make_unique<TdmGeraArquivoTxt>();
        m->Mexer = QStringLiteral("2021");
        m->defineMes(QStringLiteral("03 - Março"));
        m->camposValidacao.MesSagresIndex = 2;
        m->camposValidacao.Empresa = QStringLiteral("1");
        m->camposValidacao.Unidade = QStringLiteral("98");
        ASSERT_TRUE(m->verificaCamposObrigatorios()) << m->MsgErro().toStdString();
        ASSERT_TRUE(m->verificaTipoEntidade());
        m->verificaPagtoChequeConta();
        saida = inst->root() + QStringLiteral("saida/");
        QDir(saida).removeRecursively();
        QDir().mkpath(saida);
        m->zeros = CourtFileWriter::zeros;
        // The path prefix is built from unit 98 and the month's last date, so a test that changes
        // the month must rebuild it.
        m->CaminhoTXT = saida + CourtFileWriter::prefix(QStringLiteral("98"), m->sDtFim);
        m->recriaListaErros(saida);
        tabelas = m->CaminhoPasta(QStringLiteral("TD"));
        QDir().mkpath(tabelas);
        // The element list is loaded from a file holding only codes 39 and 11, so commitment 19's
        // empty element is reported as invalid.
        ClientDataSet& elem = *m->cdsElemXML;
        elem.close();
        elem.clearFields();
        tabelaTce(saida + QStringLiteral("elem.xml"), {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("39"), QStringLiteral("MATERIAL")},
                   {QStringLiteral("11"), QStringLiteral("VENCIMENTOS")}});
        elem.loadFromFile(saida + QStringLiteral("elem.xml"));
    }

    // The file's records without their line ends; the bytes must be records
    // ended by CR LF.
    QStringList registros(const QString& assunto) const {
        QFile f(CourtFileWriter::path(m->CaminhoTXT, assunto));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << assunto.toStdString();
        const QString texto = QString::fromLatin1(f.readAll());
        // An empty file gives an empty list without the line-end check.
        if (texto.isEmpty()) return {};
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        // Splitting on CR LF leaves an empty piece after the last record, which removeLast drops.
        QStringList linhas = texto.split(QStringLiteral("\r\n"));
        linhas.removeLast();
        return linhas;
    }
    static QStringList ordenados(QStringList l) {
        l.sort();
        return l;
    }

    using Erro = std::tuple<int, QString, QString, QString>;
    // Reads every error row from the start as (SEQ, TIPO, ID, ERRO) in list order, so the expected
    // vectors also pin the order in which rows were added.
    std::vector<Erro> erros() const {
        std::vector<Erro> r;
        ClientDataSet& l = *m->cdsXML_Erros;
        for (l.first(); !l.eof(); l.next())
            r.emplace_back(
                l.fieldByName(QStringLiteral("SEQ")).asInteger(), l.fieldByName(QStringLiteral("TIPO")).asString(),
                l.fieldByName(QStringLiteral("ID")).asString(), l.fieldByName(QStringLiteral("ERRO")).asString());
        return r;
    }

    QString saida;
    QString tabelas;
};

// Commitment 15 comes out as kind 1 with sub 001 found in the table. Commitment 18 is payroll of
// kind 3, with a zero creditor and a blank licitation. Commitment 19 has element 99, sub 999, a
// blank kind, supplier code 6 and a zero authorizer.
TEST_F(GeneratorsExpenseTest, CommitmentsFileAndItsErrorRows) {
    tabelaTce(tabelas + QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML"),
              {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
              {{QStringLiteral("39"), QStringLiteral("001"), QStringLiteral("MATERIAL")},
               {QStringLiteral("11"), QStringLiteral("001"), QStringLiteral("VENCIMENTOS")}});
    m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
    // The table is removed right after the run so it does not linger for the other tests.
    QFile::remove(tabelas + QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML"));

    const QString blank9(9, u' ');
    EXPECT_EQ(registros(QStringLiteral("Empenhos")),
              (QStringList{
                  // Pregão 35/19, CPF supplier, sub-element 001 found in the table.
                  QStringLiteral("000000") + "2021" + "0000001001" + "04" + "122" + "0001" + "002001" + "2" + "000000" +
                      "3" + "3" + "90" + "39" + "001" + "00" + "0000015" + "1" + "10032021" + "0000000001234,56" +
                      pad(H100, 510) + "00012345678909" + "000352019" + "001000" + "11111111111" + "39" + "000000",
                  // Payroll: no creditor document; "dispensa" sends no licitation.
                  QStringLiteral("000000") + "2021" + "0000001001" + "04" + "122" + "0001" + "002001" + "2" + "000000" +
                      "3" + "1" + "90" + "11" + "001" + "09" + "0000018" + "3" + "11032021" + "0000000005000,00" +
                      pad(QStringLiteral("FOLHA"), 510) + "00000000000000" + blank9 + "001000" + "11111111111" + "11" +
                      "000000",
                  // Bad data written all the same: no element, no supplier
                  // document, a unit without authorizer, an unknown kind.
                  QStringLiteral("000000") + "2021" + "0000002002" + "04" + "122" + "0001" + "002001" + "2" + "000000" +
                      "3" + "3" + "90" + "99" + "999" + "09" + "0000019" + " " + "12032021" + "0000000000010,00" +
                      pad(H102, 510) + "00000000000006" + blank9 + "001000" + "00000000000" + "00" + "000000",
              }));
    // Error rows set status 0, but the file is still marked for export.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    EXPECT_EQ(m->ANO, QStringLiteral("2021"));
    // The rows are keyed by commitment 18's number, supplier 6, unit 02002 and EMPENHO: 19.
    // Payroll commitment 18 needs no creditor, so it leaves no document row.
    EXPECT_EQ(erros(), (std::vector<Erro>{
                           {14, "EMPENHOS", "18", "HISTÓRIO MENOR QUE 50 CARACTERES"},
                           {14, "EMPENHOS", "6", "CPF/CNPJ DO CREDOR INVALIDO"},
                           {14, "EMPENHOS", "02002", "UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"},
                           {14, "EMPENHOS", "EMPENHO: 19", "ELEMENTO DE DESPESA INVÁLIDO"},
                       }));
}

TEST_F(GeneratorsExpenseTest, CommitmentSubElementMissingFromTheCourtTable) {
    // Element 39 has neither its "001" nor a "999": commitment 15 is written
    // "999" and its row is keyed by the bare commitment number.
    tabelaTce(tabelas + QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML"),
              {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
              {{QStringLiteral("11"), QStringLiteral("001"), QStringLiteral("VENCIMENTOS")}});
    m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
    QFile::remove(tabelas + QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML"));

    const QStringList linhas = registros(QStringLiteral("Empenhos"));
    ASSERT_EQ(linhas.size(), 3);
    // The sub-element starts at offset 48, made up of the six leading zeros, year 4, unit 10,
    // function 2, subfunction 3, program 4, action 6, kind 1, six zeros, category 1, group 1,
    // modality 2 and element 2.
    EXPECT_EQ(linhas[0].mid(48, 3), QStringLiteral("999"));
    // Payroll element 11 still has its 001, so only commitment 15 falls back.
    EXPECT_EQ(linhas[1].mid(48, 3), QStringLiteral("001"));
    EXPECT_EQ(erros().front(),
              Erro(14, "EMPENHOS", "15", "SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.39 (001) ] NÃO É VÁLIDO"));
}

TEST_F(GeneratorsExpenseTest, ReversalsAndReinforcementsNameTheirCommitment) {
    m->EmpenhoReforco(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    // The reinforcement names commitment 15 before its own number 16, and its history is
    // upper-cased with ç written as C.
    EXPECT_EQ(registros(QStringLiteral("EmpenhoReforco")),
              QStringList{QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000016" + "15032021" +
                          "0000000000100,00" + pad(QStringLiteral("REFORCO DO EMPENHO 15"), 150) + "000000"});

    // A reversal whose link to its commitment is empty is a data error of
    // its own; the statement never sees the missing key.
    m->EmpenhoEstorno(nullptr, nullptr);
    // Status 0 comes from the unlinked reversal's error row.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    // Compared sorted so the test does not depend on write order. Amounts go without sign (-50 as
    // 50,00), the unlinked reversal names commitment 0000000, and an absent history is written NAO
    // INFORMADO.
    EXPECT_EQ(ordenados(registros(QStringLiteral("EmpenhoEstorno"))),
              (QStringList{QStringLiteral("000000") + "2021" + "0000001001" + "0000000" + "0000021" + "21032021" +
                               "0000000000010,00" + pad(QStringLiteral("NAO INFORMADO"), 150) + "000000",
                           QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000017" + "20032021" +
                               "0000000000050,00" + pad(QStringLiteral("NAO INFORMADO"), 150) + "000000"}));
    EXPECT_EQ(erros(), (std::vector<Erro>{{15, "EMPENHO ESTORNO", "EMPENHO: 21", "EMPENHO DE ORIGEM NÃO ENCONTRADO"}}));
}

TEST_F(GeneratorsExpenseTest, SettlementsPaymentsItemsAndWithholdings) {
    m->Liquidacao(nullptr, nullptr);
    // Only the March settlement of commitment 15 is here; the settlement of the 2020 payable is
    // not.
    EXPECT_EQ(registros(QStringLiteral("Liquidacao")),
              QStringList{QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" + "12032021" +
                          "0000000001000,00" + "9" + QString(44, u'0') +
                          pad(QStringLiteral("LIQUIDACAO DA NOTA 1"), 510) + "001000" + "000000"});

    m->Pagamentos(nullptr, nullptr);
    // Commitment 15 is paid on 13 March and again on 14 March, the date of the withholding on its
    // settlement. The 2020 payable, number 5, is paid on 20 March.
    EXPECT_EQ(registros(QStringLiteral("Pagamentos")),
              (QStringList{
                  QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" + "13032021" + "000000",
                  QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" + "14032021" + "000000",
                  QStringLiteral("000000") + "2021" + "0000001001" + "0000005" + "0000001" + "20032021" + "000000"}));

    m->ItemPagamento(nullptr, nullptr);
    const QString consts = QStringLiteral("00000000000") + "000" + "000000" + "000000000000";
    // Only the two splits of payment 15 appear. The 900 from account 12345-6 is written as
    // 000000123456 with cheque 000123, and the 100 from the cash account has zeros for both. The
    // split of the 2020 payable is not in this file.
    EXPECT_EQ(
        registros(QStringLiteral("ItemPagamento")),
        (QStringList{QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" + "0000000000900,00" +
                         "000000123456" + "000123" + consts + "001000" + "1" + "0000001" + "000000",
                     // The cash account has no bank account number.
                     QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" + "0000000000100,00" +
                         "000000000000" + "000000" + consts + "001000" + "2" + "0000002" + "000000"}));

    m->Retencao(nullptr, nullptr);
    // The withholding keeps its minus sign in this file, unlike in the revenue file.
    EXPECT_EQ(registros(QStringLiteral("Retencao")),
              QStringList{QStringLiteral("000000") + "2021" + "0000001001" + "0000015" + "0000001" +
                          "-000000000100,00" + "01" + "2" + "000000"});
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(erros().empty());
}

TEST_F(GeneratorsExpenseTest, NoRowsLeaveAnEmptyFileWithStatusThree) {
    // April has no rows, so the file is created but empty, status is 3 and nothing is marked for
    // export. The path is rebuilt because its prefix depends on the month's end.
    m->defineMes(QStringLiteral("04 - Abril"));
    m->CaminhoTXT = saida + CourtFileWriter::prefix(QStringLiteral("98"), m->sDtFim);
    m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);
    EXPECT_EQ(QFileInfo(CourtFileWriter::path(m->CaminhoTXT, QStringLiteral("Empenhos"))).size(), 0);
}

TEST_F(GeneratorsExpenseTest, RevenueAndExtraBudgetReceipts) {
    m->ReceitaOrcamentaria(nullptr, nullptr);
    EXPECT_EQ(ordenados(registros(QStringLiteral("ReceitaOrcamentaria"))),
              (QStringList{
                  QStringLiteral("000000") + "11125001000" + "1" + "0000000000500,00" + "000098" + "001000" + "000000",
                  // A withholding returned in the month: kind 2, no sign.
                  QStringLiteral("000000") + "11130501000" + "2" + "0000000000100,00" + "000098" + "001000" + "000000",
                  // The deduction, re-coded with a leading 9: always kind 1.
                  QStringLiteral("000000") + "97125001000" + "1" + "0000000000075,00" + "000098" + "001000" + "000000",
              }));

    // -150.00 is sent as 150.00 of kind 2; a month that sums to zero is not sent.
    m->ReceitaExtra(nullptr, nullptr);
    // Court code 1234 is padded to eight digits, and unit 98 becomes 000098.
    EXPECT_EQ(registros(QStringLiteral("ReceitaExtra")),
              QStringList{QStringLiteral("000000") + "2" + "0000000000150,00" + "000098" + "00001234" + "000000"});
}

// The extra-budget receipts are read by each ficha with the date kept out of
// the index (not the month's range again for every ficha): the very rows of
// the date compared as it stands, on the month's first and last days, just
// outside it and undated.
TEST_F(GeneratorsExpenseTest, ExtraReceiptsWithTheDateKeptOutOfTheIndexFindTheSameRows) {
    // Adds rows on the month's first and last days plus three outside it or undated, spread over
    // both extra lines, so a date test that drops an edge day or lets others in changes the
    // result.
    inst->execute({
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (60, 40, '2021-03-01', 1.25)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (61, 41, '2021-03-31', 2.5)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (62, 40, '2021-02-28', 1000)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (63, 41, '2021-04-01', 1000)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (64, 40, NULL, 1000)",
    });
    // Captures the statements ReceitaExtra runs. Exactly one must keep a column out of the index,
    // and rerunning it with the columns indexed must give a result of size 2.
    testsupport::StatementLog log;
    m->ReceitaExtra(nullptr, nullptr);
    log.stop();
    const auto mantidas = log.keepingColumnsOut();
    EXPECT_EQ(mantidas.size(), 1);
    for (const auto& s : mantidas)
        EXPECT_EQ(testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, s).size(), 2) << s.sql.toStdString();
    // The rows are deleted because the database is shared by the suite and would change
    // ReceitaExtra's output in other tests; a failed EXPECT does not skip this line.
    inst->execute({"DELETE FROM RECEIT WHERE ID BETWEEN 60 AND 64"});
}

TEST_F(GeneratorsExpenseTest, ExtraBudgetPaymentsCheckedAgainstTheCourtTable) {
    const QString arquivo = tabelas + QStringLiteral("MAROVIA_DESPESAEXT_2015.XML");
    const QStringList esperado{QStringLiteral("000000") + "1" + "0000000000080,00" + "000098" + "1111    " + "000000",
                               QStringLiteral("000000") + "1" + "0000000000200,00" + "000098" + "5678    " + "000000"};

    // Without the table no code can be checked: the file is written and the
    // list says why, instead of the run failing on a closed table.
    QFile::remove(arquivo);
    m->DespesaExtra(*m->cdsXML_Erros, nullptr, nullptr);
    // Status 0 comes from the row naming the missing table file.
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_EQ(ordenados(registros(QStringLiteral("DespesaExtra"))), esperado);
    EXPECT_EQ(erros(), (std::vector<Erro>{{24, "DESPESA EXTRA", "MAROVIA_DESPESAEXT_2015.XML",
                                           "TABELA DE CÓDIGOS TCE DAS DESPESAS EXTRA NÃO ENCONTRADA"}}));

    // Recreating the list keeps the previous run's rows out of the next expectation.
    m->recriaListaErros(saida);
    tabelaTce(arquivo, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
              {{QStringLiteral("1111"), QStringLiteral("CONSIGNACOES")}});
    m->DespesaExtra(*m->cdsXML_Erros, nullptr, nullptr);
    QFile::remove(arquivo);
    // With only 1111 in the table, 5678 is reported, yet both records are still written.
    EXPECT_EQ(ordenados(registros(QStringLiteral("DespesaExtra"))), esperado);
    EXPECT_EQ(erros(), (std::vector<Erro>{{24, "DESPESA EXTRA", "CÓDIGO TCE: 5678", "CÓDIGO TCE INVÁLIDO"}}));

    // The table loaded before stays in use when the file is gone.
    m->recriaListaErros(saida);
    // Runs the same module again after the file was removed, so the table read in the previous run
    // is what the check uses.
    m->DespesaExtra(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(erros(), (std::vector<Erro>{{24, "DESPESA EXTRA", "CÓDIGO TCE: 5678", "CÓDIGO TCE INVÁLIDO"}}));
}

}  // namespace
