// The budget, planning, account, revenue and budget-update court files on a
// real database: each file compared byte for byte with records written out
// field by field from the court's layout, with the error rows and status the
// run reads.

#include "GeneratorTestSupport.h"
#include "MessageRecorder.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "sagres/BudgetDerivations.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QFile>
#include <QTemporaryDir>

using marovia::dataset::ClientDataSet;
using marovia::db::Decimal;

namespace {

// A record as the court reads it: the pieces in order, then CR LF.
QByteArray registro(const QStringList& pecas) {
    return pecas.join(QString()).toLatin1() + "\r\n";
}

QString espacos(const QString& texto, int largura) {
    return texto.leftJustified(largura, u' ', true);
}

// The municipality of the seed, extended with what these files read: units,
// programmes, actions, allocations, budget changes and their decrees, bank
// accounts, revenue codes with a deduction, revenue fichas and the court's
// chart of accounts.
void seedOrcamento(const ExportInstallation& inst) {
    seedCleanMonth(inst);
    inst.execute({
        QStringLiteral("DELETE FROM PPA_CADASTRO"),
        QStringLiteral("DELETE FROM PARAMORC"),
        QStringLiteral("DELETE FROM TABPROGRAMA"),
        QStringLiteral("DELETE FROM PPATABPROGRAMAS"),
        QStringLiteral("DELETE FROM TABPROJATIV"),
        QStringLiteral("DELETE FROM DESALD"),
        QStringLiteral("DELETE FROM CADDECRETO"),
        QStringLiteral("DELETE FROM RECORC_DEDUCOES"),
        QStringLiteral("DELETE FROM CONPLA_TCE"),
        QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '123', "
                       "'2020-12-20')"),
        QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', '45', "
                       "'2020-07-10')"),
        QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (3, 'LDO', 'AL', '46', "
                       "'2019-01-10')"),
        QStringLiteral("INSERT INTO PARAMORC (LEI) VALUES ('1234567')"),

        QStringLiteral("UPDATE TABUNIDADE SET NOME = 'GABINETE DO PREFEITO', DT_INSERIR = '2021-01-01'"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('02001', 'SECRETARIA DE EDUCAÇÃO', "
                       "'2021-03-10')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('03001', NULL, '2021-03-11')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('04001', 'CÂMARA', '2021-03-05')"),

        QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'GESTÃO ADMINISTRATIVA', "
                       "'2021-01-01')"),
        QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0002', NULL, '2021-03-02')"),
        QStringLiteral("INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0001', 'Manter a máquina' || "
                       "ASCII_CHAR(13) || ASCII_CHAR(10) || 'pública')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('1001', 'CONSTRUÇÃO DE "
                       "ESCOLA', '1', '2021-01-01')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2001', 'MANUTENÇÃO - "
                       "GERAL', '2', '2021-03-03')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('0001', 'OPERAÇÃO "
                       "ESPECIAL', '3', '2021-03-04')"),
        QStringLiteral(
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2002', NULL, '2', '2021-01-05')"),

        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('001', '000')"),
        // Allocations: element "00", a known element, an element missing from
        // the court's table with a function code above 28, the chamber's and
        // an extra-budget one.
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, DT_INSERIR) VALUES (1, 1, '01001', 'N', "
            "'04', '122', '0001', '2001', '3', '1', '90', '00', '001', '000', 1500.50, '2021-03-01')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, DT_INSERIR) VALUES (2, 1, '02001', 'N', "
            "'12', '361', '0001', '1001', '4', '4', '90', '30', '001', '000', 200, '2021-01-01')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, DT_INSERIR) VALUES (3, 3, '03001', 'N', "
            "'30', '122', '0001', '2001', '3', '3', '90', '77', '001', '000', 0, '2021-03-15')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, DT_INSERIR) VALUES (4, 2, '04001', 'N', "
            "'01', '031', '0001', '2001', '3', '3', '90', '39', '001', '000', 10, '2021-03-15')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, FUNCAO, DOTAC, DT_INSERIR) "
                       "VALUES (5, 1, '01001', 'S', '04', 99, '2021-03-15')"),
        // A carried-over commitment still payable whose unit is not in this
        // year's register (its code holds a quote).
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (6, 1, '32110101', 'N')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VADEM, CODLO_ANT) VALUES (1, 6, 100, 'X''1')"),

        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('15', '300', '2021-03-10')"),
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('1234567', NULL, '2021-03-20')"),
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('9', '1', '2021-02-01')"),
        QStringLiteral(
            "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (1, 1, '15', '1', '2021-03-10', 100)"),
        QStringLiteral(
            "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (2, 2, '15', '4', '2021-03-10', -30)"),
        QStringLiteral(
            "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (3, 3, '15', '7', '2021-03-10', 10)"),
        QStringLiteral(
            "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4, 1, '9', '1', '2021-02-01', 5)"),

        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, RECUR, CLASSPI, DT_INSERIR) "
            "VALUES ('12345-6', 1, '001', '1234-5', '111201', '111110200', 'MOVIMENTO GERAL', '1', '2021-03-05')"),
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, RECUR, CLASSPI, DT_INSERIR) "
            "VALUES ('9-1', 1, '000', NULL, '111202', '111110300', 'AB', '9', '2021-03-06')"),
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, RECUR, CLASSPI, DT_INSERIR) "
            "VALUES ('1', 1, '000', NULL, '111101', '111110100', 'CAIXA', '1', '2021-03-05')"),
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, RECUR, CLASSPI, DT_INSERIR) "
            "VALUES ('777-7', 1, '104', '0001', '111203', '111110200', 'CONTA ANTIGA', '1', '2021-02-05')"),

        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('1112.02.0.0.00', "
                       "'IPTU', '1112.02.0.0', 'S', 'A')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('1218.01.1.0.00', "
                       "'CONTRIBUIÇÃO DO SERVIDOR', '1218.01.1.1', 'S', 'A')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('1922.99.0.0.00', "
                       "'OUTRAS RECEITAS', '7332.99.0.0', 'S', 'A')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('1113.00.0.0.01', "
                       "'DETALHE', '1113.00.0.0', 'S', 'A')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('1114.00.0.0.00', "
                       "'INVALIDA', '1114.00.0.0', 'N', 'A')"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (10, 1, 'N', '1112.02.0.1.00', 1000)"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (11, 3, 'N', '2418.05.1.1.00', 250.25)"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (12, 2, 'N', '1112.02.0.1.00', 80)"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (13, 1, 'N', '9510.01.1.1.00', -10)"),
        QStringLiteral("INSERT INTO RECORC_DEDUCOES (ID, FICHA, CODRE, CODRE_REF, COD_TCE, VALOR) "
                       "VALUES (1, 10, '1112.02.0.0.00', '9510.01', '9112.02.0.0', -50)"),

        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, FUNCAO, GRUPO, ESPECIFIC) VALUES "
                       "('100000000', 'ATIVO', 'D', 'S', NULL, 'P', NULL)"),
        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, FUNCAO, GRUPO, ESPECIFIC) VALUES "
                       "('111000000', 'CAIXA E EQUIVALENTES', 'D', 'S', 'Registra o caixa', 'P', 'F2')"),
        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, FUNCAO, GRUPO, ESPECIFIC) VALUES "
                       "('1.1.1.1.1.01.01', 'BANCOS', 'D', 'A', 'Bancos', 'O', 'P')"),
        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, FUNCAO, GRUPO, ESPECIFIC) VALUES "
                       "('1234567001', 'SEM NIVEL', 'C', 'A', NULL, 'C', NULL)"),
    });
}

