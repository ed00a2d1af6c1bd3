/*
 * A window for choosing the month, entity, unit and output folder, which then runs the monthly
 * export to the court through its data module TdmGeraArquivoTxt, a module it creates and owns.
 * btnGeraArqClick locks the inputs and calls executaRemessa, which reads the fields, settles the
 * folder, loads the court's XML code tables, runs the pre-export checks, prepares the file prefix
 * and writes each of monthlyFiles in turn. ESCREVE_ESTATUS adds a row per file to the status list
 * and then updates it. The error grid shows cdsXML_Erros through a table model, and its pane opens
 * when the first error of a run is recorded. The folder, the unit and the pane share are kept in
 * MAROVIAPARAM.INI, and the grid layout in a .GRD file; FormShow reads them, and the end of a run
 * and closing the window write them. emExecucao_ blocks a second run and blocks closing while a
 * run is under way.
 */
#include "sagres/UGeraArquivoTXT.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/Commands.h"
#include "app/FolderInput.h"
#include "app/LocalizaEmpresa.h"
#include "app/UFundo.h"
#include "app/UHelp.h"
#include "app/UOpenDiretorio.h"
#include "app/f_Aguarde.h"
#include "app/funcoes.h"
#include "controls/EGauge.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>

namespace ui = marovia::ui;
using marovia::dataset::ClientDataSet;

// Set by the constructor. The destructor clears it only while it still points at that window, so a
// newer window that took it over keeps it.
TfrmGeraArquivoTXT* frmGeraArquivoTXT = nullptr;

namespace {

const QString kSecao = QStringLiteral("MAROVIA_2014");
const QString kAtencao = QStringLiteral("Atenção");
const QString kConfirmacao = QStringLiteral("Confirmação");
// Shown when a database write meets a concurrent update from another session; a run that was asked
// to end rethrows instead of showing it.
const QString kOutraSessaoGravando = QStringLiteral(
    "A geração dos arquivos foi interrompida: outro usuário está gravando os mesmos dados neste momento (outra "
    "exportação para o SAGRES, por exemplo).\rAguarde o término da outra exportação e gere os arquivos novamente.");

// The status pictures of the list, by status code.
QIcon iconeStatus(int status) {
    // Code 0 is the error picture, 1 success, 2 in progress, and anything else the "nothing found"
    // picture. The same code is stored in each row's Qt::UserRole.
    QStyle* s = QApplication::style();
    switch (status) {
        case 0:
            return s->standardIcon(QStyle::SP_MessageBoxCritical);
        case 1:
            return s->standardIcon(QStyle::SP_DialogApplyButton);
        case 2:
            return s->standardIcon(QStyle::SP_BrowserReload);
        default:
            return s->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

// Rows of the error grid in two alternating colours, the selected cell in a
// third.
class DelegadoGradeErros : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option is filled in before its state is read. Its selected and focus flags are then
    // cleared, so the style draws no highlight of its own over the fill. Row 0 gives (0+1)%2 = 1
    // and the lighter colour, row 1 the darker, and so on.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opcao = option;
        initStyleOption(&opcao, index);
        const bool selecionada = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QColor fundo = selecionada             ? QColor(255, 184, 149)
                             : (index.row() + 1) % 2 ? QColor(226, 241, 241)
                                                     : QColor(184, 220, 220);
        painter->fillRect(opcao.rect, fundo);
        opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao.palette.setColor(QPalette::Text, Qt::black);
        opcao.backgroundBrush = fundo;
        QStyledItemDelegate::paint(painter, opcao, index);
    }
};

// The object name is what focaControle uses to find a control again.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// The group box gets a horizontal layout at once, so callers can add widgets through layout() with
// no cast.
QGroupBox* caixa(const QString& titulo, QWidget* pai) {
    auto* g = new QGroupBox(titulo, pai);
    new QHBoxLayout(g);
    return g;
}

// The questions of the pre-export checks. Once the program has been asked
// to end, every open question comes back "Cancelar", which some checks read
// as "go on": the run stops there instead, whatever the answer.
int pergunta(const QString& texto, QWidget* dono) {
    const int resposta = ui::messageBox(texto, kConfirmacao, ui::MB_YESNO | ui::MB_ICONQUESTION, dono);
    marovia::sys::stopIfEndRequested();
    return resposta;
}
// The same question as pergunta, with no owner window, the "Atenção" caption and an information
// icon.
int perguntaSemDono(const QString& texto) {
    const int resposta = ui::messageBox(texto, kAtencao, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    marovia::sys::stopIfEndRequested();
    return resposta;
}
// The payment checks' question, answered "Vou efetuar!" or "Já efetuei!".
ui::Answer dialogoPagamento(const QString& texto, QWidget* dono) {
    // Yes carries the "Vou efetuar!" label and No the "Já efetuei!" label. passaVerificacoes stops
    // the run on Yes, and on No for the payment-order check.
    ui::MessageRequest r;
    r.text = texto;
    r.caption = QStringLiteral("DIARIO TCE");
    r.icon = ui::Icon::Information;
    r.buttons = ui::Buttons::YesNo;
    r.owner = dono;
    r.buttonTexts = {{ui::Answer::Yes, QStringLiteral("&Vou efetuar!")},
                     {ui::Answer::No, QStringLiteral("&Já efetuei!")}};
    const ui::Answer resposta = ui::MessageService::show(r);
    marovia::sys::stopIfEndRequested();
    return resposta;
}

}  // namespace

// The screen is built before the module, because the error model attaches to DBGridLog, which
// montaTela creates. Without a factory the default module is created, with this window as its
// parent.
TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(QWidget* parent, FabricaModulo criaModulo) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    setAttribute(Qt::WA_DeleteOnClose);
    frmGeraArquivoTXT = this;
    montaTela();
    // FormCreate: the data module belongs to the window and goes with it.
    dmGeraArquivoTxt = criaModulo ? criaModulo(this) : new TdmGeraArquivoTxt(this);
    // Every error the module records calls back into the window, and that is how the first error
    // of a run can open the error pane.
    dmGeraArquivoTxt->onErroGravado = [this] { cdsXML_ErrosAfterInsert(); };
    modeloErros_ = new marovia::dataset::DataSetTableModel(dmGeraArquivoTxt->cdsXML_Erros, this);
    DBGridLog->setModel(modeloErros_);
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT() {
    if (frmGeraArquivoTXT == this) frmGeraArquivoTXT = nullptr;
}

// The splitter gets the layout's stretch, so extra height goes to the two panes. ligaBotoes comes
// last because it needs every button to exist.
void TfrmGeraArquivoTXT::montaTela() {
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SAGRES"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(montaTitulo());
    raiz->addWidget(montaEntradas());
    RzSplitter1 = new QSplitter(Qt::Vertical, this);
    RzSplitter1->setObjectName(QStringLiteral("RzSplitter1"));
    montaPainelStatus(RzSplitter1);
    montaPainelErros(RzSplitter1);
    raiz->addWidget(RzSplitter1, 1);
    raiz->addLayout(montaRodape());
    ligaBotoes();
}

// The title with the year and the month picker.
QWidget* TfrmGeraArquivoTXT::montaTitulo() {
    auto* titulo = new QWidget(this);
    auto* lt = new QHBoxLayout(titulo);
    pTitulo = new QLabel(QStringLiteral("S A G R E S  -  "), titulo);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    QFont grande = pTitulo->font();
    grande.setBold(true);
    grande.setPointSize(14);
    pTitulo->setFont(grande);
    lt->addWidget(pTitulo);
    QGroupBox* referencia = caixa(QStringLiteral(" Selecione a Referência "), titulo);
    cboMesSAGRES = new QComboBox(referencia);
    cboMesSAGRES->setObjectName(QStringLiteral("cboMesSAGRES"));
    // Editable so the placeholder text can show while no month is chosen. The month handler is
    // connected only in FormShow, so this setup never reaches defineMes.
    cboMesSAGRES->setEditable(true);
    cboMesSAGRES->setMaxVisibleItems(14);
    QFont courier(QStringLiteral("Courier New"));
    courier.setBold(true);
    cboMesSAGRES->setFont(courier);
    cboMesSAGRES->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"),
                            QStringLiteral("03 - Março"), QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"),
                            QStringLiteral("06 - Junho"), QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"),
                            QStringLiteral("09 - Setembro"), QStringLiteral("10 - Outubro"),
                            QStringLiteral("11 - Novembro"), QStringLiteral("12 - Dezembro")});
    cboMesSAGRES->setCurrentIndex(-1);
    cboMesSAGRES->setEditText(QStringLiteral(" <Escolha o Mês>"));
    referencia->layout()->addWidget(cboMesSAGRES);
    lt->addWidget(referencia);
    lt->addStretch();
    lt->addWidget(new QLabel(QStringLiteral("Sagres 2016\n Versão 1.6"), titulo));
    return titulo;
}

