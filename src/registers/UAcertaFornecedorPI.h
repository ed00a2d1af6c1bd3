#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDBGridEdit;

namespace marovia::db {
class Query;
}
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// "Acerta de Forncedores para o  SAGRES": the suppliers the export prepared
// and the reference month in which each is sent; moved one by one in the
// grid or all listed rows at once, and saved in one transaction.
class TfrmAcertaFornecedorPI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcertaFornecedorPI(QWidget* parent = nullptr);

    QLineEdit* edNome;
    QLineEdit* edCPF;
    QPushButton* BitAplicar;
    QComboBox* cboAno;
    QPushButton* BitAlterar;
    TDBGridEdit* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::db::Query* sqlFOR;
    marovia::dataset::Provider* dspFOR;
    marovia::dataset::ClientDataSet* cdsFOR;

    void FormShow();
    void BitAplicarClick();
    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
};
