#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-13, the payments of the period per payment order, with its
// bank account and cheque.
class TdmAnexo_XIII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XIII(QObject* owner = nullptr);

    marovia::db::Query* cdsEmpenhos = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