// Folder, entity and unit, the option boxes and the status line.
QWidget* TfrmGeraArquivoTXT::montaEntradas() {
    auto* fileEntries = new QWidget(this);
    auto* le = new QVBoxLayout(fileEntries);
    auto* linha1 = new QHBoxLayout;
    QGroupBox* pasta = caixa(QStringLiteral(" Salvo Arquivos em: "), fileEntries);
    edCaminho = new QLineEdit(pasta);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = botao(QStringLiteral("btnAbrir"), QStringLiteral("..."), pasta);
    pasta->layout()->addWidget(edCaminho);
    pasta->layout()->addWidget(btnAbrir);
    linha1->addWidget(pasta, 2);
    QGroupBox* entidade = caixa(QStringLiteral(" Selecione a Entidade Contábil: "), fileEntries);
    edEmpresa = new QLineEdit(entidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    // The window filters this field's events, and eventFilter turns a real focus-out into
    // edEmpresaExit.
    edEmpresa->installEventFilter(this);
    btnEntidade = botao(QStringLiteral("btnEntidade"), QStringLiteral("..."), entidade);
    lblNome = new QLabel(entidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    entidade->layout()->addWidget(edEmpresa);
    entidade->layout()->addWidget(btnEntidade);
    entidade->layout()->addWidget(lblNome);
    linha1->addWidget(entidade, 2);
    QGroupBox* unidade = caixa(QStringLiteral(" Unidade Gestora: "), fileEntries);
    edUnidade = new QLineEdit(unidade);
    edUnidade->setObjectName(QStringLiteral("edUnidade"));
    unidade->layout()->addWidget(edUnidade);
    linha1->addWidget(unidade, 1);
    le->addLayout(linha1);
    auto* linha2 = new QHBoxLayout;
    chINICIAL = new QCheckBox(QStringLiteral("Não Exportar Arquivos Iniciais"), fileEntries);
    chINICIAL->setObjectName(QStringLiteral("chINICIAL"));
    chINICIAL->setToolTip(QStringLiteral("01. ORÇAMENTO\n24. RESTOS INSCRITOS\n29. SALDO INICIAL"));
    chElenco = new QCheckBox(QStringLiteral("Exportar Elenco Contábil"), fileEntries);
    chElenco->setObjectName(QStringLiteral("chElenco"));
    rzChEmpresa = new QCheckBox(QStringLiteral("Exportar Somente Dados da Prefeitura"), fileEntries);
    rzChEmpresa->setObjectName(QStringLiteral("rzChEmpresa"));
    // Shown only after an entity whose TIPO is "1" is chosen, in edEmpresaExit or
    // btnEntidadeClick.
    rzChEmpresa->setVisible(false);
    BitVerificacao =
        botao(QStringLiteral("BitVerificacao"), QStringLiteral("Verificar Unidade Orçamentária"), fileEntries);
    linha2->addWidget(chINICIAL);
    linha2->addWidget(chElenco);
    linha2->addWidget(rzChEmpresa);
    linha2->addStretch();
    linha2->addWidget(BitVerificacao);
    le->addLayout(linha2);
    lblStatus = new QLabel(QStringLiteral("..."), fileEntries);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    le->addWidget(lblStatus);
    return fileEntries;
}

// The upper pane: the list of written files, the two gauges and the legend
// of the status pictures.
void TfrmGeraArquivoTXT::montaPainelStatus(QSplitter* splitter) {
    auto* superior = new QWidget(splitter);
    auto* ls = new QVBoxLayout(superior);
    lstStatus = new QTreeWidget(superior);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setRootIsDecorated(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                                QStringLiteral("Tamanho"), QStringLiteral("Arquivo Gerado em...")});
    // The list's own widths hold before the first run too: it starts empty,
    // and titles alone would squeeze it.
    marovia::ui::fitColumnsAtLeast(lstStatus, {330, 75, 90, 95, 200});
    // Double-clicking a row opens the file path held in column 4, which ESCREVE_ESTATUS fills once
    // a file has lines.
    marovia::ui::connectGuarded(lstStatus, &QTreeWidget::itemDoubleClicked, this, [this] { lstStatusDblClick(); });
    ls->addWidget(lstStatus);
    auto* barras = new QHBoxLayout;
    GParte = new TEvGauge(superior);
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos = new TEvGauge(superior);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    // The gauges ask the layout for the size they already have, which
    // starts at nothing inside a layout: they keep at least their own height.
    // Empty until a run: the gauge's own default shows a fifth done, which
    // reads as a run under way.
    for (TEvGauge* g : {GParte, GTodos}) {
        g->setMinimumHeight(18);
        g->setProgress(0);
    }
    barras->addWidget(GParte);
    barras->addWidget(GTodos);
    ls->addLayout(barras);
    auto* legenda = new QHBoxLayout;
    const QString textos[] = {QStringLiteral("Gerado com Sucesso"), QStringLiteral("Dados incorretos no arquivo"),
                              QStringLiteral("Sendo Preenchido"), QStringLiteral("Nenhuma Informação Encontrada")};
    // The status code of each legend text, in display order; the legend lists success first
    // although its code is 1.
    const int codigos[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        auto* figura = new QLabel(superior);
        figura->setPixmap(iconeStatus(codigos[i]).pixmap(16, 16));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(textos[i], superior));
    }
    legenda->addStretch();
    ls->addLayout(legenda);
}

