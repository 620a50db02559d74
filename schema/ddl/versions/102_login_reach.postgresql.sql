-- Version 102 on PostgreSQL: what one login can do to the others. A login chose the keys of its
-- sessions and login history (a key at the top of BIGINT failed every later sign-in), called
-- nextval on every sequence (the sessions' keys passed 2^31 within minutes, and the 32-bit columns
-- that keep such keys then refused every goods-check load; the invoice numbers jumped), took
-- invoice numbers without any invoice right, and held the invoice counter's advisory lock for
-- as long as it liked. Now:
--   - the server opens a session (OPEN_SESSION) and fills its keys, and those of the staff's
--     login events; a login writes no row of SESSIONS or LOGIN_HISTORY itself;
--   - no login or group holds a right on a sequence: the keys of the routines' rows come from
--     NEXT_KEY (a table the login may add to), the invoice numbers from TAKE_DOCUMENT_COUNTER,
--     which the same logins may call as MOVE_DOCUMENT_COUNTER;
--   - the counters' lock is a row of DOCUMENT_COUNTER_LOCK, which no login may read or lock,
--     held only for the moment of a take or a move;
--   - every 32-bit integer column of the schema's tables is 64 bits wide, as the data model says
--     (INTEGER is 64 bits on both servers);
--   - a login's transaction idle for 10 minutes ends with its connection, and a statement of
--     its running for 30 minutes is cancelled (LOGIN_LIMITS, per login in this database);
--   - a row that a service's right updates is locked (FOR UPDATE) by the holders of that right
--     only, and the cards' PAN codes of V_CARD_REPORT_LIST reach the card reports' users only.
-- COMPLETE_SCHEMA makes all of it again after every creation and upgrade.

-- Rows that a login wrote with keys of its choosing at the top of the range would stop their
-- sequences (COMPLETE_SCHEMA moves each past its table's highest key, and no key lies beyond
-- BIGINT); no sequence reaches 2^62 in use, so such keys are a login's.
DELETE FROM SESSIONS WHERE SESSION_ID >= 4611686018427387904;
DELETE FROM LOGIN_HISTORY WHERE ID >= 4611686018427387904;
DELETE FROM EMPLOYEE_LOGIN_EVENT WHERE ID >= 4611686018427387904;

