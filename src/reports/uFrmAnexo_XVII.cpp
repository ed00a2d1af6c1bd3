#include "reports/uFrmAnexo_XVII.h"

#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Anexo_XVII.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmAnexo_XVII::TFrmAnexo_XVII(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAnexo_XVII"));
    setWindowTitle(QStringLiteral("Anexo XVII"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("  Receitas Extra-orçamentárias"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    auto* grupo = new QGroupBox(QStringLiteral(" Processar: "), this);
    auto* lg = new QHBoxLayout(grupo);
    RadioGroup1 = new QButtonGroup(this);
    const char* itens[] = {"Só Inscrição", "Inscrição e Baixa"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(itens[i]), grupo);
        RadioGroup1->addButton(b, i);
        lg->addWidget(b);
    }
    RadioGroup1->button(1)->setChecked(true);
    raiz->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BitImprimir);
    botoes->addWidget(BitFechar);
    raiz->addLayout(botoes);
    marovia::ui::connectGuarded(BitImprimir, &QPushButton::clicked, this, [this] { BitImprimirClick(); });
    connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAnexo_XVII::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmAnexo_XVII::FormShow() {
    if (!dmAnexo_XVII) dmAnexo_XVII = new TdmAnexo_XVII(this);
    dmAnexo_XVII->DTAINICIO = DTAINICIO;
    dmAnexo_XVII->DTAFIM = DTAFIM;
}

void TFrmAnexo_XVII::BitImprimirClick() {
    FormShow();
    dmAnexo_XVII->radioProcessarIndex = RadioGroup1->checkedId();
    // The form closes after the print, also when it fails.
    struct Fecha {
        QDialog* f;
        ~Fecha() { f->accept(); }
    } fecha{this};
    dmAnexo_XVII->imprime();
}
