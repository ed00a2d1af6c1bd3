#include "reports/RCL.h"

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uDm_RCL.h"

#include <QPushButton>
#include <QVBoxLayout>

TImpAnexo3::TImpAnexo3(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("ImpAnexo3"));
    auto* l = new QVBoxLayout(this);
    btncalcula = new QPushButton(QStringLiteral("Aguarde !!!"), this);
    l->addWidget(btncalcula);
    marovia::ui::connectGuarded(btncalcula, &QPushButton::clicked, this, [this] { btncalculaClick(); });
    if (!dm->qrCliente->active()) dm->qrCliente->open();
    exercicio = dm->qrCliente->fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    auto& q = *dm->qrAux;
    q.close();
    q.setSql(
        QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.CLNT1, CADCLI.MEXER FROM CADCLI INNER JOIN TABEMPRESA ON "
                       "TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    q.open();
    entidade = !q.eof() && q.value(0).toString().trimmed() == QLatin1String("2");
    q.close();
}

void TImpAnexo3::FormShow() {
    if (!_dmRCL) _dmRCL = new Tdm_RCL(this);
}

void TImpAnexo3::btncalculaClick() {
    FormShow();
    _dmRCL->MesRef = cbMesRef;
    _dmRCL->Entidade = entidade;
    _dmRCL->Exercicio = exercicio;
    _dmRCL->Prepara_impressao();
    _dmRCL->relatorio4.loadLayoutIfPresent(TdmRelatorio::CaminhoLayout(QStringLiteral("MAROVIA_ImpAnexo3.RTM")));
    _dmRCL->relatorio4.print();
}
