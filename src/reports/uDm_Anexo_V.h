#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-05, the expense executed by budget unit and economic category up
// to the month: allocation and its changes, committed, paid and reserved.
class TdmAnexo_V : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_V(QObject* owner = nullptr);

    marovia::db::Query* qrAgregado = nullptr;
    marovia::db::Query* qrContas = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();
    void relatorioBeforePrint();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
