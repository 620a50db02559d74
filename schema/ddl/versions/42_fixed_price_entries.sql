-- Version 42 of the schema: the entries of services a client holds at a fixed price, as the
-- client reports' fixed-price balances read them (BALANCEPACK.GET_BALANCE_FP). An entry
-- (LINK_GUID) is bought by a record of type 1; a record of type 2 moves part of it (SUMMA and
-- AMOUNT negative) into the entry of the type-1 record that follows it. REALIZ and REALIZ_SUMM
-- are what was sold of the record. It may run again over itself.
CREATE TABLE IF NOT EXISTS FIXED_PRICE_ENTRY (
    ID               INTEGER PRIMARY KEY,
    ID_CLIENT        INTEGER NOT NULL,
    WHO              INTEGER NOT NULL,
    LINK_GUID        VARCHAR(32) NOT NULL,
    ID_SERVICE       INTEGER NOT NULL,
    TYPE_RECORD      INTEGER NOT NULL,
    DATE_RECORD      TIMESTAMP NOT NULL,
    PRICE            NUMERIC(18,4),
    AMOUNT           NUMERIC(18,3) NOT NULL,
    SUMMA            NUMERIC(18,2) NOT NULL,
    REALIZ           NUMERIC(18,3) DEFAULT 0 NOT NULL,
    REALIZ_SUMM      NUMERIC(18,2) DEFAULT 0 NOT NULL,
    DATE_TRN         TIMESTAMP
);
CREATE INDEX IF NOT EXISTS FIXED_PRICE_ENTRY_BY_CLIENT
    ON FIXED_PRICE_ENTRY (ID_CLIENT, WHO, DATE_RECORD);
