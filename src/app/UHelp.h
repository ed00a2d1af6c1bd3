#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Picture form with the instructions for relating the cash account in the
// court's system, shown over a background form after a January export and
// from the cash-account configuration.
class TFrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHelp(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QLabel* lblTexto;
    QLabel* Image1;
    QPushButton* btncancelar;
};
