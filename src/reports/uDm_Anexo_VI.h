#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-06, the expense trial balance per ficha up to the month:
// credits, committed, liquidated, annulled and paid in the month and in the
// year, grouped by unit and classification.
class TdmAnexo_VI : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_VI(QObject* owner = nullptr);

    marovia::db::Query* qrAgregado = nullptr;
    marovia::db::Query* qrContas = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