// The lower pane: the grid of data errors.
void TfrmGeraArquivoTXT::montaPainelErros(QSplitter* splitter) {
    auto* inferior = new QWidget(splitter);
    auto* li = new QVBoxLayout(inferior);
    li->addWidget(new QLabel(QStringLiteral("Log de Erros - Arquivos Exportados"), inferior));
    DBGridLog = new QTableView(inferior);
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    DBGridLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridLog->setItemDelegate(new DelegadoGradeErros(DBGridLog));
    DBGridLog->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #008080, stop:1 #004040); }"));
    li->addWidget(DBGridLog);
}

QHBoxLayout* TfrmGeraArquivoTXT::montaRodape() {
    auto* rodape = new QHBoxLayout;
    btnGeraArq = botao(QStringLiteral("btnGeraArq"), QStringLiteral("Gerar Arquivos"), this);
    btnVisualizar = botao(QStringLiteral("btnVisualizar"), QStringLiteral("Imprimir Erros"), this);
    // Shown only when a run ends without files and with errors recorded (ComErro).
    btnVisualizar->setVisible(false);
    BitParar = botao(QStringLiteral("BitParar"), QStringLiteral("Cancelar"), this);
    spHelp = botao(QStringLiteral("spHelp"), QStringLiteral("?"), this);
    spHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    spHelp->setVisible(false);
    rodape->addWidget(btnGeraArq);
    rodape->addWidget(btnVisualizar);
    rodape->addWidget(BitParar);
    rodape->addStretch();
    rodape->addWidget(spHelp);
    return rodape;
}