class BudgetFilesTest : public GeneratorFileTest {
protected:
    static void SetUpTestSuite() {
        GeneratorFileTest::SetUpTestSuite();
        seedOrcamento(*inst);
    }

    void SetUp() override {
        m = std::make_unique<TdmGeraArquivoTxt>();
        m->Mexer = QStringLiteral("2021");
        mes(QStringLiteral("03 - Março"));
        m->zeros = QStringLiteral("000000");
        // As the checks leave it for the city hall's unit 98 (city hall and fund).
        m->FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,3) OR TABEMPRESA.EMPRESA IS NULL) ");
        m->recriaListaErros(saida.path());
        marovia::dataset::FieldDef codigo, descricao;
        codigo.name = QStringLiteral("CODIGO");
        codigo.size = 256;
        descricao.name = QStringLiteral("DESCRICAO");
        descricao.size = 256;
        m->cdsElemXML->addField(codigo);
        m->cdsElemXML->addField(descricao);
        m->cdsElemXML->createDataSet();
        for (const char* e : {"30", "39", "52"}) {
            m->cdsElemXML->append();
            m->cdsElemXML->fieldByName(QStringLiteral("CODIGO")).setValue(QString::fromLatin1(e));
            m->cdsElemXML->post();
        }
    }

    void mes(const QString& texto) {
        m->defineMes(texto);
        m->CaminhoTXT = saida.path() + QStringLiteral("/000098") + m->vMES + QStringLiteral("2021");
    }

    QByteArray arquivo(const QString& assunto) const {
        QFile f(m->CaminhoTXT + assunto + QStringLiteral(".txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << assunto.toStdString();
        return f.readAll();
    }

    // The error rows as "SEQ|TIPO|ID|ERRO".
    QStringList erros() const {
        QStringList r;
        const ClientDataSet& l = *m->cdsXML_Erros;
        const auto valor = [&](int i, const char* campo) {
            return l.valueAt(i, l.fieldByName(QString::fromLatin1(campo)).index()).toString();
        };
        for (int i = 0; i < l.viewCount(); ++i)
            r << valor(i, "SEQ") + u'|' + valor(i, "TIPO") + u'|' + valor(i, "ID") + u'|' + valor(i, "ERRO");
        return r;
    }

    QTemporaryDir saida;
};

// --- File 1 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, OrcamentoIsOneRecordOf67BytesWithoutLineEnd) {
    m->Orcamento(*m->cdsXML_Erros, nullptr, nullptr);
    const QByteArray esperado =
        QStringList{
            "000000",    "2021",
            "20122020",   // LOA date: the statement takes the PPA's approval date
            "123456720",  // budget law 1234567: its digits, then the year, cut to nine
            "10072020",   // LDO date
            "000452021",  // LDO law
            "20122020",   // PPA date
            "001232021",  // PPA law
            "000000",
        }
            .join(QString())
            .toLatin1();
    EXPECT_EQ(arquivo(QStringLiteral("Orcamento")), esperado);
    EXPECT_EQ(esperado.size(), 67);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(m->ARQUIVOEXPORTAR);
    EXPECT_TRUE(erros().isEmpty());
}

