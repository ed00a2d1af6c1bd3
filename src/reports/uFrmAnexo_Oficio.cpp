#include "reports/uFrmAnexo_Oficio.h"

#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Anexo_Oficio.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = marovia::ui;

TFrmAnexo_Oficio::TFrmAnexo_Oficio(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAnexo_Oficio"));
    setWindowTitle(QStringLiteral("  Ofício de Encaminhamento"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("  Ofício de Encaminhamento"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(12);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(QStringLiteral("Nº do Ofício"), this));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    raiz->addWidget(Edit2);
    raiz->addWidget(new QLabel(QStringLiteral("Data"), this));
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setInputMask(QStringLiteral("99/99/0000;_"));
    raiz->addWidget(MaskEdit1);
    raiz->addWidget(new QLabel(QStringLiteral("Exmo. Sr. Presidente do MAROVIA"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(
        QStringLiteral("DO: Presidente da Câmara Municipal\n"
                       "AO: Dr. Inspetor Regional\n"
                       "       DD. Auditor de Contas Públicas do T.C.E.\n"
                       "       Inspetoria Regional do Tribunal de Contas - João Pessoa - PB"));
    raiz->addWidget(Memo1);
    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir em Papel Timbrado"), this);
    CheckBox1->setChecked(true);
    raiz->addWidget(CheckBox1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The form owns its module: it goes with the form.
    dm_Anexo_Oficio = new Tdm_Anexo_Oficio(this);
    MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmAnexo_Oficio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmAnexo_Oficio::FormShow() {
    if (MaskEdit1->text().remove(u'/').trimmed().isEmpty())
        MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmAnexo_Oficio::BitBtn1Click() {
    // Refused before anything is filled: the letter needs the month and a
    // date it can write out.
    if (Tag < 1 || Tag > 12) {
        ui::messageBox(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"),
                       QStringLiteral("Atenção"), ui::MB_ICONINFORMATION);
        return;
    }
    if (!Tdm_Anexo_Oficio::DataOficio(MaskEdit1->text()).isValid()) {
        ui::messageBox(QStringLiteral("Data do ofício inválida: ") + MaskEdit1->text(), QStringLiteral("Atenção"),
                       ui::MB_ICONINFORMATION);
        MaskEdit1->setFocus();
        return;
    }
    Tdm_Anexo_Oficio& m = *dm_Anexo_Oficio;
    m.tag = Tag;
    m.oficio = Edit2->text();
    m.Memo1 = Memo1->toPlainText().replace(u'\n', u'\r');
    m.cbMesRef = cbMesRef;
    m.MaskEdit1 = MaskEdit1->text();
    m.CheckBox1 = CheckBox1->isChecked();
    m.imprime();
}
