#pragma once

#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDialog>

class QPushButton;
class QTableView;
namespace marovia::dataset {
class ClientDataSet;
class DataSetTableModel;
}  // namespace marovia::dataset

// Table 3, the procurement processes the user keeps in a grid, stored in the
// data folder as a data packet and printed for the month.
class TTabela_III : public QDialog {
    Q_OBJECT
public:
    explicit TTabela_III(QWidget* parent = nullptr);

    int Tag = 0;  // the reference month
    marovia::dataset::ClientDataSet* cdsDados;
    marovia::dataset::DataSetTableModel* modelo;
    QTableView* grade;
    QPushButton* btnOK;
    QPushButton* BtnImprimir;
    QPushButton* btncancelar;
    marovia::report::RowSet linhas;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // The file in the data folder.
    static QString Arquivo();

    void FormShow();
    void btnOKClick();
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaRelatorio();
    void abreLarguraDasColunas();
    bool mostrado_ = false;
};
