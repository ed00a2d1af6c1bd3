// Annex I, the financial balance: the journal rows of each side, the
// commitments to pay of the month, the cash balances and both totals; the
// function kind from the budget tables.
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_I.h"
#include "reports/uFrmAnexo_I.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// March 2021. Journal: revenue 500 (tax) + 300 (transfers) + 100 (capital)
// in the month, a closing entry (IE 36) of 999 that stays out; extra-budget
// receipts 40 (carried-over payables) and 70 (deposits), a deposit payment
// of 20; budget payments 450 (administration); the cash account with 1000
// before the month, +200 -150 in it, +5 by a closing entry, +77 in April.
// Commitments (ficha 1 budget, ficha 2 extra-budget):
//   1  05/03  1000, paid on itself 600 on 20/03
//   2  08/03   500, sub-commitment paid 100 on 25/03
//   3  10/02   800, paid on itself 300 on 15/03
//   4  20/02   400, sub-commitment made 02/03 and paid 250 on 22/03
//   5  01/03  9999 on the extra-budget ficha
// Revenue fichas: 8 of the budget (a capital transfer, 100 on 12/03) and 9
// extra-budget (consignments withheld, 30 on 07/03) whose code is an account
// of the consignments.
QStringList dados() {
    QStringList s{
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, CODLO) VALUES (1, 1, 'N', '04', '01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, CODLO) VALUES (2, 1, 'S', NULL, '01')"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('10', 'SAÚDE')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, DTPAG, VAPAG) "
                       "VALUES (1, 1, '2021-03-05', 1000, 0, '2021-03-20', 600)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (2, 1, '2021-03-08', 500, 1)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, DTPAG, VAPAG) VALUES (2, 1, '2021-03-08', "
                       "'2021-03-25', 100)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, DTPAG, VAPAG) "
                       "VALUES (3, 1, '2021-02-10', 800, 0, '2021-03-15', 300)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (4, 1, '2021-02-20', 400, 1)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, DTPAG, VAPAG) VALUES (4, 1, '2021-03-02', "
                       "'2021-03-22', 250)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (5, 2, '2021-03-01', 9999, 0)"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2188.01.01', 'CONSIGNAÇÕES - INSS')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (8, 1, 'N', '2421.99.0.0')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (9, 1, 'S', '2188.01.01')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 8, '2021-03-12', 100)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 9, '2021-03-07', 30)"),
        // The cash account of the budget kinds, with null debits.
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES ('CX', 1, '000', '311101')"),
        QStringLiteral(
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (1, 'CX', '2021-02-01', NULL, 100)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (2, 'CX', '2021-03-10', NULL, 25)"),
    };
    const char* diario[][5] = {
        {"221101", "0", "500", "2021-03-10", "01"},  {"221107", "0", "300", "2021-03-15", "01"},
        {"221101", "0", "999", "2021-03-31", "36"},  {"221201", "0", "100", "2021-03-20", "01"},
        {"241101", "0", "40", "2021-03-05", "01"},   {"243101", "0", "70", "2021-03-05", "01"},
        {"233101", "20", "0", "2021-03-06", "01"},   {"211104", "450", "0", "2021-03-12", "01"},
        {"251101", "1000", "0", "2021-02-01", "01"}, {"251101", "200", "0", "2021-03-10", "01"},
        {"251101", "0", "150", "2021-03-20", "01"},  {"251101", "5", "0", "2021-03-25", "36"},
        {"251101", "77", "0", "2021-04-02", "01"},
    };
    int id = 0;
    for (const auto& d : diario)
        s << QStringLiteral(
                 "INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA) "
                 "VALUES (%1, '%2', %3, %4, '%5', '%6', 1)")
                 .arg(++id)
                 .arg(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2]),
                      QString::fromLatin1(d[3]), QString::fromLatin1(d[4]));
    return s;
}

