-- Version 107 of the schema: the card turnover's transactions (CARD_BALANCE_PACK.GET_CARD_TRN and
-- GET_ONE_CARD_TRN in schema/packages/clientbook_card_turnover.cpp) are read from the index
-- TRN_BY_CLIENT_SERVICING alone too: the index of version 94 is made again with the four columns
-- of TRN those routines read besides, the scheme, the kind of point of sale, the compensation
-- percent and the contract, at its end. It may run again over itself. The embedded database
-- alone: a server's index holds 32 columns at most, and the server's keeps those of version 94.
DROP INDEX IF EXISTS TRN_BY_CLIENT_SERVICING;
CREATE INDEX IF NOT EXISTS TRN_BY_CLIENT_SERVICING
    ON TRN (ID_CLIENT, WHO, DATEOF, ID_OPERATION, IS_ZQK, ID_SERVICE, ID_KARTY, ID_EMITENT,
            ID_FILIAL, ID_POS, NUM_TERMINAL, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
            DISCONT, AFTER_SUMPRICE, ID_CURRENCY, POS_CUR_PRICE, POS_CUR_SUM, POS_CURRENCY,
            BY_GENERATOR, IS_FIXED_PRICE, TERMINAL_PRICE, TERMINAL_SUM, IS_CONFIRMED, IS_ONLINE,
            PRICETO, NDS, ODOMETER, ID_SCHEME, POS_EMITENT_OWN, PERCENT_COMP, OC_CONTRACT);