// A law approved two years before the exercise is no longer the one in force.
TEST_F(BudgetFilesTest, OrcamentoApprovalYearBoundaryAndMissingLaws) {
    struct Caso {
        const char* ajuste;
        const char* status;
        QStringList erros;
    };
    const Caso casos[] = {
        {"UPDATE PPA_CADASTRO SET DTAPROV = '2020-01-01' WHERE ID = 1", "1", {}},
        {"UPDATE PPA_CADASTRO SET DTAPROV = '2019-12-31' WHERE ID = 1",
         "0",
         {"1|PPA/LDO|VÁZIO|DATA DA APROVAÇÃO DO PPA INVALIDA"}},
        {"UPDATE PPA_CADASTRO SET DTAPROV = NULL WHERE ID = 2",
         "0",
         {"1|PPA/LDO|VÁZIO|DATA DA APROVAÇÃO DA LDO INVALIDA"}},
        {"DELETE FROM PARAMORC", "0", {"1|ORÇAMENTO|VÁZIO|NUMERO DA LEI ORÇAMENTARIA INVALIDO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        seedOrcamento(*inst);
        inst->execute({QString::fromLatin1(c.ajuste)});
        m->recriaListaErros(saida.path());
        m->Orcamento(*m->cdsXML_Erros, nullptr, nullptr);
        EXPECT_EQ(m->STATUS_TXT, QString::fromLatin1(c.status));
        EXPECT_EQ(erros(), c.erros);
        EXPECT_EQ(arquivo(QStringLiteral("Orcamento")).size(), 67);  // written whatever the checks found
    }
    // The missing budget law is still written, as zeros with the year.
    EXPECT_EQ(arquivo(QStringLiteral("Orcamento")).mid(18, 9), QByteArray("000002021"));

    seedOrcamento(*inst);
    inst->execute({QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA'")});
    m->recriaListaErros(saida.path());
    m->Orcamento(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_EQ(erros(), QStringList{"1|PPA/LDO|VÁZIO|CADASTRO NÃO ENCONTRADO"});
    EXPECT_TRUE(arquivo(QStringLiteral("Orcamento")).isEmpty());
    seedOrcamento(*inst);

    // The initial-load option leaves files 1 and 11 empty, with different codes.
    m->camposValidacao.CheckInicialAtivado = true;
    m->recriaListaErros(saida.path());
    m->Orcamento(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("Orcamento")).isEmpty());
    m->PrevisaoReceita(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(arquivo(QStringLiteral("PrevisaoReceita")).isEmpty());
    EXPECT_TRUE(erros().isEmpty());
}

// --- File 2 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, UnidadeOrcamentariaJanuaryAllUnitsMarchOnlyTheMonths) {
    const auto unidade = [](const char* codigo, const char* nome) {
        return registro(
            {"000000", QString::fromLatin1(codigo), espacos(QString::fromUtf8(nome), 50), "000098", "000000"});
    };
    m->UnidadeOrcamentaria(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("UnidadeOrcamentaria")),
              unidade("0000002001", "SECRETARIA DE EDUCACAO") + unidade("0000003001", ""));
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_EQ(erros(), QStringList{"2|UNIDADE ORCAMENTARIA|(03001)|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"});

    // January: every unit, and the unit of a payable commitment that this
    // year's register lacks; its quote reaches the database only as a value.
    mes(QStringLiteral("01 - Janeiro"));
    m->recriaListaErros(saida.path());
    m->UnidadeOrcamentaria(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("UnidadeOrcamentaria")),
              unidade("0000001001", "GABINETE DO PREFEITO") + unidade("0000002001", "SECRETARIA DE EDUCACAO") +
                  unidade("0000003001", "") + unidade("0000000X'1", ""));
    EXPECT_EQ(
        erros(),
        (QStringList{"2|UNIDADE ORCAMENTARIA|(03001)|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO",
                     "2|UNIDADE ORCAMENTARIA|VÁZIO|CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"}));
}

// --- Files 3 and 4 --------------------------------------------------------

TEST_F(BudgetFilesTest, ProgramasAndAcaoFollowTheInsertDateOutsideJanuary) {
    const QByteArray programa2 =
        registro({"000000", "0002", espacos("", 70), espacos("NADA INFORMADO", 150), "000000"});
    const QByteArray programa1 = registro(
        {"000000", "0001", espacos("GESTAO ADMINISTRATIVA", 70), espacos("MANTER A MAQUINA PUBLICA", 150), "000000"});
    const auto acao = [](const char* codigo, const char* nome, const char* tipo) {
        return registro({"000000", QString::fromLatin1(codigo), espacos(QString::fromLatin1(nome), 70),
                         QString::fromLatin1(tipo), "000000"});
    };

    m->Programas(*m->cdsXML_Erros, nullptr, nullptr);
    m->Acao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("Programas")), programa2);
    EXPECT_EQ(arquivo(QStringLiteral("Acao")),
              acao("000001", "OPERACAO ESPECIAL", "9") + acao("002001", "MANUTENCAO GERAL", "2"));
    EXPECT_EQ(erros(), QStringList{"3|PROGRAMAS|VÁZIO|DENOMINACAO DO PROGRAMA INVALIDO"});

    mes(QStringLiteral("01 - Janeiro"));
    m->recriaListaErros(saida.path());
    m->Programas(*m->cdsXML_Erros, nullptr, nullptr);
    m->Acao(*m->cdsXML_Erros, nullptr, nullptr);
    // The objectives' line break becomes one blank.
    EXPECT_EQ(arquivo(QStringLiteral("Programas")), programa1 + programa2);
    EXPECT_EQ(arquivo(QStringLiteral("Acao")), acao("000001", "OPERACAO ESPECIAL", "9") +
                                                   acao("001001", "CONSTRUCAO DE ESCOLA", "1") +
                                                   acao("002001", "MANUTENCAO GERAL", "2") + acao("002002", "", "2"));
    EXPECT_EQ(erros(), (QStringList{"3|PROGRAMAS|VÁZIO|DENOMINACAO DO PROGRAMA INVALIDO",
                                    "4|ACAO|2002|DENOMINACAO DA ACAO INVALIDA"}));
}

