#include "reports/uDm_Anexo_TC6.h"

#include "platform/format/Format.h"

TdmAnexo_TC6::TdmAnexo_TC6(QObject* owner) : TdmAnexoRestos(Tipo::PagosCancelados, owner) {
    setObjectName(QStringLiteral("dmAnexo_TC6"));
    MontaRelatorio(Relatorio6A, QStringLiteral("ANEXO VI-A"),
                   {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES CUJO "
                                   "PAGAMENTO TENHA OCORRIDO NO EXERCÍCIO")},
                   true, true, QStringLiteral("Valor pago R$"), "PAGOPROCESSADO", "PAGONAOPROCESSADO",
                   QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DE EXERCÍCIOS ANTERIORES "
                                  "PAGOS NO EXERCÍCIO"),
                   QStringLiteral("6A"));
    MontaRelatorio(Relatorio6B, QStringLiteral("ANEXO VI-B"),
                   {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES CUJO "
                                   "CANCELAMENTO TENHA OCORRIDO NO EXERCÍCIO")},
                   true, true, QStringLiteral("Valor Cancelado R$"), "ANULAPROCESSADO", "ANULANAOPROCESSADO",
                   QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DE EXERCÍCIOS ANTERIORES "
                                  "CANCELADOS NO EXERCÍCIO"),
                   QStringLiteral("6B"));
    ConectaSessao();
}

void TdmAnexo_TC6::imprime6A() {
    imprime(Relatorio6A, QStringLiteral("6A"));
}

void TdmAnexo_TC6::imprime6B() {
    imprime(Relatorio6B, QStringLiteral("6B"));
}

void TdmAnexo_TC6::imprime(marovia::report::Report& relatorio, const QString& sufixo) {
    AbreCliente();
    const int ano = Cliente(QStringLiteral("mexer")).toInt();
    DefineTexto(relatorio, QStringLiteral("Nome") + sufixo, Cliente(QStringLiteral("clnt1")));
    DefineTexto(relatorio, QStringLiteral("MesRef") + sufixo, mes + u'/' + Cliente(QStringLiteral("mexer")));
    DefineTexto(relatorio, QStringLiteral("Cidade") + sufixo, Cliente(QStringLiteral("cid")));
    DefineTexto(relatorio, QStringLiteral("NomeData") + sufixo, marovia::format::longDate(QDate::currentDate()));
    DefineTexto(relatorio, QStringLiteral("Nome1") + sufixo, Cliente(QStringLiteral("conn")));
    DefineTexto(relatorio, QStringLiteral("Cargo1") + sufixo, Cliente(QStringLiteral("con")));
    DefineTexto(relatorio, QStringLiteral("Nome2") + sufixo, Cliente(QStringLiteral("pren")));
    DefineTexto(relatorio, QStringLiteral("Cargo2") + sufixo, Cliente(QStringLiteral("pre")));
    FechaCliente();
    Carrega(DataFim(ano));
    Imprime(relatorio, cdsREL);
}
