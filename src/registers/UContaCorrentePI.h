#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class TDBGridEdit;
class TEvDateEdit;

namespace marovia::db {
class Query;
}
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// "Acerta Conta Corrente para Exportar para o  SAGRES": the bank accounts
// (DESCON) of one entity or of all, whose sending date decides the month in
// which the export sends them; changed in the grid or all at once and saved
// in one transaction.
class TfrmContaCorrentePI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaCorrentePI(QWidget* parent = nullptr);

    QComboBox* cboEnt;
    QPushButton* BitAplicar;
    TEvDateEdit* EvDateEdit1;
    QPushButton* BitAlterar;
    TDBGridEdit* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::db::Query* sqlConta;
    marovia::dataset::Provider* dspConta;
    marovia::dataset::ClientDataSet* cdsConta;

    void FormShow();
    void BitAplicarClick();
    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ordenaColunas();
};