// --- File 5 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, DotacaoElementsFunctionCheckAndTrailingZeros) {
    const QString zeros38(38, u'0');
    const auto dotacao = [&](const char* unidade, const char* funcao, const char* subfuncao, const char* acao,
                             const char* tipo, const char* cat, const char* grupo, const char* elemento,
                             const char* valor) {
        return registro({"000000", "2021", QString::fromLatin1(unidade), QString::fromLatin1(funcao),
                         QString::fromLatin1(subfuncao), "0001", QString::fromLatin1(acao), QString::fromLatin1(tipo),
                         "001000", "000000", QString::fromLatin1(cat), QString::fromLatin1(grupo), "90",
                         QString::fromLatin1(elemento), QString::fromLatin1(valor), zeros38});
    };
    m->Dotacao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(
        arquivo(QStringLiteral("Dotacao")),
        dotacao("0000001001", "04", "122", "002001", "2", "3", "1", "99", "0000000001500,50") +  // "00" is sent as 99
            dotacao("0000003001", "30", "122", "002001", "2", "3", "3", "77", "0000000000000,00"));
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_EQ(erros(), (QStringList{"5|DOTAÇÃO|CATEC: 3.3.90.77  - UNIDADE: 03001|ELEMENTO DE DESPESA INVÁLIDO",
                                    "6|DOTAÇÃO|\"ENTIDADE \"3, \"FICHA. \"3, \"FUNCAO. \"30|CODIGO DA FUNÇÃO "
                                    "INVÁLIDO-CONFORME TABELA INTERNA 05 DO MAROVIA"}));

    // A blank element is sent as 99 too, with no error; a month without
    // allocations still checks the function codes and turns "3" into "0".
    inst->execute({QStringLiteral("UPDATE DESDIS SET ELEMENTO = ' ' WHERE FICHA = 3")});
    m->recriaListaErros(saida.path());
    m->Dotacao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("Dotacao")).split('\n').value(1).mid(52, 2), QByteArray("99"));
    EXPECT_EQ(erros().size(), 1);

    inst->execute({QStringLiteral("UPDATE DESDIS SET DT_INSERIR = '2021-01-01' WHERE FICHA IN (1, 3)"),
                   QStringLiteral("UPDATE DESDIS SET DT_INSERIR = '2021-03-20', VINGRUPO = '009' WHERE FICHA = 3")});
    m->recriaListaErros(saida.path());
    m->Dotacao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_TRUE(arquivo(QStringLiteral("Dotacao")).isEmpty());
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    EXPECT_EQ(erros().size(), 1);
    seedOrcamento(*inst);
}

