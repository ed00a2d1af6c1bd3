-- The city hall's books of January to November 2026: the cash book (ORDCAI)
-- of those months as the registers moved the money, the register behind
-- January's one supplier payment, and the payment orders of the payroll and
-- its employer contribution, which the court's payment files of each month
-- send. The registers of those months (the revenue collected on its account,
-- the payroll and its employer contribution paid, the transfers to the
-- chamber and the health fund) were there, but the cash book held only a few
-- of their entries; the journal of the whole year is posted from both in
-- 150_december_journal.sql, so that every month's annex I, bank ledger and
-- bank-account detail show the same cash.
--
-- What the cash book already held before December stays as it was: the
-- balance brought from 2025, the FPM of 10 January and the FUNDEB of
-- 5 February (which arrived there only in part, 25,000.00 and 8,000.00),
-- the cash's float of 15 January, the supplier paid by cheque on 20 January
-- and the servants' pension contributions of 10 November.

-- January's supplier payment, cheque 850012 of payment order 41, was the
-- payment of a commitment for office supplies bought from the winner of the
-- office-supplies procurement, settled and paid on itself.
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, SUBEM, DTLIQ, DTPAG, VAPAG, CODIF, VINGRUPO, VINCODIGO,
                    CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, LICIT, PROCLIC, TPEM, PRODU)
VALUES (14001, 5101, '12', '2026-01-12', 1250.40, 0, '2026-01-20', '2026-01-20', 1250.40, 5303, '001', '000',
        '3', '3', '90', '30', '16', '3.3.90.30.16', 'PREGÃO PRESENCIAL', '000013/26', 'OR',
        'Aquisição de material de expediente para a secretaria de administração, conforme pregão 13/2026');
INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, CODIF, PRODU)
VALUES (41, 1, '2026-01-20', 5303, 'MATERIAL DE EXPEDIENTE - EMPENHO 12');
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
VALUES (14001, 41, 1, 14001, '12', 0, '1', '12345-6', '850012', '2026-01-20', 1250.40);

-- The cash's float came from the movement account.
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT)
VALUES (14301, '12345-6', '2026-01-15', 'SUPRIMENTO DO CAIXA', 0, 100.00);

-- The transfers of January and March from the city hall's movement account
-- to the chamber's and the health fund's accounts.
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, NTRANSF)
VALUES (14302, '12345-6', '2026-01-25', 'TRANSFERÊNCIA À CÂMARA MUNICIPAL', 0, 45000.00, 5301);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, NTRANSF)
VALUES (14303, '13579-2', '2026-01-25', 'TRANSFERÊNCIA DA PREFEITURA', 45000.00, 0, 5301);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, NTRANSF)
VALUES (14304, '12345-6', '2026-03-10', 'TRANSFERÊNCIA AO FUNDO MUNICIPAL DE SAÚDE', 0, 12000.00, 5302);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, NTRANSF)
VALUES (14305, '97531-4', '2026-03-10', 'TRANSFERÊNCIA DA PREFEITURA', 12000.00, 0, 5302);

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE ABRE DATE;
  DECLARE DEZ DATE;
  DECLARE N INTEGER;
  DECLARE PKEMP INTEGER;
  DECLARE NUMSUB INTEGER;
  DECLARE DTPAG DATE;
  DECLARE VAPAG NUMERIC(15,2);
  DECLARE NEMPG VARCHAR(10);
  DECLARE CODIF INTEGER;
  DECLARE PRODU VARCHAR(2000);
  DECLARE EMPRESA INTEGER;
  DECLARE CONTA VARCHAR(12);
  DECLARE ORDPG INTEGER;
  DECLARE CHEQN VARCHAR(6);
BEGIN
  SELECT FIRST 1 CAST(MEXER || '-01-01' AS DATE), CAST(MEXER || '-12-01' AS DATE) FROM CADCLI INTO :ABRE, :DEZ;

  -- Each day's collection on the account it reached (the FPM net of its
  -- fifth withheld for the FUNDEB), less what the cash book already held of
  -- it that day.
  INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT)
  SELECT 14100 + ROW_NUMBER() OVER (ORDER BY R.DTLAN, R.CONTA), R.CONTA, R.DTLAN, 'ARRECADAÇÃO DO DIA',
         SUM(R.VAREC) - COALESCE((SELECT SUM(O.CREDI) FROM ORDCAI O
                                  WHERE O.CONTA = R.CONTA AND O.DTLAN = R.DTLAN AND O.CHEQORD IS NULL
                                    AND O.NTRANSF IS NULL), 0), 0
  FROM RECEIT R
  WHERE R.DTLAN >= :ABRE AND R.DTLAN < :DEZ
  GROUP BY R.CONTA, R.DTLAN
  HAVING SUM(R.VAREC) > COALESCE((SELECT SUM(O.CREDI) FROM ORDCAI O
                                  WHERE O.CONTA = R.CONTA AND O.DTLAN = R.DTLAN AND O.CHEQORD IS NULL
                                    AND O.NTRANSF IS NULL), 0);

  -- Each payment that no payment order carried (each month's payroll and
  -- its employer contribution) is paid as December's are: by an order of its
  -- own and its cheque, from the bank account of its ficha's entity and
  -- funding source; the apportionment names the order and the cash book the
  -- cheque.
  N = 0;
  FOR SELECT V.PKEMP, V.NUMSUB, V.DTPAG, V.VAPAG, P.NEMPG, P.CODIF, P.PRODU, D.EMPRESA, C.CONTA
      FROM VIEWVAPAG V
      INNER JOIN DESPES P ON P.PKEMP = V.PKEMP
      INNER JOIN DESDIS D ON D.FICHA = V.FICHA
      INNER JOIN DESCON C ON C.EMPRESA = D.EMPRESA AND C.VINGRUPO = D.VINGRUPO AND C.VINCODIGO = D.VINCODIGO
                         AND C.BALCO NOT LIKE '3111%'
      WHERE V.DTPAG >= :ABRE AND V.DTPAG < :DEZ
        AND NOT EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO A WHERE A.PKEMP = V.PKEMP)
      ORDER BY V.DTPAG, V.PKEMP, V.NUMSUB
      INTO :PKEMP, :NUMSUB, :DTPAG, :VAPAG, :NEMPG, :CODIF, :PRODU, :EMPRESA, :CONTA
  DO
  BEGIN
    N = N + 1;
    ORDPG = 14400 + N;
    CHEQN = '86' || LPAD(N, 4, '0');
    INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, CODIF, PRODU) VALUES (:ORDPG, :EMPRESA, :DTPAG, :CODIF, :PRODU);
    INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG, DTLAN, VALOR) VALUES (:ORDPG, :CONTA, :CHEQN, :ORDPG, :DTPAG, :VAPAG);
    INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, ITEM, CONTA, CHEQN, DTLAN, VALOR)
    VALUES (:PKEMP, :ORDPG, :EMPRESA, :PKEMP, :NEMPG, :NUMSUB, '1', :CONTA, :CHEQN, :DTPAG, :VAPAG);
    INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, CHEQORD)
    VALUES (14200 + :N, :CONTA, :DTPAG, 'PAGAMENTO OP ' || :ORDPG || ' - EMPENHO ' || TRIM(:NEMPG), 0, :VAPAG, :ORDPG);
  END
END^
SET TERM ; ^
