#include "reports/BudgetYear.h"

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

BudgetYear BudgetYear::OfWorkingYear() {
    marovia::dataset::ClientDataSet& cliente = *dm->qrCliente;
    // The client record is left as it was found, open or closed.
    const bool aberto = cliente.active();
    if (!aberto) cliente.open();
    const QString mexer = cliente.fieldByName(QStringLiteral("mexer")).asString().trimmed();
    if (!aberto) cliente.close();
    bool ok = false;
    const int ano = mexer.toInt(&ok);
    if (!ok || ano < 1 || ano > 9999)
        throw marovia::Error(QStringLiteral("Exercício inválido no cadastro do cliente: \"%1\"").arg(mexer));
    return BudgetYear(ano);
}

BudgetYear::Parameters BudgetYear::parameters() const {
    return {{QStringLiteral("AnoInicio"), first()}, {QStringLiteral("AnoFim"), last()}};
}

BudgetYear::Parameters BudgetYear::parameters(int month) const {
    return parameters() +
           Parameters{{QStringLiteral("MesInicio"), monthFirst(month)}, {QStringLiteral("MesFim"), monthLast(month)}};
}
