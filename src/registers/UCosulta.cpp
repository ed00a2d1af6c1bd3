#include "registers/UCosulta.h"

#include "app/UFundo.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

TfrmCosulta::TfrmCosulta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCosulta"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("cds"), QString());
    sql = l.sql;
    dsp = l.dsp;
    cds = l.cds;
    ds = new marovia::dataset::DataSetTableModel(cds, this);

    auto* layout = new QVBoxLayout(this);
    auto* busca = new QHBoxLayout;
    ED = new QLineEdit(this);
    ED->setObjectName(QStringLiteral("ED"));
    spPesquisar = new QToolButton(this);
    spPesquisar->setObjectName(QStringLiteral("spPesquisar"));
    spPesquisar->setText(QStringLiteral("Pesquisar"));
    busca->addWidget(ED, 1);
    busca->addWidget(spPesquisar);
    layout->addLayout(busca);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setComponentTag(DBGrid1, 99);
    ConfiguraGradeConsulta(DBGrid1, ds, ZebraSet::B);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(DBGrid1, 1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btncancelar->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);

    marovia::ui::connectGuarded(spPesquisar, &QToolButton::clicked, this, &TfrmCosulta::spPesquisarClick);
    marovia::ui::connectGuarded(ED, &QLineEdit::returnPressed, this, &TfrmCosulta::spPesquisarClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    marovia::ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (!cds->active() || cds->isEmpty()) return;
        OrdenaPelaColuna(cds, ds, coluna);
    });
    resize(700, 460);
}

void TfrmCosulta::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmCosulta::FormShow() {
    spPesquisarClick();
}

void TfrmCosulta::spPesquisarClick() {
    cds->close();
    if (ED->text().isEmpty()) {
        cds->setCommandText(filtro);
    } else {
        cds->setCommandText(filtro + campo + QStringLiteral(":TEXTO"));
        cds->setParam(QStringLiteral("TEXTO"), u'%' + ED->text().toUpper() + u'%');
    }
    cds->open();
    DimensionarGrid(DBGrid1, this);
}

void TfrmCosulta::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    DimensionarGrid(DBGrid1, this);
}

void TfrmCosulta::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btncancelar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DimensionarGrid(QTableView* grid, QWidget* form) {
    // The code keeps what it needs and the description takes the rest, so
    // neither is cut while the grid has room.
    Q_UNUSED(form);
    marovia::ui::fitColumnsToContents(grid);
    marovia::ui::refitColumns(grid);
}