-- WIDEN_INTEGER_COLUMNS(): every INTEGER (int4) column of the schema's tables becomes BIGINT.
-- The server refuses to change the type of a column a view or a row rule reads, so the schema's
-- views are kept (definition, options, triggers), dropped from the leaves up and made again in
-- the reverse order; the row rules of the widened tables are dropped and COMPLETE_SCHEMA makes
-- them again. Nothing happens while no such column exists.
CREATE OR REPLACE PROCEDURE WIDEN_INTEGER_COLUMNS() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    S REGNAMESPACE := current_schema()::regnamespace;
    MADE TEXT[] := '{}';
    TRIGGERS TEXT[] := '{}';
    K RECORD;
    RULE RECORD;
    I INTEGER;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_attribute A JOIN pg_catalog.pg_class C ON C.oid = A.attrelid
                    WHERE C.relnamespace = S AND C.relkind = 'r' AND A.attnum > 0
                      AND NOT A.attisdropped AND A.atttypid = 'int4'::regtype) THEN
        RETURN;
    END IF;
    LOOP
        FOR K IN SELECT C.oid, C.relname, C.reloptions FROM pg_catalog.pg_class C
                  WHERE C.relnamespace = S AND C.relkind = 'v'
                    AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D
                                      JOIN pg_catalog.pg_rewrite W ON W.oid = D.objid
                                     WHERE D.classid = 'pg_catalog.pg_rewrite'::regclass
                                       AND D.refobjid = C.oid AND W.ev_class <> C.oid)
        LOOP
            MADE := MADE || format('CREATE VIEW %I%s AS %s', K.relname,
                                   CASE WHEN K.reloptions IS NULL THEN ''
                                        ELSE ' WITH (' || array_to_string(K.reloptions, ', ') || ')' END,
                                   pg_catalog.pg_get_viewdef(K.oid));
            TRIGGERS := TRIGGERS || ARRAY(SELECT pg_catalog.pg_get_triggerdef(T.oid) FROM pg_catalog.pg_trigger T
                                           WHERE T.tgrelid = K.oid AND NOT T.tgisinternal);
            EXECUTE format('DROP VIEW %I', K.relname);
        END LOOP;
        EXIT WHEN NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class C WHERE C.relnamespace = S AND C.relkind = 'v');
    END LOOP;
    FOR K IN SELECT C.oid, C.relname,
                    string_agg(format('ALTER COLUMN %I TYPE BIGINT', A.attname), ', ' ORDER BY A.attnum) AS CHANGES
               FROM pg_catalog.pg_attribute A JOIN pg_catalog.pg_class C ON C.oid = A.attrelid
              WHERE C.relnamespace = S AND C.relkind = 'r' AND A.attnum > 0
                AND NOT A.attisdropped AND A.atttypid = 'int4'::regtype
              GROUP BY C.oid, C.relname
    LOOP
        FOR RULE IN SELECT Y.polname FROM pg_catalog.pg_policy Y WHERE Y.polrelid = K.oid LOOP
            EXECUTE format('DROP POLICY %I ON %I', RULE.polname, K.relname);
        END LOOP;
        EXECUTE format('ALTER TABLE %I %s', K.relname, K.CHANGES);
    END LOOP;
    FOR I IN REVERSE COALESCE(array_length(MADE, 1), 0) .. 1 LOOP
        EXECUTE MADE[I];
    END LOOP;
    FOR I IN 1 .. COALESCE(array_length(TRIGGERS, 1), 0) LOOP
        EXECUTE TRIGGERS[I];
    END LOOP;
END $$;

-- The write guards read SERVICE_WRITE_RIGHT.RIGHT_NO, 64 bits wide from now on.
CREATE OR REPLACE FUNCTION HOLDS_SERVICE_RIGHT(SERVICE TEXT, RIGHT_NO BIGINT) RETURNS BOOLEAN
LANGUAGE sql STABLE SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT HOLDS_SERVICE_RIGHT(SERVICE, CAST(RIGHT_NO AS INTEGER)) $$;

-- NEXT_KEY(TAB): the next key of table TAB of the schema from its sequence, for a login that may
-- add rows to it (the routines' rows: schema/core/Routines.cpp).
CREATE OR REPLACE FUNCTION NEXT_KEY(TAB TEXT) RETURNS BIGINT LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    T REGCLASS := to_regclass(TAB);
    Q REGCLASS := to_regclass(TAB || '_SEQ');
BEGIN
    IF T IS NULL OR Q IS NULL
       OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class C
                       WHERE C.oid = T AND C.relkind = 'r' AND C.relnamespace = current_schema()::regnamespace)
       OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class C
                       WHERE C.oid = Q AND C.relkind = 'S' AND C.relnamespace = current_schema()::regnamespace)
       OR NOT has_any_column_privilege(session_user, T, 'INSERT') THEN
        RAISE EXCEPTION 'permission denied: no key of % for this login', TAB USING ERRCODE = '42501';
    END IF;
    RETURN nextval(Q);
END $$;

-- OPEN_SESSION(P_START): the session of the calling login, started at P_START (now when null),
-- with its line of the login history; the server chooses both keys. Returns the session's key.
CREATE OR REPLACE FUNCTION OPEN_SESSION(P_START TIMESTAMP) RETURNS BIGINT LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    STARTED TIMESTAMP := COALESCE(P_START, LOCALTIMESTAMP);
    OPENED BIGINT;
