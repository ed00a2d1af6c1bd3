// Education and health annex: the lines per court code folded from the local
// funding sources, with the health and education totals.
#include "IndexKeptOut.h"
#include "RelatorioFixture.h"

#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "reports/BudgetYear.h"
#include "reports/uDm_Anexo_XVIII.h"

namespace {

QStringList vinculados() {
    return {
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '010', 'FMS SUS A', '212')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '011', 'FMS SUS B', '212')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '020', 'CONVENIO SAUDE', '220')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '030', 'FUNDEB 60', '112')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '031', 'CONV EDUC', '125')"),
        // Revenue of both 212 sources, one on the period's last day; a code
        // outside the prefixes; an entry after the period.
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1.7.1.8.03.1.1', '001', '010')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO, EXTRA) "
                       "VALUES (2, '17180311', '001', '011', 'N')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (3, '9999.00.00', '001', '010')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-03-01', 100)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 2, '2021-03-31', 50)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 3, '2021-03-10', 999)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 1, '2021-04-01', 7)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 2, NULL, 9)"),
        // Expense fichas with a null EXTRA (counted in the SUS lines only)
        // and a negative month of the health agreements.
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (10, '001', '010')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (11, '001', '020')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO, EXTRA) VALUES (12, '001', '020', 'N')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VINGRUPO, VINCODIGO) "
                       "VALUES (1, 10, '2021-03-05', 80, '001', '010')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VINGRUPO, VINCODIGO) "
                       "VALUES (2, 11, '2021-03-05', 30, '001', '020')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VINGRUPO, VINCODIGO) "
                       "VALUES (3, 12, '2021-03-06', -20, '001', '020')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) "
                       "VALUES (1, 1, '2021-03-31', 60, '2021-03-31', 55)"),
    };
}

