#pragma once

#include <QDialog>

class QPushButton;
class Tdm_Anexo10;

// The waiting window of the personnel expense report: the menu shows it,
// clicks its button with the month picked and frees it after the preview.
class TImpAnexo10 : public QDialog {
    Q_OBJECT
public:
    explicit TImpAnexo10(QWidget* parent = nullptr);

    QPushButton* btncalcula;
    Tdm_Anexo10* _dmAnexo_10 = nullptr;
    QString COMBOMES;

    void FormShow();
    void btncalculaClick();
};
