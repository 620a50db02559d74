-- Version 4 on PostgreSQL (nothing on the embedded server, which keeps the rules in the program
-- and lets one session write at a time): the server itself enforces who may do what, whatever
-- program a login connects with, and new keys come from sequences. The schema's objects belong to its owner, a role no login becomes; the
-- installation's group roles carry its database and schema in their names (the driver keeps the
-- prefix in the schema's comment, so that a copy of the database keeps the roles its grants name):
--   <prefix>$USERS   every login: reads the tables and views, writes its own rows only;
--   <prefix>$VIEWS   the role outside query texts run under: the views, nothing else;
--   <prefix>$ADMINS  the application's administrators (kept equal to SYSUSER.IS_ADMIN): write
--                    the installation's tables, call the login routines;
--   <prefix>$LOGINS  no login, CREATEROLE: owns the routines that create, change and lock logins
--                    and grant the groups, which check the rule before they do it.
-- The user's identity is the session's own login (session_user), mapped to the system user
-- through SYSUSER; nothing a client may set changes it.

-- The name of one of the installation's group roles.
CREATE OR REPLACE FUNCTION INSTALLATION_ROLE(KIND TEXT) RETURNS TEXT LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT COALESCE(substring(obj_description(current_schema()::regnamespace, 'pg_namespace') FROM '^roles (.+)$'),
                   upper(current_schema())) || '$' || KIND $$;

CREATE OR REPLACE FUNCTION CURRENT_USER_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT COALESCE((SELECT U.ID FROM SYSUSER U WHERE U.LOGIN = session_user), 0) $$;

CREATE OR REPLACE FUNCTION CURRENT_STAFF_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT U.ID_CHELOVEKA FROM SYSUSER U WHERE U.LOGIN = session_user $$;

