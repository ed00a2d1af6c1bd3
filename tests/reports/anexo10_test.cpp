// Personnel expense report: the twelve months ending at the chosen month per
// row, the chamber's own expense, the totals and the files it leaves.
#include "RelatorioFixture.h"

#include "CutTexts.h"
#include "MessageRecorder.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/WindowTitles.h"
#include "reports/f_impAnexo10.h"
#include "reports/uDm_Anexo10.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/db/Connection.h"

namespace {

QStringList pessoal() {
    return {
        QStringLiteral("INSERT INTO DESDIS (FICHA, PODER) VALUES (1, '02')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, PODER) VALUES (2, '01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, PODER, TIPO) VALUES (3, '02', 'PR')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (1, 1, '3.1.90.11.01', "
                       "'2021-03-10', 1000)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (2, 2, '3.1.90.11.01', "
                       "'2021-03-11', 500)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (3, 3, '3.1.90.01.00', "
                       "'2021-02-10', 300)"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE) VALUES (9, '1210.29.07.00')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 9, '2021-02-15', 120)"),
    };
}

class Anexo10 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(pessoal()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;

    // "NOME|Feb|Mar|Totais" of the rows of the page's second part.
    static QStringList parte(const marovia::report::Document& d, const QString& mes1, const QString& mes,
                             const QString& total) {
        QStringList r;
        for (const auto& l : linhasDetalhe(d, {QStringLiteral("NOME"), mes1, mes, total})) {
            if (!l.count(mes)) continue;
            r << l.at(QStringLiteral("NOME")).trimmed() + u'|' + l.at(mes1) + u'|' + l.at(mes) + u'|' +
                     (l.count(total) ? l.at(total) : QString());
        }
        return r;
    }
};
RelatorioInstallation* Anexo10::instalacao_ = nullptr;

void cliente(RelatorioInstallation& i, const QString& nome) {
    i.execute({QStringLiteral("UPDATE CADCLI SET CLNT1 = '%1'").arg(nome)});
    dm->qrCliente->close();
}

TEST_F(Anexo10, ExecutiveAndChamberTotalsAndFiles) {
    const QString pasta = Tdm_Anexo10::Pasta();
    struct Caso {
        const char* cliente;
        const char* mes;
        QString periodo;
        QString ativo;
    };
    const Caso casos[] = {
        // The executive leaves out the chamber's expense.
        {"MUNICÍPIO DE TESTE", "03 - Março", QStringLiteral("PODER EXECUTIVO MUNICIPAL - Abril/2020 a Março/2021"),
         QStringLiteral("Despesas com Pessoal Ativo|0,00|1.000,00|1.000,00")},
        // A chamber typed in mixed case is the chamber: its own expense counts.
        {"Câmara Municipal de Teste", "04 - Abril",
         QStringLiteral("PODER LEGISLATIVO MUNICIPAL - Maio/2020 a Abril/2021"),
         QStringLiteral("Despesas com Pessoal Ativo|1.500,00|0,00|1.500,00")},
    };
    marovia::test::MessageRecorder mensagens;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        instalacao_->previews.clear();
        cliente(*instalacao_, QString::fromUtf8(c.cliente));
        TImpAnexo10 f;
        f.COMBOMES = QString::fromUtf8(c.mes);
        f.btncalculaClick();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        const auto& d = instalacao_->previews[0];
        QStringList textos;
        for (const auto& p : d.pages) textos << p.texts();
        EXPECT_TRUE(textos.contains(c.periodo)) << textos.join(u'\n').toStdString();
        const QStringList primeira =
            parte(d, QStringLiteral("CMes1"), QStringLiteral("CMes"), QStringLiteral("Totais"));
        EXPECT_TRUE(primeira.contains(c.ativo)) << primeira.join(u'\n').toStdString();
        // No working copy is left behind.
        EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("LC101_ANX10C.XML")));
        EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("LC101_ANX10.XML")));
    }
    // Without the previous year's database: no message, its months zero.
    EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
    // A snapshot for April only.
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("LC101_DP04.XML")));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("LC101_DP03.XML")));
}

