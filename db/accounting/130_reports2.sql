-- What the pension-fund reports, the cash and payment annexes and the credit
-- types annex read: the kind of each ficha ('PR' the pension fund's), the
-- chart of accounts, and the annulled part of a commitment.
--
-- Other parts of the accounting product define the same objects, so each is
-- created only when the database does not have it yet.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE PROCEDURE ADD_COLUMN (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
  END
BEGIN
  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'TIPO', 'VARCHAR(2)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'TIPO', 'VARCHAR(2)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESPES', 'ANULA', 'NUMERIC(15,2)');

  -- The chart of accounts: six-digit codes, the levels ending in zeros.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CONPLA')) THEN
    EXECUTE STATEMENT 'CREATE TABLE CONPLA (
        BALCO VARCHAR(20) NOT NULL PRIMARY KEY,
        TITCO VARCHAR(60))';
END^

SET TERM ; ^

SET TERM ^ ;

-- The annulled part of a liquidation, and the liquidations' view carrying it
-- (a commitment settled on itself has nothing annulled of its own). A view
-- made before it knew the settlements on the commitment itself is corrected.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESSUB' AND TRIM(RDB$FIELD_NAME) = 'ANULA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESSUB ADD ANULA NUMERIC(15,2)';
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'VIEWLIQ' AND TRIM(RDB$FIELD_NAME) = 'ANULA')
      OR NOT EXISTS (SELECT 1 FROM RDB$RELATIONS
                     WHERE RDB$RELATION_NAME = 'VIEWLIQ' AND RDB$VIEW_SOURCE CONTAINING 'DTLIQ')) THEN
    EXECUTE STATEMENT 'CREATE OR ALTER VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, ANULA) AS
        SELECT P.PKEMP, 0, CAST(NULL AS INTEGER), P.DTLIQ, P.VADEM, P.PRODU, CAST(NULL AS NUMERIC(15,2))
        FROM DESPES P
        WHERE P.DTLIQ IS NOT NULL
        UNION ALL
        SELECT S.PKEMP, S.NUMSUB, S.NUMSUBA, S.DATAE, S.VADEM, S.PRODU, S.ANULA
        FROM DESSUB S
        WHERE NOT EXISTS (SELECT 1 FROM DESPES P WHERE P.PKEMP = S.PKEMP AND P.DTLIQ IS NOT NULL)';
END^

SET TERM ; ^

-- What the cash and payment annexes read: the receipt orders, the object and
-- creditor of a payment order, a commitment's due date and process, and the
-- payments of a period per payment order.
SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE PROCEDURE ADD_COLUMN (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
  END
BEGIN
  EXECUTE PROCEDURE ADD_COLUMN ('ORDPAG', 'CODIF', 'INTEGER');
  EXECUTE PROCEDURE ADD_COLUMN ('ORDPAG', 'PRODU', 'VARCHAR(250)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESPES', 'VENCI', 'DATE');
  EXECUTE PROCEDURE ADD_COLUMN ('DESPES', 'PROC', 'VARCHAR(20)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESPES', 'DOCUM', 'VARCHAR(20)');

  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ORDCRE')) THEN
    EXECUTE STATEMENT 'CREATE TABLE ORDCRE (
        ORDCRE  INTEGER NOT NULL PRIMARY KEY,
        EMPRESA INTEGER,
        DTLAN   DATE,
        NOME    VARCHAR(100),
        VALOR   NUMERIC(15,2))';

  -- One row per payment of a payment order between the two dates: the
  -- order's apportionment over commitments and sub-commitments.
  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'VIEWVAPAG_ORDPG')) THEN
    EXECUTE STATEMENT 'CREATE PROCEDURE VIEWVAPAG_ORDPG (DTINI DATE, DTFIM DATE)
      RETURNS (ORDPG INTEGER, PKEMP INTEGER, NEMPG VARCHAR(10), NUMSUB INTEGER, FICHA INTEGER,
               CODIF INTEGER, DTPAG DATE, VAPAG NUMERIC(15,2))
      AS
      BEGIN
        FOR SELECT R.ORDPG, R.PKEMP, D.NEMPG, R.NUMSUB, D.FICHA, D.CODIF, R.DTLAN, SUM(COALESCE(R.VALOR, 0))
            FROM RATEIO_PAGAMENTO R INNER JOIN DESPES D ON D.PKEMP = R.PKEMP
            WHERE R.DTLAN >= :DTINI AND R.DTLAN <= :DTFIM
            GROUP BY R.ORDPG, R.PKEMP, D.NEMPG, R.NUMSUB, D.FICHA, D.CODIF, R.DTLAN
            INTO :ORDPG, :PKEMP, :NEMPG, :NUMSUB, :FICHA, :CODIF, :DTPAG, :VAPAG
        DO SUSPEND;
      END';
END^

SET TERM ; ^

