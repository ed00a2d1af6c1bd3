#pragma once

#include "reports/uDm_Relatorio.h"

class TEvExtenso;
namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-15, the balance of every bank account on the last day of the
// month grouped by bank, followed by the cash verification term that
// certifies the same total in figures and in words.
class TdmAnexo_XV : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XV(QObject* owner = nullptr);

    marovia::db::Query* sqlAnalitico = nullptr;
    marovia::db::Query* qrTotal = nullptr;
    TEvExtenso* EvExtenso1 = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};
    marovia::report::Report Termo{QStringLiteral("Termo")};

    // Shows the detail, then the term once the first preview is closed.
    void imprime();
    void relatorioBeforePrint();

    // The entity condition: empty for "00", otherwise the codes as whole
    // numbers; anything else in `Empresa` is refused.
    QString FiltroEmpresa() const;
    // The last day of month `FormTag` of the year.
    QDate DiaReferencia(int ano) const;
    // The term's paragraph for a day and a total.
    QString TextoTermo(const QDate& dia, const marovia::db::Decimal& total);

private:
    void montaRelatorio();
    void montaTermo();

    marovia::report::RowSet analitico_;
};
