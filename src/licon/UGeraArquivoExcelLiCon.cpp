/*
 * Builds the LICON generation form and handles its events. The widgets are built in code. The
 * buttons, the mode combo and the list's double click are wired to handlers, and the two code
 * fields are checked on focus-out. A private TdmLicon checks the input and generates the files.
 * LiconFormView passes its status text, gauges and button state back to the widgets, and it is
 * detached in the destructor before it is deleted. On first show the form reads the client's
 * exercise and the saved folder and mode from an ini file; on close it writes the mode and the
 * splitter share back. Check and run errors collect in the module's error list and are moved into
 * a hidden Erros tab that is shown when there is something to report. RegistraComandosLicon
 * registers the form as a command, together with the spreadsheet and COP commands.
 */
#include "licon/UGeraArquivoExcelLiCon.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/Commands.h"
#include "app/FolderInput.h"
#include "app/LocalizaEmpGrupo.h"
#include "app/LocalizaEmpresa.h"
#include "app/UFundo.h"
#include "app/UOpenDiretorio.h"
#include "app/funcoes.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "licon/UPlanilhaExecel.h"
#include "licon/USelecaoLicit.h"
#include "licon/uCOP.h"
#include "licon/uDm_Licon.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui = marovia::ui;
using marovia::dataset::ClientDataSet;

// Points to the live form. It is set in the constructor and reset in the destructor only when it
// still points to that instance.
TfrmGeraArquivoExcelLiCon* frmGeraArquivoExcelLiCon = nullptr;

// The form's status controls as the run sees them. The status list is
// emptied by a run and never filled.
class LiconFormView : public LiconRunView {
public:
    explicit LiconFormView(TfrmGeraArquivoExcelLiCon& f) : f_(f) {}
    void clearStatus() override { f_.lstStatus->clear(); }
    void setStatusLabel(const QString& text) override { f_.lblStatus->setText(text); }
    // The maximums are at least 1, so a part or run with zero steps still gives each gauge a
    // positive range.
    void setProgress(int part, int partMax, int all, int allMax) override {
        f_.gParte->setMaxValue(qMax(1, partMax));
        f_.gParte->setProgress(part);
        f_.GTodos->setMaxValue(qMax(1, allMax));
        f_.GTodos->setProgress(all);
    }
    // Disabling affects only the generate button. Enabling also turns on cancel and print errors,
    // and nothing here turns those two off again.
    void setButtonsEnabled(bool enabled) override {
        f_.btnGeraArq->setEnabled(enabled);
        if (!enabled) return;
        f_.BitParar->setEnabled(true);
        f_.btnVisualizar->setEnabled(true);
    }

private:
    TfrmGeraArquivoExcelLiCon& f_;
};

