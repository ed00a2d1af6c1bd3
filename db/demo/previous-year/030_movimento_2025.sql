-- The year 2025 month by month: the FUNDEB quota on the 5th, paid out the
-- same day as the teachers' payroll; the FPM quota on the 10th with its
-- fifth withheld for the FUNDEB, the servants' pension contributions on the
-- 10th, paid out the same day as the pension fund's benefits; the IPTU on
-- the 15th and the ITBI on the 20th; the administration's payroll committed,
-- settled and paid on the 7th and its employer contribution, 20 % of it,
-- committed and settled the same day and paid on the 20th of the next month
-- (December's before the year closes).
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE M INTEGER = 1;
  DECLARE MES VARCHAR(8);
  DECLARE FPM NUMERIC(15,2);
  DECLARE FUNDEB NUMERIC(15,2);
  DECLARE RPPS NUMERIC(15,2);
  DECLARE FOLHA NUMERIC(15,2);
  DECLARE PATRONAL NUMERIC(15,2);
  DECLARE PAGA DATE;
BEGIN
  WHILE (M <= 12) DO
  BEGIN
    MES = '2025-' || LPAD(M, 2, '0') || '-';
    FPM = 170000.00 + M * 1100.25;
    FUNDEB = 40000.00 + M * 230.00;
    RPPS = 17600.00 + M * 55.30;
    FOLHA = 115000.00 + (M - 1) * 150.00;
    PATRONAL = CAST(FOLHA * 0.2 AS NUMERIC(15,2));
    PAGA = IIF(M = 12, CAST('2025-12-30' AS DATE), DATEADD(1 MONTH TO CAST(:MES || '20' AS DATE)));

    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 1, 105, CAST(:MES || '05' AS DATE), :FUNDEB, '65432-1');
    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 2, 103, CAST(:MES || '10' AS DATE), :FPM, '12345-6');
    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 3, 104, CAST(:MES || '10' AS DATE), -CAST(:FPM * 0.2 AS NUMERIC(15,2)), '12345-6');
    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 4, 930001, CAST(:MES || '10' AS DATE), :RPPS, '24680-1');
    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 5, 101, CAST(:MES || '15' AS DATE), 2800.00 + :M * 190.10, '12345-6');
    INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, CONTA)
    VALUES (25000 + :M * 10 + 6, 102, CAST(:MES || '20' AS DATE), 1400.00 + :M * 88.40, '12345-6');

    INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                        ELEMENTO, DESDOBRO, CATEC, TPEM, SUBEM, DTLIQ, DTPAG, VAPAG, PRODU)
    VALUES (25000 + :M * 10 + 1, 5107, CAST(100 + :M AS VARCHAR(10)), CAST(:MES || '05' AS DATE), :FUNDEB, 5301,
            '002', '101', '3', '1', '90', '11', '01', '3.1.90.11.01', 'GL', 0, CAST(:MES || '05' AS DATE),
            CAST(:MES || '05' AS DATE), :FUNDEB,
            'Folha de pagamento do magistério (FUNDEB), competência ' || LPAD(:M, 2, '0') || '/2025');
    INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                        ELEMENTO, DESDOBRO, CATEC, TPEM, SUBEM, DTLIQ, DTPAG, VAPAG, PRODU)
    VALUES (25000 + :M * 10 + 2, 5105, CAST(200 + :M AS VARCHAR(10)), CAST(:MES || '07' AS DATE), :FOLHA, 5301,
            '001', '000', '3', '1', '90', '11', '01', '3.1.90.11.01', 'GL', 0, CAST(:MES || '07' AS DATE),
            CAST(:MES || '07' AS DATE), :FOLHA,
            'Folha de pagamento dos servidores da administração, competência ' || LPAD(:M, 2, '0') || '/2025');
    INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                        ELEMENTO, DESDOBRO, CATEC, TPEM, SUBEM, DTLIQ, DTPAG, VAPAG, PRODU)
    VALUES (25000 + :M * 10 + 3, 5106, CAST(300 + :M AS VARCHAR(10)), CAST(:MES || '07' AS DATE), :PATRONAL, 5106,
            '001', '000', '3', '1', '90', '13', '01', '3.1.90.13.01', 'GL', 0, CAST(:MES || '07' AS DATE), :PAGA,
            :PATRONAL,
            'Contribuição patronal ao INSS sobre a folha de pagamento, competência ' || LPAD(:M, 2, '0') || '/2025');
    INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                        ELEMENTO, DESDOBRO, CATEC, TPEM, SUBEM, DTLIQ, DTPAG, VAPAG, PRODU)
    VALUES (25000 + :M * 10 + 4, 930001, CAST(400 + :M AS VARCHAR(10)), CAST(:MES || '05' AS DATE), :RPPS, 5301,
            '002', '103', '3', '1', '90', '01', '01', '3.1.90.01.01', 'GL', 0, CAST(:MES || '10' AS DATE),
            CAST(:MES || '10' AS DATE), :RPPS,
            'Folha de aposentadorias e pensões do regime próprio de previdência, competência ' || LPAD(:M, 2, '0') ||
            '/2025');
    M = M + 1;
  END
