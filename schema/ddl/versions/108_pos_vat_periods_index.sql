-- Version 108 of the schema: the periods of a point of sale's cancelled VAT (POS_SERVICE_VAT)
-- are found by the point of sale and the service. The point-of-sale reports ask for the period of
-- each transaction they read (schema/engine/PosTurnover.cpp, posVatOfSumSql): without an index
-- every transaction read the whole table, so that each period a network ever set made every
-- such report slower (400 periods made a month of five points of sale eight times slower to
-- read). It may run again over itself.
CREATE INDEX IF NOT EXISTS POS_SERVICE_VAT_BY_POS
    ON POS_SERVICE_VAT (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, DATE_FROM);
