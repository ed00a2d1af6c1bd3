#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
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
    QHBoxLayout* montaPeriodo();
    QGroupBox* montaArquivo();
    QGroupBox* montaEntidade();
    void montaAndamento(QVBoxLayout* raiz);
    void ligaBotoes();
    void limpaAndamento();
    std::optional<qlonglong> entidadeEscolhida();
    bool periodoEscolhido();
    std::optional<QString> caminhoEscolhido();
    void escreveArquivo(qlonglong empresa, const QString& caminho);

    QTreeWidgetItem* ilst_ = nullptr;
    bool mostrado_ = false;
};

extern TfrmCOP* frmCOP;

void RegistraComandosCOP();