// --- File 7 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, CadastroContasWritesEveryAccountAndOneErrorPerKey) {
    m->CadastroContas(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(
        arquivo(QStringLiteral("CadastroContas")),
        registro({"000000", "000000123456", "001", "012340", espacos("MOVIMENTO GERAL", 60), "1", "000098", "000000"}) +
            registro({"000000", "000000000091", "000", "000000", espacos("AB", 60), "9", "000098", "000000"}));
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    // Bank, agency, title and class are all wrong, but the key 9-1 keeps only
    // its first error; the short number has a key of its own.
    EXPECT_EQ(erros(), (QStringList{
                           "7|CADASTRO DE CONTA BANCARIA|9-1|NUMERO DO BANCO INVALIDO",
                           "7|CADASTRO DE CONTA BANCARIA|9-1 ENTIDADE = 1|NÚMERO DA CONTA INVALIDO 91(MENOR QUE 3 "
                           "CARACTERES), CONSIDERAR NÚMEROS!",
                       }));
}

// --- File 8 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, RelacionamentoReceitaRewritesListedCodesAndSkipsTheCashCode) {
    m->RelacionamentoReceitaOrcamentaria(nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("RelacionamentoReceitaOrcamentaria")),
              registro({"000000", "11120200000", espacos("IPTU.......", 80), espacos("11120200", 11), "000000"}) +
                  // listed code with a detail digit: sent as its first nine characters and ".0"
                  registro({"000000", "12180110000", espacos("CONTRIBUICAO DO SERVIDOR", 80), espacos("12180110", 11),
                            "000000"}) +
                  // the deduction: "9" in place of the first digit
                  registro({"000000", "91120200000", espacos("IPTU.......", 80), espacos("91120200", 11), "000000"}));
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));
    EXPECT_FALSE(m->ARQUIVOEXPORTAR);

    // A run that includes the chamber sends no relationship.
    m->FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (2)) ");
    m->RelacionamentoReceitaOrcamentaria(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("RelacionamentoReceitaOrcamentaria")).isEmpty());

    const QStringList& l = BudgetDerivations::summarizedRevenueCodes();
    ASSERT_EQ(l.size(), 105);
    EXPECT_EQ(l.first(), QStringLiteral("1128.02.3"));
    EXPECT_EQ(l.at(l.indexOf(QStringLiteral("7128.02.9")) + 1), QStringLiteral("7128.xx.x"));
    EXPECT_EQ(l.at(l.indexOf(QStringLiteral("1218.04.6")) + 1), QStringLiteral("1219.99.1"));
    EXPECT_EQ(l.at(l.indexOf(QStringLiteral("2478.01.2")) + 1), QStringLiteral("7128.02.3"));
    EXPECT_EQ(l.last(), QStringLiteral("8478.01.2"));
}

