// Every report of the three menus, over the demo's December (its longest
// supplier names, histories and headings), prints within the paper its
// layout names and each text clear of its neighbours: what is longer than
// its column is cut or wrapped there.
#include "AppInstallation.h"
#include "MessageRecorder.h"
#include "PageFit.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Tabela_1.h"
#include "reports/Tabela_2.h"
#include "reports/Tabela_3.h"
#include "reports/uDm_Anexo_TC17.h"
#include "reports/uFrmAnexo_I.h"
#include "reports/uFrmAnexo_Oficio.h"
#include "reports/uFrmAnexo_XVII.h"
#include "reports/uFrmExtrato.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/uPE_LC101.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using marovia::report::Document;

inline ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class PagesFit : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts are measured in Arial: a font of other widths in its
        // place (DejaVu Sans, where no metric twin is installed) runs texts
        // into each other on paper too.
        const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        ASSERT_TRUE(QStringList({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")})
                        .contains(arial))
            << "Arial is drawn in " << arial.toStdString()
            << "; install Arial or a font of its widths (Debian: fonts-liberation2)";
        RegistraComandosRelatorios();
        Report::setPreviewHook([this](const Document& d) { previews.push_back(d); });
        ASSERT_EQ(startup.start({QStringLiteral("marovia"), QStringLiteral("mp"), QStringLiteral("ANA")}), -1);
    }
    void TearDown() override {
        Report::resetPreviewHook();
        EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
    }

    // Every page of every report printed so far lies within its printable
    // area, no text over another; `esperados` is how many reports there were.
    void cadaPaginaCabe(size_t esperados) {
        EXPECT_EQ(previews.size(), esperados);
        for (const Document& d : previews) {
            const QStringList faltas = marovia::test::pageFaults(d);
            EXPECT_TRUE(faltas.isEmpty()) << (d.title.isEmpty() ? d.name : d.title).toStdString() << ":\n"
                                          << faltas.mid(0, 12).join(u'\n').toStdString();
        }
    }

    using Report = marovia::report::Report;
    marovia::test::AppInstallation demo{marovia::test::AppInstallation::Layout::demo(true)};
    marovia::test::MessageRecorder mensagens;
    std::vector<Document> previews;
    marovia::app::Startup startup;
};

TEST_F(PagesFit, TheAnnexMenuAndTheResolutionsAnnexes) {
    startup.mainWindow()->openCommand(marovia::app::commands::PE_ANEXOS);
    ASSERT_NE(frmPE_ANEXOS, nullptr);
    TfrmPE_ANEXOS& menu = *frmPE_ANEXOS;
    menu.cbMesRef->setCurrentIndex(12);
    menu.evDTINI->setText(QStringLiteral("01/12/2026"));
    menu.evDTFIM->setText(QStringLiteral("31/12/2026"));
    // The lines that print straight from the menu; annex XV's first click
    // shows its entity box, the second prints its detail and its term.
    for (int linha : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 15, 18, 19, 22, 23, 24, 25, 26, 27, 29})
        menu.ListView1Click(linha);
    // The lines with a form of their own, each kind of their prints.
    {
        TFrmAnexo_I f;
        f.DTAINICIO = QStringLiteral("01.12.2026");
        f.DTAFIM = QStringLiteral("31.12.2026");
        f.Tag = 12;
        for (QAbstractButton* b : f.rd->buttons()) {
            b->setChecked(true);
            f.btnprintClick();
        }
    }
    {
        TFrmAnexo_XVII f;
        f.DTAINICIO = QStringLiteral("01.12.2026");
        f.DTAFIM = QStringLiteral("31.12.2026");
        for (QAbstractButton* b : f.RadioGroup1->buttons()) {
            b->setChecked(true);
            f.BitImprimirClick();
        }
    }
    {
        TFrmAnexo_Oficio f;
        f.Tag = 12;
        f.cbMesRef = QStringLiteral("12 - Dezembro");
        f.BitBtn1Click();
    }
    {
        TFrmextrato f;
        f.DataInicial->setDateText(QStringLiteral("01/12/2026"));
        f.DataFinal->setDateText(QStringLiteral("31/12/2026"));
        f.BitBtn1Click();
    }
    {
        TdmAnexo_TC17 m;
        m.FormTag = 12;
        m.mes = QStringLiteral("Dezembro");
        m.FILTRO = QStringLiteral(" ");
        m.imprime();
    }
    cadaPaginaCabe(25 + 3 + 2 + 1 + 1 + 1);
}

TEST_F(PagesFit, TheFiscalResponsibilityReports) {
    startup.mainWindow()->openCommand(marovia::app::commands::PE_LC101);
    ASSERT_NE(frmPE_LC101, nullptr);
    frmPE_LC101->cbMesRef->setCurrentIndex(12);
    for (int linha : {0, 1}) {
        frmPE_LC101->ListView2->setCurrentItem(frmPE_LC101->ListView2->topLevelItem(linha));
        frmPE_LC101->Clique(linha);
    }
    cadaPaginaCabe(2);
}

TEST_F(PagesFit, TheRegionalTables) {
    {
        // A modality as long as its column holds, which table I prints with
        // its process number.
        demo.execute(
            {QStringLiteral("UPDATE DESPES SET LICIT = 'CONCORRÊNCIA PÚBLICA ELETRÔNICA', PROCLIC = '000123/26' WHERE "
                            "PKEMP = 930006")});
        TTabela_I t;
        t.Tag = 12;
        t.BitBtn1Click();
    }
    {
        TTabela_II t;
        t.Tag = 12;
        t.BitBtn1Click();
    }
    {
        // The processes are the user's own: one as long as a user may type.
        TTabela_III t;
        t.Tag = 12;
        t.FormShow();
        marovia::dataset::ClientDataSet& d = *t.cdsDados;
        d.append();
        const QString longo = QStringLiteral(
            "CONSTRUTORA E INCORPORADORA NORDESTE DO BRASIL LTDA, "
            "PAVIMENTADORA SÃO JOÃO DO DEMO S/A");
        d.fieldByName(QStringLiteral("PROCESSO")).setAsString(QStringLiteral("2026/000123-PMSJD"));
        d.fieldByName(QStringLiteral("MODALIDADE")).setAsString(QStringLiteral("CONCORRÊNCIA PÚBLICA ELETRÔNICA"));
        d.fieldByName(QStringLiteral("PARTICIPANTES")).setAsString(longo);
        d.fieldByName(QStringLiteral("VENCEDORA")).setAsString(longo);
        d.fieldByName(QStringLiteral("INICIAL")).setValue(12345678.9);
        d.fieldByName(QStringLiteral("ADITIVOS")).setValue(1234567.8);
        d.post();
        t.BtnImprimirClick();
    }
    for (int tipo = 0; tipo < 3; ++tipo) {
        TFRMANEXO_EXTRA e;
        e.Tag = 12;
        e.mesTexto = QStringLiteral("12 - Dezembro");
        e.rd->button(tipo)->setChecked(true);
        e.BTNIMPRIMEClick();
    }
    cadaPaginaCabe(3 + 3);
}

}  // namespace
