#include "reports/Tabela_3.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uTabelasRegionais.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;
using P = PecasRegionais;

namespace {

struct Coluna {
    const char* campo;
    const char* grade;
    bool valor;
};
const Coluna kColunas[] = {
    {"PROCESSO", "Nº Processo", false},
    {"MODALIDADE", "Modalidade", false},
    {"PARTICIPANTES", "Empresas Participantes", false},
    {"VENCEDORA", "Empresas Vencedoras", false},
    {"INICIAL", "Valor Contrato Inicial", true},
    {"ADITIVOS", "Valor Aditamentos", true},
};

// The rows take the file's name only once they are all on the disk: a
// failed save leaves the rows saved before whole.
void grava(const ClientDataSet& ds, const QString& caminho) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    marovia::sys::saveFile(caminho, marovia::dataset::dataPacketBytes(ds));
}

}  // namespace

TTabela_III::TTabela_III(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tabela_III"));
    setWindowTitle(QStringLiteral("Tabela III"));
    auto* raiz = new QVBoxLayout(this);
    cdsDados = new ClientDataSet(QStringLiteral("cdsDados"), this);
    modelo = new marovia::dataset::DataSetTableModel(cdsDados, this);
    grade = new QTableView(this);
    grade->setModel(modelo);
    marovia::ui::fitColumnsToContents(grade);
    raiz->addWidget(grade, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação    Ctrl + Del = Delete"), this));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btncancelar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btnOK);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancelar);
    raiz->addLayout(botoes);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    marovia::ui::connectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
    montaRelatorio();
}

QString TTabela_III::Arquivo() {
    return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIALICITPROCESSO.XML");
}

void TTabela_III::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TTabela_III::FormShow() {
    cdsDados->close();
    const QString caminho = Arquivo();
    // The fields with the grid's column titles; a loaded file keeps them.
    cdsDados->clearFields();
    for (const Coluna& c : kColunas) {
        FieldDef d;
        d.name = QString::fromLatin1(c.campo);
        d.type = c.valor ? marovia::db::FieldType::Float : marovia::db::FieldType::String;
        d.size = c.valor ? 0 : 256;
        d.displayLabel = QString::fromUtf8(c.grade);
        cdsDados->addField(d);
    }
    if (QFileInfo::exists(caminho)) {
        // An unreadable file raises with its name and is left as it is.
        cdsDados->loadFromFile(caminho);
        cdsDados->first();
    } else {
        cdsDados->createDataSet();
        grava(*cdsDados, caminho);
    }
    cdsDados->setIndexFieldNames(QStringLiteral("PROCESSO"));
    abreLarguraDasColunas();
}

// The window opens as wide as its columns' titles and contents need (within
// the screen), so that none is cut and the grid does not scroll sideways.
void TTabela_III::abreLarguraDasColunas() {
    if (height() < 360) resize(width(), 360);
    marovia::ui::widenForWholeColumns(grade);
}

void TTabela_III::btnOKClick() {
    if (cdsDados->state() == marovia::dataset::DataSetState::Edit ||
        cdsDados->state() == marovia::dataset::DataSetState::Insert)
        cdsDados->post();
    grava(*cdsDados, Arquivo());
    marovia::ui::showMessage(QStringLiteral("Dados Salvos !"));
}

void TTabela_III::BtnImprimirClick() {
    const int ano = P::Cliente(QStringLiteral("mexer")).toInt();
    P::UltimoDia(Tag, ano);
    P::Aguarde aguarde;
    if (!cdsDados->active()) FormShow();
    if (cdsDados->state() == marovia::dataset::DataSetState::Edit ||
        cdsDados->state() == marovia::dataset::DataSetState::Insert)
        cdsDados->post();
    // The grid's rows as they stand, edits included, straight from memory.
    linhas = TdmRelatorio::Linhas(*cdsDados);
    P::Imprime(relatorio, linhas, Tag, ano, QStringLiteral("Tabela_II.RTM"), aguarde);
}

void TTabela_III::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Landscape;
    const double topo = P::MontaCabecalho(relatorio, {}, QStringLiteral("TABELA 3 - PROCESSO LICITATÓRIO"));
    const double w = P::Largura(relatorio);
    const double xs[] = {0, 30, 70, 130, 190, 228};
    const double ls[] = {29, 39, 59, 59, 37, w - 228};
    const char* cabecalhos[] = {"Nº do\nProcesso",
                                "Modalidade\nda Licitação",
                                "Empresas\nParticipantes",
                                "Empresa (s)\nVencedora (s)",
                                "Valor do Contrato\nInicial",
                                "Valor de Termos\nAditivos"};
    Band& ph = relatorio.layout().pageHeader;
    for (int i = 0; i < 6; ++i) {
        Element e = P::Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 1, ls[i], 10, true,
                              i > 3 ? Qt::AlignRight : Qt::AlignLeft);
        e.kind = ElementKind::Memo;
        relatorio.add(ph, e);
    }
    relatorio.add(ph, P::Linha(0, topo + 11.5, w));
    ph.height = topo + 12;
    Band& d = relatorio.layout().detail;
    d.height = 5;
    for (int i = 0; i < 6; ++i) {
        Element e = P::Campo(QString::fromLatin1(kColunas[i].campo), xs[i], 0, ls[i],
                             kColunas[i].valor ? QStringLiteral("#,0.00;-#,0.00") : QString(),
                             kColunas[i].valor ? Qt::AlignRight : Qt::AlignLeft);
        // The user's texts wrap in their columns: a long process number or
        // modality goes on to a further line instead of over the next column.
        if (i == 0 || i == 1) {
            e.kind = ElementKind::Memo;
            e.stretch = true;
        }
        if (i == 2 || i == 3) {
            e.kind = ElementKind::RichText;
            e.stretch = true;
        }
        relatorio.add(d, e);
    }
}
