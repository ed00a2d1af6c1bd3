-- What the register and relationship forms read and write beyond the core
-- tables. Columns of tables that other scripts create are added only when
-- missing.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE PROCEDURE ADD_COLUMN (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
  END
BEGIN
  -- The power of each budget unit (the first two digits of its code; 99
  -- marks units that are not budget units).
  EXECUTE PROCEDURE ADD_COLUMN ('TABUNIDADE', 'PODER', 'VARCHAR(2)');
  -- The chart account used as the general cash account.
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'KALDOCAIXA', 'VARCHAR(20)');
  -- What the re-send adjustments search by: the economic category of the
  -- appropriations and the unit of the budget rows.
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'CATEC', 'VARCHAR(20)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESORC', 'CODLO', 'VARCHAR(20)');
  -- The chart accounts as the re-send dates form lists them: per entity,
  -- with their title and nature.
  EXECUTE PROCEDURE ADD_COLUMN ('CONPLA_VOLM', 'EMPRESA', 'INTEGER');
  EXECUTE PROCEDURE ADD_COLUMN ('CONPLA_VOLM', 'TITCO', 'VARCHAR(50)');
  EXECUTE PROCEDURE ADD_COLUMN ('CONPLA_VOLM', 'D_C', 'CHAR(1)');
  -- The revenue ficha's account, the court account of each extra-budget
  -- line, and whether a carried-over expense ficha is of processed payables.
  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'BALCO', 'VARCHAR(20)');
  EXECUTE PROCEDURE ADD_COLUMN ('EXTRA', 'BALCO_TCE', 'VARCHAR(20)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'RPROC', 'CHAR(1)');

  -- The entity's first journal lock is a date, like the daily one: nothing
  -- reads it as a flag.
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF
              JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
              WHERE RF.RDB$RELATION_NAME = 'TABEMPRESA' AND TRIM(RF.RDB$FIELD_NAME) = 'TRAVA'
                AND F.RDB$FIELD_TYPE <> 12)) THEN
  BEGIN
    EXECUTE STATEMENT 'ALTER TABLE TABEMPRESA DROP TRAVA';
    EXECUTE STATEMENT 'ALTER TABLE TABEMPRESA ADD TRAVA DATE';
  END
END^

SET TERM ; ^
