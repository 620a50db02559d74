-- Version 95 on PostgreSQL: nothing a login makes in its own session changes what the schema's
-- routines read. A routine's search path without pg_temp looks in the session's temporary schema
-- first, before pg_catalog and the schema, so a login's temporary PG_NAMESPACE, PG_ROLES,
-- SYSUSER or SESSIONS stood in for the real ones inside the routines that run as their owner
-- (the login routines, the write guards, the session's identity). Every routine of the schema
-- with a search path of its own now has "<schema>, pg_temp": pg_catalog first, the schema, the
-- temporary schema last (COMPLETE_SCHEMA pins it again after every creation and upgrade, so a
-- routine made later with SET search_path FROM CURRENT gets it too), and the routines read the
-- catalogue as pg_catalog.<table>. The program makes no temporary tables on a database server,
-- and the database's logins lose the right to make them.

-- The routines below and those of later versions take this path with FROM CURRENT.
SELECT set_config('search_path', quote_ident(current_schema()) || ', pg_temp', false);

CREATE OR REPLACE FUNCTION INSTALLATION_ROLE(KIND TEXT) RETURNS TEXT LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT COALESCE(substring(obj_description(current_schema()::regnamespace, 'pg_namespace') FROM '^roles (.+)$'),
                   upper(current_schema())) || '$' || KIND $$;

CREATE OR REPLACE FUNCTION IS_ADMIN_SESSION() RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT pg_has_role(session_user, INSTALLATION_ROLE('ADMINS'), 'MEMBER') $$;

CREATE OR REPLACE FUNCTION IS_INSTALLATION_OWNER() RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT pg_has_role(session_user, N.nspowner, 'MEMBER') FROM pg_catalog.pg_namespace N
    WHERE N.oid = current_schema()::regnamespace $$;

CREATE OR REPLACE FUNCTION IS_INSTALLATION_LOGIN(LOGIN TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles R
                   WHERE R.rolname = LOGIN AND strpos(R.rolname, '$') = 0
                     AND NOT (R.rolsuper OR R.rolcreaterole OR R.rolcreatedb OR R.rolreplication OR R.rolbypassrls)
                     AND pg_has_role(R.oid, INSTALLATION_ROLE('USERS'), 'MEMBER')) $$;

CREATE OR REPLACE FUNCTION CURRENT_USER_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT COALESCE((SELECT U.ID FROM SYSUSER U WHERE U.LOGIN = session_user), 0) $$;

CREATE OR REPLACE FUNCTION CURRENT_STAFF_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT U.ID_CHELOVEKA FROM SYSUSER U WHERE U.LOGIN = session_user $$;

CREATE OR REPLACE FUNCTION CURRENT_SESSION_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT COALESCE((SELECT S.SESSION_ID FROM SESSIONS S
                     WHERE S.SESSION_ID = NULLIF(current_setting('tess.SESSION_ID', true), '')::BIGINT
                       AND S.LOGIN = session_user), 0) $$;

-- SET_LOGIN(LOGIN, VERIFIER) as before; the roles it looks at are the catalogue's. A role of the
-- cluster that is no login of this installation yet is taken in only by the installation's owner
-- and only while the owner's session says so (tess.TAKE_LOGINS = 'on', which the creation tool
-- sets when told to take existing roles in): a second installation on the cluster does not
-- silently take over the first one's logins.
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
        RETURN;
    END IF;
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
END $$;

CREATE OR REPLACE FUNCTION SYSUSER_LOGIN_GUARD() RETURNS TRIGGER LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    ADMINS TEXT := INSTALLATION_ROLE('ADMINS');
BEGIN
    IF TG_OP <> 'INSERT' AND (TG_OP = 'DELETE' OR OLD.LOGIN IS DISTINCT FROM NEW.LOGIN OR NEW.IS_ADMIN <> 1)
       AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles L
                    WHERE L.rolname = OLD.LOGIN AND pg_has_role(L.oid, ADMINS, 'MEMBER')) THEN
        EXECUTE format('REVOKE %I FROM %I', ADMINS, OLD.LOGIN);
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF TG_OP = 'INSERT' OR OLD.LOGIN IS DISTINCT FROM NEW.LOGIN OR OLD.IS_ADMIN IS DISTINCT FROM NEW.IS_ADMIN THEN
        IF NOT IS_INSTALLATION_LOGIN(NEW.LOGIN) THEN
            RAISE EXCEPTION 'User % is not a login of this installation', NEW.LOGIN USING ERRCODE = '42501';
        END IF;
        IF NEW.IS_ADMIN = 1 THEN
            EXECUTE format('GRANT %I TO %I', ADMINS, NEW.LOGIN);
        END IF;
    END IF;
    RETURN NEW;
