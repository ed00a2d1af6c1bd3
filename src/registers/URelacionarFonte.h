#pragma once

#include "registers/CourtCodeTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TDBGridEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// "Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES": the
// court funding-source code (VINCODIGO_TCE) of each application link, typed
// or picked (F2) from the court's table.
class TFrmRelacionarFonte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelacionarFonte(QWidget* parent = nullptr);

    TDBGridEdit* DBGrid1;
    QLabel* lblTitulo2;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::dataset::ClientDataSet* cdsFonte;
    CourtCodeTable cdsXML_FONTE;

    void FormShow();
    void relaciona();  // F2
    void mostraDescricao();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool tabelaExiste() const;
    bool codigoAusente(const QString& codigo) const;
};
