-- The journals of the demo year, posted from the registers as the
-- accounting module's routine entries post them, so that they agree with the
-- registers by construction:
--   CONDIA, the journal the monthly annexes and the pension fund's report
--   read: every register's events of the year, each on its own date (the
--   cash book, the revenue collected, the commitments made, annulled and
--   reinforced, the payments, the extra-budget receipts and payments and the
--   transfers between the entities), so that the books agree in every month
--   and over any period;
--   CONDIA_TCE, the court's journal, of every month the court is sent:
--   each entity's opening entries of the year, with what it brought from the
--   year before, its opening entry of each later month, and each month's
--   routine entries of the revenue collected (6212) and of the commitments
--   made (52292), with the monthly trial balances of the twelve months.
-- The year is the client record's (MEXER): the demo's previous-year database
-- is posted by this same script.
--
-- CONDIA keeps three systems, each balanced by itself, every entry balanced
-- per entity and day, and every account in the chart below on the side its
-- nature (D_C) gives:
--   2 financial, read by annex I: 21 budget expense, 22 budget revenue,
--     23 and 24 extra-budget payments and receipts, 25 the cash;
--   3 patrimonial, read by annexes IV and XVII (the extra-budget accounts
--     321 and 322) and by the pension fund's report: 31 the cash, on each
--     bank account's own account, 32 what is owed, 391101 the net assets
--     (its credit balance the "ATIVO REAL LÍQUIDO");
--   4 the patrimonial variations of the pension fund's report, its debit
--     column (41, what increases the net assets: revenue, transfers
--     received, payables cancelled) against its credit column (42, what
--     decreases them: expense, transfers given, deductions), balanced by
--     491101, whose credit balance is the period's surplus.
-- The cash book is the one record of the money: every receipt and payment
-- of the registers is one of its entries, so the cash posted from it
-- answers for the other side of each register's entry.
-- A line's ID is event * 100000000 + line * 10000000 + the register's key.

