-- Version 103 on PostgreSQL: no login locks the other desks out. A table-level UPDATE, DELETE or
-- TRUNCATE lets its holder LOCK the whole table in any mode and hold it (a LOCK changes no row, so
-- no guard on the rows' writes sees it), and the advisory locks were everybody's: a login took
-- another desk's client lock, or a session's mark, and kept it while its connection lived. Now
-- the logins hold no table-level UPDATE, DELETE or TRUNCATE: an update is granted by columns
-- (which lets a login lock the rows it may update and no table), and the program deletes rows
-- through DELETE_ROWS, which checks what the grants and guards checked. The advisory locks are the
-- owner's (on a server where the owner may take them from PUBLIC): the routines take them for a
-- login, each under its own rule.

-- DELETE_ROWS(TAB, COLS, VALS): deletes the rows of the schema's table TAB whose columns COLS
-- equal one of the rows of values VALS (COLS' values one row after another, as text; no columns:
-- every row the login may delete; columns without values: none, the rights checked all the same). Returns the number of rows deleted. What a
-- login may delete:
--   the session lists (X$... with a SESSION_ID): the rows of its current session;
--   its marks (X$ORDER_LINES_REPORT and its table X$ORDER_LINES_REPORT_T): its own;
--   a table of SERVICE_WRITE_RIGHT with a delete: every row, for a login holding one of the
--   rights that permit it (MAY_WRITE; SERVICE_WRITE_GUARD checks again), an administrator, the
--   owner;
--   any other table: what its grants let it (an administrator, the owner).
-- The table and the columns are looked up in the catalogue and the values compared as the
-- columns' own types.
CREATE OR REPLACE FUNCTION DELETE_ROWS(TAB TEXT, COLS TEXT[], VALS TEXT[]) RETURNS BIGINT
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    NAME TEXT := lower(TAB);
    REL OID;
    N INTEGER := COALESCE(array_length(COLS, 1), 0);
    ROWS_GIVEN INTEGER := COALESCE(array_length(VALS, 1), 0);
    OWN_ROWS TEXT;
    ATT TEXT;
    TYP TEXT;
    KEYS TEXT := '';
    GIVEN TEXT := '';
    EQUAL TEXT := '';
    I INTEGER;
    DELETED BIGINT;
BEGIN
    IF NAME = 'x$order_lines_report' THEN
        NAME := 'x$order_lines_report_t';
    END IF;
    SELECT C.oid INTO REL FROM pg_catalog.pg_class C
     WHERE C.relname = NAME AND C.relkind = 'r' AND C.relnamespace = current_schema()::regnamespace;
    IF REL IS NULL THEN
        RAISE EXCEPTION 'No table % in this schema', TAB USING ERRCODE = '42P01';
    END IF;
    IF NAME = 'x$order_lines_report_t' THEN
        OWN_ROWS := 'USER_ID = CURRENT_USER_ID()';
    ELSIF NAME LIKE 'x$%' AND EXISTS (SELECT 1 FROM pg_catalog.pg_attribute A
                                       WHERE A.attrelid = REL AND A.attname = 'session_id' AND NOT A.attisdropped) THEN
        OWN_ROWS := 'SESSION_ID = CURRENT_SESSION_ID()';
    ELSIF has_table_privilege(session_user, REL, 'DELETE')
          OR (EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W WHERE lower(W.TAB_NAME) = NAME AND W.WRITE_KIND = 'DELETE')
              AND MAY_WRITE(NAME, 'DELETE')) THEN
        OWN_ROWS := 'true';
    ELSE
        RAISE EXCEPTION 'permission denied: DELETE on % needs a right of the service that writes it', upper(NAME)
            USING ERRCODE = '42501';
    END IF;
    IF (N = 0 AND ROWS_GIVEN > 0) OR (N > 0 AND ROWS_GIVEN % N <> 0) THEN
        RAISE EXCEPTION 'DELETE_ROWS: % values do not make rows of % columns', ROWS_GIVEN, N USING ERRCODE = '22023';
    END IF;
    FOR I IN 1 .. N LOOP
        SELECT A.attname, pg_catalog.format_type(A.atttypid, A.atttypmod) INTO ATT, TYP
          FROM pg_catalog.pg_attribute A
         WHERE A.attrelid = REL AND A.attname = lower(COLS[I]) AND A.attnum > 0 AND NOT A.attisdropped;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'No column % in %', COLS[I], upper(NAME) USING ERRCODE = '42703';
        END IF;
        KEYS := KEYS || CASE WHEN I > 1 THEN ', ' ELSE '' END || quote_ident(ATT);
        GIVEN := GIVEN || CASE WHEN I > 1 THEN ', ' ELSE '' END
                 || format('CAST($1[(R - 1) * %s + %s] AS %s)', N, I, TYP);
        EQUAL := EQUAL || format(' AND %I = CAST($1[%s] AS %s)', ATT, I, TYP);
    END LOOP;
    IF N > 0 AND ROWS_GIVEN = 0 THEN
        EXECUTE format('DELETE FROM %I WHERE false', NAME);
    ELSIF N = 0 OR ROWS_GIVEN = N THEN
        EXECUTE format('DELETE FROM %I WHERE %s%s', NAME, OWN_ROWS, EQUAL) USING VALS;
    ELSE
        EXECUTE format('DELETE FROM %I WHERE %s AND (%s) IN (SELECT %s FROM generate_series(1, %s) R)',
                       NAME, OWN_ROWS, KEYS, GIVEN, ROWS_GIVEN / N) USING VALS;
    END IF;
    GET DIAGNOSTICS DELETED = ROW_COUNT;
    RETURN DELETED;
