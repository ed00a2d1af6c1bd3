-- Indexes that let the payments and withholdings files read the withholdings
-- by commitment and settlement: without them each file reads every revenue
-- entry and every settlement discount once per payment row, and grows faster
-- than the data.
CREATE INDEX IX_RECEIT_PKEMP ON RECEIT (PKEMP, NUMSUB);
CREATE INDEX IX_DESCSUB_PKEMP ON DESCSUB (PKEMP, NUMSUB, FICHA);
