-- Version 100 of the schema: the session lists of TEMPORARY_TABLES_PACK keep each key also as the
-- text it was given (X$TEMP_SECONDARY_TEXT, beside X$TEMP_SECONDARY_ID): a card's graphic number
-- is text, which an integer column would change (leading zeros, more than 18 digits). The
-- procedures of the package write and empty both tables. It may run again over itself.
CREATE TABLE IF NOT EXISTS X$TEMP_SECONDARY_TEXT (SESSION_ID INTEGER NOT NULL,
    TYPE_ID VARCHAR(60) NOT NULL, TEXT_ID VARCHAR(100), SECONDARY_ID BIGINT);
CREATE INDEX IF NOT EXISTS X$TEMP_SECONDARY_TEXT_BY_TYPE
    ON X$TEMP_SECONDARY_TEXT (SESSION_ID, TYPE_ID, TEXT_ID);
