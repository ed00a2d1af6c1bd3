#pragma once

// Procurements for the LICON benches: `procurements` procurements of `items`
// items each in 2026 for entity 1, three in ten of them global-price ones in
// lotes of five items, and a contract for every `contractEvery`-th one (none
// when 0) with its items by lote. The statements insert into an accounting
// database that already has its client, entity and version rows.

#include <QString>
#include <QStringList>

namespace liconbench {

inline QStringList procurementRows(int procurements, int items, int contractEvery = 0) {
    QStringList s{QStringLiteral("INSERT INTO MODLIC VALUES (1, 'PREGÃO PRESENCIAL')"),
                  QStringLiteral("INSERT INTO MODLICANO VALUES (2026, 1)"),
                  QStringLiteral("INSERT INTO CADUNIMEDIDA VALUES ('UN', 'UNIDADE')"),
                  QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (1, 'FORNECEDOR', '1')")};
    for (int i = 1; i <= items; ++i)
        s << QStringLiteral("INSERT INTO CADEST VALUES ('P%1', 'PRODUTO %1', 'UN')").arg(i);
    int itemId = 0;
    for (int p = 1; p <= procurements; ++p) {
        const bool lotes = p % 10 < 3;
        s << QStringLiteral(
                 "INSERT INTO CADLIC (NUMLIC, EMPRESA, NUMPRO, ANO, PROCLIC, ANOMOD, CODMOD, DISCR, DISCR7, "
                 "DATAE, COMP, ESPECIETCE, LIBERACOMPRA) VALUES (%1, 1, %1, 2026, '%2/26', 2026, 1, "
                 "'OBJETO %1', %3, '2026-01-10', '3', '1', 'S')")
                 .arg(p)
                 .arg(p, 6, 10, QLatin1Char('0'))
                 .arg(lotes ? QStringLiteral("'GLOBAL'") : QStringLiteral("NULL"));
        s << QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA) VALUES (%1, %1, 1)").arg(p);
        s << QStringLiteral("INSERT INTO CADLIC_SESSAO VALUES (%1, 1)").arg(p);
        s << QStringLiteral("INSERT INTO PROLICS VALUES (%1, 1, 1, 'A')").arg(p);
        for (int i = 1; i <= items; ++i) {
            const QString lote = lotes ? QStringLiteral("'%1'").arg((i - 1) / 5 + 1) : QStringLiteral("NULL");
            s << QStringLiteral(
                     "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, PERC_BDI) VALUES "
                     "(%1, %2, %3, 'P%2', %2, %2.5, 0)")
                     .arg(p)
                     .arg(i)
                     .arg(lote);
            s << QStringLiteral("INSERT INTO CADPROLIC_DETALHE VALUES (%1, %2, %1, %2)").arg(p).arg(i);
            if (!lotes) {
                s << QStringLiteral("INSERT INTO CADPRO_STATUS VALUES (%1, 1, %2, %2, NULL)").arg(p).arg(i);
                s << QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (%1, 1, %2, 1, 1, %2, 0)").arg(p).arg(i);
            }
        }
        if (lotes)
            for (int l = 1; l <= (items + 4) / 5; ++l) {
                s << QStringLiteral("INSERT INTO CADPRO_STATUS VALUES (%1, 1, %2, NULL, '%2')").arg(p).arg(l);
                s << QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (%1, 1, %2, 1, 1, %2, 0)").arg(p).arg(l);
            }
        if (contractEvery > 0 && p % contractEvery == 0) {
            const QString codigo = QStringLiteral("%1/26").arg(p, 4, 10, QLatin1Char('0'));
            s << QStringLiteral(
                     "INSERT INTO CONTRATOS (CODIGO, NUMLIC, EMPRESA, DTASSI, TIPOCO, OBJETO, VALCON) VALUES "
                     "('%1', %2, 1, '2026-01-20', '01', 'CONTRATO DA LICITAÇÃO %2', 1000)")
                     .arg(codigo)
                     .arg(p);
            for (int i = 1; i <= items; ++i)
                s << QStringLiteral(
                         "INSERT INTO CONTRATOSITEMLICIT VALUES (%1, '%2', %3, %4, 'PRODUTO %4', %4, 'UN', 2.5)")
                         .arg(++itemId)
                         .arg(codigo)
                         .arg(lotes ? QString::number((i - 1) / 5 + 1) : QStringLiteral("NULL"))
                         .arg(i);
        }
    }
    return s;
}

}  // namespace liconbench
