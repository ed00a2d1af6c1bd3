#include "licon/uCOP.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/Commands.h"
#include "app/FolderInput.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "licon/CopWriter.h"
#include "licon/EntityPeriodPicks.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/System.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui = marovia::ui;

TfrmCOP* frmCOP = nullptr;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kPeriodo = QStringLiteral("Escolha o Mês de Referência ou Informe um Período !");

QGroupBox* caixa(const QString& titulo, QWidget* pai) {
    auto* g = new QGroupBox(titulo, pai);
    new QHBoxLayout(g);
    return g;
}

QIcon iconeStatus(int codigo) {
    QStyle* s = QApplication::style();
    switch (codigo) {
        case 1:
            return s->standardIcon(QStyle::SP_DialogApplyButton);
        case 2:
            return s->standardIcon(QStyle::SP_BrowserReload);
        case 3:
            return s->standardIcon(QStyle::SP_MessageBoxInformation);
        default:
            return s->standardIcon(QStyle::SP_MessageBoxCritical);
    }
}

}  // namespace

TfrmCOP::TfrmCOP(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCOP"));
    setAttribute(Qt::WA_DeleteOnClose);
    frmCOP = this;
    setWindowTitle(QStringLiteral("LAYOUT COP - 4.320"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("LAYOUT COP - 4.320"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(14);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    raiz->addLayout(montaPeriodo());
    raiz->addWidget(montaArquivo());
    raiz->addWidget(montaEntidade());
    montaAndamento(raiz);
    ligaBotoes();
}

// A month of reference or a period of two dates.
QHBoxLayout* TfrmCOP::montaPeriodo() {
    auto* periodo = new QHBoxLayout;
    QGroupBox* referencia = caixa(QStringLiteral(" Por Referência "), this);
    cbMesRef = new QComboBox(referencia);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 0; m < 12; ++m)
        cbMesRef->addItem(
            QStringLiteral("%1 - %2").arg(m + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(meses[m])));
    cbMesRef->setMaxVisibleItems(12);
    cbMesRef->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    cbMesRef->setCurrentIndex(-1);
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
    return periodo;
}

QGroupBox* TfrmCOP::montaArquivo() {
    QGroupBox* salvar = caixa(QStringLiteral(" Salvar Arquivo em:  ( Nome do Arquivo = Lei4320.txt )"), this);
    edCaminho = new QLineEdit(salvar);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), salvar);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    salvar->layout()->addWidget(edCaminho);
    salvar->layout()->addWidget(btnAbrir);
    return salvar;
}

