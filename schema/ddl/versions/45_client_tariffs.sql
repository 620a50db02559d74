-- Version 45 of the schema: the prices (tariffs) of services set for a client, each in force
-- from its DATE_FROM until the client's next price of the service, as the client reports'
-- tariff reports read them (BALANCEPACK.GET_TARIFF_OF_CLIENT, GET_HIST_CLIENT_TARIF). It may
-- run again over itself.
CREATE TABLE IF NOT EXISTS CLIENT_TARIFF (
    ID               INTEGER PRIMARY KEY,
    ID_CLIENT        INTEGER NOT NULL,
    WHO              INTEGER NOT NULL,
    ID_SERVICE       INTEGER NOT NULL,
    DATE_FROM        TIMESTAMP NOT NULL,
    PRICE            NUMERIC(18,4) NOT NULL
);
CREATE INDEX IF NOT EXISTS CLIENT_TARIFF_BY_CLIENT
    ON CLIENT_TARIFF (ID_CLIENT, WHO, ID_SERVICE, DATE_FROM);

-- The OIL records of the client reports (CARD_BALANCE_PACK.GET_CLIENT_OIL): a limit order for a
-- card's purse (ID_SERVICE), made at DATE_OIL, setting the purse's limit LIMIT_OIL with the day
-- limit DAY_LIMIT of the kind TYPE_LIMIT (0 day, 1 week, 2 month), valid from DATE_FROM to
-- DATE_TO; STATE 0 generated, 1 sent, 2 realised, 3 deleted; DATE_EXEC when it was carried out.
CREATE TABLE IF NOT EXISTS CARD_OIL (
    ID               INTEGER PRIMARY KEY,
    ID_KARTY         INTEGER NOT NULL,
    ID_SERVICE       INTEGER NOT NULL,
    DAY_LIMIT        NUMERIC(18,3),
    TYPE_LIMIT       INTEGER DEFAULT 0 NOT NULL,
    DATE_OIL         TIMESTAMP NOT NULL,
    LIMIT_OIL        NUMERIC(18,3) NOT NULL,
    STATE            INTEGER DEFAULT 0 NOT NULL,
    DATE_FROM        TIMESTAMP NOT NULL,
    DATE_TO          TIMESTAMP NOT NULL,
    DATE_EXEC        TIMESTAMP
);
CREATE INDEX IF NOT EXISTS CARD_OIL_BY_CARD ON CARD_OIL (ID_KARTY, DATE_OIL);
