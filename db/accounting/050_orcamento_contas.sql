-- What the court export's budget, planning, account, revenue and
-- budget-update files read: the plan and budget laws, programmes and actions,
-- the allocation columns of the expense fichas, the budget changes and their
-- decrees, the revenue codes with their deductions and the court's chart of
-- accounts; and the revenue levels per ficha.
--
-- Columns of tables that other parts of the schema create are added only when
-- missing, so the order in which the scripts of the export's file groups add
-- them does not matter.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE PROCEDURE ADD_COLUMN (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
  END
BEGIN
  EXECUTE PROCEDURE ADD_COLUMN ('TABUNIDADE', 'DT_INSERIR', 'DATE');

  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'FUNCAO', 'VARCHAR(2)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'SUBFUNCAO', 'VARCHAR(3)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'PROGRAMA', 'VARCHAR(4)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'PROJATIV', 'VARCHAR(6)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'CATEGORIA', 'VARCHAR(1)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'GRUPO', 'VARCHAR(1)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'MODALIDADE', 'VARCHAR(2)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'ELEMENTO', 'VARCHAR(2)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'VINGRUPO', 'VARCHAR(3)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'VINCODIGO', 'VARCHAR(3)');
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'DOTAC', 'NUMERIC(15,2)');
  -- Credit type of the line: 'OR' ordinary, 'ES' special, 'EX' extraordinary.
  EXECUTE PROCEDURE ADD_COLUMN ('DESDIS', 'CREDITO', 'VARCHAR(2)');

  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'CODRE', 'VARCHAR(20)');
  -- The ficha's initial revenue estimate.
  EXECUTE PROCEDURE ADD_COLUMN ('RECDIS', 'ORCAD', 'NUMERIC(15,2)');

  EXECUTE PROCEDURE ADD_COLUMN ('RECTAB', 'NOMRE', 'VARCHAR(120)');
  -- 'S' for a synthetic (grouping) code, 'A' for one that takes entries.
  EXECUTE PROCEDURE ADD_COLUMN ('RECTAB', 'TIPO', 'CHAR(1)');
END^

SET TERM ; ^

-- The plan (PPA), guidelines (LDO) laws; TIPO_LANC 'NV' is the law in force.
CREATE TABLE PPA_CADASTRO (
    ID        INTEGER NOT NULL PRIMARY KEY,
    MODULO    VARCHAR(3),
    TIPO_LANC VARCHAR(2),
    LEI       VARCHAR(20),
    DTAPROV   DATE
);

-- Budget parameters of the year: the budget law's number.
CREATE TABLE PARAMORC (
    LEI VARCHAR(20)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA   VARCHAR(4) NOT NULL PRIMARY KEY,
    NOME       VARCHAR(120),
    DT_INSERIR DATE
);

-- The programmes as the plan module keeps them, with their objectives.
CREATE TABLE PPATABPROGRAMAS (
    PROGRAMA  VARCHAR(4) NOT NULL PRIMARY KEY,
    OBJETIVOS VARCHAR(2000)
);

-- Projects and activities; TIPO '1' project, '2' activity, '3' and '4'
-- special operations.
CREATE TABLE TABPROJATIV (
    PROJATIV   VARCHAR(6) NOT NULL PRIMARY KEY,
    NOME       VARCHAR(120),
    TIPO       CHAR(1),
    DT_INSERIR DATE
);

-- The expense budget per action.
CREATE TABLE DESORC (
    ID       INTEGER NOT NULL PRIMARY KEY,
    PROJATIV VARCHAR(6),
    VALOR    NUMERIC(15,2)
);

-- Decrees that change the budget, with the law that authorises them.
CREATE TABLE CADDECRETO (
    DECRETO VARCHAR(20) NOT NULL PRIMARY KEY,
    LEI     VARCHAR(20),
    DTLAN   DATE
);

-- Budget changes per ficha. IE: 1 supplementary credit, 2 special credit,
-- 3 extraordinary credit, 4 reduction, 5 transfer, 8 and 9 other changes.
CREATE TABLE DESALD (
    ID      INTEGER NOT NULL PRIMARY KEY,
    FICHA   INTEGER,
    DECRETO VARCHAR(20),
    IE      VARCHAR(2),
    DTLAN   DATE,
    VALOR   NUMERIC(15,2)
);

