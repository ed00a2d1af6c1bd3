// The year's budget execution in a 2021 database that also holds payables
// carried over from 2020, in the two shapes such fichas take: a budget ficha
// of account 3211 with a classification the reports list, and an
// extra-budget ficha of account 3211 without one. Each has commitments of
// 2020 (one of them dated in February, the month the reports are asked for),
// a 2021 cancellation of one of them and 2021 settlements and payments. Beside
// them a budget ficha with this year's commitment and payment, and a pension
// ficha with a commitment of each year. Only the year's own rows count, but
// for education and health's settled and paid, which are the period's.
#include "RelatorioFixture.h"

#include "reports/f_impAnexo10.h"
#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_TC17.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_XI.h"
#include "reports/uDm_Anexo_XIV.h"
#include "reports/uDm_Anexo_XVIII.h"
#include "reports/uDm_FunPrev_I.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>

namespace {

QStringList exercicioComRestos() {
    QStringList s{
        QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('1', 'EXECUTIVO')"),
        QStringLiteral("INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '1', 'GABINETE')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE DO PREFEITO')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11', 'VENCIMENTOS')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.05', 'OUTROS BENEFÍCIOS')"),
        QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO')"),
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) "
                       "VALUES ('001', '010', 'FMS SUS', '212')"),
    };
    // ficha, classification, category, allocation, extra, account, credit type, kind
    const char* fichas[][8] = {
        // This year's budget.
        {"1", "'04.122.0001.2001.0000'", "'3.1.90.11'", "1000", "N", "331901", "OR", "NULL"},
        // Carried over on a budget ficha the reports list.
        {"2", "'10.301.0001.2001.0000'", "'3.1.90.11'", "0", "N", "321101", "OR", "NULL"},
        // Carried over on an extra-budget ficha without classification.
        {"3", "NULL", "NULL", "0", "S", "321110", "OR", "NULL"},
        // The pension fund's.
        {"4", "NULL", "'3.1.90.05'", "100", "N", "331905", "OR", "'PR'"},
    };
    for (const auto& f : fichas)
        s << QStringLiteral(
                 "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, CFPRO, CATEC, DOTAC, EXTRA, BALCO, "
                 "CREDITO, TIPO, PROJATIV, VINGRUPO, VINCODIGO) VALUES (%1, 1, '1', '01', '001', '01001', %2, %3, %4, "
                 "'%5', '%6', '%7', %8, '2001', '001', '010')")
                 .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                      QString::fromLatin1(f[3]), QString::fromLatin1(f[4]), QString::fromLatin1(f[5]),
                      QString::fromLatin1(f[6]), QString::fromLatin1(f[7]));
    // pkemp, ficha, date, amount, category, split, cancels, paid on, paid, liquidated on
    const char* empenhos[][10] = {
        {"10", "1", "2021-02-10", "400", "3.1.90.11", "0", "NULL", "'2021-02-26'", "150", "NULL"},
        {"20", "2", "2020-11-10", "800", "3.1.90.11", "1", "NULL", "NULL", "NULL", "NULL"},
        {"21", "2", "2020-02-20", "100", "3.1.90.11", "0", "NULL", "'2021-02-15'", "100", "'2021-02-15'"},
        {"22", "2", "2021-03-09", "-50", "3.1.90.11", "0", "20", "NULL", "NULL", "NULL"},
        {"30", "3", "2020-02-05", "300", "3.1.90.11", "0", "NULL", "'2021-02-25'", "300", "NULL"},
        {"31", "3", "2020-06-01", "200", "3.1.90.11", "0", "NULL", "NULL", "NULL", "NULL"},
        {"32", "3", "2021-02-10", "-30", "3.1.90.11", "0", "31", "NULL", "NULL", "NULL"},
        {"40", "4", "2020-12-15", "500", "3.1.90.05", "0", "NULL", "NULL", "NULL", "NULL"},
        {"41", "4", "2021-01-20", "7", "3.1.90.05", "0", "NULL", "NULL", "NULL", "NULL"},
    };
    for (const auto& e : empenhos)
        s << QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CATEC, SUBEM, PKEMPA, DTPAG, VAPAG, DTLIQ, "
                 "VINGRUPO, VINCODIGO) VALUES (%1, %2, '%1', '%3', %4, '%5', %6, %7, %8, %9, %10, '001', '010')")
                 .arg(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]),
                      QString::fromLatin1(e[3]), QString::fromLatin1(e[4]), QString::fromLatin1(e[5]),
                      QString::fromLatin1(e[6]), QString::fromLatin1(e[7]), QString::fromLatin1(e[8]))
                 .arg(QString::fromLatin1(e[9]));
    // The November 2020 commitment settled and paid in February 2021.
    s << QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DTPAG, VAPAG) VALUES (20, 1, '2021-02-12', 300, "
        "'2021-02-20', 300)");
    return s;
}

