// Net current revenue: fourteen months over the working and the previous
// year, the layout tables in the data folder and their typed amounts, the
// FUNDEF rule and the totals.
#include "RelatorioFixture.h"

#include "MessageRecorder.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "reports/uDm_RCL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList receitas() {
    return {
        QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE) VALUES ('001', '001', 'D')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1112.02.00', '001', '001')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (2, '1724.01.00', 'FU')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE) VALUES (3, '9517.24.00')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (4, '2000.00.00', 'OD')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-01-10', 1000)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2021-06-10', 600)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 2, '2021-03-10', 100)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 3, '2021-03-10', -30)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 4, '2021-02-10', 50)"),
    };
}

class RCL : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(receitas()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;

    // The amounts of a row by column, as texts ("" for none).
    static QStringList colunas(const Tdm_RCL& r, const QString& id) {
        QStringList t;
        for (const auto& l : r.linhas)
            if (l.id == id)
                for (const QVariant& v : l.valores)
                    t << (v.isNull() ? QString() : TdmRelatorio::ValorDecimal(v).toString());
        return t;
    }
};
RelatorioInstallation* RCL::instalacao_ = nullptr;

QStringList zeros(int n) {
    return QStringList(n, QStringLiteral("0"));
}

TEST_F(RCL, WindowLayoutTablesFundefRuleAndTotals) {
    const QString atual = Tdm_RCL::ArquivoLayout(QStringLiteral("2021"));
    const QString anterior = Tdm_RCL::ArquivoLayout(QStringLiteral("2020"));
    QFile::remove(atual);
    QFile::remove(anterior);
    marovia::test::MessageRecorder mensagens;
    {
        Tdm_RCL r;
        r.MesRef = QStringLiteral("06 - Junho");
        r.Exercicio = QStringLiteral("2021");
        r.Prepara_impressao();
        // Both files made with the fifteen rows.
        for (const QString& f : {atual, anterior}) {
            marovia::dataset::ClientDataSet ds;
            ds.loadFromFile(f);
            EXPECT_EQ(ds.recordCount(), 15) << f.toStdString();
        }
        // The previous year's database is missing: its hook says so once,
        // its months are the layout's (none).
        EXPECT_EQ(mensagens.count(), 1);
        const auto& primeira = r.linhas.front();
        EXPECT_EQ(primeira.meses[0], QStringLiteral("Junho"));
        EXPECT_EQ(primeira.meses[5], QStringLiteral("Janeiro"));
        EXPECT_EQ(primeira.meses[6], QStringLiteral("Dezembro"));
        EXPECT_EQ(primeira.meses[13], QStringLiteral("Maio"));
        EXPECT_EQ(colunas(r, QStringLiteral("00010")),
                  QStringList({QStringLiteral("600.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("0"), QStringLiteral("1000.00")}) +
                      zeros(8));
        // FUNDEF: the lesser of the receipts and the deduction.
        EXPECT_EQ(colunas(r, QStringLiteral("00110")).value(3), QStringLiteral("30.00"));
        EXPECT_EQ(colunas(r, QStringLiteral("00130")).value(4), QStringLiteral("50.00"));
        EXPECT_EQ(colunas(r, QStringLiteral("00300")).value(4), QStringLiteral("-50.00"));
        EXPECT_EQ(colunas(r, QStringLiteral("00300")).value(3), QStringLiteral("-30.00"));
        EXPECT_TRUE(colunas(r, QStringLiteral("00070")).join(QString()).isEmpty());
    }
    // A typed amount is added and kept by the next run.
    {
        marovia::dataset::ClientDataSet ds;
        ds.loadFromFile(atual);
        ASSERT_TRUE(ds.locate(QStringLiteral("RECEITA"), QStringLiteral("0100.00.00")));
        ds.edit();
        ds.fieldByName(QStringLiteral("JUNHO")).setValue(25.5);
        ds.post();
        ds.saveToFile(atual);
    }
    Tdm_RCL r;
    r.MesRef = QStringLiteral("12 - Dezembro");
    r.Exercicio = QStringLiteral("2021");
    r.Prepara_impressao();
    EXPECT_EQ(colunas(r, QStringLiteral("00010")).value(6), QStringLiteral("625.50"));
    EXPECT_EQ(r.linhas.front().meses[12], QStringLiteral("Dezembro"));
    r.relatorio4.print();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    QStringList textos;
    for (const auto& p : instalacao_->previews[0].pages) textos << p.texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("6º BIMESTRE DE 2021")));
    // Twelve months and the twelve ending a bimester earlier.
    EXPECT_TRUE(textos.contains(QStringLiteral("1.625,50")));
    marovia::dataset::ClientDataSet ds;
    ds.loadFromFile(atual);
    ASSERT_TRUE(ds.locate(QStringLiteral("RECEITA"), QStringLiteral("0100.00.00")));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("JUNHO")).asFloat(), 25.5);
}