BEGIN
    IF NOT (IS_INSTALLATION_OWNER() OR pg_has_role(session_user, INSTALLATION_ROLE('USERS'), 'MEMBER')) THEN
        RAISE EXCEPTION 'Not a login of this installation' USING ERRCODE = '42501';
    END IF;
    INSERT INTO SESSIONS (SESSION_ID, USER_ID, LOGIN, DATE_START)
    VALUES (nextval('sessions_seq'), (SELECT U.ID FROM SYSUSER U WHERE U.LOGIN = session_user),
            session_user, STARTED)
    RETURNING SESSION_ID INTO OPENED;
    INSERT INTO LOGIN_HISTORY (ID, LOGIN, DATE_LOGIN, SESSION_ID)
    VALUES (nextval('login_history_seq'), session_user, STARTED, OPENED);
    RETURN OPENED;
END $$;

-- A login adds the event of its own password change; its key is the server's whatever the
-- statement says (the owner's seed keeps its own).
CREATE OR REPLACE FUNCTION LOGIN_EVENT_KEY() RETURNS TRIGGER LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF NOT IS_INSTALLATION_OWNER() THEN
        NEW.ID := nextval('employee_login_event_seq');
    END IF;
    RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS LOGIN_EVENT_KEY ON EMPLOYEE_LOGIN_EVENT;
CREATE TRIGGER LOGIN_EVENT_KEY BEFORE INSERT ON EMPLOYEE_LOGIN_EVENT
FOR EACH ROW EXECUTE FUNCTION LOGIN_EVENT_KEY();

-- The counters' lock: a row per counter, locked by the routines below for one take or move.
CREATE TABLE IF NOT EXISTS DOCUMENT_COUNTER_LOCK (NAME VARCHAR(40) PRIMARY KEY);
INSERT INTO DOCUMENT_COUNTER_LOCK (NAME)
VALUES ('FACTNUM_SEQ'), ('INVOICENUM_SEQ'), ('FACTURA_COMMISSION_SEQ') ON CONFLICT DO NOTHING;

-- Whether the session's login may number invoices: a right under which SERVICE_WRITE_RIGHT lets
-- it add to the sales book (VAT, prepayment and service-fee invoices), an administrator, the
-- owner.
CREATE OR REPLACE FUNCTION MAY_NUMBER_INVOICES() RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT IS_INSTALLATION_OWNER() OR IS_ADMIN_SESSION() OR EXISTS (
              SELECT 1 FROM SERVICE_WRITE_RIGHT W
               WHERE W.TAB_NAME = 'SALEBOOK' AND W.WRITE_KIND = 'INSERT'
                 AND HOLDS_SERVICE_RIGHT(W.GUID, W.RIGHT_NO)) $$;

-- Refuses a login that may not number invoices ("permission denied: <WHAT> <SEQ> ...") and a
-- name that is no counter.
CREATE OR REPLACE FUNCTION REQUIRE_COUNTER(SEQ TEXT, WHAT TEXT) RETURNS VOID LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF NOT MAY_NUMBER_INVOICES() THEN
        RAISE EXCEPTION 'permission denied: % % needs a right to write invoices', WHAT, SEQ
            USING ERRCODE = '42501';
    END IF;
    IF SEQ IS NULL OR SEQ NOT IN (SELECT L.NAME FROM DOCUMENT_COUNTER_LOCK L) THEN
        RAISE EXCEPTION 'Unknown counter %', SEQ USING ERRCODE = '22023';
    END IF;
END $$;

-- The counter's lock is given back at the end of the routine, not of the caller's transaction:
-- it is taken in a block that ends by rolling itself back (the sequence's step, which no
-- transaction undoes, stays), so that a desk with a long transaction holds no other desk up.

-- TAKE_DOCUMENT_COUNTER(SEQ): takes the counter's next number.
CREATE OR REPLACE FUNCTION TAKE_DOCUMENT_COUNTER(SEQ TEXT) RETURNS BIGINT LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    TAKEN BIGINT;
BEGIN
    PERFORM REQUIRE_COUNTER(SEQ, 'taking a number of');
    BEGIN
        PERFORM 1 FROM DOCUMENT_COUNTER_LOCK L WHERE L.NAME = SEQ FOR SHARE;
        TAKEN := nextval(lower(SEQ)::regclass);
        RAISE EXCEPTION USING ERRCODE = 'TQ001';
    EXCEPTION WHEN SQLSTATE 'TQ001' THEN
        NULL;
    END;
    RETURN TAKEN;
END $$;

-- MOVE_DOCUMENT_COUNTER(SEQ, NEXT_VALUE, EXPECTED): as before (the counter's next number becomes
-- NEXT_VALUE when EXPECTED is null or the next number now; 1 when it moved), under the lock.
CREATE OR REPLACE FUNCTION MOVE_DOCUMENT_COUNTER(SEQ TEXT, NEXT_VALUE BIGINT, EXPECTED BIGINT)
RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    MOVED INTEGER := 0;
BEGIN
    PERFORM REQUIRE_COUNTER(SEQ, 'moving counter');
    IF NEXT_VALUE IS NULL OR NEXT_VALUE < 1 THEN
        RAISE EXCEPTION 'A document number is above 0' USING ERRCODE = '22023';
    END IF;
    BEGIN
        PERFORM 1 FROM DOCUMENT_COUNTER_LOCK L WHERE L.NAME = SEQ FOR UPDATE;
        IF EXPECTED IS NULL OR DOCUMENT_COUNTER_NEXT(SEQ) = EXPECTED THEN
            PERFORM setval(lower(SEQ)::regclass, NEXT_VALUE, false);
            MOVED := 1;
        END IF;
        RAISE EXCEPTION USING ERRCODE = 'TQ001';
    EXCEPTION WHEN SQLSTATE 'TQ001' THEN
        NULL;
    END;
    RETURN MOVED;
END $$;

-- Whether the session's login may make writes of kind KIND ('UPDATE', ...) to table TAB: what
-- SERVICE_WRITE_GUARD lets through.
CREATE OR REPLACE FUNCTION MAY_WRITE(TAB TEXT, KIND TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT IS_INSTALLATION_OWNER() OR IS_ADMIN_SESSION() OR EXISTS (
              SELECT 1 FROM SERVICE_WRITE_RIGHT W
               WHERE lower(W.TAB_NAME) = lower(TAB) AND W.WRITE_KIND = KIND
                 AND HOLDS_SERVICE_RIGHT(W.GUID, W.RIGHT_NO)) $$;

-- The cards' PAN codes reach the logins that may open the card reports (an administrator, the
-- owner), as the PINs do; the other columns of the list stay for every login.
CREATE OR REPLACE FUNCTION CARD_CODES_SHOWN() RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT IS_INSTALLATION_OWNER() OR HOLDS_SERVICE_RIGHT('283035E9-2DCB-4A7A-A282-DCF2B6BBFE45', -1) $$;

CREATE OR REPLACE VIEW V_CARD_REPORT_LIST AS
SELECT K.ID, K.GRAFNUM, K.ELNUM, K.ID_CLIENT, K.WHO, K.CARDTYPE, K.DATE_ISSUE AS DATA_VYDACHI,
       K.DATE_WITHDRAW AS DATA_IZYATIYA, K.OWNER, K.NEW_CARD, T.TEXT AS STATE, K.E_MAIL,
       CAST(CASE WHEN (SELECT CARD_CODES_SHOWN()) THEN P.PAN_COD END AS VARCHAR(30)) AS PAN_COD,
       C.CLIENTTYPE, C.NAME AS CLIENT_NAME,
       CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 1 THEN 1 ELSE 0 END AS ONLINE_CARDTYPE_A,
       CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 2 THEN 1 ELSE 0 END AS ONLINE_CARDTYPE_B,
       CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 3 THEN 1 ELSE 0 END AS ONLINE_CARDTYPE_C,
       CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 4 THEN 1 ELSE 0 END AS ONLINE_CARDTYPE_D,
       CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 6 THEN 1 ELSE 0 END AS ONLINE_CARDTYPE_F,
       ROWID_KEY('CR', K.ID) AS ROWID_QUERY
  FROM CARD K
  JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO
  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = K.ID_SOSTOYANYA
  LEFT JOIN CARD_ONLINE O ON O.ID_KARTY = K.ID
  LEFT JOIN CARD_ISSUE_CODE P ON P.ID_KARTY = K.ID
 WHERE K.HOLDER_KIND = 0;

-- The limits of a login's connection to this database (idle in a transaction, one statement).
CREATE OR REPLACE FUNCTION LOGIN_LIMITS() RETURNS TEXT[] LANGUAGE sql IMMUTABLE AS
$$ SELECT ARRAY['idle_in_transaction_session_timeout', '10min', 'statement_timeout', '30min'] $$;

-- LIMIT_LOGIN(LOGIN): gives the login the limits of its connections to this database. A server
-- that lets the caller change no setting of the role (from version 16 on, a role that it may
-- not administer) leaves the login as it was and says so.
CREATE OR REPLACE FUNCTION LIMIT_LOGIN(LOGIN TEXT) RETURNS VOID LANGUAGE plpgsql
SET search_path FROM CURRENT AS $$
DECLARE
    LIMITS TEXT[] := LOGIN_LIMITS();
    I INTEGER;
BEGIN
    FOR I IN 1 .. array_length(LIMITS, 1) / 2 LOOP
        EXECUTE format('ALTER ROLE %I IN DATABASE %I SET %s = %L', LOGIN, current_database(),
                       LIMITS[2 * I - 1], LIMITS[2 * I]);
    END LOOP;
EXCEPTION WHEN insufficient_privilege THEN
    RAISE WARNING 'The connections of % keep no limits: %', LOGIN, SQLERRM;
END $$;

-- SET_LOGIN(LOGIN, VERIFIER) as before; the login gets the limits of its connections.
CREATE OR REPLACE FUNCTION SET_LOGIN(LOGIN TEXT, VERIFIER TEXT) RETURNS VOID LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    OWNS BOOLEAN := IS_INSTALLATION_OWNER();
    ADMIN BOOLEAN := OWNS OR IS_ADMIN_SESSION();
    R RECORD;
BEGIN
    IF LOGIN IS NULL OR LOGIN !~ '^[A-Z][A-Z0-9_]{0,29}$' OR LOGIN ~ '^PG_'
       OR LOGIN IN ('PUBLIC', 'NONE', 'ALL', 'CURRENT_USER', 'SESSION_USER', 'CURRENT_ROLE') THEN
        RAISE EXCEPTION 'A login must be a plain name of at most 30 letters, digits and "_" that the server does not reserve: %', LOGIN
            USING ERRCODE = '22023';
    END IF;
    IF VERIFIER IS NULL OR VERIFIER NOT LIKE 'SCRAM-SHA-256$%' THEN
        RAISE EXCEPTION 'The password must come as a SCRAM-SHA-256 verifier' USING ERRCODE = '22023';
    END IF;
    SELECT * INTO R FROM pg_catalog.pg_roles P WHERE P.rolname = LOGIN;
    IF NOT FOUND THEN
        IF NOT ADMIN THEN
            RAISE EXCEPTION 'Not enough privileges to create logins' USING ERRCODE = '42501';
        END IF;
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', LOGIN, VERIFIER, INSTALLATION_ROLE('USERS'));
    ELSE
        IF NOT IS_INSTALLATION_LOGIN(LOGIN) THEN
            IF NOT OWNS OR R.rolsuper OR R.rolcreaterole OR R.rolcreatedb OR R.rolreplication OR R.rolbypassrls THEN
                RAISE EXCEPTION 'User % exists and is not a login of this installation', LOGIN USING ERRCODE = '42501';
            END IF;
            IF COALESCE(current_setting('tess.TAKE_LOGINS', true), '') <> 'on' THEN
                RAISE EXCEPTION 'Role % exists on the server and is no login of this installation; it is taken in only when told to take existing roles in', LOGIN
                    USING ERRCODE = '42710';
            END IF;
            EXECUTE format('GRANT %I TO %I', INSTALLATION_ROLE('USERS'), LOGIN);
        ELSIF NOT (ADMIN OR LOGIN = session_user) THEN
            RAISE EXCEPTION 'Not enough privileges to change the password of %', LOGIN USING ERRCODE = '42501';
        END IF;
        EXECUTE format('ALTER ROLE %I PASSWORD %L', LOGIN, VERIFIER);
    END IF;
    PERFORM LIMIT_LOGIN(LOGIN);
END $$;

-- The completion of version 95 keeps its work under a name of its own; COMPLETE_SCHEMA widens
-- the columns before it and takes what follows after it.
DO $$
BEGIN
    IF to_regprocedure('complete_schema_secrets()') IS NULL THEN
        ALTER PROCEDURE COMPLETE_SCHEMA() RENAME TO COMPLETE_SCHEMA_SECRETS;
    END IF;
END $$;

CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    S TEXT := current_schema();
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    ADMINS TEXT := INSTALLATION_ROLE('ADMINS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
    K RECORD;
BEGIN
    CALL WIDEN_INTEGER_COLUMNS();
    CALL COMPLETE_SCHEMA_SECRETS();
    -- Keys and numbers come from the routines, which run as the owner.
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %I, %I, %I, %I', S, USERS, VIEWS, ADMINS, LOGINS);
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON SESSIONS, LOGIN_HISTORY FROM %I, %I', USERS, ADMINS);
    EXECUTE format('REVOKE ALL ON DOCUMENT_COUNTER_LOCK FROM %I, %I, %I, %I', USERS, VIEWS, ADMINS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA(), COMPLETE_SCHEMA_SECRETS(), WIDEN_INTEGER_COLUMNS() '
                   'FROM %I, %I, %I', USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION OPEN_SESSION(TIMESTAMP), NEXT_KEY(TEXT), TAKE_DOCUMENT_COUNTER(TEXT), '
                   'MOVE_DOCUMENT_COUNTER(TEXT, BIGINT, BIGINT) FROM %I', VIEWS);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION LIMIT_LOGIN(TEXT) FROM %I, %I', USERS, VIEWS);
    -- A row a login may not change it may not lock either (SELECT ... FOR UPDATE asks the
    -- rules of an update): the tables some service's right updates read and take rows as before
    -- and lock them for the holders of a right to update them. (Tables with rules of their own
    -- rows keep those.)
    FOR K IN SELECT DISTINCT lower(W.TAB_NAME) AS TAB FROM SERVICE_WRITE_RIGHT W
              WHERE W.WRITE_KIND = 'UPDATE' AND to_regclass(lower(W.TAB_NAME)) IS NOT NULL LOOP
        CONTINUE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_policy Y
                               WHERE Y.polrelid = K.TAB::regclass
                                 AND Y.polname NOT IN ('any_read', 'any_add', 'any_delete', 'rights_update'));
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', K.TAB);
        EXECUTE format('DROP POLICY IF EXISTS ANY_READ ON %1$I; DROP POLICY IF EXISTS ANY_ADD ON %1$I; '
                       'DROP POLICY IF EXISTS ANY_DELETE ON %1$I; DROP POLICY IF EXISTS RIGHTS_UPDATE ON %1$I', K.TAB);
        EXECUTE format('CREATE POLICY ANY_READ ON %1$I FOR SELECT USING (true); '
                       'CREATE POLICY ANY_ADD ON %1$I FOR INSERT WITH CHECK (true); '
                       'CREATE POLICY ANY_DELETE ON %1$I FOR DELETE USING (true); '
                       'CREATE POLICY RIGHTS_UPDATE ON %1$I FOR UPDATE USING ((SELECT MAY_WRITE(%1$L, ''UPDATE''))) '
                       'WITH CHECK (true)', K.TAB);
    END LOOP;
    -- The limits of every login's connections to this database.
    FOR K IN SELECT R.rolname FROM pg_catalog.pg_roles R WHERE IS_INSTALLATION_LOGIN(R.rolname) LOOP
        PERFORM LIMIT_LOGIN(K.rolname);
    END LOOP;
END $$;