-- The session the connection opened at login: the one its setting names, if it is a session of
-- this login (another login's session id is no session of this one).
CREATE OR REPLACE FUNCTION CURRENT_SESSION_ID() RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT COALESCE((SELECT S.SESSION_ID FROM SESSIONS S
                     WHERE S.SESSION_ID = NULLIF(current_setting('tess.SESSION_ID', true), '')::BIGINT
                       AND S.LOGIN = session_user), 0) $$;

-- Logins are roles of this installation's user group (its groups themselves aside).
CREATE OR REPLACE VIEW V_ORAUSERS AS
SELECT CAST(R.rolname AS VARCHAR(30)) COLLATE "default" AS USERNAME,
       CASE WHEN R.rolcanlogin THEN 'OPEN' ELSE 'LOCKED' END AS ACCOUNT_STATUS,
       CAST(NULL AS TIMESTAMP) AS CREATED,
       CAST(R.rolname AS VARCHAR(30)) COLLATE "default" AS LOGIN,
       CASE WHEN R.rolcanlogin THEN 1 ELSE 0 END AS STATE
  FROM pg_roles R
 WHERE pg_has_role(R.oid, INSTALLATION_ROLE('USERS'), 'MEMBER') AND strpos(R.rolname, '$') = 0;

-- Whether the session's login is an administrator of this installation, its owner aside.
CREATE OR REPLACE FUNCTION IS_ADMIN_SESSION() RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT pg_has_role(session_user, INSTALLATION_ROLE('ADMINS'), 'MEMBER') $$;

-- Whether the session's login owns the schema (the tool that creates and upgrades it).
CREATE OR REPLACE FUNCTION IS_INSTALLATION_OWNER() RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT pg_has_role(session_user, N.nspowner, 'MEMBER') FROM pg_namespace N
    WHERE N.oid = current_schema()::regnamespace $$;

-- Whether a role is a login of this installation: a member of its user group, no group itself,
-- no role with rights over the server.
CREATE OR REPLACE FUNCTION IS_INSTALLATION_LOGIN(LOGIN TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE SET search_path FROM CURRENT AS
$$ SELECT EXISTS (SELECT 1 FROM pg_roles R
                   WHERE R.rolname = LOGIN AND strpos(R.rolname, '$') = 0
                     AND NOT (R.rolsuper OR R.rolcreaterole OR R.rolcreatedb OR R.rolreplication OR R.rolbypassrls)
                     AND pg_has_role(R.oid, INSTALLATION_ROLE('USERS'), 'MEMBER')) $$;

-- SET_LOGIN(LOGIN, VERIFIER): creates the login LOGIN with the password whose SCRAM verifier is
-- VERIFIER (the client computes it; the password never reaches the server), or gives an existing
-- login of this installation that password. Creating is for administrators; a new password for
-- administrators and the login itself. A role of the cluster that is not this installation's
-- login, a group or a reserved name is refused; only the installation's owner (its tool) may take
-- an existing plain role in as a login.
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
    SELECT * INTO R FROM pg_roles WHERE rolname = LOGIN;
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
        EXECUTE format('GRANT %I TO %I', INSTALLATION_ROLE('USERS'), LOGIN);
    ELSIF NOT (ADMIN OR LOGIN = session_user) THEN
        RAISE EXCEPTION 'Not enough privileges to change the password of %', LOGIN USING ERRCODE = '42501';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', LOGIN, VERIFIER);
END $$;

-- LOCK_LOGIN(LOGIN, LOCKED): locks (true) or opens a login of this installation; administrators.
CREATE OR REPLACE FUNCTION LOCK_LOGIN(LOGIN TEXT, LOCKED BOOLEAN) RETURNS VOID LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF NOT (IS_INSTALLATION_OWNER() OR IS_ADMIN_SESSION()) THEN
        RAISE EXCEPTION 'Not enough privileges to lock logins' USING ERRCODE = '42501';
    END IF;
    IF NOT IS_INSTALLATION_LOGIN(LOGIN) THEN
        RAISE EXCEPTION 'User % is not a login of this installation', LOGIN USING ERRCODE = '42501';
    END IF;
    EXECUTE format('ALTER ROLE %I %s', LOGIN, CASE WHEN LOCKED THEN 'NOLOGIN' ELSE 'LOGIN' END);
END $$;

-- A system user's login must be a login of this installation, and its administrator flag is
-- membership of the administrators' group, which this trigger alone grants and takes away.
CREATE OR REPLACE FUNCTION SYSUSER_LOGIN_GUARD() RETURNS TRIGGER LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    ADMINS TEXT := INSTALLATION_ROLE('ADMINS');
BEGIN
    IF TG_OP <> 'INSERT' AND (TG_OP = 'DELETE' OR OLD.LOGIN IS DISTINCT FROM NEW.LOGIN OR NEW.IS_ADMIN <> 1)
       AND EXISTS (SELECT 1 FROM pg_roles L WHERE L.rolname = OLD.LOGIN AND pg_has_role(L.oid, ADMINS, 'MEMBER')) THEN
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
DROP TRIGGER IF EXISTS SYSUSER_LOGINS ON SYSUSER;
CREATE TRIGGER SYSUSER_LOGINS AFTER INSERT OR UPDATE OR DELETE ON SYSUSER
FOR EACH ROW EXECUTE FUNCTION SYSUSER_LOGIN_GUARD();

-- The views of the logins show the rows their reader may see: their own, every one to an
-- administrator.
ALTER VIEW V_SYSUSERS SET (security_invoker = true);
ALTER VIEW V_SYSUSERS_2 SET (security_invoker = true);
ALTER VIEW V_ZOLV_EMPLOYE_LOGIN_HISTORY SET (security_invoker = true);

-- The schema's keys and rights, made again after every creation and upgrade (the driver calls it;
-- tables added later get the rights of their kind). Every table with a one-column integer key
-- has the sequence <TABLE>_SEQ, moved past the keys written with their own values (the seed,
-- copies), so that sessions adding rows at the same moment never compute the same key.
CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    S TEXT := current_schema();
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    ADMINS TEXT := INSTALLATION_ROLE('ADMINS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
    SHARED TEXT[] := ARRAY[upper(current_schema()) || '$USERS', upper(current_schema()) || '$VIEWS'];
    K RECORD;
    R TEXT;
BEGIN
    FOR K IN
        SELECT C.relname AS TAB, A.attname AS COL, C.relname || '_seq' AS SEQ
          FROM pg_index I
          JOIN pg_class C ON C.oid = I.indrelid
          JOIN pg_attribute A ON A.attrelid = C.oid AND A.attnum = I.indkey[0]
         WHERE I.indisprimary AND I.indnatts = 1 AND C.relkind = 'r'
           AND C.relnamespace = S::regnamespace AND A.atttypid = 'bigint'::regtype
    LOOP
        EXECUTE format('CREATE SEQUENCE IF NOT EXISTS %I', K.SEQ);
        EXECUTE format('SELECT setval(%1$L, GREATEST((SELECT COALESCE(MAX(%2$I), 0) + 1 FROM %3$I), '
                       '(SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM %1$I)), false)',
                       K.SEQ, K.COL, K.TAB);
    END LOOP;

    -- The groups; the login group owns the login routines and grants the groups.
    FOREACH R IN ARRAY ARRAY[USERS, VIEWS, ADMINS] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = R) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', R);
        END IF;
    END LOOP;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = LOGINS) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN CREATEROLE', LOGINS);
    END IF;
    EXECUTE format('GRANT %I TO %I', VIEWS, USERS);
    IF NOT pg_has_role(current_user, LOGINS, 'MEMBER') THEN
        EXECUTE format('GRANT %I TO %I', LOGINS, current_user);
    END IF;
    IF current_setting('server_version_num')::INTEGER >= 160000 THEN
        -- From version 16 on a role grants a group only with the group's ADMIN option.
        EXECUTE format('GRANT %I, %I TO %I WITH ADMIN TRUE, INHERIT FALSE, SET FALSE', USERS, ADMINS, LOGINS);
    END IF;
    -- (a new owner must be able to create in the schema; the right goes again below)
    EXECUTE format('GRANT USAGE, CREATE ON SCHEMA %I TO %I', S, LOGINS);
    FOR K IN SELECT P.proname, pg_get_function_identity_arguments(P.oid) AS ARGS FROM pg_proc P
              WHERE P.pronamespace = S::regnamespace
                AND P.proname IN ('set_login', 'lock_login', 'sysuser_login_guard')
    LOOP
        EXECUTE format('ALTER FUNCTION %I(%s) OWNER TO %I', K.proname, K.ARGS, LOGINS);
    END LOOP;

    -- Nothing for anybody but what follows; the landed version's groups, named after the schema
    -- alone and shared by every installation of that name, lose this schema altogether.
    FOREACH R IN ARRAY ARRAY['PUBLIC', USERS, VIEWS, ADMINS, LOGINS] || SHARED LOOP
        IF R = 'PUBLIC' OR EXISTS (SELECT 1 FROM pg_roles WHERE rolname = R) THEN
            R := CASE WHEN R = 'PUBLIC' THEN R ELSE quote_ident(R) END;
            EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %s', S, R);
            EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %s', S, R);
            EXECUTE format('REVOKE ALL ON ALL ROUTINES IN SCHEMA %I FROM %s', S, R);
            EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s', S, R);
        END IF;
    END LOOP;
    -- This installation's logins come into its groups; an administrator keeps no right over the
    -- server (the landed version gave it CREATEROLE and the group's ADMIN option).
    FOR K IN SELECT U.LOGIN, U.IS_ADMIN FROM SYSUSER U JOIN pg_roles P ON P.rolname = U.LOGIN
              WHERE NOT P.rolsuper AND strpos(U.LOGIN, '$') = 0 LOOP
        EXECUTE format('ALTER ROLE %I NOCREATEROLE', K.LOGIN);
        FOR R IN SELECT G.rolname FROM pg_auth_members M
                   JOIN pg_roles G ON G.oid = M.roleid JOIN pg_roles L ON L.oid = M.member
                  WHERE G.rolname = ANY (SHARED) AND L.rolname = K.LOGIN AND M.admin_option LOOP
            EXECUTE format('REVOKE ADMIN OPTION FOR %I FROM %I', R, K.LOGIN);
        END LOOP;
        EXECUTE format('GRANT %I TO %I', USERS, K.LOGIN);
        IF K.IS_ADMIN = 1 THEN
            EXECUTE format('GRANT %I TO %I', ADMINS, K.LOGIN);
        END IF;
    END LOOP;

    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I, %I, %I', S, USERS, VIEWS, LOGINS);
    -- Every login reads the tables (the accounts table of the embedded server aside); the rows of
    -- the logins, sessions, marks and lists are filtered below.
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', S, USERS);
    EXECUTE format('REVOKE SELECT ON DB_ACCOUNT FROM %I', USERS);
    EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA %I TO %I', S, USERS);
    -- What every login writes: its sessions, its marks, its session lists, its languages, its
    -- own flag of a forced password change and the history of its own password changes.
    EXECUTE format('GRANT INSERT ON SESSIONS, LOGIN_HISTORY, EMPLOYEE_LOGIN_EVENT TO %I', USERS);
    EXECUTE format('GRANT INSERT, DELETE ON X$ORDER_LINES_REPORT_T, X$ORDER_LINES_REPORT TO %I', USERS);
    EXECUTE format('GRANT UPDATE (APL_LANG_ID, APL_LANG_SUB_ID, REP_LANG_ID, REP_LANG_SUB_ID, FORCE_PASS_CHANGE) '
                   'ON SYSUSER TO %I', USERS);
    -- The administrators write the installation's tables; the rows every login writes for
    -- itself, the accounts table and the schema's own records stay out of reach.
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I', S, ADMINS);
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON DB_ACCOUNT, SESSIONS, LOGIN_HISTORY, SCHEMA_INFO, '
                   'SCHEMA_PACKAGE, X$ORDER_LINES_REPORT_T, X$ORDER_LINES_REPORT FROM %I', ADMINS);
    EXECUTE format('GRANT UPDATE ON ALL SEQUENCES IN SCHEMA %I TO %I', S, ADMINS);
    -- Outside query texts read the views (and the tables under the views of the logins, which
    -- read as their reader).
    FOR K IN SELECT C.relname FROM pg_class C WHERE C.relnamespace = S::regnamespace AND C.relkind = 'v' LOOP
        EXECUTE format('GRANT SELECT ON %I TO %I', K.relname, VIEWS);
    END LOOP;
    EXECUTE format('GRANT SELECT ON SYSUSER, EMPLOYEE, ACCESS_GROUP, EMPLOYEE_LOGIN_EVENT TO %I', VIEWS);
    -- Every login and view calls the SQL functions; the login routines check who calls them;
    -- this procedure is the owner's.
    EXECUTE format('GRANT EXECUTE ON ALL ROUTINES IN SCHEMA %I TO %I, %I, %I', S, USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA() FROM %I, %I, %I', USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION SET_LOGIN(TEXT, TEXT), LOCK_LOGIN(TEXT, BOOLEAN) FROM %I', VIEWS);

    -- Rows a login may reach: its own system user (every one for an administrator), its own
    -- sessions and history, its own marks, the lists of its current session.
    FOR K IN SELECT * FROM (VALUES
        ('sysuser', 'LOGIN = session_user OR IS_ADMIN_SESSION()', 'LOGIN = session_user OR IS_ADMIN_SESSION()'),
        ('sessions', 'LOGIN = session_user OR IS_ADMIN_SESSION()', 'LOGIN = session_user'),
        ('login_history', 'LOGIN = session_user OR IS_ADMIN_SESSION()', 'LOGIN = session_user'),
        ('employee_login_event', 'EMPL_ID = CURRENT_STAFF_ID() OR IS_ADMIN_SESSION()',
         '(OPER_EMPL_ID = CURRENT_STAFF_ID() AND EMPL_ID = CURRENT_STAFF_ID()) OR IS_ADMIN_SESSION()'),
        ('x$order_lines_report_t', 'USER_ID = CURRENT_USER_ID()', 'USER_ID = CURRENT_USER_ID()')) AS T(TAB, SEE, WRITE)
    UNION ALL
    SELECT C.relname, 'SESSION_ID = CURRENT_SESSION_ID()', 'SESSION_ID = CURRENT_SESSION_ID()'
      FROM pg_class C JOIN pg_attribute A ON A.attrelid = C.oid AND A.attname = 'session_id'
     WHERE C.relnamespace = S::regnamespace AND C.relkind = 'r' AND C.relname LIKE 'x$%'
    LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', K.TAB);
        EXECUTE format('DROP POLICY IF EXISTS OWN_ROWS ON %I', K.TAB);
        EXECUTE format('CREATE POLICY OWN_ROWS ON %I USING (%s) WITH CHECK (%s)', K.TAB, K.SEE, K.WRITE);
        IF K.TAB LIKE 'x$%' AND K.TAB <> 'x$order_lines_report_t' THEN
            EXECUTE format('GRANT INSERT, UPDATE, DELETE ON %I TO %I', K.TAB, USERS);
        END IF;
    END LOOP;
END $$;
