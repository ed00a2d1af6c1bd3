#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-17, the extra-budget revenue accounts (313, 321 to 324) per
// account and entity: balance before the period, inscriptions, write-offs
// and balance at the end.
class TdmAnexo_XVII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XVII(QObject* owner = nullptr);

    // 0: inscriptions only; 1: inscriptions and write-offs.
    int radioProcessarIndex = 1;

    marovia::db::Query* qrAnt = nullptr;
    marovia::db::Query* qrMov = nullptr;
    marovia::db::Query* qrAnalitico = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
