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
