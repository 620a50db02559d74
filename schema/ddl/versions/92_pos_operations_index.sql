-- Version 92 of the schema: the point-of-sale reports read a point of sale's transactions in the
-- order of its terminals, services, dates and numbers ("Оборот по обслуживанию", POS_BALANCE_PACK
-- in schema/packages/pos_balance_pack.cpp). The index holds that order after the point of sale
-- and every column of TRN those routines read, so that a month of a network's transactions is
-- read from the index alone, not the table's rows, and not sorted again. It may run again over
-- itself.
CREATE INDEX IF NOT EXISTS TRN_BY_POS_TERMINAL
    ON TRN (ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, ID_SERVICE, DATEOF, ID, POS_EMITENT_OWN,
            IS_ZQK, AMOUNT, ID_KARTY, ID_OPERATION, ID_CLIENT, WHO, BEFORE_SUMPRICE,
            AFTER_SUMPRICE, AFTER_PRICE, TERMINAL_SUM, TERMINAL_PRICE, POS_CURRENCY,
            POS_CUR_PRICE, POS_CUR_SUM);
