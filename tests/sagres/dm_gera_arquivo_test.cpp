// The export data module on a real database: input validation, each
// pre-export check's verdict and texts, the January stamping, the error list
// and the outcome with the journal lock.

#include "ExportSeed.h"
#include "IndexKeptOut.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <functional>

using marovia::dataset::ClientDataSet;

namespace {

// A text that begins with the expected one (an empty expectation: anything).
bool comeca(const QString& texto, const QString& inicio) {
    return inicio.isEmpty() || texto.startsWith(inicio);
}

// One installation is shared by the whole suite, while each test gets a freshly seeded month, a
// new module set to March 2021 with entity 1 and unit 98, and a report preview hook that counts
// previews instead of showing them.
class ExportModuleTest : public ::testing::Test {
protected:
    // The installation is built once per suite, so tests must not leave rows or objects behind
    // that a later test could read. Each test's SetUp reseeds the month for that reason.
    static void SetUpTestSuite() {
        inst = new ExportInstallation();
        // Moving into the installation root gives a file written to the working folder a known
        // place. ErrorListKeepsOneRowPerSubjectAndKey checks that the error list never lands
        // there.
        QDir::setCurrent(inst->root());  // a copy left in the working folder would land here
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }

    // The month is reseeded before the module is created, so no rows inserted by an earlier test
    // reach this one. Mexer is set before defineMes because defineMes builds the period from that
    // year: in MonthChange the year becomes 2020 first and February then ends on the 29th.
    void SetUp() override {
        seedCleanMonth(*inst);
        m = std::make_unique<TdmGeraArquivoTxt>();
        m->Mexer = QStringLiteral("2021");
        m->defineMes(QStringLiteral("03 - Março"));
        entrada(QStringLiteral("1"), QStringLiteral("98"));
        // The hook captures this, so it only counts previews for the fixture that is alive;
        // TearDown removes it.
        marovia::report::Report::setPreviewHook([this](const marovia::report::Document&) { ++previews; });
    }
    void TearDown() override {
        // The hook is removed before the module is released, so nothing can call the lambda that
        // still points at this fixture.
        marovia::report::Report::resetPreviewHook();
        m.reset();
    }

    // Index 2 is the month index these tests pair with "03 - Março"; cases that need another index
    // set it again after calling this. soPrefeitura feeds CheckEmpresaAtivado. With entity 1,
    // turning it on narrows the filter from entities 1 and 3 to entity 1 alone.
    void entrada(const QString& empresa, const QString& unidade, bool soPrefeitura = false) {
        m->camposValidacao.MesSagresIndex = 2;
        m->camposValidacao.Empresa = empresa;
        m->camposValidacao.Unidade = unidade;
        m->camposValidacao.CheckEmpresaAtivado = soPrefeitura;
    }

    // What the run does before the checks that read the entity filter.
    void preparaFiltro() {
        // The ASSERTs stop only this helper and not the calling test, so a failure here shows up
        // as the assertion message printed next to the check that follows.
        ASSERT_TRUE(m->verificaCamposObrigatorios()) << m->MsgErro().toStdString();
        ASSERT_TRUE(m->verificaTipoEntidade()) << m->MsgErro().toStdString();
        // The result is discarded, so a case whose fault is a cheque payment still reaches the
        // check it tests. EachCheckFailsOnItsFaultWithItsTexts calls this check again and checks
        // its verdict.
        m->verificaPagtoChequeConta();
    }

