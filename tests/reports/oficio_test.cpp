// The cover letter: the texts its form's values print, the letterhead
// switch, and the refusals before anything is filled.
#include "GuardedSlotFailures.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include "reports/uFrmAnexo_Oficio.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

class Oficio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* Oficio::instalacao_ = nullptr;

QString memo(const marovia::report::Page& pagina, const QString& nome) {
    QStringList partes;
    for (const auto* item : pagina.itemsNamed(nome)) partes << item->text;
    return partes.join(u' ').simplified();
}

TEST_F(Oficio, FormValuesToPrintedTexts) {
    struct Caso {
        int mes;
        const char* mesTexto;
        const char* numero;
        const char* data;
        bool timbrado;
        const char *titulo, *local, *mesRef, *mesCorpo;
    };
    const Caso casos[] = {
        {3, "03 - Março", "12/2021", "31/03/2021", true, "Ofício GP Nº 12/2021",
         "CIDADE DE TESTE, quarta-feira, 31 de março de 2021", "Março/2021", "Março"},
        // The place and date follow the letter's date, not the period.
        {1, "01 - Janeiro", "", "05/02/2021", false, "Ofício GP Nº ",
         "CIDADE DE TESTE, sexta-feira, 5 de fevereiro de 2021", "Janeiro/2021", "Janeiro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mesTexto);
        instalacao_->previews.clear();
        TFrmAnexo_Oficio f;
        f.Tag = c.mes;
        f.cbMesRef = QString::fromUtf8(c.mesTexto);
        f.Edit2->setText(QString::fromLatin1(c.numero));
        f.MaskEdit1->setText(QString::fromLatin1(c.data));
        f.Memo1->setPlainText(QStringLiteral("DO: Prefeito\nAO: Inspetor"));
        f.CheckBox1->setChecked(c.timbrado);
        f.BitBtn1Click();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        const auto& p = instalacao_->previews[0].pages[0];
        EXPECT_EQ(p.textOf(QStringLiteral("Tit2")), QString::fromUtf8(c.titulo));
        EXPECT_EQ(p.textOf(QStringLiteral("ppLabel5")), QString::fromUtf8(c.local));
        EXPECT_EQ(memo(p, QStringLiteral("ppMemo3")), QStringLiteral("DO: Prefeito AO: Inspetor"));
        EXPECT_TRUE(memo(p, QStringLiteral("ppMemo2"))
                        .endsWith(QStringLiteral("referentes ao mês de ") + QString::fromUtf8(c.mesCorpo) +
                                  QStringLiteral(" do ano em curso.")));
        EXPECT_EQ(p.textOf(QStringLiteral("nome2")), QStringLiteral("JOSÉ PREFEITO"));
        // On letterhead paper the court and entity header is not printed.
        EXPECT_EQ(p.textOf(QStringLiteral("Nome")), c.timbrado ? QString() : QStringLiteral("MUNICÍPIO DE TESTE"));
        EXPECT_EQ(p.textOf(QStringLiteral("MesRef")), c.timbrado ? QString() : QString::fromUtf8(c.mesRef));
    }
}

TEST_F(Oficio, NoMonthOrBadDateIsRefusedBeforeAnyPreview) {
    marovia::test::MessageRecorder mensagens;
    TFrmAnexo_Oficio f;
    f.show();
    f.cbMesRef = QString();
    f.Tag = 0;
    f.BitBtn1Click();
    EXPECT_EQ(mensagens.texts(),
              QStringList{QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!")});
    mensagens.clear();
    f.Tag = 2;
    f.cbMesRef = QStringLiteral("02 - Fevereiro");
    f.MaskEdit1->setText(QStringLiteral("30/02/2021"));
    f.BitBtn1Click();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Data do ofício inválida: 30/02/2021")});
    EXPECT_EQ(f.focusWidget(), f.MaskEdit1);
    EXPECT_TRUE(instalacao_->previews.empty());
}

// A print that fails (a layout file that is no layout), started by the
// button: the slot guard hands the error to the exception handler, which
// shows it; nothing is previewed and the form stays, ready to print.
TEST_F(Oficio, AFailedPrintIsShownAndTheFormStays) {
    const QString arquivo = instalacao_->pastaLayouts() + QStringLiteral("MAROVIA_FrmAnexo_Oficio.RTM");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e um layout");
    }
    const auto remove = qScopeGuard([&] { QFile::remove(arquivo); });
    marovia::test::GuardedSlotFailures falhas;
    marovia::test::MessageRecorder mensagens;
    TFrmAnexo_Oficio f;
    f.Tag = 3;
    f.cbMesRef = QStringLiteral("03 - Março");
    f.MaskEdit1->setText(QStringLiteral("31/03/2021"));
    f.show();
    EXPECT_NO_THROW(f.BitBtn1->click());
    EXPECT_EQ(falhas.count(), 1);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("MAROVIA_FrmAnexo_Oficio.RTM")))
        << mensagens.last().text.toStdString();
    EXPECT_TRUE(instalacao_->previews.empty());
    EXPECT_TRUE(f.isVisible());

    QFile::remove(arquivo);
    f.BitBtn1->click();
    EXPECT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_EQ(falhas.count(), 1);
}

}  // namespace
