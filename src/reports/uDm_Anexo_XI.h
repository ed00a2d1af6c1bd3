#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-11, the evolution and execution of the budget per ficha up to
// the month, grouped by budget unit.
class TdmAnexo_XI : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XI(QObject* owner = nullptr);

    marovia::db::Query* qrAgregado = nullptr;
    marovia::db::Query* qrContas = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
