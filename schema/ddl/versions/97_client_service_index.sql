-- Version 97 of the schema: the service turnover of the general reports (BALANCEPACK's
-- GET_CLIENT_(CARD_)SERVICE/SRV_BALANSE(_2) in schema/packages/balancepack_services.cpp) sums a
-- client's sales of a period by card, service and payment kind. The index holds a client's
-- transactions by date with every column of TRN those routines read, so that a client's month is
-- read from the index alone, not each transaction fetched from the table. It may run again over
-- itself.
CREATE INDEX IF NOT EXISTS TRN_BY_CLIENT_SERVICE
    ON TRN (ID_CLIENT, WHO, DATEOF, ID_OPERATION, IS_ZQK, ID_KARTY, ID_SERVICE, IS_FIXED_PRICE,
            ID_CURRENCY, AMOUNT, PRICETO, AFTER_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE);
