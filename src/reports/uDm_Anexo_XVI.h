#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-16, the additional credits opened up to the month: one line per
// run of changes of the same funding kind within a month, split into
// supplementary and special credits.
class TdmAnexo_XVI : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XVI(QObject* owner = nullptr);

    marovia::db::Query* sqlAnalitico = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();
    // The funding kind's text: 1 "Anulação" to 5 "Superávit de Previsão";
    // any other kind prints its number.
    static QString Especie(const QVariant& ie);

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
