-- What the files of carried-over payables and of reversed payments and
-- settlements read: the commitment's previous-year classification, its
-- licitation and reversal links, the sub-commitments that settle it, the
-- supplier's tax number, the actions with their type and the revenue code of
-- a withholding.
--
-- The expense files of the year read many of the same columns and may add
-- them in a script of their own, so every column, table and view here is
-- created only when the database does not have it yet.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE T VARCHAR(31);
  DECLARE C VARCHAR(31);
  DECLARE D VARCHAR(60);
BEGIN
  FOR SELECT T, C, D FROM (
        SELECT CAST('DESPES' AS VARCHAR(31)) AS T, CAST('PKEMPA' AS VARCHAR(31)) AS C,
               CAST('INTEGER' AS VARCHAR(60)) AS D FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'DTLIQ', 'DATE' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'PRODU', 'VARCHAR(2000)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'CFPRO_ANT', 'VARCHAR(20)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'CATEC_ANT', 'VARCHAR(20)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'LICIT', 'VARCHAR(60)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'PROCLIC', 'VARCHAR(20)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'TPEM', 'VARCHAR(2)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'REFORCO', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'DOCUM', 'VARCHAR(20)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'NUMSUBA', 'INTEGER' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'DOC', 'VARCHAR(20)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'DATAE', 'DATE' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'VADEM', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'PRODU', 'VARCHAR(2000)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESFOR', 'INSMF', 'VARCHAR(18)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESDIS', 'VINGRUPO', 'VARCHAR(3)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESDIS', 'VINCODIGO', 'VARCHAR(10)' FROM RDB$DATABASE
        UNION ALL SELECT 'RATEIO_PAGAMENTO', 'DESCO', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'RATEIO_PAGAMENTO', 'ANULA', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'RECEIT', 'PKEMP', 'INTEGER' FROM RDB$DATABASE
        UNION ALL SELECT 'RECDIS', 'CODRE', 'VARCHAR(20)' FROM RDB$DATABASE
      ) INTO :T, :C, :D
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F
                    WHERE F.RDB$RELATION_NAME = :T AND F.RDB$FIELD_NAME = :C)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || T || ' ADD ' || C || ' ' || D;

  -- Actions (projects and activities) with their type: "1" project,
  -- "2" activity, 3 and 4 special operations.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TABPROJATIV')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TABPROJATIV (
        PROJATIV VARCHAR(10) NOT NULL PRIMARY KEY,
        NOME     VARCHAR(100),
        TIPO     CHAR(1))';
END^

-- Settlements, as the expense balance counts them: a commitment with a
-- settlement date of its own (DTLIQ) is settled on itself, by its committed
-- amount, as settlement 0; any other is settled by its sub-commitments,
-- never both. A reversal is a sub-commitment with a negative amount whose
-- NUMSUBA names the settlement it reverses.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VIEWLIQ')) THEN
    EXECUTE STATEMENT 'CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU) AS
        SELECT P.PKEMP, 0, CAST(NULL AS INTEGER), P.DTLIQ, P.VADEM, P.PRODU
        FROM DESPES P
        WHERE P.DTLIQ IS NOT NULL
        UNION ALL
        SELECT S.PKEMP, S.NUMSUB, S.NUMSUBA, S.DATAE, S.VADEM, S.PRODU
        FROM DESSUB S
        WHERE NOT EXISTS (SELECT 1 FROM DESPES P WHERE P.PKEMP = S.PKEMP AND P.DTLIQ IS NOT NULL)';
END^

SET TERM ; ^
