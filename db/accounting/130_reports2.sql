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

-- The annulled part of a liquidation, and the liquidations' view carrying it.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESSUB' AND TRIM(RDB$FIELD_NAME) = 'ANULA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESSUB ADD ANULA NUMERIC(15,2)';
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'VIEWLIQ' AND TRIM(RDB$FIELD_NAME) = 'ANULA')) THEN
    EXECUTE STATEMENT 'CREATE OR ALTER VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, ANULA) AS
        SELECT S.PKEMP, S.NUMSUB, S.NUMSUBA, S.DATAE, S.VADEM, S.PRODU, S.ANULA FROM DESSUB S';
END^

SET TERM ; ^
