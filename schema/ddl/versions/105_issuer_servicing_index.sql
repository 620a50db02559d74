-- Version 105 of the schema: the transactions at the issuers' points of sale over a period
-- (EMITENT_BALANCE_PACK.GET_EMITENT_TRN and its kin, GET_EMITENT_TRN_4, the issuers' turnover by
-- card, service and price and GET_EMITENT_CLIENT_BALANCE in
-- schema/packages/emitent_balance_pack.cpp) are read from the index alone. After the issuer, the
-- date and the transaction's id (the order of GET_EMITENT_TRN) it holds every column of TRN those
-- routines read, so that a month of an issuer's transactions lies in neighbouring pages instead
-- of one page of the table for each. It may run again over itself.
CREATE INDEX IF NOT EXISTS TRN_BY_ISSUER_SERVICING
    ON TRN (ID_EMITENT, DATEOF, ID, ID_KARTY, ID_SERVICE, ID_CLIENT, WHO, ID_OPERATION, ID_SCHEME,
            ID_FILIAL, ID_POS, NUM_TERMINAL, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
            AFTER_SUMPRICE, DISCONT, PRICETO, TERMINAL_PRICE, TERMINAL_SUM);