-- Deductions from revenue per ficha, with the court code of each.
CREATE TABLE RECORC_DEDUCOES (
    ID        INTEGER NOT NULL PRIMARY KEY,
    FICHA     INTEGER,
    CODRE     VARCHAR(20),
    CODRE_REF VARCHAR(20),
    COD_TCE   VARCHAR(20),
    VALOR     NUMERIC(15,2)
);

-- The court's chart of accounts. D_C: balance nature; TIPO 'A' analytic;
-- GRUPO 'O' budget, 'C' control, 'P' equity; FUNCAO the account's function.
CREATE TABLE CONPLA_TCE (
    BALCO     VARCHAR(20) NOT NULL PRIMARY KEY,
    TITCO     VARCHAR(200),
    D_C       CHAR(1),
    TIPO      CHAR(1),
    FUNCAO    VARCHAR(1000),
    GRUPO     CHAR(1),
    ESPECIFIC VARCHAR(10)
);

SET TERM ^ ;

-- One row per revenue ficha between two dates: its code at each level of the
-- revenue classification (N1 category, N2 origin, N3 species, N4 rubric or
-- first breakdown, N5 paragraph, N6 sub-item, N7 the ficha's own code), each
-- with its name from RECTAB; the initial and current estimates and what was
-- collected in the period (MES) and from the start of the year up to the end
-- date (ATUAL).
--
-- The levels are read from the code's digits, whatever its shape: the
-- current classification "0000.00.0.0.00.00" and its shorter forms, the
-- earlier one "0000.00.00.00" and its shorter forms, or digits without dots.
-- Levels 1 to 4 are the first four digits one by one and level 5 the next
-- two, the same in every shape; level 6 is the next digit in the current
-- shape and the next two in the earlier one. So that a level of two fichas
-- written in different shapes is one line of the annexes, levels 1 to 5 are
-- written "0000.00.0.0.0" with the digits below them as zeros, and level 6
-- "0000.00.0.0.0" or "0000.00.00.00" by its shape. A level exists where the
-- digits it adds are not all zero and the code goes on below it with digits
-- other than zero; where the code ends at a level, the ficha's own code (N7)
-- stands for it, so no level is printed twice. Level 6 is never empty for a
-- ficha with a code: it is the ficha's own code when no sub-item stands
-- between them (so the budget layout file, which lists the fichas by their
-- level-6 code, lists every ficha).
-- The levels are those of the revenue budget: a ficha flagged extra-budget
-- (EXTRA 'S') is left out, whatever its code, for its code is an account of
-- the extra-budget movements (a consignment's begins with 2, as capital
-- revenue does) and the budget annexes and files read this procedure.
CREATE PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (FICHA INTEGER, EMPRESA INTEGER,
         N1 VARCHAR(20), NOME1 VARCHAR(120), N2 VARCHAR(20), NOME2 VARCHAR(120),
         N3 VARCHAR(20), NOME3 VARCHAR(120), N4 VARCHAR(20), NOME4 VARCHAR(120),
         N5 VARCHAR(20), NOME5 VARCHAR(120), N6 VARCHAR(20), NOME6 VARCHAR(120),
         N7 VARCHAR(20), NOME7 VARCHAR(120),
         ORCADA_INICIAL NUMERIC(15,2), ORCADA_ATUAL NUMERIC(15,2),
         MES NUMERIC(15,2), ATUAL NUMERIC(15,2))
AS
  DECLARE VARIABLE CODRE VARCHAR(20);
  DECLARE VARIABLE DIGITOS VARCHAR(20);
  DECLARE VARIABLE TOTAL INTEGER;
  DECLARE VARIABLE PONTO1 INTEGER;
  DECLARE VARIABLE PONTO2 INTEGER;
  DECLARE VARIABLE PONTO3 INTEGER;
  DECLARE VARIABLE TAM6 INTEGER;
  DECLARE VARIABLE NIVEL INTEGER;
  DECLARE VARIABLE TAM INTEGER;
  DECLARE VARIABLE ANTERIOR INTEGER;
  DECLARE VARIABLE PREFIXO VARCHAR(20);
  DECLARE VARIABLE CODIGO VARCHAR(20);
  DECLARE VARIABLE NOME VARCHAR(120);
BEGIN
  FOR SELECT R.FICHA, R.EMPRESA, TRIM(COALESCE(R.CODRE, '')), COALESCE(R.ORCAD, 0)
      FROM RECDIS R
      WHERE COALESCE(R.EXTRA, '') <> 'S'
      INTO :FICHA, :EMPRESA, :CODRE, :ORCADA_INICIAL
  DO
  BEGIN
    ORCADA_ATUAL = ORCADA_INICIAL;
    SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E
      WHERE E.FICHA = :FICHA AND E.DTLAN BETWEEN :DTINI AND :DTFIM INTO :MES;
    SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E
      WHERE E.FICHA = :FICHA AND E.DTLAN >= CAST(EXTRACT(YEAR FROM :DTFIM) || '-01-01' AS DATE)
        AND E.DTLAN <= :DTFIM INTO :ATUAL;

    N1 = NULL; N2 = NULL; N3 = NULL; N4 = NULL; N5 = NULL; N6 = NULL; N7 = NULL;
    NOME1 = NULL; NOME2 = NULL; NOME3 = NULL; NOME4 = NULL; NOME5 = NULL; NOME6 = NULL; NOME7 = NULL;
    IF (CODRE <> '') THEN
    BEGIN
      DIGITOS = REPLACE(CODRE, '.', '');
      TOTAL = CHAR_LENGTH(DIGITOS);
      -- The shape: the third group of "0000.00." has one digit in the
      -- current classification and two in the earlier one.
      TAM6 = TOTAL;
      PONTO1 = POSITION('.' IN CODRE);
      PONTO2 = 0;
      IF (PONTO1 > 0) THEN PONTO2 = POSITION('.', CODRE, PONTO1 + 1);
      IF (PONTO1 = 5 AND PONTO2 = 8) THEN
      BEGIN
        PONTO3 = POSITION('.', CODRE, PONTO2 + 1);
        IF (PONTO3 = 0) THEN PONTO3 = CHAR_LENGTH(CODRE) + 1;
        IF (PONTO3 - PONTO2 - 1 = 1) THEN TAM6 = 7;
        IF (PONTO3 - PONTO2 - 1 = 2) THEN TAM6 = 8;
      END

      NIVEL = 1;
      ANTERIOR = 0;
      WHILE (NIVEL <= 6) DO
      BEGIN
        TAM = DECODE(NIVEL, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, TAM6);
        CODIGO = NULL;
        IF (TAM > ANTERIOR AND TAM < TOTAL AND
            REPLACE(SUBSTRING(DIGITOS FROM ANTERIOR + 1 FOR TAM - ANTERIOR), '0', '') <> '' AND
            REPLACE(SUBSTRING(DIGITOS FROM TAM + 1), '0', '') <> '') THEN
        BEGIN
          PREFIXO = RPAD(SUBSTRING(DIGITOS FROM 1 FOR TAM), 8, '0');
          CODIGO = SUBSTRING(PREFIXO FROM 1 FOR 4) || '.' || SUBSTRING(PREFIXO FROM 5 FOR 2) || '.';
          IF (NIVEL < 6) THEN
            CODIGO = CODIGO || '0.0.0';
          ELSE IF (TAM = 7) THEN
            CODIGO = CODIGO || SUBSTRING(PREFIXO FROM 7 FOR 1) || '.0.0';
          ELSE
            CODIGO = CODIGO || SUBSTRING(PREFIXO FROM 7 FOR 2) || '.00';
        END
        ELSE IF (NIVEL = 6) THEN
          CODIGO = CODRE;
        IF (CODIGO IS NOT NULL) THEN
        BEGIN
          NOME = NULL;
          SELECT FIRST 1 T.NOMRE FROM RECTAB T WHERE T.CODRE = :CODIGO INTO :NOME;
          IF (NIVEL = 1) THEN BEGIN N1 = CODIGO; NOME1 = NOME; END
          IF (NIVEL = 2) THEN BEGIN N2 = CODIGO; NOME2 = NOME; END
          IF (NIVEL = 3) THEN BEGIN N3 = CODIGO; NOME3 = NOME; END
          IF (NIVEL = 4) THEN BEGIN N4 = CODIGO; NOME4 = NOME; END
          IF (NIVEL = 5) THEN BEGIN N5 = CODIGO; NOME5 = NOME; END
          IF (NIVEL = 6) THEN BEGIN N6 = CODIGO; NOME6 = NOME; END
        END
        IF (TAM > ANTERIOR) THEN ANTERIOR = TAM;
        NIVEL = NIVEL + 1;
      END
      N7 = CODRE;
      SELECT FIRST 1 T.NOMRE FROM RECTAB T WHERE T.CODRE = :CODRE INTO :NOME7;
    END
    SUSPEND;
  END
END^

SET TERM ; ^
