-- Demo rows that let the demo run of December 2026 pass every check before
-- the court files are written, for the city hall, the chamber and the fund.

-- The payment of commitment 51 is apportioned in full: the cheque of
-- 1,400.00 and the 100.00 of income tax withheld, a discount given from the
-- cash, where the withheld tax is received.
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5102, 9302, 1, 5101, '51', 1, '2', '00000000001', 'DESCONTO', '2026-12-07', 100.00);

-- The journal of December: the monthly opening entries of each entity and
-- the routine entries of the chamber and the fund, which collect and commit
-- nothing. The routine entries of the revenue collected (6212) and the
-- commitments made (52292) are posted from the registers with the rest of
-- the journal, and so are the monthly trial balances
-- (150_december_journal.sql).
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9001, 1, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9004, 2, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9005, 2, 5, '2026-12-31', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9006, 3, 1, '2026-12-01', '111110101', 0, 0);
INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (9007, 3, 5, '2026-12-31', '111110101', 0, 0);

-- The fund, like the city hall and the chamber, is registered as a supplier.
INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO, CEPCI, UF)
VALUES (5305, 'FUNDO MUNICIPAL DE SAÚDE', '08.888.890/0001-03', '08888890000103', 2, 'SÃO JOÃO DO DEMO', 'PB');

-- December's reconciliation item (the restos cheque of the 12th, not yet
-- cleared by the bank), the month's transfers from the city hall's movement
-- account to the chamber's and the fund's accounts, and the month's pension
-- contributions of December's payroll: the INSS withheld from the servants
-- was paid over on the 10th, the employer's part is due in January. The
-- bank movements of December are in the December books.
INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT)
VALUES (9001, '12345-6', 1, 'CHEQUE NÃO COMPENSADO', '2026-12-12', '000601', 0, 480.00);
INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR)
VALUES (9001, 1, 2, '12345-6', '13579-2', '2026-12-20', 45000.00);
INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR)
VALUES (9002, 1, 3, '12345-6', '97531-4', '2026-12-20', 12000.00);
INSERT INTO MAROVIA_CPP (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLREMUN, VLDEVIDO,
    VLCONTAB, VLBENEFICIO, VLRECOLHIDO, VLRECOLHIDO_MULTAS)
VALUES (1, '12', 1, 'REGIME GERAL', 1, 'FOLHA NORMAL', 121000.00, 119500.00, 24200.00, 24200.00, 0, 0, 0);
INSERT INTO MAROVIA_CPS (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLRETIDO, VLCONTAB,
    VLRECOPRIN, VLRECOMTJUROS)
VALUES (1, '12', 1, 'REGIME GERAL', 1, 'FOLHA NORMAL', 121000.00, 11100.00, 11100.00, 11100.00, 0);

-- The accounts' opening dates and their sending date (the year's January
-- export sent them all), the manager of the administration's unit (whose
-- term ends with the year) and the head of that unit, registered in December.
UPDATE DESCON SET DTLAN = '2026-01-01' WHERE DTLAN IS NULL;
UPDATE DESCON SET DT_INSERIR = '2026-01-01' WHERE DT_INSERIR IS NULL;
INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (9001, 5101, '05101', '2026-01-01', '2026-12-31');
UPDATE KALDO_AGENTEPOLITICO SET DATA = '2026-12-01', RG = '2345678', ORGAO = 'SSP-PB', MUNICIPIO = 'SÃO JOÃO DO DEMO',
    UF = 'PB', EMAIL = 'administracao@demo.pb.gov.br' WHERE CODIGO = 5101;