class ExecucaoDoExercicio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(exercicioComRestos()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    const marovia::report::Document& documento() {
        EXPECT_EQ(instalacao_->previews.size(), 1u);
        return instalacao_->previews.at(0);
    }

    // Annex IX up to 31 March.
    static void imprimeAnexoIX() {
        TdmAnexo_IX ix;
        ix.DTAINICIO = QStringLiteral("01.03.2021");
        ix.DTAFIM = QStringLiteral("31.03.2021");
        ix.mes = QStringLiteral("Março");
        ix.imprime();
    }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* ExecucaoDoExercicio::instalacao_ = nullptr;

// February of a month annex: the lines of the fields given.
template <class Anexo>
QStringList fevereiro(RelatorioInstallation& instalacao, const QStringList& campos) {
    instalacao.previews.clear();
    Anexo anexo;
    anexo.FormTag = 2;
    anexo.mes = QStringLiteral("Fevereiro");
    anexo.imprime();
    EXPECT_EQ(instalacao.previews.size(), 1u);
    return instalacao.previews.empty() ? QStringList() : linhasComCampos(instalacao.previews[0], campos);
}

// February: the 2020 commitment of February, the payments and the
// settlement of carried-over payables in February 2021 count nowhere.
TEST_F(ExecucaoDoExercicio, FebruaryOfTheMonthAnnexesIsFebruaryOfTheYear) {
    // By unit and category: the pension fund's, then this year's with the
    // carried-over ficha's (which adds nothing); the payments on a second line.
    EXPECT_EQ(fevereiro<TdmAnexo_V>(*instalacao_,
                                    {QStringLiteral("CATEC"), QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"),
                                     QStringLiteral("EmpAcu"), QStringLiteral("SaldoDisponivel"),
                                     QStringLiteral("PagosMes"), QStringLiteral("PagosAcu")}),
              (QStringList{QStringLiteral("3.1.90.05|100,00||7,00|93,00||"),
                           QStringLiteral("3.1.90.11|1.000,00|400,00|400,00|600,00||"),
                           QStringLiteral("|||||150,00|150,00")}));
    // This year's ficha, then the carried-over one: committed, liquidated,
    // annulled, paid and to pay in the month.
    EXPECT_EQ(
        fevereiro<TdmAnexo_VI>(*instalacao_,
                               {QStringLiteral("EmpMes"), QStringLiteral("LiquidadoMes"), QStringLiteral("EmpAnuMes"),
                                QStringLiteral("PagosMes"), QStringLiteral("RestosPagar")}),
        (QStringList{QStringLiteral("400,00|0,00|0,00|150,00|0,00"), QStringLiteral("0,00|0,00|0,00|0,00|0,00")}));
    EXPECT_EQ(fevereiro<TdmAnexo_XI>(*instalacao_, {QStringLiteral("CATEC"), QStringLiteral("EmpMes"),
                                                    QStringLiteral("EmpAcu"), QStringLiteral("PagosMes"),
                                                    QStringLiteral("PagosAcu"), QStringLiteral("RestosPagar")}),
              (QStringList{QStringLiteral("3.1.90.11|400,00|400,00|150,00|150,00|250,00"),
                           QStringLiteral("3.1.90.11|0,00|0,00|0,00|0,00|0,00")}));
    // The personnel expense of the body: the pension fund's January 7,00 up
    // to the month.
    EXPECT_EQ(fevereiro<TdmAnexo_XIV>(
                  *instalacao_, {QStringLiteral("ORGAO"), QStringLiteral("EMP_NO_MES"), QStringLiteral("EMP_ATE_MES"),
                                 QStringLiteral("PAG_NO_MES"), QStringLiteral("PAG_ATE_MES")}),
              QStringList{QStringLiteral("101|400,00|407,00|150,00|150,00")});
}

// Up to 31 March: the carried-over line realizes nothing (neither its 2020
// commitments nor their March cancellation); this year's 400,00 is all that
// was realized against the 1.000,00 authorized.
TEST_F(ExecucaoDoExercicio, AnnexIXRealizesOnlyTheYearsCommitments) {
    imprimeAnexoIX();
    const auto& doc = documento();
    EXPECT_EQ(
        linhasComCampos(doc, {QStringLiteral("CFPRO"), QStringLiteral("CATEC"), QStringLiteral("Total"),
                              QStringLiteral("Realizada"), QStringLiteral("Diferenca")}),
        (QStringList{QStringLiteral("04.122.0001.2001.0000||||"), QStringLiteral("|3.1.90.11|1.000,00|400,00|600,00"),
                     QStringLiteral("10.301.0001.2001.0000||||"), QStringLiteral("|3.1.90.11|||")}));
    EXPECT_EQ(linhasComCampos(doc, {QStringLiteral("GeralTotal"), QStringLiteral("GeralRealizada")}),
              QStringList{QStringLiteral("1.000,00|400,00")});
}

// The functional code is printed whole, in its bold font, and its title
// starts after it.
TEST_F(ExecucaoDoExercicio, AnnexIXFunctionalCodeIsNotCutNorRunIntoItsTitle) {
    imprimeAnexoIX();
    const marovia::report::Page& page = documento().pages.at(0);
    const auto codigos = page.itemsNamed(QStringLiteral("CFPRO"));
    const auto titulos = page.itemsNamed(QStringLiteral("ppVariable1"));
    ASSERT_EQ(codigos.size(), 2u);
    ASSERT_EQ(titulos.size(), 2u);
    // Measured as the report engine measures text: at 1200 dpi.
    QImage dispositivo(1, 1, QImage::Format_Mono);
    dispositivo.setDotsPerMeterX(47244);
    dispositivo.setDotsPerMeterY(47244);
    for (size_t i = 0; i < codigos.size(); ++i) {
        const marovia::report::PageItem& codigo = *codigos[i];
        SCOPED_TRACE(codigo.text.toStdString());
        QFont fonte(codigo.font.family);
        fonte.setPointSizeF(codigo.font.pointSize);
        fonte.setBold(codigo.font.bold);
        const double largura = QFontMetricsF(fonte, &dispositivo).horizontalAdvance(codigo.text) * 25.4 / 1200.0;
        EXPECT_TRUE(codigo.font.bold);
        EXPECT_EQ(codigo.text.size(), 21);
        EXPECT_LE(largura, codigo.rect.width());
        EXPECT_LE(codigo.rect.right(), titulos[i]->rect.left());
    }
}

// The credit types up to March: the carried-over budget ficha (no initial
// allocation, supplementary credit) commits, liquidates and pays nothing of
// this year's budget.
TEST_F(ExecucaoDoExercicio, CreditTypesCountOnlyTheYearsExecution) {
    TdmAnexo_TC17 tc17;
    tc17.FormTag = 3;
    tc17.mes = QStringLiteral("Março");
    tc17.imprime();
    QStringList tipos;
    for (const QString& l : linhasComCampos(documento(), {QStringLiteral("TIPO"), QStringLiteral("EMPENHADO"),
                                                          QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")}))
        tipos << l.section(u'|', 0, 0).trimmed() + u'|' + l.section(u'|', 1);
    EXPECT_EQ(tipos.mid(0, 2), (QStringList{QStringLiteral("Inicial|407,00|0,00|150,00"),
                                            QStringLiteral("Suplementares|0,00|0,00|0,00")}));
}

// Education and health from February to March: committed is this year's
// 400,00 alone (the March cancellation of a 2020 commitment is no commitment
// of the period); settled and paid are what the period settled and paid, the
// carried-over payables' included: this year's payment of 150,00, the 2020
// February commitment settled and paid on itself (100,00) and the November
// one through its sub-commitment (300,00). The extra-budget ficha's are not
// the funds'.
TEST_F(ExecucaoDoExercicio, EducationAndHealthCommitsTheYearsAndSettlesAndPaysThePeriods) {
    TdmAnexo_XVIII x;
    x.DTAINICIO = QStringLiteral("01.02.2021");
    x.DTAFIM = QStringLiteral("31.03.2021");
    x.imprime();
    EXPECT_EQ(linhasComCampos(documento(), {QStringLiteral("VINCODIGONOME"), QStringLiteral("EMPENHADO"),
                                            QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")}),
              QStringList{QStringLiteral("FMS SUS|400,00|400,00|550,00")});
}

// The pension fund's expense up to March: the 2020 commitment of 500,00 is
// no expense of 2021.
TEST_F(ExecucaoDoExercicio, PensionFundCountsTheYearsCommitments) {
    TdmFunPrev_I f;
    f.DTAINICIO = QStringLiteral("01.03.2021");
    f.DTAFIM = QStringLiteral("31.03.2021");
    f.imprime();
    const QStringList l =
        linhasComCampos(documento(), {QStringLiteral("CONTA"), QStringLiteral("VALMES"), QStringLiteral("VALACU")});
    EXPECT_TRUE(l.contains(QStringLiteral("3.1.90.05|0,00|7,00"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("3.1.00.00|0,00|7,00"))) << l.join(u'\n').toStdString();
}

// The personnel report's months: the working year's February and March hold
// only 2021's rows, and the previous year's database (which carries a 2019
// payable of its own) only 2020's.
TEST_F(ExecucaoDoExercicio, PersonnelMonthsHoldOnlyEachDatabasesYear) {
    const QString anterior = instalacao_->anoAnterior(
        {QStringLiteral("DELETE FROM DESSUB"), QStringLiteral("DELETE FROM DESPES"),
         QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (1, 1, '3.1.90.11.01', "
                        "'2020-05-10', 400)"),
         QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (2, 3, '3.1.90.11.01', "
                        "'2019-05-20', 250)")});
    TImpAnexo10 f;
    f.COMBOMES = QStringLiteral("03 - Março");
    f.btncalculaClick();
    // May 2020, February and March 2021 of the active staff's expense.
    QStringList ativo;
    for (const auto& l : linhasDetalhe(documento(), {QStringLiteral("NOME"), QStringLiteral("CMes10"),
                                                     QStringLiteral("CMes1"), QStringLiteral("CMes")}))
        if (l.count(QStringLiteral("NOME")) &&
            l.at(QStringLiteral("NOME")).trimmed() == QLatin1String("Despesas com Pessoal Ativo"))
            for (const char* c : {"CMes10", "CMes1", "CMes"})
                if (l.count(QString::fromLatin1(c)))
                    ativo << QString::fromLatin1(c) + u'=' + l.at(QString::fromLatin1(c));
    EXPECT_EQ(ativo, (QStringList{QStringLiteral("CMes10=400,00"), QStringLiteral("CMes1=400,00"),
                                  QStringLiteral("CMes=0,00")}));
    dm->ConexaoAnt->close();
    QFile::remove(anterior);
}

}  // namespace
