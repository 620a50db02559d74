-- Version 4 of the schema: the invoice core's counters on a database server, one sequence per
-- counter, which take a number apart from every transaction (schema/engine/Counters.h). The
-- embedded server keeps them in a companion file instead, so this script runs there only.
CREATE SEQUENCE FACTNUM_SEQ;
CREATE SEQUENCE INVOICENUM_SEQ;
CREATE SEQUENCE FACTURA_COMMISSION_SEQ;
