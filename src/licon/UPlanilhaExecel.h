#pragma once

#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TEvDateEdit;
class TdmPlanilhaExcel;

// "Gerar Planilha Excel para Tribunal de Contas": the expense movements of a
// month or a period in a new workbook left open in the user's LibreOffice.
class TFrmPlanilhaExecel : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPlanilhaExecel(QWidget* parent = nullptr);
    ~TFrmPlanilhaExecel() override;

    QLabel* PnTitulo;
    QComboBox* cbMesRef;
    TEvDateEdit* evDataIni;
    TEvDateEdit* evDataFim;
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
    QCheckBox* chRestos;
    QCheckBox* chPagamentos;
    QPushButton* BitPlanilha;
    QPushButton* BitFechar;
    QLabel* lblAtencao;
    QProgressBar* ProgressBar;

    TdmPlanilhaExcel* dmPlanilhaExcel = nullptr;
    QString mexer;
    // The period's first and last day.
    QDate sDtIni;
    QDate sDtFim;

    // The spreadsheet program; the user's own LibreOffice unless replaced.
    std::function<std::unique_ptr<marovia::sheet::Engine>()> engineFactory;

    void FormShow();
    void cbMesRefChange();
    void btnEntidadeClick();
    void BitPlanilhaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool mostrado_ = false;
    std::unique_ptr<marovia::sheet::Engine> engine_;
};

// Registers the expense spreadsheet under its main-window command.
void RegistraComandosPlanilha();