    // Set by SetUpTestSuite and deleted by TearDownTestSuite. Every test and every table case
    // shares it through seedCleanMonth.
    static ExportInstallation* inst;
    std::unique_ptr<TdmGeraArquivoTxt> m;
    // Incremented by the preview hook. DuplicateAccountsAreListedTogetherUnderTheirKey expects
    // exactly one preview from previewRelContas.
    int previews = 0;
};

ExportInstallation* ExportModuleTest::inst = nullptr;

// Only January is special. Its first date is the 2nd, but its SQL text still starts on '01.01'.
// February 2020 shows the leap-year end: DtFim is the 29th and sDtFim is '29.02.2020'. vMES is the
// two-digit month.
TEST_F(ExportModuleTest, MonthChangeGivesThePeriodAndItsSqlTexts) {
    m->defineMes(QStringLiteral("01 - Janeiro"));
    EXPECT_EQ(m->DtIni, QDate(2021, 1, 2));  // January starts on the 2nd
    EXPECT_EQ(m->sDtIni, QStringLiteral("'01.01.2021'"));
    EXPECT_EQ(m->sDtFim, QStringLiteral("'31.01.2021'"));
    m->Mexer = QStringLiteral("2020");
    m->defineMes(QStringLiteral("02 - Fevereiro"));
    EXPECT_EQ(m->DtIni, QDate(2020, 2, 1));
    EXPECT_EQ(m->DtFim, QDate(2020, 2, 29));
    EXPECT_EQ(m->vMES, QStringLiteral("02"));
    EXPECT_EQ(m->sDtFim, QStringLiteral("'29.02.2020'"));
    // A month text that does not start with a number throws ConvertError and is not silently
    // accepted.
    EXPECT_THROW(m->defineMes(QStringLiteral("xx")), marovia::ConvertError);
}

// Entity and unit reach SQL only as numbers that exist; anything else is
// refused before the run with the control to fix focused.
TEST_F(ExportModuleTest, RequiredInputsAreRefusedWithTheirMessageAndFocus) {
    // mes is the chosen month index (-1 means none chosen). foco names the control the module
    // wants focused; it is empty when no control is tied to the fault.
    struct Caso {
        int mes;
        QString mexer, empresa, unidade, mensagem, foco;
    };
    // Each row carries one fault and valid values everywhere else. An entity that is not a bare
    // number, such as "1 OR 1=1", is reported as not found. A unit with path characters is
    // reported as not valid. Unit 55 exists as a number but has no entity linked to it.
    const Caso casos[] = {
        {-1, "2021", "1", "98", "Escolha o Mês de Referência !", "cboMesSAGRES"},
        {2, "21", "1", "98", "O Exercício (21) não é Válido!", ""},
        {2, "2021", "", "98", "Entidade Contábil, Não Pode Ficar Vazio!", "edEmpresa"},
        {2, "2021", "1 OR 1=1", "98", "Entidade Contábil (1 OR 1=1) não Encontrada!", "edEmpresa"},
        {2, "2021", "77", "98", "Entidade Contábil (77) não Encontrada!", "edEmpresa"},
        {2, "2021", "1", "", "Unidade Gestora, Não Pode Ficar Vazio!", "edUnidade"},
        {2, "2021", "1", "98/../x", "Unidade Gestora (98/../x) não é Válida!", "edUnidade"},
        {2, "2021", "1", "55", "Nenhuma Entidade Contábil está Relacionada com a Unidade Gestora (55)!", "edUnidade"},
    };
    for (const Caso& c : casos) {
        // The trace names the expected message, so a failure points at its table row.
        SCOPED_TRACE(c.mensagem.toStdString());
        m->Mexer = c.mexer;
        m->camposValidacao.MesSagresIndex = c.mes;
        entrada(c.empresa, c.unidade);
        // entrada writes index 2, so the case's own month index is applied again after it. Without
        // this, the -1 row would not reach its refusal.
        m->camposValidacao.MesSagresIndex = c.mes;
        EXPECT_FALSE(m->verificaCamposObrigatorios());
        EXPECT_TRUE(m->MsgErro().startsWith(c.mensagem)) << m->MsgErro().toStdString();
        EXPECT_EQ(m->ComponenteFocus(), c.foco);
    }
    // Padded input is accepted: " 1 " is trimmed and read as entity code 1. Unit "98" is read as
    // 98.
    m->Mexer = QStringLiteral("2021");
    entrada(QStringLiteral(" 1 "), QStringLiteral("98"));
    EXPECT_TRUE(m->verificaCamposObrigatorios());
    EXPECT_EQ(m->empresaCodigo(), 1);
    EXPECT_EQ(m->unidadeCodigo(), 98);
}

// The seeded month is consistent, so each check passes in the order a run would call them. Two
// side texts are left behind: the unit check's summary in FMsgAux and TipoNEMPG "P".
TEST_F(ExportModuleTest, AConsistentMonthPassesEveryCheck) {
    preparaFiltro();
    EXPECT_TRUE(m->verificaUnidadeOrcamentaria());
    EXPECT_TRUE(m->verificaTabelasVazias());
    EXPECT_TRUE(m->verificaOrdemPagamento());
    EXPECT_TRUE(m->verificaRateioPagamento());
    EXPECT_TRUE(m->verificaPagtoChequeConta());
    EXPECT_TRUE(m->verificaLancamentosDiario());
    EXPECT_TRUE(m->verificaDataFinal());
    EXPECT_TRUE(m->verificaRelacionamentoEntidades());
    EXPECT_TRUE(m->verificaOrdenadores());
    EXPECT_TRUE(m->verificaRestos());
    EXPECT_TRUE(m->CONFRONTA_RECEITA_CONTAS_CONDIA_TCE());
    EXPECT_TRUE(m->CONFRONTA_DESPESA_CONTAS_CONDIA_TCE());
    EXPECT_TRUE(m->verificaBalancete());
    EXPECT_TRUE(m->verificaContas());
    EXPECT_TRUE(m->verificaInconsistenciaUnidadeOrcamentaria());
    EXPECT_EQ(m->FMsgAux, QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!"));
    EXPECT_EQ(m->TipoNEMPG, QStringLiteral("P"));
}

// A pointer to a member function lets each table row name the single check its data should make
// fail, with the three texts that check must leave.
TEST_F(ExportModuleTest, EachCheckFailsOnItsFaultWithItsTexts) {
    using Check = bool (TdmGeraArquivoTxt::*)();
    // erro and pergunta are prefixes matched through comeca. aux is compared whole, and empty
    // means FMsgAux must stay empty.
    struct Caso {
        const char* nome;
        QStringList dados;
        Check check;
        QString erro;      // start of MsgErro ("" when the check leaves none)
        QString pergunta;  // start of MsgPergunta
        QString aux;       // FMsgAux
    };
    // despesa is a budget line of account 33903 for the current year. restos is a budget line of
    // account 32110, used for payables carried over. Both sit on unit 01001 of entity 1.
    const QString despesa = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')");
    const QString restos = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (20, 1, '01001', '32110', 'N')");
    // Worked faults: in the rateio case 100 is apportioned but only 90 paid. Order 5 is paid from
    // account 123 with cheques 1 and 2. Accounts '12.345-x' and '0012345X' fall on one normalized
    // key although they belong to entities 1 and 3. With all three registers emptied, the agents'
    // message is the one reported. Carried-over unit 09999 is absent even when the commitment was
    // paid whole on 1 January.
    const Caso casos[] = {
        {"carried-over unit gone",
         {restos,
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT) "
          "VALUES (100, 20, '000100', '2020-05-01', 50, '09999')"},
         &TdmGeraArquivoTxt::verificaUnidadeOrcamentaria,
         "Foi Encontrado Problemas nas Unidades Orçamentárias de Restos a Pagar!",
         "Foi Encontrado Problemas nos Códigos de Unidades Orçamentárias!",
         ""},
        // Still open as the year opened, though paid whole on 1 January.
        {"carried-over unit gone, paid on the year's first day",
         {restos,
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT) "
          "VALUES (101, 20, '000101', '2020-05-01', 50, '09999')",
          "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (101, 1, '2021-01-01', 50)"},
         &TdmGeraArquivoTxt::verificaUnidadeOrcamentaria,
         "Foi Encontrado Problemas nas Unidades Orçamentárias de Restos a Pagar!",
         "Foi Encontrado Problemas nos Códigos de Unidades Orçamentárias!",
         ""},
        {"no agents: the first empty register wins",
         {"DELETE FROM KALDO_ORDENADOR", "DELETE FROM KALDO_GESTOR", "DELETE FROM KALDO_AGENTEPOLITICO"},
         &TdmGeraArquivoTxt::verificaTabelasVazias,
         "Não foi Encontrado Nenhum Agente Político Cadastrado",
         "",
         ""},
        {"no managers",
         {"DELETE FROM KALDO_GESTOR"},
         &TdmGeraArquivoTxt::verificaTabelasVazias,
         "Não foi Encontrado Nenhum Gestor Cadastrado",
         "",
         ""},
        {"old revenue table",
         {"INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, VALIDO) VALUES ('1', '11112', 'S')"},
         &TdmGeraArquivoTxt::verificaTabelasVazias,
         "A tabela da Receita Está DESATUALIZADA!",
         "",
         ""},
        {"payment order without apportionment",
         {"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (1, 7, 1, 'S', '2021-03-10')"},
         &TdmGeraArquivoTxt::verificaOrdemPagamento,
         "Foram encontrados alguns pagamentos sem especificação do empenho!",
         "",
         "Se o Rateio já foi efetuado. Então verifique um possível problema com a ORDEM DE PAGAMENTO N.7 ENTIDADE:1!"},
        {"apportionment differs from payment",
         {"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, DTLAN, VALOR) "
          "VALUES (1, 1, 1, 200, '000200', 1, '1', '2021-03-10', 100)",
          "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 1, '2021-03-10', 90)"},
         &TdmGeraArquivoTxt::verificaRateioPagamento,
         "Foram encontrados alguns Empenhos com problemas no rateio de pagamento!",
         "",
         "Se o Rateio já foi efetuado. Então verifique um possível problema com o empenho N. 000200!"},
        {"order paid with two cheques",
         {despesa, "INSERT INTO DESFOR (CODIF) VALUES (1)",
          "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('1', '100')",
          "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('123', '001', '1', 1, '11112')",
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO) "
          "VALUES (300, 10, '000300', '2021-03-02', 100, 1, '1', '100')",
          "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
          "VALUES (1, 5, 1, 300, '000300', 1, '123', '1', '2021-03-10', 50)",
          "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) "
          "VALUES (2, 5, 1, 300, '000300', 1, '123', '2', '2021-03-10', 50)"},
         &TdmGeraArquivoTxt::verificaPagtoChequeConta,
         "Reveja os pagamentos efetuado com vários cheque",
         "Deseja interromper a exportação dos Arquivos ?",
         ""},
        {"no opening entries this month",
         {"DELETE FROM CONDIA_TCE WHERE IE = 1"},
         &TdmGeraArquivoTxt::verificaLancamentosDiario,
         "",
         "Não Encontrados os lançamentos iniciais/mensais",
         ""},
        {"journal stops in February",
         {"UPDATE CONDIA_TCE SET DATAE = '2021-02-28' WHERE IE = 5"},
         &TdmGeraArquivoTxt::verificaDataFinal,
         "",
         "A data final informada para geração dos arquivos é maior",
         ""},
        {"journal without routine entries",
         {"DELETE FROM CONDIA_TCE WHERE IE = 5"},
         &TdmGeraArquivoTxt::verificaDataFinal,
         "",
         "A data final informada",
         ""},
        {"entity without court unit",
         {"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (9, 'OUTRA', 2, NULL)"},
         &TdmGeraArquivoTxt::verificaRelacionamentoEntidades,
         "Existem Entidades sem o Relacionamento com os Códigos do SAGRES",
         "",
         ""},
        {"authorizer without unit",
         {"INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
          "VALUES (2, 1, NULL, '2021-03-01', '2021-12-31')"},
         &TdmGeraArquivoTxt::verificaOrdenadores,
         "Existem Ordenadores e ou Gestores Com Preenchimento Incorreto!",
         "",
         ""},
        {"two authorizers on one unit",
         {despesa,
          "INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
          "VALUES (2, 1, '01001', '2021-02-01', '2021-12-31')",
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (300, 10, '000300', '2021-03-02', 100)"},
         &TdmGeraArquivoTxt::verificaOrdenadores,
         "Existem mais de um Ordenador de Despesa para a(s) Unidade(s) listadas abaixo:\r\n\r\n[01001] \r\n\r\n",
         "",
         ""},
        {"payable dated this year",
         {restos,
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, ANO_RESTO) "
          "VALUES (100, 20, '000100', '2021-01-05', 50, '2020')"},
         &TdmGeraArquivoTxt::verificaRestos,
         "Existem Restos à Pagar com Data do Empenho Dentro do Exercício Atual!",
         "Foi Encontrado Problemas nos Restos à Pagar!",
         ""},
        {"revenue missing in the journal",
         {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')",
          "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-03-05', 1234.5)"},
         &TdmGeraArquivoTxt::CONFRONTA_RECEITA_CONTAS_CONDIA_TCE,
         "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.",
         "",
         ""},
        {"expense missing in the journal",
         {despesa,
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (300, 10, '000300', '2021-03-02', 10)"},
         &TdmGeraArquivoTxt::CONFRONTA_DESPESA_CONTAS_CONDIA_TCE,
         "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão.",
         "",
         ""},
        {"fund with journal but no trial balance",
         {"INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO) VALUES (10, 3, 5, '2021-03-02', '1')"},
         &TdmGeraArquivoTxt::verificaBalancete,
         "Não foi encontrado o Balancete Mensal para a(s) entidade(s): \r(3)\r\rRecalcule",
         "",
         ""},
        {"two accounts with one court key",
         {"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('12.345-x', '001', '1', 1, '11112')",
          "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('0012345X', '001', '1', 3, '11112')",
          "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('999', '001', '1', 1, '11112')"},
         &TdmGeraArquivoTxt::verificaContas,
         "Foram encontrado contas bancárias em duplicidade",
         "Deseja interromper a exportação dos Arquivos ?",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a clean month, so only its own rows differ from the consistent
        // seed.
        seedCleanMonth(*inst);
        inst->execute(c.dados);
        // The filter is prepared after the case's rows are in, so the required-field and entity
        // lookups see them. The entity-9 case depends on this.
        preparaFiltro();
        // The check is called through the member pointer on the live module.
        EXPECT_FALSE(((*m).*(c.check))());
        EXPECT_TRUE(comeca(m->MsgErro(), c.erro)) << m->MsgErro().toStdString();
        // comeca accepts any text for an empty expectation, so this line is what proves that no
        // error text was set.
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(m->MsgErro().isEmpty());
        }
        EXPECT_TRUE(comeca(m->MsgPergunta(), c.pergunta)) << m->MsgPergunta().toStdString();
        EXPECT_EQ(m->FMsgAux, c.aux);
    }
}

