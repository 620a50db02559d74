-- Version 12 of the schema: the index the archive reports read archived transactions by (a
-- client's transactions over a period). It may run again over itself.
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CLIENT ON TRN_ARCHIVE (ID_CLIENT, WHO, DATEOF);
-- A card's purse over the archive (the card turnover's balances).
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CARD ON TRN_ARCHIVE (ID_KARTY, ID_CURRENCY, DATEOF);
