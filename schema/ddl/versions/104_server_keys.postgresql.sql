-- Version 104 on PostgreSQL: the server chooses the keys. A table's next key was the greater of
-- its sequence's next value and its highest key + 1, so a login that may add rows to a table (a
-- service's right) added one with the key 9223372036854775807, or just ahead of the sequence, and
-- from then on every other login's insert into that table failed (a key beyond BIGINT, or one
-- taken already). Now:
--   - a table's next key is its sequence's (NEXT_KEY), nothing else; the sequences move past the
--     keys written with values of their own when the owner completes the schema (creation,
--     upgrade, seeding), and with an administrator's or the owner's write of such a key;
--   - a login writes no key ahead of what its table's sequence has given out (trigger SERVER_KEY
--     on every table with a key of its own, made by COMPLETE_SCHEMA from the catalogue); an
--     administrator writes keys of its own below 2^62 (the staff's, its fixtures'), the owner any;
--   - a key at 2^62 or above is out of every sequence's way: no sequence reaches it in use, so a
--     row there is a login's, stays where it is, and the sequence moves past the keys below it.

-- Keys that are not their table's own (a row of another table, a year, a file's number from
-- outside): no sequence gives them out, so no login's write of them is compared with one. A
-- column is marked so by a comment that starts with "Not a server key".
COMMENT ON COLUMN CARD_GROUP_EMAIL.ID_GROUP IS 'Not a server key: the card group''s';
COMMENT ON COLUMN CHANGE_FILE_IN.ID_FILE IS 'Not a server key: the number of the exchange file';
COMMENT ON COLUMN COMMISSION_SERVICE.ID_SERVICE IS 'Not a server key: the service''s';
COMMENT ON COLUMN CONTRACT_INVOICE_LINK.ID_ITEM IS 'Not a server key: the sales book item''s';
COMMENT ON COLUMN CO_SUB_SERVICE_INFO.ID_SUB_SERVICE IS 'Not a server key: the sub-service''s';
COMMENT ON COLUMN ISSUER_GROUP_NOTE.ID_GROUP IS 'Not a server key: the issuer group''s';
COMMENT ON COLUMN PBL_ACCOUNT_NOTE.ID_ACCOUNT IS 'Not a server key: the prepayment account''s';
COMMENT ON COLUMN PBL_GROUP_NOTE.ID_GROUP IS 'Not a server key: the prepayment group''s';
COMMENT ON COLUMN PBL_SALE_LINE_DISCOUNT.ID_LINE IS 'Not a server key: the sale line''s';
COMMENT ON COLUMN PBL_SERVICE_NOTE.ID_SERVICE IS 'Not a server key: the prepayment service''s';
COMMENT ON COLUMN POS_GROUP_NOTE.ID_GROUP IS 'Not a server key: the point-of-sale group''s';
COMMENT ON COLUMN RFID_GROUP_NOTE.ID_GROUP IS 'Not a server key: the tag group''s';
COMMENT ON COLUMN RP_ITEM_PLACE.ID_DTARIF_ITEMS IS 'Not a server key: the tariff item''s';
COMMENT ON COLUMN RP_PERIOD_PARAM_NOTE.ID IS 'Not a server key: the period parameter''s';
COMMENT ON COLUMN RP_SECTION.ID_DTARIF_SECTION IS 'Not a server key: the tariff section''s';
COMMENT ON COLUMN RP_TARIFF.ID_DTARIF IS 'Not a server key: the tariff''s';
COMMENT ON COLUMN SALEBOOK.ID IS 'Not a server key: the year of the sales book';
COMMENT ON COLUMN SALEBOOK_ITEM_TEXT.ID_ITEM IS 'Not a server key: the sales book item''s';
COMMENT ON COLUMN TUNEUP_POS_GROUP_UNLOAD.ID_GROUP IS 'Not a server key: the point-of-sale group''s';
COMMENT ON COLUMN TUNEUP_ZIV_SERVICE_TYPE.ID_TYPE IS 'Not a server key: the service type''s';
COMMENT ON COLUMN ZC_CATEGORY.ID_CATEGORY IS 'Not a server key: the client category''s';
COMMENT ON COLUMN ZC_HISTORY.ID_HISTORY IS 'Not a server key: the category history''s';
COMMENT ON COLUMN ZC_RUN.ID_RUN IS 'Not a server key: the category run''s';