-- The chart of the journal's accounts and of the levels the pension fund's
-- report shows above them.
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('221101', 'RECEITA TRIBUTÁRIA', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('221102', 'RECEITA DE CONTRIBUIÇÕES', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('221107', 'TRANSFERÊNCIAS CORRENTES', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('221109', 'OUTRAS RECEITAS CORRENTES', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('221901', 'DEDUÇÕES DA RECEITA', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('231101', 'RESTOS A PAGAR', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('232101', 'EMPENHOS A PAGAR', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('233101', 'CONSIGNAÇÕES', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('234101', 'TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('234102', 'TARIFAS BANCÁRIAS A REGULARIZAR', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('242101', 'EMPENHOS A PAGAR', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('243101', 'CONSIGNAÇÕES', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('244101', 'TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('251101', 'CAIXA', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('251102', 'BANCOS CONTA MOVIMENTO', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('251105', 'VINCULADO EM C/C BANCÁRIAS', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('291101', 'SALDO DO EXERCÍCIO ANTERIOR', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('310000', 'ATIVO FINANCEIRO', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('311000', 'DISPONÍVEL', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('312000', 'DISPONÍVEL VINCULADO', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('320000', 'PASSIVO FINANCEIRO', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('321110', 'RESTOS A PAGAR', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('322101', 'CONSIGNAÇÕES - INSS', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('325101', 'EMPENHOS A PAGAR', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('391101', 'ATIVO REAL LÍQUIDO', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('410000', 'VARIAÇÕES ATIVAS', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411000', 'RECEITA ORÇAMENTÁRIA', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411101', 'RECEITA TRIBUTÁRIA', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411102', 'RECEITA DE CONTRIBUIÇÕES', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411107', 'TRANSFERÊNCIAS CORRENTES', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411109', 'OUTRAS RECEITAS CORRENTES', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('412101', 'TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('413101', 'CANCELAMENTO DE RESTOS A PAGAR', 'D') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('420000', 'VARIAÇÕES PASSIVAS', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('421000', 'DESPESA ORÇAMENTÁRIA', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('422101', 'TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('423101', 'DEDUÇÕES DA RECEITA', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('424101', 'TARIFAS BANCÁRIAS', 'C') MATCHING (BALCO);
UPDATE OR INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('491101', 'RESULTADO PATRIMONIAL', 'C') MATCHING (BALCO);
-- The budget expense by function, in the financial system and among the
-- variations; the cash on each bank account's own account.
INSERT INTO CONPLA (BALCO, TITCO, D_C)
SELECT '2111' || FUNCAO, NOME, 'D' FROM TABFUNCAO
UNION ALL
SELECT '4211' || FUNCAO, NOME, 'C' FROM TABFUNCAO
UNION ALL
SELECT BALCO,
       CASE WHEN BALCO LIKE '3111%' THEN 'CAIXA' WHEN BALCO LIKE '3112%' THEN 'BANCOS CONTA MOVIMENTO'
            ELSE 'VINCULADO EM C/C BANCÁRIAS - ' || MIN(RECUR) END, 'D'
FROM DESCON GROUP BY BALCO;

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE ABRE DATE;
  DECLARE FECHA DATE;
  DECLARE MES INTEGER;
  DECLARE INICIO DATE;
  DECLARE FIM DATE;
BEGIN
  SELECT FIRST 1 CAST(MEXER || '-01-01' AS DATE), CAST(MEXER || '-12-31' AS DATE) FROM CADCLI INTO :ABRE, :FECHA;

  -- 1. The cash book, every entry of the year: money in is a debit, money
  -- out a credit, on the financial system's account of the kind of bank
  -- account (cash, movement or earmarked) and on the bank account's own.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 100000000 + L.N * 10000000 + O.REG,
         CASE WHEN L.N = 2 THEN D.BALCO WHEN D.BALCO LIKE '3111%' THEN '251101' WHEN D.BALCO LIKE '3112%' THEN '251102'
              ELSE '251105' END,
         COALESCE(O.CREDI, 0), COALESCE(O.DEBIT, 0), O.DTLAN, '01', D.EMPRESA
  FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA
  CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE) L;

  -- 2. What the earlier years left to pay, owed from the year's first day.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 200000000 + 10000000 + P.PKEMP, '321110', 0, P.VADEM, :ABRE, '01', D.EMPRESA
  FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
  WHERE D.BALCO LIKE '3211%' AND P.DATAE < :ABRE;

  -- 3. The opening of each entity's books on the year's first day: the
  -- cash brought from the year before against its balance in the financial
  -- system, and the cash less what is owed against the net assets.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 300000000 + IIF(S.SISTEMA = '2', 1, 2) * 10000000 + S.EMPRESA, IIF(S.SISTEMA = '2', '291101', '391101'),
         IIF(S.SALDO < 0, -S.SALDO, 0), IIF(S.SALDO > 0, S.SALDO, 0), :ABRE, '01', S.EMPRESA
  FROM (SELECT SUBSTRING(C.BALCO FROM 1 FOR 1) AS SISTEMA, C.EMPRESA, SUM(C.DEBIT - C.CREDI) AS SALDO
        FROM CONDIA C WHERE C.DATAE = :ABRE AND SUBSTRING(C.BALCO FROM 1 FOR 1) IN ('2', '3') GROUP BY 1, 2) S
  WHERE S.SALDO <> 0;

  -- 4. The year's budget revenue: by economic category in the financial
  -- system (the deductions a debit), the net assets, and a variation (a
  -- deduction on the credit side).
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 400000000 + L.N * 10000000 + R.ID,
         CASE L.N
           WHEN 1 THEN CASE WHEN F.CODRE LIKE '11%' THEN '221101' WHEN F.CODRE LIKE '12%' THEN '221102'
                            WHEN F.CODRE LIKE '17%' THEN '221107' WHEN F.CODRE LIKE '9%' THEN '221901'
                            ELSE '221109' END
           WHEN 2 THEN '391101'
           WHEN 3 THEN CASE WHEN F.CODRE LIKE '11%' THEN '411101' WHEN F.CODRE LIKE '12%' THEN '411102'
                            WHEN F.CODRE LIKE '17%' THEN '411107' WHEN F.CODRE LIKE '9%' THEN '423101'
                            ELSE '411109' END
           ELSE '491101' END,
         IIF(L.S * R.VAREC > 0, L.S * R.VAREC, 0), IIF(L.S * R.VAREC < 0, -L.S * R.VAREC, 0), R.DTLAN, '01', F.EMPRESA
  FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHA
  CROSS JOIN (SELECT 1 AS N, -1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, -1 FROM RDB$DATABASE
              UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 4, -1 FROM RDB$DATABASE) L
  WHERE F.EXTRA = 'N' AND R.DTLAN BETWEEN :ABRE AND :FECHA;

  -- 5. The year's budget commitments, each on its own date (an annulment
  -- reverses): the expense by function against what the commitment leaves
  -- to pay, in the financial system (242) and among the liabilities (325),
  -- and the net assets' decrease, an expense among the variations.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 500000000 + L.N * 10000000 + P.PKEMP,
         CASE L.N WHEN 1 THEN '2111' || D.FUNCAO WHEN 2 THEN '242101' WHEN 3 THEN '391101' WHEN 4 THEN '325101'
                  WHEN 5 THEN '491101' ELSE '4211' || D.FUNCAO END,
         IIF(L.S * P.VADEM > 0, L.S * P.VADEM, 0), IIF(L.S * P.VADEM < 0, -L.S * P.VADEM, 0), P.DATAE, '01',
         D.EMPRESA
  FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
  CROSS JOIN (SELECT 1 AS N, 1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, -1 FROM RDB$DATABASE
              UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 4, -1 FROM RDB$DATABASE
              UNION ALL SELECT 5, 1 FROM RDB$DATABASE UNION ALL SELECT 6, -1 FROM RDB$DATABASE) L
  WHERE D.EXTRA = 'N' AND COALESCE(D.BALCO, '') NOT LIKE '3211%' AND P.DATAE BETWEEN :ABRE AND :FECHA;

  -- 6. The year's payments of the budget commitments (a reversed payment
  -- is a credit): what was left to pay, against the cash.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 600000000 + L.N * 10000000 + V.PKEMP * 10 + V.NUMSUB, IIF(L.N = 1, '232101', '325101'),
         IIF(V.VAPAG > 0, V.VAPAG, 0), IIF(V.VAPAG < 0, -V.VAPAG, 0), V.DTPAG, '01', D.EMPRESA
  FROM VIEWVAPAG V INNER JOIN DESDIS D ON D.FICHA = V.FICHA
  CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE) L
  WHERE D.EXTRA = 'N' AND COALESCE(D.BALCO, '') NOT LIKE '3211%' AND V.DTPAG BETWEEN :ABRE AND :FECHA;

  -- 7. The year's payments of the carried-over payables (231, on the
  -- payables' account 321110) and of the other extra-budget fichas (233, on
  -- the ficha's own account), against the cash.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 700000000 + L.N * 10000000 + V.PKEMP * 10 + V.NUMSUB,
         CASE WHEN L.N = 1 AND D.BALCO LIKE '3211%' THEN '231101' WHEN L.N = 1 THEN '233101'
              WHEN D.BALCO LIKE '3211%' THEN '321110' ELSE D.BALCO END,
         IIF(V.VAPAG > 0, V.VAPAG, 0), IIF(V.VAPAG < 0, -V.VAPAG, 0), V.DTPAG, '01', D.EMPRESA
  FROM VIEWVAPAG V INNER JOIN DESDIS D ON D.FICHA = V.FICHA
  CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE) L
  WHERE (D.EXTRA = 'S' OR D.BALCO LIKE '3211%') AND V.DTPAG BETWEEN :ABRE AND :FECHA;

  -- 8. The year's cancellations of carried-over payables: no longer owed,
  -- they increase the net assets.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 800000000 + L.N * 10000000 + P.PKEMP,
         CASE L.N WHEN 1 THEN '321110' WHEN 2 THEN '391101' WHEN 3 THEN '413101' ELSE '491101' END,
         IIF(L.S > 0, -P.VADEM, 0), IIF(L.S < 0, -P.VADEM, 0), P.DATAE, '01', D.EMPRESA
  FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
  CROSS JOIN (SELECT 1 AS N, 1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, -1 FROM RDB$DATABASE
              UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 4, -1 FROM RDB$DATABASE) L
  WHERE D.BALCO LIKE '3211%' AND P.DATAE >= :ABRE AND P.VADEM < 0;

  -- 9. The year's extra-budget receipts, the consignments withheld: the
  -- cash received against what is owed on the ficha's account.
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 900000000 + L.N * 10000000 + R.ID, IIF(L.N = 1, '243101', F.BALCO),
         IIF(R.VAREC < 0, -R.VAREC, 0), IIF(R.VAREC > 0, R.VAREC, 0), R.DTLAN, '01', F.EMPRESA
  FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHA
  CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE) L
  WHERE F.EXTRA = 'S' AND R.DTLAN BETWEEN :ABRE AND :FECHA;

  -- 10. The year's transfers between the entities: given by one (234, an
  -- expense among its variations), received by the other (244, a revenue).
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 1000000000 + L.N * 10000000 + T.ID,
         CASE L.N WHEN 1 THEN '234101' WHEN 2 THEN '391101' WHEN 3 THEN '491101' WHEN 4 THEN '422101'
                  WHEN 5 THEN '244101' WHEN 6 THEN '391101' WHEN 7 THEN '412101' ELSE '491101' END,
         IIF(L.S > 0, T.VALOR, 0), IIF(L.S < 0, T.VALOR, 0), T.DTLAN, '01',
         IIF(L.N <= 4, T.ENTIDADEORIGEM, T.ENTIDADEDESTINO)
  FROM TRANSFENTIDADE T
  CROSS JOIN (SELECT 1 AS N, 1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, 1 FROM RDB$DATABASE
              UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 4, -1 FROM RDB$DATABASE
              UNION ALL SELECT 5, -1 FROM RDB$DATABASE UNION ALL SELECT 6, -1 FROM RDB$DATABASE
              UNION ALL SELECT 7, 1 FROM RDB$DATABASE UNION ALL SELECT 8, -1 FROM RDB$DATABASE) L
  WHERE T.DTLAN BETWEEN :ABRE AND :FECHA;

  -- 11. The cash-book entries no other register explains, with the
  -- counterpart the treasurer gave each: December's bank charge, refunded
  -- the next day. (A movement between two accounts of one entity, as the
  -- cash's float drawn from the bank, needs none: its two entries balance.)
  INSERT INTO CONDIA (ID, BALCO, DEBIT, CREDI, DATAE, IE, EMPRESA)
  SELECT 1100000000 + L.N * 10000000 + A.REG,
         CASE L.N WHEN 1 THEN C.FINANCEIRA WHEN 2 THEN '391101' WHEN 3 THEN C.VARIACAO ELSE '491101' END,
         IIF(L.S * A.VALOR > 0, L.S * A.VALOR, 0), IIF(L.S * A.VALOR < 0, -L.S * A.VALOR, 0), A.DTLAN, '01',
         D.EMPRESA
  FROM (SELECT REG, CONTA, DTLAN, COALESCE(CREDI, 0) - COALESCE(DEBIT, 0) AS VALOR FROM ORDCAI) A
  INNER JOIN DESCON D ON D.CONTA = A.CONTA
  INNER JOIN (SELECT 13512 AS REG, '234102' AS FINANCEIRA, '424101' AS VARIACAO FROM RDB$DATABASE
              UNION ALL SELECT 13515, '234102', '424101' FROM RDB$DATABASE) C ON C.REG = A.REG
  CROSS JOIN (SELECT 1 AS N, -1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, -1 FROM RDB$DATABASE
              UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 4, -1 FROM RDB$DATABASE) L;

  -- Each line titled as the chart titles its account.
  UPDATE CONDIA C SET TITCO = (SELECT CAST(SUBSTRING(P.TITCO FROM 1 FOR 50) AS VARCHAR(50)) FROM CONPLA P
                               WHERE P.BALCO = C.BALCO)
  WHERE C.TITCO IS NULL;

  -- The court's journal (CONDIA_TCE), month by month as the court is sent
  -- it. On the year's first day each entity's opening entries (kind 1): the
  -- cash each bank account brought from the year before (its cash-book
  -- entries of that day), on its account of the court's chart, against the
  -- surplus of earlier years; what the earlier years left to pay (the
  -- carried-over fichas of the payables as the year opened, before any
  -- movement of its first day: the procedure's state at the end of the day
  -- before) on the control accounts of the
  -- payables not processed and processed, inscribed against to pay, the
  -- processed part owed to its suppliers too. An entity that brought nothing
  -- opens with an empty entry.
  INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI)
  SELECT 9300 + ROW_NUMBER() OVER (ORDER BY A.UG, A.N), A.UG, 1, :ABRE, A.BALCO, IIF(A.VALOR > 0, A.VALOR, 0),
         IIF(A.VALOR < 0, -A.VALOR, 0)
  FROM (SELECT C.EMPRESA AS UG, IIF(L.N = 1, 1, 2) AS N, IIF(L.N = 1, C.BALCO_TCE, '237110200') AS BALCO,
               L.S * SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)) AS VALOR
        FROM ORDCAI O INNER JOIN DESCON C ON C.CONTA = O.CONTA
        CROSS JOIN (SELECT 1 AS N, 1 AS S FROM RDB$DATABASE UNION ALL SELECT 2, -1 FROM RDB$DATABASE) L
        WHERE O.DTLAN = :ABRE
        GROUP BY 1, 2, 3, L.S
        UNION ALL
        SELECT D.EMPRESA, 2 + L.N, L.BALCO, L.S * SUM(IIF(L.PROCESSADO = 1, P.PROCESSADO, P.NPROCESSADO))
        FROM CALCULA_APAGAR(DATEADD(-1 DAY TO :ABRE)) P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
        CROSS JOIN (SELECT 1 AS N, '531200000' AS BALCO, 0 AS PROCESSADO, 1 AS S FROM RDB$DATABASE
                    UNION ALL SELECT 2, '631100000', 0, -1 FROM RDB$DATABASE
                    UNION ALL SELECT 3, '532200000', 1, 1 FROM RDB$DATABASE
                    UNION ALL SELECT 4, '632100000', 1, -1 FROM RDB$DATABASE
                    UNION ALL SELECT 5, '237110200', 1, 1 FROM RDB$DATABASE
                    UNION ALL SELECT 6, '213110101', 1, -1 FROM RDB$DATABASE) L
        WHERE D.BALCO LIKE '3211%'
        GROUP BY 1, 2, 3, L.S) A
  WHERE A.VALOR <> 0;
  INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI)
  SELECT 9390 + E.EMPRESA, E.EMPRESA, 1, :ABRE, '111110101', 0, 0 FROM TABEMPRESA E
  WHERE NOT EXISTS (SELECT 1 FROM CONDIA_TCE T WHERE T.UG = E.EMPRESA AND T.IE = 1 AND T.DATAE = :ABRE);

  -- Month by month: each entity's opening entry of the month (kind 1, empty:
  -- the year's opening is January's, and an entity whose month was opened
  -- with its registers keeps its own); the routine entries (kind 5) of each
  -- entity that collected or committed in the month, equal to its registers,
  -- on the month's last day: the revenue collected, realized (6212) against
  -- what was to be realized (6211), and the commitments made (52292) against
  -- those to be settled (62292); then the month's trial balance, as the
  -- journal's recalculation leaves it: each entity's accounts with their
  -- balance before the month (with the year's opening entries), the month's
  -- debits and credits and the balance at its end, debit balances positive.
  -- A line's ID is 10000000 + month * 100000 + line * 10000 + the entity.
  MES = 1;
  WHILE (MES <= 12) DO
  BEGIN
    INICIO = DATEADD(MES - 1 MONTH TO ABRE);
    FIM = DATEADD(-1 DAY TO DATEADD(1 MONTH TO INICIO));

    INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI)
    SELECT 10000000 + :MES * 100000 + E.EMPRESA, E.EMPRESA, 1, :INICIO, '111110101', 0, 0 FROM TABEMPRESA E
    WHERE :MES > 1
      AND NOT EXISTS (SELECT 1 FROM CONDIA_TCE T WHERE T.UG = E.EMPRESA AND T.IE BETWEEN 1 AND 4
                                                   AND T.DATAE BETWEEN :INICIO AND :FIM);

    INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI)
    SELECT 10000000 + :MES * 100000 + L.N * 10000 + F.EMPRESA, F.EMPRESA, 5, :FIM, L.BALCO,
           IIF(L.N = 2, SUM(R.VAREC), 0), IIF(L.N = 1, SUM(R.VAREC), 0)
    FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHA
    CROSS JOIN (SELECT 1 AS N, '621200000' AS BALCO FROM RDB$DATABASE
                UNION ALL SELECT 2, '621100000' FROM RDB$DATABASE) L
    WHERE F.EXTRA = 'N' AND R.DTLAN BETWEEN :INICIO AND :FIM
    GROUP BY F.EMPRESA, L.N, L.BALCO;
    INSERT INTO CONDIA_TCE (ID, UG, IE, DATAE, BALCO, DEBIT, CREDI)
    SELECT 10000000 + :MES * 100000 + L.N * 10000 + D.EMPRESA, D.EMPRESA, 5, :FIM, L.BALCO,
           IIF(L.N = 3, SUM(P.VADEM), 0), IIF(L.N = 4, SUM(P.VADEM), 0)
    FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
    CROSS JOIN (SELECT 3 AS N, '522920101' AS BALCO FROM RDB$DATABASE
                UNION ALL SELECT 4, '622920101' FROM RDB$DATABASE) L
    WHERE D.EXTRA = 'N' AND P.DATAE BETWEEN :INICIO AND :FIM
    GROUP BY D.EMPRESA, L.N, L.BALCO;

    INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL)
    SELECT T.UG, LPAD(:MES, 2, '0'), T.BALCO,
           SUM(IIF(T.DATAE < :INICIO OR (T.IE = 1 AND T.DATAE = :ABRE), COALESCE(T.DEBIT, 0) - COALESCE(T.CREDI, 0), 0)),
           SUM(IIF(T.DATAE < :INICIO OR (T.IE = 1 AND T.DATAE = :ABRE), 0, COALESCE(T.DEBIT, 0))),
           SUM(IIF(T.DATAE < :INICIO OR (T.IE = 1 AND T.DATAE = :ABRE), 0, COALESCE(T.CREDI, 0))),
           SUM(COALESCE(T.DEBIT, 0) - COALESCE(T.CREDI, 0))
    FROM CONDIA_TCE T
    WHERE T.DATAE <= :FIM
    GROUP BY T.UG, T.BALCO;

    MES = MES + 1;
  END
END^
SET TERM ; ^