class AnexoI : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(dados()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexoI::instalacao_ = nullptr;

// The printed rows of one side: "caption|detail|subtotal|total" with blank
// amounts left empty.
QStringList lado(const marovia::report::Document& doc, const QString& prefixo) {
    QStringList campos;
    for (const char* c : {"Nome", "Valor1", "Valor2", "Valor3"}) campos << prefixo + QString::fromLatin1(c);
    QStringList linhas;
    for (const auto& l : linhasDetalhe(doc, campos)) {
        QStringList partes;
        for (const QString& c : campos) {
            const auto it = l.find(c);
            partes << (it == l.end() ? QString() : it->second);
        }
        linhas << partes.join(u'|');
    }
    return linhas;
}

TEST_F(AnexoI, BudgetKindRowsAndTotals) {
    TFrmAnexo_I f;
    f.DTAINICIO = QStringLiteral("01.03.2021");
    f.DTAFIM = QStringLiteral("31.03.2021");
    f.Tag = 3;
    f.btnprintClick();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    const auto& p = doc.pages[0];
    EXPECT_EQ(p.textOf(QStringLiteral("Titulo")), QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"));
    EXPECT_EQ(p.textOf(QStringLiteral("MesRef")), QStringLiteral("01/03/2021 até 31/03/2021"));
    EXPECT_EQ(p.textOf(QStringLiteral("ppLabel3")), QStringLiteral("R$"));

    const QStringList receitas = lado(doc, QStringLiteral("Receita"));
    const QStringList esperadas{
        QStringLiteral("ORÇAMENTÁRIO|||900,00"),
        QStringLiteral(" Receitas Correntes||800,00|"),
        QStringLiteral("  Receita Tributária|500,00||"),
        QStringLiteral("  Receita de Contribuições|||"),
        QStringLiteral("  Receita Patrimonial|||"),
        QStringLiteral("  Receita Agropecuária|||"),
        QStringLiteral("  Receita Industrial|||"),
        QStringLiteral("  Receita de Serviços|||"),
        QStringLiteral("  Transferências Correntes|300,00||"),
        QStringLiteral("  Outras Receitas Correntes|||"),
        QStringLiteral(" Receita de Capital||100,00|"),
        QStringLiteral(" Deduções da Receita Bruta|||"),
        QStringLiteral("EXTRA-ORÇAMENTÁRIA|||910,00"),
        QStringLiteral(" Restos a Pagar||40,00|"),
        QStringLiteral("  (Contrapartida de despesa|||"),
        QStringLiteral("     a pagar)|||"),
        // Commitments of March (1000 + 500) less what March paid of them (600 + 100).
        QStringLiteral(" Empenhos a Pagar||800,00|"),
        QStringLiteral("  (Contrapartida)|||"),
        QStringLiteral(" Depósitos||70,00|"),
        QStringLiteral(" Outras Operações|||"),
        QStringLiteral("|||"),
        QStringLiteral("SALDO MES ANTERIOR|||1.000,00"),
        QStringLiteral(" Disponível||1.000,00|"),
        QStringLiteral("  Caixa|1.000,00||"),
        QStringLiteral("  Bancos e Correspondentes|||"),
        QStringLiteral("  Vinculado do C/C Bancárias|||"),
        QStringLiteral("  Exatores|||"),
    };
    EXPECT_EQ(receitas, esperadas);

    const QStringList despesas = lado(doc, QStringLiteral("Despesa"));
    ASSERT_EQ(despesas.size(), 1 + 28 + 14);
    EXPECT_EQ(despesas[0], QStringLiteral("ORÇAMENTÁRIO|||450,00"));
    EXPECT_EQ(despesas[4], QStringLiteral(" Administração|450,00||"));
    EXPECT_EQ(despesas[28], QStringLiteral(" Encargos Especiais|||"));
    const QStringList extra = despesas.mid(29);
    EXPECT_EQ(extra, (QStringList{
                         QStringLiteral("EXTRA-ORÇAMENTÁRIA|||570,00"),
                         QStringLiteral(" Restos a Pagar|||"),
                         QStringLiteral("  (Pagamento no Exercício)|||"),
                         // Payments in March of February commitments, the
                         // late sub-commitment's included (300 + 250).
                         QStringLiteral(" Empenhos a Pagar||550,00|"),
                         QStringLiteral("  (Pagamento)|||"),
                         QStringLiteral(" Depósitos||20,00|"),
                         QStringLiteral(" Outras Operações|||"),
                         QStringLiteral("|||"),
                         // The closing entry counts in the cash balance.
                         QStringLiteral("SALDO PARA O MES SEGUINTE|||1.055,00"),
                         QStringLiteral(" Disponível||1.055,00|"),
                         QStringLiteral("  Caixa|1.055,00||"),
                         QStringLiteral("  Bancos e Correspondentes|||"),
                         QStringLiteral("  Vinculado em C/C Bancárias|||"),
                         QStringLiteral("  Exatores|||"),
                     }));
    const auto& ultima = doc.pages.back();
    EXPECT_EQ(ultima.textOf(QStringLiteral("ppLabel14")), QStringLiteral("2.810,00"));
    EXPECT_EQ(ultima.textOf(QStringLiteral("ppLabel15")), QStringLiteral("2.075,00"));
    EXPECT_EQ(ultima.textOf(QStringLiteral("nome3")), QStringLiteral("RUI TESOUREIRO"));
}

TEST_F(AnexoI, WithoutAMonthTheCommitmentsToPayAreZero) {
    TdmAnexo_I m;
    m.DTAINICIO = QStringLiteral("01.03.2021");
    m.DTAFIM = QStringLiteral("31.03.2021");
    m.FormTag = 0;
    m.anexoI_financeiro_orcamentario();
    for (const auto* linhas : {&m.qrReceita, &m.qrDespesa})
        for (const auto& l : *linhas)
            if (l.balco == QLatin1String("242") || l.balco == QLatin1String("232")) {
                EXPECT_TRUE(l.valor[1] == marovia::db::Decimal()) << l.balco.toStdString();
            }
}

TEST_F(AnexoI, FunctionKindFromTheBudgetTablesAndCaptionsFollowTheKind) {
    TFrmAnexo_I f;
    f.DTAINICIO = QStringLiteral("01.03.2021");
    f.DTAFIM = QStringLiteral("31.03.2021");
    f.Tag = 3;
    f.rd->button(1)->setChecked(true);
    f.btnprintClick();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("Titulo")), QStringLiteral("BALANCETE FINANCEIRO POR FUNÇÃO"));
    EXPECT_TRUE(doc.pages[0].itemsNamed(QStringLiteral("ppLabel3")).empty());
    const QStringList despesas = lado(doc, QStringLiteral("Despesa"));
    // Payments of the month on budget fichas: 600 + 100 + 300 + 250.
    EXPECT_EQ(despesas.value(0), QStringLiteral("ORÇAMENTÁRIO|||1.250,00"));
    EXPECT_EQ(despesas.value(1), QStringLiteral("  ADMINISTRAÇÃO||1.250,00|"));
    EXPECT_EQ(despesas.value(2), QStringLiteral("  SAÚDE|||"));
    // Cash with null debits keeps its balance: 100 before March, 125 at its end.
    const QStringList receitas = lado(doc, QStringLiteral("Receita"));
    EXPECT_TRUE(receitas.contains(QStringLiteral("SALDO MES ANTERIOR|||100,00"))) << receitas.join(u'\n').toStdString();
    EXPECT_TRUE(receitas.contains(QStringLiteral("  Caixa||100,00|")));
    EXPECT_TRUE(despesas.contains(QStringLiteral("SALDO MES SEGUINTE|||125,00")));
    EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("ppLabel15")), QStringLiteral("1.375,00"));

    // The budget kind again shows the first "R$" captions.
    instalacao_->previews.clear();
    f.rd->button(0)->setChecked(true);
    f.btnprintClick();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_EQ(instalacao_->previews[0].pages[0].textOf(QStringLiteral("ppLabel7")), QStringLiteral("R$"));
}

