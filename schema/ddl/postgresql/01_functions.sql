-- PostgreSQL only, run after the tables and before the views: the SQL functions that the
-- embedded server gives each connection from the session itself. Here they read the session's
-- context, which the session sets as "tess.<NAME>" settings of its connection (user, staff
-- member, session, fixed clock). Functions that read tables run with the schema owner's rights,
-- so that views stay readable by the view-reading role. Version 4 (versions/04_server_rights)
-- takes the user and staff member from the session's own login instead, and accepts only a
-- session of that login.

CREATE FUNCTION CURRENT_USER_ID() RETURNS BIGINT LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('tess.USER_ID', true), '')::BIGINT, 0) $$;

CREATE FUNCTION CURRENT_SESSION_ID() RETURNS BIGINT LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('tess.SESSION_ID', true), '')::BIGINT, 0) $$;

CREATE FUNCTION CURRENT_STAFF_ID() RETURNS BIGINT LANGUAGE sql STABLE AS
$$ SELECT NULLIF(current_setting('tess.STAFF_ID', true), '')::BIGINT $$;

-- The session clock: fixed by the session's CLOCK, else the server's time.
CREATE FUNCTION SYSDATE() RETURNS TIMESTAMP LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('tess.CLOCK', true), '')::TIMESTAMP, LOCALTIMESTAMP(3)) $$;

-- The key of a listed row: a tag and the key parts zero-padded into at most 18 characters.
CREATE FUNCTION ROWID_KEY(TAG TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$ SELECT TAG $$;
CREATE FUNCTION ROWID_KEY(TAG TEXT, VARIADIC PARTS BIGINT[]) RETURNS TEXT LANGUAGE sql IMMUTABLE AS
$$ SELECT TAG || string_agg(
       CASE WHEN COALESCE(P, 0) < 0
            THEN '-' || lpad((-P)::TEXT, (18 - length(TAG)) / cardinality(PARTS) - 1, '0')
            ELSE lpad(COALESCE(P, 0)::TEXT, (18 - length(TAG)) / cardinality(PARTS), '0') END, '' ORDER BY N)
     FROM unnest(PARTS) WITH ORDINALITY AS U(P, N) $$;

CREATE FUNCTION GET_WHO(WHO NUMERIC) RETURNS BIGINT LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN WHO IS NULL THEN NULL WHEN WHO = 1 THEN 2 ELSE 3 END $$;

-- The staff-to-client right (and the others of ACCESS_RIGHT): 1 when it is switched on.
CREATE FUNCTION GET_ACTIVE_RIGHTS(RIGHT_ID NUMERIC, KIND NUMERIC) RETURNS BIGINT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT CASE WHEN (SELECT R.IS_ACTIVE FROM ACCESS_RIGHT R WHERE R.ID = RIGHT_ID) = 1 THEN 1 ELSE 0 END $$;

-- A Russian text in the current user's language (the texts are Russian).
CREATE FUNCTION GET_RESOURCE_APL_TXT(SOURCE TEXT) RETURNS TEXT LANGUAGE sql STABLE
SECURITY DEFINER SET search_path FROM CURRENT AS
$$ SELECT CASE WHEN L.LANG = 25 OR SOURCE IS NULL THEN SOURCE
               ELSE COALESCE((SELECT T.TRANSLATION FROM TEXT_TRANSLATION T
                               WHERE T.SOURCE_TEXT = SOURCE AND T.LANG_ID = L.LANG), SOURCE) END
     FROM (SELECT COALESCE((SELECT U.APL_LANG_ID FROM SYSUSER U WHERE U.ID = CURRENT_USER_ID()), 25) AS LANG) L $$;

-- The functions of the filter dialog, as the database the system was written against has them.
CREATE FUNCTION NVL(A ANYCOMPATIBLE, B ANYCOMPATIBLE) RETURNS ANYCOMPATIBLE LANGUAGE sql IMMUTABLE AS
$$ SELECT COALESCE(A, B) $$;
-- DECODE(x, a1, r1, ..., default) with up to twelve pairs: NULL matches NULL; x and the a compare
-- as numbers, texts or dates.
DO $$
DECLARE
    T TEXT;
    PAIRS INTEGER;
    ARGS TEXT;
    WHENS TEXT;
BEGIN
    FOREACH T IN ARRAY ARRAY['NUMERIC', 'TEXT', 'TIMESTAMP'] LOOP
        ARGS := 'X ' || T;
        WHENS := '';
        FOR PAIRS IN 1..12 LOOP
            ARGS := ARGS || format(', A%1$s %2$s, R%1$s ANYCOMPATIBLE', PAIRS, T);
            WHENS := WHENS || format(' WHEN X IS NOT DISTINCT FROM A%1$s THEN R%1$s', PAIRS);
            EXECUTE format('CREATE FUNCTION DECODE(%s) RETURNS ANYCOMPATIBLE LANGUAGE sql IMMUTABLE '
                           'AS $f$ SELECT CASE%s END $f$', ARGS, WHENS);
            EXECUTE format('CREATE FUNCTION DECODE(%s, D ANYCOMPATIBLE) RETURNS ANYCOMPATIBLE LANGUAGE sql '
                           'IMMUTABLE AS $f$ SELECT CASE%s ELSE D END $f$', ARGS, WHENS);
        END LOOP;
    END LOOP;
END $$;
CREATE FUNCTION TO_NUMBER(X TEXT) RETURNS DOUBLE PRECISION LANGUAGE sql IMMUTABLE AS
$$ SELECT X::DOUBLE PRECISION $$;
CREATE FUNCTION TO_NUMBER(X NUMERIC) RETURNS DOUBLE PRECISION LANGUAGE sql IMMUTABLE AS
$$ SELECT X::DOUBLE PRECISION $$;
CREATE FUNCTION ADD_MONTHS(D TIMESTAMP, N NUMERIC) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE AS
$$ SELECT D + make_interval(months => N::INTEGER) $$;
CREATE FUNCTION LAST_DAY(D TIMESTAMP) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('month', D) + INTERVAL '1 month' - INTERVAL '1 day' + (D - date_trunc('day', D)) $$;
CREATE FUNCTION TRUNC(D TIMESTAMP) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', D) $$;
CREATE FUNCTION MONTHS_BETWEEN(A TIMESTAMP, B TIMESTAMP) RETURNS DOUBLE PRECISION LANGUAGE sql IMMUTABLE AS
$$ SELECT ((EXTRACT(YEAR FROM A) - EXTRACT(YEAR FROM B)) * 12 + EXTRACT(MONTH FROM A) - EXTRACT(MONTH FROM B)
           + (EXTRACT(DAY FROM A) - EXTRACT(DAY FROM B)) / 31.0)::DOUBLE PRECISION $$;