// The checks that keep a column out of the index by comparing it as an
// expression (so that the month's range of the date index is not read again
// for every commitment or ficha) find the very rows of the column compared
// as it stands: rows on the month's first and last days, just outside it and
// undated.
TEST_F(ExportModuleTest, ColumnsKeptOutOfTheIndexFindTheSameRows) {
    // Dates on 1 and 31 March must be counted. Rows on 28 February, 1 April and undated carry 1000
    // so that any wrong inclusion shows. Commitment 200 has 100 apportioned against 30+40=70 paid,
    // and 201 has 50 against 20. Receipts total 1.25+2.5=3.75 with no journal entry. Both checks
    // therefore fail on the rows inside the month.
    inst->execute({
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, DTLAN, VALOR) "
        "VALUES (1, 1, 1, 200, '000200', 1, '1', '2021-03-10', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, DTLAN, VALOR) "
        "VALUES (2, 2, 1, 201, '000201', 1, '1', '2021-03-31', 50)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 1, '2021-03-01', 30)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 2, '2021-03-31', 40)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 3, '2021-02-28', 1000)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 4, '2021-04-01', 1000)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (200, 5, NULL, 1000)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (201, 1, '2021-03-31', 20)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-03-01', 1.25)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2021-03-31', 2.5)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 1, '2021-02-28', 1000)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 1, '2021-04-01', 1000)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 1, NULL, 1000)",
    });
    preparaFiltro();
    // The log records the statements issued between its creation and stop(), which are only those
    // of the two checks below.
    testsupport::StatementLog log;
    EXPECT_FALSE(m->verificaRateioPagamento());
    EXPECT_FALSE(m->CONFRONTA_RECEITA_CONTAS_CONDIA_TCE());
    log.stop();
    // Exactly two logged statements compare a column as an expression, one from each check. Each
    // is run again with the column compared as it stands, and the test expects a non-empty result.
    const auto mantidas = log.keepingColumnsOut();
    ASSERT_EQ(mantidas.size(), 2);
    for (const auto& s : mantidas)
        EXPECT_FALSE(testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, s).isEmpty()) << s.sql.toStdString();
}

