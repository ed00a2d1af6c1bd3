#include "reports/uDm_Anexo_TC5D.h"

TdmAnexo_TC5D::TdmAnexo_TC5D(QObject* owner) : TdmAnexoRestos(Tipo::AnterioresRpps, owner) {
    setObjectName(QStringLiteral("dmAnexo_TC5D"));
    MontaRelatorio(Relatorio, QStringLiteral("ANEXO V-D"),
                   {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"),
                    QStringLiteral("INSCRITOS EM EXERCÍCIOS ANTERIORES COM SALDOS A PAGAR ATÉ 31/12/ DO EXERCÍCIO"),
                    QStringLiteral("REFERENTE À PRESTAÇÃO DE CONTAS DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL")},
                   false, false, QStringLiteral("VALORES"), "PROCESSADO", "NPROCESSADO",
                   QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DO RPPS"));
    ConectaSessao();
}

void TdmAnexo_TC5D::imprime() {
    ImprimeAnexo(Relatorio);
}
