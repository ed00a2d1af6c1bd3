#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDBGridEdit;
class TEvDateEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// "Acerta Elenco Contábil para Exportar para o  SAGRES": the chart accounts
// (CONPLA_VOLM) and their sending dates, the twin of the bank accounts form.
// Nothing in the main window opens it.
class TfrmContaContabilPI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaContabilPI(QWidget* parent = nullptr);

    QLineEdit* edConta;
    TEvDateEdit* edData;
    QPushButton* BitFiltrar;
    QPushButton* BitCorrigir;
    TEvDateEdit* EvDateEdit1;
    QPushButton* BitAlterar;
    TDBGridEdit* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::dataset::ClientDataSet* cdsConta;

    void FormShow();
    void BitFiltrarClick();
    void BitCorrigirClick();
    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
};