// The payables still open at a date read each commitment's instalments by
// its key alone, the dates kept out of the index; they are the very rows of
// the same procedure with the dates compared as they stand, on the shapes of
// a municipality: instalments paid before, on and after the date or never, a
// commitment paid in full, one overpaid, one without instalments, a
// cancellation, and an undated commitment of a budget line.
TEST_F(ExportModuleTest, PayablesOpenAtADateAreThoseOfThePaidDateComparedAsItStands) {
    // Commitment 100 (500) has instalments before, on and after 1 March plus an unpaid one. 101 is
    // paid in full on 10 January. 102 has no instalments. 103 is overpaid by 10. 104 cancels 50 of
    // 100 through PKEMPA. 105 is on a budget line of account 339030, not 3211.
    inst->execute({
        "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (20, 1, '321110000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (21, 3, '32110')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (10, 1, '339030')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM) VALUES (100, 20, 7, 500)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM) VALUES (101, 20, 7, 300)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM) VALUES (102, 21, NULL, 80)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM) VALUES (103, 21, 8, 90)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, PKEMPA) VALUES (104, 20, 7, -50, 100)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM) VALUES (105, 10, 9, 70)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (100, 1, '2021-02-28', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (100, 2, '2021-03-01', 150)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (100, 3, '2021-03-20', 250)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (100, 4, NULL, NULL)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (101, 1, '2021-01-10', 300)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (103, 1, '2021-01-05', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (105, 1, '2021-01-05', 10)",
    });
    // The procedure's stored source is read from the Firebird catalog, so the twin is built from
    // the very body the installation runs.
    const QString corpo =
        inst->value("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'CALCULA_APAGAR'")
            .toString();
    // The body must contain the kept-out form; otherwise the twin would be identical to it and the
    // comparison would prove nothing.
    ASSERT_TRUE(corpo.contains(testsupport::columnKeptOut())) << corpo.toStdString();
    // The twin declares the same parameter and returned columns as CALCULA_APAGAR, so rows from
    // both can be compared as text.
    inst->execute(
        {"CREATE PROCEDURE CALCULA_APAGAR_INDEXADO (DATA DATE) RETURNS (FICHA INTEGER, PKEMP INTEGER, "
         "CODIF INTEGER, VADEM NUMERIC(15,2), PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2)) AS " +
         testsupport::withColumnsIndexed(corpo)});
    // The guard drops the twin when the test leaves its scope, including through a failed ASSERT,
    // so the shared installation does not keep it.
    const auto semGemeo = qScopeGuard([] { inst->execute({"DROP PROCEDURE CALCULA_APAGAR_INDEXADO"}); });
    // Each date is paired with the number of rows the procedure must return on it. The count falls
    // from 5 on 1 January to 2 on 31 December.
    const std::pair<const char*, int> datas[] = {{"2021-01-01", 5}, {"2021-03-01", 3}, {"2021-12-31", 2}};
    for (const auto& [data, linhas] : datas) {
        SCOPED_TRACE(data);
        const QList<QPair<QString, QVariant>> params{{QStringLiteral("DATA"), QDate::fromString(data, Qt::ISODate)}};
        const QStringList rows = testsupport::rowsOf(*dm->Conexao, "SELECT * FROM CALCULA_APAGAR(:DATA)", params);
        EXPECT_EQ(rows.size(), linhas) << rows.join(u'\n').toStdString();
        // Both the rows and their order must match the twin's.
        EXPECT_EQ(rows, testsupport::rowsOf(*dm->Conexao, "SELECT * FROM CALCULA_APAGAR_INDEXADO(:DATA)", params));
    }
}

