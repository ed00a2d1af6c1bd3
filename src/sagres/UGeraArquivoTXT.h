#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TEvGauge;
class TdmGeraArquivoTxt;
struct CourtFile;

namespace marovia::dataset {
class DataSetTableModel;
}

// The export window: month, entity, unit code and output folder, the run
// with its status list and error grid, the error report, and opening a
// written file in the chosen text editor. It owns the export data module.
class TfrmGeraArquivoTXT : public QWidget {
    Q_OBJECT
public:
    // The data module is made by `criaModulo` when given (tests hand in one
    // of their own), otherwise a TdmGeraArquivoTxt.
    using FabricaModulo = std::function<TdmGeraArquivoTxt*(QObject* owner)>;
    explicit TfrmGeraArquivoTXT(QWidget* parent = nullptr, FabricaModulo criaModulo = {});
    ~TfrmGeraArquivoTXT() override;

    TdmGeraArquivoTxt* dmGeraArquivoTxt = nullptr;

    QLabel* pTitulo;
    QComboBox* cboMesSAGRES;
    QLineEdit* edCaminho;
    QPushButton* btnAbrir;
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
    QLineEdit* edUnidade;
    QCheckBox* chINICIAL;
    QCheckBox* chElenco;
    QCheckBox* rzChEmpresa;
    QPushButton* BitVerificacao;
    QLabel* lblStatus;
    QSplitter* RzSplitter1;
    QTreeWidget* lstStatus;
    TEvGauge* GParte;
    TEvGauge* GTodos;
    QTableView* DBGridLog;
    QPushButton* btnGeraArq;
    QPushButton* btnVisualizar;
    QPushButton* BitParar;
    QPushButton* spHelp;

    // Handlers.
    void FormShow();
    void cboMesSAGRESChange();
    void edEmpresaExit();
    void btnEntidadeClick();
    void btnAbrirClick();
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void BitVerificacaoClick();
    void spHelpClick();
    void lstStatusDblClick();
    void cdsXML_ErrosAfterInsert();

    void ESCREVE_ESTATUS(const QString& nome, const QString& status);

    // The share of the upper pane in percent; a closed error panel reads 99.
    int partilhaSplitter() const;
    void definePartilhaSplitter(int percentual);
    // True while a run is under way.
    bool emExecucao() const { return emExecucao_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    QWidget* montaTitulo();
    QWidget* montaEntradas();
    void montaPainelStatus(QSplitter* splitter);
    void montaPainelErros(QSplitter* splitter);
    QHBoxLayout* montaRodape();
    void ligaBotoes();
    void executaRemessa();
    bool leCamposValidacao();
    std::optional<QString> definePastaDeSaida();
    bool carregaTabelasDoTribunal();
    bool passaVerificacoes();
    bool preparaArquivos(const QString& pasta);
    void geraArquivosDoMes(const QString& pasta);
    void geraArquivo(const CourtFile& arquivo);
    void travaEntradas(bool travar);
    void focaControle(const QString& nome);
    QString arquivoIniParametros() const;
    QString arquivoLayoutGrade() const;
    void salvaLayoutGrade();
    void configuraGrade();
    void mostraAvisoUnidadeGestora(const QString& texto);

    marovia::dataset::DataSetTableModel* modeloErros_ = nullptr;
    QTreeWidgetItem* itemAtual_ = nullptr;
    bool emExecucao_ = false;
    bool mostrado_ = false;
};

// The instance while one exists.
extern TfrmGeraArquivoTXT* frmGeraArquivoTXT;

// Registers the window's opener under the main window's "Gerar Arquivos"
// command.
void RegistraComandosSagres();
