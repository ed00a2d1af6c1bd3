#pragma once

#include "reports/uDm_FunPrev.h"

#include <QDate>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// The pension fund's accounting statement: the balance sheet accounts and the
// patrimonial variations from the journal, each with its debit or credit
// balance of the period and up to the period's end, completed by the
// balancing accounts 391101 and 491101 and a sum row per pair of lists.
class TdmFunPrev_II : public TdmFundoPrevidencia {
    Q_OBJECT
public:
    explicit TdmFunPrev_II(QObject* owner = nullptr);

    marovia::db::Query* qrLista = nullptr;
    marovia::db::Query* qrAux = nullptr;
    // BALCO, TITCO, DEVMES, CREMES, DEVACU, CREACU (and ORIGEM: 1 for a
    // journal account, 2 to 4 for the chart's levels above it).
    marovia::report::RowSet qrAtivo, qrPassivo, qrVarAti, qrVarPas;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // Running totals of the asset debits and the liability credits.
    marovia::db::Decimal ADebMes, ADebAcu, PCreMes, PCreAcu;

    void imprime();
    // Fills the values of one account list and appends its extra rows.
    void Calcula(marovia::report::RowSet& lista, const QDate& inicio, const QDate& fim);

private:
    void montaRelatorio();
    void abreLista(marovia::report::RowSet& lista, const char* const prefixos[4]);
    // Debit and credit of the accounts `balco` names (a prefix when `prefixo`).
    std::pair<marovia::db::Decimal, marovia::db::Decimal> somas(const QString& balco, bool prefixo, const QDate* inicio,
                                                                const QDate& fim);
    marovia::report::RowSet listas_;
};
