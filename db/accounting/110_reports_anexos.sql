-- What the monthly annexes, the cover letter and the bank statement read:
-- the journal, the budget functions and economic groups, the cheques of the
-- payment orders, a commitment's own payment, the view of the payments and
-- the bank statement's selectable procedure.
--
-- Other parts of the accounting product define the same objects, so each is
-- created only when the database does not have it yet.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE T VARCHAR(31);
  DECLARE C VARCHAR(31);
  DECLARE D VARCHAR(60);
BEGIN
  FOR SELECT T, C, D FROM (
        -- A commitment without sub-commitments (SUBEM 0) is paid on itself.
        SELECT CAST('DESPES' AS VARCHAR(31)) AS T, CAST('SUBEM' AS VARCHAR(31)) AS C,
               CAST('INTEGER' AS VARCHAR(60)) AS D FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'VAPAG', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESPES', 'DTPAG', 'DATE' FROM RDB$DATABASE
        UNION ALL SELECT 'DESSUB', 'DATAE', 'DATE' FROM RDB$DATABASE
        UNION ALL SELECT 'DESDIS', 'FUNCAO', 'VARCHAR(2)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESDIS', 'GRUPO', 'VARCHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESDIS', 'EXTRA', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'RECDIS', 'EXTRA', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'RECTAB', 'NOMRE', 'VARCHAR(120)' FROM RDB$DATABASE
      ) INTO :T, :C, :D
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F
                    WHERE F.RDB$RELATION_NAME = :T AND F.RDB$FIELD_NAME = :C)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || T || ' ADD ' || C || ' ' || D;

  -- The journal: one row per entry of an account of the chart, IE the kind
  -- of entry ("36" the closing entries), debit and credit amounts.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CONDIA')) THEN
    EXECUTE STATEMENT 'CREATE TABLE CONDIA (
        ID      INTEGER NOT NULL PRIMARY KEY,
        BALCO   VARCHAR(20),
        TITCO   VARCHAR(50),
        DEBIT   NUMERIC(15,2),
        CREDI   NUMERIC(15,2),
        DATAE   DATE,
        IE      VARCHAR(2),
        EMPRESA INTEGER)';

  -- The functional classification of the expense.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TABFUNCAO')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TABFUNCAO (
        FUNCAO VARCHAR(2) NOT NULL PRIMARY KEY,
        NOME   VARCHAR(60))';

  -- The economic groups of the expense (0 is none).
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TABGRUPO')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TABGRUPO (
        GRUPO INTEGER NOT NULL PRIMARY KEY,
        NOME  VARCHAR(60))';

  -- The cheques written for payment orders; a cash movement points to its
  -- cheque through ORDCAI.CHEQORD.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHEQORD')) THEN
    EXECUTE STATEMENT 'CREATE TABLE CHEQORD (
        CHEQORD INTEGER NOT NULL PRIMARY KEY,
        CONTA   VARCHAR(12),
        CHEQN   VARCHAR(6),
        ORDPG   INTEGER,
        DTLAN   DATE,
        VALOR   NUMERIC(15,2))';
END^

-- Payments: one row per payment of a sub-commitment, and one for a
-- commitment paid on itself (SUBEM 0, its own VAPAG and DTPAG, NUMSUB 0).
-- A view made before it knew the direct payments is corrected.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS
                  WHERE RDB$RELATION_NAME = 'VIEWVAPAG' AND RDB$VIEW_SOURCE CONTAINING 'SUBEM')) THEN
    EXECUTE STATEMENT 'CREATE OR ALTER VIEW VIEWVAPAG (PKEMP, NUMSUB, FICHA, DTPAG, VAPAG) AS
        SELECT S.PKEMP, S.NUMSUB, P.FICHA, S.DTPAG, S.VAPAG
        FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP
        WHERE S.DTPAG IS NOT NULL
        UNION ALL
        SELECT P.PKEMP, 0, P.FICHA, P.DTPAG, P.VAPAG
        FROM DESPES P
        WHERE P.SUBEM = 0 AND P.DTPAG IS NOT NULL';
END^