// The budget side receives 1234.5. The journal credits 1000 on 62121, so the totals differ until
// the update below makes the credit 1234.5.
TEST_F(ExportModuleTest, TotalsComparisonShowsBothRoundedTotalsAndKeepsEarlierTexts) {
    inst->execute({"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')",
                   "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-03-05', 1234.5)",
                   "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
                   "VALUES (20, 1, 5, '2021-03-05', '62121', 0, 1000)"});
    preparaFiltro();
    // An earlier question text is set so the test can show that a failing totals comparison leaves
    // MsgPergunta untouched.
    m->setMsgPergunta(QStringLiteral("anterior"));
    EXPECT_FALSE(m->CONFRONTA_RECEITA_CONTAS_CONDIA_TCE());
    // The totals are shown with dot thousands and comma decimals, 1.234,50 against 1.000,00,
    // separated by \r and closed by the dashed line.
    EXPECT_TRUE(
        m->MsgErro().endsWith(QStringLiteral("MÓDULO CONTAS           = 1.234,50\rMÓDULO DIÁRIO-PCASP = 1.000,00\r"
                                             "-------------------------------------------------------------")))
        << m->MsgErro().toStdString();
    EXPECT_EQ(m->MsgPergunta(), QStringLiteral("anterior"));
    // Once the journal credit equals the receipts, the same module passes without being prepared
    // again.
    inst->execute({"UPDATE CONDIA_TCE SET CREDI = 1234.5 WHERE ID = 20"});
    EXPECT_TRUE(m->CONFRONTA_RECEITA_CONTAS_CONDIA_TCE());
}

// The payables carried over from 2020 sit on a budget line of account 3211;
// March cancels 50.00 of one of them. The journal's commitments (52292) hold
// only the 10.00 committed in March, as the routine entries post them: the
// cancellation is no commitment of the month, so the totals agree.
TEST_F(ExportModuleTest, ACarriedOverCancellationIsNoCommitmentOfTheMonth) {
    // The carried-over 500 and its -50 cancellation sit on ficha 20 of account 32110. Only the
    // 10.00 committed in March on ficha 10 is matched against the 10 debit on 522920101.
    inst->execute(
        {"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (10, 1, '01001', '33903', 'N')",
         "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, EXTRA) VALUES (20, 1, '01001', '32110', 'N')",
         "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (100, 20, '000100', '2020-05-01', 500)",
         "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, PKEMPA) "
         "VALUES (101, 20, '000101', '2021-03-15', -50, 100)",
         "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (300, 10, '000300', '2021-03-02', 10)",
         "INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
         "VALUES (20, 1, 5, '2021-03-31', '522920101', 10, 0)"});
    preparaFiltro();
    // The cancellation must not count as a March commitment. If it did, the budget total would no
    // longer be 10 and the check would fail.
    EXPECT_TRUE(m->CONFRONTA_DESPESA_CONTAS_CONDIA_TCE()) << m->MsgErro().toStdString();

    // The year's commitments are still compared: one the journal lacks warns.
    inst->execute({"UPDATE DESPES SET VADEM = 15 WHERE PKEMP = 300"});
    // With the March commitment raised to 15 against a journal debit of 10, the check fails and
    // reports 15,00 as the budget total.
    EXPECT_FALSE(m->CONFRONTA_DESPESA_CONTAS_CONDIA_TCE());
    EXPECT_TRUE(m->MsgErro().contains(QStringLiteral("MÓDULO CONTAS           = 15,00\r")))
        << m->MsgErro().toStdString();
}

