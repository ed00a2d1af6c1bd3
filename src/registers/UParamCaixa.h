#pragma once

#include "platform/dataset/Provider.h"

#include <QDialog>

class QPushButton;
class TDBEdit;

// "Configuração do Elenco Contábil para as Contas Caixa": the chart account
// used as the general cash account (CADCLI.KALDOCAIXA). Nothing in the main
// window opens it.
class TFrmParamCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParamCaixa(QWidget* parent = nullptr);
    ~TFrmParamCaixa() override;

    TDBEdit* DBEdit1;
    QPushButton* btnOK;
    QPushButton* BitBtn1;

    void FormShow();
    void btnOKClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    decltype(marovia::dataset::Provider::onUpdateError) erroAnterior_;
};
