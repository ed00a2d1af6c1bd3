#pragma once

#include "reports/uDm_Relatorio.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace marovia::db {
class Query;
}  // namespace marovia::db
namespace marovia::dataset {
class ClientDataSet;
class Provider;
}  // namespace marovia::dataset

// Annex TC-02, the revenue budget trial balance: per level of the revenue
// classification the forecast, the collection in the period and up to its
// end and what remains to be collected, optionally for one funding-source
// group and code.
class TdmAnexo_II : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_II(QObject* owner = nullptr);

    marovia::db::Query* sqlContas = nullptr;
    marovia::dataset::Provider* dspContas = nullptr;
    marovia::dataset::ClientDataSet* cdsContas = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // Runs the queries, shows the preview and returns when it is closed.
    void imprime();

    void cdsContasCalcFields(marovia::dataset::ClientDataSet& ds);
    void relatorioBeforePrint();

    // The funding condition appended to every level and to the totals:
    // " AND " before each of the group and code conditions given, in that
    // order; the values go in as the parameters VINGRUPO and VINCODIGO.
    QString FiltroVinculo() const;
    // The seven level statements joined by "UNION ".
    QString ComandoNiveis() const;

private:
    void montaRelatorio();
    // The period texts and the funding values given, by parameter name.
    QList<QPair<QString, QVariant>> Parametros() const;

    marovia::report::RowSet linhas_;
    QString somaPrev_, somaMes_, somaAtual_, somaArrec_;
};