-- The bank statement: the accounts matching the account and bank patterns,
-- in account order; for each, its balance before the period (SALDOA) and
-- every movement of the period with the running balance after it. ORDEM "V"
-- orders a day's movements by amount, anything else by cheque; FILTRO "D"
-- leaves out the cash accounts' discount entries (the receipts of the
-- withholdings, which come by credit order). TIPO_SALDO is kept for the
-- callers that pass it. The entry's history, the bank's name and the
-- account's title are given in their first 50 characters, the width the
-- statement prints, however long the entry or register holds them.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'EXTRATO')) THEN
    EXECUTE STATEMENT 'CREATE PROCEDURE EXTRATO (
        PCONTA VARCHAR(12), PBANCO VARCHAR(3), DTINI DATE, DTFIM DATE,
        TIPO_SALDO VARCHAR(1), ORDEM VARCHAR(1), FILTRO VARCHAR(1))
      RETURNS (
        NLANC INTEGER, CONTA VARCHAR(12), CHEQN VARCHAR(6), DATA DATE, HISTO VARCHAR(50),
        DEBIT NUMERIC(15,2), CREDIT NUMERIC(15,2), SALDO NUMERIC(15,2),
        ORDPG INTEGER, ORDCRE INTEGER, NTRANSF INTEGER,
        BANCO VARCHAR(3), BANCONOME VARCHAR(50), BALCO VARCHAR(6), RECUR VARCHAR(16),
        TIPO VARCHAR(2), TITCO VARCHAR(50), SALDOA NUMERIC(15,2))
      AS
      BEGIN
        FOR SELECT D.CONTA, D.BANCO, SUBSTRING(B.NOME FROM 1 FOR 50), D.BALCO, D.RECUR, D.TIPO,
                   (SELECT FIRST 1 SUBSTRING(J.TITCO FROM 1 FOR 50) FROM CONDIA J
                    WHERE J.BALCO = D.BALCO AND J.TITCO IS NOT NULL)
            FROM DESCON D LEFT JOIN BANCOS B ON B.BANCO = D.BANCO
            WHERE D.CONTA LIKE :PCONTA AND D.BANCO LIKE :PBANCO
            ORDER BY D.CONTA
            INTO :CONTA, :BANCO, :BANCONOME, :BALCO, :RECUR, :TIPO, :TITCO
        DO
        BEGIN
          SELECT COALESCE(SUM(COALESCE(O.CREDI, 0)), 0) - COALESCE(SUM(COALESCE(O.DEBIT, 0)), 0)
            FROM ORDCAI O WHERE O.CONTA = :CONTA AND O.DTLAN < :DTINI
            INTO :SALDOA;
          SALDO = SALDOA;
          FOR SELECT O.REG, O.DTLAN, SUBSTRING(O.NOME FROM 1 FOR 50), COALESCE(O.DEBIT, 0), COALESCE(O.CREDI, 0),
                     O.ORDCRE, O.NTRANSF, Q.CHEQN, Q.ORDPG
              FROM ORDCAI O LEFT JOIN CHEQORD Q ON Q.CHEQORD = O.CHEQORD
              WHERE O.CONTA = :CONTA AND O.DTLAN >= :DTINI AND O.DTLAN <= :DTFIM
                AND NOT (:FILTRO = ''D'' AND :BALCO LIKE ''3111%'' AND O.ORDCRE IS NOT NULL)
              ORDER BY O.DTLAN,
                       CASE WHEN :ORDEM = ''V'' THEN COALESCE(O.DEBIT, 0) + COALESCE(O.CREDI, 0) ELSE 0 END,
                       Q.CHEQN, O.REG
              INTO :NLANC, :DATA, :HISTO, :DEBIT, :CREDIT, :ORDCRE, :NTRANSF, :CHEQN, :ORDPG
          DO
          BEGIN
            SALDO = SALDO + CREDIT - DEBIT;
            SUSPEND;
          END
        END
      END';
END^

-- The journal is read by account code and by date, the cash movements by
-- account and date.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_CONDIA_BALCO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_CONDIA_BALCO ON CONDIA (BALCO)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_CONDIA_DATAE')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_CONDIA_DATAE ON CONDIA (DATAE)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_ORDCAI_CONTA_DTLAN')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_ORDCAI_CONTA_DTLAN ON ORDCAI (CONTA, DTLAN)';
END^

SET TERM ; ^
