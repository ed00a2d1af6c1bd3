#pragma once

#include "reports/AnnualSheet.h"
#include "reports/uDm_Anexo_anuais_III.h"

class QTableWidget;

// The annual expense spreadsheet: the commitment movements of a period with
// their withholdings by kind, 25 columns; and the grid of the withholding
// fichas whose four flags (INSS, RPPS, IRRF, ISSQN) decide each kind, every
// click written to the ficha at once.
class TFRMANEXO_ANUAIS_III : public TFrmAnuaisBase {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS_III(QWidget* parent = nullptr);

    // Owned by the form and freed with it.
    Tdm_Anexo_anuais_III* dm_Anexo_anuais_III = nullptr;
    QTableWidget* DBGrid1;

    void FormShow();
    // A click on a flag cell (columns 0 to 3); other cells do nothing.
    void DBGrid1CellClick(int linha, int coluna);

protected:
    void showEvent(QShowEvent* event) override;
    QStringList Titulos() const override;
    QList<QVariantList> CarregaLinhas(const QDate& inicio, const QDate& fim) override;

private:
    void MostraLinha(int linha);
    QList<Tdm_Anexo_anuais_III::FichaRetencao> fichas_;
};
