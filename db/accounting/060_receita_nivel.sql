-- What the revenue annexes read besides the revenue levels of RECEITA_NIVEL:
-- the funding source of each revenue ficha, which annex II can filter on,
-- and the officials of the client record who sign the printed reports (the
-- accountant, the head of the executive and the treasurer, name and title).
--
-- Columns are added only when missing, as the export's scripts do, so a
-- script that adds the same column first does not break this one.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE PROCEDURE ADD_COLUMN (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
  END
BEGIN
  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'VINGRUPO', 'VARCHAR(3)');
  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'VINCODIGO', 'VARCHAR(3)');

  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'CONN', 'VARCHAR(60)');
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'CON', 'VARCHAR(60)');
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'PREN', 'VARCHAR(60)');
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'PRE', 'VARCHAR(60)');
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'TESN', 'VARCHAR(60)');
  EXECUTE PROCEDURE ADD_COLUMN ('CADCLI', 'TES', 'VARCHAR(60)');
END^

SET TERM ; ^
