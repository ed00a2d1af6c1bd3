-- Demo rows that let the demo run of December 2026 pass every check before
-- the court files are written, for the city hall, the chamber and the fund.

-- The payment of commitment 51 is shared among the bank account's cheques in
-- full: the cheque of 1,400.00 and the 100.00 of ISS withheld.
INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5102, 1, 5101, '51', 1, '2', '12345-6', 'DESCONTO', '2026-12-07', 100.00);

-- The journal of December: the monthly opening entries of each entity and
-- the routine entries of its revenue collected (6212) and commitments made
-- (52292), equal to what the revenue and expense registers hold.
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9001, 1, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9002, 1, 5, '2026-12-31', '621200000', 0, 2620.00);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9003, 1, 5, '2026-12-31', '522920101', 1750.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9004, 2, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9005, 2, 5, '2026-12-31', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9006, 3, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9007, 3, 5, '2026-12-31', '111110101', 0, 0);

-- The monthly trial balance of December, as the journal's recalculation
-- leaves it, for every entity.
INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '12', '111110101');
INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '12', '621200000');
INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '12', '522920101');
INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (2, '12', '111110101');
INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (3, '12', '111110101');

-- The fund, like the city hall and the chamber, is registered as a supplier.
INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO, CEPCI, UF)
VALUES (5305, 'FUNDO MUNICIPAL DE SAÚDE', '08.888.890/0001-03', '08888890000103', 2, 'SÃO JOÃO DO DEMO', 'PB');
