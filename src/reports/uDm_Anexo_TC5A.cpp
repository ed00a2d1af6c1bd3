#include "reports/uDm_Anexo_TC5A.h"

TdmAnexo_TC5A::TdmAnexo_TC5A(QObject* owner) : TdmAnexoRestos(Tipo::InscritosNoExercicio, owner) {
    setObjectName(QStringLiteral("dmAnexo_TC5A"));
    MontaRelatorio(
        Relatorio, QStringLiteral("ANEXO V-A"),
        {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS, INSCRITOS NO EXERCÍCIO")},
        true, true, QStringLiteral("VALORES"), "PROCESSADO", "NPROCESSADO",
        QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"));
    ConectaSessao();
}

void TdmAnexo_TC5A::imprime() {
    ImprimeAnexo(Relatorio);
}
