#pragma once

#include "app/funcoes.h"
#include "platform/dataset/DataSetFactory.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QHBoxLayout;

namespace marovia::db {
class Query;
}
namespace marovia::dataset {
class ClientDataSet;
class Provider;
class DataSetTableModel;
}  // namespace marovia::dataset

// A read-only list fed by a query on the working-year connection (dm.Conexao):
// the query, its provider and the client dataset the dialogs read.
using LookupDataSet = marovia::dataset::DataSetTriple;
LookupDataSet criaLookupDataSet(QObject* owner, const QString& nomeCds, const QString& sqlTexto);

// What the grid lookups share: a grid over one dataset with zebra rows, an
// OK button that ends the dialog with OK (double click on a row clicks it)
// and a cancel button that ends it with Cancel. The caller reads the
// dataset's current row only after OK.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(const QString& titulo, const QString& textoOk, const QString& textoCancelar, ZebraSet zebra,
                 QWidget* parent = nullptr);

    QTableView* grid;
    marovia::dataset::DataSetTableModel* modelo;
    QPushButton* btnOK;
    QPushButton* btncancelar;

    void btnOKClick();
    void btncancelarClick();

protected:
    // Binds the grid to the dataset (call once the dataset exists).
    void ligaGrade(marovia::dataset::ClientDataSet* cds);
    QVBoxLayout* corpo;  // the grid's column: panels go above it
    QHBoxLayout* rodape;

private:
    ZebraSet zebra_;
};
