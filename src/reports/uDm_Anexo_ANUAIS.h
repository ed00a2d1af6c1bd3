#pragma once

#include "app/uDm_Base.h"

#include <QDate>
#include <QList>
#include <QVariant>

// The annual commitments spreadsheet's data: every commitment, liquidation
// and payment movement of a period with its supplier, appropriation,
// procurement, contract, payment account and history.
class TdmAnexo_ANUAIS : public TdmBase {
    Q_OBJECT
public:
    explicit TdmAnexo_ANUAIS(QObject* owner = nullptr);

    marovia::db::Query* QSITUACAO = nullptr;
    marovia::db::Query* LOOKUP = nullptr;

    // The movements of the period of one kind (0 budget, 1 extra-budget,
    // 2 carried-over payables, 3 all) whose expense category matches the
    // typed mask, as the sheet's 29 cells per row.
    QList<QVariantList> preparaDadosPlanilha(const QString& categoria, int tipo, const QDate& fim, const QDate& inicio);
};
