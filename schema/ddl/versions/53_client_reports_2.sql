-- Version 53 of the schema, for the client reports. The corrections and compensations of service
-- transactions, as the correction report reads them (CARD_BALANCE_PACK.GET_CORR_AND_DISC). A record
-- changes the transaction ID_TRN: TYPE_CORR 1 a compensation (a discount given afterwards), 2 a
-- correction; DAMOUNT, DPRICETRM (the point of sale's price), DPRICECLN (the client's price) and
-- DSUMPRICE are the changes; KIND and VALUE_D say what the compensation was made by (a tariff and
-- its value). DATE_CORR is when it was made, DATE_PROCESSING when the database took it. It may
-- run again over itself.
CREATE TABLE IF NOT EXISTS TRN_CORRECTION (
    ID               INTEGER PRIMARY KEY,
    ID_TRN           INTEGER NOT NULL,
    TYPE_CORR        INTEGER NOT NULL,
    DATE_CORR        TIMESTAMP NOT NULL,
    DATE_PROCESSING  TIMESTAMP NOT NULL,
    DAMOUNT          NUMERIC(18,3) DEFAULT 0 NOT NULL,
    DPRICETRM        NUMERIC(18,4),
    DPRICECLN        NUMERIC(18,4),
    DSUMPRICE        NUMERIC(18,2) DEFAULT 0 NOT NULL,
    KIND             VARCHAR(100),
    VALUE_D          NUMERIC(18,4)
);
CREATE INDEX IF NOT EXISTS TRN_CORRECTION_BY_TRN ON TRN_CORRECTION (ID_TRN);

-- A card purse's figures in one scheme (CARD_BALANCE_PACK.GET_CARDBALANCE, asked for every card,
-- purse and scheme of a card turnover) sum the card's transactions in that purse and scheme up to
-- a date. The index holds every column they sum or test, so each call reads the index alone, not
-- the card's other purses nor the table's rows.
CREATE INDEX IF NOT EXISTS TRN_BY_CARD_PURSE
    ON TRN (ID_KARTY, ID_CURRENCY, ID_SCHEME, DATEOF, ID_CLIENT, WHO, ID_OPERATION, AMOUNT,
            AFTER_SUMPRICE, BEFORE_SUMPRICE, DISCONT, IS_ONLINE, IS_CONFIRMED);

-- The card turnover finds the holder of a transaction's card at its date among the card's
-- holders (CARD_HOLDER_HISTORY) for every transaction it reads.
CREATE INDEX IF NOT EXISTS CARD_HOLDER_HISTORY_BY_CARD
    ON CARD_HOLDER_HISTORY (ID_KARTY, DATE_FROM);
