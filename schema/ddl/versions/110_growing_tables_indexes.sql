-- Version 110 of the schema: the tables that grow with every month of work are found by what
-- their readers look them up by, a client's, card's, account's or sales book item's own rows, not
-- read whole on every look-up: the payments of a client (the VAT invoice run asks for each
-- client's), a card's events (the purse lists ask for each card's last), an account's prepayment
-- links and sale lines, a payment's links, a sales book item's lines and a point of sale's price
-- history. With 120,000 payments (2,000 clients, five years), 200 clients' paid sums took 1.29 s
-- instead of 0.02 s. It may run again over itself.
CREATE INDEX IF NOT EXISTS PAYMENT_BY_CLIENT ON PAYMENT (ID_CLIENT, WHO, DATE_PAYMENT);
CREATE INDEX IF NOT EXISTS CARD_EVENT_BY_CARD ON CARD_EVENT (ID_KARTY, DATE_EVENT);
CREATE INDEX IF NOT EXISTS PBL_PAYMENT_LINK_BY_ACCOUNT ON PBL_PAYMENT_LINK (ID_ACCOUNT, ID_PAYMENT);
CREATE INDEX IF NOT EXISTS PBL_PAYMENT_LINK_BY_PAYMENT ON PBL_PAYMENT_LINK (ID_PAYMENT);
CREATE INDEX IF NOT EXISTS PBL_SALE_LINE_BY_ACCOUNT ON PBL_SALE_LINE (ID_ACCOUNT);
CREATE INDEX IF NOT EXISTS SALEBOOK_LINE_BY_ITEM ON SALEBOOK_LINE (ID_ITEM);
CREATE INDEX IF NOT EXISTS POS_PRICE_HISTORY_BY_POS
    ON POS_PRICE_HISTORY (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, DATE_FROM);
