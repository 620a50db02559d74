-- Version 106 of the schema: the client turnover at a point of sale ("Оборот по клиентам",
-- POS_BALANCE_PACK.GET_POS_CLIENT_BALANCE and GET_POS_EXTCLIENT_BALANCE in
-- schema/packages/pos_balance_pack.cpp) reads a point of sale's transactions over a period from
-- the index alone. After the point of sale and the date it holds every column of TRN those
-- routines read, so that a month of a point of sale's transactions lies in neighbouring pages
-- instead of one page of the table for each, and the other issuers' clients are told from the
-- own ones without reading the table. It may run again over itself.
CREATE INDEX IF NOT EXISTS TRN_BY_POS_DATE
    ON TRN (ID_EMITENT, ID_FILIAL, ID_POS, DATEOF, POS_EMITENT_OWN, ID_SERVICE, ID_CLIENT, WHO,
            ID_KARTY, ID_OPERATION, NUM_TERMINAL, AMOUNT, AFTER_PRICE, BEFORE_SUMPRICE,
            AFTER_SUMPRICE, TERMINAL_PRICE, TERMINAL_SUM, FE240);