void TfrmGeraArquivoTXT::ligaBotoes() {
    marovia::ui::connectGuarded(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    marovia::ui::connectGuarded(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    marovia::ui::connectGuarded(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
    marovia::ui::connectGuarded(BitParar, &QPushButton::clicked, this, [this] { BitPararClick(); });
    marovia::ui::connectGuarded(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    marovia::ui::connectGuarded(BitVerificacao, &QPushButton::clicked, this, [this] { BitVerificacaoClick(); });
    marovia::ui::connectGuarded(spHelp, &QPushButton::clicked, this, [this] { spHelpClick(); });
}

// --- Settings files ------------------------------------------------------

QString TfrmGeraArquivoTXT::arquivoIniParametros() const {
    // The parameters file sits in the folder that CaminhoSistema gives for "D".
    return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI");
}

QString TfrmGeraArquivoTXT::arquivoLayoutGrade() const {
    // The grid layout is stored next to the executable under a name built from NomeExeMaiusculo,
    // which closeEvent recomputes before saving.
    return PastaExe + NomeExeMaiusculo + QStringLiteral("_DBGridLog.GRD");
}

// Runs after the error list is recreated: the labels are set again and the model is pointed at the
// new dataset. A field missing from the list is simply skipped.
void TfrmGeraArquivoTXT::configuraGrade() {
    ClientDataSet& l = *dmGeraArquivoTxt->cdsXML_Erros;
    const auto rotulo = [&](const char* campo, const QString& texto) {
        if (auto* f = l.findField(QString::fromLatin1(campo))) f->setDisplayLabel(texto);
    };
    rotulo("STATUS", QStringLiteral("..."));
    rotulo("ID", QStringLiteral("CHAVE"));
    rotulo("CORRIGIR", QStringLiteral("SOLUÇÃO"));
    if (auto* f = l.findField(QStringLiteral("SOLUCAO"))) f->setVisible(false);
    modeloErros_->setDataSet(&l);
    // STATUS first, as the grid shows it.
    QHeaderView* h = DBGridLog->horizontalHeader();
    // Moves the second logical column, STATUS, to the first visual position, and leaves it alone
    // when it is already there.
    if (modeloErros_->columnCount() > 1 && h->visualIndex(1) != 0) h->moveSection(h->visualIndex(1), 0);
    // Each column as wide as its content (a key such as a CNPJ is read
    // whole); the last one takes the rest of the grid.
    marovia::ui::fitColumnsToContents(DBGridLog);
    marovia::ui::refitColumns(DBGridLog);
}

void TfrmGeraArquivoTXT::salvaLayoutGrade() {
    marovia::sys::saveFile(arquivoLayoutGrade(), DBGridLog->horizontalHeader()->saveState());
}

// --- Splitter ------------------------------------------------------------

int TfrmGeraArquivoTXT::partilhaSplitter() const {
    // Returns the upper pane's percentage of the splitter, clamped to 0..99. Sizes 300 and 100
    // give 75. A collapsed lower pane, or no size at all, gives 99, which cdsXML_ErrosAfterInsert
    // reads back as "no share kept".
    const QList<int> s = RzSplitter1->sizes();
    const int total = s.value(0) + s.value(1);
    if (total <= 0 || s.value(1) == 0) return 99;
    return qBound(0, int(qRound(100.0 * s.value(0) / total)), 99);
}

void TfrmGeraArquivoTXT::definePartilhaSplitter(int percentual) {
    const QList<int> atuais = RzSplitter1->sizes();
    // The total is at least 100, so a splitter not laid out yet still splits in proportion. With
    // 70 and sizes 400/200, the total is 600, giving 420 and 180; 100 hides the lower pane.
    const int total = qMax(100, atuais.value(0) + atuais.value(1));
    const int superior = total * qBound(0, percentual, 100) / 100;
    RzSplitter1->setSizes({superior, total - superior});
}

// --- Showing the window --------------------------------------------------

void TfrmGeraArquivoTXT::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs FormShow only on the first show, so the window shown again after a minimise keeps what
    // the user typed.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmGeraArquivoTXT::FormShow() {
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    // The working year read from MEXER, also shown in the title.
    dmGeraArquivoTxt->Mexer = cliente.fieldByName(QStringLiteral("MEXER")).asString();
    pTitulo->setText(QStringLiteral("S A G R E S  -  ") + dmGeraArquivoTxt->Mexer);
    cliente.close();

    const marovia::ini::IniFile ini(arquivoIniParametros());
    edCaminho->setText(ini.readString(kSecao, QStringLiteral("CAMINHO")));
    edUnidade->setText(ini.readString(kSecao, QStringLiteral("UNIDADE")));

    // The error pane starts collapsed; the first error of a run opens it.
    definePartilhaSplitter(100);
    QFile layout(arquivoLayoutGrade());
    if (layout.open(QIODevice::ReadOnly)) DBGridLog->horizontalHeader()->restoreState(layout.readAll());

    // Connected only here, after the placeholder is set. The explicit call after setCurrentIndex
    // makes sure defineMes runs for the current month even if no signal was sent.
    marovia::ui::connectGuarded(cboMesSAGRES, &QComboBox::currentTextChanged, this, [this] { cboMesSAGRESChange(); });
    cboMesSAGRES->setCurrentIndex(QDate::currentDate().month() - 1);
    cboMesSAGRESChange();
}

void TfrmGeraArquivoTXT::cboMesSAGRESChange() {
    // The typed or chosen text goes to defineMes as it is. In January the initial files and the
    // accounting list are exported; in any other month the defaults are the reverse.
    dmGeraArquivoTxt->defineMes(cboMesSAGRES->currentText());
    const bool janeiro = dmGeraArquivoTxt->vMES == QStringLiteral("01");
    chINICIAL->setChecked(!janeiro);
    chElenco->setChecked(janeiro);
}

// --- Entity and folder ---------------------------------------------------

bool TfrmGeraArquivoTXT::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field means moving to another control of the window: a
    // message box or another window taking the focus does not leave it.
    if (watched == edEmpresa && event->type() == QEvent::FocusOut && !emExecucao_) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Activating another window or a popup does not count as leaving the field, so a message
        // box raised from here cannot start a second lookup.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) edEmpresaExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmGeraArquivoTXT::mostraAvisoUnidadeGestora(const QString& texto) {
    ui::messageBox(texto, kAtencao, ui::MB_ICONWARNING);
}

namespace {

const QString kTipoNaoDefinido = QStringLiteral(
    "Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - \"14-Entidades "
    "Contábeis\" - \"TIPO DE ENTIDADE\"");

}  // namespace

// A blank field clears the name. Text that is not a number, such as "12a", or a number with no
// matching entity, opens the entity lookup instead.
void TfrmGeraArquivoTXT::edEmpresaExit() {
    const QString texto = edEmpresa->text();
    if (texto.trimmed().isEmpty()) {
        lblNome->clear();
        return;
    }
    // The typed code is looked up as a number; anything else is no entity.
    bool numero = false;
    const int codigo = texto.trimmed().toInt(&numero);
    ClientDataSet& cds = *dm->cdsAux;
    cds.close();
    if (numero) {
        cds.setCommandText(
            QStringLiteral("select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = :EMPRESA"));
        cds.setParam(QStringLiteral("EMPRESA"), codigo);
        cds.open();
    }
    if (!numero || cds.isEmpty()) {
        btnEntidadeClick();
        cds.close();
        return;
    }
    lblNome->setText(cds.fieldByName(QStringLiteral("Nome")).asString());
    const QString unidade = cds.fieldByName(QStringLiteral("CODAUDESP")).asString();
    // A blank CODAUDESP leaves the unit field as it was and warns instead.
    if (unidade.trimmed().isEmpty())
        mostraAvisoUnidadeGestora(QStringLiteral(
            "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\rEstão Corretos e "
            "de Acordo Com os Códigos do S A G R E S!\r\rPara isso Utilize o Menu:\r   > Relacionamento das "
            "Tabelas\r   >> Relacionamento das Entidades Contábeis (VOLM - SAGRES)"));
    else
        edUnidade->setText(unidade);
    const QString tipo = cds.fieldByName(QStringLiteral("TIPO")).asString().trimmed();
    if (!tipo.isEmpty()) {
        // A non-blank TIPO only decides whether the "Prefeitura" option shows. A blank TIPO falls
        // through to the warning below.
        rzChEmpresa->setVisible(tipo == QStringLiteral("1"));
        cds.close();
        return;
    }
    ui::messageBox(kTipoNaoDefinido, QStringLiteral("Lançamento interrompido!!!"), ui::MB_ICONWARNING);
}

void TfrmGeraArquivoTXT::btnEntidadeClick() {
    auto* lookup = new TFrmPesquisaEmpresa(this);
    // Anything other than OK skips the whole block, but the focus and the closing notice below
    // still happen.
    if (MostraModalComFundo(lookup) == mrOk) {
        ClientDataSet& escolhida = *lookup->cdsLocEmpresa;
        edEmpresa->setText(escolhida.fieldByName(QStringLiteral("EMPRESA")).asString());
        lblNome->setText(escolhida.fieldByName(QStringLiteral("NOME")).asString());
        const QString unidade = escolhida.fieldByName(QStringLiteral("CODAUDESP")).asString();
        if (!unidade.isEmpty())
            edUnidade->setText(unidade);
        else
            mostraAvisoUnidadeGestora(QStringLiteral(
                "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\rEstão "
                "Corretos "
                "e de Acordo Com os Códigos do S A G R E S!\r\rPara isso Utilize o Menu:\r   >Relacionamento das "
                "Tabelas\r   >    >Relacionamento das Entidades Contábeis (VOLM - SAGRES)"));
        marovia::db::Query& q = *dm->qrAtualiza;
        q.close();
        q.setSql(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), escolhida.fieldByName(QStringLiteral("EMPRESA")).asInteger());
        q.open();
        // TIPO is read in a separate query by the chosen code. An entity that has no row, or a
        // blank TIPO, stops here, before the closing notice.
        const QString tipo = q.eof() ? QString() : q.text(QStringLiteral("TIPO")).trimmed();
        q.close();
        if (tipo.isEmpty()) {
            ui::messageBox(kTipoNaoDefinido, QStringLiteral("Lançamento interrompido!!!"), ui::MB_ICONWARNING);
            delete lookup;
            return;
        }
        rzChEmpresa->setVisible(tipo == QStringLiteral("1"));
    }
    edEmpresa->setFocus();
    delete lookup;
    ui::messageBox(
        QStringLiteral("Ficam obrigados ao envio de remessa de dados e informações individualizados:\r\r    "
                       "Prefeituras;\r    Câmaras municipais;\r    Entidades vinculadas ao regime próprio de "
                       "previdência social – RPPS,\r\rAs outras entidades devem usar o mesmo Código SAGRES da "
                       "Prefeitura\r\rOBS: O gerador disponibilizará a remessa de dados do 13 de forma consolidada "
                       "por medidas do TCE."),
        QStringLiteral("Atenção!"), ui::MB_ICONWARNING);
}

void TfrmGeraArquivoTXT::btnAbrirClick() {
    auto* picker = new TfrmOpenDiretorio(this);
    MostraModalComFundo(picker);
    // Only an existing folder replaces the typed path; cancelling the picker leaves the path as it
    // was.
    if (!picker->DiretorioSelecionado.isEmpty() && QDir(picker->DiretorioSelecionado).exists())
        edCaminho->setText(picker->DiretorioSelecionado);
    delete picker;
}

// --- The run -------------------------------------------------------------

void TfrmGeraArquivoTXT::travaEntradas(bool travar) {
    // A month or entity changed mid-run would mix periods and lock the wrong
    // date, so the inputs wait for the run; "Cancelar" stays live.
    for (QWidget* w : std::initializer_list<QWidget*>{cboMesSAGRES, edCaminho, btnAbrir, edEmpresa, btnEntidade,
                                                      edUnidade, chINICIAL, chElenco, rzChEmpresa, BitVerificacao})
        w->setEnabled(!travar);
}

// Used only where the run ends before its checks: the inputs are released
// first, as a locked control cannot take the focus.
void TfrmGeraArquivoTXT::focaControle(const QString& nome) {
    // Takes the objectName given in montaTela, such as "edCaminho". An empty name does nothing,
    // and the inputs stay locked until the run's final step releases them.
    if (nome.isEmpty()) return;
    travaEntradas(false);
    if (auto* w = findChild<QWidget*>(nome)) w->setFocus();
}

void TfrmGeraArquivoTXT::btnGeraArqClick() {
    // The run pumps events while it works, so a second click could arrive before it ends.
    if (emExecucao_) return;
    emExecucao_ = true;
    travaEntradas(true);
    // The last step runs whatever ends the run.
    struct Final {
        TfrmGeraArquivoTXT* f;
        ~Final() {
            f->GParte->setProgress(0);
            f->GTodos->setProgress(0);
            f->lblStatus->clear();
            f->repaint();
            f->btnGeraArq->setEnabled(true);
            f->BitParar->setEnabled(true);
            f->btnVisualizar->setEnabled(true);
            f->travaEntradas(false);
            f->emExecucao_ = false;
        }
    } final{this};
    try {
        executaRemessa();
    } catch (const marovia::db::SqlError& e) {
        // Another session wrote the rows the run writes (another entity's
        // export, say) and kept at it past the run's tries: the run stops
        // before its outcome, so no journal lock is set.
        if (!e.isConcurrentUpdate() || marovia::sys::endRequested()) throw;
        ui::messageBox(kOutraSessaoGravando, kAtencao, ui::MB_ICONWARNING);
    } catch (const HeldByAnotherSession& e) {
        // The run waited for another session as long as it waits: it stops
        // there the same way.
        ui::messageBox(e.message(), kAtencao, ui::MB_ICONWARNING);
    }
}

// The run: read the month, entity and unit, settle the output folder, load
// the court's code tables, pass the pre-export checks, prepare the files'
// names and write the month's files. Each step that stops the run has shown
// why.
void TfrmGeraArquivoTXT::executaRemessa() {
    // The steps must run in this order: later steps read what earlier ones set on the module, such
    // as CaminhoTXT, ANO and the loaded tables.
    if (!leCamposValidacao()) return;
    const std::optional<QString> pasta = definePastaDeSaida();
    if (!pasta) return;
    // The folder becomes the default only once the run has written its
    // files there (below): one it could not write is not offered again.
    marovia::ini::IniFile(arquivoIniParametros()).writeString(kSecao, QStringLiteral("UNIDADE"), edUnidade->text());
    if (!carregaTabelasDoTribunal()) return;
    if (!passaVerificacoes()) return;
    if (!preparaArquivos(*pasta)) return;
    geraArquivosDoMes(*pasta);
}

// The working year, and the month, entity and unit the run is for; false
// when the fields do not make a run.
bool TfrmGeraArquivoTXT::leCamposValidacao() {
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    // The year is read again on every run, not taken from the title set in FormShow.
    m.ANO = cliente.fieldByName(QStringLiteral("MEXER")).asString();
    cliente.close();

    m.ErrosGeracao.clear();
    // The index is -1 when the typed text is not exactly one of the twelve items.
    m.camposValidacao.MesSagresIndex = cboMesSAGRES->findText(cboMesSAGRES->currentText(), Qt::MatchExactly);
    m.camposValidacao.MesSagres = cboMesSAGRES->currentText();
    m.camposValidacao.Empresa = edEmpresa->text();
    m.camposValidacao.Unidade = edUnidade->text();

    if (!m.verificaCamposObrigatorios() || !m.verificaCompetencia13()) {
        ui::messageBox(m.MsgErro(), kAtencao, ui::MB_ICONINFORMATION);
        focaControle(m.ComponenteFocus());
        return false;
    }
    return true;
}

// Output folder: what was typed is made absolute (a relative folder is
// read from the user's home) and shown in full before anything is created
// or written; created after a question when it is missing. Nothing when the
// folder is refused or not created.
std::optional<QString> TfrmGeraArquivoTXT::definePastaDeSaida() {
    QString digitada = edCaminho->text().trimmed();
    // Only a backslash is trimmed: "C:\SAGRES\" becomes "C:\SAGRES".
    if (digitada.endsWith(u'\\')) digitada.chop(1);
    const TypedFolder escolhida = resolveTypedFolder(digitada, QDir::homePath());
    if (!escolhida.accepted()) {
        ui::messageBox(escolhida.refusal, kAtencao, ui::MB_ICONINFORMATION);
        focaControle(QStringLiteral("edCaminho"));
        return std::nullopt;
    }
    const QString pasta = escolhida.path;
    // The run ends by keeping the folder as the default: one the settings
    // file cannot hold is refused before anything is created or written.
    if (const QString recusa =
            marovia::ini::IniFile(arquivoIniParametros()).valueRefusal(QStringLiteral("CAMINHO"), pasta);
        !recusa.isEmpty()) {
        ui::messageBox(recusa, kAtencao, ui::MB_ICONINFORMATION);
        focaControle(QStringLiteral("edCaminho"));
        return std::nullopt;
    }
    edCaminho->setText(pasta);
    dmGeraArquivoTxt->CaminhoTXT = pasta;
    if (QDir(pasta).exists()) return pasta;
    const int resposta = ui::messageBox(QStringLiteral("Caminho : [ ") + pasta + QStringLiteral(" ] \r") +
                                            QStringLiteral("onde serão salvos o(s) arquivo(s) não existe, q") +
                                            QStringLiteral("deseja criá-lo ?"),
                                        kConfirmacao, ui::MB_YESNO | ui::MB_ICONQUESTION, this);
    if (resposta != ui::IDYES) {
        focaControle(QStringLiteral("edCaminho"));
        return std::nullopt;
    }
    // errno is reset so that the number in the message comes from mkpath's failure and not from an
    // earlier call.
    errno = 0;
    if (!QDir().mkpath(pasta)) {
        ui::messageBox(QStringLiteral("Caminho : [ ") + pasta +
                           QStringLiteral(" ] não foi criado, verifique suas permissões de acesso ") +
                           QStringLiteral(", Erro : ") + QString::number(errno),
                       kAtencao, ui::MB_ICONINFORMATION);
        focaControle(QStringLiteral("edCaminho"));
        return std::nullopt;
    }
    ui::messageBox(QStringLiteral("Caminho : [ ") + pasta + QStringLiteral(" ] ") + QStringLiteral("\r") +
                       QStringLiteral("criado com sucesso"),
                   QStringLiteral("Sucesso"), ui::MB_ICONINFORMATION);
    return pasta;
}

// The court's code tables the generators read.
bool TfrmGeraArquivoTXT::carregaTabelasDoTribunal() {
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    const QString tabelas = CaminhoSistema(QStringLiteral("TD"));
    const auto carrega = [&](ClientDataSet& cds, const QString& nome) {
        // The file is looked up by name in the "TD" folder, ignoring case. If it is missing, a
        // message is shown and the run stops before any check runs.
        const QString arquivo = marovia::ini::findFileCaseInsensitive(tabelas, nome);
        if (arquivo.isEmpty()) {
            ui::messageBox(QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos "
                                          "Auxiliares (Tabdef)\r\rInstale a Atualização "),
                           QStringLiteral("ATENÇÃO"), ui::MB_ICONINFORMATION, this);
            return false;
        }
        cds.close();
        cds.loadFromFile(arquivo);
        cds.first();
        return true;
    };
    if (!carrega(*m.cdsElemXML, QStringLiteral("MAROVIA_ELEMENTODESP_2020.XML"))) return false;
    if (!carrega(*m.cdsXML_FONTE, QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML"))) return false;
    // RelacionamentoFonteRecurso builds its set of valid source codes from this table.
    m.cdsXML_FONTE->setIndexFieldNames(QStringLiteral("CODIGO"));
    return true;
}

// The pre-export checks in their fixed order, each with its reaction; false
// when one stops the run.
bool TfrmGeraArquivoTXT::passaVerificacoes() {
    // For the questions below, answering Yes stops the run. The exceptions are the journal and
    // final-date checks, where Yes means go on.
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    if (!m.verificaUnidadeOrcamentaria()) {
        ui::messageBox(m.MsgErro(), kAtencao, ui::MB_ICONINFORMATION);
        m.previewRelErro();
        if (pergunta(m.MsgPergunta(), this) == ui::IDYES) return false;
    }
    if (!m.verificaTabelasVazias()) {
        ui::messageBox(m.MsgErro(), QStringLiteral("Lançamento interrompido!!!"), ui::MB_ICONWARNING);
        return false;
    }
    if (!m.verificaOrdemPagamento()) {
        const ui::Answer a = dialogoPagamento(m.MsgErro(), this);
        if (a == ui::Answer::Yes) return false;
        // For the payment-order check, "Já efetuei!" also stops the run, after its note. For the
        // allocation check below, the same answer shows the note and goes on.
        if (a == ui::Answer::No) {
            ui::messageBox(m.FMsgAux, kAtencao, ui::MB_ICONWARNING);
            return false;
        }
    }
    if (!m.verificaRateioPagamento()) {
        const ui::Answer a = dialogoPagamento(m.MsgErro(), this);
        if (a == ui::Answer::Yes) return false;
        if (a == ui::Answer::No) ui::messageBox(m.FMsgAux, kAtencao, ui::MB_ICONWARNING);
    }
    if (!m.verificaTipoEntidade()) {
        ui::messageBox(m.MsgErro(), QStringLiteral("Lançamento interrompido!!!"), ui::MB_ICONWARNING);
        return false;
    }
    // Refreshed just before the check that reads the unit and the "Prefeitura" option.
    m.camposValidacao.Unidade = edUnidade->text();
    m.camposValidacao.CheckEmpresaAtivado = rzChEmpresa->isChecked();
    if (!m.verificaPagtoChequeConta()) {
        ui::showMessage(m.MsgErro());
        m.previewPpReport();
        if (perguntaSemDono(m.MsgPergunta()) == ui::IDYES) return false;
    }
    // A failed check stops the run unless the answer is Yes.
    if (!m.verificaLancamentosDiario() && pergunta(m.MsgPergunta(), this) != ui::IDYES) return false;
    if (!m.verificaDataFinal() && pergunta(m.MsgPergunta(), this) != ui::IDYES) return false;
    if (!m.verificaRelacionamentoEntidades() || !m.verificaOrdenadores()) {
        ui::showMessage(m.MsgErro());
        return false;
    }
    if (!m.verificaRestos()) {
        ui::showMessage(m.MsgErro());
        m.previewRelRestos();
        if (pergunta(m.MsgPergunta(), this) == ui::IDYES) return false;
    }
    // The two revenue and expense comparisons only warn; the run goes on whatever they find.
    if (!m.CONFRONTA_RECEITA_CONTAS_CONDIA_TCE()) ui::messageBox(m.MsgErro(), kAtencao, ui::MB_ICONWARNING);
    if (!m.CONFRONTA_DESPESA_CONTAS_CONDIA_TCE()) ui::messageBox(m.MsgErro(), kAtencao, ui::MB_ICONWARNING);
    if (!m.verificaBalancete()) {
        ui::messageBox(m.MsgErro(), QStringLiteral("Erro"), ui::MB_ICONERROR, this);
        return false;
    }
    if (!m.verificaContas()) {
        ui::showMessage(m.MsgErro());
        // The client query is opened again if it is closed before the accounts report preview.
        if (!dm->qrCliente->active()) dm->qrCliente->open();
        m.previewRelContas();
        if (perguntaSemDono(m.MsgPergunta()) == ui::IDYES) return false;
    }
    return true;
}

// The sending dates, a fresh error list and status list, and the files'
// prefix inside the folder; false when "Cancelar" was pressed meanwhile.
bool TfrmGeraArquivoTXT::preparaArquivos(const QString& pasta) {
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    // From here on the run writes: the sending dates, the error list, the
    // class flags, the files and the lock each wait for no end request.
    marovia::sys::stopIfEndRequested();
    // The end-request check above runs before the first write, so a program that is ending never
    // stamps the sending dates.
    m.atualizaTabelasDataInserir();

    m.recriaListaErros(PastaExe);
    configuraGrade();

    definePartilhaSplitter(100);
    m.ARQUIVOEXPORTAR = false;
    lstStatus->clear();
    itemAtual_ = nullptr;
    lblStatus->clear();
    repaint();
    btnVisualizar->setVisible(false);
    m.ComErro = false;
    m.Parar = false;
    btnGeraArq->setEnabled(false);
    btnVisualizar->setEnabled(false);

    marovia::sys::stopIfEndRequested();
    m.atualizaDesconCLASSPI();
    m.zeros = CourtFileWriter::zeros;
    // The maximum of the whole-run gauge.
    GTodos->setMaxValue(43);
    repaint();
    m.PREFIXO = CourtFileWriter::prefix(edUnidade->text(), m.sDtFim);
    // The files go inside the chosen folder even when it was typed without
    // its final separator.
    m.CaminhoTXT = IncluiBarraFinal(pasta) + m.PREFIXO;

    // Lets a pending "Cancelar" click set Parar before the files start.
    QCoreApplication::processEvents();
    marovia::sys::stopIfEndRequested();
    if (m.Parar) {
        ui::messageBox(QStringLiteral("Operação Cancelada!!"), kAtencao, ui::MB_ICONINFORMATION);
        return false;
    }
    // The option boxes are read here, at the last moment before the files, because the inputs have
    // been locked since the run began.
    m.camposValidacao.CheckEmpresaAtivado = rzChEmpresa->isChecked();
    m.camposValidacao.CheckInicialAtivado = chINICIAL->isChecked();
    m.camposValidacao.CheckElencoAtivado = chElenco->isChecked();
    return true;
}

// The month's files one after another, then the result; the folder becomes
// the default once the files are written.
void TfrmGeraArquivoTXT::geraArquivosDoMes(const QString& pasta) {
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    try {
        // geraArquivo throws ParadaDoUsuario when "Cancelar" was pressed. Cancelling ends the
        // loop, skips saving the folder and skips the result messages.
        for (const CourtFile& arquivo : monthlyFiles()) geraArquivo(arquivo);
        marovia::sys::stopIfEndRequested();
        marovia::ini::IniFile(arquivoIniParametros()).writeString(kSecao, QStringLiteral("CAMINHO"), pasta);

        // Without files, the "Imprimir Erros" button appears only when errors were recorded.
        if (m.GerouArquivos()) {
            ui::messageBox(m.MsgSucesso(), QStringLiteral("Resultado..."), ui::MB_ICONINFORMATION);
            if (!m.FMsgAux.isEmpty())
                ui::messageBox(m.FMsgAux, QStringLiteral("Informação"), ui::MB_ICONINFORMATION, this);
            btnVisualizar->setVisible(false);
        } else {
            ui::messageBox(m.MsgErro(), QStringLiteral("Resultado..."), ui::MB_ICONWARNING);
            if (m.ComErro) btnVisualizar->setVisible(true);
        }

        if (m.vMES == QStringLiteral("01")) {
            ui::messageBox(
                QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \r\ncomo Mostra a Figura a "
                               "Seguir!"),
                QStringLiteral("Instruções"), ui::MB_ICONINFORMATION);
            auto* ajuda = new TFrmHelp(this);
            MostraModalComFundo(ajuda);
            delete ajuda;
        }
    } catch (const ParadaDoUsuario&) {
        ui::messageBox(QStringLiteral("Operação Cancelada pelo Usuário!"), QStringLiteral("Gerando Arquivo"),
                       ui::MB_ICONERROR);
    }
}

void TfrmGeraArquivoTXT::geraArquivo(const CourtFile& arquivo) {
    TdmGeraArquivoTxt& m = *dmGeraArquivoTxt;
    marovia::sys::stopIfEndRequested();
    // Status "2" adds the file's row with the in-progress picture before its generator runs.
    ESCREVE_ESTATUS(m.PREFIXO + arquivo.nome, QStringLiteral("2"));
    lblStatus->setText(arquivo.textoStatus);
    repaint();
    try {
        m.GeraArquivo(arquivo, GParte, GTodos, lblStatus);
    } catch (...) {
        // A file that failed is not left "Sendo Preenchido": its row shows
        // the error picture.
        if (itemAtual_) {
            itemAtual_->setIcon(0, iconeStatus(0));
            itemAtual_->setData(0, Qt::UserRole, 0);
        }
        throw;
    }
    ESCREVE_ESTATUS(m.PREFIXO + arquivo.nome,
                    arquivo.gerador == QStringLiteral("Fornecedores") ? m.STATUS_TXT_FORNECEDOR : m.STATUS_TXT);
    QCoreApplication::processEvents();
    // Parar is checked only here, after the current file is finished and rated.
    if (m.Parar) throw ParadaDoUsuario{};
}

void TfrmGeraArquivoTXT::ESCREVE_ESTATUS(const QString& nome, const QString& status) {
    // The row's path is built from the folder field and the prefixed name, the same place
    // CaminhoTXT points to.
    const QString caminho = IncluiBarraFinal(edCaminho->text()) + nome;
    // "2" always starts a new row and makes it current. Any other status updates the current row,
    // or does nothing when there is no current row.
    if (status == QStringLiteral("2")) {
        itemAtual_ = new QTreeWidgetItem(lstStatus, {nome});
        itemAtual_->setIcon(0, iconeStatus(2));
        itemAtual_->setData(0, Qt::UserRole, 2);
        lstStatus->scrollToBottom();
        QCoreApplication::processEvents();
        lstStatus->setFocus();
        return;
    }
    if (!itemAtual_) return;
    const auto figura = [&](int codigo) {
        itemAtual_->setIcon(0, iconeStatus(codigo));
        itemAtual_->setData(0, Qt::UserRole, codigo);
    };
    // Status "3", or a file with no lines, gets the "nothing found" picture and no counts.
    // Otherwise the counts are filled in and the picture is the status as a number: "0" is the
    // error picture and "1" success.
    if (status == QStringLiteral("3") || dmGeraArquivoTxt->QuantasLin(caminho) < 1) {
        figura(3);
        return;
    }
    itemAtual_->setText(1, QString::number(dmGeraArquivoTxt->QuantasLin(caminho)));
    itemAtual_->setText(2, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    itemAtual_->setText(3, CourtFileWriter::sizeText(caminho));
    itemAtual_->setText(4, caminho);
    figura(status.toInt());
}

void TfrmGeraArquivoTXT::BitPararClick() {
    // Only sets the flag, which geraArquivo and preparaArquivos read; the events are pumped so the
    // click takes effect at once.
    dmGeraArquivoTxt->Parar = true;
    QCoreApplication::processEvents();
}

// --- Errors, verification, files -----------------------------------------

// The first error row of a run opens the error panel at the share kept in
// the settings; the rows after it leave the panel as it is, so the settings
// file is read once a run however many errors it finds. Each run recreates
// the list, so the list's first row is the run's first.
void TfrmGeraArquivoTXT::cdsXML_ErrosAfterInsert() {
    if (dmGeraArquivoTxt->cdsXML_Erros->recordCount() > 0) return;
    const QString valor = marovia::ini::IniFile(arquivoIniParametros()).readString(kSecao, QStringLiteral("PNLERRO"));
    bool ok = false;
    // A kept share of "60" opens the upper pane at 60%. A missing or unreadable value, or "99"
    // (the lower pane collapsed at the last close), opens it at 70%.
    const int partilha = valor.toInt(&ok);
    definePartilhaSplitter(ok && valor != QStringLiteral("99") ? partilha : 70);
}

void TfrmGeraArquivoTXT::btnVisualizarClick() {
    // The wait window is deleted whether the preview returns or throws.
    auto* aguarde = new TFrmAguarde(this);
    aguarde->show();
    try {
        dmGeraArquivoTxt->previewRelatorio(cboMesSAGRES->currentText());
    } catch (...) {
        delete aguarde;
        throw;
    }
    delete aguarde;
}

void TfrmGeraArquivoTXT::BitVerificacaoClick() {
    // On true, the module's message is shown; on false, its error report opens.
    if (dmGeraArquivoTxt->verificaInconsistenciaUnidadeOrcamentaria())
        ui::showMessage(dmGeraArquivoTxt->FMsgAux);
    else
        dmGeraArquivoTxt->previewRelErro();
}

void TfrmGeraArquivoTXT::spHelpClick() {
    AbreAjuda(QStringLiteral("::/IDH_Topic160.htm"));
}

void TfrmGeraArquivoTXT::lstStatusDblClick() {
    try {
        QTreeWidgetItem* item = lstStatus->currentItem();
        if (!item) return;
        const QString arquivo = item->text(4);
        if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo)) return;
        // The editor path is read from Volm.ini, not from the parameters file; if it names no
        // existing file, nothing opens.
        const QString editor = marovia::ini::IniFile(PastaIni() + QStringLiteral("Volm.ini"))
                                   .readString(kSecao, QStringLiteral("BLOCO_NOTAS"));
        if (!QFileInfo::exists(editor)) return;
        // Program and file as separate arguments: no shell reads the path.
        ExecutaPrograma(editor, {arquivo});
    } catch (...) {
        // Opening a written file ignores every error.
    }
}

// --- Closing -------------------------------------------------------------

void TfrmGeraArquivoTXT::closeEvent(QCloseEvent* event) {
    // Closing would free the data module under the running loop.
    if (emExecucao_) {
        event->ignore();
        ui::messageBox(QStringLiteral("Aguarde o Término da Geração dos Arquivos ou Clique em Cancelar!"), kAtencao,
                       ui::MB_ICONINFORMATION);
        return;
    }
    // The pane share is saved on every accepted close, as a value between 0 and 99.
    marovia::ini::IniFile(arquivoIniParametros())
        .writeString(kSecao, QStringLiteral("PNLERRO"), QString::number(partilhaSplitter()));
    // Recomputed so that the layout file name used by salvaLayoutGrade comes from the executable's
    // base name.
    NomeExeMaiusculo = NomeBaseExe.toUpper();
    salvaLayoutGrade();
    event->accept();
}

void RegistraComandosSagres() {
    marovia::app::Command abre;
    // The window is created with no parent, and so with the default data module.
    abre.createChild = [] { return new TfrmGeraArquivoTXT(); };
    marovia::app::CommandRegistry::add(marovia::app::commands::GeraArquivoTXT, abre);
}
