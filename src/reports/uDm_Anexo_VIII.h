#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// Annex TC-08, the revenue forecast against the collection: per level of the
// revenue classification the forecast and the collection, the difference in
// a column for collection above the forecast and one for collection below
// it, and three signatures.
class TdmAnexo_VIII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_VIII(QObject* owner = nullptr);

    marovia::db::Query* sqlReceitas = nullptr;
    marovia::dataset::Provider* dspReceitas = nullptr;
    marovia::dataset::ClientDataSet* cdsReceitas = nullptr;
    marovia::report::Report ppReport1{QStringLiteral("ppReport1")};

    // Runs the queries, shows the preview and returns when it is closed.
    void imprime();

    void cdsReceitasCalcFields(marovia::dataset::ClientDataSet& ds);

private:
    void montaRelatorio();

    marovia::report::RowSet linhas_;
};
