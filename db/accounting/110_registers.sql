-- What the registers of political agents, managers and spending authorizers
-- read beyond the core tables: the power of each budget unit (the first two
-- digits of its code; 99 marks units that are not budget units).

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'TABUNIDADE' AND TRIM(RDB$FIELD_NAME) = 'PODER')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TABUNIDADE ADD PODER VARCHAR(2)';
END^

SET TERM ; ^

-- The chart account used as the general cash account.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'CADCLI' AND TRIM(RDB$FIELD_NAME) = 'KALDOCAIXA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CADCLI ADD KALDOCAIXA VARCHAR(20)';
END^

SET TERM ; ^

-- What the re-send adjustments search by: the economic category of the
-- appropriations and the unit of the budget rows.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESDIS' AND TRIM(RDB$FIELD_NAME) = 'CATEC')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESDIS ADD CATEC VARCHAR(20)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESORC' AND TRIM(RDB$FIELD_NAME) = 'CODLO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESORC ADD CODLO VARCHAR(20)';
END^

SET TERM ; ^