namespace {

// One ini section serves both the parameter file and the Volm.ini read for the editor.
const QString kSecao = QStringLiteral("MAROVIALICON");
// This is the combo's second entry. It is also the text stored in the ini, and FormShow compares
// against it to restore group mode.
const QString kGrupo = QStringLiteral("GRUPO DE ENTIDADE");

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QGroupBox* caixa(const QString& titulo, QWidget* pai) {
    auto* g = new QGroupBox(titulo, pai);
    // The box owns its layout, so callers add their widgets through layout().
    new QHBoxLayout(g);
    return g;
}

// A code typed by the user, as a whole number; false for anything else.
bool inteiro(const QString& texto, qlonglong* valor) {
    // Surrounding spaces are trimmed first: " 12 " gives 12, while "12a" or an empty text gives
    // false.
    bool ok = false;
    *valor = texto.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace

TfrmGeraArquivoExcelLiCon::TfrmGeraArquivoExcelLiCon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGeraArquivoExcelLiCon"));
    // Once closeEvent accepts, the form deletes itself, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    frmGeraArquivoExcelLiCon = this;
    // The widgets must exist before the view is created, because the view's methods write straight
    // to them.
    montaTela();
    // FormCreate: the private module goes with the form.
    _dmLicon = new TdmLicon(this);
    _dmLicon->setObjectName(QStringLiteral("_dmLicon"));
    view_ = new LiconFormView(*this);
    // From here on, the module reports progress through the form's controls.
    _dmLicon->view = view_;
}

TfrmGeraArquivoExcelLiCon::~TfrmGeraArquivoExcelLiCon() {
    // The module is a child of this form and outlives this body until QObject destroys the
    // children. Clearing its view first keeps it from reaching the view deleted on the next line.
    if (_dmLicon) _dmLicon->view = nullptr;
    delete view_;
    if (frmGeraArquivoExcelLiCon == this) frmGeraArquivoExcelLiCon = nullptr;
}

void TfrmGeraArquivoExcelLiCon::montaTela() {
    setWindowTitle(QStringLiteral("Gerar LICON"));
    auto* raiz = new QVBoxLayout(this);

    pTitulo = new QLabel(QStringLiteral("L I C O N .::: "), this);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    QFont grande = pTitulo->font();
    grande.setBold(true);
    grande.setPointSize(14);
    pTitulo->setFont(grande);
    raiz->addWidget(pTitulo);

    // The parts are stacked top to bottom in this order: folder and date, entity choice, status
    // label, the two gauges, the pages and the buttons.
    raiz->addLayout(montaPastaEData());
    raiz->addLayout(montaEscolhaEntidade());
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    raiz->addWidget(lblStatus);
    gParte = new TEvGauge(this);
    gParte->setObjectName(QStringLiteral("gParte"));
    GTodos = new TEvGauge(this);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    // Empty until a run fills them: the gauge's own default shows a fifth
    // done, which reads as a run under way.
    gParte->setProgress(0);
    GTodos->setProgress(0);
    raiz->addWidget(gParte);
    raiz->addWidget(GTodos);

    // Stretch 1 gives the pages all the extra height.
    raiz->addWidget(montaPaginas(), 1);
    raiz->addLayout(montaBotoes());
    // Signals are wired last, once every control they name exists.
    ligaEventos();
}

// The output folder and the cut-off date.
QHBoxLayout* TfrmGeraArquivoExcelLiCon::montaPastaEData() {
    auto* linha = new QHBoxLayout;
    QGroupBox* pasta = caixa(QStringLiteral("Salvar Arquivos do LiCon em:"), this);
    edCaminho = new QLineEdit(pasta);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = botao(QStringLiteral("btnAbrir"), QStringLiteral("..."), pasta);
    pasta->layout()->addWidget(edCaminho);
    pasta->layout()->addWidget(btnAbrir);
    // The stretches 3 and 1 give the folder box three parts of four of the row's width.
    linha->addWidget(pasta, 3);
    QGroupBox* data = caixa(QStringLiteral("Data"), this);
    editfim = new TEvDateEdit(data);
    editfim->setObjectName(QStringLiteral("editfim"));
    data->layout()->addWidget(editfim);
    linha->addWidget(data, 1);
    return linha;
}

// By entity or by group of entities, with the panel of each.
QHBoxLayout* TfrmGeraArquivoExcelLiCon::montaEscolhaEntidade() {
    auto* modo = new QHBoxLayout;
    QGroupBox* por = caixa(QStringLiteral("Gerar LiCon por:"), this);
    cbGeraLiConPor = new QComboBox(por);
    cbGeraLiConPor->setObjectName(QStringLiteral("cbGeraLiConPor"));
    // Index 0 is entity mode and index 1 is group mode. The handlers test the index, not the text.
    cbGeraLiConPor->addItems({QStringLiteral("ENTIDADE"), kGrupo});
    por->layout()->addWidget(cbGeraLiConPor);
    modo->addWidget(por);

    PAINELEMPRESA = caixa(QStringLiteral("Entidade"), this);
    PAINELEMPRESA->setObjectName(QStringLiteral("PAINELEMPRESA"));
    edEmpresa = new QLineEdit(PAINELEMPRESA);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    btnEntidade = botao(QStringLiteral("btnEntidade"), QStringLiteral("..."), PAINELEMPRESA);
    lblNome = new QLabel(PAINELEMPRESA);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    for (QWidget* w :
         {static_cast<QWidget*>(edEmpresa), static_cast<QWidget*>(btnEntidade), static_cast<QWidget*>(lblNome)})
        PAINELEMPRESA->layout()->addWidget(w);
    modo->addWidget(PAINELEMPRESA, 2);

    PAINELGRUPO = caixa(QStringLiteral("Grupo de Entidade"), this);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    edgrupo = new QLineEdit(PAINELGRUPO);
    edgrupo->setObjectName(QStringLiteral("edgrupo"));
    spGrupo = botao(QStringLiteral("spGrupo"), QStringLiteral("..."), PAINELGRUPO);
    LBLGRUPO = new QLabel(PAINELGRUPO);
    LBLGRUPO->setObjectName(QStringLiteral("LBLGRUPO"));
    for (QWidget* w : {static_cast<QWidget*>(edgrupo), static_cast<QWidget*>(spGrupo), static_cast<QWidget*>(LBLGRUPO)})
        PAINELGRUPO->layout()->addWidget(w);
    modo->addWidget(PAINELGRUPO, 2);
    // Only the entity panel shows at first. FormShow calls cbGeraLiConPorChange, which sets the
    // panel for the saved mode.
    PAINELGRUPO->hide();
    return modo;
}

// The page of the run (the list of written workbooks over the error grid)
// and the hidden page of the errors' text.
QTabWidget* TfrmGeraArquivoExcelLiCon::montaPaginas() {
    paginas = new QTabWidget(this);
    tsGerador = new QWidget;
    tsGerador->setObjectName(QStringLiteral("tsGerador"));
    auto* lg = new QVBoxLayout(tsGerador);
    RzSplitter1 = new QSplitter(Qt::Vertical, tsGerador);
    RzSplitter1->setObjectName(QStringLiteral("RzSplitter1"));
    auto* superior = new QWidget(RzSplitter1);
    auto* ls = new QVBoxLayout(superior);
    lstStatus = new QTreeWidget(superior);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setRootIsDecorated(false);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                                QStringLiteral("Tamanho"), QStringLiteral("Arquivo Gerado em...")});
    // The list's own widths: it is empty until a run, and titles alone
    // would squeeze it.
    marovia::ui::fitColumnsAtLeast(lstStatus, {330, 75, 90, 95, 200});
    ls->addWidget(lstStatus);
    ls->addWidget(new QLabel(QStringLiteral("Gerado com Sucesso    Dados incorretos no arquivo    Sendo Preenchido    "
                                            "Nenhuma Informação Encontrada"),
                             superior));
    auto* inferior = new QWidget(RzSplitter1);
    auto* li = new QVBoxLayout(inferior);
    li->addWidget(new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), inferior));
    DBGridLog = new QTableView(inferior);
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    auto* modelo = new QStandardItemModel(0, 6, DBGridLog);
    modelo->setHorizontalHeaderLabels({QStringLiteral("..."), QStringLiteral("CODIGO"), QStringLiteral("ARQUIVO"),
                                       QStringLiteral("CHAVE"), QStringLiteral("ERRO"), QStringLiteral("SOLUÇÃO")});
    DBGridLog->setModel(modelo);
    // The status column is kept at no width; the others fit their contents.
    DBGridLog->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    DBGridLog->setColumnWidth(0, 0);
    marovia::ui::fitColumnsToContents(DBGridLog);
    DBGridLog->setItemDelegate(new DesenhaCelulaZebrada(ZebraSet::C, DBGridLog));
    li->addWidget(DBGridLog);
    lg->addWidget(RzSplitter1);
    paginas->addTab(tsGerador, QStringLiteral("Geração de Arquivos"));
    tsErro = new QWidget;
    tsErro->setObjectName(QStringLiteral("tsErro"));
    auto* le = new QVBoxLayout(tsErro);
    mErro = new QPlainTextEdit(tsErro);
    mErro->setObjectName(QStringLiteral("mErro"));
    mErro->setReadOnly(true);
    le->addWidget(mErro);
    paginas->addTab(tsErro, QStringLiteral("Erros"));
    // Tab index 1 is the Erros page. abaErrosVisivel and the run handler depend on that index.
    paginas->setTabVisible(1, false);
    return paginas;
}

