#pragma once

#include "app/LookupDialog.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The generic search dialog: lists the rows of a base query (`filtro`),
// narrowed by a text through a condition (`campo`, which ends in "LIKE ");
// the text is bound, upper-cased, between "%" signs. On result 1 the caller
// reads the current row of `cds`.
class TfrmCosulta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCosulta(QWidget* parent = nullptr);

    QString filtro;
    QString campo;

    QLineEdit* ED;
    QToolButton* spPesquisar;
    QTableView* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::db::Query* sql;
    marovia::dataset::Provider* dsp;
    marovia::dataset::ClientDataSet* cds;
    marovia::dataset::DataSetTableModel* ds;

    void FormShow();
    void spPesquisarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Sizes a grid's columns to their contents within its width, the last one
// taking what is left (the form is not moved).
void DimensionarGrid(QTableView* grid, QWidget* form);
