#pragma once

#include "reports/BudgetYear.h"
#include "reports/uDm_FunPrev.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// The pension fund's budget execution: fixed revenue and expense lines of the
// fund's fichas (kind 'PR'), each with the amount of the period and the
// amount from the start of the year to the period's end.
class TdmFunPrev_I : public TdmFundoPrevidencia {
    Q_OBJECT
public:
    explicit TdmFunPrev_I(QObject* owner = nullptr);

    marovia::db::Query* qrAux = nullptr;
    // The in-memory lines: CONTA, NOME, VALMES, VALACU.
    marovia::report::RowSet qrRec;
    marovia::report::RowSet qrDes;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

    // Appends one line to `destino` (qrRec or qrDes): its title, and the sums
    // of the entries whose code begins with one of `prefixos`.
    void IncluirConta(const QString& Conta, const QStringList& prefixos, const QDate& inicio, const QDate& fim,
                      marovia::report::RowSet& destino);

    // The line table: account and the prefixes of its filter.
    struct LinhaFundo {
        const char* conta;
        QStringList prefixos;
    };
    static const std::vector<LinhaFundo>& LinhasReceita();
    static const std::vector<LinhaFundo>& LinhasDespesa();

private:
    void montaRelatorio();
    QString titulo(const QString& conta, bool receita);
    marovia::db::Decimal soma(const QStringList& prefixos, const QDate* inicio, const QDate& fim, bool receita);
    // The working year whose budget execution the expense lines sum, read
    // once per print.
    std::optional<BudgetYear> exercicio_;
};