QHBoxLayout* TfrmGeraArquivoExcelLiCon::montaBotoes() {
    auto* botoes = new QHBoxLayout;
    btnGeraArq = botao(QStringLiteral("btnGeraArq"), QStringLiteral("Gerar Arquivos"), this);
    btnVisualizar = botao(QStringLiteral("btnVisualizar"), QStringLiteral("Imprimir Erros"), this);
    BitParar = botao(QStringLiteral("BitParar"), QStringLiteral("Cancelar"), this);
    btnLiberar = botao(QStringLiteral("btnLiberar"), QStringLiteral("Liberar Licitação/Contrato"), this);
    for (QPushButton* b : {btnGeraArq, btnVisualizar, BitParar, btnLiberar}) botoes->addWidget(b);
    botoes->addStretch();
    return botoes;
}

void TfrmGeraArquivoExcelLiCon::ligaEventos() {
    marovia::ui::connectGuarded(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    marovia::ui::connectGuarded(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    marovia::ui::connectGuarded(spGrupo, &QPushButton::clicked, this, [this] { spGrupoClick(); });
    marovia::ui::connectGuarded(cbGeraLiConPor, &QComboBox::currentIndexChanged, this,
                                [this] { cbGeraLiConPorChange(); });
    marovia::ui::connectGuarded(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
    marovia::ui::connectGuarded(BitParar, &QPushButton::clicked, this, [this] { BitPararClick(); });
    marovia::ui::connectGuarded(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    marovia::ui::connectGuarded(btnLiberar, &QPushButton::clicked, this, [this] { btnLiberarClick(); });
    marovia::ui::connectGuarded(lstStatus, &QTreeWidget::itemDoubleClicked, this, [this] { lstStatusDblClick(); });
    // The two code fields are checked on focus-out through eventFilter rather than a signal.
    edEmpresa->installEventFilter(this);
    edgrupo->installEventFilter(this);
}

bool TfrmGeraArquivoExcelLiCon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control of the form, not a box taking the focus.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edEmpresa) edEmpresaExit();
            if (watched == edgrupo) edgrupoExit();
        }
    }
    // The event is always passed on, so the field still loses focus as usual.
    return QWidget::eventFilter(watched, event);
}

