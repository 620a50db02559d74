-- Version 53 of the schema: the corrections and compensations of service transactions, as the
-- client reports' correction report reads them (CARD_BALANCE_PACK.GET_CORR_AND_DISC). A record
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
