#include "reports/uPE_REGIONAIS.h"

#include "reports/Anexo_ANUAIS.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Anexo_anuais_II.h"
#include "reports/Anexo_anuais_III.h"
#include "reports/Tabela_1.h"
#include "reports/Tabela_2.h"
#include "reports/Tabela_3.h"

#include <memory>

TfrmPE_REGIONAIS* frmPE_REGIONAIS = nullptr;

// One row per line, each on its own lines so that a form's action is filled
// without touching its neighbours. The tables get the month number as their
// `Tag`, the annual forms 99 (opened from this menu).
const std::vector<LinhaMenuMes>& LinhasRegionais() {
    static const std::vector<LinhaMenuMes> linhas = {
        // 0
        {"TABELA I", "Informações Gerais", true,
         [](QWidget* menu, int mes, const QString&) {
             std::unique_ptr<TTabela_I> forma(new TTabela_I(menu));
             forma->Tag = mes;
             forma->exec();
             return true;
         }},
        // 1
        {"TABELA II", "Relatório de Empenhos", true,
         [](QWidget* menu, int mes, const QString&) {
             std::unique_ptr<TTabela_II> forma(new TTabela_II(menu));
             forma->Tag = mes;
             forma->exec();
             return true;
         }},
        // 2
        {"TABELA III", "Processo Licitatório", true,
         [](QWidget* menu, int mes, const QString&) {
             std::unique_ptr<TTabela_III> forma(new TTabela_III(menu));
             forma->Tag = mes;
             forma->exec();
             return true;
         }},
        // 3
        {"ANEXO ", "Empenhos/Liquidações/Pagamentos", true,
         [](QWidget* menu, int mes, const QString& mesTexto) {
             std::unique_ptr<TFRMANEXO_EXTRA> forma(new TFRMANEXO_EXTRA(menu));
             forma->Tag = mes;
             forma->mesTexto = mesTexto;
             forma->exec();
             return true;
         }},
        // 4
        {"ANUAIS", "Empenhos/Liquidações/Pagamentos", false,
         [](QWidget* menu, int, const QString&) {
             std::unique_ptr<TFRMANEXO_ANUAIS> forma(new TFRMANEXO_ANUAIS(menu));
             forma->Tag = 99;
             forma->exec();
             return true;
         }},
        // 5
        {"ANUAIS II", "Relação da Receita", false,
         [](QWidget* menu, int, const QString&) {
             std::unique_ptr<TFRMANEXO_ANUAIS_II> forma(new TFRMANEXO_ANUAIS_II(menu));
             forma->Tag = 99;
             forma->exec();
             return true;
         }},
        // 6
        {"ANUAIS III", "Relação da Despesa", false,
         [](QWidget* menu, int, const QString&) {
             std::unique_ptr<TFRMANEXO_ANUAIS_III> forma(new TFRMANEXO_ANUAIS_III(menu));
             forma->Tag = 99;
             forma->exec();
             return true;
         }},
    };
    return linhas;
}

TfrmPE_REGIONAIS::TfrmPE_REGIONAIS(QWidget* parent)
    : TfrmPE_Base(QStringLiteral("frmPE_REGIONAIS"), QStringLiteral("Imprimir Relatórios [Regionais]"),
                  QStringLiteral("ListView3"), LinhasRegionais(), true, parent) {
    ListView3 = lista;
    frmPE_REGIONAIS = this;
}

TfrmPE_REGIONAIS::~TfrmPE_REGIONAIS() {
    if (frmPE_REGIONAIS == this) frmPE_REGIONAIS = nullptr;
}
