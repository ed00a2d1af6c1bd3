#include "app/LocalizaEmpGrupo.h"

#include "platform/dataset/ClientDataSet.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TFLocalizaEmpGrupo* FLocalizaEmpGrupo = nullptr;

namespace {
const QString kSqlLocGrupo = QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO");
}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget* parent)
    : LookupDialog(QStringLiteral("Entidades Contábeis Grupo"), QStringLiteral("&Confirmar"),
                   QStringLiteral("Cancela&r"), ZebraSet::A, parent),
      lblTitulo(new QLabel(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this)) {
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    corpo->insertWidget(0, lblTitulo);
    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("cdsLocGrupo"), kSqlLocGrupo);
    sqlLocGrupo = ds.sql;
    dspLocGrupo = ds.dsp;
    cdsLocGrupo = ds.cds;
    AvisaErroOperacao(*cdsLocGrupo);
    ligaGrade(cdsLocGrupo);
    FLocalizaEmpGrupo = this;
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo() {
    cdsLocGrupo->close();
    if (FLocalizaEmpGrupo == this) FLocalizaEmpGrupo = nullptr;
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    FormShow();
}

void TFLocalizaEmpGrupo::FormShow() {
    if (!cdsLocGrupo->active()) cdsLocGrupo->open();
    grid->setFocus();
}
