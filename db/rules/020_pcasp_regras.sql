-- Rules of the chart of accounts per state and year: how expense and revenue
-- natures post, the accounts of accounting events and stored auxiliary files.

-- Expense natures: one row per nature (without points), state and year. The
-- rows with UF 'ZZ' are the national list, split into its parts.
CREATE TABLE TABCATEC (
    CATEC           VARCHAR(20) NOT NULL,
    UF              VARCHAR(2)  NOT NULL,
    ANO             VARCHAR(4)  NOT NULL,
    DESCRICAO       VARCHAR(250),
    TIPO            CHAR(1),
    CATEGORIA       VARCHAR(1),
    GRUPO           VARCHAR(1),
    MODALIDADE      VARCHAR(2),
    ELEMENTO        VARCHAR(2),
    DESDOBRO        VARCHAR(2),
    EMPENHO_DEBITO  VARCHAR(500),
    EMPENHO_CREDITO VARCHAR(500),
    CONTA_VARIACAO  VARCHAR(20),
    CONTA_COMPETEN  VARCHAR(20),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC, UF, ANO)
);

-- Revenue natures: one row per nature (without points), state and year.
CREATE TABLE TABRECEITA (
    CODRE           VARCHAR(20) NOT NULL,
    UF              VARCHAR(2)  NOT NULL,
    ANO             VARCHAR(4)  NOT NULL,
    FILTRO_VARIACAO VARCHAR(500),
    FILTRO_COMPETEN VARCHAR(500),
    CONTA_VARIACAO  VARCHAR(20),
    CONTA_COMPETEN  VARCHAR(20),
    CONSTRAINT PK_TABRECEITA PRIMARY KEY (CODRE, UF, ANO)
);

-- Accounting events and the accounts they debit or credit.
CREATE TABLE GRUPO (
    GRUPO  INTEGER     NOT NULL,
    CONTA  VARCHAR(20) NOT NULL,
    D_C    CHAR(1),
    EVENTO VARCHAR(20),
    ANO    VARCHAR(4),
    UF     VARCHAR(2)
);
CREATE INDEX IX_GRUPO_EVENTO ON GRUPO (EVENTO, ANO, UF);

-- Files kept in the rules database, found by their name in upper case.
CREATE TABLE ARQ_AUX (
    CODIGO  INTEGER      NOT NULL PRIMARY KEY,
    NOMEARQ VARCHAR(120) NOT NULL,
    DADOS   BLOB SUB_TYPE 0
);
