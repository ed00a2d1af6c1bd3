#pragma once

#include "app/LookupDialog.h"

class QLineEdit;
class QListWidget;
class QToolButton;

// Bank and cash account lookup "Pesquisa de contas" with its search panel.
// On OK the caller reads CONTA of cdsLocDescon's current row; the account
// chosen is remembered, and the next dialog opens on it.
class TFrmpesqconta : public LookupDialog {
    Q_OBJECT
public:
    explicit TFrmpesqconta(QWidget* parent = nullptr);
    ~TFrmpesqconta() override;

    marovia::db::Query* sqlLocDescon;
    marovia::dataset::Provider* dspLocDescon;
    marovia::dataset::ClientDataSet* cdsLocDescon;

    QLineEdit* EDITCONTA;
    QLineEdit* editRECUR;
    QLineEdit* editbanco;
    QLineEdit* edbalco;
    QListWidget* ENS;
    QLineEdit* edVingrupo;
    QLineEdit* edVinCodigo;
    QToolButton* btnconsultaPre;
    QLabel* LGRUPO;
    QLabel* LCODIGO;
    QLabel* lblInstrucao;
    QPushButton* btnProcurar;
    QPushButton* btnNovo;

    void FormShow();
    void btnProcurarClick();
    void btnconsultaPreClick();
    void edVingrupoExit();
    void edVinCodigoExit();
    void DBGrid1TitleClick(int coluna);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreContas(const QString& sql, const QList<QPair<QString, QVariant>>& parametros);
    bool existeVinculo(const QString& sql, const QList<QPair<QString, QVariant>>& parametros);
    void btnOKConta();
};

extern TFrmpesqconta* Frmpesqconta;
