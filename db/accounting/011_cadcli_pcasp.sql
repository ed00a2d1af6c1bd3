-- The client record says whether the client works under the public-sector
-- chart of accounts ('S'); the rules engine reads it at start-up.
ALTER TABLE CADCLI ADD PCASP CHAR(1);
