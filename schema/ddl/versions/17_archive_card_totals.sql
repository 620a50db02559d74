-- Version 17 of the schema: the index the card turnover sums a client's archived transactions by
-- (by card, purse, scheme, service and operation, for a period or up to its end), holding every
-- column it reads, so that the sums read the index alone, in its order. It may run again over
-- itself.
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CLIENT_CARD ON TRN_ARCHIVE (
    ID_CLIENT, WHO, ID_KARTY, ID_CURRENCY, ID_SCHEME, ID_SERVICE, ID_OPERATION, DATEOF, AMOUNT,
    BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE);
