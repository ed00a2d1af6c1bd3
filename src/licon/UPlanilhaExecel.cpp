#include "licon/UPlanilhaExecel.h"

#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/SheetSettings.h"
#include "app/UFundo.h"
#include "controls/EDateEd.h"
#include "licon/EntityPeriodPicks.h"
#include "licon/uDm_PlanilhaExcel.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = marovia::ui;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

QGroupBox* caixa(const QString& titulo, QWidget* pai) {
    auto* g = new QGroupBox(titulo, pai);
    new QHBoxLayout(g);
    return g;
}

}  // namespace

TFrmPlanilhaExecel::TFrmPlanilhaExecel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPlanilhaExecel"));
    setWindowTitle(QStringLiteral("MAROVIA"));
    auto* raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("  Criar Planilha para Tribunal de Contas"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSize(12);
    PnTitulo->setFont(f);
    raiz->addWidget(PnTitulo);

    auto* periodo = new QHBoxLayout;
    QGroupBox* referencia = caixa(QStringLiteral(" Por Referência "), this);
    cbMesRef = new QComboBox(referencia);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setEditable(true);
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 0; m < 12; ++m)
        cbMesRef->addItem(
            QStringLiteral("%1 - %2").arg(m + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(meses[m])));
    cbMesRef->setCurrentIndex(-1);
    cbMesRef->setEditText(QStringLiteral(" <Escolha o Mês>"));
    referencia->layout()->addWidget(cbMesRef);
    periodo->addWidget(referencia);
    QGroupBox* livre = caixa(QStringLiteral(" Por Período "), this);
    evDataIni = new TEvDateEdit(livre);
    evDataIni->setObjectName(QStringLiteral("evDataIni"));
    evDataFim = new TEvDateEdit(livre);
    evDataFim->setObjectName(QStringLiteral("evDataFim"));
    livre->layout()->addWidget(evDataIni);
    livre->layout()->addWidget(new QLabel(QStringLiteral("até"), livre));
    livre->layout()->addWidget(evDataFim);
    periodo->addWidget(livre);
    raiz->addLayout(periodo);

    QGroupBox* entidade = caixa(QStringLiteral(" Entidade Contábil:   (não selecione para consolidar)"), this);
    edEmpresa = new QLineEdit(entidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    btnEntidade = new QPushButton(QStringLiteral("..."), entidade);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    lblNome = new QLabel(entidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    entidade->layout()->addWidget(edEmpresa);
    entidade->layout()->addWidget(btnEntidade);
    entidade->layout()->addWidget(lblNome);
    raiz->addWidget(entidade);

    chRestos = new QCheckBox(QStringLiteral("Mostrar os Empenhos de Restos à Pagar"), this);
    chRestos->setObjectName(QStringLiteral("chRestos"));
    chPagamentos = new QCheckBox(QStringLiteral("Gerar Somente os Pagamentos"), this);
    chPagamentos->setObjectName(QStringLiteral("chPagamentos"));
    raiz->addWidget(chRestos);
    raiz->addWidget(chPagamentos);

    lblAtencao = new QLabel(QStringLiteral("Aguarde.... gerando arquivo, processo pode demorar vários minutos."), this);
    lblAtencao->setObjectName(QStringLiteral("lblAtencao"));
    lblAtencao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblAtencao->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    // Their place is kept while they are hidden: the dialog is as large
    // before, during and after a run.
    for (QWidget* w : {static_cast<QWidget*>(lblAtencao), static_cast<QWidget*>(ProgressBar)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    raiz->addWidget(lblAtencao);
    raiz->addWidget(ProgressBar);

    auto* botoes = new QHBoxLayout;
    BitPlanilha = new QPushButton(QStringLiteral("Criar Panilha .xls"), this);
    BitPlanilha->setObjectName(QStringLiteral("BitPlanilha"));
    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BitFechar->setObjectName(QStringLiteral("BitFechar"));
    botoes->addStretch();
    botoes->addWidget(BitPlanilha);
    botoes->addWidget(BitFechar);
    raiz->addLayout(botoes);
    // Enter belongs to the field it is typed in (in the month's box it
    // chooses the month typed): it presses no button of the form, not even
    // the lookup that Qt would otherwise make the form's default.
    for (QPushButton* b : {btnEntidade, BitPlanilha, BitFechar}) b->setAutoDefault(false);

    marovia::ui::connectGuarded(cbMesRef, &QComboBox::textActivated, this, [this] { cbMesRefChange(); });
    marovia::ui::connectGuarded(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    marovia::ui::connectGuarded(BitPlanilha, &QPushButton::clicked, this, [this] { BitPlanilhaClick(); });
    connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmPlanilhaExecel::~TFrmPlanilhaExecel() = default;

void TFrmPlanilhaExecel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TFrmPlanilhaExecel::FormShow() {
    // The module goes with the form.
    dmPlanilhaExcel = new TdmPlanilhaExcel(this);
    mexer = licon::exerciseOfClient(*dm->qrCliente);
}

void TFrmPlanilhaExecel::cbMesRefChange() {
    licon::monthPeriod(cbMesRef->currentText(), mexer, sDtIni, sDtFim);
}

void TFrmPlanilhaExecel::btnEntidadeClick() {
    licon::pickEntity(this, edEmpresa, lblNome);
}

void TFrmPlanilhaExecel::BitPlanilhaClick() {
    const auto vazia = [](const TEvDateEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() || t == u"/  /";
    };
    if (!vazia(evDataIni) && !vazia(evDataFim)) {
        sDtIni = QDate::fromString(evDataIni->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        sDtFim = QDate::fromString(evDataFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    } else if (cbMesRef->currentIndex() < 0 || !sDtIni.isValid()) {
        ui::messageBox(QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"), kAtencao,
                       ui::MB_ICONINFORMATION, this);
        cbMesRef->setFocus();
        return;
    }
    if (!sDtIni.isValid() || !sDtFim.isValid()) {
        ui::messageBox(QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"), kAtencao,
                       ui::MB_ICONINFORMATION, this);
        cbMesRef->setFocus();
        return;
    }
    dmPlanilhaExcel->preparaDadosPlanilha(edEmpresa->text(), sDtIni, sDtFim, chRestos->isChecked(),
                                          chPagamentos->isChecked());
    if (dmPlanilhaExcel->cdsDESPESA.isEmpty()) {
        ui::messageBox(QStringLiteral("Sem Dados para Exportar..."), kAtencao, ui::MB_ICONINFORMATION, this);
        return;
    }
    const auto esconde = [this] {
        lblAtencao->hide();
        ProgressBar->hide();
        QCoreApplication::processEvents();
    };
    lblAtencao->show();
    ProgressBar->setRange(0, int(dmPlanilhaExcel->cdsDESPESA.size()));
    ProgressBar->setValue(0);
    ProgressBar->show();
    QCoreApplication::processEvents();
    // The label and bar go away when the spreadsheet program cannot start,
    // and no office starts for a program asked to end.
    try {
        marovia::sys::stopIfEndRequested();
        engine_ = engineFactory ? engineFactory() : marovia::sheet::startDesktop(marovia::app::sheetOptions());
    } catch (const marovia::Abort&) {
        esconde();
        return;
    } catch (const marovia::Error& e) {
        esconde();
        qWarning().noquote() << "Planilha de despesas: LibreOffice Calc não iniciado:" << e.message();
        ui::messageBox(e.message(), kAtencao, ui::MB_ICONERROR, this);
        return;
    }
    std::unique_ptr<marovia::sheet::Workbook> planilha;
    try {
        planilha = engine_->addWorkbook();
        dmPlanilhaExcel->preenchePlanilha(*planilha, [this](int n) { ProgressBar->setValue(n); });
        dmPlanilhaExcel->cdsDESPESA.clear();
        marovia::sys::stopIfEndRequested();
        planilha->show();
    } catch (const marovia::Abort&) {
        // The program is ending: the unfinished workbook goes with its office.
        planilha.reset();
        engine_.reset();
        esconde();
        return;
    } catch (const marovia::Error& e) {
        // The workbook that could not be filled or shown is closed with its
        // office; the message keeps its first line and says why below, for
        // the user and for support, and the cause goes to the log.
        planilha.reset();
        engine_.reset();
        qWarning().noquote() << "Planilha de despesas não transferida:" << e.message();
        ui::messageBox(QStringLiteral("\\Ocorreu erro ao executar a transferência\\\n") + e.message(), kAtencao,
                       ui::MB_ICONERROR, this);
        esconde();
        return;
    }
    esconde();
    // The sheet to save is in front: the message comes up over it.
    ui::MessageRequest fim = ui::requestFromFlags(QStringLiteral("Fim da Exportação!, Salve o Arquivo."), kAtencao,
                                                  ui::MB_ICONINFORMATION, this);
    fim.overOtherProgram = true;
    ui::MessageService::show(fim);
    // Still in front once the message is answered.
    planilha->show();
}

void RegistraComandosPlanilha() {
    marovia::app::Command abre;
    abre.run = [](QWidget* principal) {
        TFrmPlanilhaExecel form(principal);
        form.exec();
    };
    marovia::app::CommandRegistry::add(marovia::app::commands::PlanilhaExecel, abre);
}
