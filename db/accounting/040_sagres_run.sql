-- What the court export's run and its pre-export checks read: commitments,
-- sub-commitments, payment orders and their apportionment, revenue, bank
-- accounts, the journal and the monthly trial balance. The generators add the
-- columns of their own files; the payables still open at a date
-- (CALCULA_APAGAR) come with the carried-over payables' columns, in
-- 130_reports2.sql.

ALTER TABLE CADCLI ADD FORMATO_EMP CHAR(1);
ALTER TABLE CADCLI ADD ENDERE VARCHAR(100);

ALTER TABLE DESDIS ADD CODLO VARCHAR(20);
ALTER TABLE DESDIS ADD BALCO VARCHAR(20);
ALTER TABLE DESDIS ADD EXTRA CHAR(1);

ALTER TABLE RECDIS ADD EXTRA CHAR(1);

-- Commitments.
CREATE TABLE DESPES (
    PKEMP     INTEGER NOT NULL PRIMARY KEY,
    FICHA     INTEGER,
    NEMPG     VARCHAR(10),
    DATAE     DATE,
    VADEM     NUMERIC(15,2),
    ANO_RESTO VARCHAR(4),
    CODLO_ANT VARCHAR(20),
    CODIF     INTEGER,
    VINGRUPO  VARCHAR(3),
    VINCODIGO VARCHAR(10)
);

-- Sub-commitments (instalments) and their payments.
CREATE TABLE DESSUB (
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    DTPAG  DATE,
    VAPAG  NUMERIC(15,2),
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Suppliers.
CREATE TABLE DESFOR (
    CODIF INTEGER NOT NULL PRIMARY KEY,
    NOME  VARCHAR(80)
);

-- Payment orders.
CREATE TABLE ORDPAG (
    ORDPG    INTEGER NOT NULL PRIMARY KEY,
    ORDPGSEQ INTEGER,
    EMPRESA  INTEGER,
    COMP     CHAR(1),
    DTPAG    DATE
);

-- How each payment order was spread over commitments, cheques and accounts.
-- The split rows of one payment share its ID.
CREATE TABLE RATEIO_PAGAMENTO (
    ID      INTEGER NOT NULL,
    ORDPG   INTEGER,
    EMPRESA INTEGER,
    PKEMP   INTEGER,
    NEMPG   VARCHAR(10),
    NUMSUB  INTEGER,
    ITEM    VARCHAR(5),
    CONTA   VARCHAR(30),
    CHEQN   VARCHAR(20),
    DTLAN   DATE,
    VALOR   NUMERIC(15,2)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_ID ON RATEIO_PAGAMENTO (ID);

-- The application links' sending date (the January stamping sets it).
ALTER TABLE VINCODIGO ADD DT_INSERIR DATE;

-- The chart of accounts of the accounting module.
CREATE TABLE CONPLA_VOLM (
    BALCO      VARCHAR(20) NOT NULL PRIMARY KEY,
    DT_INSERIR DATE
);

-- Revenue entries and the revenue table.
CREATE TABLE RECEIT (
    ID    INTEGER NOT NULL PRIMARY KEY,
    FICHA INTEGER,
    DTLAN DATE,
    VAREC NUMERIC(15,2)
);

CREATE TABLE RECTAB (
    CODRE        VARCHAR(20) NOT NULL PRIMARY KEY,
    CODRE_ORIGEM VARCHAR(20),
    VALIDO       CHAR(1)
);

-- The court's journal (IE: kind of entry; UG: entity) and the monthly trial
-- balance per entity.
CREATE TABLE CONDIA_TCE (
    ID    INTEGER NOT NULL PRIMARY KEY,
    UG    INTEGER,
    IE    INTEGER,
    DATAE DATE,
    BALCO VARCHAR(20),
    DEBIT NUMERIC(15,2),
    CREDI NUMERIC(15,2)
);

CREATE TABLE CONPLA_TCE_MES (
    UG    INTEGER NOT NULL,
    MES   VARCHAR(2) NOT NULL,
    BALCO VARCHAR(20) NOT NULL,
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (UG, MES, BALCO)
);
