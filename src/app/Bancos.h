#pragma once

#include "app/LookupDialog.h"

// Bank list "Cadastro de Bancos". On OK the caller reads BANCO of cdsBancos's
// current row. The list is read again every time the dialog is shown.
class TFRMBancos : public LookupDialog {
    Q_OBJECT
public:
    explicit TFRMBancos(QWidget* parent = nullptr);
    ~TFRMBancos() override;

    marovia::db::Query* sqlBancos;
    marovia::dataset::Provider* dspBancos;
    marovia::dataset::ClientDataSet* cdsBancos;

    void FormShow();
    // Bound to no control.
    void btnExcluirClick() {}

protected:
    void showEvent(QShowEvent* event) override;
    // Shown without a modal loop it frees itself when closed; a caller that
    // showed it modally reads it afterwards and frees it.
    void closeEvent(QCloseEvent* event) override;
};

extern TFRMBancos* FRMBancos;