// The receipts side of the function and group kinds: the extra-budget
// receipt is counted once, under its own section, though its code begins
// with the digit of capital revenue; so both sides still balance against
// the same receipts.
TEST_F(AnexoI, AnExtraBudgetReceiptIsNoBudgetRevenueWhateverItsCode) {
    for (const char* tipo : {"F", "G"}) {
        SCOPED_TRACE(tipo);
        TdmAnexo_I m;
        m.DTAINICIO = QStringLiteral("01.03.2021");
        m.DTAFIM = QStringLiteral("31.03.2021");
        m.FormTag = 3;
        m.anexoI_financeiro_funcao_ou_grupo(QString::fromLatin1(tipo));
        std::map<QString, QString> linhas;
        for (const auto& l : m.qrReceita)
            if (!l.balco.isEmpty())
                linhas[l.balco] = QStringList{l.valor[0].rescaled(2).toString(), l.valor[1].rescaled(2).toString(),
                                              l.valor[2].rescaled(2).toString()}
                                      .join(u'|');
        EXPECT_EQ(linhas[QStringLiteral("2")], QStringLiteral("0.00|0.00|100.00"));
        EXPECT_EQ(linhas[QStringLiteral("21")], QStringLiteral("0.00|0.00|0.00"));
        EXPECT_EQ(linhas[QStringLiteral("24")], QStringLiteral("0.00|100.00|0.00"));
        EXPECT_EQ(linhas[QStringLiteral("99")], QStringLiteral("0.00|0.00|30.00"));
        EXPECT_EQ(linhas[QStringLiteral("999")], QStringLiteral("0.00|30.00|0.00"));
        // Capital 100, extra-budget 30 and the opening cash of 100.
        EXPECT_EQ(m.TotRec.rescaled(2).toString(), QStringLiteral("230.00"));
    }
}

