/*
 * Returns the statements that set up the expense tests. They empty payment shares, liquidations,
 * commitments, fichas and creditors in that order, so rows that refer to others go first. They
 * then insert three creditors, four fichas, seven commitments, one liquidation and three payment
 * shares. Clearing DESFOR also drops supplier 50 from LiconInstallation::seed() until reset() runs
 * again.
 */
#pragma once

// The expense movements of March 2021 for the expense spreadsheet's tests:
//   entity 1: commitment 000001 (ficha 10, budget, code 0012) with a
//             liquidation and two identical payment shares with deductions,
//             annulment 000002, commitment 000003 on an extra-budget ficha of
//             a 3211 account, 000004 on another extra-budget ficha, 000006 in
//             April;
//   entity 2: commitment 000005; 000007 of 1,234.56 with a history longer
//             than the sheet's 200 characters, to a creditor of no address,
//             and a payment share of cents (0.07 less 0.01) on no account.

#include <QStringList>

namespace licon_test {

// All dates fall from 5 to 20 March except 000006 on 1 April, the one case outside the month. The
// annulment 000002 is -50 with TPEM 'ES', and 000003 and 000004 leave TPEM unset. Ficha 20's BALCO
// begins 3211, ficha 30's begins 2188.
inline QStringList planilhaSeed() {
    // Creditor 1's name reads as a spreadsheet formula. 000001's history holds a CR LF pair built
    // from ASCII_CHAR(13) and ASCII_CHAR(10), and RPAD repeats 000007's phrase to exactly 250
    // characters. 000001's two shares differ only in ID: each pays 290 net, 580 in all out of the
    // liquidation of 600. The third share nets 0.06.
    return {
        QStringLiteral("DELETE FROM RATEIO_PAGAMENTO"),
        QStringLiteral("DELETE FROM DESSUB"),
        QStringLiteral("DELETE FROM DESPES"),
        QStringLiteral("DELETE FROM DESDIS"),
        QStringLiteral("DELETE FROM DESFOR"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEPCI, UF) VALUES (1, "
                       "'=HIPERLINK(\"x\")', '12.345.678/0001-90', 'RUA A', '10', 'CENTRO', 'JOÃO PESSOA', 'PB')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (2, 'OUTRO CREDOR')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, CFPRO, CATEC, EXTRA, BALCO) "
                       "VALUES (10, 1, '0012', '04', '122', '0001.2001', '3.3.90.30', 'N', NULL)"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (20, 1, '0013', 'S', '32110101')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (30, 1, '0014', 'S', '21880101')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (40, 2, '0201', 'N')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM, PRODU, PROCLIC) VALUES "
                       "(1, 10, '000001', '2021-03-05', 1000, 1, 'OR', 'LINHA UM' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                       "|| 'LINHA DOIS', '000345/21')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM) VALUES (2, 10, '000002', "
                       "'2021-03-20', -50, 2, 'ES')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (3, 20, '000003', "
                       "'2021-03-06', 80, 2)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (4, 30, '000004', "
                       "'2021-03-07', 90, 2)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM) VALUES (5, 40, '000005', "
                       "'2021-03-08', 70, 2, 'GL')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM) VALUES (6, 10, '000006', "
                       "'2021-04-01', 10, 2, 'OR')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (3, 'CREDOR SEM ENDEREÇO')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, TPEM, PRODU) VALUES (7, 40, "
                       "'000007', '2021-03-09', 1234.56, 3, 'OR', RPAD('', 250, 'HISTÓRICO LONGO '))"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2021-03-10', 600)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR, "
                       "DESCO) VALUES (1, 7, 1, 1, '000001', 1, '1234-5', '2021-03-15', 300, 10)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR, "
                       "DESCO) VALUES (2, 7, 1, 1, '000001', 1, '1234-5', '2021-03-15', 300, 10)"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR, "
                       "DESCO) VALUES (3, 8, 2, 7, '000007', 1, NULL, '2021-03-16', 0.07, 0.01)"),
    };
}

}  // namespace licon_test
