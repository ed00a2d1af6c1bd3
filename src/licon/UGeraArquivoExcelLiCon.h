#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTreeWidget;
class TEvDateEdit;
class TEvGauge;
class TdmLicon;
class LiconFormView;

// The LICON window: output folder, cut-off date, entity or entity group, the
// run with its status and the check's errors. It owns its LICON data module.
class TfrmGeraArquivoExcelLiCon : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoExcelLiCon(QWidget* parent = nullptr);
    ~TfrmGeraArquivoExcelLiCon() override;

    TdmLicon* _dmLicon = nullptr;

    QLabel* pTitulo;
    QLineEdit* edCaminho;
    QPushButton* btnAbrir;
    TEvDateEdit* editfim;
    QComboBox* cbGeraLiConPor;
    QWidget* PAINELEMPRESA;
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
    QWidget* PAINELGRUPO;
    QLineEdit* edgrupo;
    QPushButton* spGrupo;
    QLabel* LBLGRUPO;
    QLabel* lblStatus;
    TEvGauge* gParte;
    TEvGauge* GTodos;
    QPushButton* btnGeraArq;
    QPushButton* btnVisualizar;
    QPushButton* BitParar;
    QPushButton* btnLiberar;
    QTabWidget* paginas;
    QWidget* tsGerador;
    QWidget* tsErro;
    QTreeWidget* lstStatus;
    QSplitter* RzSplitter1;
    QTableView* DBGridLog;
    QPlainTextEdit* mErro;

    void FormShow();
    void cbGeraLiConPorChange();
    void btnAbrirClick();
    void btnEntidadeClick();
    void edEmpresaExit();
    void spGrupoClick();
    void edgrupoExit();
    void btnGeraArqClick();
    void btnLiberarClick();
    void BitPararClick();
    void btnVisualizarClick();
    void lstStatusDblClick();

    // The share of the upper pane in percent.
    int partilhaSplitter() const;
    void definePartilhaSplitter(int percentual);
    bool abaErrosVisivel() const;
    QString arquivoIniParametros() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    QHBoxLayout* montaPastaEData();
    QHBoxLayout* montaEscolhaEntidade();
    QTabWidget* montaPaginas();
    QHBoxLayout* montaBotoes();
    void ligaEventos();

    LiconFormView* view_ = nullptr;
    bool mostrado_ = false;
    bool emExecucao_ = false;
};

extern TfrmGeraArquivoExcelLiCon* frmGeraArquivoExcelLiCon;

// Registers the LICON window under the main window's "Gerar LICON" command.
void RegistraComandosLicon();
