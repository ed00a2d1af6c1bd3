#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-07, the bank and cash ledger: every entry of the period per
// account and day, with the account's balance before the period and the
// running balance after each entry.
class TdmAnexo_VII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_VII(QObject* owner = nullptr);

    marovia::db::Query* sqlContas = nullptr;
    marovia::db::Query* qrSaldoAnterior = nullptr;
    marovia::db::Query* QRATUALIZA = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // The walk's working fields: the account being walked and its balance.
    QString Conta;
    marovia::db::Decimal Saldo;

    // The rows printed, with SALDOANTERIOR (null for an account without an
    // earlier entry), SALDOATUAL, EMPSUB and DOCUM filled.
    marovia::report::RowSet qrContas;

    void imprime();

private:
    void montaRelatorio();
};