-- The tables with a key of one integer column, each with its sequence <TABLE>_SEQ (made by the
-- completion of version 4), and whether the key is the table's own.
CREATE OR REPLACE FUNCTION KEYED_TABLES() RETURNS TABLE (TAB NAME, COL NAME, SEQ TEXT, OWN BOOLEAN)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT C.relname, A.attname, C.relname || '_seq',
           COALESCE(pg_catalog.col_description(C.oid, A.attnum), '') NOT LIKE 'Not a server key%'
      FROM pg_catalog.pg_index I
      JOIN pg_catalog.pg_class C ON C.oid = I.indrelid
      JOIN pg_catalog.pg_attribute A ON A.attrelid = C.oid AND A.attnum = I.indkey[0]
     WHERE I.indisprimary AND I.indnatts = 1 AND C.relkind = 'r'
       AND C.relnamespace = current_schema()::regnamespace AND A.atttypid = 'bigint'::regtype
$$;

-- The highest key the sequence SEQ of this schema has given out (0 before the first, while the
-- sequence has moved without giving a key out, and for a sequence of another schema). The
-- guard's first question on every row, so the cheapest one: PL/pgSQL keeps its compiled form for
-- the session, where an SQL function that runs as its owner is planned again in every statement
-- (a row of the seed's).
CREATE OR REPLACE FUNCTION ISSUED_KEY(SEQ REGCLASS) RETURNS BIGINT LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    -- (a relation outside the search path, i.e. of another schema, is named with its schema)
    IF strpos(SEQ::TEXT, '.') > 0 THEN
        RETURN 0;
    END IF;
    RETURN COALESCE(pg_catalog.pg_sequence_last_value(SEQ), 0);
END $$;

-- WRITTEN_KEY(KEY): notes the key of the row the guard looks at for its routine (which would
-- otherwise take it from the whole row, a sixth of a wide row's insert). Whatever a login notes
-- itself gives it nothing: the routine refuses its key all the same.
CREATE OR REPLACE FUNCTION WRITTEN_KEY(KEY BIGINT) RETURNS BOOLEAN LANGUAGE sql AS
$$ SELECT pg_catalog.set_config('tess.WRITTEN_KEY', KEY::TEXT, true) IS NOT NULL $$;

-- SERVER_KEY(column, sequence, administrators' group): the row whose key WRITTEN_KEY noted lies
-- ahead of what the sequence gave out (the trigger's condition). An administrator writes it
-- below 2^62 and the sequence moves past it; the owner writes it (the sequence moves past it
-- below 2^62); any other login is refused. It runs for every row an administrator writes with
-- keys of its own (a fixture, the seed, the staff's keys), so it asks the group by the name the
-- trigger gives (INSTALLATION_ROLE reads the schema's comment each time).
CREATE OR REPLACE FUNCTION SERVER_KEY() RETURNS TRIGGER LANGUAGE plpgsql
SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    KEY BIGINT := current_setting('tess.WRITTEN_KEY')::BIGINT;
    SEQ REGCLASS := TG_ARGV[1]::REGCLASS;
    ISSUED BIGINT := pg_catalog.pg_sequence_last_value(SEQ);
    OWNS BOOLEAN;
BEGIN
    IF ISSUED IS NULL THEN
        EXECUTE format('SELECT last_value - 1 FROM %s', SEQ) INTO ISSUED;
    END IF;
    IF KEY <= ISSUED THEN
        RETURN NEW;
    END IF;
    IF KEY < 4611686018427387904 AND pg_catalog.pg_has_role(session_user, TG_ARGV[2], 'MEMBER') THEN
        PERFORM setval(SEQ, KEY);
        RETURN NEW;
    END IF;
    OWNS := pg_catalog.pg_has_role(session_user, (SELECT N.nspowner FROM pg_catalog.pg_namespace N
                                                   WHERE N.oid = TG_TABLE_SCHEMA::regnamespace), 'MEMBER');
    IF OWNS AND KEY < 4611686018427387904 THEN
        PERFORM setval(SEQ, KEY);
    END IF;
    IF OWNS THEN
        RETURN NEW;
    END IF;
    RAISE EXCEPTION 'permission denied: key % of % lies ahead of the keys the server gave out (up to %); the server chooses the keys of new rows',
        pg_catalog.to_jsonb(NEW) ->> TG_ARGV[0], upper(TG_TABLE_NAME), ISSUED USING ERRCODE = '42501';
END $$;

-- MOVE_KEY_SEQUENCES(): every key sequence past its table's highest key below 2^62 and past what
-- it gave out (unless that lies at 2^62 or above), as a sequence that gave that key out.
CREATE OR REPLACE PROCEDURE MOVE_KEY_SEQUENCES() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    K RECORD;
    HIGHEST BIGINT;
    ISSUED BIGINT;
BEGIN
    FOR K IN SELECT * FROM KEYED_TABLES() LOOP
        EXECUTE format('SELECT MAX(%1$I) FROM %2$I WHERE %1$I < 4611686018427387904', K.COL, K.TAB) INTO HIGHEST;
        EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %I', K.SEQ)
            INTO ISSUED;
        IF ISSUED >= 4611686018427387904 THEN
            ISSUED := 0;
        END IF;
        HIGHEST := GREATEST(COALESCE(HIGHEST, 0), ISSUED);
        IF HIGHEST > 0 THEN
            PERFORM setval(K.SEQ, HIGHEST, true);
        ELSE
            PERFORM setval(K.SEQ, 1, false);
        END IF;
    END LOOP;
END $$;

-- The completion of version 4 moved each sequence past its table's highest key + 1 (beyond
-- BIGINT when a login had planted the highest key); it only makes the sequences now, and
-- MOVE_KEY_SEQUENCES moves them.
DO $$
DECLARE
    BODY TEXT := (SELECT P.prosrc FROM pg_catalog.pg_proc P WHERE P.oid = to_regprocedure('complete_schema_rights()'));
    FIRST INTEGER := strpos(BODY, 'EXECUTE format(''SELECT setval(%1$L, GREATEST(');
    LAST INTEGER := strpos(BODY, 'K.SEQ, K.COL, K.TAB);');
BEGIN
    IF FIRST > 0 AND LAST > FIRST THEN
        EXECUTE format('CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA_RIGHTS() LANGUAGE plpgsql '
                       'SET search_path FROM CURRENT AS %L',
                       overlay(BODY PLACING '' FROM FIRST FOR LAST + length('K.SEQ, K.COL, K.TAB);') - FIRST));
    END IF;
END $$;

-- The completion of version 103 keeps its work under a name of its own; COMPLETE_SCHEMA moves
-- the sequences and guards the keys after it.
DO $$
BEGIN
    IF to_regprocedure('complete_schema_locks()') IS NULL THEN
        ALTER PROCEDURE COMPLETE_SCHEMA() RENAME TO COMPLETE_SCHEMA_LOCKS;
    END IF;
END $$;

CREATE OR REPLACE PROCEDURE COMPLETE_SCHEMA() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    USERS TEXT := INSTALLATION_ROLE('USERS');
    VIEWS TEXT := INSTALLATION_ROLE('VIEWS');
    ADMINS TEXT := INSTALLATION_ROLE('ADMINS');
    LOGINS TEXT := INSTALLATION_ROLE('LOGINS');
    K RECORD;
BEGIN
    CALL COMPLETE_SCHEMA_LOCKS();
    CALL MOVE_KEY_SEQUENCES();
    -- The guard of every table's own keys, made where it is missing or names another column,
    -- sequence or group (it is not made again each time: dropping it waits for every reader of
    -- the table).
    FOR K IN SELECT Y.*, (SELECT encode(T.tgargs, 'escape') FROM pg_catalog.pg_trigger T
                           WHERE T.tgrelid = Y.TAB::regclass AND T.tgname = 'server_key') AS MADE,
                    format('%s\000%s\000%s\000', Y.COL, Y.SEQ, ADMINS) AS WANTED
               FROM KEYED_TABLES() Y LOOP
        IF K.MADE IS NOT NULL AND (NOT K.OWN OR K.MADE <> K.WANTED) THEN
            EXECUTE format('DROP TRIGGER SERVER_KEY ON %I', K.TAB);
        END IF;
        IF K.OWN AND K.MADE IS DISTINCT FROM K.WANTED THEN
            EXECUTE format('CREATE TRIGGER SERVER_KEY BEFORE INSERT OR UPDATE OF %1$I ON %2$I FOR EACH ROW '
                           'WHEN (NEW.%1$I > ISSUED_KEY(%3$L::regclass) AND WRITTEN_KEY(NEW.%1$I)) '
                           'EXECUTE FUNCTION SERVER_KEY(%1$L, %3$L, %4$L)',
                           K.COL, K.TAB, K.SEQ, ADMINS);
        END IF;
    END LOOP;
    EXECUTE format('REVOKE EXECUTE ON PROCEDURE COMPLETE_SCHEMA(), COMPLETE_SCHEMA_LOCKS(), MOVE_KEY_SEQUENCES() '
                   'FROM %I, %I, %I', USERS, VIEWS, LOGINS);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION SERVER_KEY() FROM %I, %I', USERS, VIEWS);
END $$;
