-- Indexes that keep the export linear in the data, as a database in use
-- should have them.
--
-- The payments and withholdings files read the withholdings by commitment,
-- settlement and date: without these each file reads every revenue entry of
-- the month once per settlement discount. The date is in the same index so
-- that the engine does not combine it with a separate date index, which
-- reads the whole month again for every discount.
CREATE INDEX IX_RECEIT_PKEMP ON RECEIT (PKEMP, NUMSUB, FICHA, DTLAN);
CREATE INDEX IX_DESCSUB_PKEMP ON DESCSUB (PKEMP, NUMSUB, FICHA);
-- The supplier file looks the month's journal rows up by supplier: with the
-- supplier and the date in one index each supplier reads its own rows of the
-- month, instead of the whole month's rows once per supplier.
CREATE INDEX IX_CONDIA_TCE_FORN_DATAE ON CONDIA_TCE (FORN_IDENT, DATAE);
