-- Version 5 of the schema: the invoice core's counters on a database server, one sequence per
-- counter, which takes a number apart from every transaction (schema/engine/Counters.h). The
-- embedded server keeps them in a companion file instead.
CREATE SEQUENCE IF NOT EXISTS FACTNUM_SEQ;
CREATE SEQUENCE IF NOT EXISTS INVOICENUM_SEQ;
CREATE SEQUENCE IF NOT EXISTS FACTURA_COMMISSION_SEQ;

-- DOCUMENT_COUNTER_NEXT(SEQ): the counter's next number, for every login of the installation
-- (a login may take numbers but not read the sequence itself).
CREATE OR REPLACE FUNCTION DOCUMENT_COUNTER_NEXT(SEQ TEXT)
RETURNS BIGINT LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    NOW_NEXT BIGINT;
BEGIN
    IF NOT (IS_INSTALLATION_OWNER() OR pg_has_role(session_user, INSTALLATION_ROLE('USERS'), 'MEMBER')) THEN
        RAISE EXCEPTION 'Not a login of this installation' USING ERRCODE = '42501';
    END IF;
    IF SEQ IS NULL OR SEQ NOT IN ('FACTNUM_SEQ', 'INVOICENUM_SEQ', 'FACTURA_COMMISSION_SEQ') THEN
        RAISE EXCEPTION 'Unknown counter %', SEQ USING ERRCODE = '22023';
    END IF;
    EXECUTE format('SELECT last_value + CASE WHEN is_called THEN 1 ELSE 0 END FROM %I', lower(SEQ))
        INTO NOW_NEXT;
    RETURN NOW_NEXT;
END $$;

-- MOVE_DOCUMENT_COUNTER(SEQ, NEXT_VALUE, EXPECTED): the counter's next number becomes
-- NEXT_VALUE, when EXPECTED is null or is the next number now; 1 when it moved, else 0. Every
-- login of the installation may move a counter this way (a typed number, a number given back);
-- the caller holds the counter's own lock, as a desk taking a number does.
CREATE OR REPLACE FUNCTION MOVE_DOCUMENT_COUNTER(SEQ TEXT, NEXT_VALUE BIGINT, EXPECTED BIGINT)
RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF NEXT_VALUE IS NULL OR NEXT_VALUE < 1 THEN
        RAISE EXCEPTION 'A document number is above 0' USING ERRCODE = '22023';
    END IF;
    IF DOCUMENT_COUNTER_NEXT(SEQ) <> EXPECTED THEN
        RETURN 0;
    END IF;
    PERFORM setval(lower(SEQ)::regclass, NEXT_VALUE, false);
    RETURN 1;
END $$;
