#include "app/PrincipalPE.h"

#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/Commands.h"
#include "app/Startup.h"
#include "app/funcoes.h"
#include "controls/EFocCol.h"
#include "controls/EXPStyle.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/sys/System.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using marovia::app::CommandRegistry;
namespace commands = marovia::app::commands;
namespace ui = marovia::ui;

QString NomesMeses[13];
QString DtaInicioPeriodo;
QString DtaFimPeriodo;
TFrmPrincipalPE2018* FrmPrincipalPE2018 = nullptr;

namespace {

constexpr int kTagPlataforma = 99;

const QString kAtencao = QStringLiteral("Atenção");
const QString kFixer = QStringLiteral("Ostrel.exe");

// The platform's default date-and-time text: short date, a blank and long
// time, the time left out at exactly midnight.
QString dataHoraPadrao(const QDateTime& momento) {
    const QString data = momento.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (momento.time() == QTime(0, 0)) return data;
    return data + u' ' + momento.time().toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

QString VersaoExecutavel() {
    return marovia::sys::programVersion();
}

TFrmPrincipalPE2018::TFrmPrincipalPE2018(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipalPE2018"));
    // The skin's style goes in before the window has children: installed
    // afterwards it would polish every widget once more.
    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->setObjectName(QStringLiteral("EvXPStyle1"));
    EvXPStyle1->setSkipTag(kTagPlataforma);
    installIconTheme();
    // Tooltips dark on pale yellow, whatever colours the widget under them has.
    QPalette dicas = QToolTip::palette();
    dicas.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    dicas.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(dicas);
    FrmPrincipalPE2018 = this;
    setWindowTitle(QStringLiteral("MAROVIA"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);

    auto* centro = new QWidget(this);
    auto* vertical = new QVBoxLayout(centro);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    buildTopBand();
    vertical->addWidget(painel2);
    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    buildMenus();
    buildNavigation();
    corpo->addWidget(Barra);
    ClientArea = new QMdiArea(centro);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->installEventFilter(this);
    corpo->addWidget(ClientArea, 1);
    vertical->addLayout(corpo, 1);
    setCentralWidget(centro);
    buildStatusBar();

    // The focused input of every form turns light green; the window's own
    // band, buttons and menus keep their look.
    EvFocusColor1 = new TEvFocusColor(this);
    EvFocusColor1->setObjectName(QStringLiteral("EvFocusColor1"));
    EvFocusColor1->setChangeFont(false);
    EvFocusColor1->setColor(clMoneyGreen);
    EvFocusColor1->setSkipTag(kTagPlataforma);
}

TFrmPrincipalPE2018::~TFrmPrincipalPE2018() {
    if (FrmPrincipalPE2018 == this) FrmPrincipalPE2018 = nullptr;
    for (QString& nome : NomesMeses) nome.clear();
    DtaInicioPeriodo.clear();
    DtaFimPeriodo.clear();
}

void TFrmPrincipalPE2018::buildTopBand() {
    painel2 = new QWidget(this);
    painel2->setObjectName(QStringLiteral("painel2"));
    setComponentTag(painel2, kTagPlataforma);
    painel2->setFixedHeight(71);
    auto* linha = new QHBoxLayout(painel2);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);

    auto* banner = new QLabel(QStringLiteral("  VOLM 8.0 - MAROVIA"), painel2);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, "
                       "stop:1 #000000); color: white; font: bold 20px Tahoma;"));
    linha->addWidget(banner, 1);
    auto* resolucao = new QLabel(QStringLiteral("Resolução nº 3.163/96"), banner);
    resolucao->setObjectName(QStringLiteral("Label1"));
    resolucao->hide();