QString TfrmGeraArquivoExcelLiCon::arquivoIniParametros() const {
    // The file name is appended directly to the folder that CaminhoSistema returns.
    return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIALICONPARAM.ini");
}

int TfrmGeraArquivoExcelLiCon::partilhaSplitter() const {
    // The upper pane's share of the height, in percent. Sizes 300 and 100 give 75. A splitter with
    // no height yet counts as 100.
    const QList<int> s = RzSplitter1->sizes();
    const int total = s.value(0) + s.value(1);
    return total <= 0 ? 100 : qRound(100.0 * s.value(0) / total);
}

void TfrmGeraArquivoExcelLiCon::definePartilhaSplitter(int percentual) {
    const QList<int> atuais = RzSplitter1->sizes();
    // The total is at least 100, so a splitter that is not laid out still splits a positive
    // height. Sizes 0 and 0 with 60 percent give 60 and 40.
    const int total = qMax(100, atuais.value(0) + atuais.value(1));
    const int superior = total * qBound(0, percentual, 100) / 100;
    RzSplitter1->setSizes({superior, total - superior});
}

bool TfrmGeraArquivoExcelLiCon::abaErrosVisivel() const {
    return paginas->isTabVisible(1);
}

void TfrmGeraArquivoExcelLiCon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs only on the first show. Later shows keep whatever the user has changed.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmGeraArquivoExcelLiCon::FormShow() {
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    // MEXER, the client's exercise, is placed between the title markers.
    pTitulo->setText(QStringLiteral("L I C O N .::: ") + cliente.fieldByName(QStringLiteral("MEXER")).asString() +
                     QStringLiteral(" :::. "));
    cliente.close();

    const marovia::ini::IniFile ini(arquivoIniParametros());
    edCaminho->setText(ini.readString(kSecao, QStringLiteral("CAMINHOLC")));
    // Any stored text other than the group caption restores entity mode.
    cbGeraLiConPor->setCurrentIndex(ini.readString(kSecao, QStringLiteral("GERALICONPOR")) == kGrupo ? 1 : 0);
    // This is called directly because setting an unchanged index emits no change signal, and the
    // panels would stay as built.
    cbGeraLiConPorChange();
    // At 100 the whole height goes to the status list, and the error grid stays collapsed until
    // the splitter is dragged.
    definePartilhaSplitter(100);
    NomeExeMaiusculo = NomeBaseExe.toUpper();
}

void TfrmGeraArquivoExcelLiCon::cbGeraLiConPorChange() {
    const bool grupo = cbGeraLiConPor->currentIndex() == 1;
    PAINELGRUPO->setVisible(grupo);
    PAINELEMPRESA->setVisible(!grupo);
}

void TfrmGeraArquivoExcelLiCon::btnAbrirClick() {
    auto* picker = new TfrmOpenDiretorio(this);
    MostraModalComFundo(picker);
    // A cancelled choice, or a folder that no longer exists, leaves the field as it was. A chosen
    // folder gets a trailing separator.
    if (!picker->DiretorioSelecionado.isEmpty() && QDir(picker->DiretorioSelecionado).exists()) {
        QString pasta = picker->DiretorioSelecionado;
        if (!pasta.endsWith(QDir::separator())) pasta += QDir::separator();
        edCaminho->setText(pasta);
    }
    delete picker;
}

