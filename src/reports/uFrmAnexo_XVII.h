#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QPushButton;
class TdmAnexo_XVII;

// Annex XVII's form: inscriptions only, or inscriptions and write-offs. It
// owns the annex's module and closes after printing.
class TFrmAnexo_XVII : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_XVII(QWidget* parent = nullptr);

    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    // Items 0 "Só Inscrição", 1 "Inscrição e Baixa".
    QButtonGroup* RadioGroup1;
    QPushButton* BitImprimir;
    QPushButton* BitFechar;

    TdmAnexo_XVII* dmAnexo_XVII = nullptr;

    void FormShow();
    void BitImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;
};
