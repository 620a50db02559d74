-- Version 93 of the schema: a client's servicing of a period, one transaction a row
-- (BALANCEPACK.GET_CLIENT_TRN, COMMON_REPORTS_PACK.GET_CLIENT_TRN and GET_CLIENT_CARD_TRN in
-- schema/packages/balancepack_turnover.cpp), the client's services of the period
-- (BALANCEPACK.GET_CLIENT_SERVICE, asked once per client to fix a report's columns) and the
-- service turnover's sums by card, service and payment kind (GET_CLIENT_(CARD_)SERVICE/
-- SRV_BALANSE(_2) in schema/packages/balancepack_services.cpp) are read from the index alone.
-- After the client and the date it holds every column of TRN those routines read, so that a
-- month of a client's transactions lies in a few neighbouring pages instead of one page of the
-- table for each. It may run again over itself.
CREATE INDEX IF NOT EXISTS TRN_BY_CLIENT_SERVICING
    ON TRN (ID_CLIENT, WHO, DATEOF, ID_OPERATION, IS_ZQK, ID_SERVICE, ID_KARTY, ID_EMITENT,
            ID_FILIAL, ID_POS, NUM_TERMINAL, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
            DISCONT, AFTER_SUMPRICE, ID_CURRENCY, POS_CUR_PRICE, POS_CUR_SUM, POS_CURRENCY,
            BY_GENERATOR, IS_FIXED_PRICE, TERMINAL_PRICE, TERMINAL_SUM, IS_CONFIRMED, IS_ONLINE,
            PRICETO);