class AnexoXVIII : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(vinculados()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexoXVIII::instalacao_ = nullptr;

QStringList sequencia(const marovia::report::Document& doc, const QStringList& nomes) {
    QStringList r;
    for (const auto& page : doc.pages) {
        std::map<std::pair<double, double>, QString> ordem;
        for (const auto& item : page.items)
            if (nomes.contains(item.name) && !item.text.trimmed().isEmpty())
                ordem[{item.rect.top(), item.rect.left()}] = item.name + u'=' + item.text.trimmed();
        for (const auto& [pos, t] : ordem) r << t;
    }
    return r;
}

TEST_F(AnexoXVIII, LinesFoldedByCourtCodeWithGroupTotals) {
    TdmAnexo_XVIII x;
    x.DTAINICIO = QStringLiteral("01.03.2021");
    x.DTAFIM = QStringLiteral("31.03.2021");
    x.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const QStringList nomes{QStringLiteral("GRUPO"),
                            QStringLiteral("TIPO"),
                            QStringLiteral("VINCODIGONOMETCE"),
                            QStringLiteral("CodigoRECEITA_TRANSF"),
                            QStringLiteral("VINCODIGONOME"),
                            QStringLiteral("RECEITA_TRANSF"),
                            QStringLiteral("EMPENHADO"),
                            QStringLiteral("LIQUIDADO"),
                            QStringLiteral("PAGO"),
                            QStringLiteral("TotalGrupoNome"),
                            QStringLiteral("GrupoRECEITA_TRANSF"),
                            QStringLiteral("GrupoEMPENHADO")};
    const QStringList esperada{
        QStringLiteral("GRUPO=SAÚDE"), QStringLiteral("TIPO=SUS"),
        // Two local sources of 212 in one line, named after the first.
        QStringLiteral("VINCODIGONOMETCE=Transf. SUS Governos Municipais"),
        QStringLiteral("CodigoRECEITA_TRANSF=150,00"), QStringLiteral("VINCODIGONOME=FMS SUS A"),
        QStringLiteral("RECEITA_TRANSF=150,00"), QStringLiteral("EMPENHADO=80,00"), QStringLiteral("LIQUIDADO=60,00"),
        QStringLiteral("PAGO=55,00"), QStringLiteral("TIPO=CONVÊNIOS"),
        // A null EXTRA does not count here; a negative sum is no subtraction.
        QStringLiteral("VINCODIGONOMETCE=Transf. de Convênios"), QStringLiteral("CodigoRECEITA_TRANSF=0,00"),
        QStringLiteral("VINCODIGONOME=CONVENIO SAUDE"), QStringLiteral("RECEITA_TRANSF=0,00"),
        QStringLiteral("EMPENHADO=0,00"), QStringLiteral("LIQUIDADO=0,00"), QStringLiteral("PAGO=0,00"),
        QStringLiteral("TotalGrupoNome=TOTAL DE RECURSOS VINCULADOS À SAÚDE"),
        QStringLiteral("GrupoRECEITA_TRANSF=150,00"), QStringLiteral("GrupoEMPENHADO=80,00"),
        // Education on its own page, its agreements line apart from health's.
        QStringLiteral("GRUPO=EDUCAÇÃO"), QStringLiteral("TIPO=FNDE"),
        QStringLiteral("VINCODIGONOMETCE=Transf. Fundeb 60%"), QStringLiteral("CodigoRECEITA_TRANSF=0,00"),
        QStringLiteral("VINCODIGONOME=FUNDEB 60"), QStringLiteral("RECEITA_TRANSF=0,00"),
        QStringLiteral("EMPENHADO=0,00"), QStringLiteral("LIQUIDADO=0,00"), QStringLiteral("PAGO=0,00"),
        QStringLiteral("TIPO=CONVÊNIOS"), QStringLiteral("VINCODIGONOMETCE=Transf. de Convênios"),
        QStringLiteral("CodigoRECEITA_TRANSF=0,00"), QStringLiteral("VINCODIGONOME=CONV EDUC"),
        QStringLiteral("RECEITA_TRANSF=0,00"), QStringLiteral("EMPENHADO=0,00"), QStringLiteral("LIQUIDADO=0,00"),
        QStringLiteral("PAGO=0,00"), QStringLiteral("TotalGrupoNome=TOTAL DE RECURSOS VINCULADOS À EDUCAÇÃO"),
        QStringLiteral("GrupoRECEITA_TRANSF=0,00"), QStringLiteral("GrupoEMPENHADO=0,00")};
    EXPECT_EQ(sequencia(instalacao_->previews[0], nomes), esperada);
}

TEST_F(AnexoXVIII, AFoldingErrorIsReportedAndStopsTheFold) {
    TdmAnexo_XVIII x;
    marovia::report::RowSet linhas({{QStringLiteral("TIPO")},
                                    {QStringLiteral("ID")},
                                    {QStringLiteral("VINCODIGO_TCE")},
                                    {QStringLiteral("VINCODIGONOMETCE")},
                                    {QStringLiteral("VINGRUPO")},
                                    {QStringLiteral("VINCODIGO")},
                                    {QStringLiteral("VINCODIGONOME")},
                                    {QStringLiteral("RECEITA_TRANSF")},
                                    {QStringLiteral("EMPENHADO")},
                                    {QStringLiteral("LIQUIDADO")},
                                    {QStringLiteral("PAGO")}});
    linhas.addRow({QStringLiteral("SUS"), QStringLiteral("1"), QStringLiteral("212"), QStringLiteral("A")});
    linhas.addRow({QStringLiteral("SUS"), QStringLiteral("x"), QStringLiteral("212"), QStringLiteral("B")});
    const auto r = x.GravarRegistrosAnexoXVIII(QStringLiteral("SAÚDE"), linhas);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Erro gravando registros do Anxo XVIII \r\r(")))
        << r.mensagem.toStdString();
}

// The paid column takes both kinds of payment of the period (a
// sub-commitment's, and a commitment with no sub-commitments paid on itself),
// both bounds of the period included, each payment row once even where two
// rows carry the same amount, and nothing outside the period or unpaid.
QStringList pagamentos() {
    return {
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '010', 'FMS SUS', '212')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '030', 'FUNDEB 60', '112')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (10, '001', '010')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (30, '001', '030')"),
        // 212: a commitment with sub-commitments, whose own payment columns
        // are not read: a sub-commitment paid on the period's last day counts,
        // one paid the day after does not.
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM, DTPAG, VAPAG) "
                       "VALUES (1, 10, '001', '010', 2, '2021-03-15', 999)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (1, 1, '2021-03-31', 55)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (1, 2, '2021-04-01', 300)"),
        // 212: commitments paid on themselves, on the first day (counted),
        // the day before, and never.
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM, DTPAG, VAPAG) "
                       "VALUES (2, 10, '001', '010', 0, '2021-03-01', 40)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM, DTPAG, VAPAG) "
                       "VALUES (3, 10, '001', '010', 0, '2021-02-28', 700)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM, DTPAG, VAPAG) "
                       "VALUES (4, 10, '001', '010', 0, NULL, 600)"),
        // 212: a sub-commitment row of the commitment paid on itself, the same
        // day and amount: both rows count.
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (2, 0, '2021-03-01', 40)"),
        // 112: sub-commitments paid in the period (one a reversal), one
        // unpaid; a commitment paid on itself on the last day.
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM) VALUES (5, 30, '001', '030', 3)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (5, 1, '2021-03-10', 12.50)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (5, 2, '2021-03-11', -2.50)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (5, 3, NULL, 80)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO, SUBEM, DTPAG, VAPAG) "
                       "VALUES (6, 30, '001', '030', 0, '2021-03-31', 25)"),
    };
}

