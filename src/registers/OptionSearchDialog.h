#pragma once

#include "app/LookupDialog.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QLabel;
class QRadioButton;
class QTableView;
class QToolButton;

// The frame the agent and budget-unit lookups share: three search options
// (code, begins with, contains), a search text and button, a zebra grid over
// Query1, OK (result 1), Voltar (result 2, also Esc), four buttons that move
// through Query1, and a status line " Registro n de m". Query1 stays closed
// until the first search; each dialog builds its own statement.
class OptionSearchDialog : public QDialog {
    Q_OBJECT
public:
    OptionSearchDialog(const QString& caption, const QString& sql, QWidget* parent = nullptr);

    // Option index: 0 code, 1 begins with (initial), 2 contains.
    int opcao() const;
    void setOpcao(int index);

    QLineEdit* MaskEdit1;
    QRadioButton* opcoes[3];
    QPushButton* BitBtn3;
    QTableView* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QToolButton* BitBtn5;
    QToolButton* BitBtn6;
    QToolButton* BitBtn7;
    QToolButton* BitBtn8;
    QLabel* painelStatus[2];

    marovia::db::Query* sqlQuery1;
    marovia::dataset::Provider* dspQuery1;
    marovia::dataset::ClientDataSet* Query1;
    marovia::dataset::DataSetTableModel* dsQuery1;

    void BitBtn3Click();
    void RadioGroup1Click();

protected:
    // Sets Query1's command text and parameters for the current option and text.
    virtual void preparaBusca() = 0;
    // The fields the grid shows, with their titles.
    virtual void mostraColunas() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClientDataSet1AfterScroll();
    void move(void (marovia::dataset::ClientDataSet::*passo)());

    QButtonGroup* grupo_;
};
