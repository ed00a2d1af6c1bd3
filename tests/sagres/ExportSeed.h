#pragma once

#include "ExportFixture.h"

// A municipality whose March 2021 passes every pre-export check: the city
// hall (entity 1, type 1) and a fund (entity 3, type 3) share the court unit
// 98, the chamber (entity 2, type 2) has unit 99; the registers are filled,
// the journal holds the month's opening and routine entries, and the trial
// balance of March exists for the city hall.
inline void seedCleanMonth(const ExportInstallation& inst) {
    inst.execute({
        QStringLiteral("DELETE FROM RATEIO_PAGAMENTO"),
        QStringLiteral("DELETE FROM ORDPAG"),
        QStringLiteral("DELETE FROM DESSUB"),
        QStringLiteral("DELETE FROM DESPES"),
        QStringLiteral("DELETE FROM DESFOR"),
        QStringLiteral("DELETE FROM DESDIS"),
        QStringLiteral("DELETE FROM RECEIT"),
        QStringLiteral("DELETE FROM RECDIS"),
        QStringLiteral("DELETE FROM RECTAB"),
        QStringLiteral("DELETE FROM DESCON"),
        QStringLiteral("DELETE FROM VINCODIGO"),
        QStringLiteral("DELETE FROM CONPLA_VOLM"),
        QStringLiteral("DELETE FROM CONDIA_TCE"),
        QStringLiteral("DELETE FROM CONPLA_TCE_MES"),
        QStringLiteral("DELETE FROM KALDO_ORDENADOR"),
        QStringLiteral("DELETE FROM KALDO_GESTOR"),
        QStringLiteral("DELETE FROM KALDO_AGENTEPOLITICO"),
        QStringLiteral("DELETE FROM TABUNIDADE"),
        QStringLiteral("DELETE FROM TABEMPRESA"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '98')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, '99')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', 3, '98')"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE')"),
        QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '11111111111', 'PREFEITO')"),
        QStringLiteral("INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                       "VALUES (1, 1, '01001', '2021-01-01', '2021-12-31')"),
        QStringLiteral("INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                       "VALUES (1, 1, '01001', '2021-01-01', '2021-12-31')"),
        QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
                       "VALUES (1, 1, 1, '2021-03-01', '11111', 0, 0)"),
        QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) "
                       "VALUES (2, 1, 5, '2021-03-31', '11111', 0, 0)"),
        QStringLiteral("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '03', '11111')"),
        QStringLiteral("UPDATE CADCLI SET FORMATO_EMP = NULL"),
    });
}
