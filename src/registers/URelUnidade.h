#pragma once

#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace marovia::dataset {
class ClientDataSet;
}

// "Relatório para Localizar Unidades Orçamentárias com Entidades
// Diferentes": the commitments of a budget unit whose entity is sent under a
// SAGRES code other than the unit's, previewed for printing.
class TfrmRelUnidade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelUnidade(QWidget* parent = nullptr);

    QLineEdit* edUO;
    QPushButton* btnprint;
    QPushButton* BitBtn2;
    marovia::dataset::ClientDataSet* cdsRel;
    marovia::report::Report relatorio;

    void btnprintClick();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
