// The report statements that keep a column out of the index by comparing it
// as an expression, so that a range of the date index is not read again for
// every ficha: their rows are the very rows of the column compared as it
// stands, with rows on the period's first and last days, just outside it and
// undated. March 2021.
#include "IndexKeptOut.h"
#include "RelatorioFixture.h"

#include "reports/Anexo_EXTRA.h"
#include "reports/uDm_Anexo_ANUAIS.h"
#include "reports/uDm_Anexo_I.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScopeGuard>

namespace {

// Budget ficha 1, extra-budget ficha 2 and carried-over payables' ficha 3,
// each with commitments up to and past the end of March and an undated one;
// extra-budget revenue fichas 8 and 9 with receipts on the month's first and
// last days, 18 and 19 with receipts just outside it, 20 with an undated one;
// budget revenue ficha 30 with one receipt of each of those dates.
QStringList dados() {
    QStringList s{
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (5, 'PAPELARIA', '123.456.789-09')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (1, 1, 'N', '333903', '01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (2, 1, 'S', '218801', '01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (3, 1, 'S', '321101', '01')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2188.01.01', 'CONSIGNAÇÕES')"),
    };
    const char* datas[] = {"'2020-12-31'", "'2021-03-01'", "'2021-03-31'", "'2021-04-01'", "NULL"};
    int pkemp = 0;
    for (int ficha = 1; ficha <= 3; ++ficha)
        for (const char* data : datas)
            s << QStringLiteral(
                     "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CATEC) "
                     "VALUES (%1, %2, '%1', %3, 10, 5, '3')")
                     .arg(++pkemp)
                     .arg(ficha)
                     .arg(QString::fromLatin1(data));
    const std::pair<int, const char*> receitas[] = {
        {8, "'2021-03-01'"}, {9, "'2021-03-31'"}, {18, "'2021-02-28'"}, {19, "'2021-04-01'"}, {20, "NULL"}};
    int id = 0;
    for (const auto& [ficha, data] : receitas) {
        s << QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (%1, 1, 'S', '2188.01.01')")
                 .arg(ficha);
        s << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, %2, %3, 25)")
                 .arg(++id)
                 .arg(ficha)
                 .arg(QString::fromLatin1(data));
    }
    s << QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (30, 1, 'N', '1112.50.01')");
    for (const auto& [ficha, data] : receitas)
        s << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, 30, %2, %3)")
                 .arg(++id)
                 .arg(QString::fromLatin1(data))
                 .arg(ficha);
    return s;
}

class DatasForaDoIndice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(dados()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    // Each recorded statement that keeps a column out against the same text
    // with the column compared as it stands; the rows of those whose text
    // holds `marca`.
    static QStringList mesmasLinhas(const testsupport::StatementLog& log, const QString& marca) {
        QStringList linhas;
        const auto mantidas = log.keepingColumnsOut();
        EXPECT_FALSE(mantidas.isEmpty());
        for (const auto& s : mantidas) {
            const QStringList achadas = testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, s);
            if (s.sql.contains(marca, Qt::CaseInsensitive)) linhas << achadas;
        }
        return linhas;
    }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* DatasForaDoIndice::instalacao_ = nullptr;

// Annex I by function lists the extra-budget revenue fichas with receipts in
// the period, 8 and 9, and sums the budget receipts of the period: 8 + 9 of
// ficha 30.
TEST_F(DatasForaDoIndice, AnnexIRevenueOfThePeriod) {
    testsupport::StatementLog log;
    TdmAnexo_I m;
    m.DTAINICIO = QStringLiteral("01.03.2021");
    m.DTAFIM = QStringLiteral("31.03.2021");
    m.FormTag = 3;
    m.anexoI_financeiro_funcao_ou_grupo(QStringLiteral("F"));
    log.stop();
    EXPECT_EQ(mesmasLinhas(log, QStringLiteral("select distinct recdis.ficha")).size(), 2);
    EXPECT_TRUE(mesmasLinhas(log, QStringLiteral("sum(varec)")).contains(QStringLiteral("17.00")));
}

