#pragma once

#include "reports/AnnualSheet.h"

class Tdm_Anexo_anuais_II;

// The annual revenue spreadsheet: the revenue entries of a period, 15
// columns. Writes nothing to the database.
class TFRMANEXO_ANUAIS_II : public TFrmAnuaisBase {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS_II(QWidget* parent = nullptr);

    // Owned by the form and freed with it.
    Tdm_Anexo_anuais_II* dm_Anexo_anuais_II = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    QStringList Titulos() const override;
    QList<QVariantList> CarregaLinhas(const QDate& inicio, const QDate& fim) override;
};
