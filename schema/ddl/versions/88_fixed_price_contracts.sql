-- Version 88 of the schema: the clients' contracts of services at fixed prices, as the client
-- reports' turnover by contract reads them (BALANCEPACK.GET_TURNOVER_BY_CONTRACT). A contract
-- (CONTRACT_GUID) runs from DATE_BEGIN to DATE_END (null: open); PREPAYMENT is its kind, 1
-- without prepayment, 2 partly prepaid, 3 fully prepaid; PAYMENT the prepayment it asks for and
-- PAID what the client has paid on it. Its lines give per service the price and the quantity
-- contracted and the quantities at which the day's, the week's and the month's alarm is raised.
-- It may run again over itself.
CREATE TABLE IF NOT EXISTS FP_CONTRACT (
    CONTRACT_GUID    VARCHAR(32) PRIMARY KEY,
    ID_CLIENT        INTEGER NOT NULL,
    WHO              INTEGER NOT NULL,
    NUM              VARCHAR(70) NOT NULL,
    DATE_BEGIN       TIMESTAMP NOT NULL,
    DATE_END         TIMESTAMP,
    PREPAYMENT       INTEGER DEFAULT 1 NOT NULL,
    PAYMENT          NUMERIC(18,2) DEFAULT 0 NOT NULL,
    PAID             NUMERIC(18,2) DEFAULT 0 NOT NULL
);
CREATE INDEX IF NOT EXISTS FP_CONTRACT_BY_CLIENT ON FP_CONTRACT (ID_CLIENT, WHO, DATE_BEGIN);
CREATE TABLE IF NOT EXISTS FP_CONTRACT_SERVICE (
    CONTRACT_GUID    VARCHAR(32) NOT NULL,
    ID_SERVICE       INTEGER NOT NULL,
    PRICE            NUMERIC(18,4) NOT NULL,
    AMOUNT           NUMERIC(18,3) NOT NULL,
    ALARM_DAY        NUMERIC(18,3) DEFAULT 0 NOT NULL,
    ALARM_WEEK       NUMERIC(18,3) DEFAULT 0 NOT NULL,
    ALARM_MONTH      NUMERIC(18,3) DEFAULT 0 NOT NULL,
    PRIMARY KEY (CONTRACT_GUID, ID_SERVICE)
);
