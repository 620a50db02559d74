-- Version 84 of the schema: a session's prepared rows of a compensation are read per tariff (its
-- reports, carrying it out, preparing it again), so they are found by session and tariff, in
-- the order of their transactions. It may run again over itself.
CREATE INDEX IF NOT EXISTS X$COMP_WORK_BY_TARIFF ON X$COMP_WORK (SESSION_ID, ID_DTARIF, ID_TRN);
