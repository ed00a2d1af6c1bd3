// The database's own account of the payables, read through the reports that
// print it: what is still to pay at a date, processed and not, and what the
// carried-over payables paid and cancelled in the year (annexes V-A to VI-B),
// and the movements of the annual expense sheet. One small database of 2021
// with a commitment of each shape, for two entities:
//   1  the year's, reinforced (11), partly settled and partly paid
//   2  the year's, settled on itself, unpaid
//   3  the year's, settled on itself and paid on itself on 31/12
//   4  the year's, partly cancelled (14) on 10/12
//   5  of 2020 on a ficha of processed payables, partly paid on 01/12
//   6  of 2020, not processed, settled in June, partly paid, partly
//      cancelled (16)
//   7  of 2020, paid whole on itself on 03/03
//   8  the institute's (type 8), of the year, untouched
//   9  the institute's, of 2020, settled and paid on 01/12, part of both
//      reversed on 20/12
#include "RelatorioFixture.h"

#include "platform/db/Query.h"
#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_TC5B.h"
#include "reports/uDm_Anexo_TC5C.h"
#include "reports/uDm_Anexo_TC5D.h"
#include "reports/uDm_Anexo_TC6.h"
#include "reports/uDm_Anexo_anuais_III.h"

#include <functional>

namespace {

QStringList formas() {
    return {
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 4)"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'INSTITUTO', 8)"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('09', 'PREVIDÊNCIA SOCIAL')"),
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '001', 'R', '13')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR A')"),
        // The year's budget fichas and the extra-budget fichas of the
        // carried-over payables, processed (11) and not (12, 21).
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CFPRO, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
                       "VALUES (10, 1, '04.122.0001.2001', '001', '001', 'N', '339030')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC) "
                       "VALUES (11, 1, '001', '001', 'S', '321101', 'S')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC) "
                       "VALUES (12, 1, '001', '001', 'S', '321102', 'N')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CFPRO, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
                       "VALUES (20, 3, '09.272.0001.2002', '001', '001', 'N', '339030')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC) "
                       "VALUES (21, 3, '001', '001', 'S', '321101', 'N')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM) "
                       "VALUES (1, 10, '1', '2021-11-05', 1000, 1, '001', '001', 'OR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "PKEMPA, REFORCO) VALUES (11, 10, '11', '2021-11-06', 100, 1, '001', '001', 'OR', 1, 'S')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (1, 1, '2021-11-10', 600, '2021-11-20', 400)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "DTLIQ) VALUES (2, 10, '2', '2021-12-02', 500, 1, '001', '001', 'OR', '2021-12-03')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "SUBEM, DTLIQ, DTPAG, VAPAG) "
                       "VALUES (3, 10, '3', '2021-12-01', 300, 1, '001', '001', 'OR', 0, '2021-12-01', "
                       "'2021-12-31', 300)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM) "
                       "VALUES (4, 10, '4', '2021-11-03', 800, 1, '001', '001', 'OR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "PKEMPA) VALUES (14, 10, '14', '2021-12-10', -200, 1, '001', '001', 'OR', 4)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, "
                       "CFPRO_ANT) VALUES (5, 11, '5', '2020-12-15', 1200, 1, '001', '001', '04.122.0001.2001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (5, 1, '2021-12-01', 500)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, "
                       "CFPRO_ANT) VALUES (6, 12, '6', '2020-10-10', 900, 1, '001', '001', '04.122.0001.2001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (6, 1, '2021-06-01', 600, '2021-07-01', 250)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, PKEMPA) "
                       "VALUES (16, 12, '16', '2021-08-01', -100, 1, '001', '001', 6)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, "
                       "CFPRO_ANT, SUBEM, DTLIQ, DTPAG, VAPAG) VALUES (7, 12, '7', '2020-05-05', 400, 1, '001', "
                       "'001', '04.122.0001.2001', 0, '2021-03-03', '2021-03-03', 400)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM) "
                       "VALUES (8, 20, '8', '2021-12-15', 700, 1, '001', '001', 'OR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, "
                       "CFPRO_ANT) VALUES (9, 21, '9', '2020-11-11', 350, 1, '001', '001', '09.272.0001.2002')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (9, 1, '2021-12-01', 150, '2021-12-01', 150)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (9, 2, 1, '2021-12-20', -50, '2021-12-20', -50)"),
    };
}

