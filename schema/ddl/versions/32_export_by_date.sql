-- Version 32 of the schema: the data export reads a period's transactions one by one in the
-- order of their date and number (schema/packages/extractor_pack.cpp). The index holds that
-- order and every column of TRN the export's transaction kinds read, so that a month of a
-- million transactions is read from the index alone, not the table's rows, and not sorted
-- again. It may run again over itself.
CREATE INDEX IF NOT EXISTS TRN_EXPORT_BY_DATE
    ON TRN (DATEOF, ID, ID_CLIENT, WHO, ID_KARTY, ID_SERVICE, ID_EMITENT, ID_POS,
            POS_EMITENT_OWN, AMOUNT, AFTER_PRICE, AFTER_SUMPRICE);
