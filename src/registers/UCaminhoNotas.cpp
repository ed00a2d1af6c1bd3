#include "registers/UCaminhoNotas.h"

#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSecao = QStringLiteral("MAROVIA_2014");
const QString kChave = QStringLiteral("BLOCO_NOTAS");

marovia::ini::IniFile volmIni() {
    return marovia::ini::IniFile(PastaIni() + QStringLiteral("Volm.ini"));
}

}  // namespace

std::function<QString(QWidget*, const QString&)> TfrmCaminhoNotas::escolhePrograma = [](QWidget* dono,
                                                                                        const QString& atual) {
    return QFileDialog::getOpenFileName(dono, QString(), atual, QStringLiteral("Aplicativos (*)"));
};

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    setWindowTitle(QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* titulo =
        new QLabel(QStringLiteral("  Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\n"
                                  "para visualizar o arquivo basta dar um duplo clique no arquivo desejado\n\n"
                                  "Ex: /usr/bin/gedit"),
                   this));
    auto* grupo = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    auto* linha = new QHBoxLayout(grupo);
    edCaminho = new QLineEdit(grupo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), grupo);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->setAutoDefault(false);
    linha->addWidget(edCaminho, 1);
    linha->addWidget(btnAbrir);
    layout->addWidget(grupo);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnAbrir, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnAbrirClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnOKClick);
}

void TfrmCaminhoNotas::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmCaminhoNotas::FormShow() {
    edCaminho->setText(volmIni().readString(kSecao, kChave));
}

void TfrmCaminhoNotas::btnAbrirClick() {
    const QString escolhido = escolhePrograma(this, edCaminho->text());
    if (!escolhido.isEmpty()) edCaminho->setText(escolhido);
}

void TfrmCaminhoNotas::btnOKClick() {
    // Stored as typed: the editor is later started with an argument list, so
    // no text here can become a command of its own.
    volmIni().writeString(kSecao, kChave, edCaminho->text());
    marovia::ui::showMessage(QStringLiteral("Parâmetro Salvo Com Sucesso!"));
}
