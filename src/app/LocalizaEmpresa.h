#pragma once

#include "app/LookupDialog.h"

// Entity lookup "Pesquisa de Empresas". On OK the caller reads EMPRESA, NOME
// and CODAUDESP of cdsLocEmpresa's current row.
class TFrmPesquisaEmpresa : public LookupDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget* parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    marovia::db::Query* sqlLocEmpresa;
    marovia::dataset::Provider* dspLocEmpresa;
    marovia::dataset::ClientDataSet* cdsLocEmpresa;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

// The instance while one exists.
extern TFrmPesquisaEmpresa* FrmPesquisaEmpresa;
