#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-10, supplements and reductions of the expense budget per ficha,
// grouped by budget unit, for the month and for the year up to it.
class TdmAnexo_X : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_X(QObject* owner = nullptr);

    marovia::db::Query* sqlRelatorio = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