-- What the carried-over payables annexes and files read: whether a ficha's
-- payables are processed, the subfunctions, the commitments payable at a
-- date and the carried-over commitments' payments and cancellations of the
-- year.
--
-- A commitment is a DESPES row that names no other (PKEMPA null); a row that
-- names one in PKEMPA adjusts it: a cancellation (negative) or a
-- reinforcement. A commitment dated before the working year (CADCLI.MEXER;
-- the year of the date asked when the client record names none) is carried
-- over. Payments are those of its sub-commitments and on itself, as
-- VIEWVAPAG gives them. A date passed to these procedures is the END of
-- that day: everything dated up to and including it counts. A caller that
-- means the start of a day (the payables open as a month or year opens,
-- before any movement of its first day) passes the day before.
-- Each commitment's rows are found by its key alone, the dates kept out of
-- the index (+0): a range of a date index would read the year's rows up to
-- the date again for every commitment.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESDIS' AND TRIM(RDB$FIELD_NAME) = 'RPROC')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESDIS ADD RPROC CHAR(1)';

  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TABSUBFUNCAO')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TABSUBFUNCAO (
        SUBFUNCAO VARCHAR(3) NOT NULL PRIMARY KEY,
        NOME      VARCHAR(60))';
END^

-- The commitments payable at the end of a date (a caller wanting the start
-- of a month passes the day before its first), of any ficha: the year's
-- commitments dated up to it and every carried-over one (also for a date
-- before the working year). VADEM is what is still to pay: the commitment
-- with its cancellations and reinforcements less every payment.
-- PROCESSADO is the part of it that is settled and unpaid, or all of it on a
-- ficha of processed payables (RPROC 'S'); NPROCESSADO is the rest. A
-- commitment with nothing left to pay gives no row. Payments and
-- settlements are counted as VIEWVAPAG and VIEWLIQ count them (a commitment
-- with a settlement date of its own is settled on itself, by its own amount,
-- never by its sub-commitments), read from the commitment's row and its
-- sub-commitments at once: every export run reads this for every commitment
-- of the year several times.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'CALCULA_APAGAR')) THEN
    EXECUTE STATEMENT 'CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
      RETURNS (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, VADEM NUMERIC(15,2),
               PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2))
      AS
        DECLARE VARIABLE MEXER VARCHAR(4);
        DECLARE VARIABLE ANO DATE;
        DECLARE VARIABLE RPROC CHAR(1);
        DECLARE VARIABLE PROPRIO NUMERIC(15,2);
        DECLARE VARIABLE DTLIQ DATE;
        DECLARE VARIABLE SUBEM INTEGER;
        DECLARE VARIABLE DTPAG DATE;
        DECLARE VARIABLE VAPAG NUMERIC(15,2);
        DECLARE VARIABLE PAGO NUMERIC(15,2);
        DECLARE VARIABLE LIQUIDADO NUMERIC(15,2);
      BEGIN
        SELECT FIRST 1 TRIM(C.MEXER) FROM CADCLI C INTO :MEXER;
        IF (MEXER SIMILAR TO ''[0-9]{4}'') THEN
          ANO = CAST(MEXER || ''-01-01'' AS DATE);
        ELSE
          ANO = DATEADD(-EXTRACT(YEARDAY FROM :DATA) DAY TO :DATA);
        FOR SELECT P.FICHA, P.PKEMP, P.CODIF, COALESCE(P.VADEM, 0), P.DTLIQ, P.SUBEM, P.DTPAG, P.VAPAG, D.RPROC
            FROM DESPES P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA
            WHERE P.PKEMPA IS NULL AND (P.DATAE IS NULL OR P.DATAE <= :DATA OR P.DATAE < :ANO)
            INTO :FICHA, :PKEMP, :CODIF, :PROPRIO, :DTLIQ, :SUBEM, :DTPAG, :VAPAG, :RPROC
        DO
        BEGIN
          SELECT COALESCE(SUM(IIF(S.DTPAG + 0 <= :DATA, S.VAPAG, 0)), 0),
                 COALESCE(SUM(IIF(S.DATAE + 0 <= :DATA, S.VADEM, 0)), 0)
            FROM DESSUB S WHERE S.PKEMP = :PKEMP
            INTO :PAGO, :LIQUIDADO;
          IF (SUBEM = 0 AND DTPAG <= DATA) THEN
            PAGO = PAGO + COALESCE(VAPAG, 0);
          IF (DTLIQ IS NOT NULL) THEN
            LIQUIDADO = IIF(DTLIQ <= DATA, PROPRIO, 0);
          VADEM = PROPRIO - PAGO + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A
                                             WHERE A.PKEMPA = :PKEMP AND COALESCE(A.DATAE, :DATA) <= :DATA), 0);
          IF (VADEM > 0) THEN
          BEGIN
            PROCESSADO = VADEM;
            IF (RPROC IS DISTINCT FROM ''S'') THEN
              PROCESSADO = MINVALUE(VADEM, MAXVALUE(LIQUIDADO - PAGO, 0));
            NPROCESSADO = VADEM - PROCESSADO;
            SUSPEND;
          END
        END
      END';
