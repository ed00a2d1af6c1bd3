-- Demo data of the carried-over payables and reversal files: a purchase of
-- 2025 carried over into 2026 (open on 1 January), partly cancelled, settled,
-- paid with a withholding and then partly reversed in December; and a
-- purchase of December whose settlement and payment are partly reversed.
-- The carried-over payable sits on an extra-budget ficha of the payables
-- account, so its cancellation and payments are not this year's budget; not
-- settled when the year closed, it is a payable not processed, related to
-- the court's code of those and not sent among the extra-budget expenses.

INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO, EXTRA, BALCO, RPROC, COD_TCE, EXP_TCE, DT_INSERIR)
VALUES (5201, 1, '05101', '001', '000', 'S', '321110', 'N', '2401', 'N', '2026-01-01');

INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT,
                    LICIT, PROCLIC, TPEM, DOCUM, PRODU)
VALUES (5201, 5201, '301', '2025-11-10', 800.00, 5101, '001', '000', '05101', '04.122.0001.2051', '3.3.90.30.16',
        'PREGÃO ELETRÔNICO', '08/25', 'OR', 'NF77',
        'Aquisição de material de limpeza para as escolas municipais, conforme pregão 08/2025');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CODLO_ANT, PKEMPA, PRODU)
VALUES (5202, 5201, '302', '2026-12-09', -50.00, 5101, '001', '000', '05101', 5201, 'Cancelamento parcial de restos a pagar');

-- Paid on the 12th: 480.00 by cheque and the 20.00 of income tax withheld.
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DOC, DTPAG, VAPAG)
VALUES (5201, 1, NULL, '2026-12-10', 500.00, 'Liquidação de restos a pagar, nota fiscal 77', 'NF77', '2026-12-12', 500.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DTPAG, VAPAG)
VALUES (5201, 2, 1, '2026-12-11', -20.00, 'Estorno parcial da liquidação', '2026-12-14', -20.00);
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5201, 9305, 1, 5201, '301', 1, '1', '12345-6', '000601', '2026-12-12', 480.00);
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5201, 9305, 1, 5201, '301', 1, '2', '00000000001', 'DESCONTO', '2026-12-12', 20.00);
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5202, 9305, 1, 5201, '301', 2, '1', '12345-6', '000602', '2026-12-14', -20.00);
INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (5201, 5102, '2026-12-12', 20.00, 5201, '1');

INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,
                    DESDOBRO, LICIT, PROCLIC, TPEM, PRODU)
VALUES (5203, 5101, '54', '2026-12-01', 300.00, 5101, '001', '000', '3', '3', '90', '30', '16', 'PREGÃO ELETRÔNICO',
        '12/26', 'OR', 'Aquisição de papel e toner para a secretaria de administração, conforme pregão 12/2026');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DTPAG, VAPAG)
VALUES (5203, 1, NULL, '2026-12-03', 300.00, 'Liquidação da nota fiscal 4630', '2026-12-04', 300.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DTPAG, VAPAG)
VALUES (5203, 2, 1, '2026-12-16', -50.00, 'Estorno parcial da liquidação', '2026-12-17', -50.00);
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5203, 9301, 1, 5203, '54', 1, '1', '12345-6', '000503', '2026-12-04', 300.00);
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (5204, 9301, 1, 5203, '54', 2, '1', '12345-6', '000504', '2026-12-17', -50.00);
