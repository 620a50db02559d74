-- Version 101 on PostgreSQL: the session lists of a session that ended without closing (a killed
-- program, a lost connection) are emptied at a later login. A session holds, for as long as its
-- connection lives, the shared advisory lock (0x53450000, its SESSION_ID modulo 2^32): every
-- connection sees it in pg_locks, and the server gives it back when the connection ends,
-- however it ends. Nothing a login does makes a living session's lock go away; a login that
-- took another session's lock only keeps that session's lists a while longer.

-- OPEN_SESSION_LISTS(): takes the calling session's lock and empties, in every session list (a
-- table X$... of the schema with a SESSION_ID column), the rows of the sessions that hold none.
-- A session's rows are found through the index led by SESSION_ID, one step per session that
-- has rows, whatever their number.
CREATE OR REPLACE PROCEDURE OPEN_SESSION_LISTS() LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    OWN BIGINT := CURRENT_SESSION_ID();
    LIVING BIGINT[];
    K RECORD;
BEGIN
    IF OWN > 0 THEN
        PERFORM pg_catalog.pg_try_advisory_lock_shared(
            1397030912, CAST((OWN + 2147483648) % 4294967296 - 2147483648 AS INTEGER));
    END IF;
    LIVING := ARRAY(SELECT L.objid::BIGINT FROM pg_catalog.pg_locks L
                     WHERE L.locktype = 'advisory' AND L.granted AND L.objsubid = 2
                       AND L.classid::BIGINT = 1397030912
                       AND L.database = (SELECT D.oid FROM pg_catalog.pg_database D
                                          WHERE D.datname = current_database()));
    FOR K IN SELECT C.relname FROM pg_catalog.pg_class C
               JOIN pg_catalog.pg_attribute A ON A.attrelid = C.oid AND A.attname = 'session_id'
                                             AND NOT A.attisdropped
              WHERE C.relnamespace = current_schema()::regnamespace AND C.relkind = 'r'
                AND C.relname LIKE 'x$%'
    LOOP
        EXECUTE format(
            'WITH RECURSIVE LISTED(ID) AS ('
            '    SELECT MIN(SESSION_ID) FROM %1$I'
            '    UNION ALL'
            '    SELECT (SELECT MIN(L.SESSION_ID) FROM %1$I L WHERE L.SESSION_ID > LISTED.ID)'
            '      FROM LISTED WHERE LISTED.ID IS NOT NULL)'
            'DELETE FROM %1$I X USING LISTED E'
            ' WHERE X.SESSION_ID = E.ID AND NOT (E.ID %% 4294967296 = ANY ($1))', K.relname)
        USING LIVING;
    END LOOP;
END $$;
