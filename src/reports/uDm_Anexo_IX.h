#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-09, the authorised expense against the executed one per ficha
// from the start of the year to the period's last day, grouped by branch,
// body, unit and classification.
class TdmAnexo_IX : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_IX(QObject* owner = nullptr);

    marovia::db::Query* qrAgregado = nullptr;
    marovia::db::Query* cdsAnalitico = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();
    // The classification group's title: the project or activity when
    // characters 18 to 21 of the classification are "0000", otherwise the action.
    static QString TituloFuncional(const QString& cfpro, const QString& projativ, const QString& acao);

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
