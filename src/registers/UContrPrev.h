#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGridEdit;

namespace marovia::db {
class Query;
}
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// "Cadastro de Contribuição Previdenciaria Patronal e  Segurado": for each
// entity and month the employer's (MAROVIA_CPP) and the insured's
// (MAROVIA_CPS) pension contributions, four rows per month in each table
// (regime RGPS/RPPS × payroll normal/13th); the user types the amounts.
class TFrmContrPrev : public QDialog {
    Q_OBJECT
public:
    explicit TFrmContrPrev(QWidget* parent = nullptr);

    QComboBox* cboMesSAGRES;
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
    QPushButton* btnFiltrar;
    QPushButton* btnDelete;
    TDBGridEdit* gdMAROVIA_CPP;
    TDBGridEdit* gdMAROVIA_CPS;
    QPushButton* btnOK;
    QPushButton* BitCancelar;
    QPushButton* btnSair;
    marovia::dataset::ClientDataSet* cdsMAROVIA_CPP;
    marovia::dataset::ClientDataSet* cdsMAROVIA_CPS;

    void edEmpresaExit();
    void btnEntidadeClick();
    void btnFiltrarClick();
    void Verifica_Dados();
    void Insere_Dados();
    void btnOKClick();
    void BitCancelarClick();
    void btnDeleteClick();
    void btnSairClick();

    bool editando() const { return editando_; }

    // Shows the entity lookup (tests answer it without a window).
    static std::function<int(QDialog*)> mostraPesquisa;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modoSelecao();
    void modoEdicao();
    void abreMes(marovia::dataset::ClientDataSet* cds, const QString& tabela);
    // The entity typed: a whole number of an existing entity, else null.
    QVariant entidade() const;
    QString mes() const;
    void configuraCampos(marovia::dataset::ClientDataSet& cds);

    bool editando_ = false;
};
