#pragma once

#include "registers/CourtCodeTable.h"

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDBGridEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// "Relacionamento das Tabelas": the court code of the extra-budget revenue
// and expense fichas (with their send flag) and of the deduction revenues.
// The caller picks the mode; one sheet is shown.
class TFM9 : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Deducao, ReceitaExtra, DespesaExtra };
    explicit TFM9(Modo modo, QWidget* parent = nullptr);

    Modo modo() const { return modo_; }
    QLabel* pNome;
    QWidget* Panel1;  // the entity filter
    QComboBox* cboEnt;
    QPushButton* BitAplicar;
    TDBGridEdit* grade;  // wwDBGrid1, wwDBGrid2 or wwDBGrid5
    QPushButton* BitMarcar;
    QPushButton* BitDesmarcar;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    marovia::dataset::ClientDataSet* dados;  // QRRECDIS, QRDESDIS or QRDEDUS
    CourtCodeTable tabela;

    void FormShow();
    void BitAplicarClick();
    void relaciona();     // F2
    void alternaEnvio();  // a click on the "TCE" cell
    void marcaTodos(bool envia);
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void preparaDados(const QString& tabela);
    void adicionaCamposCalculados();
    void ajustaColunas(marovia::dataset::ClientDataSet& ds);
    QHBoxLayout* montaTopo(const QString& titulo);
    void montaGrade(const QString& nome);
    QHBoxLayout* montaRodape();
    void ligaBotoes();
    void abre(const QVariant& empresa, bool filtrado);
    void corrigeSemCodigo();
    bool codigoAusente(const QString& codigo) const;
    QString arquivoTabela() const;

    Modo modo_;
    bool mostrado_ = false;
};