// Three cases: entity 1 with unit 98 includes entities 1 and 3 plus rows without an entity. The
// option narrows that to entity 1. Entity 2 with unit 99 gives entity 2 alone.
TEST_F(ExportModuleTest, EntityFilterFollowsTypeAndOption) {
    struct Caso {
        QString empresa, unidade;
        bool soPrefeitura;
        QString filtro;
    };
    const Caso casos[] = {
        {"1", "98", false, " AND (TABEMPRESA.EMPRESA IN (1,3) OR TABEMPRESA.EMPRESA IS NULL) "},
        {"1", "98", true, " AND (TABEMPRESA.EMPRESA IN (1)) "},
        {"2", "99", false, " AND (TABEMPRESA.EMPRESA IN (2)) "},
    };
    // The same module is reused across cases, so FILTRO_EMPRESA must be rebuilt by each
    // preparaFiltro and not accumulate.
    for (const Caso& c : casos) {
        entrada(c.empresa, c.unidade, c.soPrefeitura);
        preparaFiltro();
        EXPECT_EQ(m->FILTRO_EMPRESA, c.filtro);
    }
}

// Only '12.345-x' and '0012345X' share a key. '999' shares BALCO_TCE 11112 with them but not the
// account key, and '0012345' normalizes without the X.
TEST_F(ExportModuleTest, DuplicateAccountsAreListedTogetherUnderTheirKey) {
    inst->execute(
        {"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('12.345-x', '001', '1', 1, '11112')",
         "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('999', '001', '1', 1, '11112')",
         "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('0012345X', '001', '1', 3, '11112')",
         "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, BALCO_TCE) VALUES ('0012345', '001', '1', 3, "
         "'111110100')"});
    preparaFiltro();
    ASSERT_FALSE(m->verificaContas());
    ASSERT_EQ(m->cdsXMLConta->recordCount(), 2);
    // Both listed rows show the key padded to twelve characters and upper-cased: 00000012345X.
    for (m->cdsXMLConta->first(); !m->cdsXMLConta->eof(); m->cdsXMLConta->next())
        EXPECT_EQ(m->cdsXMLConta->fieldByName("sagres").asString(), QStringLiteral("00000012345X"));
    // The report of duplicate accounts goes through the preview hook exactly once.
    m->previewRelContas();
    EXPECT_EQ(previews, 1);
}

// DT_INSERIR is reset to 1 January of the year only when the month is January. February leaves it
// alone, including a re-send mark set after January.
TEST_F(ExportModuleTest, JanuaryStampingTouchesTheFiveTablesOnlyInJanuary) {
    const QStringList tabelas{"DESDIS", "RECDIS", "DESCON", "VINCODIGO", "CONPLA_VOLM"};
    inst->execute(
        {"INSERT INTO DESDIS (FICHA, EMPRESA, DT_INSERIR) VALUES (1, 1, '2021-03-15')",
         "INSERT INTO RECDIS (FICHA, EMPRESA, DT_INSERIR) VALUES (1, 1, '2021-03-15')",
         "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) VALUES ('1', '001', '1', 1, '2021-03-15')",
         "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, DT_INSERIR) VALUES ('1', '1', '2021-03-15')",
         "INSERT INTO CONPLA_VOLM (BALCO, DT_INSERIR) VALUES ('1', '2021-03-15')"});
    // Reads DT_INSERIR from each table in the order of tabelas, taking the first row each query
    // returns.
    const auto datas = [&] {
        QList<QDate> r;
        for (const QString& t : tabelas) r << inst->value("SELECT DT_INSERIR FROM " + t).toDate();
        return r;
    };
    // A February run must leave the 15 March dates unchanged.
    m->defineMes(QStringLiteral("02 - Fevereiro"));
    m->atualizaTabelasDataInserir();
    EXPECT_EQ(datas(), QList<QDate>(5, QDate(2021, 3, 15)));
    // A January run stamps all five tables with 2021-01-01.
    m->defineMes(QStringLiteral("01 - Janeiro"));
    m->atualizaTabelasDataInserir();
    EXPECT_EQ(datas(), QList<QDate>(5, QDate(2021, 1, 1)));
    // A re-send mark set after January survives a February rerun.
    inst->execute({"UPDATE DESDIS SET DT_INSERIR = '2021-02-10'"});
    // After January, the 10 February mark on DESDIS stays through a February run.
    m->defineMes(QStringLiteral("02 - Fevereiro"));
    m->atualizaTabelasDataInserir();
    EXPECT_EQ(inst->value("SELECT DT_INSERIR FROM DESDIS").toDate(), QDate(2021, 2, 10));

    // Every CLASSPI is cleared, then an account with CLASSPI 3 is added.
    inst->execute({"UPDATE DESCON SET CLASSPI = NULL",
                   "INSERT INTO DESCON (CONTA, BANCO, BALCO, CLASSPI) VALUES ('2', '001', '1', '3')"});
    // The cleared account ends with CLASSPI 1, and the account inserted with 3 keeps it.
    m->atualizaDesconCLASSPI();
    EXPECT_EQ(inst->value("SELECT CLASSPI FROM DESCON WHERE CONTA = '1'").toInt(), 1);
    EXPECT_EQ(inst->value("SELECT CLASSPI FROM DESCON WHERE CONTA = '2'").toInt(), 3);
}

