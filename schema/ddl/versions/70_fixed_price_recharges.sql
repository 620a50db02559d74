-- Version 70 of the schema: the top-ups of a client's account or card in a service at a fixed
-- price, as the client reports' fixed-price top-ups read them (CLIENTS_PACK.GET_FP_RECHARGE),
-- ID_KARTY the card topped up, none for the client's account; the issuer's phone setting; and
-- the cards' highest fuel rates; the clients' full names.
-- It may run again over itself.
CREATE TABLE IF NOT EXISTS FP_RECHARGE (
    ID             INTEGER PRIMARY KEY,
    ID_CLIENT      INTEGER NOT NULL,
    WHO            INTEGER NOT NULL,
    ID_KARTY       INTEGER,
    ID_SERVICE     INTEGER NOT NULL,
    DATE_RECHARGE  TIMESTAMP NOT NULL,
    PRICE          NUMERIC(18,4) NOT NULL,
    AMOUNT         NUMERIC(18,3) NOT NULL,
    SUMMA          NUMERIC(18,2) NOT NULL
);
CREATE INDEX IF NOT EXISTS FP_RECHARGE_BY_CLIENT ON FP_RECHARGE (ID_CLIENT, WHO, DATE_RECHARGE);
-- The issuer's phone that letters to clients give (PARAM_PACK.EMT_FIRM_PHONE), empty until set.
INSERT INTO PARAM (NAME, PARAM_TYPE, VALUE, DESCRIPTION)
SELECT 'EMT_FIRM_PHONE', 'TEXT', '', 'The issuer''s phone in letters to clients'
 WHERE NOT EXISTS (SELECT 1 FROM PARAM WHERE NAME = 'EMT_FIRM_PHONE');
-- The highest fuel rate a card's vehicle may show (litres per 100 km), as the odometer control
-- reads it (BALANCEPACK.GET_ODOMETR_CONTROL); a card without a row has none.
CREATE TABLE IF NOT EXISTS CARD_FUEL_NORM (
    ID_KARTY         INTEGER PRIMARY KEY,
    MAX_CONSUMPTION  NUMERIC(18,3) NOT NULL
);
-- A client's full name as its envelopes print it (CLIENTS_PACK.GET_CLIENTS_COVER); a client
-- without a row is named by NAME_FOR_REPORT, else NAME.
CREATE TABLE IF NOT EXISTS CLIENT_FULL_NAME (
    ID_CLIENT  INTEGER NOT NULL,
    WHO        INTEGER NOT NULL,
    FULL_NAME  VARCHAR(250) NOT NULL,
    PRIMARY KEY (ID_CLIENT, WHO)
);
