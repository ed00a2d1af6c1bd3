#pragma once

#include <QDialog>

class QPushButton;
class TDBGridEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// "Relacionamento das Entidades Contábeis (VOLM - SAGRES)": the SAGRES unit
// code (CODAUDESP) of each entity, saved as soon as a row is posted. An
// entity's journal lock dates are lifted for the change and put back, all
// in the one transaction of the save.
class TFSagreEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFSagreEntidade(QWidget* parent = nullptr);

    TDBGridEdit* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::dataset::ClientDataSet* cdsEntidade;

    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool salvando_ = false;
};
