#pragma once

#include "reports/uDm_Relatorio.h"

#include <QDate>
#include <QVariantList>

#include <vector>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex XVIII of the 2020 resolution: for health and education, one line per
// linked funding source with the transfers received and the expense
// committed, liquidated and paid in the typed period.
class TdmAnexo_XVIII : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_XVIII(QObject* owner = nullptr);

    marovia::db::Query* sqlAnexoXVIII = nullptr;
    // The rows printed: GRUPO, IDGRUPO, TIPO, ID, VINCODIGO_TCE,
    // VINCODIGONOMETCE, VINGRUPO, VINCODIGO, VINCODIGONOME, RECEITA_TRANSF,
    // EMPENHADO, LIQUIDADO, PAGO.
    marovia::report::RowSet cdsAuxAnexoXVIII;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void imprime();

    // What a fold returns: whether it went through and the message if not.
    struct Resultado {
        bool ok = true;
        QString mensagem;
    };
    // Folds every row of one statement (columns TIPO, ID, VINCODIGO_TCE,
    // VINCODIGONOMETCE, VINGRUPO, VINCODIGO, VINCODIGONOME and the four
    // amounts) into the printed rows under `grupo`.
    Resultado GravarRegistrosAnexoXVIII(const QString& grupo, const marovia::report::RowSet& linhas);
    // Adds one row, or its amounts to the row of the same group, type and
    // label. `valores` as the statement's columns.
    Resultado IncluirRegistroAnexoXVIII(const QString& grupo, const QVariantList& valores);

    // The four statements, dates as parameters INI and FIM.
    static QStringList Comandos();

private:
    void montaRelatorio();
    void iniciaLinhas();
    // The folded rows, copied into cdsAuxAnexoXVIII for the print.
    std::vector<QVariantList> linhasAux_;
};
