#include "app/LocalizaVinculo.h"

#include "app/LookupDialog.h"
#include "app/UFundo.h"
#include "controls/ColorRef.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace marovia;

TFrmPesquisaVinculo* FrmPesquisaVinculo = nullptr;

namespace {
const QString kSqlLocVinculo = QStringLiteral(
    "SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
    "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO "
    "ORDER BY VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO");
}

TFrmPesquisaVinculo::TFrmPesquisaVinculo(QWidget* parent)
    : QDialog(parent),
      lblTitulo(new QLabel(QStringLiteral("  Pesquisa de Vínculos"), this)),
      TreeView1(new QTreeWidget(this)),
      btnOK(new QPushButton(QStringLiteral("Ok"), this)),
      btncancelar(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("MAROVIA"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);

    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    const QColor selecao = colorFromRef(0x9CDEF7);
    TreeView1->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected { background: %1; color: black; }").arg(selecao.name()));
    TreeView1->installEventFilter(this);
    marovia::ui::connectGuarded(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0) TreeView1->setCurrentItem(item->child(0));
    });
    marovia::ui::connectGuarded(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { PEGA(); });
    marovia::ui::connectGuarded(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { btnOK->click(); });

    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("cdsLocVinculo"), kSqlLocVinculo);
    sqlLocVinculo = ds.sql;
    dspLocVinculo = ds.dsp;
    cdsLocVinculo = ds.cds;
    dataset::IndexDef indice;
    indice.name = QStringLiteral("INDICE");
    indice.fields = QStringLiteral("VINGRUPO;VINCODIGO");
    cdsLocVinculo->indexDefs() << indice;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(TreeView1, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
    resize(480, 460);
    FrmPesquisaVinculo = this;
}

TFrmPesquisaVinculo::~TFrmPesquisaVinculo() {
    if (FrmPesquisaVinculo == this) FrmPesquisaVinculo = nullptr;
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CARREGA();
    TreeView1->setFocus();
}

void TFrmPesquisaVinculo::CARREGA() {
    cdsLocVinculo->close();
    cdsLocVinculo->open();
    cdsLocVinculo->setIndexName(QStringLiteral("INDICE"));

    const QSignalBlocker bloqueio(TreeView1);
    TreeView1->clear();
    QFont grupoFonte(QStringLiteral("Arial"));
    grupoFonte.setBold(true);
    QTreeWidgetItem* grupo = nullptr;
    QString textoAnterior;
    for (cdsLocVinculo->first(); !cdsLocVinculo->eof(); cdsLocVinculo->next()) {
        const QString codGrupo = cdsLocVinculo->fieldByName(QStringLiteral("VINGRUPO")).asString();
        const QString textoGrupo =
            codGrupo + QStringLiteral("   ") + cdsLocVinculo->fieldByName(QStringLiteral("VINGRUPONOME")).asString();
        if (!grupo || textoGrupo != textoAnterior) {
            grupo = new QTreeWidgetItem(TreeView1, {textoGrupo});
            grupo->setBackground(0, colorFromRef(0x736233));
            grupo->setForeground(0, Qt::white);
            grupo->setFont(0, grupoFonte);
            textoAnterior = textoGrupo;
        }
        new QTreeWidgetItem(
            grupo, {codGrupo + u' ' + cdsLocVinculo->fieldByName(QStringLiteral("VINCODIGO")).asString() +
                    QStringLiteral("   ") + cdsLocVinculo->fieldByName(QStringLiteral("VINCODIGONOME")).asString()});
    }
    TreeView1->expandAll();
    cdsLocVinculo->first();
}

void TFrmPesquisaVinculo::PEGA() {
    QTreeWidgetItem* selecionado = TreeView1->currentItem();
    if (!selecionado) {
        ui::messageBox(QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                       QStringLiteral("Atenção"), ui::MB_OK);
        TreeView1->setFocus();
        return;
    }
    if (selecionado->childCount() > 0) return;
    QTreeWidgetItem* anterior = TreeView1->itemAbove(selecionado);
    const QString grupo = anterior ? anterior->text(0).left(3) : QString();
    const QString codigo = selecionado->text(0).mid(4, 3);
    if (grupo.isEmpty() || codigo.isEmpty()) return;
    cdsLocVinculo->locate(QStringLiteral("VINGRUPO;VINCODIGO"), QVariantList{grupo, codigo});
}

bool TFrmPesquisaVinculo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btnOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
