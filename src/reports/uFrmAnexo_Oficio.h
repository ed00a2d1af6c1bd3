#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Tdm_Anexo_Oficio;

// The cover letter's form: number, date, addressee and letterhead; prints
// as often as wanted. It owns its letter module.
class TFrmAnexo_Oficio : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_Oficio(QWidget* parent = nullptr);

    QLineEdit* Edit2;
    QLineEdit* MaskEdit1;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QPushButton* btnFechar;
    QPushButton* BitBtn1;

    // The reference month (the menu's month index) and the menu's month text.
    int Tag = 0;
    QString cbMesRef;

    Tdm_Anexo_Oficio* dm_Anexo_Oficio = nullptr;

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