TEST_F(RCL, AMonthIsReadAsItsBimesterAndAnUnreadableLayoutStops) {
    Tdm_RCL r;
    r.Exercicio = QStringLiteral("2021");
    for (const auto& [texto, bimestre] :
         {std::pair{"01 - Janeiro", 1}, std::pair{"07 - Julho", 4}, std::pair{"12 - Dezembro", 6}}) {
        r.MesRef = QString::fromUtf8(texto);
        EXPECT_EQ(r.Bimestre(), bimestre);
    }
    const QString atual = Tdm_RCL::ArquivoLayout(QStringLiteral("2021"));
    QFile f(atual);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<nao e um pacote");
    f.close();
    r.MesRef = QStringLiteral("03 - Março");
    EXPECT_THROW(r.Prepara_impressao(), marovia::Error);
    QFile g(atual);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("<nao e um pacote"));
    QFile::remove(atual);
}

// The summary block's heads name its five months, read from the month table.
TEST_F(RCL, SummaryBlockHeadsNameItsMonths) {
    struct Caso {
        const char* mesRef;
        QStringList meses;  // under M4, M3, M2, M1 and "Mes ref."
    };
    const Caso casos[] = {
        {"01 - Janeiro", {"Outubro", "Novembro", "Dezembro", "Janeiro", "Fevereiro"}},
        {"07 - Julho", {"Abril", "Maio", "Junho", "Julho", "Agosto"}},
        {"12 - Dezembro", {"Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"}},
    };
    marovia::test::MessageRecorder mensagens;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mesRef);
        instalacao_->previews.clear();
        Tdm_RCL r;
        r.MesRef = QString::fromUtf8(c.mesRef);
        r.Exercicio = QStringLiteral("2021");
        r.Prepara_impressao();
        r.relatorio4.print();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        QStringList cabecalhos;
        for (const char* nome : {"M4", "M3", "M2", "M1", "M"})
            for (const auto& p : instalacao_->previews[0].pages)
                for (const auto* item : p.itemsNamed(QString::fromLatin1(nome))) cabecalhos << item->text;
        EXPECT_EQ(cabecalhos, c.meses);
    }
}

// A month's sum compares the month of the receipt's date alone: a receipt of
// an earlier year kept in the working year's database counts in its month,
// an undated one in none.
TEST_F(RCL, MonthSumsCompareTheMonthAlone) {
    QFile::remove(Tdm_RCL::ArquivoLayout(QStringLiteral("2021")));
    QFile::remove(Tdm_RCL::ArquivoLayout(QStringLiteral("2020")));
    dm->Conexao->execute(
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (90, 1, '2019-06-20', 7)"));
    dm->Conexao->execute(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (91, 1, NULL, 11)"));
    dm->Conexao->execute(
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (92, 3, '2019-03-05', -50)"));
    marovia::test::MessageRecorder mensagens;
    Tdm_RCL r;
    r.MesRef = QStringLiteral("06 - Junho");
    r.Exercicio = QStringLiteral("2021");
    r.Prepara_impressao();
    dm->Conexao->execute(QStringLiteral("DELETE FROM RECEIT WHERE ID >= 90"));
    EXPECT_EQ(colunas(r, QStringLiteral("00010")),
              QStringList({QStringLiteral("607.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("1000.00")}) +
                  zeros(8));
    // March's FUNDEF deduction is 80 now, less than its receipts of 100.
    EXPECT_EQ(colunas(r, QStringLiteral("00110")).value(3), QStringLiteral("80.00"));
    EXPECT_EQ(colunas(r, QStringLiteral("00300")).value(3), QStringLiteral("-80.00"));
}

TEST_F(RCL, PreviousYearDatabaseIsOpenedByTheRunItself) {
    // The previous year's database: a copy of this one with its own entries.
    const QString anterior = instalacao_->anoAnterior(
        {QStringLiteral("DELETE FROM RECEIT"),
         QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2020-12-10', 700)")});
    ASSERT_FALSE(dm->ConexaoAnt->connected());
    marovia::test::MessageRecorder mensagens;
    Tdm_RCL r;
    r.MesRef = QStringLiteral("06 - Junho");
    r.Exercicio = QStringLiteral("2021");
    r.Prepara_impressao();
    EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
    // December of the previous year is column 6 of a window ending in June.
    EXPECT_EQ(colunas(r, QStringLiteral("00010")).value(6), QStringLiteral("700.00"));
    EXPECT_EQ(colunas(r, QStringLiteral("00010")).value(0), QStringLiteral("600.00"));
    dm->ConexaoAnt->close();
}

}  // namespace
