#include "app/LocalizaEmpresa.h"

#include "platform/dataset/ClientDataSet.h"

#include <QTableView>

TFrmPesquisaEmpresa* FrmPesquisaEmpresa = nullptr;

namespace {
const QString kSqlLocEmpresa =
    QStringLiteral("select EMPRESA, NOME, CODAUDESP \r\nfrom TABEMPRESA \r\norder by EMPRESA");
}

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget* parent)
    : LookupDialog(QStringLiteral("Pesquisa de Empresas"), QStringLiteral("&Ok"), QStringLiteral("&Voltar"),
                   ZebraSet::B, parent) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("cdsLocEmpresa"), kSqlLocEmpresa);
    sqlLocEmpresa = ds.sql;
    dspLocEmpresa = ds.dsp;
    cdsLocEmpresa = ds.cds;
    ligaGrade(cdsLocEmpresa);
    FrmPesquisaEmpresa = this;
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() {
    cdsLocEmpresa->close();
    if (FrmPesquisaEmpresa == this) FrmPesquisaEmpresa = nullptr;
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    FormShow();
}

void TFrmPesquisaEmpresa::FormShow() {
    if (!cdsLocEmpresa->active()) cdsLocEmpresa->open();
    MostraColunas(grid, modelo, {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("CODAUDESP")},
                  {{}, {}, QStringLiteral("SAGRES")});
    grid->setFocus();
}
