#include "registers/UEnte.h"

#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSecao = QStringLiteral("MAROVIA_2014");

marovia::ini::IniFile parametros() {
    return marovia::ini::IniFile(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.ini"));
}

}  // namespace

TFrmEnte::TFrmEnte(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEnte"));
    setWindowTitle(QStringLiteral("Parâmetros de Configuração ..."));
    auto* layout = new QVBoxLayout(this);
    auto* grupoEnte = new QGroupBox(QStringLiteral("..:: Código da Unidade Gestora transferidora  ::.."), this);
    auto* linhaEnte = new QHBoxLayout(grupoEnte);
    edEnte = new QLineEdit(grupoEnte);
    edEnte->setObjectName(QStringLiteral("edEnte"));
    linhaEnte->addWidget(edEnte);
    layout->addWidget(grupoEnte);

    auto* grupoCodigos =
        new QGroupBox(QStringLiteral("..:: Codificação das Transferências Recebidas e Concedidas  ::.."), this);
    auto* codigos = new QFormLayout(grupoCodigos);
    edReceita = new QLineEdit(grupoCodigos);
    edReceita->setObjectName(QStringLiteral("edReceita"));
    edDespesa = new QLineEdit(grupoCodigos);
    edDespesa->setObjectName(QStringLiteral("edDespesa"));
    codigos->addRow(QStringLiteral("Código da Receita Extra"), edReceita);
    codigos->addRow(QStringLiteral("Código da Despesa Extra"), edDespesa);
    layout->addWidget(grupoCodigos);

    grpLicitacao = new QGroupBox(QStringLiteral("..:: Parâmetros de Licitação ::.."), this);
    auto* linhaLicita = new QHBoxLayout(grpLicitacao);
    chLicita = new QCheckBox(QStringLiteral("Usar Cadastro de Licitação do Módulo KALDO (VOLM 8)"), grpLicitacao);
    chLicita->setObjectName(QStringLiteral("chLicita"));
    linhaLicita->addWidget(chLicita);
    layout->addWidget(grpLicitacao);
    grpLicitacao->hide();

    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btnVoltar);
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFrmEnte::btnOKClick);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmEnte::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmEnte::FormShow() {
    const marovia::ini::IniFile ini = parametros();
    edEnte->setText(ini.readString(kSecao, QStringLiteral("ENTE_TRANS")));
    edReceita->setText(ini.readString(kSecao, QStringLiteral("CAM_REC_EXTRA")));
    edDespesa->setText(ini.readString(kSecao, QStringLiteral("CAM_DEP_EXTRA")));
    chLicita->setChecked(ini.readString(kSecao, QStringLiteral("LICITACAO")) == QStringLiteral("1"));
}

void TFrmEnte::btnOKClick() {
    marovia::ini::IniFile ini = parametros();
    ini.writeString(kSecao, QStringLiteral("ENTE_TRANS"), edEnte->text());
    ini.writeString(kSecao, QStringLiteral("CAM_REC_EXTRA"), edReceita->text());
    ini.writeString(kSecao, QStringLiteral("CAM_DEP_EXTRA"), edDespesa->text());
    ini.writeString(kSecao, QStringLiteral("LICITACAO"),
                    chLicita->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    marovia::ui::messageBox(QStringLiteral("Parâmetro Salvo Com Sucesso!"), QStringLiteral("ATENÇÃO"),
                            marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION, this);
}
