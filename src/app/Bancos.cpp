/*
 * Bank lookup dialog over the BANCOS table, listed by BANCO. The constructor builds the query,
 * provider and client dataset, binds the grid and publishes the dialog in the global FRMBancos.
 * Each show reopens the dataset so the list is read again. A close outside a modal loop deletes
 * the dialog, and FRMBancos is then cleared if it still points at it.
 */
#include "app/Bancos.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCloseEvent>
#include <QTableView>

TFRMBancos* FRMBancos = nullptr;

namespace {
const QString kSqlBancos = QStringLiteral("select * from BANCOS ORDER BY BANCO");
}

TFRMBancos::TFRMBancos(QWidget* parent)
    : LookupDialog(QStringLiteral("Cadastro de Bancos"), QStringLiteral("&OK"), QStringLiteral("&Cancelar"),
                   ZebraSet::A, parent) {
    setObjectName(QStringLiteral("FRMBancos"));
    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("cdsBancos"), kSqlBancos);
    sqlBancos = ds.sql;
    dspBancos = ds.dsp;
    cdsBancos = ds.cds;
    ligaGrade(cdsBancos);
    FRMBancos = this;
}

TFRMBancos::~TFRMBancos() {
    if (FRMBancos == this) FRMBancos = nullptr;
}

void TFRMBancos::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    FormShow();
}

void TFRMBancos::FormShow() {
    // Closing first makes open run the query again even when the dataset was already open.
    cdsBancos->close();
    cdsBancos->open();
    MostraColunas(grid, modelo,
                  {QStringLiteral("BANCO"), QStringLiteral("SIGLA"), QStringLiteral("NOME"), QStringLiteral("DTINIC"),
                   QStringLiteral("CONVENIO")});
    grid->setFocus();
}

void TFRMBancos::closeEvent(QCloseEvent* event) {
    LookupDialog::closeEvent(event);
    if (event->isAccepted() && !testAttribute(Qt::WA_ShowModal)) deleteLater();
}
