#pragma once

#include "reports/uDm_Relatorio.h"

#include <QList>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// The credit types annex: for the appropriations of the year up to the end
// of the month, one row per type of credit with the initial and updated
// appropriation, the amounts committed, liquidated and paid and the balance.
class TdmAnexo_TC17 : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_TC17(QObject* owner = nullptr);

    marovia::db::Query* sqlREL = nullptr;
    marovia::report::Report Relatorio{QStringLiteral("Relatorio")};

    void imprime();

    // The entity codes of `FILTRO` (" and d.EMPRESA = 1", or the group's
    // "(d.EMPRESA=1 OR d.EMPRESA=2)"); empty for none. Any other text is
    // refused with marovia::Error.
    static QList<qlonglong> CodigosEntidade(const QString& filtro);
    // The statement for the entity codes; the month is its parameter MES.
    static QString Comando(const QList<qlonglong>& entidades);

private:
    void montaRelatorio();
    marovia::report::RowSet linhas_;
};
