#pragma once

#include <QDialog>

class QLabel;

// Wait form of the export: a picture, an icon and "Aguarde...". The caller
// creates it, shows it without a modal loop and frees it.
class TFrmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QLabel* lblCaption;
};
