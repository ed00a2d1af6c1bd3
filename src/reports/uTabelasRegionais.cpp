#include "reports/uTabelasRegionais.h"

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

QDate PecasRegionais::UltimoDia(int tag, int ano) {
    if (tag < 1 || tag > 12)
        throw marovia::Error(QStringLiteral("Mês de referência inválido: %1. Escolha um mês de 1 a 12.").arg(tag));
    return QDate(ano, tag, UltimoDiaMes(quint16(tag), quint16(ano)));
}

QString PecasRegionais::Referencia(int tag, int ano) {
    return QStringLiteral("%1/%2").arg(tag, 2, 10, QLatin1Char('0')).arg(ano);
}

QString PecasRegionais::Cliente(const QString& campo) {
    if (!dm->qrCliente->active()) dm->qrCliente->open();
    return dm->qrCliente->fieldByName(campo).asString();
}

void PecasRegionais::AplicaArquivo(marovia::report::Report& relatorio, const QString& arquivo) {
    relatorio.loadLayoutIfPresent(CaminhoLayout(arquivo));
}
