#include "reports/uPE_LC101.h"

#include "reports/RCL.h"
#include "reports/f_impAnexo10.h"

#include <memory>

TfrmPE_LC101* frmPE_LC101 = nullptr;

// One row per line, each on its own lines so that a report's action is
// filled without touching the other.
const std::vector<LinhaMenuMes>& LinhasLC101() {
    static const std::vector<LinhaMenuMes> linhas = {
        // 0
        {"ANEXO I", "RCL - Receita Corrente Líquida", true,
         [](QWidget* menu, int, const QString& mesTexto) {
             std::unique_ptr<TImpAnexo3> espera(new TImpAnexo3(menu));
             espera->cbMesRef = mesTexto;
             espera->show();
             espera->repaint();
             espera->btncalculaClick();
             espera->close();
             return true;
         }},
        // 1
        {"ANEXO II", "DTP - Despesa Total com Pessoal", true,
         [](QWidget* menu, int, const QString& mesTexto) {
             std::unique_ptr<TImpAnexo10> espera(new TImpAnexo10(menu));
             espera->show();
             espera->COMBOMES = mesTexto;
             espera->repaint();
             espera->btncalculaClick();
             espera->close();
             return true;
         }},
    };
    return linhas;
}

TfrmPE_LC101::TfrmPE_LC101(QWidget* parent)
    : TfrmPE_Base(QStringLiteral("frmPE_LC101"), QStringLiteral("Impressão de Relatórios da LC 101"),
                  QStringLiteral("ListView2"), LinhasLC101(), false, parent) {
    ListView2 = lista;
    frmPE_LC101 = this;
}

TfrmPE_LC101::~TfrmPE_LC101() {
    if (frmPE_LC101 == this) frmPE_LC101 = nullptr;
}
