#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TEvDateEdit;
class TdmLicon;

// The list of sent procurements and contracts over the application-wide
// LICON module: search, re-mark a procurement, unlock a row.
class TFrmSelecaoLicit : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelecaoLicit(QWidget* parent = nullptr, TdmLicon* modulo = nullptr);

    TdmLicon* modulo;
    QTabWidget* paginas;
    QLineEdit* edCodTCE;
    TEvDateEdit* DtEnvioDe;
    TEvDateEdit* DtEnvioAte;
    QLineEdit* edtlicitacao;
    QLineEdit* edAno;
    QComboBox* cboModalidade;
    QLineEdit* edModalidade;
    QLineEdit* edDesc;
    QLineEdit* edProcAdm;
    QLineEdit* MaskEdit1;
    QComboBox* cboSituacao;
    QPushButton* btnPesquisa;
    QTableView* DBGrid3;
    QLineEdit* edContrato;
    TEvDateEdit* DtEnvioDe1;
    TEvDateEdit* DtEnvioAte1;
    QLineEdit* MaskEdit4;
    QLineEdit* MaskEdit9;
    QPushButton* btnPesquisaC;
    QTableView* DBGrid1;
    QPushButton* BitBtn2;

    void FormShow();
    void btnPesquisaClick();
    void btnPesquisaCClick();
    void DBGrid3CellClick(int column);
    void DBGrid1CellClick(int column);
    void DBGrid3TitleClick(int column);
    void DBGrid1TitleClick(int column);
    void MenuItem3Click();  // unlock a procurement
    void MenuItem1Click();  // unlock a contract
    // Leaving a process or contract field formats it ("000345/21").
    void formataCampo(QLineEdit* campo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void defineColunas();
    QWidget* montaAbaLicitacao();
    QWidget* montaAbaContratos();
    void ligaEventos();
    void ligaNavegacao();

    bool mostrado_ = false;
};
