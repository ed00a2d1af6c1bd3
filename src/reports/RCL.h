#pragma once

#include <QDialog>

class QPushButton;
class Tdm_RCL;

// The waiting window of the net current revenue report: the menu shows it,
// clicks its button with the month picked and frees it after the preview.
class TImpAnexo3 : public QDialog {
    Q_OBJECT
public:
    explicit TImpAnexo3(QWidget* parent = nullptr);

    QPushButton* btncalcula;
    Tdm_RCL* _dmRCL = nullptr;
    QString cbMesRef;  // the menu's month picker text

    void FormShow();
    void btncalculaClick();

    QString exercicio;      // the working year
    bool entidade = false;  // the client's entity is of type 2
};
