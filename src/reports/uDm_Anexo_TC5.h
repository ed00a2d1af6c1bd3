#pragma once

#include "reports/uDm_Relatorio.h"

#include <QDate>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// What the carried-over payables annexes of the 2020 resolution share: the
// statement over the payables procedure, the derived columns (function,
// resource class, the court's source name), the grouping and the client
// ordering, and the pieces of their layouts.
class TdmAnexoRestos : public TdmRelatorio {
    Q_OBJECT
public:
    enum class Tipo {
        InscritosNoExercicio,      // V-A: all entities, by function
        InscritosNoExercicioRpps,  // V-B: entities of type 8
        Anteriores,                // V-C: earlier years, by function
        AnterioresRpps,            // V-D: earlier years, entities of type 8
        PagosCancelados,           // VI-A and VI-B
    };

    explicit TdmAnexoRestos(Tipo tipo, QObject* owner = nullptr);

    marovia::db::Query* sqlREL = nullptr;
    // The rows printed: ORDEM, ORDER_FUNDO, FUNCAO, NOME_FUNCAO, NOME,
    // ORDER_RECUR, TIPO_RECUR, NOME_FONTE_TCE, PKEMP, NEMPG, DATAE, DATALIQ,
    // FUNCIONAL, CREDOR, VADEM, PROCESSADO, NPROCESSADO, PAGOPROCESSADO,
    // PAGONAOPROCESSADO, ANULAPROCESSADO, ANULANAOPROCESSADO.
    marovia::report::RowSet cdsREL;

    // The court's name of a funding source code; empty for a code outside
    // its table.
    static QString NomeFonteTce(const QString& codigo);
    // The last day of month `FormTag` of the year.
    QDate DataFim(int ano) const;

protected:
    // Reads the rows for the month's last day into cdsREL.
    void Carrega(const QDate& dataFim);
    // The print routine of annexes V-A to V-D: the header, the rows of the
    // month's last day of the working year, the layout file, the preview.
    void ImprimeAnexo(marovia::report::Report& relatorio);
    // The built-in layout of an annex grouped by function (`porFuncao`) or
    // a plain list; `sufixo` ends the names of the labels the header fills.
    void MontaRelatorio(marovia::report::Report& relatorio, const QString& anexo, const QStringList& titulos,
                        bool paisagem, bool porFuncao, const QString& valores, const char* campoProcessado,
                        const char* campoNaoProcessado, const QString& total, const QString& sufixo = {});

private:
    Tipo tipo_;
};