QGroupBox* TfrmCOP::montaEntidade() {
    QGroupBox* entidade = caixa(QStringLiteral(" Entidade Contábil: "), this);
    edEmpresa = new QLineEdit(entidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    btnEntidade = new QPushButton(QStringLiteral("..."), entidade);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    lblNome = new QLabel(QStringLiteral(". . . "), entidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    entidade->layout()->addWidget(edEmpresa);
    entidade->layout()->addWidget(btnEntidade);
    entidade->layout()->addWidget(lblNome);
    return entidade;
}

// The status row per group, its legend, the group in hand, the two gauges
// and the button that runs.
void TfrmCOP::montaAndamento(QVBoxLayout* raiz) {
    lstStatus = new QTreeWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setRootIsDecorated(false);
    lstStatus->setHeaderLabels(
        {QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"), QStringLiteral("Erros")});
    // The list's own widths: it is empty until a run, and titles alone
    // would squeeze it.
    marovia::ui::fitColumnsAtLeast(lstStatus, {375, 75, 90, 60});
    raiz->addWidget(lstStatus, 1);
    raiz->addWidget(
        new QLabel(QStringLiteral("Gerado com Sucesso    Dados incorretos no arquivo    Sendo Preenchido    "
                                  "Nenhuma Informação Encontrada"),
                   this));
    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    raiz->addWidget(lblStatus);
    GTodos = new TEvGauge(this);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    GParte = new TEvGauge(this);
    GParte->setObjectName(QStringLiteral("GParte"));
    // Bars with their percentage: all groups, and the rows of the group;
    // at 0 % until a run (the gauge's own default shows 20 %).
    for (TEvGauge* g : {GTodos, GParte}) {
        g->setGaugeStyle(gsBar);
        g->setShowPercent(true);
        g->setProgress(0);
    }
    raiz->addWidget(GTodos);
    raiz->addWidget(GParte);
    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    raiz->addWidget(btnGeraArq, 0, Qt::AlignRight);
}

void TfrmCOP::ligaBotoes() {
    marovia::ui::connectGuarded(cbMesRef, &QComboBox::activated, this, [this] { cbMesRefChange(); });
    marovia::ui::connectGuarded(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    marovia::ui::connectGuarded(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    marovia::ui::connectGuarded(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
}

TfrmCOP::~TfrmCOP() {
    if (frmCOP == this) frmCOP = nullptr;
}

QString TfrmCOP::arquivoIni() const {
    return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("COP4320.ini");
}

void TfrmCOP::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmCOP::FormShow() {
    const marovia::ini::IniFile ini(arquivoIni());
    edEmpresa->setText(ini.readString(QStringLiteral("COP"), QStringLiteral("EMPRESA")));
    lblNome->setText(ini.readString(QStringLiteral("COP"), QStringLiteral("NOME")));
    edCaminho->setText(ini.readString(QStringLiteral("COP"), QStringLiteral("CAMINHO")));
    mexer = licon::exerciseOfClient(*dm->qrCliente);
}

void TfrmCOP::cbMesRefChange() {
    licon::monthPeriod(cbMesRef->currentText(), mexer, sDtIni, sDtFim);
}

void TfrmCOP::btnEntidadeClick() {
    licon::pickEntity(this, edEmpresa, lblNome);
}

void TfrmCOP::btnAbrirClick() {
    const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvando Arquivo Texto"), edCaminho->text(),
                                                      QStringLiteral("Arquivo Texto (*.txt)"));
    if (nome.isEmpty()) return;
    edCaminho->setText(nome.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? nome
                                                                                  : nome + QStringLiteral(".txt"));
}

void TfrmCOP::ESCREVE_ESTATUS(const QString& texto, const QString& codigo, int erros, int linhas) {
    const auto figura = [this](int numero) {
        ilst_->setIcon(0, iconeStatus(numero));
        ilst_->setData(0, Qt::UserRole, numero);
    };
    if (codigo == u"2") {
        ilst_ = new QTreeWidgetItem(lstStatus, {texto});
        figura(2);
        lstStatus->scrollToItem(ilst_);
        QCoreApplication::processEvents();
        lstStatus->setFocus();
        return;
    }
    if (!ilst_) return;
    if (codigo == u"3") {
        figura(3);
        return;
    }
    ilst_->setText(1, QString::number(linhas));
    ilst_->setText(2, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    ilst_->setText(3, QString::number(erros));
    figura(codigo.toInt());
}

void TfrmCOP::btnGeraArqClick() {
    lstStatus->clear();
    ilst_ = nullptr;
    limpaAndamento();
    const std::optional<qlonglong> empresa = entidadeEscolhida();
    if (!empresa || !periodoEscolhido()) return;
    const std::optional<QString> caminho = caminhoEscolhido();
    if (!caminho) return;
    marovia::ini::IniFile ini(arquivoIni());
    ini.writeString(QStringLiteral("COP"), QStringLiteral("EMPRESA"), edEmpresa->text());
    ini.writeString(QStringLiteral("COP"), QStringLiteral("NOME"), lblNome->text());
    ini.writeString(QStringLiteral("COP"), QStringLiteral("REFERENCIA"), cbMesRef->currentText());

    escreveArquivo(*empresa, *caminho);
    // Only a path the file was written to becomes the next default.
    try {
        ini.writeString(QStringLiteral("COP"), QStringLiteral("CAMINHO"), *caminho);
    } catch (const marovia::Error& e) {
        ui::messageBox(e.message(), kAtencao, ui::MB_ICONWARNING, this);
    }
    ui::messageBox(QStringLiteral("Arquivo Gerado Com Sucesso!\r") + *caminho, kAtencao, ui::MB_ICONINFORMATION);
    limpaAndamento();
}

void TfrmCOP::limpaAndamento() {
    GTodos->setProgress(0);
    GParte->setProgress(0);
    lblStatus->clear();
    repaint();
}

// The entity must exist: its code goes in as a bound number. Nothing, after
// the message, when it does not.
std::optional<qlonglong> TfrmCOP::entidadeEscolhida() {
    bool numero = false;
    const qlonglong empresa = edEmpresa->text().trimmed().toLongLong(&numero);
    bool existe = false;
    if (numero) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(QStringLiteral("select EMPRESA from TABEMPRESA where EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa);
        q.open();
        existe = !q.eof();
    }
    if (!existe) {
        ui::messageBox(QStringLiteral("Escolha uma Entidade Antes de Continuar!"), kAtencao, ui::MB_ICONINFORMATION,
                       this);
        edEmpresa->setFocus();
        return std::nullopt;
    }
    return empresa;
}

// The period: the two dates when both are typed, else the month chosen.
bool TfrmCOP::periodoEscolhido() {
    const auto vazia = [](const TEvDateEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() || t == u"/  /";
    };
    if (!vazia(evDataIni) && !vazia(evDataFim)) {
        sDtIni = QDate::fromString(evDataIni->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        sDtFim = QDate::fromString(evDataFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        // A reversed or unreadable period would write empty movement groups.
        if (!sDtIni.isValid() || !sDtFim.isValid() || sDtIni > sDtFim) {
            ui::messageBox(kPeriodo, kAtencao, ui::MB_ICONINFORMATION, this);
            evDataIni->setFocus();
            return false;
        }
    } else if (cbMesRef->currentIndex() < 0 || !sDtIni.isValid()) {
        ui::messageBox(kPeriodo, kAtencao, ui::MB_ICONINFORMATION, this);
        cbMesRef->setFocus();
        return false;
    }
    return true;
}

// The file's path: a relative one is read from the user's home and shown in
// full before the file is written.
std::optional<QString> TfrmCOP::caminhoEscolhido() {
    if (edCaminho->text().trimmed().isEmpty()) {
        ui::messageBox(QStringLiteral("Caminho do Arquivo não Informado ou Inválido."), kAtencao,
                       ui::MB_ICONINFORMATION, this);
        edCaminho->setFocus();
        return std::nullopt;
    }
    const TypedFile escolhido = resolveTypedFile(edCaminho->text(), QDir::homePath());
    if (!escolhido.accepted()) {
        ui::messageBox(escolhido.refusal, kAtencao, ui::MB_ICONINFORMATION, this);
        edCaminho->setFocus();
        return std::nullopt;
    }
    edCaminho->setText(escolhido.path);
    return escolhido.path;
}

// Writes the file with a status row per group and the gauges following it.
void TfrmCOP::escreveArquivo(qlonglong empresa, const QString& caminho) {
    GTodos->setMaxValue(14);
    CopWriter::Observer obs;
    QString texto;
    obs.groupStarted = [&](const QString& tipo, const QString& titulo) {
        // A program asked to end reads no more groups.
        marovia::sys::stopIfEndRequested();
        texto = tipo.trimmed().isEmpty() ? titulo : tipo + QStringLiteral(" - ") + titulo;
        ESCREVE_ESTATUS(texto, QStringLiteral("2"), 0, 0);
        lblStatus->setText(titulo);
        GParte->setProgress(0);
        repaint();
    };
    obs.rowRead = [&](int n) {
        GParte->setMaxValue(qMax(GParte->MaxValue(), n));
        GParte->setProgress(n);
    };
    obs.groupEnded = [&](int linhas) {
        GTodos->setProgress(GTodos->Progress() + 1);
        repaint();
        ESCREVE_ESTATUS(texto, linhas > 0 ? QStringLiteral("1") : QStringLiteral("3"), 0, linhas);
    };
    try {
        CopWriter(dm->Conexao).write({empresa, sDtIni, sDtFim, mexer, caminho}, obs);
    } catch (...) {
        // The group in hand failed: its row is not left "Sendo Preenchido".
        if (ilst_ && ilst_->data(0, Qt::UserRole).toInt() == 2) {
            ilst_->setIcon(0, iconeStatus(0));
            ilst_->setData(0, Qt::UserRole, 0);
        }
        limpaAndamento();
        throw;
    }
}

void RegistraComandosCOP() {
    marovia::app::Command abre;
    abre.createChild = [] { return new TfrmCOP(); };
    marovia::app::CommandRegistry::add(marovia::app::commands::COP, abre);
}