TEST_F(Anexo10, TotalsAndNetExpenseOfTheSecondPage) {
    cliente(*instalacao_, QStringLiteral("MUNICÍPIO DE TESTE"));
    TImpAnexo10 f;
    f.COMBOMES = QStringLiteral("03 - Março");
    f.btncalculaClick();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& d = instalacao_->previews[0];
    const QStringList primeira = parte(d, QStringLiteral("CMes1"), QStringLiteral("CMes"), QStringLiteral("Totais"));
    // February's inactive staff paid by the fund: expense and deduction.
    EXPECT_TRUE(primeira.contains(QStringLiteral("SubTotal|300,00|1.000,00|1.300,00")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("TOTAL|0,00|1.000,00|1.000,00")));
    // The title lines are blank across, their total included.
    EXPECT_TRUE(primeira.contains(QStringLiteral("DESPESAS COM PESSOAL|||"))) << primeira.join(u'\n').toStdString();
    EXPECT_TRUE(primeira.contains(QStringLiteral("(-) DEDUÇÕES|||")));
    const QStringList segunda =
        parte(d, QStringLiteral("CiMes1"), QStringLiteral("CiMes"), QStringLiteral("ppVariable1"));
    EXPECT_TRUE(segunda.contains(QStringLiteral("DESPESAS C/ PESSOAL INAT. E PENSIONISTA|||")))
        << segunda.join(u'\n').toStdString();
    EXPECT_TRUE(segunda.contains(QStringLiteral("Contribuições de Segurados|120,00|0,00|120,00")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("TOTAL DAS DESPESAS LÍQUIDAS|180,00|0,00|180,00")))
        << segunda.join(u'\n').toStdString();
}

// The wait window is a titled one whose title shows whole, as the program
// keeps every dialog's.
TEST_F(Anexo10, TheWaitWindowShowsItsTitleWhole) {
    marovia::ui::keepTitlesWhole();
    TImpAnexo10 f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(marovia::test::cutTexts(&f), QStringList());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_GE(f.width(), marovia::ui::titleBarWidth(f.windowTitle(), QApplication::font()));
}

TEST_F(Anexo10, AFailedWorkingCopyStopsWithTheMessage) {
    const QString copia = Tdm_Anexo10::Pasta() + QStringLiteral("LC101_ANX10C.XML");
    ASSERT_TRUE(QDir().mkpath(copia));
    marovia::test::MessageRecorder mensagens;
    TImpAnexo10 f;
    f.COMBOMES = QStringLiteral("04 - Abril");
    f.btncalculaClick();
    EXPECT_TRUE(instalacao_->previews.empty());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.texts().value(0).startsWith(QStringLiteral("Erro ao Gerar o Relatorio!!!!")));
    // The cause follows, with the file's name, for support.
    EXPECT_TRUE(mensagens.texts().value(0).contains(QDir::toNativeSeparators(copia) +
                                                    QStringLiteral("\": o nome é de uma pasta")))
        << mensagens.texts().value(0).toStdString();
    QDir(copia).removeRecursively();
    EXPECT_TRUE(Tdm_Anexo10::Camara(QStringLiteral("CAMARA MUNICIPAL")));
    EXPECT_TRUE(Tdm_Anexo10::Camara(QStringLiteral("câmara municipal")));
    EXPECT_FALSE(Tdm_Anexo10::Camara(QStringLiteral("PREFEITURA")));
}

// A snapshot that cannot be written when the preview closes is reported with
// its name and cause; the working copy still goes.
TEST_F(Anexo10, ASnapshotThatCannotBeWrittenSaysWhy) {
    const QString snapshot = Tdm_Anexo10::Pasta() + QStringLiteral("LC101_DP04.XML");
    QFile::remove(snapshot);
    ASSERT_TRUE(QDir().mkpath(snapshot));
    marovia::test::MessageRecorder mensagens;
    {
        TImpAnexo10 f;
        f.COMBOMES = QStringLiteral("04 - Abril");
        f.btncalculaClick();
    }
    EXPECT_EQ(instalacao_->previews.size(), 1u);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.texts().value(0).contains(QDir::toNativeSeparators(snapshot) +
                                                    QStringLiteral("\": o nome é de uma pasta")))
        << mensagens.texts().value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Tdm_Anexo10::Pasta() + QStringLiteral("LC101_ANX10C.XML")));
    QDir(snapshot).removeRecursively();
}

TEST_F(Anexo10, PreviousYearMonthsFromItsDatabase) {
    const QString anterior = instalacao_->anoAnterior(
        {QStringLiteral("DELETE FROM DESPES"),
         QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, DATAE, VADEM) VALUES (9, 1, '3.1.90.11.01', "
                        "'2020-05-10', 400)")});
    cliente(*instalacao_, QStringLiteral("MUNICÍPIO DE TESTE"));
    TImpAnexo10 f;
    f.COMBOMES = QStringLiteral("03 - Março");
    f.btncalculaClick();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    // May of the previous year is the second column of a window from April.
    bool achou = false;
    for (const auto& l : linhasDetalhe(instalacao_->previews[0], {QStringLiteral("NOME"), QStringLiteral("CMes10")}))
        if (l.count(QStringLiteral("NOME")) &&
            l.at(QStringLiteral("NOME")).trimmed() == QLatin1String("Despesas com Pessoal Ativo") &&
            l.count(QStringLiteral("CMes10")))
            achou = l.at(QStringLiteral("CMes10")) == QLatin1String("400,00");
    EXPECT_TRUE(achou);
    dm->ConexaoAnt->close();
    QFile::remove(anterior);
}

}  // namespace