END^

-- Each carried-over commitment with what was paid on it in the year up to
-- the date (VAPAG) and the reversals of those payments (VAPAGANULA,
-- negative), and its cancellations of the year up to the date (VADEMANULA,
-- negative).
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'CALCULA_SITUACAO_COM_ANULACAO')) THEN
    EXECUTE STATEMENT 'CREATE PROCEDURE CALCULA_SITUACAO_COM_ANULACAO (DATA DATE)
      RETURNS (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, VAPAG NUMERIC(15,2),
               VAPAGANULA NUMERIC(15,2), VADEMANULA NUMERIC(15,2))
      AS
        DECLARE VARIABLE MEXER VARCHAR(4);
        DECLARE VARIABLE ANO DATE;
      BEGIN
        SELECT FIRST 1 TRIM(C.MEXER) FROM CADCLI C INTO :MEXER;
        IF (MEXER SIMILAR TO ''[0-9]{4}'') THEN
          ANO = CAST(MEXER || ''-01-01'' AS DATE);
        ELSE
          ANO = DATEADD(-EXTRACT(YEARDAY FROM :DATA) DAY TO :DATA);
        FOR SELECT P.FICHA, P.PKEMP, P.CODIF,
                   COALESCE((SELECT SUM(V.VAPAG) FROM VIEWVAPAG V
                             WHERE V.PKEMP = P.PKEMP AND V.DTPAG + 0 BETWEEN :ANO AND :DATA AND V.VAPAG > 0), 0),
                   COALESCE((SELECT SUM(V.VAPAG) FROM VIEWVAPAG V
                             WHERE V.PKEMP = P.PKEMP AND V.DTPAG + 0 BETWEEN :ANO AND :DATA AND V.VAPAG < 0), 0),
                   COALESCE((SELECT SUM(A.VADEM) FROM DESPES A
                             WHERE A.PKEMPA = P.PKEMP AND A.VADEM < 0
                               AND COALESCE(A.DATAE, :ANO) BETWEEN :ANO AND :DATA), 0)
            FROM DESPES P
            WHERE P.PKEMPA IS NULL AND P.DATAE < :ANO
            INTO :FICHA, :PKEMP, :CODIF, :VAPAG, :VAPAGANULA, :VADEMANULA
        DO SUSPEND;
      END';
END^

SET TERM ; ^

-- What the regional tables read: the supplier's address complement and the
-- situation of every commitment at a date (committed, liquidated, paid).
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESFOR' AND TRIM(RDB$FIELD_NAME) = 'COMPL')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESFOR ADD COMPL VARCHAR(30)';

  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'CALCULA_SITUACAO')) THEN
    EXECUTE STATEMENT 'CREATE PROCEDURE CALCULA_SITUACAO (DATA DATE)
      RETURNS (PKEMP INTEGER, CODIF INTEGER, ELEMENTO VARCHAR(2), NUMSUB INTEGER, DATAE DATE,
               VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), VAPAG NUMERIC(15,2))
      AS
      BEGIN
        FOR SELECT P.PKEMP, P.CODIF, P.ELEMENTO, 0, P.DATAE, P.VADEM, 0, 0
            FROM DESPES P WHERE P.DATAE <= :DATA
            UNION ALL
            SELECT P.PKEMP, P.CODIF, P.ELEMENTO, L.NUMSUB, L.DATAE, 0, L.VADEM, 0
            FROM VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP WHERE L.DATAE <= :DATA
            UNION ALL
            SELECT P.PKEMP, P.CODIF, P.ELEMENTO, V.NUMSUB, V.DTPAG, 0, 0, V.VAPAG
            FROM VIEWVAPAG V INNER JOIN DESPES P ON P.PKEMP = V.PKEMP WHERE V.DTPAG <= :DATA
            INTO :PKEMP, :CODIF, :ELEMENTO, :NUMSUB, :DATAE, :VADEM, :VALIQ, :VAPAG
        DO SUSPEND;
      END';
END^

SET TERM ; ^

-- The class of a funding source, which the net current revenue report reads.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'VINCODIGO' AND TRIM(RDB$FIELD_NAME) = 'CLASSE')) THEN
    EXECUTE STATEMENT 'ALTER TABLE VINCODIGO ADD CLASSE VARCHAR(2)';
END^

SET TERM ; ^

-- The kind of a commitment ('PE' a court sentence of the period), which the
-- personnel expense report reads.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESPES' AND TRIM(RDB$FIELD_NAME) = 'TIPO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESPES ADD TIPO VARCHAR(2)';
END^

SET TERM ; ^
