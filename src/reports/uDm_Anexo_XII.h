#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-12, the payments of the period per commitment or sub-commitment,
// by day and commitment number.
class TdmAnexo_XII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XII(QObject* owner = nullptr);

    marovia::db::Query* cdsEmpenhos = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};
    // Set: the layout is applied but no preview is shown.
    bool Layout = false;
    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