// The working year's database also holds the commitments of earlier years
// still to pay, dated in those years. March 2021 (ficha 1 budget):
//   10  15/03/2020  999, unpaid: a March, but of the year before
//   11  10/02/2020  700, paid on itself 700 on 18/03/2021
//   12  20/01/2020  300 by sub-commitment, 120 of it paid on 12/03/2021
//   13  05/03/2021  300, unpaid
//   14  10/02/2021   80, paid on itself 50 on 15/03/2021
// and, on the budget line of the carried-over payables (ficha 2, account
// 3211), commitment 15 of 2020 and its cancellation of 40 on 22/03/2021;
// 10 of 2020 sits on ficha 1 and is cancelled by 99 on 25/03/2021. An
// extra-budget ficha of the same function and group (3) pays 60 in March.
// The journal pays the two carried-over payables (700 + 120) as such.
QStringList dadosDeAnosAnteriores() {
    return {
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')"),
        QStringLiteral("INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (3, 'OUTRAS DESPESAS CORRENTES')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, GRUPO, CODLO) VALUES (1, 1, 'N', '04', '3', '01')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, GRUPO, CODLO) VALUES (3, 1, 'S', '04', '3', '01')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, DTPAG, VAPAG) "
                       "VALUES (30, 3, '2021-03-02', 60, 0, '2021-03-09', 60)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, PKEMPA) "
                       "VALUES (17, 1, '2021-03-25', -99, 0, 10)"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (2, 1, 'N', '321101', '01')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (15, 2, '2020-06-01', 500, 0)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, PKEMPA) "
                       "VALUES (16, 2, '2021-03-22', -40, 0, 15)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (10, 1, '2020-03-15', 999, 0)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, DTPAG, VAPAG) "
                       "VALUES (11, 1, '2020-02-10', 700, 0, '2021-03-18', 700)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (12, 1, '2020-01-20', 300, 1)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, DTPAG, VAPAG) VALUES (12, 1, '2020-01-20', "
                       "'2021-03-12', 120)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM) VALUES (13, 1, '2021-03-05', 300, 0)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, SUBEM, DTPAG, VAPAG) "
                       "VALUES (14, 1, '2021-02-10', 80, 0, '2021-03-15', 50)"),
        QStringLiteral("INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA) "
                       "VALUES (1, '231101', 820, 0, '2021-03-18', '01', 1)"),
    };
}

class AnexoIAnosAnteriores : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(dadosDeAnosAnteriores()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexoIAnosAnteriores::instalacao_ = nullptr;

TEST_F(AnexoIAnosAnteriores, CommitmentsToPayAreThoseOfTheMonthOfTheWorkingYear) {
    TdmAnexo_I m;
    m.DTAINICIO = QStringLiteral("01.03.2021");
    m.DTAFIM = QStringLiteral("31.03.2021");
    m.FormTag = 3;
    m.anexoI_financeiro_orcamentario();
    auto valor = [](const std::vector<TdmAnexo_I::Linha>& linhas, const char* balco) {
        for (const auto& l : linhas)
            if (l.balco == QLatin1String(balco)) return l.valor[1].toString();
        return QStringLiteral("sem linha");
    };
    // The commitment of March 2020 stays out: only March 2021's 300 is to pay.
    // The cancellation of a carried-over payable is no commitment of March,
    // on the line of the carried-over payables or on a budget line.
    EXPECT_EQ(valor(m.qrReceita, "242"), QStringLiteral("300.00"));
    // Only the payment of February 2021's commitment is a commitment paid;
    // the payables carried over from 2020 are paid under their own row.
    EXPECT_EQ(valor(m.qrDespesa, "232"), QStringLiteral("50.00"));
    EXPECT_EQ(valor(m.qrDespesa, "231"), QStringLiteral("820.00"));
}

// The function and group kinds: the payments of each function or group are
// those of the budget section above them, so the detail rows add up to it;
// the extra-budget ficha's payment is in its own section.
TEST_F(AnexoIAnosAnteriores, FunctionAndGroupRowsAddUpToTheBudgetSection) {
    for (const char* tipo : {"F", "G"}) {
        SCOPED_TRACE(tipo);
        TdmAnexo_I m;
        m.DTAINICIO = QStringLiteral("01.03.2021");
        m.DTAFIM = QStringLiteral("31.03.2021");
        m.FormTag = 3;
        m.anexoI_financeiro_funcao_ou_grupo(QString::fromLatin1(tipo));
        marovia::db::Decimal secao, detalhe, extra;
        for (const auto& l : m.qrDespesa) {
            if (l.balco == QLatin1String("0000")) secao = l.valor[2];
            if (l.balco.size() > 4 && l.balco.startsWith(QLatin1String("0000"))) detalhe = detalhe + l.valor[1];
            if (l.balco == QLatin1String("99")) extra = l.valor[2];
        }
        EXPECT_EQ(secao.rescaled(2).toString(), QStringLiteral("870.00"));
        EXPECT_EQ(detalhe.rescaled(2).toString(), QStringLiteral("870.00"));
        EXPECT_EQ(extra.rescaled(2).toString(), QStringLiteral("60.00"));
    }
}

}  // namespace
