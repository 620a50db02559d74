-- Version 10 on PostgreSQL: the writes a plain login makes through a module's routines. Every
-- login may make the kinds of write SERVICE_WRITE_RIGHT lists (and of an update only its
-- columns), and a guard on each such table lets a statement through only for a login that holds
-- the right in its menu, for an administrator or for the owner; anyone else is refused with the
-- server's "permission denied", loudly (a row rule would silently update nothing).

-- Whether the session's login holds right RIGHT_NO of the service: a menu item of its access
-- group opens the service with that right (an item without an access mode opens it with every
-- right, as the program does). Administrators hold every right.
CREATE OR REPLACE FUNCTION HOLDS_SERVICE_RIGHT(SERVICE TEXT, RIGHT_NO INTEGER) RETURNS BOOLEAN
LANGUAGE sql STABLE SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT IS_ADMIN_SESSION() OR EXISTS (
       SELECT 1 FROM SYSUSER U
         JOIN MENU_ITEM M ON M.ACCESSID = U.ACCESSID
         JOIN SRV_ITEM S ON S.ITEMID = M.ITEMID
        WHERE U.LOGIN = session_user
          AND upper(btrim(S.GUID, '{}')) = upper(btrim(SERVICE, '{}'))
          AND (COALESCE(M.ITEMMODE, '') = '' OR substr(M.ITEMMODE, RIGHT_NO + 2, 1) = '1')) $$;

CREATE OR REPLACE FUNCTION SERVICE_WRITE_GUARD() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF IS_INSTALLATION_OWNER() OR IS_ADMIN_SESSION() OR EXISTS (
           SELECT 1 FROM SERVICE_WRITE_RIGHT W
            WHERE lower(W.TAB_NAME) = TG_TABLE_NAME AND W.WRITE_KIND = TG_OP
              AND HOLDS_SERVICE_RIGHT(W.GUID, W.RIGHT_NO)) THEN
        RETURN NULL;
    END IF;
    RAISE EXCEPTION 'permission denied: % on % needs a right of the service that writes it', TG_OP, upper(TG_TABLE_NAME)
        USING ERRCODE = '42501';
END $$;

-- The grants and guards of SERVICE_WRITE_RIGHT, made again with the schema's other rights.
CREATE OR REPLACE PROCEDURE GRANT_SERVICE_WRITES() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    USERS TEXT := INSTALLATION_ROLE('USERS');
    K RECORD;
BEGIN
    FOR K IN SELECT lower(TAB_NAME) AS TAB, WRITE_KIND, bool_or(COLUMNS IS NULL) AS WHOLE,
                    bool_and(COLUMNS IS NULL) AS ALL_WHOLE,
                    string_agg(COLUMNS, ',') AS COLS
               FROM SERVICE_WRITE_RIGHT GROUP BY lower(TAB_NAME), WRITE_KIND LOOP
        IF K.WRITE_KIND = 'UPDATE' AND K.WHOLE AND NOT K.ALL_WHOLE THEN
            RAISE EXCEPTION 'SERVICE_WRITE_RIGHT: the updates of % are either whole or by columns', upper(K.TAB);
        END IF;
        IF K.WRITE_KIND = 'UPDATE' AND NOT K.WHOLE THEN
            EXECUTE format('GRANT UPDATE (%s) ON %I TO %I',
                           (SELECT string_agg(DISTINCT quote_ident(lower(btrim(C))), ', ')
                              FROM unnest(string_to_array(K.COLS, ',')) AS C),
                           K.TAB, USERS);
        ELSE
            EXECUTE format('GRANT %s ON %I TO %I', K.WRITE_KIND, K.TAB, USERS);
        END IF;
    END LOOP;
    FOR K IN SELECT DISTINCT lower(TAB_NAME) AS TAB FROM SERVICE_WRITE_RIGHT LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER SERVICE_WRITE_GUARD BEFORE INSERT OR UPDATE OR DELETE '
                       'ON %I FOR EACH STATEMENT EXECUTE FUNCTION SERVICE_WRITE_GUARD()', K.TAB);
    END LOOP;
END $$;

-- The schema's completion makes these grants after the others: the procedure of version 4 keeps
-- its work under a name of its own, and COMPLETE_SCHEMA calls both.
DO $$
BEGIN
    IF to_regprocedure('complete_schema_rights()') IS NULL THEN
        ALTER PROCEDURE COMPLETE_SCHEMA() RENAME TO COMPLETE_SCHEMA_RIGHTS;
    END IF;
END $$;

CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
BEGIN
    CALL COMPLETE_SCHEMA_RIGHTS();
    CALL GRANT_SERVICE_WRITES();
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA(), COMPLETE_SCHEMA_RIGHTS(), GRANT_SERVICE_WRITES() '
                   'FROM %I, %I, %I', USERS, VIEWS, LOGINS);
END $$;
