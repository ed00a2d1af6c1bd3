#include "reports/f_impAnexo10.h"

#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Anexo10.h"

#include <QPushButton>
#include <QVBoxLayout>

// A titled window, so that the user sees which report is being computed; the
// title bar keeps its width whole like every other dialog's.
TImpAnexo10::TImpAnexo10(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("ImpAnexo10"));
    setWindowTitle(QStringLiteral("Anexo I Modelo 10"));
    auto* l = new QVBoxLayout(this);
    btncalcula = new QPushButton(QStringLiteral("Aguarde !!!"), this);
    l->addWidget(btncalcula);
    marovia::ui::connectGuarded(btncalcula, &QPushButton::clicked, this, [this] { btncalculaClick(); });
}

void TImpAnexo10::FormShow() {
    if (!_dmAnexo_10) _dmAnexo_10 = new Tdm_Anexo10(this);
}

void TImpAnexo10::btncalculaClick() {
    FormShow();
    _dmAnexo_10->COMBOMES = COMBOMES;
    if (!_dmAnexo_10->Prepara_impressao()) return;
    // The working copy goes when the preview closes, also after a failure.
    struct Fecha {
        Tdm_Anexo10* d;
        ~Fecha() { d->relatorio1PreviewFormClose(); }
    } fecha{_dmAnexo_10};
    _dmAnexo_10->relatorio1.loadLayoutIfPresent(TdmRelatorio::CaminhoLayout(QStringLiteral("MAROVIA_ImpAnexo10.RTM")));
    _dmAnexo_10->relatorio1.print();
}
