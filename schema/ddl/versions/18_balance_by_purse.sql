-- Version 18 of the schema: a client's balance in one service (schema/engine/Balance.cpp) reads
-- the client's transactions from that service's purse up to a date. The index holds every column
-- the balance sums, so a balance report's many calls (a client and service each) read the index
-- alone, not the transactions of the client's other purses nor the table's rows.
CREATE INDEX IF NOT EXISTS TRN_BY_CLIENT_PURSE
    ON TRN (ID_CLIENT, WHO, ID_CURRENCY, DATEOF, ID_OPERATION, POS_EMITENT_OWN, AMOUNT,
            AFTER_SUMPRICE);
