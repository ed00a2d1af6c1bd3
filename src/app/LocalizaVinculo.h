#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace marovia::db {
class Query;
}
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// Application-link lookup: a two-level tree of link groups and their codes.
// On OK the caller reads VINGRUPO, VINCODIGO, VINGRUPONOME and VINCODIGONOME
// of cdsLocVinculo, which PEGA keeps on the selected link.
class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(QWidget* parent = nullptr);
    ~TFrmPesquisaVinculo() override;

    QLabel* lblTitulo;
    QTreeWidget* TreeView1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::db::Query* sqlLocVinculo;
    marovia::dataset::Provider* dspLocVinculo;
    marovia::dataset::ClientDataSet* cdsLocVinculo;

    // Fills the tree from the links.
    void CARREGA();
    // Puts the dataset on the selected link.
    void PEGA();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrmPesquisaVinculo* FrmPesquisaVinculo;