// The rows of 2021's expense sheet whose commitment number `quais` keeps:
// NEMPG, NUMSUB, the four dates, the amounts of a commitment, a settlement,
// a payment and a cancellation, joined by "|".
QStringList planilhaDoAno(const std::function<bool(const QString&)>& quais) {
    Tdm_Anexo_anuais_III d;
    const int colunas[] = {0, 1, 2, 3, 4, 5, 14, 15, 16, 17};
    QStringList linhas;
    for (const QVariantList& l : d.GERAR_PLANILHA(QDate(2021, 1, 1), QDate(2021, 12, 31))) {
        if (!quais(l[0].toString().trimmed())) continue;
        QStringList partes;
        for (int c : colunas) partes << l[c].toString().trimmed();
        linhas << partes.join(u'|');
    }
    return linhas;
}

class PayablesAtADate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(formas()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    // "PKEMP|VADEM|PROCESSADO|NPROCESSADO" of each row of the procedure.
    static QStringList aPagar(const QDate& data) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(
            QStringLiteral("SELECT PKEMP, VADEM, PROCESSADO, NPROCESSADO FROM CALCULA_APAGAR(:DATA) "
                           "ORDER BY PKEMP"));
        q.setParam(QStringLiteral("DATA"), data);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << QStringList{q.text(QStringLiteral("PKEMP")), q.text(QStringLiteral("VADEM")),
                             q.text(QStringLiteral("PROCESSADO")), q.text(QStringLiteral("NPROCESSADO"))}
                     .join(u'|');
        return r;
    }

    // The detail lines of December's print of an annex, the fields joined.
    template <class Modulo>
    static QStringList dezembro(const QStringList& campos) {
        instalacao_->previews.clear();
        Modulo m;
        m.FormTag = 12;
        m.mes = QStringLiteral("Dezembro");
        m.imprime();
        EXPECT_EQ(instalacao_->previews.size(), 1u);
        return instalacao_->previews.empty() ? QStringList() : linhasComCampos(instalacao_->previews[0], campos);
    }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* PayablesAtADate::instalacao_ = nullptr;

// The state at the end of each day: a payment or a cancellation counts from
// its own day on; a commitment dated before the working year is payable at
// any date, one of the year from its date on, until nothing is left to pay.
TEST_F(PayablesAtADate, WhatIsStillToPayProcessedAndNot) {
    const std::pair<QDate, QStringList> casos[] = {
        // Before the working year (the pre-export unit check's date): the
        // carried-over ones, whole.
        {QDate(2010, 1, 1), {"5|1200|1200|0", "6|900|0|900", "7|400|0|400", "9|350|0|350"}},
        // The start of the year: a processed payable is processed.
        {QDate(2021, 1, 1), {"5|1200|1200|0", "6|900|0|900", "7|400|0|400", "9|350|0|350"}},
        // Paid on itself on 03/03: nothing left from that day on.
        {QDate(2021, 3, 3), {"5|1200|1200|0", "6|900|0|900", "9|350|0|350"}},
        {QDate(2021, 11, 30), {"1|700|200|500", "4|800|0|800", "5|1200|1200|0", "6|550|350|200", "9|350|0|350"}},
        // The payments of the 1st count on the 1st.
        {QDate(2021, 12, 1),
         {"1|700|200|500", "3|300|300|0", "4|800|0|800", "5|700|700|0", "6|550|350|200", "9|200|0|200"}},
        {QDate(2021, 12, 30),
         {"1|700|200|500", "2|500|500|0", "3|300|300|0", "4|600|0|600", "5|700|700|0", "6|550|350|200", "8|700|0|700",
          "9|250|0|250"}},
        // The payment of the month's last day counts in that month.
        {QDate(2021, 12, 31),
         {"1|700|200|500", "2|500|500|0", "4|600|0|600", "5|700|700|0", "6|550|350|200", "8|700|0|700", "9|250|0|250"}},
    };
    for (const auto& [data, linhas] : casos) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(aPagar(data), linhas);
    }
}