// Each ficha's receipts are read by the ficha with the date kept out of the
// index (not the period's range again for every ficha): every line of every
// command is the line of the date compared as it stands.
TEST_F(AnexoXVIII, ReceiptsWithTheDateKeptOutOfTheIndexGiveTheSameLines) {
    const QList<QPair<QString, QVariant>> periodo{{QStringLiteral("INI"), QDate(2021, 3, 1)},
                                                  {QStringLiteral("FIM"), QDate(2021, 3, 31)}};
    QStringList todas;
    for (const QString& comando : TdmAnexo_XVIII::Comandos()) {
        ASSERT_TRUE(comando.contains(testsupport::columnKeptOut()));
        todas << testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, {comando, periodo});
    }
    // Both SUS sources with their receipts of the period's first and last
    // days, without those after it or undated.
    const QString texto = todas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("|FMS SUS A|100.00|"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("|FMS SUS B|50.00|"))) << texto.toStdString();
}

TEST(AnexoXVIIIPago, BothKindsOfPaymentOfThePeriodEachCountedOnce) {
    RelatorioInstallation instalacao(pagamentos());
    const QStringList comandos = TdmAnexo_XVIII::Comandos();
    struct Caso {
        int comando;
        const char* codigo;
        const char* pago;
    };
    const Caso casos[] = {
        {0, "212", "135.00"},  // 55 + 40 + 40
        {3, "112", "35.00"},   // 12.50 - 2.50 + 25
    };
    for (const Caso& c : casos) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(comandos[c.comando]);
        q.setParam(QStringLiteral("INI"), QDate(2021, 3, 1));
        q.setParam(QStringLiteral("FIM"), QDate(2021, 3, 31));
        for (const auto& [nome, valor] : BudgetYear(2021).parameters()) q.setParam(nome, valor);
        QStringList achados;
        for (q.open(); !q.eof(); q.next())
            if (q.text(QStringLiteral("VINCODIGO_TCE")) == QLatin1String(c.codigo))
                achados << marovia::db::Decimal::fromVariant(q.value(QStringLiteral("PAGO")), 2).toString();
        EXPECT_EQ(achados, QStringList{QString::fromLatin1(c.pago)}) << c.codigo;
    }
}

}  // namespace