// The regional commitments and the annual commitments sheet look each
// commitment up among those dated up to the period's end: in every kind, the
// two of each ficha dated in 2020 and on 1 and 31 March.
TEST_F(DatasForaDoIndice, CommitmentLookupsOfEveryKind) {
    for (int tipo = 0; tipo < 3; ++tipo) {
        SCOPED_TRACE(tipo);
        testsupport::StatementLog log;
        TFRMANEXO_EXTRA e;
        e.Tag = 3;
        e.mesTexto = QStringLiteral("03 - Março");
        e.rd->button(tipo)->setChecked(true);
        e.BTNIMPRIMEClick();
        log.stop();
        EXPECT_EQ(mesmasLinhas(log, QStringLiteral("DESPES.DATAE")).size(), 3);
    }
    for (int tipo = 0; tipo < 4; ++tipo) {
        SCOPED_TRACE(tipo);
        testsupport::StatementLog log;
        TdmAnexo_ANUAIS m;
        m.preparaDadosPlanilha(tipo == 3 ? QStringLiteral("3") : QString(), tipo, QDate(2021, 3, 31),
                               QDate(2021, 1, 1));
        log.stop();
        EXPECT_EQ(mesmasLinhas(log, QStringLiteral("DESPES.DATAE")).size(), tipo == 3 ? 9 : 3);
    }
}

// The carried-over commitments' payments and annulled payments up to a date
// read each commitment's instalments by its key alone, the paid date kept
// out of the index; they are the very rows of the same procedure with the
// paid date compared as it stands: instalments paid the day before, on and
// after the date or undated, a payment annulled on the date, and an
// annulment of a commitment of the year, which is no carried-over one. The
// carried-over commitments are the three dated in 2020.
TEST_F(DatasForaDoIndice, CarriedOverPaymentsAtADateAreThoseOfThePaidDateComparedAsItStands) {
    instalacao_->execute({
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (11, 1, '2021-02-28', 100)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (11, 2, '2021-03-01', 40)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (11, 3, '2021-03-01', -15)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (11, 4, '2021-03-02', 1000)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (11, 5, NULL, 1000)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (12, 1, '2021-03-31', -20)"),
    });
    const auto semParcelas =
        qScopeGuard([] { instalacao_->execute({QStringLiteral("DELETE FROM DESSUB WHERE PKEMP IN (11, 12)")}); });
    const QString corpo = instalacao_
                              ->value(QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                                                     "WHERE RDB$PROCEDURE_NAME = 'CALCULA_SITUACAO_COM_ANULACAO'"))
                              .toString();
    ASSERT_TRUE(corpo.contains(testsupport::columnKeptOut())) << corpo.toStdString();
    instalacao_->execute(
        {QStringLiteral("CREATE PROCEDURE SITUACAO_INDEXADA (DATA DATE) RETURNS (FICHA INTEGER, PKEMP INTEGER, "
                        "CODIF INTEGER, VAPAG NUMERIC(15,2), VAPAGANULA NUMERIC(15,2), VADEMANULA NUMERIC(15,2)) "
                        "AS ") +
         testsupport::withColumnsIndexed(corpo)});
    const auto semGemeo =
        qScopeGuard([] { instalacao_->execute({QStringLiteral("DROP PROCEDURE SITUACAO_INDEXADA")}); });
    // Commitment 11 at each date, as paid and annulled up to it.
    const std::pair<const char*, const char*> datas[] = {{"2021-02-27", "3|11|5|0.00|0.00|0.00"},
                                                         {"2021-03-01", "3|11|5|140.00|-15.00|0.00"},
                                                         {"2021-12-31", "3|11|5|1140.00|-15.00|0.00"}};
    for (const auto& [data, linha] : datas) {
        SCOPED_TRACE(data);
        const QList<QPair<QString, QVariant>> params{{QStringLiteral("DATA"), QDate::fromString(data, Qt::ISODate)}};
        const QStringList rows = testsupport::rowsOf(
            *dm->Conexao, QStringLiteral("SELECT * FROM CALCULA_SITUACAO_COM_ANULACAO(:DATA)"), params);
        EXPECT_EQ(rows.size(), 3);
        EXPECT_TRUE(rows.contains(QString::fromLatin1(linha))) << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows,
                  testsupport::rowsOf(*dm->Conexao, QStringLiteral("SELECT * FROM SITUACAO_INDEXADA(:DATA)"), params));
    }
}

}  // namespace
