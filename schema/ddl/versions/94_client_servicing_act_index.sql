-- Version 94 of the schema: the act of selling's lines (BALANCEPACK.CERTIFICATE_ACT_OF_SELLING in
-- schema/packages/clientbook_acts.cpp) are read from the index TRN_BY_CLIENT_SERVICING alone too:
-- the index of version 93 is made again with the two columns of TRN the act reads besides, the
-- sale's VAT rate and its odometer reading, at its end. It may run again over itself.
DROP INDEX IF EXISTS TRN_BY_CLIENT_SERVICING;
CREATE INDEX IF NOT EXISTS TRN_BY_CLIENT_SERVICING
    ON TRN (ID_CLIENT, WHO, DATEOF, ID_OPERATION, IS_ZQK, ID_SERVICE, ID_KARTY, ID_EMITENT,
            ID_FILIAL, ID_POS, NUM_TERMINAL, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
            DISCONT, AFTER_SUMPRICE, ID_CURRENCY, POS_CUR_PRICE, POS_CUR_SUM, POS_CURRENCY,
            BY_GENERATOR, IS_FIXED_PRICE, TERMINAL_PRICE, TERMINAL_SUM, IS_CONFIRMED, IS_ONLINE,
            PRICETO, NDS, ODOMETER);