    auto* painelSair = new QWidget(painel2);
    painelSair->setObjectName(QStringLiteral("pnlSair"));
    painelSair->setStyleSheet(QStringLiteral("background: black;"));
    auto* sairLayout = new QHBoxLayout(painelSair);
    sairLayout->setContentsMargins(4, 2, 4, 2);
    spSair = new QToolButton(painelSair);
    spSair->setObjectName(QStringLiteral("spSair"));
    spSair->setText(QStringLiteral("Sair"));
    spSair->setIcon(themedIcon(QStringLiteral("process-stop"), QStyle::SP_DialogCloseButton));
    spSair->setIconSize(QSize(24, 24));
    spSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spSair->setAutoRaise(true);
    spSair->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-weight: bold; }"
                       "QToolButton:hover, QToolButton:pressed { background: #2f4f4f; }"));
    sairLayout->addWidget(spSair);
    linha->addWidget(painelSair);
    marovia::ui::connectGuarded(spSair, &QToolButton::clicked, this, &TFrmPrincipalPE2018::spSairClick);
}

namespace {

// The side bar's look in every state. The bar is 0x808040 (as BBGGRR); each
// text keeps at least 4.5:1 against what is behind it: white on the bar
// (4.5:1), on the hover (11:1) and pressed (14:1) shades; a disabled command
// is set apart by a darker band and dimmed italic text (4.9:1). The rules
// name their widget, so that tooltips keep their own colours.
const QString kNavButtonStyle = QStringLiteral(
    "QToolButton { color: white; background: transparent; border: 1px solid transparent; border-radius: 3px;"
    " padding: 3px 4px; }"
    "QToolButton:hover { background: #1e4040; border-color: #9fc9c9; }"
    "QToolButton:pressed, QToolButton:checked { background: #0f2a2a; border-color: #9fc9c9; }"
    "QToolButton:disabled { color: #c8d8d8; background: #2f5f5f; font-style: italic; }");

// The side bar's pictures, by button.
QIcon navIcon(const QString& button) {
    static const QHash<QString, std::pair<const char*, QStyle::StandardPixmap>> icons{
        {QStringLiteral("spGerar"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("spGerarLicon"), {"x-office-spreadsheet", QStyle::SP_FileIcon}},
        {QStringLiteral("spTabelasSAGRES"), {"emblem-symbolic-link", QStyle::SP_ArrowRight}},
        {QStringLiteral("SpeedButton1"), {"contact-new", QStyle::SP_FileDialogInfoView}},
        {QStringLiteral("spAgentes"), {"system-users", QStyle::SP_FileDialogInfoView}},
        {QStringLiteral("spOrdenadores"), {"address-book-new", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("spUnidadeOrc"), {"address-book-new", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("spContrPrev"), {"x-office-document", QStyle::SP_FileIcon}},
        {QStringLiteral("spXML"), {"preferences-system", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("spAnexo"), {"document-print", QStyle::SP_FileDialogListView}},
        {QStringLiteral("BitHelp"), {"help-browser", QStyle::SP_DialogHelpButton}},
    };
    const auto it = icons.constFind(button);
    if (it == icons.cend()) return {};
    return themedIcon(QString::fromLatin1(it->first), it->second);
}

}  // namespace

QToolButton* TFrmPrincipalPE2018::navButton(QWidget* group, const QString& name, const QString& caption,
                                            const QString& hint) {
    auto* botao = new QToolButton(group);
    botao->setObjectName(name);
    botao->setText(caption);
    if (!hint.isEmpty()) botao->setToolTip(hint);
    botao->setAutoRaise(true);
    botao->setIcon(navIcon(name));
    botao->setIconSize(QSize(22, 22));
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botao->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    botao->setStyleSheet(kNavButtonStyle);
    setComponentTag(botao, kTagPlataforma);
    // A tool button centres its text: the buttons line up on the left instead.
    group->layout()->addWidget(botao);
    group->layout()->setAlignment(botao, Qt::AlignLeft);
    return botao;
}

void TFrmPrincipalPE2018::bindButton(QToolButton* button, const QString& command) {
    button->setProperty("command", command);
    button->setEnabled(CommandRegistry::contains(command));
    marovia::ui::connectGuarded(button, &QToolButton::clicked, this, [this, command] { openCommand(command); });
}

void TFrmPrincipalPE2018::bindMenuButton(QToolButton* button, QMenu* menu) {
    // The menu opens below the button: its left coordinate plus five and its
    // height, read as a point of the button itself.
    marovia::ui::connectGuarded(button, &QToolButton::clicked, this, [button, menu] {
        menu->popup(button->mapToGlobal(QPoint(button->x() + 5, button->height())));
    });
}

void TFrmPrincipalPE2018::buildNavigation() {
    Barra = new QWidget(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setFixedWidth(192);
    Barra->setAutoFillBackground(true);
    QPalette cores = Barra->palette();
    cores.setColor(QPalette::Window, QColor(0x40, 0x80, 0x80));  // 0x808040 as BBGGRR
    Barra->setPalette(cores);
    auto* coluna = new QVBoxLayout(Barra);
    coluna->setContentsMargins(0, 0, 0, 0);

    RzGroupBar1 = new QToolBox(Barra);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->setStyleSheet(QStringLiteral(
        "QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #008080, stop:1 #000000);"
        " color: white; font-weight: bold; }"
        "QToolBox > QScrollArea > QWidget > QWidget { background: #408080; }"));
    const auto grupo = [this](const QString& nome, const QString& titulo) {
        auto* pagina = new QWidget;
        pagina->setObjectName(nome);
        auto* layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        RzGroupBar1->addItem(pagina, titulo);
        return pagina;
    };

    QWidget* sagres = grupo(QStringLiteral("RzGroup1"), QStringLiteral("S A G R E S"));
    bindButton(navButton(sagres, QStringLiteral("spGerar"), QStringLiteral(" Gerar Arquivos          "),
                         QStringLiteral("Gerar Arquivos para o SAGRES")),
               commands::GeraArquivoTXT);
    bindButton(navButton(sagres, QStringLiteral("spGerarLicon"), QStringLiteral(" Gerar LICON"),
                         QStringLiteral("Gerar Arquivos para o LICON")),
               commands::GeraArquivoExcelLiCon);

    QWidget* relacionamentos = grupo(QStringLiteral("RzGroup2"), QStringLiteral("Relacionamentos"));
    bindMenuButton(
        navButton(relacionamentos, QStringLiteral("spTabelasSAGRES"), QStringLiteral("Relacionamentos SAGRES"), {}),
        popRelacionameto);

    QWidget* cadastros = grupo(QStringLiteral("RzGroup3"), QStringLiteral("Cadastros"));
    bindButton(navButton(cadastros, QStringLiteral("SpeedButton1"), QStringLiteral("Técnico Resp. Envio"), {}),
               commands::TecnicoResponsavel);
    bindButton(navButton(cadastros, QStringLiteral("spAgentes"), QStringLiteral("Agentes Políticos"), {}),
               commands::AgPolitico);
    bindButton(navButton(cadastros, QStringLiteral("spOrdenadores"), QStringLiteral("Ordenadores por Unidade"), {}),
               commands::AgPoliticoOrdenador);
    QToolButton* gestores =
        navButton(cadastros, QStringLiteral("spUnidadeOrc"), QStringLiteral("Gestores por Unidade"), {});
    gestores->setProperty("command", commands::AgPoliticoGestorUnidade);
    gestores->setEnabled(CommandRegistry::contains(commands::AgPoliticoGestorUnidade));
    marovia::ui::connectGuarded(gestores, &QToolButton::clicked, this, &TFrmPrincipalPE2018::spUnidadeOrcClick);
    bindButton(navButton(cadastros, QStringLiteral("spContrPrev"), QStringLiteral("Contribuicão Previdencia"), {}),
               commands::ContrPrev);

    QWidget* utilitarios = grupo(QStringLiteral("RzGroup4"), QStringLiteral("Utilitários"));
    bindMenuButton(navButton(utilitarios, QStringLiteral("spXML"), QStringLiteral(" Utilitários SAGRES"), {}), popUtil);

    QWidget* outros = grupo(QStringLiteral("RzGroup5"), QStringLiteral("Outros"));
    bindMenuButton(navButton(outros, QStringLiteral("spAnexo"), QStringLiteral(" Relatórios                  "),
                             QStringLiteral("Impressão dos Anexos")),
                   popAnexos);

    // The bar keeps its 192 pixels unless a command needs more: then it is as
    // wide as its longest command, so that no group scrolls sideways.
    int largura = Barra->width();
    for (int i = 0; i < RzGroupBar1->count(); ++i) {
        QWidget* pagina = RzGroupBar1->widget(i);
        qobject_cast<QVBoxLayout*>(pagina->layout())->addStretch(1);
        largura = qMax(largura, pagina->minimumSizeHint().width() + 2 * RzGroupBar1->frameWidth());
    }
    Barra->setFixedWidth(largura);
    coluna->addWidget(RzGroupBar1, 1);

    auto* rodape = new QWidget(Barra);
    rodape->setObjectName(QStringLiteral("pnlHelp"));
    auto* rodapeLayout = new QVBoxLayout(rodape);
    rodapeLayout->setContentsMargins(0, 0, 0, 0);
    BitHelp = navButton(rodape, QStringLiteral("BitHelp"), QStringLiteral("Arquivo de Help"),
                        QStringLiteral("Abrir Arquivo de Ajuda"));
    marovia::ui::connectGuarded(BitHelp, &QToolButton::clicked, this, &TFrmPrincipalPE2018::BitHelpClick);
    BitHelp->hide();
    coluna->addWidget(rodape);
}

QAction* TFrmPrincipalPE2018::menuItem(QMenu* menu, const QString& name, const QString& caption, int glyph,
                                       const QString& command, bool visible) {
    auto* item = new QAction(menu);
    item->setObjectName(name);
    if (caption == QStringLiteral("-")) {
        // Without text: a separator with text is drawn as a titled section.
        item->setSeparator(true);
    } else {
        item->setText(caption);
        item->setProperty("imageIndex", glyph);
        item->setIcon(menuGlyph(glyph));
        if (!command.isEmpty()) {
            item->setProperty("command", command);
            item->setEnabled(CommandRegistry::contains(command));
            marovia::ui::connectGuarded(item, &QAction::triggered, this, [this, command] { openCommand(command); });
        }
    }
    item->setVisible(visible);
    menu->addAction(item);
    return item;
}

void TFrmPrincipalPE2018::buildMenus() {
    const auto novoMenu = [this](const QString& nome) {
        auto* menu = new QMenu(this);
        menu->setObjectName(nome);
        setComponentTag(menu, kTagPlataforma);
        return menu;
    };
    const QString sep = QStringLiteral("-");

    popRelacionameto = novoMenu(QStringLiteral("popRelacionameto"));
    menuItem(popRelacionameto, QStringLiteral("EntidadesVOLMparaUnidadeJurisdicionadadoSagres1"),
             QStringLiteral("Entidades VOLM para Unidade Jurisdicionada do Sagres"), 4, commands::SagreEntidade);
    menuItem(popRelacionameto, QStringLiteral("N4"), sep, -1, {});
    menuItem(popRelacionameto, QStringLiteral("RelacionamentodosVinculosdeAplicao1"),
             QStringLiteral("Relacionamento dos Vinculos de Aplicação"), 4, commands::RelacionarFonte);
    menuItem(popRelacionameto, QStringLiteral("N1"), sep, -1, {});
    menuItem(popRelacionameto, QStringLiteral("RelacionamentodasReceitasdeDeduo2"),
             QStringLiteral("Relacionamento das Receitas de Dedução"), 4, commands::M9Deducao);
    menuItem(popRelacionameto, QStringLiteral("N6"), sep, -1, {});
    menuItem(popRelacionameto, QStringLiteral("RelacionamentodasReceitasExtra1"),
             QStringLiteral("Relacionamento das Receitas Extra"), 4, commands::M9ReceitaExtra);
    menuItem(popRelacionameto, QStringLiteral("RelacionamentodasDespesasExtra1"),
             QStringLiteral("Relacionamento das Despesas Extra"), 4, commands::M9DespesaExtra);

    popUtil = novoMenu(QStringLiteral("popUtil"));
    menuItem(popUtil, QStringLiteral("AcertarRefernciadeEnviodoFornecedor1"),
             QStringLiteral("Acertar Referência de Envio do Fornecedor"), 6, commands::AcertaFornecedorPI);
    menuItem(popUtil, QStringLiteral("N8"), sep, -1, {});
    menuItem(popUtil, QStringLiteral("AcertarEnviodasContasCorrentes1"),
             QStringLiteral("Acertar Referência de Envio das Contas Correntes"), 6, commands::ContaCorrentePI);
    menuItem(popUtil, QStringLiteral("MenuItem2"), sep, -1, {});
    QAction* fixer = menuItem(popUtil, QStringLiteral("MenuItem5"),
                              QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"), 6, {});
    marovia::ui::connectGuarded(fixer, &QAction::triggered, this,
                                &TFrmPrincipalPE2018::AcertaCadastrosDuplicadorFornecedores1Click);
    menuItem(popUtil, QStringLiteral("MenuItem4"), sep, -1, {}, false);
    menuItem(popUtil, QStringLiteral("MenuItem3"), QStringLiteral("Acertar Informações Gerais para Exportação"), 6,
             commands::Acerto);
    menuItem(popUtil, QStringLiteral("N2"), sep, -1, {});
    menuItem(popUtil, QStringLiteral("RelatrioparaLocalizarUnidadesOramentriascomEntidadesDiferentes2"),
             QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"), 7,
             commands::RelUnidade);
    menuItem(popUtil, QStringLiteral("MenuItem6"), sep, -1, {}, false);
    menuItem(popUtil, QStringLiteral("ColetordoSAGRES1"), QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"),
             8, commands::CaminhoNotas);

    popAnexos = novoMenu(QStringLiteral("popAnexos"));
    menuItem(popAnexos, QStringLiteral("ANEXOS1"), QStringLiteral("Imprimir Relatórios [Anexos]"), 9,
             commands::PE_ANEXOS);
    menuItem(popAnexos, QStringLiteral("REGIONAIS1"), QStringLiteral("Imprimir Relatórios [Regionais]"), 9,
             commands::PE_REGIONAIS);
    menuItem(popAnexos, QStringLiteral("N3"), sep, -1, {});
    menuItem(popAnexos, QStringLiteral("LC1011"), QStringLiteral("Impressão de Relatórios da LC 101"), 12,
             commands::PE_LC101);
    menuItem(popAnexos, QStringLiteral("N5"), sep, -1, {});
    menuItem(popAnexos, QStringLiteral("PLANILHA1"), QStringLiteral("Gerar Planilha Excel para Tribunal de Contas"), 10,
             commands::PlanilhaExecel);
    menuItem(popAnexos, QStringLiteral("N7"), sep, -1, {}, false);
    menuItem(popAnexos, QStringLiteral("LAYOUTCOP43201"), QStringLiteral("LAYOUT COP [ 4.320 ]"), 10, commands::COP,
             false);
}

void TFrmPrincipalPE2018::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (const int largura : {70, 300, 130, 130, 200}) {
        auto* painel = new QLabel(StatusBar1);
        painel->setFixedWidth(largura);
        painel->setAlignment(Qt::AlignCenter);
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(painel);
        panels_.append(painel);
    }
    panels_[4]->setText(QStringLiteral("Quarvane Sistemas"));
    setStatusBar(StatusBar1);
}

QString TFrmPrincipalPE2018::panelText(int panel) const {
    return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

template <typename F>
void TFrmPrincipalPE2018::guarded(F&& handler) {
    // A fatal database message (a reconnection that finds no database) ends
    // the program: the guard asks the event loop to exit, nothing unwinds
    // through Qt's frames.
    marovia::ui::guarded(this, std::forward<F>(handler));
}

bool TFrmPrincipalPE2018::FormCreate(const QStringList& arguments) {
    if (QFileInfo::exists(PastaExe + QStringLiteral("marovia2014.exe"))) {
        const QFileInfo atualizado(PastaExe + QStringLiteral("marovia2015.exe"));
        const QString quando = atualizado.exists() ? dataHoraPadrao(atualizado.lastModified()) : QString();
        setWindowTitle(QStringLiteral("VOLM 8.0 - MODULO MAROVIA - Atualizado dia ") + quando +
                       QStringLiteral("   Versão : ") + VersaoExecutavel());
    }
    if (arguments.value(1) != marovia::app::launchToken()) {
        ui::messageBox(QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"), kAtencao,
                       ui::MB_ICONERROR);
        return false;
    }
    panels_[2]->setText(arguments.value(2));
    panels_[3]->setText(QStringLiteral("Versão : ") + VersaoExecutavel());
    const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                 "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i) NomesMeses[i + 1] = QString::fromUtf8(meses[i]);
    return true;
}

void TFrmPrincipalPE2018::FormShow() {
    marovia::db::Query& aux = *dm->qrAux;
    marovia::db::Query& atualiza = *dm->qrAtualiza;
    if (!dm->Conexao->connected()) dm->Conexao->open();

    aux.close();
    aux.setSql(
        QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.CLNT1, CADCLI.MEXER FROM CADCLI INNER JOIN TABEMPRESA "
                       "ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    aux.open();
    if (!aux.eof()) {
        panels_[0]->setText(aux.text(QStringLiteral("MEXER")));
        panels_[1]->setText(aux.text(QStringLiteral("CLNT1")));
    }
    aux.close();
    aux.setSql(QStringLiteral("UPDATE KALDO_ORDENADOR SET UNIDADE = NULL WHERE UNIDADE = ''"));
    aux.execSql();

    // The court codes move from the old column to the new one once per
    // database: once any row has a code in COD_TCE this no longer runs.
    for (const QString& tabela : {QStringLiteral("DESDIS"), QStringLiteral("RECDIS")}) {
        atualiza.close();
        atualiza.setSql(QStringLiteral("SELECT COUNT(*) AS TOT FROM ") + tabela +
                        QStringLiteral(" WHERE COALESCE(COD_TCE, '') <> ''"));
        atualiza.open();
        const QString total = atualiza.text(QStringLiteral("TOT"));
        atualiza.close();
        if (total != QStringLiteral("0")) continue;
        aux.close();
        aux.setSql(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET COD_TCE = BALCO_TCE"));
        aux.execSql();
        aux.setSql(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET BALCO_TCE = NULL"));
        aux.execSql();
    }
}

void TFrmPrincipalPE2018::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    guarded([this] { FormShow(); });
}

// An Esc that a child window's own controls ignored travels up through the
// MDI area: it belongs to that child, never to the main window, whose Esc
// ends the program.
bool TFrmPrincipalPE2018::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ClientArea && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !ClientArea->subWindowList().isEmpty()) {
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmPrincipalPE2018::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFrmPrincipalPE2018::spSairClick() {
    QMdiSubWindow* ativa = ClientArea->activeSubWindow();
    if (ativa && ativa->isVisible()) {
        ativa->close();
        return;
    }
    close();
}

QString TFrmPrincipalPE2018::legendaDoComando(const QString& name) const {
    for (const QAction* item : findChildren<QAction*>())
        if (item->property("command").toString() == name) return item->text().remove(u'&').simplified();
    for (const QToolButton* botao : findChildren<QToolButton*>())
        if (botao->property("command").toString() == name) return botao->text().remove(u'&').simplified();
    return {};
}

void TFrmPrincipalPE2018::openCommand(const QString& name) {
    const marovia::app::Command* comando = CommandRegistry::find(name);
    if (!comando) return;
    if (!comando->createChild) {
        // A report printed from that form without a title of its own is
        // previewed under the command's text.
        const marovia::report::PreviewTitle titulo(legendaDoComando(name));
        if (comando->run) comando->run(this);
        return;
    }
    if (QMdiSubWindow* ativa = ClientArea->activeSubWindow(); ativa && ativa->isVisible()) ativa->close();
    QWidget* form = comando->createChild();
    if (!form) return;
    setUpdatesEnabled(false);
    QMdiSubWindow* janela = ClientArea->addSubWindow(form);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalPE2018::spUnidadeOrcClick() {
    marovia::db::Query& atualiza = *dm->qrAtualiza;
    atualiza.close();
    atualiza.setSql(QStringLiteral("SELECT COUNT(*) TOT FROM KALDO_GESTOR"));
    atualiza.open();
    bool semUnidade = false;
    if (atualiza.value(QStringLiteral("TOT")).toLongLong() > 0) {
        atualiza.close();
        atualiza.setSql(QStringLiteral("SELECT COUNT(*) TOT FROM KALDO_GESTOR WHERE UNIDADE IS NULL OR UNIDADE = ''"));
        atualiza.open();
        semUnidade = atualiza.value(QStringLiteral("TOT")).toLongLong() > 0;
    }
    atualiza.close();
    if (semUnidade) {
        // The managers register changed structure: rows without a budget unit
        // cannot be kept, so the register is emptied once, after telling why.
        ui::showMessage(
            QStringLiteral("Foi Necessário mudar a Estrutura do Arquivo de Gestores,\r"
                           "agora os Gestores são cadastros como os Ordenadores de despesa\r"
                           "por Período e por Unidade Orçamentária, Portanto será necessário refazer "
                           "esse Cadastro!\r"
                           "Clique no Botão \"Excluir Todos\""));
        atualiza.setSql(QStringLiteral("DELETE FROM KALDO_GESTOR"));
        atualiza.execSql();
    }
    openCommand(commands::AgPoliticoGestorUnidade);
}

void TFrmPrincipalPE2018::BitHelpClick() {
    AbreAjuda(QStringLiteral("::/IDH_Topic30.htm"));
}

void TFrmPrincipalPE2018::AcertaCadastrosDuplicadorFornecedores1Click() {
    try {
        const QString programa = marovia::ini::findFileCaseInsensitive(PastaExe, kFixer);
        if (!programa.isEmpty()) {
            // Started and left to itself: its outcome is its own business.
            ExecutaPrograma(programa);
            return;
        }
        // With no address set, an empty pair of quotes would read as a
        // broken message: say instead where the address is set.
        const QString endereco = marovia::app::fixerDownloadAddress().trimmed();
        const QString download =
            endereco.isEmpty()
                ? QStringLiteral(
                      "Nenhum endereço de download está configurado (chave URL_OSTREL da seção "
                      "[MAROVIA] do VOLM.INI ou variável MAROVIA_URL_OSTREL); obtenha o arquivo com o "
                      "suporte.")
                : QStringLiteral("Faça um Donwload do Arquivo em: \"") + endereco + QStringLiteral("\"!");
        ui::messageBox(QStringLiteral("O arquivo Necessário para Execução do Programa não foi Localizado\" !\r\r"
                                      "Arquivo: \"Ostrel.exe\"\r\r") +
                           download + QStringLiteral("\r\rSalve em: ") + PastaExe,
                       kAtencao, ui::MB_ICONINFORMATION);
    } catch (const std::exception&) {
        ui::messageBox(QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r"
                                      "               Favor Verificar !!!               "),
                       kAtencao, ui::MB_ICONINFORMATION);
    }
}