// December's annexes: the year's payables of the budget fichas (V-A, the
// institute's in V-B) with the first settlement date of a processed one;
// the carried-over ones still to pay (V-C, V-D); what the carried-over
// ones paid in the year, on sub-commitments and on themselves, less the
// reversals (VI-A), and what was cancelled (VI-B).
TEST_F(PayablesAtADate, DecemberAnnexes) {
    const QStringList apagar{QStringLiteral("NEMPG"), QStringLiteral("DATALIQ"), QStringLiteral("PROCESSADO"),
                             QStringLiteral("NPROCESSADO")};
    EXPECT_EQ(dezembro<TdmAnexo_TC5A>(apagar),
              (QStringList{"4|||600,00", "1|10/11/2021|200,00|500,00", "2|03/12/2021|500,00|", "8|||700,00"}));
    EXPECT_EQ(dezembro<TdmAnexo_TC5B>(apagar), (QStringList{"8|||700,00"}));
    const QStringList anteriores{QStringLiteral("NEMPG"), QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")};
    EXPECT_EQ(dezembro<TdmAnexo_TC5C>(anteriores), (QStringList{"6|350,00|200,00", "5|700,00|", "9||250,00"}));
    EXPECT_EQ(dezembro<TdmAnexo_TC5D>(anteriores), (QStringList{"9||250,00"}));

    const QStringList pagos{QStringLiteral("NEMPG"), QStringLiteral("PAGOPROCESSADO"),
                            QStringLiteral("PAGONAOPROCESSADO")};
    const QStringList cancelados{QStringLiteral("NEMPG"), QStringLiteral("ANULAPROCESSADO"),
                                 QStringLiteral("ANULANAOPROCESSADO")};
    instalacao_->previews.clear();
    TdmAnexo_TC6 a;
    a.FormTag = 12;
    a.mes = QStringLiteral("Dezembro");
    a.imprime6A();
    TdmAnexo_TC6 b;
    b.FormTag = 12;
    b.mes = QStringLiteral("Dezembro");
    b.imprime6B();
    ASSERT_EQ(instalacao_->previews.size(), 2u);
    EXPECT_EQ(linhasComCampos(instalacao_->previews[0], pagos),
              (QStringList{"7||400,00", "6||250,00", "5|500,00|", "9||100,00"}));
    EXPECT_EQ(linhasComCampos(instalacao_->previews[1], cancelados), (QStringList{"7||", "6||100,00", "5||", "9||"}));
}

// The annual expense sheet: one row per movement; a cancellation in the
// columns of a cancellation, with its own date and amount, the commitment's
// columns empty, and the sums the regional tables read as before.
TEST_F(PayablesAtADate, ExpenseSheetMovements) {
    const QStringList linhas = planilhaDoAno([](const QString& nempg) { return nempg == "4" || nempg == "14"; });
    EXPECT_EQ(linhas,
              (QStringList{"14|0||||10/12/2021|0,00|0,00|0,00|-200,00", "4|0|03/11/2021||||800,00|0,00|0,00|0,00"}));

    marovia::db::Query q(dm->Conexao);
    q.setSql(
        QStringLiteral("SELECT SUM(VADEM) AS V, SUM(VALIQ) AS L, SUM(VAPAG) AS P "
                       "FROM CALCULA_SITUACAO('2021-12-31')"));
    q.open();
    EXPECT_EQ(q.text(QStringLiteral("V")) + u'|' + q.text(QStringLiteral("L")) + u'|' + q.text(QStringLiteral("P")),
              QStringLiteral("5950|2500|1950"));
}

// The shapes next to a settlement and a cancellation, on a database of
// their own:
//   31  the year's, settled 600 on 10/11 and paid in two payments (200 on
//       the settlement's row, 300 on a row that is only a payment), 100 of
//       the second reversed on a row of its own
//   32  of 2020, not processed, settled 600 on 01/06, paid 250 on 01/07 and
//       100 on 28/12 on a row that is only a payment, 50 of it reversed
//   33  of 2020, settled and paid in the year, cancelled by 100 (43) on 10/03
//   34  the year's, cancelled in part by 150 (44) on 05/05
QStringList formasVizinhas() {
    return {
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 4)"),
        QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')"),
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, VINCODIGO_TCE) VALUES ('001', '001', 'R', '13')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR A')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CFPRO, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
                       "VALUES (10, 1, '04.122.0001.2001', '001', '001', 'N', '339030')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC) "
                       "VALUES (12, 1, '001', '001', 'S', '321102', 'N')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM) "
                       "VALUES (31, 10, '31', '2021-11-05', 1000, 1, '001', '001', 'OR')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (31, 1, '2021-11-10', 600, '2021-11-20', 200)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTPAG, VAPAG) "
                       "VALUES (31, 2, 1, '2021-12-05', 300)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTPAG, VAPAG) "
                       "VALUES (31, 3, 2, '2021-12-07', -100)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, "
                       "CFPRO_ANT) VALUES (32, 12, '32', '2020-10-10', 900, 1, '001', '001', '04.122.0001.2001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (32, 1, '2021-06-01', 600, '2021-07-01', 250)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTPAG, VAPAG) "
                       "VALUES (32, 2, 1, '2021-12-28', 100)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTPAG, VAPAG) "
                       "VALUES (32, 3, 2, '2021-12-29', -50)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "CFPRO_ANT) VALUES (33, 12, '33', '2020-09-09', 800, 1, '001', '001', 'OR', "
                       "'04.122.0001.2001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (33, 1, '2021-02-01', 700, '2021-02-02', 700)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "PKEMPA) VALUES (43, 12, '43', '2021-03-10', -100, 1, '001', '001', 'OR', 33)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM) "
                       "VALUES (34, 10, '34', '2021-04-01', 500, 1, '001', '001', 'OR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, TPEM, "
                       "PKEMPA) VALUES (44, 10, '44', '2021-05-05', -150, 1, '001', '001', 'OR', 34)"),
    };
}

