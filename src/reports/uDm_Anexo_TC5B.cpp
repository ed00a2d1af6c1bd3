#include "reports/uDm_Anexo_TC5B.h"

TdmAnexo_TC5B::TdmAnexo_TC5B(QObject* owner) : TdmAnexoRestos(Tipo::InscritosNoExercicioRpps, owner) {
    setObjectName(QStringLiteral("dmAnexo_TC5B"));
    MontaRelatorio(Relatorio, QStringLiteral("ANEXO V-B"),
                   {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"),
                    QStringLiteral("DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL, INSCRITOS NO EXERCÍCIO")},
                   false, false, QStringLiteral("VALORES"), "PROCESSADO", "NPROCESSADO",
                   QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DO RPPS"));
    ConectaSessao();
}

void TdmAnexo_TC5B::imprime() {
    ImprimeAnexo(Relatorio);
}