END $$;

-- MOVE_DOCUMENT_COUNTER(SEQ, NEXT_VALUE, EXPECTED) as before, for the logins that may write
-- invoices (a right under which SERVICE_WRITE_RIGHT lets them add to the sales book), the
-- administrators and the owner: a number typed into the invoice settings and a number given
-- back after a failed invoice. Anyone else could make invoices repeat or skip numbers.
CREATE OR REPLACE FUNCTION MOVE_DOCUMENT_COUNTER(SEQ TEXT, NEXT_VALUE BIGINT, EXPECTED BIGINT)
RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF NOT (IS_INSTALLATION_OWNER() OR IS_ADMIN_SESSION() OR EXISTS (
                SELECT 1 FROM SERVICE_WRITE_RIGHT W
                 WHERE W.TAB_NAME = 'SALEBOOK' AND W.WRITE_KIND = 'INSERT'
                   AND HOLDS_SERVICE_RIGHT(W.GUID, W.RIGHT_NO))) THEN
        RAISE EXCEPTION 'permission denied: moving counter % needs a right to write invoices', SEQ
            USING ERRCODE = '42501';
    END IF;
    IF NEXT_VALUE IS NULL OR NEXT_VALUE < 1 THEN
        RAISE EXCEPTION 'A document number is above 0' USING ERRCODE = '22023';
    END IF;
    IF DOCUMENT_COUNTER_NEXT(SEQ) <> EXPECTED THEN
        RETURN 0;
    END IF;
    PERFORM setval(lower(SEQ)::regclass, NEXT_VALUE, false);
    RETURN 1;
END $$;

-- Whether the session's login sees the PINs of cards: the setting PIN_VIEW is on and the login
-- may open the card reports (an administrator, the owner).
CREATE OR REPLACE FUNCTION CARD_PINS_SHOWN() RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT COALESCE((SELECT P.VALUE FROM PARAM P WHERE P.NAME = 'PIN_VIEW'), '0') <> '0'
      AND (IS_INSTALLATION_OWNER() OR HOLDS_SERVICE_RIGHT('283035E9-2DCB-4A7A-A282-DCF2B6BBFE45', -1)) $$;

DROP VIEW IF EXISTS V_CARD_PIN_CODE;
CREATE VIEW V_CARD_PIN_CODE AS
SELECT I.ID_KARTY, CASE WHEN I.PIN_CODE IS NULL THEN 0 ELSE 1 END AS HAS_PIN,
       CASE WHEN CARD_PINS_SHOWN() THEN I.PIN_CODE END AS PIN_CODE,
       CASE WHEN CARD_PINS_SHOWN() THEN I.ONLINE_PIN_CODE END AS ONLINE_PIN_CODE
  FROM CARD_ISSUE_CODE I;

-- The schema's completion pins the search path of every routine that has one or runs as its
-- owner, takes the right to make temporary tables in the database from its logins, and keeps
-- the cards' secrets from them: the PINs and PAN codes of CARD_ISSUE_CODE (read through
-- V_CARD_PIN_CODE and the card reports' views) and the PIN hashes of CARD.
CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    S TEXT := current_schema();
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
    K RECORD;
BEGIN
    CALL COMPLETE_SCHEMA_RIGHTS();
    CALL GRANT_SERVICE_WRITES();
    FOR K IN SELECT P.oid::regprocedure AS F, P.prokind FROM pg_catalog.pg_proc P
              WHERE P.pronamespace = S::regnamespace
                AND (P.prosecdef OR EXISTS (SELECT 1 FROM unnest(P.proconfig) C WHERE C LIKE 'search\_path=%'))
    LOOP
        EXECUTE format('ALTER %s %s SET search_path = %I, pg_temp',
                       CASE WHEN K.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, K.F, S);
    END LOOP;
    EXECUTE format('REVOKE SELECT ON CARD_ISSUE_CODE, CARD FROM %I', USERS);
    EXECUTE format('GRANT SELECT (ID_KARTY) ON CARD_ISSUE_CODE TO %I', USERS);
    EXECUTE format('GRANT SELECT (%s) ON CARD TO %I',
                   (SELECT string_agg(quote_ident(A.attname), ', ' ORDER BY A.attnum) FROM pg_catalog.pg_attribute A
                     WHERE A.attrelid = 'card'::regclass AND A.attnum > 0 AND NOT A.attisdropped
                       AND A.attname NOT IN ('pin_hash', 'online_pin_hash')), USERS);
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM %I, %I, %I', current_database(), USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA(), COMPLETE_SCHEMA_RIGHTS(), GRANT_SERVICE_WRITES() '
                   'FROM %I, %I, %I', USERS, VIEWS, LOGINS);
END $$;