TEST_F(ExportModuleTest, ErrorListKeepsOneRowPerSubjectAndKey) {
    // The list lives in its own folder under the root, apart from the working folder.
    const QString pasta = inst->root() + QStringLiteral("lista");
    QDir().mkpath(pasta);
    // Any copy in the root is removed first, so the final check that it does not exist is
    // meaningful.
    QFile::remove(inst->root() + QStringLiteral("LOG_ERROS.XML"));
    // A file that is not a valid list is left in the folder. Recreating the list must replace it:
    // the reloaded list then has no rows.
    QFile velho(pasta + QStringLiteral("/LOG_ERROS.XML"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("old");
    velho.close();
    m->recriaListaErros(pasta);
    ClientDataSet saved;
    saved.loadFromFile(pasta + QStringLiteral("/LOG_ERROS.XML"));
    EXPECT_EQ(saved.recordCount(), 0);

    int aberturas = 0;
    // The callback fires once for each of the two rows added below, not for the call that finds an
    // existing row.
    m->onErroGravado = [&] { ++aberturas; };
    ClientDataSet& l = *m->cdsXML_Erros;
    // The second call differs from the first only by subject case and adds no row, so the first
    // error text is kept. The third call has a blank key, stored as "VÁZIO", and its 300-character
    // texts are cut to 256 for ERRO and 250 for CORRIGIR.
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "01001", "CADASTRO NÃO ENCONTRADO", "INFORME");
    m->GravaErro(l, 2, "unidade orcamentaria", "01001", "OUTRO ERRO", "OUTRA");
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "  ", QString(300, u'x'), QString(300, u's'));
    EXPECT_TRUE(m->ComErro);
    EXPECT_EQ(aberturas, 2);
    ASSERT_EQ(l.recordCount(), 2);
    l.first();
    EXPECT_EQ(l.fieldByName("ERRO").asString(), QStringLiteral("CADASTRO NÃO ENCONTRADO"));
    EXPECT_EQ(l.fieldByName("STATUS").asString(), QStringLiteral("E"));
    l.next();
    EXPECT_EQ(l.fieldByName("ID").asString(), QStringLiteral("VÁZIO"));
    EXPECT_EQ(l.fieldByName("ERRO").asString().size(), 256);
    EXPECT_EQ(l.fieldByName("CORRIGIR").asString().size(), 250);

    // The list keeps answering as its rows stand after changes made around
    // GravaErro: a row removed, a key edited, the list emptied, recreated.
    const auto linhas = [&] { return l.recordCount(); };
    // Subjects compare case-insensitively, but the accented subject is a different subject from
    // "UNIDADE ORCAMENTARIA". E1 therefore adds a third row and E2, differing only by case, adds
    // none.
    m->GravaErro(l, 2, "Unidade Orçamentária", "ação", "E1", "S");
    m->GravaErro(l, 2, "UNIDADE ORÇAMENTÁRIA", "AÇÃO", "E2", "S");
    EXPECT_EQ(linhas(), 3);
    ASSERT_TRUE(l.locate("ERRO", QStringLiteral("E1")));
    l.deleteRecord();
    // After E1's row is deleted, E3 with the same subject and key finds no row and adds one, so
    // the count stays 3.
    m->GravaErro(l, 2, "unidade orçamentária", "Ação", "E3", "S");
    EXPECT_EQ(linhas(), 3);
    ASSERT_TRUE(l.locate("ERRO", QStringLiteral("E3")));
    // The key of E3's row is edited to "OUTRA". E4 with "outra" then finds that row and adds
    // nothing, while E5 with "ação" finds no row left under that key and adds the fourth.
    l.edit();
    l.fieldByName("ID").setValue(QStringLiteral("OUTRA"));
    l.post();
    m->GravaErro(l, 2, "UNIDADE ORÇAMENTÁRIA", "outra", "E4", "S");
    m->GravaErro(l, 2, "UNIDADE ORÇAMENTÁRIA", "ação", "E5", "S");
    EXPECT_EQ(linhas(), 4);
    EXPECT_FALSE(l.locate("ERRO", QStringLiteral("E4")));
    // After the list is emptied, E6 adds one row and E7 lands on it.
    l.emptyDataSet();
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "01001", "E6", "S");
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "01001", "E7", "S");
    EXPECT_EQ(linhas(), 1);
    // Recreating the list drops its rows, so E8 is the single row again.
    m->recriaListaErros(pasta);
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "01001", "E8", "S");
    ASSERT_EQ(linhas(), 1);
    l.first();
    EXPECT_EQ(l.fieldByName("ERRO").asString(), QStringLiteral("E8"));
    m->recriaListaErros(pasta);
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "01001", "CADASTRO NÃO ENCONTRADO", "INFORME");
    m->GravaErro(l, 2, "UNIDADE ORCAMENTARIA", "  ", QString(300, u'x'), QString(300, u's'));

    // Closed, its rows are kept in the folder it was recreated in, not in
    // the working folder.
    m->fechaListaErros();
    // The closed list, reloaded from the folder it was recreated in, holds the two rows written
    // after the last recreation.
    ClientDataSet fechada;
    fechada.loadFromFile(pasta + QStringLiteral("/LOG_ERROS.XML"));
    EXPECT_EQ(fechada.recordCount(), 2);
    EXPECT_FALSE(QFile::exists(inst->root() + QStringLiteral("LOG_ERROS.XML")));
}

