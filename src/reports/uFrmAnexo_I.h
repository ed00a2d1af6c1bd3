#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class TdmAnexo_I;

// Annex I's form: the kind of balance, printed as often as wanted. It owns
// the annex's module.
class TFrmAnexo_I : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_I(QWidget* parent = nullptr);

    // Set by the menu: the period texts "dd.mm.yyyy" and the month index.
    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    // Items 0 "Financeiro - Orçamentário", 1 "Financeiro - Função",
    // 2 "Financeiro - Grupo Econ.".
    QButtonGroup* rd;
    QPushButton* btnprint;
    QPushButton* btnSair;

    TdmAnexo_I* dmAnexo_I = nullptr;

    void FormShow();
    void btnprintClick();
    void anexoI_financeiro_orcamentario();
    void anexoI_financeiro_funcao_ou_grupo(const QString& tipo);

protected:
    void showEvent(QShowEvent* event) override;
};
