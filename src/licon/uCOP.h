#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEvDateEdit;
class TEvGauge;

// "LAYOUT COP - 4.320": entity, month or period and path, and the run that
// writes the COP file with a status row per record group.
class TfrmCOP : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCOP(QWidget* parent = nullptr);
    ~TfrmCOP() override;

    QComboBox* cbMesRef;
    TEvDateEdit* evDataIni;
    TEvDateEdit* evDataFim;
    QLineEdit* edCaminho;
    QPushButton* btnAbrir;
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
    QTreeWidget* lstStatus;
    QLabel* lblStatus;
    TEvGauge* GTodos;
    TEvGauge* GParte;
    QPushButton* btnGeraArq;

    QDate sDtIni;
    QDate sDtFim;
    QString mexer;

    void FormShow();
    void cbMesRefChange();
    void btnEntidadeClick();
    void btnAbrirClick();
    void btnGeraArqClick();
    void ESCREVE_ESTATUS(const QString& texto, const QString& codigo, int erros, int linhas);
    QString arquivoIni() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* ilst_ = nullptr;
    bool mostrado_ = false;
};

extern TfrmCOP* frmCOP;

void RegistraComandosCOP();
