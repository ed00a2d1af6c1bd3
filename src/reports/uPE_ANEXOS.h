#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEvDateEdit;
class TfrmPE_ANEXOS;

// What a line of a report menu needs before it runs.
enum class NecessidadeAnexo {
    Periodo,    // a month or a typed period
    Mes,        // a month
    MesEDatas,  // a month and both typed dates (handed over as typed)
    Nada,       // the separator line
};

// What the annex menu computed for a click and hands to the line's action.
struct EscolhaAnexo {
    int linha = -1;
    int mesIndex = 0;                     // 0: no month; 1 to 12
    QString mes;                          // "Janeiro" to "Dezembro"; empty without a month
    QString mesTexto;                     // the month picker's text, "01 - Janeiro"
    QString inicio, fim;                  // the period texts "dd.mm.yyyy" (January starts on the 2nd)
    QString inicioDigitado, fimDigitado;  // the typed dates "dd.mm.yyyy"
    QString empresa;                      // "00", one entity code or a comma-separated list
    QString nomeEmpresa;
};

// A line's action: true when it ended normally (the line is marked), false
// when it stopped without printing. A failure raises.
using AcaoAnexo = std::function<bool(TfrmPE_ANEXOS& menu, const EscolhaAnexo& escolha)>;

struct LinhaAnexo {
    const char* anexo;          // first column
    const char* demonstrativo;  // second column
    NecessidadeAnexo necessidade;
    AcaoAnexo acao;  // empty: not available in this version
};

// The 30 lines of the annex menu, in list order.
const std::vector<LinhaAnexo>& LinhasAnexos();

// The text of the waiting window.
enum class TextoAguarde { Aguarde, PodeDemorar, PodeDemorarMinutos };

// The borderless window shown while a report is prepared.
class TFrmAguardeAnexo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAguardeAnexo(TextoAguarde texto, QWidget* parent = nullptr);
    QLabel* lblTexto;
};

// The annex menu: a month or a typed period (and for annex XV an entity),
// and the list of the annexes; a click checks the choice, prints the line's
// report and marks the line.
class TfrmPE_ANEXOS : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPE_ANEXOS(QWidget* parent = nullptr);
    ~TfrmPE_ANEXOS() override;

    QComboBox* cbMesRef;
    TEvDateEdit* evDTINI;
    TEvDateEdit* evDTFIM;
    QGroupBox* RzGroupBox4;
    QComboBox* cboEnt;
    QGroupBox* GroupBox2;
    QLineEdit* edVingrupo;
    QLineEdit* edVinCodigo;
    QLabel* LGRUPO;
    QLabel* LCODIGO;
    QToolButton* btnconsultaPre;
    QTreeWidget* ListView1;

    // The typed dates as they stood at the last click, "dd.mm.yyyy".
    QString DTAINICIODIG;
    QString DTAFIMDIG;

    // The report module of the line being printed (null between prints).
    QPointer<QObject> moduloEmImpressao;

    void FormShow();
    void cbMesRefChange();
    void evDTINIExit();
    void evDTFIMExit();
    void ListView1Click(int linha);
    void btnconsultaPreClick();
    void edVingrupoExit();
    void edVinCodigoExit();
    // (valid, message) for the two typed dates.
    std::pair<bool, QString> ValidaPeriodoAnexo() const;

    // The entity chooser of the credit-types line: shown modally with the
    // table alias "d"; true only when it closed with OK, with `filtro` the
    // condition to append (" and " + its filter without the first "WHERE",
    // empty for no filter). Closed any other way, nothing is printed.
    bool EscolheFiltroEntidade(QString& filtro);

    // Whether a line carries the printed mark.
    bool Marcada(int linha) const;

    // Creates the waiting window and the module (owned by this menu), lets
    // `campos` hand the module its fields, prints it and frees both, also
    // when the print fails.
    template <class Modulo, class Campos>
    bool ImprimeModulo(TextoAguarde texto, Campos campos) {
        std::unique_ptr<TFrmAguardeAnexo> espera(new TFrmAguardeAnexo(texto));
        std::unique_ptr<Modulo> modulo(new Modulo(this));
        moduloEmImpressao = modulo.get();
        campos(*modulo);
        mostraAguarde(*espera);
        modulo->imprime();
        return true;
    }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter in the start date moves on to the end date.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void montaEntidades();
    void marca(int linha);
    // The entity codes and title of cboEnt's line.
    std::pair<QString, QString> entidadeEscolhida() const;
    static void mostraAguarde(QDialog& espera);
    int anoTrabalho() const;

    bool mostrado_ = false;
};

// The instance while one exists.
extern TfrmPE_ANEXOS* frmPE_ANEXOS;

// Registers the three report menus under the main window's report commands.
void RegistraComandosRelatorios();
