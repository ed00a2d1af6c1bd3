#pragma once

#include "reports/uDm_Relatorio.h"

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-03, the revenue collection goals of a bimester against what was
// collected, per code for the bimester and for the year up to its end, and a
// summary of every bimester up to it with the running difference.
class TdmAnexo_III : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_III(QObject* owner = nullptr);

    marovia::db::Query* sqlContas = nullptr;
    marovia::db::Query* sqlReceitaNivel = nullptr;
    marovia::db::Query* sqlResumo = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // FormTag is the bimester 1 to 6.
    void imprime();

    // First and last day of bimester k of a year; the first starts on 2 January.
    static QDate InicioBimestre(int k, int ano);
    static QDate FimBimestre(int k, int ano);
    // A goal row whose code is a category (nothing but its first digit)
    // prints its code and name alone and counts in no total.
    static bool Categoria(const QString& codre);

private:
    void montaRelatorio();
    marovia::report::RowSet contas_, resumo_;
};
