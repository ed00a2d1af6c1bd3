#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// The bank statement: the movements of one account, of the accounts of one
// bank or of every account in a period, account by account with the balance
// before the period, the running balance and the totals.
class Tdm_Extrato : public TdmRelatorio {
    Q_OBJECT
public:
    explicit Tdm_Extrato(QObject* owner = nullptr);

    // The two joins the form may ask for: every account, or all but the
    // cash accounts.
    static const QString kComCaixa;
    static const QString kSemCaixa;

    // Set by the form before each print.
    QString CONTA = QStringLiteral("%");  // account number or "%"
    QString BANCO = QStringLiteral("%");  // bank code or "%"
    QString chordem;                      // "Cheque" or "Valor"
    QString datainicial, datafinal;       // "dd/mm/yyyy"
    QString F = kComCaixa;                // kComCaixa or kSemCaixa
    QString FILTRA;                       // "D" or empty
    bool chpage = false;                  // each account on a new page

    marovia::db::Query* sqlMovimento = nullptr;
    marovia::report::Report RELATORIO{QStringLiteral("RELATORIO")};

    // Shows the preview, or says that the period has no movement.
    void IMPRIMIR();
    void RELATORIOBeforePrint();

private:
    void montaRelatorio();
    marovia::report::RowSet movimento_;
};