// --- File 11 --------------------------------------------------------------

TEST_F(BudgetFilesTest, PrevisaoReceitaAddsTheDeductionsInJanuary) {
    const QByteArray iptu = registro({"000000", "2021", "11120201000", "0000000001000,00", "000098", "000000"});
    const QByteArray alienacao = registro({"000000", "2021", "24180510000", "0000000000250,25", "000098", "000000"});
    m->PrevisaoReceita(nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("PrevisaoReceita")), iptu + alienacao);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("1"));

    mes(QStringLiteral("01 - Janeiro"));
    m->PrevisaoReceita(nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("PrevisaoReceita")),
              iptu + alienacao + registro({"000000", "2021", "91120200000", "0000000000050,00", "000098", "000000"}));
}

// --- File 12 --------------------------------------------------------------

TEST_F(BudgetFilesTest, AtualizacaoOrcamentariaKindsAndElementError) {
    const auto atualizacao = [](const char* unidade, const char* funcao, const char* subfuncao, const char* acao,
                                const char* tipo, const char* kind, const char* cat, const char* grupo,
                                const char* elemento, const char* valor) {
        return registro({"000000", "2021", QString::fromLatin1(unidade), QString::fromLatin1(funcao),
                         QString::fromLatin1(subfuncao), "0001", QString::fromLatin1(acao), QString::fromLatin1(tipo),
                         "001000", "000000", "1", "000152021", QString::fromLatin1(kind), QString::fromLatin1(cat),
                         QString::fromLatin1(grupo), "90", QString::fromLatin1(elemento), QString::fromLatin1(valor),
                         "000000"});
    };
    m->AtualizacaoOrcamentaria(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("AtualizacaoOrcamentaria")),
              atualizacao("0000001001", "04", "122", "002001", "2", "04", "3", "1", "99", "0000000000100,00") +
                  atualizacao("0000002001", "12", "361", "001001", "1", "01", "4", "4", "30", "0000000000030,00") +
                  // no rule fits kind 7 of a change: "00", not the "01" of the row before
                  atualizacao("0000003001", "30", "122", "002001", "2", "00", "3", "3", "77", "0000000000010,00"));
    EXPECT_EQ(erros(), QStringList{"5|DOTAÇÃO|CATEC: 3.3.90.77  - UNIDADE: 03001|ELEMENTO DE DESPESA INVÁLIDO"});
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
}

