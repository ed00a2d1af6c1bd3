-- Indexes that keep the export linear in the data, as a database in use
-- should have them.
--
-- The payments and withholdings files read the withholdings by commitment
-- and settlement: without these each file reads every revenue entry and
-- every settlement discount once per payment row.
CREATE INDEX IX_RECEIT_PKEMP ON RECEIT (PKEMP, NUMSUB);
CREATE INDEX IX_DESCSUB_PKEMP ON DESCSUB (PKEMP, NUMSUB, FICHA);
-- The supplier file looks the month's journal rows up by supplier: with the
-- supplier and the date in one index each supplier reads its own rows of the
-- month, instead of the whole month's rows once per supplier.
CREATE INDEX IX_CONDIA_TCE_FORN_DATAE ON CONDIA_TCE (FORN_IDENT, DATAE);
