-- Version 63 of the schema: the week days and hours in which each RFID tag bound to a card
-- serves, read by the act of cards and tags (CARDS_PACK.GET_RFID_RESTRICTIONS). DAYS holds a
-- character per week day from Monday, "1" for a day of service; a missing time is none. It may
-- run again over itself.
CREATE TABLE IF NOT EXISTS CARD_RFID_RESTRICTION (
    ID_KARTY   INTEGER NOT NULL,
    ID_TAG     INTEGER NOT NULL,
    DAYS       VARCHAR(10),
    TIME_FROM  TIMESTAMP,
    TIME_TO    TIMESTAMP,
    PRIMARY KEY (ID_KARTY, ID_TAG)
);
