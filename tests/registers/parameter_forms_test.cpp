// The editor choice and the two parameter forms: what they write, what they
// keep, and a refused save.

#include "RegistersFixture.h"
#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAwareControls.h"
#include "registers/UCaminhoNotas.h"
#include "registers/UEnte.h"
#include "registers/UParamCaixa.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using marovia::ini::IniFile;
using marovia::test::MessageRecorder;

namespace {

class ParameterForms : public ::testing::Test {
protected:
    RegistersInstallation inst;
    MessageRecorder msgs;
};

}  // namespace

TEST_F(ParameterForms, EditorPathIsWrittenAsTypedAndOtherKeysStay) {
    // Seeds another key in the same section so the test can show that saving the editor rewrites
    // BLOCO_NOTAS alone and leaves OUTRA as it was.
    inst.writeIni(QStringLiteral("MAROVIA_2014"), QStringLiteral("OUTRA"), QStringLiteral("fica"));
    // Keeps the static program-choice hook so it can be restored at the end; only EXPECT checks
    // come before that restore, so it still runs when one of them fails.
    const auto antes = TfrmCaminhoNotas::escolhePrograma;
    QString resposta = QStringLiteral("/usr/bin/editor de texto");
    // The lambda captures resposta by reference, so clearing it later turns the next click into a
    // cancelled choice without reinstalling the hook.
    TfrmCaminhoNotas::escolhePrograma = [&resposta](QWidget*, const QString&) { return resposta; };

    TfrmCaminhoNotas f;
    mostra(f);
    EXPECT_TRUE(f.edCaminho->text().isEmpty());
    f.btnAbrir->click();
    EXPECT_EQ(f.edCaminho->text(), resposta);
    // An empty answer from the hook is how a cancelled dialog is represented here.
    resposta.clear();  // cancelled: the edit keeps its text
    f.btnAbrir->click();
    EXPECT_EQ(f.edCaminho->text(), QStringLiteral("/usr/bin/editor de texto"));
    // Quotes, an ampersand and a command are stored exactly as typed: the expected INI value is
    // the same string, with no quoting or escaping added.
    f.edCaminho->setText(QStringLiteral("\"/opt/ed\" & rm -rf x"));
    f.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Parâmetro Salvo Com Sucesso!")});

    const IniFile ini(inst.bin() + QStringLiteral("VOLM.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("BLOCO_NOTAS")),
              QStringLiteral("\"/opt/ed\" & rm -rf x"));
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("OUTRA")), QStringLiteral("fica"));
    // The VOLM section's Ano key is checked too, so the save is seen to leave keys of another
    // section untouched.
    EXPECT_EQ(ini.readString(QStringLiteral("VOLM"), QStringLiteral("Ano")), QStringLiteral("2026"));

    // A second form shows the value it reads back on opening, proving the write reached the file
    // rather than staying in the first form.
    TfrmCaminhoNotas outro;
    mostra(outro);
    EXPECT_EQ(outro.edCaminho->text(), QStringLiteral("\"/opt/ed\" & rm -rf x"));
    // Saving an empty path keeps the key with an empty value instead of removing it, as the two
    // checks below show.
    outro.edCaminho->clear();
    outro.btnOK->click();
    EXPECT_TRUE(ini.valueExists(QStringLiteral("MAROVIA_2014"), QStringLiteral("BLOCO_NOTAS")));
    EXPECT_TRUE(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("BLOCO_NOTAS")).isEmpty());
    TfrmCaminhoNotas::escolhePrograma = antes;
}

TEST_F(ParameterForms, EntityParametersRoundTrip) {
    // The parameters file lives under CaminhoSistema("D"), and each temporary IniFile writes one
    // key before the form opens.
    const QString arquivo = CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.ini");
    IniFile(arquivo).writeString(QStringLiteral("MAROVIA_2014"), QStringLiteral("CAMINHO"), QStringLiteral("/saida"));
    IniFile(arquivo).writeString(QStringLiteral("MAROVIA_2014"), QStringLiteral("LICITACAO"), QStringLiteral("1"));
    {
        // The block ends the form's life before the file is read back below.
        TFrmEnte f;
        mostra(f);
        EXPECT_TRUE(f.chLicita->isChecked());
        EXPECT_TRUE(f.edEnte->text().isEmpty());
        f.edEnte->setText(QStringLiteral("201001"));
        f.edReceita->setText(QStringLiteral("R1"));
        f.edDespesa->setText(QStringLiteral("D1"));
        f.chLicita->setChecked(false);
        f.btnOK->click();
        // Only the caption of the last message is checked here, not its text.
        EXPECT_EQ(msgs.last().caption, QStringLiteral("ATENÇÃO"));
    }
    const IniFile ini(arquivo);
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("ENTE_TRANS")), QStringLiteral("201001"));
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("LICITACAO")), QStringLiteral("0"));
    // CAMINHO is not shown by the form, yet it survives the save unchanged.
    EXPECT_EQ(ini.readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("CAMINHO")), QStringLiteral("/saida"));
    // A fresh form reloads receita and despesa from the file written by the first one.
    TFrmEnte g;
    mostra(g);
    EXPECT_EQ(g.edReceita->text(), QStringLiteral("R1"));
    EXPECT_EQ(g.edDespesa->text(), QStringLiteral("D1"));
}

// The cash account is saved after a commit only; a refused save says why,
// writes nothing and keeps the edit for another try.
TEST_F(ParameterForms, CashAccountSaveAndRefusal) {
    inst.refuse(QStringLiteral("CADCLI"), QStringLiteral("KALDOCAIXA"), QStringLiteral("99999999"));
    TFrmParamCaixa f;
    mostra(f);
    f.DBEdit1->setText(QStringLiteral("99999999"));
    emit f.DBEdit1->textEdited(f.DBEdit1->text());
    f.btnOK->click();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    EXPECT_TRUE(inst.value(QStringLiteral("SELECT KALDOCAIXA FROM CADCLI")).isNull());
    EXPECT_EQ(dm->cdsCadCli->changeCount(), 1);

    dm->cdsCadCli->edit();
    f.DBEdit1->setText(QStringLiteral("31110101"));
    emit f.DBEdit1->textEdited(f.DBEdit1->text());
    msgs.clear();
    f.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_EQ(inst.value(QStringLiteral("SELECT KALDOCAIXA FROM CADCLI")).toString(), QStringLiteral("31110101"));
}
