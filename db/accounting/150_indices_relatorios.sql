-- Indexes that keep the reports and the annual spreadsheets linear in the
-- data, as a database in use should have them.
--
-- Annexes XII and XIII look up each payment's bank account (and cheque)
-- among the cheques of its payment order: without this index every payment
-- reads all the cheques.
CREATE INDEX IX_CHEQORD_ORDPG ON CHEQORD (ORDPG);
-- The annual expense sheet finds each payment's order through its
-- commitment's first sub-order.
CREATE INDEX IX_SUBORD_PKEMP ON SUBORD (PKEMP);
-- The annual revenue sheet looks up each entry's annulment by its entry
-- number.
CREATE INDEX IX_RECEIT_NLANC ON RECEIT (NLANC);
-- Annex XVIII sums each funding source's payments of the period: both sides
-- of the payments view (a sub-commitment's payment, or a commitment paid on
-- itself) are found by payment date instead of reading every sub-commitment
-- and every commitment once per source.
CREATE INDEX IX_DESSUB_DTPAG ON DESSUB (DTPAG);
CREATE INDEX IX_DESPES_DTPAG ON DESPES (DTPAG);
-- The same for the settlements view, whose commitments settled on themselves
-- are found by their settlement date (the sub-commitments' by theirs,
-- IX_DESSUB_DATAE).
CREATE INDEX IX_DESPES_DTLIQ ON DESPES (DTLIQ);
