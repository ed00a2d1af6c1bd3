#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Parâmetros de Configuração ...": the transferring entity's code and the
// extra-budget codes of transfers, kept in "MAROVIAPARAM.ini" of the year's
// data folder. Nothing in the main window opens it.
class TFrmEnte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnte(QWidget* parent = nullptr);

    QLineEdit* edEnte;
    QLineEdit* edReceita;
    QLineEdit* edDespesa;
    QGroupBox* grpLicitacao;
    QCheckBox* chLicita;
    QPushButton* btnOK;
    QPushButton* btnVoltar;

    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
};