END^
SET TERM ; ^

-- What 2025 left to pay: the city hall's purchase of cleaning material
-- committed in November and the health care of December, and the pension
-- institute's purchases of June and December, none of them settled.
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                    ELEMENTO, DESDOBRO, CATEC, LICIT, PROCLIC, TPEM, DOCUM, PRODU)
VALUES (5201, 5101, '301', '2025-11-10', 800.00, 5101, '001', '000', '3', '3', '90', '30', '16', '3.3.90.30.16',
        'PREGÃO ELETRÔNICO', '08/25', 'OR', 'NF77',
        'Aquisição de material de limpeza para as escolas municipais, conforme pregão 08/2025');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                    ELEMENTO, DESDOBRO, CATEC, TPEM, PRODU)
VALUES (930002, 930002, '9302', '2025-12-01', 4800.00, 5101, '002', '930', '3', '3', '90', '39', '00', '3.3.90.39.00',
        'OR', 'Manutenção dos equipamentos das unidades básicas de saúde, dezembro de 2025');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                    ELEMENTO, DESDOBRO, CATEC, TPEM, PRODU)
VALUES (930003, 930002, '9303', '2025-12-03', 2300.00, 5101, '002', '930', '3', '3', '90', '39', '00', '3.3.90.39.00',
        'OR', 'Serviços de limpeza das unidades básicas de saúde, dezembro de 2025');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                    ELEMENTO, DESDOBRO, CATEC, TPEM, PRODU)
VALUES (930004, 930003, '9304', '2025-12-15', 1850.00, 5101, '002', '103', '3', '3', '90', '30', '16', '3.3.90.30.16',
        'OR', 'Aquisição de material de expediente para o instituto de previdência');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE,
                    ELEMENTO, DESDOBRO, CATEC, TPEM, PRODU)
VALUES (930005, 930003, '9305', '2025-06-10', 3200.00, 5101, '002', '103', '3', '3', '90', '30', '16', '3.3.90.30.16',
        'OR', 'Aquisição de formulários para o recadastramento dos aposentados e pensionistas');

-- The cash book of the year: every receipt and payment on the account it
-- went through, the FPM net of its fifth; and the balance the movement
-- account brought into the year, such that it closes the year at the
-- 140,000.00 the working year opens with.
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT)
SELECT 25100 + ROW_NUMBER() OVER (ORDER BY R.DTLAN, R.CONTA), R.CONTA, R.DTLAN, 'ARRECADAÇÃO DO DIA', SUM(R.VAREC), 0
FROM RECEIT R
WHERE R.DTLAN BETWEEN '2025-01-01' AND '2025-12-31'
GROUP BY R.DTLAN, R.CONTA;
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT)
SELECT 25200 + ROW_NUMBER() OVER (ORDER BY P.DTPAG, P.PKEMP), C.CONTA, P.DTPAG,
       CAST('PAGAMENTO - EMPENHO ' || TRIM(P.NEMPG) AS VARCHAR(50)), 0, P.VAPAG
FROM DESPES P
INNER JOIN DESDIS D ON D.FICHA = P.FICHA
INNER JOIN DESCON C ON C.EMPRESA = D.EMPRESA AND C.VINGRUPO = D.VINGRUPO AND C.VINCODIGO = D.VINCODIGO
                   AND C.BALCO NOT LIKE '3111%'
WHERE P.DTPAG BETWEEN '2025-01-01' AND '2025-12-31';
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT)
SELECT 25001, '12345-6', '2025-01-01', 'SALDO DO EXERCÍCIO ANTERIOR',
       140000.00 - SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)), 0
FROM ORDCAI O WHERE O.CONTA = '12345-6';
