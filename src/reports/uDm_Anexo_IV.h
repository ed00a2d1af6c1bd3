#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-04, the extra-budget trial balance: every account an
// extra-budget expense ficha points to, with its balance before the period,
// its movement in the period and its balance at the end.
class TdmAnexo_IV : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_IV(QObject* owner = nullptr);

    marovia::db::Query* qrAnt = nullptr;
    marovia::db::Query* qrMov = nullptr;
    marovia::db::Query* qrAnalitico = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
