#include "reports/uDm_Anexo_TC5C.h"

TdmAnexo_TC5C::TdmAnexo_TC5C(QObject* owner) : TdmAnexoRestos(Tipo::Anteriores, owner) {
    setObjectName(QStringLiteral("dmAnexo_TC5C"));
    MontaRelatorio(
        Relatorio, QStringLiteral("ANEXO V-C"),
        {QStringLiteral(
             "RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS, INSCRITOS EM EXERCÍCIOS ANTERIORES"),
         QStringLiteral("COM SALDOS A PAGAR ATÉ 31/12/ DO EXERCÍCIO REFERENTE À PRESTAÇÃO DE CONTAS")},
        true, true, QStringLiteral("VALORES"), "PROCESSADO", "NPROCESSADO",
        QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"));
    ConectaSessao();
}

void TdmAnexo_TC5C::imprime() {
    ImprimeAnexo(Relatorio);
}