class PayablesBesideSettlementsAndCancellations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(formasVizinhas()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }

    static QStringList dezembro(const std::function<void(int, const QString&)>& imprime, const QStringList& campos) {
        instalacao_->previews.clear();
        imprime(12, QStringLiteral("Dezembro"));
        EXPECT_EQ(instalacao_->previews.size(), 1u);
        return instalacao_->previews.empty() ? QStringList() : linhasComCampos(instalacao_->previews[0], campos);
    }
    template <class Modulo>
    static void imprime(int mes, const QString& nome) {
        Modulo m;
        m.FormTag = mes;
        m.mes = nome;
        m.imprime();
    }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* PayablesBesideSettlementsAndCancellations::instalacao_ = nullptr;

// The first settlement date is the settlement's, however many rows pay it
// and whether one of them is a reversed payment: rows that are only a
// payment have no settlement date and must not blank it.
TEST_F(PayablesBesideSettlementsAndCancellations, TheFirstSettlementDateIsTheSettlementsWhereverItsPaymentsFall) {
    const QStringList campos{QStringLiteral("NEMPG"), QStringLiteral("DATALIQ"), QStringLiteral("PROCESSADO"),
                             QStringLiteral("NPROCESSADO")};
    EXPECT_EQ(dezembro(imprime<TdmAnexo_TC5A>, campos), (QStringList{"34|||350,00", "31|10/11/2021|200,00|400,00"}));
    EXPECT_EQ(dezembro(imprime<TdmAnexo_TC5C>, campos), (QStringList{"32|01/06/2021|300,00|300,00"}));
    const QStringList pagos{QStringLiteral("NEMPG"), QStringLiteral("DATALIQ"), QStringLiteral("PAGOPROCESSADO"),
                            QStringLiteral("PAGONAOPROCESSADO")};
    const auto vi = [](int mes, const QString& nome) {
        TdmAnexo_TC6 m;
        m.FormTag = mes;
        m.mes = nome;
        m.imprime6A();
    };
    EXPECT_EQ(dezembro(vi, pagos), (QStringList{"33|01/02/2021||700,00", "32|01/06/2021||300,00"}));
}

// A cancellation belongs to the commitment it cancels: the year's expense
// sheet drops a carried-over commitment's cancellation with the rest of that
// commitment's movements, and keeps the year's one with its own number, date
// and amount, so that the year's cancelled total is the year's commitments'.
TEST_F(PayablesBesideSettlementsAndCancellations, TheExpenseSheetKeepsOrDropsACancellationWithItsCommitment) {
    const QStringList linhas = planilhaDoAno([](const QString& nempg) { return nempg != "31"; });
    EXPECT_EQ(linhas,
              (QStringList{"34|0|01/04/2021||||500,00|0,00|0,00|0,00", "44|0||||05/05/2021|0,00|0,00|0,00|-150,00"}));

    // The procedure's row is the cancellation's own, its key too: the sheet
    // finds the commitment it cancels by itself.
    marovia::db::Query q(dm->Conexao);
    q.setSql(
        QStringLiteral("SELECT PKEMP, NEMPG, LANC, DATAE, VADEM, FICHA FROM CALCULA_SITUACAO('2021-12-31') "
                       "WHERE NEMPG = '43'"));
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << QStringList{q.text(QStringLiteral("PKEMP")), q.text(QStringLiteral("NEMPG")),
                         q.text(QStringLiteral("LANC")),  q.text(QStringLiteral("DATAE")),
                         q.text(QStringLiteral("VADEM")), q.text(QStringLiteral("FICHA"))}
                 .join(u'|');
    EXPECT_EQ(r, QStringList{QStringLiteral("43|43|ANULAÇÃO|10/03/2021|-100|12")});
}

}  // namespace
