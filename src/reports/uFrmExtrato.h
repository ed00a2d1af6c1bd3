#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TEvDateEdit;
class Tdm_Extrato;

// The bank statement's form: period, one account or the accounts of one
// bank (or all), order and filters; prints as often as wanted. It owns its
// statement module.
class TFrmextrato : public QDialog {
    Q_OBJECT
public:
    explicit TFrmextrato(QWidget* parent = nullptr);

    TEvDateEdit* DataInicial;
    TEvDateEdit* DataFinal;
    QRadioButton* checkconta;
    QRadioButton* checkbanco;
    QFrame* painelconta;
    QLineEdit* editconta;
    QToolButton* btnconsulta;
    QFrame* painelbanco;
    QLineEdit* editbanco;
    QToolButton* btnconsultabancos;
    QComboBox* chordem;
    QCheckBox* chpage;
    QCheckBox* CHCAIXA;
    QCheckBox* checkdesconto;
    QPushButton* btnFechar;
    QPushButton* BitBtn1;

    Tdm_Extrato* dm_Extrato = nullptr;

    void BitBtn1Click();
    void checkcontaClick();
    void checkbancoClick();
    void btnconsultaClick();
    void btnconsultabancosClick();
    void editcontaExit();
    void editbancoExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
