-- Version 109 of the schema: the postponed operations (POSTPONED_OP) are found by their card and
-- by the transaction that carried them out. They are kept once sent, so the table grows with
-- every card formed; without an index a client's or a card's balance read the whole table on
-- every call, and the card reports that keep to realized operations read it for every
-- transaction (200,000 postponed operations made 200 cards' transactions take 4.1 s instead of
-- a millisecond, and a client's balance 41 ms instead of 7). It may run again over itself.
CREATE INDEX IF NOT EXISTS POSTPONED_OP_BY_CARD
    ON POSTPONED_OP (ID_KARTY, ID_PURSE, STATE, DATE_FROM);
CREATE INDEX IF NOT EXISTS POSTPONED_OP_BY_TRN ON POSTPONED_OP (ID_TRN);