TEST(updateKind, TheTwelveRowsAndTheOtherChanges) {
    struct Caso {
        int dotac;
        const char* ie;
        int valor;
        const char* tipo;
    };
    const Caso casos[] = {
        {10, "1", 5, "4"}, {10, "1", 0, "11"}, {10, "1", -5, "11"}, {10, "2", -5, "3"}, {10, "3", 5, "2"},
        {10, "4", 5, "1"}, {10, "5", 5, "2"},  {0, "1", 5, "8"},    {0, "1", -5, "11"}, {0, "2", 5, "9"},
        {0, "3", 5, "7"},  {0, "4", -5, "6"},  {0, "5", 5, "2"},    {0, "8", 5, "13"},  {10, "9", -5, "12"},
        {10, "8", 0, ""},  {10, "7", 5, ""},   {10, "", 5, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ie) + " " + std::to_string(c.dotac) + " " + std::to_string(c.valor));
        EXPECT_EQ(BudgetDerivations::updateKind(Decimal(c.dotac, 0), QString::fromLatin1(c.ie), Decimal(c.valor, 2)),
                  QString::fromLatin1(c.tipo));
    }
}

// --- File 13 --------------------------------------------------------------

TEST_F(BudgetFilesTest, NormaAtualizacaoFallsBackToTheBudgetLaw) {
    const QByteArray decreto15 = registro({"000000", "2021", "000152021", "003002021", "10032021", "1", "000000"});
    m->NormaAtualizacao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("NormaAtualizacao")),
              decreto15 + registro({"000000", "2021", "123456720", "123456720", "20032021", "1", "000000"}));
    EXPECT_TRUE(erros().isEmpty());

    inst->execute({QStringLiteral("DELETE FROM PARAMORC")});
    m->NormaAtualizacao(*m->cdsXML_Erros, nullptr, nullptr);
    EXPECT_EQ(arquivo(QStringLiteral("NormaAtualizacao")),
              decreto15 + registro({"000000", "2021", "123456720", "000002021", "20032021", "1", "000000"}));
    EXPECT_EQ(erros(), QStringList{"13|DECRETOS|1234567|NUMERO DA LEI INVALIDO"});
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("0"));
    seedOrcamento(*inst);
}

// --- File 6 ---------------------------------------------------------------

TEST_F(BudgetFilesTest, ElencoContasLevelsAndTheAccountWithoutLevel) {
    m->ElencoContas(nullptr, nullptr);
    EXPECT_EQ(m->STATUS_TXT, QStringLiteral("3"));
    EXPECT_TRUE(arquivo(QStringLiteral("ElencoContas")).isEmpty());

    m->camposValidacao.CheckElencoAtivado = true;
    marovia::test::MessageRecorder mensagens;
    m->ElencoContas(nullptr, nullptr);
    const auto conta = [](const char* c, const char* titulo, const char* prefixo, const char* funcao, const char* nat,
                          const char* escrit, const char* sistema, const char* superior, const char* nivel,
                          const char* espec) {
        const QString f = QString::fromUtf8(funcao);
        return registro({"000000", "2021", QString::fromLatin1(c).leftJustified(20, u'0'), espacos(titulo, 80),
                         QString::fromLatin1(prefixo), espacos(f, 120), nat, espacos(f, 200), escrit, sistema,
                         QString(QChar(u'1')), QString::fromLatin1(superior).leftJustified(20, u'0'), nivel, espec,
                         "000000"});
    };
    EXPECT_EQ(arquivo(QStringLiteral("ElencoContas")),
              conta("111110101", "BANCOS", "11111010", "BANCOS", "0", "S", "1", "111110100", "07", "99") +
                  conta("100000000", "ATIVO", "10000000", "SEM DESCRICAO INFORMADA", "0", "N", "3", "0000000000", "01",
                        "99") +
                  conta("111000000", "CAIXA E EQUIVALENTES", "11100000", "REGISTRA O CAIXA", "0", "N", "3", "110000000",
                        "03", "02"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro na Conta: 1234567001\r'' is not a valid integer value"));
}

}  // namespace
