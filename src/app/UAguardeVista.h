#pragma once

#include <QDialog>

class QLabel;
class TEvGauge;

// Small borderless wait form of the report menus and annual spreadsheets. The
// caller creates it, may give the gauge a maximum other than 1 before showing
// it (the gauge only appears then), shows it without a modal loop, updates it
// while working and frees it.
class TfrmAguardeVista : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    QLabel* Img;
    QLabel* lblCaption;
    QLabel* Lmens1;
    TEvGauge* PROGRESS;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};
