#include "reports/uFrmAnexo_I.h"

#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Anexo_I.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmAnexo_I::TFrmAnexo_I(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAnexo_I"));
    setWindowTitle(QStringLiteral("Anexo I"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Escolha o Tipo do Balancete"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    auto* grupo = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grupo);
    rd = new QButtonGroup(this);
    const char* itens[] = {"Financeiro - Orçamentário", "Financeiro - Função", "Financeiro - Grupo Econ."};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(itens[i]), grupo);
        rd->addButton(b, i);
        lg->addWidget(b);
    }
    rd->button(0)->setChecked(true);
    raiz->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnprint = new QPushButton(QStringLiteral("Imprimir"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    botoes->addWidget(btnprint);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);
    marovia::ui::connectGuarded(btnprint, &QPushButton::clicked, this, [this] { btnprintClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAnexo_I::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmAnexo_I::FormShow() {
    if (!dmAnexo_I) dmAnexo_I = new TdmAnexo_I(this);
    dmAnexo_I->FormTag = Tag;
    dmAnexo_I->DTAINICIO = DTAINICIO;
    dmAnexo_I->DTAFIM = DTAFIM;
}

void TFrmAnexo_I::btnprintClick() {
    FormShow();
    switch (rd->checkedId()) {
        case 1:
            anexoI_financeiro_funcao_ou_grupo(QStringLiteral("F"));
            break;
        case 2:
            anexoI_financeiro_funcao_ou_grupo(QStringLiteral("G"));
            break;
        default:
            anexoI_financeiro_orcamentario();
            break;
    }
}

void TFrmAnexo_I::anexoI_financeiro_orcamentario() {
    dmAnexo_I->anexoI_financeiro_orcamentario();
    dmAnexo_I->Imprime(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"), true);
}

void TFrmAnexo_I::anexoI_financeiro_funcao_ou_grupo(const QString& tipo) {
    dmAnexo_I->anexoI_financeiro_funcao_ou_grupo(tipo);
    dmAnexo_I->Imprime(tipo == QLatin1String("F") ? QStringLiteral("BALANCETE FINANCEIRO POR FUNÇÃO")
                                                  : QStringLiteral("BALANCETE FINANCEIRO"),
                       false);
}