END $$;

-- PBL_TAKE_CLIENT_LOCK(P_ID, P_WHO): takes the prepayment client's lock (version 34) for the
-- calling session, with the markers that name its holder: 1 when the session holds it, 0 when
-- another does. For a login that may open the prepayment accounts (an administrator, the owner);
-- the session and user are the server's own (CURRENT_SESSION_ID, CURRENT_USER_ID).
CREATE OR REPLACE FUNCTION PBL_TAKE_CLIENT_LOCK(P_ID BIGINT, P_WHO BIGINT) RETURNS INTEGER LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    MARKERS BIGINT[] := ARRAY[1346502912, CURRENT_SESSION_ID(), 1346502913, CURRENT_USER_ID()];
    I INTEGER;
BEGIN
    IF NOT (IS_INSTALLATION_OWNER() OR HOLDS_SERVICE_RIGHT('E0E29D7E-E065-4511-9182-8D68775AF483', -1)) THEN
        RAISE EXCEPTION 'permission denied: a client''s lock needs the prepayment accounts' USING ERRCODE = '42501';
    END IF;
    IF P_ID IS NULL OR P_WHO IS NULL OR P_WHO NOT IN (0, 1) OR P_ID NOT BETWEEN -2147483648 AND 2147483647 THEN
        RAISE EXCEPTION 'No client %/%', P_ID, P_WHO USING ERRCODE = '22023';
    END IF;
    FOR I IN 0 .. 1 LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_locks L
                        WHERE L.pid = pg_catalog.pg_backend_pid() AND L.locktype = 'advisory' AND L.granted
                          AND L.objsubid = 2 AND L.classid::BIGINT = MARKERS[2 * I + 1]
                          AND L.objid::BIGINT = MARKERS[2 * I + 2] % 4294967296) THEN
            PERFORM pg_catalog.pg_try_advisory_lock_shared(
                CAST(MARKERS[2 * I + 1] AS INTEGER),
                CAST((MARKERS[2 * I + 2] + 2147483648) % 4294967296 - 2147483648 AS INTEGER));
        END IF;
    END LOOP;
    RETURN CASE WHEN pg_catalog.pg_try_advisory_lock(CAST(1346502656 + P_WHO AS INTEGER), CAST(P_ID AS INTEGER))
                THEN 1 ELSE 0 END;
END $$;

-- The completion of version 102 keeps its work under a name of its own; COMPLETE_SCHEMA takes
-- what follows after it.
DO $$
BEGIN
    IF to_regprocedure('complete_schema_reach()') IS NULL THEN
        ALTER PROCEDURE COMPLETE_SCHEMA() RENAME TO COMPLETE_SCHEMA_REACH;
    END IF;
END $$;

CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    S TEXT := current_schema();
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
    OWNER TEXT := (SELECT R.rolname FROM pg_catalog.pg_namespace N JOIN pg_catalog.pg_roles R ON R.oid = N.nspowner
                    WHERE N.oid = current_schema()::regnamespace);
    K RECORD;
BEGIN
    CALL COMPLETE_SCHEMA_REACH();
    -- An update of whole rows becomes an update of every column (a column's right lets no LOCK
    -- TABLE beyond ROW EXCLUSIVE); deletes go through DELETE_ROWS.
    FOR K IN SELECT C.oid::regclass AS REL, C.oid FROM pg_catalog.pg_class C
              WHERE C.relnamespace = S::regnamespace AND C.relkind IN ('r', 'v')
                AND has_table_privilege(USERS, C.oid, 'UPDATE') LOOP
        EXECUTE format('REVOKE UPDATE ON %s FROM %I', K.REL, USERS);
        EXECUTE format('GRANT UPDATE (%s) ON %s TO %I',
                       (SELECT string_agg(quote_ident(A.attname), ', ' ORDER BY A.attnum) FROM pg_catalog.pg_attribute A
                         WHERE A.attrelid = K.oid AND A.attnum > 0 AND NOT A.attisdropped), K.REL, USERS);
    END LOOP;
    EXECUTE format('REVOKE DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %I FROM %I, %I, %I', S, USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE UPDATE ON ALL TABLES IN SCHEMA %I FROM %I, %I', S, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA(), COMPLETE_SCHEMA_REACH() FROM %I, %I, %I',
                   USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION DELETE_ROWS(TEXT, TEXT[], TEXT[]), PBL_TAKE_CLIENT_LOCK(BIGINT, BIGINT) '
                   'FROM %I', VIEWS);
    -- The advisory locks: the owner's, taken for the logins by the routines (the client locks,
    -- the sessions' marks). Only a superuser changes the rights of the server's own functions; a
    -- database's functions are its own, so other databases of the cluster keep theirs.
    IF (SELECT R.rolsuper FROM pg_catalog.pg_roles R WHERE R.rolname = current_user) THEN
        FOR K IN SELECT P.oid::regprocedure AS F FROM pg_catalog.pg_proc P
                  WHERE P.pronamespace = 'pg_catalog'::regnamespace
                    AND P.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$' LOOP
            EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', K.F);
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', K.F, OWNER);
        END LOOP;
    ELSE
        RAISE WARNING 'The installation''s owner is no superuser: every login of the database may still take advisory locks';
    END IF;
END $$;
