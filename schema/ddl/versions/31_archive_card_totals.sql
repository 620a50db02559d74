-- Version 31 of the schema: the indexes the archive reports read a client's archived
-- transactions by, each holding every column its reads take, so that they read the index alone,
-- in its order, not the table's rows. It may run again over itself.
-- The card turnover's sums and balances by card, purse, scheme, service and operation.
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CLIENT_CARD
    ON TRN_ARCHIVE (ID_CLIENT, WHO, ID_KARTY, ID_CURRENCY, ID_SCHEME, ID_SERVICE, ID_OPERATION,
                    DATEOF, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE);
-- A client's balance in one service over the archive (schema/engine/Balance.cpp), as version 18
-- gives it over TRN.
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CLIENT_PURSE
    ON TRN_ARCHIVE (ID_CLIENT, WHO, ID_CURRENCY, DATEOF, ID_OPERATION, POS_EMITENT_OWN, AMOUNT,
                    AFTER_SUMPRICE);
-- A card's purse over a period: version 12 asked for it under the name of the table's own index
-- by card and date, so it was never made.
CREATE INDEX IF NOT EXISTS TRN_ARCHIVE_BY_CARD_PURSE ON TRN_ARCHIVE (ID_KARTY, ID_CURRENCY, DATEOF);