// Each case sets entity 1's journal lock, then sets the two flags read by the outcome.
TEST_F(ExportModuleTest, OutcomeAndJournalLock) {
    struct Caso {
        bool comErro, gerou;
        QVariant trava;  // TRAVADIARIO before the outcome
        bool resultado;
        QString mensagem;
        QDate travaDepois;
        QString aviso;
    };
    // The success notice names the month's last day, 31/03/2021.
    const QString aviso = QStringLiteral("Trava Diário adicionada com sucesso! Data('31/03/2021').");
    const QDate fim(2021, 3, 31);
    // A successful run moves a missing, earlier or equal lock to 31 March and sets the notice. A
    // later lock (30 April) is kept with no notice. A run with errors, or with nothing generated,
    // fails and leaves the lock where it was.
    const Caso casos[] = {
        {true, true, QVariant(), false, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!", {}, ""},
        {false, false, QVariant(), false, "Nenhum Arquivo para Ser Exportado!", {}, ""},
        {false, true, QVariant(), true, "Arquivos Gerados Com Sucesso!", fim, aviso},
        {false, true, QDate(2021, 2, 28), true, "Arquivos Gerados Com Sucesso!", fim, aviso},
        {false, true, fim, true, "Arquivos Gerados Com Sucesso!", fim, aviso},
        {false, true, QDate(2021, 4, 30), true, "Arquivos Gerados Com Sucesso!", QDate(2021, 4, 30), ""},
        {true, true, QDate(2021, 2, 28), false, "Arquivos Gerados Com Erro", QDate(2021, 2, 28), ""},
    };
    preparaFiltro();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // A null lock is written as NULL. Any other lock is written as its ISO date on entity 1
        // alone.
        inst->execute({c.trava.isValid() ? "UPDATE TABEMPRESA SET TRAVADIARIO = '" +
                                               c.trava.toDate().toString(Qt::ISODate) + "' WHERE EMPRESA = 1"
                                         : QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL")});
        m->ComErro = c.comErro;
        m->ARQUIVOEXPORTAR = c.gerou;
        EXPECT_EQ(m->GerouArquivos(), c.resultado);
        // The expected text is read from the success message when the outcome is true and from the
        // error message otherwise.
        EXPECT_TRUE((c.resultado ? m->MsgSucesso() : m->MsgErro()).startsWith(c.mensagem));
        EXPECT_EQ(inst->value("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(), c.travaDepois);
        EXPECT_EQ(m->FMsgAux, c.aviso);
        // Entity 3 is in the filter but never gets a lock, in any case.
        EXPECT_EQ(inst->value("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 3").toDate(), QDate());
    }
}

// A generator that cannot write its file fails with the general failure
// message, collected per run.
TEST_F(ExportModuleTest, GeneratorFailureCarriesTheCollectedMessages) {
    // The output path points into a folder that does not exist, so the commitments generator
    // cannot write its file.
    try {
        m->CaminhoTXT = inst->root() + QStringLiteral("pasta_inexistente/000098032021");
        m->Empenhos(*m->cdsXML_Erros, nullptr, nullptr);
        FAIL() << "no failure";
    } catch (const marovia::Error& e) {
        // The failure message starts with the general text followed by "\r\r(" and names the file
        // it could not write.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r(")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Empenhos.txt")));
    }
    // A database error raised inside a generator comes out as a marovia::Error, and its text is
    // added to ErrosGeracao after a \r.
    EXPECT_THROW(m->runGenerator([] { throw marovia::DatabaseError(QStringLiteral("lock conflict")); }),
                 marovia::Error);
    EXPECT_TRUE(m->ErrosGeracao.text().endsWith(QStringLiteral("\rlock conflict")));
    // An exception of another type passes through with its own type.
    EXPECT_THROW(m->runGenerator([] { throw std::logic_error("other"); }), std::logic_error);
    // The monthly file list starts with Orcamento.txt and ends with the
    // ContribuicaoPrevidenciariaSegurado generator.
    EXPECT_EQ(monthlyFiles().front().nome, QStringLiteral("Orcamento.txt"));
    EXPECT_EQ(monthlyFiles().back().gerador, QStringLiteral("ContribuicaoPrevidenciariaSegurado"));
}

// Worked derivations: D_C D, C and anything else give NATUREZA 0, 1 and 2. TIPO A gives S, and
// anything else N. GRUPO O gives 1, C gives 4, and P or NULL gives 3. ESPECIFIC X5 gives 5 and AB
// gives B, while X and NULL give 99.
TEST_F(ExportModuleTest, CourtChartOfAccountsCarriesItsDerivedCodes) {
    inst->execute(
        {"DELETE FROM CONPLA_TCE",
         "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC) VALUES ('1', 'A', 'D', 'A', 'O', 'X5')",
         "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC) VALUES ('2', 'B', 'C', 'S', 'C', 'X')",
         "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC) VALUES ('3', 'C', NULL, NULL, 'P', NULL)",
         "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC) VALUES ('4', 'D', 'X', 'A', NULL, 'AB')"});
    // BALCO: NATUREZA ESCRITURACAO SISTEMA ESPECIFIC
    const QStringList esperado{"1:0S15", "2:1N499", "3:2N399", "4:2S3B"};
    // The loop below starts reading from wherever buscaConplaTce leaves cdsAux, so it relies on
    // the dataset being at its first row.
    m->buscaConplaTce();
    ClientDataSet& c = *m->cdsAux;
    QStringList lido;
    for (; !c.eof(); c.next()) {
        // Fields are trimmed so padded codes compare as written in esperado.
        const auto f = [&](const char* n) { return c.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
        lido << f("BALCO") + u':' + f("NATUREZA") + f("ESCRITURACAO") + f("SISTEMA") + f("ESPECIFIC");
    }
    EXPECT_EQ(lido, esperado);
}

}  // namespace