void TfrmGeraArquivoExcelLiCon::btnEntidadeClick() {
    auto* lookup = new TFrmPesquisaEmpresa(this);
    // The code and name are copied only when the lookup returns OK.
    if (MostraModalComFundo(lookup) == mrOk) {
        ClientDataSet& escolhida = *lookup->cdsLocEmpresa;
        edEmpresa->setText(escolhida.fieldByName(QStringLiteral("EMPRESA")).asString());
        lblNome->setText(escolhida.fieldByName(QStringLiteral("NOME")).asString());
    }
    delete lookup;
}

void TfrmGeraArquivoExcelLiCon::edEmpresaExit() {
    // When SoEspacos holds for the text, the name is cleared and nothing is looked up.
    if (SoEspacos(edEmpresa->text())) {
        lblNome->clear();
        return;
    }
    qlonglong codigo = 0;
    marovia::db::Query q(dm->Conexao);
    bool achou = false;
    // Text that is not a whole number skips the query and is treated as not found.
    if (inteiro(edEmpresa->text(), &codigo)) {
        q.setSql(QStringLiteral("select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), codigo);
        q.open();
        achou = !q.eof();
    }
    // An unknown code is cleared and the lookup opens, so a listed entity can be chosen instead.
    if (!achou) {
        edEmpresa->clear();
        lblNome->clear();
        btnEntidadeClick();
        return;
    }
    lblNome->setText(q.text(QStringLiteral("NOME")));
    // A found entity with a blank TIPO only raises a warning. The code and name stay in place.
    if (q.text(QStringLiteral("TIPO")).trimmed().isEmpty())
        ui::messageBox(QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro "
                                      "Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""),
                       QStringLiteral("Geração de Arquivos Texto Interrompido!!!"), ui::MB_ICONWARNING);
}

void TfrmGeraArquivoExcelLiCon::spGrupoClick() {
    auto* lookup = new TFLocalizaEmpGrupo(this);
    if (MostraModalComFundo(lookup) == mrOk) {
        edgrupo->setText(lookup->cdsLocGrupo->fieldByName(QStringLiteral("GRUPO")).asString());
        LBLGRUPO->setText(lookup->cdsLocGrupo->fieldByName(QStringLiteral("DESCRICAO")).asString());
    }
    delete lookup;
    // Focus returns to the group code only when that field can take it.
    if (edgrupo->isEnabled() && edgrupo->isVisible()) edgrupo->setFocus();
}

void TfrmGeraArquivoExcelLiCon::edgrupoExit() {
    if (SoEspacos(edgrupo->text())) {
        LBLGRUPO->clear();
        return;
    }
    qlonglong codigo = 0;
    marovia::db::Query q(dm->Conexao);
    bool achou = false;
    // This follows the same rule as the entity code: a text that is not a number is treated as not
    // found.
    if (inteiro(edgrupo->text(), &codigo)) {
        q.setSql(QStringLiteral("select GRUPO, DESCRICAO from TABEMPGRUPO where GRUPO = :GRUPO"));
        q.setParam(QStringLiteral("GRUPO"), codigo);
        q.open();
        achou = !q.eof();
    }
    // An unknown group is cleared and its lookup opens.
    if (!achou) {
        edgrupo->clear();
        LBLGRUPO->clear();
        spGrupoClick();
        return;
    }
    LBLGRUPO->setText(q.text(QStringLiteral("DESCRICAO")));
}

void TfrmGeraArquivoExcelLiCon::btnGeraArqClick() {
    // A click that arrives while a run is under way is ignored.
    if (emExecucao_) return;
    // A relative folder is read from the user's home and shown in full
    // before anything is written; a refused text is left for the check to
    // list as an invalid folder.
    const TypedFolder pasta = resolveTypedFolder(edCaminho->text(), QDir::homePath());
    // Only an accepted folder is written back, with a trailing separator.
    if (pasta.accepted()) edCaminho->setText(IncluiBarraFinal(pasta.path));
    // When TEM_ERRO returns true, its reasons are taken from mErroLista and appended to the tab.
    // The list is then emptied so the same reasons are not added again.
    if (_dmLicon->TEM_ERRO(editfim->text(), edEmpresa->text(), edgrupo->text(), cbGeraLiConPor->currentIndex(),
                           edCaminho->text())) {
        mErro->appendPlainText(_dmLicon->mErroLista->join(u'\n'));
        _dmLicon->mErroLista->clear();
        paginas->setTabVisible(1, true);
        paginas->setCurrentWidget(tsErro);
        mErro->setFocus();
        return;
    }
    // The checks passed: what earlier refusals listed no longer holds.
    mErro->clear();
    paginas->setTabVisible(1, false);
    // The Fim object clears the flag when this scope ends, whether GERA_LICON returns or throws,
    // so a close or a new run is allowed again.
    emExecucao_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{emExecucao_};
    try {
        _dmLicon->GERA_LICON(editfim->text(), edEmpresa->text(), edgrupo->text(), edCaminho->text());
    } catch (...) {
        // Rows left pending during a failed run are listed as well.
        if (!_dmLicon->mErroLista->isEmpty()) {
            mErro->appendPlainText(_dmLicon->mErroLista->join(u'\n'));
            _dmLicon->mErroLista->clear();
            paginas->setTabVisible(1, true);
        }
        // The failure is passed on to the caller once any pending reasons are listed. The Erros
        // tab becomes visible but is not brought to the front.
        throw;
    }
    // After a run that finished, any reasons it left open the Erros tab and bring it to the front.
    if (!_dmLicon->mErroLista->isEmpty()) {
        mErro->appendPlainText(_dmLicon->mErroLista->join(u'\n'));
        _dmLicon->mErroLista->clear();
        paginas->setTabVisible(1, true);
        paginas->setCurrentWidget(tsErro);
    }
}

void TfrmGeraArquivoExcelLiCon::btnLiberarClick() {
    // The list shows one entity's or one group's rows, never a filter left
    // from before: an unknown entity or an empty group opens no list.
    const bool grupo = cbGeraLiConPor->currentIndex() == 1;
    // Without the dmLicon module, the click does nothing.
    if (!dmLicon) return;
    // When setListFilter returns false, no list opens, and focus goes to the code field of the
    // current mode if that field is shown.
    if (!dmLicon->setListFilter(cbGeraLiConPor->currentIndex(), edEmpresa->text(), edgrupo->text())) {
        QLineEdit* campo = grupo ? edgrupo : edEmpresa;
        if (campo->isVisible()) campo->setFocus();
        return;
    }
    auto* lista = new TFrmSelecaoLicit(this, dmLicon);
    MostraModalComFundo(lista);
    delete lista;
}

void TfrmGeraArquivoExcelLiCon::BitPararClick() {
    QCoreApplication::processEvents();
}

void TfrmGeraArquivoExcelLiCon::btnVisualizarClick() {}

void TfrmGeraArquivoExcelLiCon::lstStatusDblClick() {
    try {
        QTreeWidgetItem* item = lstStatus->currentItem();
        if (!item) return;
        // Column 4, "Arquivo Gerado em...", holds the full path of the file to open.
        const QString arquivo = item->text(4);
        if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo)) return;
        // The editor program is read from Volm.ini in the executable's folder, under the same
        // section as the parameters.
        const QString editor = marovia::ini::IniFile(PastaExe + QStringLiteral("Volm.ini"))
                                   .readString(kSecao, QStringLiteral("BLOCO_NOTAS"));
        // If no editor is configured, or the configured one does not exist, the double click does
        // nothing.
        if (!QFileInfo::exists(editor)) return;
        ExecutaPrograma(editor, {arquivo});
    } catch (...) {
        // Opening a listed file ignores every error.
    }
}

void TfrmGeraArquivoExcelLiCon::closeEvent(QCloseEvent* event) {
    // Closing is refused without a message while a run is under way.
    if (emExecucao_) {
        event->ignore();
        return;
    }
    marovia::ini::IniFile ini(arquivoIniParametros());
    // The combo's text is stored, and FormShow compares it with kGrupo.
    ini.writeString(kSecao, QStringLiteral("GERALICONPOR"), cbGeraLiConPor->currentText());
    // The upper pane's share is stored as a whole percentage, such as 75.
    ini.writeString(kSecao, QStringLiteral("PNLERRO"), QString::number(partilhaSplitter()));
    NomeExeMaiusculo = NomeBaseExe.toUpper();
    event->accept();
}

void RegistraComandosLicon() {
    // A single call registers the spreadsheet, COP and LICON commands.
    RegistraComandosPlanilha();
    RegistraComandosCOP();
    marovia::app::Command abre;
    // Each run of the command creates a new form without a parent, and WA_DeleteOnClose frees it
    // when it closes.
    abre.createChild = [] { return new TfrmGeraArquivoExcelLiCon(); };
    marovia::app::CommandRegistry::add(marovia::app::commands::GeraArquivoExcelLiCon, abre);
}
