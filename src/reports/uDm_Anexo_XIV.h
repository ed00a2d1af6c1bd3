#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-14, the personnel expense (categories 3.1) per body: committed
// and paid in the month and up to it.
class TdmAnexo_XIV : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XIV(QObject* owner = nullptr);

    marovia::db::Query* qrAgregado = nullptr;
    marovia::db::Query* QrDesDis = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
