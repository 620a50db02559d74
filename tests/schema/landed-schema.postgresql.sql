-- The schema LANDED as the build before the server enforced the rights made it
-- (tess-create-db --schema LANDED --admin LANDEDADM --empty, schema version 3), dumped with
-- pg_dump --schema=landed --no-owner --inserts. Its group roles and administrator, which a dump
-- does not hold, are made by the test that restores it.
SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;
CREATE SCHEMA landed;
CREATE DOMAIN landed.blob AS bytea;
CREATE FUNCTION landed.add_months(d timestamp without time zone, n numeric) RETURNS timestamp without time zone
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT D + make_interval(months => N::INTEGER) $$;
CREATE FUNCTION landed.current_session_id() RETURNS bigint
    LANGUAGE sql STABLE
    AS $$ SELECT COALESCE(NULLIF(current_setting('tess.SESSION_ID', true), '')::BIGINT, 0) $$;
CREATE FUNCTION landed.current_staff_id() RETURNS bigint
    LANGUAGE sql STABLE
    AS $$ SELECT NULLIF(current_setting('tess.STAFF_ID', true), '')::BIGINT $$;
CREATE FUNCTION landed.current_user_id() RETURNS bigint
    LANGUAGE sql STABLE
    AS $$ SELECT COALESCE(NULLIF(current_setting('tess.USER_ID', true), '')::BIGINT, 0) $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible, a11 numeric, r11 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible, a11 text, r11 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible, a11 timestamp without time zone, r11 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible, a11 numeric, r11 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible, a11 text, r11 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible, a11 timestamp without time zone, r11 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 ELSE D END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible, a11 numeric, r11 anycompatible, a12 numeric, r12 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible, a11 text, r11 anycompatible, a12 text, r12 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible, a11 timestamp without time zone, r11 anycompatible, a12 timestamp without time zone, r12 anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 END $$;
CREATE FUNCTION landed.decode(x numeric, a1 numeric, r1 anycompatible, a2 numeric, r2 anycompatible, a3 numeric, r3 anycompatible, a4 numeric, r4 anycompatible, a5 numeric, r5 anycompatible, a6 numeric, r6 anycompatible, a7 numeric, r7 anycompatible, a8 numeric, r8 anycompatible, a9 numeric, r9 anycompatible, a10 numeric, r10 anycompatible, a11 numeric, r11 anycompatible, a12 numeric, r12 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 ELSE D END $$;
CREATE FUNCTION landed.decode(x text, a1 text, r1 anycompatible, a2 text, r2 anycompatible, a3 text, r3 anycompatible, a4 text, r4 anycompatible, a5 text, r5 anycompatible, a6 text, r6 anycompatible, a7 text, r7 anycompatible, a8 text, r8 anycompatible, a9 text, r9 anycompatible, a10 text, r10 anycompatible, a11 text, r11 anycompatible, a12 text, r12 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 ELSE D END $$;
CREATE FUNCTION landed.decode(x timestamp without time zone, a1 timestamp without time zone, r1 anycompatible, a2 timestamp without time zone, r2 anycompatible, a3 timestamp without time zone, r3 anycompatible, a4 timestamp without time zone, r4 anycompatible, a5 timestamp without time zone, r5 anycompatible, a6 timestamp without time zone, r6 anycompatible, a7 timestamp without time zone, r7 anycompatible, a8 timestamp without time zone, r8 anycompatible, a9 timestamp without time zone, r9 anycompatible, a10 timestamp without time zone, r10 anycompatible, a11 timestamp without time zone, r11 anycompatible, a12 timestamp without time zone, r12 anycompatible, d anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN X IS NOT DISTINCT FROM A1 THEN R1 WHEN X IS NOT DISTINCT FROM A2 THEN R2 WHEN X IS NOT DISTINCT FROM A3 THEN R3 WHEN X IS NOT DISTINCT FROM A4 THEN R4 WHEN X IS NOT DISTINCT FROM A5 THEN R5 WHEN X IS NOT DISTINCT FROM A6 THEN R6 WHEN X IS NOT DISTINCT FROM A7 THEN R7 WHEN X IS NOT DISTINCT FROM A8 THEN R8 WHEN X IS NOT DISTINCT FROM A9 THEN R9 WHEN X IS NOT DISTINCT FROM A10 THEN R10 WHEN X IS NOT DISTINCT FROM A11 THEN R11 WHEN X IS NOT DISTINCT FROM A12 THEN R12 ELSE D END $$;
CREATE FUNCTION landed.get_active_rights(right_id numeric, kind numeric) RETURNS bigint
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path TO 'LANDED'
    AS $$ SELECT CASE WHEN (SELECT R.IS_ACTIVE FROM ACCESS_RIGHT R WHERE R.ID = RIGHT_ID) = 1 THEN 1 ELSE 0 END $$;
CREATE FUNCTION landed.get_resource_apl_txt(source text) RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path TO 'LANDED'
    AS $$ SELECT CASE WHEN L.LANG = 25 OR SOURCE IS NULL THEN SOURCE
               ELSE COALESCE((SELECT T.TRANSLATION FROM TEXT_TRANSLATION T
                               WHERE T.SOURCE_TEXT = SOURCE AND T.LANG_ID = L.LANG), SOURCE) END
     FROM (SELECT COALESCE((SELECT U.APL_LANG_ID FROM SYSUSER U WHERE U.ID = CURRENT_USER_ID()), 25) AS LANG) L $$;
CREATE FUNCTION landed.get_who(who numeric) RETURNS bigint
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN WHO IS NULL THEN NULL WHEN WHO = 1 THEN 2 ELSE 3 END $$;
CREATE FUNCTION landed.last_day(d timestamp without time zone) RETURNS timestamp without time zone
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT date_trunc('month', D) + INTERVAL '1 month' - INTERVAL '1 day' + (D - date_trunc('day', D)) $$;
CREATE FUNCTION landed.months_between(a timestamp without time zone, b timestamp without time zone) RETURNS double precision
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT ((EXTRACT(YEAR FROM A) - EXTRACT(YEAR FROM B)) * 12 + EXTRACT(MONTH FROM A) - EXTRACT(MONTH FROM B)
           + (EXTRACT(DAY FROM A) - EXTRACT(DAY FROM B)) / 31.0)::DOUBLE PRECISION $$;
CREATE FUNCTION landed.nvl(a anycompatible, b anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT COALESCE(A, B) $$;
CREATE FUNCTION landed.rowid_key(tag text) RETURNS text
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT TAG $$;
CREATE FUNCTION landed.rowid_key(tag text, VARIADIC parts bigint[]) RETURNS text
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT TAG || string_agg(
       CASE WHEN COALESCE(P, 0) < 0
            THEN '-' || lpad((-P)::TEXT, (18 - length(TAG)) / cardinality(PARTS) - 1, '0')
            ELSE lpad(COALESCE(P, 0)::TEXT, (18 - length(TAG)) / cardinality(PARTS), '0') END, '' ORDER BY N)
     FROM unnest(PARTS) WITH ORDINALITY AS U(P, N) $$;
CREATE FUNCTION landed.sysdate() RETURNS timestamp without time zone
    LANGUAGE sql STABLE
    AS $$ SELECT COALESCE(NULLIF(current_setting('tess.CLOCK', true), '')::TIMESTAMP, LOCALTIMESTAMP(3)) $$;
CREATE FUNCTION landed.to_number(x numeric) RETURNS double precision
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT X::DOUBLE PRECISION $$;
CREATE FUNCTION landed.to_number(x text) RETURNS double precision
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT X::DOUBLE PRECISION $$;
CREATE FUNCTION landed.trunc(d timestamp without time zone) RETURNS timestamp without time zone
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT date_trunc('day', D) $$;
CREATE FUNCTION landed."x$order_lines_report_write"() RETURNS trigger
    LANGUAGE plpgsql
    AS $_$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, ROWID_QUERY)
        VALUES (CURRENT_USER_ID(), NEW.GUID_SERVICE, NEW.NAME_QUERY, NEW.ROWID_QUERY)
        ON CONFLICT DO NOTHING;
        RETURN NEW;
    END IF;
    DELETE FROM X$ORDER_LINES_REPORT_T
     WHERE USER_ID = CURRENT_USER_ID()
       AND GUID_SERVICE = OLD.GUID_SERVICE AND NAME_QUERY = OLD.NAME_QUERY
       AND ROWID_QUERY = OLD.ROWID_QUERY;
    RETURN OLD;
END $_$;
SET default_tablespace = '';
SET default_table_access_method = heap;
CREATE TABLE landed.access_group (
    accessid bigint NOT NULL,
    name character varying(100) NOT NULL
);
CREATE TABLE landed.access_right (
    id bigint NOT NULL,
    name character varying(100) NOT NULL,
    is_active bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.access_right_caption (
    id_right bigint NOT NULL,
    code character varying(30) NOT NULL,
    caption character varying(255) NOT NULL
);
CREATE TABLE landed.access_right_user (
    id_right bigint NOT NULL,
    user_id bigint NOT NULL
);
CREATE TABLE landed.account (
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_account bigint NOT NULL,
    name character varying(60) NOT NULL,
    id_service bigint DEFAULT 1 NOT NULL,
    overdraft numeric(18,2) DEFAULT 0 NOT NULL,
    threshold_1 numeric(18,2),
    threshold_2 numeric(18,2)
);
CREATE TABLE landed.account_move (
    id bigint NOT NULL,
    dateof timestamp without time zone NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_account bigint DEFAULT 1 NOT NULL,
    id_service bigint DEFAULT 1 NOT NULL,
    mark bigint NOT NULL,
    amount numeric(18,3) DEFAULT 0 NOT NULL,
    price numeric(18,4),
    sumprice numeric(18,2) DEFAULT 0 NOT NULL,
    id_operation bigint,
    id_reason bigint,
    id_employee bigint,
    comments character varying(4000),
    id_karty bigint,
    id_payment bigint,
    is_postponed bigint DEFAULT 0 NOT NULL,
    is_correction bigint DEFAULT 0 NOT NULL,
    is_purse_change bigint DEFAULT 0 NOT NULL,
    is_return bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.act_journal (
    id bigint NOT NULL,
    num bigint NOT NULL,
    date_act timestamp without time zone NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    card_count bigint DEFAULT 0 NOT NULL,
    comments character varying(4000),
    file_name character varying(256),
    file_body landed.blob,
    goods_invoice_num character varying(40),
    goods_invoice_date timestamp without time zone
);
CREATE TABLE landed.schema_info (
    name character varying(30) NOT NULL,
    version bigint NOT NULL,
    created timestamp without time zone NOT NULL
);
CREATE TABLE landed.schema_package (
    name character varying(30) NOT NULL
);
CREATE VIEW landed.all_objects AS
 SELECT ( SELECT s.name
           FROM landed.schema_info s) AS owner,
        CASE c.relkind
            WHEN 'r'::"char" THEN 'TABLE'::text
            WHEN 'v'::"char" THEN 'VIEW'::text
            ELSE 'INDEX'::text
        END AS object_type,
    upper((c.relname)::text) AS object_name
   FROM pg_class c
  WHERE ((c.relnamespace = (("current_schema"())::regnamespace)::oid) AND (c.relkind = ANY (ARRAY['r'::"char", 'v'::"char", 'i'::"char"])))
UNION ALL
 SELECT ( SELECT s.name
           FROM landed.schema_info s) AS owner,
    'PACKAGE'::text AS object_type,
    p.name AS object_name
   FROM landed.schema_package p;
CREATE TABLE landed.answer (
    id_question bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    text character varying(4000)
);
CREATE TABLE landed.black_list (
    id bigint NOT NULL,
    id_karty bigint,
    id_client bigint,
    who bigint,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone,
    reason character varying(250)
);
CREATE TABLE landed.branch (
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    name character varying(40) NOT NULL,
    is_own bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.card (
    id bigint NOT NULL,
    grafnum bigint NOT NULL,
    elnum character varying(40),
    holder_kind bigint DEFAULT 0 NOT NULL,
    id_client bigint,
    who bigint,
    id_holder bigint,
    owner character varying(100),
    id_sostoyanya bigint DEFAULT 0 NOT NULL,
    cardtype bigint DEFAULT 0 NOT NULL,
    date_issue timestamp without time zone,
    date_withdraw timestamp without time zone,
    date_expire timestamp without time zone,
    new_card bigint DEFAULT 0 NOT NULL,
    pin_hash character varying(200),
    online_pin_hash character varying(200),
    e_mail character varying(100),
    tank_volume numeric(18,3)
);
CREATE TABLE landed.card_event (
    id bigint NOT NULL,
    id_karty bigint NOT NULL,
    event_code bigint NOT NULL,
    date_event timestamp without time zone NOT NULL,
    id_employee bigint,
    purse_list character varying(250)
);
CREATE TABLE landed.card_group (
    id bigint NOT NULL,
    holder_kind bigint DEFAULT 0 NOT NULL,
    name character varying(60) NOT NULL,
    description character varying(250)
);
CREATE TABLE landed.card_group_item (
    id_group bigint NOT NULL,
    id_karty bigint NOT NULL
);
CREATE TABLE landed.card_holder_history (
    id bigint NOT NULL,
    id_karty bigint NOT NULL,
    owner character varying(100) NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL
);
CREATE TABLE landed.card_online (
    id_karty bigint NOT NULL,
    online_cardtype_oncard bigint,
    is_active bigint DEFAULT 1 NOT NULL,
    last_trn_date timestamp without time zone
);
CREATE TABLE landed.card_purse (
    id_karty bigint NOT NULL,
    id_purse bigint NOT NULL,
    id_scheme bigint DEFAULT 1 NOT NULL,
    limit_name character varying(60),
    limit_kind bigint DEFAULT 0 NOT NULL,
    limit_type bigint DEFAULT 0 NOT NULL,
    day_limit numeric(18,3),
    week_limit numeric(18,3),
    month_limit numeric(18,3),
    day_value numeric(18,3) DEFAULT 0 NOT NULL,
    week_value numeric(18,3) DEFAULT 0 NOT NULL,
    month_value numeric(18,3) DEFAULT 0 NOT NULL,
    weekdays character varying(7),
    hour_from bigint,
    hour_to bigint,
    allowed_services character varying(250),
    ask_pin bigint DEFAULT 0 NOT NULL,
    ask_odometer bigint DEFAULT 0 NOT NULL,
    ask_plate bigint DEFAULT 0 NOT NULL,
    balance numeric(18,3) DEFAULT 0 NOT NULL
);
CREATE TABLE landed.card_rfid (
    id_karty bigint NOT NULL,
    id_tag bigint NOT NULL,
    date_from timestamp without time zone NOT NULL
);
CREATE TABLE landed.category (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    range_from numeric(18,2),
    range_to numeric(18,2),
    purpose character varying(100),
    external_id character varying(40)
);
CREATE TABLE landed.category_history (
    id bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_category bigint NOT NULL,
    id_next_category bigint,
    date_from timestamp without time zone NOT NULL
);
CREATE TABLE landed.category_run (
    id bigint NOT NULL,
    date_run timestamp without time zone NOT NULL,
    state bigint DEFAULT 0 NOT NULL,
    message character varying(4000)
);
CREATE TABLE landed.category_setting (
    name character varying(60) NOT NULL,
    value character varying(250)
);
CREATE TABLE landed.client (
    id bigint NOT NULL,
    who bigint NOT NULL,
    name character varying(40) NOT NULL,
    name_for_report character varying(100),
    clienttype bigint DEFAULT 0 NOT NULL,
    in_work bigint DEFAULT 1 NOT NULL,
    inn character varying(12),
    kpp character varying(9),
    okpo character varying(10),
    pasport character varying(100),
    adress character varying(100),
    real_address character varying(100),
    dogovor character varying(40),
    date_dogovor timestamp without time zone,
    e_mail character varying(100),
    phone character varying(40),
    fax character varying(40),
    contact_face character varying(100),
    manager character varying(100),
    id_manager bigint,
    sign_person character varying(100),
    sign_person_post character varying(100),
    warrant character varying(100),
    warrant_date timestamp without time zone,
    bank_name character varying(100),
    bank_bik character varying(9),
    bank_account character varying(20),
    bank_corr character varying(20),
    block_day bigint,
    block_month bigint,
    import_id character varying(40),
    another_id bigint,
    another_who bigint,
    category_auto bigint DEFAULT 0 NOT NULL,
    overdraft numeric(18,2) DEFAULT 0 NOT NULL,
    threshold_1 numeric(18,2),
    threshold_2 numeric(18,2),
    date_create timestamp without time zone
);
CREATE TABLE landed.client_group (
    id bigint NOT NULL,
    who bigint NOT NULL,
    name character varying(60) NOT NULL,
    description character varying(250),
    mutual_settlement bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.client_group_item (
    id_group bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL
);
CREATE TABLE landed.client_invoice_attr (
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    name character varying(60) NOT NULL,
    value character varying(250)
);
CREATE TABLE landed.client_lock (
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    user_id bigint NOT NULL,
    session_id bigint NOT NULL,
    date_lock timestamp without time zone NOT NULL
);
CREATE TABLE landed.client_notice (
    id bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    notice_type bigint NOT NULL,
    date_notice timestamp without time zone NOT NULL,
    text character varying(4000),
    id_noticer bigint,
    id_creator bigint,
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.code_text (
    domain character varying(30) NOT NULL,
    code bigint NOT NULL,
    text character varying(100) NOT NULL,
    date_from timestamp without time zone
);
CREATE TABLE landed.collection_session (
    id bigint NOT NULL,
    id_emitent bigint NOT NULL,
    num_terminal bigint NOT NULL,
    date_start timestamp without time zone NOT NULL,
    date_stop timestamp without time zone,
    success bigint DEFAULT 1 NOT NULL,
    trn_count bigint DEFAULT 0 NOT NULL,
    status character varying(40)
);
CREATE TABLE landed.contract (
    contract_guid character varying(40) NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    num character varying(40) NOT NULL,
    date_contract timestamp without time zone NOT NULL,
    contract_type bigint DEFAULT 0 NOT NULL,
    date_start timestamp without time zone NOT NULL,
    date_finish timestamp without time zone NOT NULL,
    full_text character varying(4000),
    comments character varying(4000),
    payment_delay bigint DEFAULT 0 NOT NULL,
    credit_period bigint DEFAULT 0 NOT NULL,
    buyer_id bigint,
    buyer_who bigint
);
CREATE TABLE landed.counter (
    name character varying(40) NOT NULL,
    id_emitent bigint DEFAULT 0 NOT NULL,
    id_filial bigint DEFAULT 0 NOT NULL,
    date_key character varying(10) DEFAULT '-'::character varying NOT NULL,
    value bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.currency (
    id bigint NOT NULL,
    code character varying(3) NOT NULL,
    name character varying(40) NOT NULL,
    short_name character varying(10)
);
CREATE TABLE landed.db_account (
    login character varying(30) NOT NULL,
    password_hash character varying(200) NOT NULL,
    locked bigint DEFAULT 0 NOT NULL,
    created timestamp without time zone,
    password_changed timestamp without time zone
);
CREATE TABLE landed.dfm (
    id bigint NOT NULL,
    id_dpr bigint NOT NULL,
    name character varying(100) NOT NULL,
    content landed.blob
);
CREATE TABLE landed.doc_blob (
    owner_kind character varying(20) NOT NULL,
    owner_id bigint NOT NULL,
    name character varying(256),
    content landed.blob
);
CREATE TABLE landed.dpr (
    id bigint NOT NULL,
    name character varying(100) NOT NULL,
    content landed.blob
);
CREATE TABLE landed.dt_client (
    id_dtarif bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL,
    is_active bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.dt_comp_result (
    id bigint NOT NULL,
    id_dtarif bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL,
    id_service bigint,
    amount numeric(18,3),
    sumprice numeric(18,2) NOT NULL,
    sent bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.dt_correction_value (
    id_correction bigint NOT NULL,
    kind character varying(1) NOT NULL,
    value_from character varying(20),
    value_to character varying(20),
    value numeric(18,4) NOT NULL
);
CREATE TABLE landed.dt_group (
    id_dtarif bigint NOT NULL,
    id_group bigint NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL,
    is_active bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.dt_interval (
    id bigint NOT NULL,
    id_param bigint NOT NULL,
    id_service bigint,
    value_from numeric(18,3) NOT NULL,
    value_to numeric(18,3),
    id_item bigint
);
CREATE TABLE landed.dt_item (
    id bigint NOT NULL,
    id_section bigint NOT NULL,
    id_service bigint,
    client_type_val character varying(4) NOT NULL,
    value numeric(18,4) NOT NULL
);
CREATE TABLE landed.dt_param (
    id bigint NOT NULL,
    id_dtarif bigint NOT NULL,
    period character varying(1) NOT NULL,
    finish character varying(4) NOT NULL,
    flags bigint DEFAULT 0 NOT NULL,
    by_services bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.dt_param_service (
    id_param bigint NOT NULL,
    id_service bigint NOT NULL
);
CREATE TABLE landed.dt_section (
    id bigint NOT NULL,
    id_dtarif bigint NOT NULL,
    name character varying(60) NOT NULL,
    sort_order bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.dt_section_issuer (
    id_section bigint NOT NULL,
    id_emitent bigint NOT NULL,
    is_default bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.dt_section_pos (
    id_section bigint NOT NULL,
    id_dtarif bigint NOT NULL,
    id_pos_emitent bigint NOT NULL,
    id_pos_filial bigint NOT NULL,
    id_pos bigint NOT NULL
);
CREATE TABLE landed.dt_section_pos_group (
    id_section bigint NOT NULL,
    id_pos_group bigint NOT NULL
);
CREATE TABLE landed.dt_service_limit (
    id_dtarif bigint NOT NULL,
    id_service bigint NOT NULL,
    min_price numeric(18,4) NOT NULL
);
CREATE TABLE landed.dt_tariff (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    is_internal bigint DEFAULT 1 NOT NULL,
    comp_type character varying(12) DEFAULT 'SUMSERVICE'::character varying NOT NULL,
    round_type character varying(12) DEFAULT 'ROUNDCOST'::character varying NOT NULL,
    send_flags bigint DEFAULT 0 NOT NULL,
    default_param character varying(10),
    time_correction bigint DEFAULT 0 NOT NULL,
    date_from timestamp without time zone,
    date_to timestamp without time zone
);
CREATE TABLE landed.dt_time_correction (
    id bigint NOT NULL,
    id_dtarif bigint NOT NULL,
    name character varying(60) NOT NULL
);
CREATE TABLE landed.dual (
    dummy character varying(1)
);
CREATE TABLE landed.employee (
    id_cheloveka bigint NOT NULL,
    f_i_o character varying(100) NOT NULL,
    post character varying(100),
    date_dismissal timestamp without time zone
);
CREATE TABLE landed.employee_card (
    id_cheloveka bigint NOT NULL,
    familiya character varying(40),
    imya character varying(40),
    otchestvo character varying(40),
    adres character varying(100),
    pasportnye_dannye character varying(100),
    prichina_uvolneniya character varying(40),
    fail_photo character varying(255),
    dostup character varying(50)
);
CREATE TABLE landed.employee_login_event (
    id bigint NOT NULL,
    date_of timestamp without time zone NOT NULL,
    oper_empl_id bigint,
    operation character varying(60) NOT NULL,
    empl_id bigint NOT NULL,
    login character varying(30),
    state bigint,
    accessid bigint,
    admin_option bigint
);
CREATE TABLE landed.export_field (
    report_guid character varying(40) NOT NULL,
    "position" bigint NOT NULL,
    name character varying(60) NOT NULL,
    field_type character varying(20) NOT NULL,
    field_length bigint,
    description character varying(250),
    is_exported bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.firm (
    id bigint NOT NULL,
    name character varying(100) NOT NULL,
    full_name character varying(250),
    inn character varying(12),
    kpp character varying(9),
    okpo character varying(10),
    adress character varying(100),
    real_address character varying(100),
    bank_name character varying(100),
    bank_bik character varying(9),
    bank_account character varying(20),
    bank_corr character varying(20),
    phone character varying(40),
    fax character varying(40),
    e_mail character varying(100)
);
CREATE TABLE landed.fixed_price (
    id bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_karty bigint,
    id_service bigint NOT NULL,
    price numeric(18,4) NOT NULL,
    volume numeric(18,3) NOT NULL,
    rest numeric(18,3) NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL
);
CREATE TABLE landed.goods (
    gdscode character varying(40) NOT NULL,
    name character varying(100) NOT NULL,
    unit character varying(20),
    nds numeric(5,2),
    goods_type bigint,
    country character varying(60)
);
CREATE TABLE landed.goods_check (
    id bigint NOT NULL,
    id_trn bigint,
    date_check timestamp without time zone NOT NULL,
    id_emitent bigint,
    id_pos bigint,
    sumprice numeric(18,2)
);
CREATE TABLE landed.goods_check_line (
    id bigint NOT NULL,
    id_check bigint NOT NULL,
    gdscode character varying(40) NOT NULL,
    amount numeric(18,3),
    price numeric(18,4),
    sumprice numeric(18,2)
);
CREATE TABLE landed.goods_check_line_refused (
    id bigint NOT NULL,
    id_check bigint NOT NULL,
    gdscode character varying(40),
    amount numeric(18,3),
    price numeric(18,4),
    sumprice numeric(18,2),
    reason character varying(250),
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.goods_check_refused (
    id bigint NOT NULL,
    date_check timestamp without time zone NOT NULL,
    id_emitent bigint,
    id_pos bigint,
    sumprice numeric(18,2),
    reason character varying(250),
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.installation (
    emitent bigint NOT NULL,
    filial bigint NOT NULL,
    emitent_name character varying(100) NOT NULL,
    id_firm bigint
);
CREATE TABLE landed.issuer (
    id bigint NOT NULL,
    name character varying(40) NOT NULL,
    id_firm bigint,
    dogovor character varying(40),
    in_work bigint DEFAULT 1 NOT NULL,
    is_own bigint DEFAULT 0 NOT NULL,
    second_list bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.issuer_group (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    id_firm bigint
);
CREATE TABLE landed.issuer_group_item (
    id_group bigint NOT NULL,
    id_emitent bigint NOT NULL
);
CREATE TABLE landed.language (
    lang_id bigint NOT NULL,
    lang_sub_id bigint DEFAULT 0 NOT NULL,
    lang_name character varying(60) NOT NULL
);
CREATE TABLE landed.login_history (
    id bigint NOT NULL,
    login character varying(30) NOT NULL,
    date_login timestamp without time zone NOT NULL,
    session_id bigint
);
CREATE TABLE landed.menu_item (
    id_cfg bigint NOT NULL,
    accessid bigint NOT NULL,
    owner bigint DEFAULT 0 NOT NULL,
    isgroup bigint DEFAULT 0 NOT NULL,
    menuname character varying(100),
    itemid bigint,
    itemmode character varying(255),
    sort_order bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.operation (
    id bigint NOT NULL,
    short_name character varying(20) NOT NULL,
    long_name character varying(100) NOT NULL,
    kind character varying(20) NOT NULL,
    is_purse bigint DEFAULT 0 NOT NULL,
    sign bigint DEFAULT '-1'::integer NOT NULL
);
CREATE TABLE landed.param (
    name character varying(60) NOT NULL,
    param_type character varying(10) DEFAULT 'TEXT'::character varying NOT NULL,
    value character varying(4000),
    description character varying(250)
);
CREATE TABLE landed.payment (
    id bigint NOT NULL,
    num character varying(20) NOT NULL,
    date_payment timestamp without time zone NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    sumprice numeric(18,2) NOT NULL,
    payment_type bigint DEFAULT 0 NOT NULL,
    date_cash timestamp without time zone,
    delete_type bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.pbl_account (
    id bigint NOT NULL,
    caption_num bigint NOT NULL,
    num character varying(40),
    date_account timestamp without time zone NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    account_type bigint NOT NULL,
    id_currency bigint DEFAULT 1 NOT NULL,
    amount numeric(18,2) NOT NULL,
    date_cash timestamp without time zone,
    factura_num character varying(40),
    factura_date timestamp without time zone
);
CREATE TABLE landed.pbl_group (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    frequency bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.pbl_group_item (
    id_group bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL
);
CREATE TABLE landed.pbl_payment_link (
    id_account bigint NOT NULL,
    id_payment bigint NOT NULL,
    sumprice numeric(18,2) NOT NULL
);
CREATE TABLE landed.pbl_sale_line (
    id bigint NOT NULL,
    id_account bigint NOT NULL,
    id_pbl_service bigint NOT NULL,
    amount numeric(18,3),
    price numeric(18,4),
    sumprice numeric(18,2) NOT NULL
);
CREATE TABLE landed.pbl_service (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    nds numeric(5,2),
    is_currency bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.pbl_setting (
    name character varying(60) NOT NULL,
    value character varying(250)
);
CREATE TABLE landed.pl_period (
    id bigint NOT NULL,
    id_price_list bigint NOT NULL,
    start_date timestamp without time zone NOT NULL
);
CREATE TABLE landed.pl_price_list (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    comments character varying(250)
);
CREATE TABLE landed.pl_rule (
    id bigint NOT NULL,
    id_section bigint NOT NULL,
    id_service bigint,
    id_emitent bigint,
    id_filial bigint,
    id_pos bigint,
    type_val character varying(2) NOT NULL,
    value numeric(18,4) NOT NULL
);
CREATE TABLE landed.pl_section (
    id bigint NOT NULL,
    id_period bigint NOT NULL,
    name character varying(60) NOT NULL,
    sort_order bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.pl_section_issuer (
    id_section bigint NOT NULL,
    id_emitent bigint NOT NULL
);
CREATE TABLE landed.pl_section_pos (
    id_section bigint NOT NULL,
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL
);
CREATE TABLE landed.pos (
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    name character varying(40) NOT NULL,
    address character varying(100),
    e_mail character varying(100),
    date_open timestamp without time zone,
    pos_currency bigint DEFAULT 1 NOT NULL,
    alt_unit bigint DEFAULT 0 NOT NULL,
    in_work bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.pos_group (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    id_firm bigint,
    use_in_exp_invoice bigint DEFAULT 0 NOT NULL,
    head_manager character varying(100),
    head_manager_post character varying(100),
    is_protected bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.pos_group_email (
    id_group bigint NOT NULL,
    e_mail character varying(100) NOT NULL
);
CREATE TABLE landed.pos_group_item (
    id_group bigint NOT NULL,
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL
);
CREATE TABLE landed.pos_price_history (
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    id_service bigint NOT NULL,
    date_from timestamp without time zone NOT NULL,
    price numeric(18,4) NOT NULL
);
CREATE TABLE landed.pos_service_vat (
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    id_service bigint NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL
);
CREATE TABLE landed.postponed_op (
    id bigint NOT NULL,
    id_karty bigint NOT NULL,
    id_purse bigint NOT NULL,
    amount numeric(18,3) NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL,
    state bigint DEFAULT 0 NOT NULL,
    id_trn bigint,
    date_create timestamp without time zone
);
CREATE TABLE landed.question (
    id bigint NOT NULL,
    id_form bigint NOT NULL,
    sort_order bigint NOT NULL,
    text character varying(250) NOT NULL
);
CREATE TABLE landed.question_form (
    id bigint NOT NULL,
    name character varying(100) NOT NULL
);
CREATE TABLE landed.report_role (
    id bigint NOT NULL,
    name character varying(100) NOT NULL
);
CREATE TABLE landed.report_role_desc (
    id_role bigint NOT NULL,
    description character varying(100)
);
CREATE TABLE landed.report_role_item (
    id_role bigint NOT NULL,
    rguid character varying(40) NOT NULL
);
CREATE TABLE landed.report_role_member (
    id_role bigint NOT NULL,
    user_id bigint NOT NULL
);
CREATE TABLE landed.rfid_group (
    id bigint NOT NULL,
    name character varying(60) NOT NULL
);
CREATE TABLE landed.rfid_group_item (
    id_group bigint NOT NULL,
    id_tag bigint NOT NULL
);
CREATE TABLE landed.rfid_tag (
    id bigint NOT NULL,
    tag_num character varying(40) NOT NULL,
    vehicle_plate character varying(20),
    vehicle_model character varying(60),
    tank_volume numeric(18,3),
    in_work bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.salebook_item (
    id bigint NOT NULL,
    factnum bigint NOT NULL,
    num_prefix character varying(10),
    num_suffix character varying(10),
    num_divider character varying(2),
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    buyer_id bigint,
    buyer_who bigint,
    date_factura timestamp without time zone NOT NULL,
    period_from timestamp without time zone,
    period_to timestamp without time zone,
    factura_type bigint DEFAULT 0 NOT NULL,
    is_prepayment bigint DEFAULT 0 NOT NULL,
    s_4 numeric(18,2),
    s_5 numeric(18,2),
    s_6 numeric(18,2),
    s_7 numeric(18,2),
    date_cash timestamp without time zone,
    contract_guid character varying(40)
);
CREATE TABLE landed.salebook_line (
    id bigint NOT NULL,
    id_item bigint NOT NULL,
    id_service bigint NOT NULL,
    amount numeric(18,3),
    price numeric(18,4),
    sumprice numeric(18,2) NOT NULL,
    nds numeric(5,2),
    nds_sum numeric(18,2)
);
CREATE TABLE landed.scheme (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    scheme_type_id bigint NOT NULL,
    is_fixed_price bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.scheme_type (
    id bigint NOT NULL,
    name character varying(60) NOT NULL
);
CREATE TABLE landed.service (
    id bigint NOT NULL,
    name character varying(40) NOT NULL,
    sname character varying(60),
    measurement character varying(20),
    smlmeasurement character varying(10),
    nds numeric(5,2) DEFAULT 20 NOT NULL,
    vat_off bigint DEFAULT 0 NOT NULL,
    include bigint DEFAULT 1 NOT NULL,
    ractive bigint DEFAULT 1 NOT NULL,
    service_code character varying(20),
    excise_duty bigint DEFAULT 0 NOT NULL,
    service_type_id bigint,
    okei_code character varying(4),
    alternative_measurement character varying(20),
    rgoods bigint DEFAULT 0 NOT NULL,
    zqk bigint DEFAULT 0 NOT NULL,
    is_fuel bigint DEFAULT 0 NOT NULL,
    is_purse bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.service_type (
    id bigint NOT NULL,
    name character varying(60) NOT NULL
);
CREATE TABLE landed.sessions (
    session_id bigint NOT NULL,
    user_id bigint,
    login character varying(30) NOT NULL,
    date_start timestamp without time zone NOT NULL,
    date_end timestamp without time zone
);
CREATE TABLE landed.shift (
    id bigint NOT NULL,
    shift_guid character varying(40) NOT NULL,
    id_emitent bigint NOT NULL,
    num_terminal bigint NOT NULL,
    date_open timestamp without time zone NOT NULL,
    date_close timestamp without time zone,
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.signatory (
    id bigint NOT NULL,
    owner_kind character varying(10) NOT NULL,
    owner_id bigint NOT NULL,
    owner_who bigint,
    role character varying(20) NOT NULL,
    name character varying(100) NOT NULL,
    name_genitive character varying(100),
    post character varying(100),
    post_genitive character varying(100),
    proxy character varying(100),
    proxy_date timestamp without time zone
);
CREATE TABLE landed.smc_client_excluded (
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_smc_service bigint NOT NULL
);
CREATE TABLE landed.smc_client_tariff (
    id bigint NOT NULL,
    id_tariff bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    month_from timestamp without time zone NOT NULL,
    month_to timestamp without time zone NOT NULL,
    is_active bigint DEFAULT 1 NOT NULL,
    edit_mark bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.smc_service (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    nds numeric(5,2)
);
CREATE TABLE landed.smc_tariff (
    id bigint NOT NULL,
    name character varying(60) NOT NULL,
    comments character varying(250)
);
CREATE TABLE landed.smc_tariff_service (
    id_tariff bigint NOT NULL,
    id_smc_service bigint NOT NULL,
    price numeric(18,4) NOT NULL
);
CREATE TABLE landed.smc_write_off (
    id bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_tariff bigint NOT NULL,
    id_smc_service bigint NOT NULL,
    month timestamp without time zone NOT NULL,
    amount numeric(18,2) NOT NULL,
    nds_sum numeric(18,2),
    id_factura bigint,
    factura_num character varying(40),
    error_cause character varying(250)
);
CREATE TABLE landed.srv_item (
    itemid bigint NOT NULL,
    guid character varying(40) NOT NULL,
    dllname character varying(100) NOT NULL,
    srvname character varying(100) NOT NULL,
    createbtn bigint DEFAULT 0 NOT NULL,
    islang bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.srv_report (
    itemid bigint NOT NULL,
    rguid character varying(40) NOT NULL,
    rname character varying(250),
    rdesc character varying(4000),
    "position" bigint NOT NULL
);
CREATE TABLE landed.srv_right (
    itemid bigint NOT NULL,
    sort_order bigint NOT NULL,
    right_id bigint NOT NULL,
    name character varying(60) NOT NULL,
    islang bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.staff_client (
    id_cheloveka bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL
);
CREATE TABLE landed.sub_service (
    id bigint NOT NULL,
    id_service bigint NOT NULL,
    name character varying(60) NOT NULL,
    code character varying(20),
    in_work bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.sysuser (
    id bigint NOT NULL,
    login character varying(30) NOT NULL,
    id_cheloveka bigint,
    accessid bigint,
    state bigint DEFAULT 0 NOT NULL,
    is_admin bigint DEFAULT 0 NOT NULL,
    force_pass_change bigint DEFAULT 0 NOT NULL,
    apl_lang_id bigint DEFAULT 25 NOT NULL,
    apl_lang_sub_id bigint DEFAULT 0 NOT NULL,
    rep_lang_id bigint DEFAULT 25 NOT NULL,
    rep_lang_sub_id bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.temp_credit (
    id bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    amount numeric(18,2) NOT NULL,
    date_from timestamp without time zone NOT NULL,
    date_to timestamp without time zone NOT NULL
);
CREATE TABLE landed.terminal (
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    num_terminal bigint NOT NULL,
    name character varying(40),
    phone character varying(40),
    serial_num character varying(40),
    is_op bigint DEFAULT 0 NOT NULL,
    in_work bigint DEFAULT 1 NOT NULL,
    date_install timestamp without time zone
);
CREATE TABLE landed.terminal_history (
    id_emitent bigint NOT NULL,
    num_terminal bigint NOT NULL,
    old_serial_num character varying(40),
    new_serial_num character varying(40),
    date_replace timestamp without time zone NOT NULL
);
CREATE TABLE landed.terminal_locked_issuer (
    id_emitent bigint NOT NULL,
    num_terminal bigint NOT NULL,
    id_locked_emitent bigint NOT NULL
);
CREATE TABLE landed.text_translation (
    source_text character varying(4000) NOT NULL,
    lang_id bigint NOT NULL,
    translation character varying(4000) NOT NULL
);
CREATE TABLE landed.trn (
    id bigint NOT NULL,
    trn_guid character varying(40),
    import_id character varying(40),
    xch_item_id bigint,
    by_generator bigint DEFAULT 0 NOT NULL,
    dateof timestamp without time zone NOT NULL,
    date_processing timestamp without time zone NOT NULL,
    date_create timestamp without time zone,
    id_karty bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_holder bigint,
    oc_contract character varying(40),
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    num_terminal bigint,
    shift_guid character varying(40),
    pos_emitent_own bigint DEFAULT 1 NOT NULL,
    id_service bigint NOT NULL,
    id_operation bigint NOT NULL,
    id_currency bigint NOT NULL,
    id_scheme bigint DEFAULT 1 NOT NULL,
    amount numeric(18,3) DEFAULT 0 NOT NULL,
    before_price numeric(18,4),
    before_sumprice numeric(18,2),
    discont numeric(18,2) DEFAULT 0 NOT NULL,
    after_price numeric(18,4),
    after_sumprice numeric(18,2) DEFAULT 0 NOT NULL,
    priceto numeric(18,4),
    terminal_price numeric(18,4),
    terminal_sum numeric(18,2),
    pos_currency bigint,
    pos_cur_price numeric(18,4),
    pos_cur_sum numeric(18,2),
    nds numeric(5,2),
    nds_sum numeric(18,2),
    aborted_nds numeric(18,2),
    percent_comp numeric(9,4),
    odometer bigint,
    fe240 character varying(240),
    is_fixed_price bigint DEFAULT 0 NOT NULL,
    id_fixed_price bigint,
    is_zqk bigint DEFAULT 0 NOT NULL,
    is_online bigint DEFAULT 0 NOT NULL,
    is_confirmed bigint DEFAULT 1 NOT NULL,
    id_factura bigint,
    comp_sent bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.trn_archive (
    id bigint NOT NULL,
    trn_guid character varying(40),
    import_id character varying(40),
    xch_item_id bigint,
    by_generator bigint DEFAULT 0 NOT NULL,
    dateof timestamp without time zone NOT NULL,
    date_processing timestamp without time zone NOT NULL,
    date_create timestamp without time zone,
    id_karty bigint NOT NULL,
    id_client bigint NOT NULL,
    who bigint NOT NULL,
    id_holder bigint,
    oc_contract character varying(40),
    id_emitent bigint NOT NULL,
    id_filial bigint NOT NULL,
    id_pos bigint NOT NULL,
    num_terminal bigint,
    shift_guid character varying(40),
    pos_emitent_own bigint DEFAULT 1 NOT NULL,
    id_service bigint NOT NULL,
    id_operation bigint NOT NULL,
    id_currency bigint NOT NULL,
    id_scheme bigint DEFAULT 1 NOT NULL,
    amount numeric(18,3) DEFAULT 0 NOT NULL,
    before_price numeric(18,4),
    before_sumprice numeric(18,2),
    discont numeric(18,2) DEFAULT 0 NOT NULL,
    after_price numeric(18,4),
    after_sumprice numeric(18,2) DEFAULT 0 NOT NULL,
    priceto numeric(18,4),
    terminal_price numeric(18,4),
    terminal_sum numeric(18,2),
    pos_currency bigint,
    pos_cur_price numeric(18,4),
    pos_cur_sum numeric(18,2),
    nds numeric(5,2),
    nds_sum numeric(18,2),
    aborted_nds numeric(18,2),
    percent_comp numeric(9,4),
    odometer bigint,
    fe240 character varying(240),
    is_fixed_price bigint DEFAULT 0 NOT NULL,
    id_fixed_price bigint,
    is_zqk bigint DEFAULT 0 NOT NULL,
    is_online bigint DEFAULT 0 NOT NULL,
    is_confirmed bigint DEFAULT 1 NOT NULL,
    id_factura bigint,
    comp_sent bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.trn_discount (
    id bigint NOT NULL,
    id_trn bigint NOT NULL,
    discount_price numeric(18,4),
    discount_sum numeric(18,2) NOT NULL,
    applied_value numeric(18,4),
    kind character varying(10),
    param_value numeric(18,3),
    period_value numeric(18,3),
    id_dtarif bigint,
    exchange_package character varying(40),
    sign bigint DEFAULT 1 NOT NULL
);
CREATE TABLE landed.trn_goods_line (
    id bigint NOT NULL,
    id_trn bigint NOT NULL,
    gdscode character varying(40) NOT NULL,
    amount numeric(18,3) NOT NULL,
    price numeric(18,4) NOT NULL,
    sumprice numeric(18,2) NOT NULL,
    nds numeric(5,2)
);
CREATE VIEW landed.v_access AS
 SELECT a.accessid,
    a.name,
    landed.rowid_key('AC'::text, VARIADIC ARRAY[a.accessid]) AS rowid_query
   FROM landed.access_group a;
CREATE VIEW landed.v_access_employe_client AS
 SELECT ((((sc.id_cheloveka * 1000000000) + sc.id_client) * 2) + sc.who) AS access_employe_clientid,
        CASE
            WHEN (sc.id_cheloveka = 0) THEN NULL::bigint
            ELSE sc.id_cheloveka
        END AS employeid,
    sc.id_client AS clientid,
    landed.get_who((sc.who)::numeric) AS clienttype,
    sc.who
   FROM landed.staff_client sc;
CREATE VIEW landed.v_accessrights AS
 SELECT r.id AS accessrightsid,
    COALESCE(k.code, ''::character varying) AS accessrightsname,
    COALESCE(k.caption, r.name) AS accessrightscaption,
    r.is_active AS accessrightsactive
   FROM (landed.access_right r
     LEFT JOIN landed.access_right_caption k ON ((k.id_right = r.id)));
CREATE VIEW landed.v_clients AS
 SELECT c.id,
    c.who,
    c.name,
    c.name_for_report,
    c.clienttype,
    c.in_work,
    c.inn,
    c.kpp,
    c.okpo,
    c.pasport,
    c.adress,
    c.real_address,
    c.dogovor,
    c.e_mail,
    c.phone,
    c.fax,
    c.contact_face,
    c.manager,
    c.sign_person,
    c.block_day,
    c.block_month,
    c.overdraft,
    landed.rowid_key('CL'::text, VARIADIC ARRAY[c.who, c.id]) AS rowid_query
   FROM landed.client c;
CREATE VIEW landed.v_bglclient AS
 SELECT c.id,
    c.who,
    c.name,
    c.name_for_report,
    c.clienttype,
    c.in_work,
    c.inn,
    c.kpp,
    c.okpo,
    c.pasport,
    c.adress,
    c.real_address,
    c.dogovor,
    c.e_mail,
    c.phone,
    c.fax,
    c.contact_face,
    c.manager,
    c.sign_person,
    c.block_day,
    c.block_month,
    c.overdraft,
    c.rowid_query
   FROM landed.v_clients c
  WHERE ((landed.get_active_rights((1)::numeric, (0)::numeric) = 0) OR ((c.id, c.who) IN ( SELECT sc.id_client,
            sc.who
           FROM landed.staff_client sc
          WHERE (sc.id_cheloveka = ANY (ARRAY[(0)::bigint, landed.current_staff_id()])))));
CREATE VIEW landed.v_card AS
 SELECT k.id,
    k.grafnum,
    k.elnum,
    k.holder_kind,
    k.id_client,
    k.who,
    k.owner,
    k.id_sostoyanya,
    t.text AS sostoyanya,
    k.cardtype,
    k.date_issue,
    k.date_withdraw,
    k.new_card,
    k.e_mail,
    k.tank_volume,
    o.online_cardtype_oncard,
    landed.rowid_key('CR'::text, VARIADIC ARRAY[k.id]) AS rowid_query
   FROM ((landed.card k
     LEFT JOIN landed.code_text t ON ((((t.domain)::text = 'CARD_STATE'::text) AND (t.code = k.id_sostoyanya))))
     LEFT JOIN landed.card_online o ON ((o.id_karty = k.id)));
CREATE VIEW landed.v_card_client AS
 SELECT v.id,
    v.grafnum,
    v.elnum,
    v.holder_kind,
    v.id_client,
    v.who,
    v.owner,
    v.id_sostoyanya,
    v.sostoyanya,
    v.cardtype,
    v.date_issue,
    v.date_withdraw,
    v.new_card,
    v.e_mail,
    v.tank_volume,
    v.online_cardtype_oncard,
    v.rowid_query,
    c.name AS client_name
   FROM (landed.v_card v
     JOIN landed.client c ON (((c.id = v.id_client) AND (c.who = v.who))))
  WHERE (v.holder_kind = 0);
CREATE VIEW landed.v_card_emp_group_item AS
 SELECT gi.id_group AS group_id,
    gi.id_karty AS card_id
   FROM (landed.card_group_item gi
     JOIN landed.card_group g ON ((g.id = gi.id_group)))
  WHERE (g.holder_kind = 1);
CREATE VIEW landed.v_card_employe AS
 SELECT k.id AS id_card,
    k.grafnum,
    k.id_holder AS id_cheloveka,
    e.f_i_o AS holder,
    k.owner,
    k.id_sostoyanya,
    t.text AS sostoyanya,
    k.cardtype,
    landed.rowid_key('CE'::text, VARIADIC ARRAY[k.id]) AS rowid_query
   FROM ((landed.card k
     LEFT JOIN landed.employee e ON ((e.id_cheloveka = k.id_holder)))
     LEFT JOIN landed.code_text t ON ((((t.domain)::text = 'CARD_STATE'::text) AND (t.code = k.id_sostoyanya))))
  WHERE (k.holder_kind = 1);
CREATE VIEW landed.v_card_group AS
 SELECT g.id,
    g.name,
    g.description,
    g.holder_kind,
    landed.rowid_key('CG'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM landed.card_group g;
CREATE VIEW landed.v_card_group_item AS
 SELECT gi.id_group,
    k.id,
    k.grafnum,
    k.owner,
    k.id_client,
    k.who
   FROM (landed.card_group_item gi
     JOIN landed.card k ON ((k.id = gi.id_karty)));
CREATE VIEW landed.v_card_operator AS
 SELECT k.id,
    k.grafnum,
    k.id_holder AS id_cheloveka,
    e.f_i_o AS holder,
    k.owner,
    k.id_sostoyanya,
    t.text AS sostoyanya,
    landed.rowid_key('CO'::text, VARIADIC ARRAY[k.id]) AS rowid_query
   FROM ((landed.card k
     LEFT JOIN landed.employee e ON ((e.id_cheloveka = k.id_holder)))
     LEFT JOIN landed.code_text t ON ((((t.domain)::text = 'CARD_STATE'::text) AND (t.code = k.id_sostoyanya))))
  WHERE (k.holder_kind = 2);
CREATE VIEW landed.v_demitent AS
 SELECT i.id,
    i.name,
    i.in_work,
    i.is_own AS myemitent,
    landed.rowid_key('DE'::text, VARIADIC ARRAY[i.id]) AS rowid_query
   FROM landed.issuer i
  WHERE ((i.second_list = 1) OR (i.is_own = 1));
CREATE VIEW landed.v_doc_account_change_reason AS
 SELECT t.code AS operation,
    t.text AS discription_reason
   FROM landed.code_text t
  WHERE ((t.domain)::text = 'ACCOUNT_CHANGE_REASON'::text);
CREATE VIEW landed.v_emitent AS
 SELECT i.id,
    i.name,
    i.id_firm,
    f.name AS firm_name,
    f.inn,
    f.kpp,
    i.dogovor,
    i.in_work,
    i.is_own AS myemitent,
    landed.rowid_key('EI'::text, VARIADIC ARRAY[i.id]) AS rowid_query,
    f.adress,
    f.okpo
   FROM (landed.issuer i
     LEFT JOIN landed.firm f ON ((f.id = i.id_firm)));
CREATE VIEW landed.v_emitentgroup AS
 SELECT g.id,
    g.name,
    g.id_firm,
    f.name AS firm_name,
    landed.rowid_key('EG'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM (landed.issuer_group g
     LEFT JOIN landed.firm f ON ((f.id = g.id_firm)));
CREATE VIEW landed.v_emitentgroupitem AS
 SELECT gi.id_group,
    i.id,
    i.name,
    f.name AS firm_name,
    i.in_work
   FROM ((landed.issuer_group_item gi
     JOIN landed.issuer i ON ((i.id = gi.id_emitent)))
     LEFT JOIN landed.firm f ON ((f.id = i.id_firm)));
CREATE VIEW landed.v_employe AS
 SELECT e.id_cheloveka,
    e.f_i_o,
    e.post,
    e.date_dismissal,
    d.familiya,
    d.imya,
    d.otchestvo,
    e.date_dismissal AS data_uvolneniya,
    d.adres,
    d.pasportnye_dannye,
    d.prichina_uvolneniya,
    d.fail_photo,
    d.dostup,
    e.post AS opisanie_doljnosti,
    ((('['::text || e.id_cheloveka) || ']  '::text) || (e.f_i_o)::text) AS name,
    landed.rowid_key('EM'::text, VARIADIC ARRAY[e.id_cheloveka]) AS rowid_query
   FROM (landed.employee e
     LEFT JOIN landed.employee_card d ON ((d.id_cheloveka = e.id_cheloveka)));
CREATE VIEW landed.v_ext_dtarif AS
 SELECT t.id,
    t.name,
    NULL::character varying(250) AS description,
    landed.rowid_key('DT'::text, VARIADIC ARRAY[t.id]) AS rowid_query
   FROM landed.dt_tariff t
  WHERE (t.is_internal = 0);
CREATE VIEW landed.v_group AS
 SELECT g.id,
    g.who,
    g.name,
    g.description,
    g.mutual_settlement,
    landed.rowid_key('GR'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM landed.client_group g;
CREATE VIEW landed.v_grpclient AS
 SELECT i.id_group,
    c.id,
    c.who,
    c.name,
    c.clienttype,
    c.in_work,
    c.rowid_query
   FROM (landed.client_group_item i
     JOIN landed.v_bglclient c ON (((c.id = i.id_client) AND (c.who = i.who))));
CREATE VIEW landed.v_grpclient_without_rights AS
 SELECT i.id_group,
    c.id,
    c.who,
    c.name,
    c.clienttype,
    c.in_work,
    c.rowid_query
   FROM (landed.client_group_item i
     JOIN landed.v_clients c ON (((c.id = i.id_client) AND (c.who = i.who))));
CREATE VIEW landed.v_int_dtarif AS
 SELECT t.id,
    t.name,
    NULL::character varying(250) AS description,
    landed.rowid_key('DT'::text, VARIADIC ARRAY[t.id]) AS rowid_query
   FROM landed.dt_tariff t
  WHERE (t.is_internal = 1);
CREATE VIEW landed.v_languages AS
 SELECT l.lang_id,
    l.lang_sub_id,
    l.lang_name,
        CASE
            WHEN ((u.apl_lang_id = l.lang_id) AND (u.apl_lang_sub_id = l.lang_sub_id)) THEN 1
            ELSE 0
        END AS apl_lang_checked,
        CASE
            WHEN ((u.rep_lang_id = l.lang_id) AND (u.rep_lang_sub_id = l.lang_sub_id)) THEN 1
            ELSE 0
        END AS rep_lang_checked
   FROM (landed.language l
     LEFT JOIN landed.sysuser u ON ((u.id = landed.current_user_id())));
CREATE VIEW landed.v_link_role_repitems AS
 SELECT i.id_role AS report_role_id,
    i.rguid AS guid_report
   FROM landed.report_role_item i;
CREATE VIEW landed.v_link_roles_employee AS
 SELECT m.id_role AS report_role_id,
    u.id_cheloveka AS id_emp,
    m.user_id
   FROM (landed.report_role_member m
     JOIN landed.sysuser u ON ((u.id = m.user_id)));
CREATE VIEW landed.v_menucfg AS
 SELECT m.id_cfg,
    m.accessid,
    m.owner,
    m.isgroup,
    m.menuname,
    m.itemid,
    m.itemmode,
    m.sort_order
   FROM landed.menu_item m;
CREATE VIEW landed.v_myterminal AS
 SELECT t.id_emitent,
    t.id_filial,
    t.id_pos,
    t.num_terminal,
    t.name,
    t.phone,
    t.serial_num,
    t.is_op,
    t.in_work,
    t.date_install,
    p.name AS pos_name,
    landed.rowid_key('TM'::text, VARIADIC ARRAY[t.id_emitent, t.num_terminal]) AS rowid_query
   FROM (landed.terminal t
     JOIN landed.pos p ON (((p.id_emitent = t.id_emitent) AND (p.id_filial = t.id_filial) AND (p.id_pos = t.id_pos))));
CREATE VIEW landed.v_oc_emitent_filial AS
 SELECT b.id_emitent,
    b.id_filial,
    b.name,
    b.is_own AS myfilial,
    landed.rowid_key('BR'::text, VARIADIC ARRAY[b.id_emitent, b.id_filial]) AS rowid_query
   FROM landed.branch b;
CREATE VIEW landed.v_oc_notifications_type AS
 SELECT '-'::text AS rcheck,
    t.code AS id,
    t.text AS notice_description,
    NULL::character varying(100) AS notice_default
   FROM landed.code_text t
  WHERE ((t.domain)::text = 'NOTICE_TYPE'::text);
CREATE VIEW landed.v_oc_plist_default_pos_emitent AS
 SELECT si.id_section,
    s.id_period AS id_plist_time,
    si.id_emitent
   FROM (landed.pl_section_issuer si
     JOIN landed.pl_section s ON ((s.id = si.id_section)));
CREATE VIEW landed.v_oc_plist_section_pos AS
 SELECT sp.id_section,
    s.id_period AS id_plist_time,
    sp.id_emitent,
    sp.id_filial,
    sp.id_pos
   FROM (landed.pl_section_pos sp
     JOIN landed.pl_section s ON ((s.id = sp.id_section)));
CREATE VIEW landed.v_oc_service_types AS
 SELECT t.id,
    t.name,
    '-'::text AS rcheck
   FROM landed.service_type t;
CREATE VIEW landed.v_oc_shift_transaction AS
 SELECT s.id,
    s.shift_guid,
    s.id_emitent,
    s.num_terminal,
    s.date_open,
    s.date_close,
    s.state
   FROM landed.shift s;
CREATE VIEW landed.v_orausers AS
 SELECT ((r.rolname)::character varying(30) COLLATE "default") AS username,
        CASE
            WHEN r.rolcanlogin THEN 'OPEN'::text
            ELSE 'LOCKED'::text
        END AS account_status,
    NULL::timestamp without time zone AS created,
    ((r.rolname)::character varying(30) COLLATE "default") AS login,
        CASE
            WHEN r.rolcanlogin THEN 1
            ELSE 0
        END AS state
   FROM pg_roles r
  WHERE (pg_has_role(r.oid, ((upper(("current_schema"())::text) || '$USERS'::text))::name, 'MEMBER'::text) AND (r.rolname <> (upper(("current_schema"())::text) || '$USERS'::text)));
CREATE VIEW landed.v_pos AS
 SELECT p.id_emitent,
    p.id_filial AS id_filiala,
    p.id_pos,
    p.name,
    p.address,
    p.e_mail,
    p.date_open,
    p.pos_currency,
    c.name AS pos_currency_name,
    p.alt_unit,
    p.in_work,
    i.name AS emitent_name,
    b.name AS filial_name,
    i.is_own AS myemitent,
    COALESCE(b.is_own, (0)::bigint) AS myfilial,
    landed.rowid_key('PS'::text, VARIADIC ARRAY[p.id_emitent, p.id_filial, p.id_pos]) AS rowid_query
   FROM (((landed.pos p
     JOIN landed.issuer i ON ((i.id = p.id_emitent)))
     LEFT JOIN landed.branch b ON (((b.id_emitent = p.id_emitent) AND (b.id_filial = p.id_filial))))
     LEFT JOIN landed.currency c ON ((c.id = p.pos_currency)));
CREATE VIEW landed.v_posgroup AS
 SELECT g.id,
    g.name,
    g.id_firm,
    f.name AS firm_name,
    f.inn,
    g.use_in_exp_invoice,
    g.is_protected,
    g.head_manager AS description,
    landed.rowid_key('PG'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM (landed.pos_group g
     LEFT JOIN landed.firm f ON ((f.id = g.id_firm)));
CREATE VIEW landed.v_posgroupitem AS
 SELECT gi.id_group,
    p.id_emitent,
    p.id_filial,
    p.id_pos,
    p.name,
    p.address
   FROM (landed.pos_group_item gi
     JOIN landed.pos p ON (((p.id_emitent = gi.id_emitent) AND (p.id_filial = gi.id_filial) AND (p.id_pos = gi.id_pos))));
CREATE VIEW landed.v_rebateplans_dflt_pos_emitent AS
 SELECT si.id_section,
    s.id_dtarif,
    si.id_emitent AS id_pos_emitent,
    si.is_default
   FROM (landed.dt_section_issuer si
     JOIN landed.dt_section s ON ((s.id = si.id_section)));
CREATE VIEW landed.v_rebateplans_period_param AS
 SELECT '-'::text AS rcheck,
    c.id AS id_dtarif_period_param,
    c.name,
    c.id_dtarif,
    landed.rowid_key('TC'::text, VARIADIC ARRAY[c.id]) AS rowid_query
   FROM landed.dt_time_correction c;
CREATE VIEW landed.v_rebateplans_section_pos AS
 SELECT sp.id_section,
    sp.id_dtarif,
    sp.id_pos_emitent,
    sp.id_pos_filial,
    sp.id_pos
   FROM landed.dt_section_pos sp;
CREATE VIEW landed.v_report_roles AS
 SELECT r.id AS report_role_id,
    r.name AS report_role_name,
    d.description AS report_role_desc
   FROM (landed.report_role r
     LEFT JOIN landed.report_role_desc d ON ((d.id_role = r.id)));
CREATE VIEW landed.v_service AS
 SELECT s.id,
    s.name,
    s.sname,
    s.measurement,
    s.smlmeasurement,
    s.nds,
    s.vat_off,
    s.include,
    s.ractive,
    s.ractive AS activnost,
    s.service_code,
    s.excise_duty,
    s.service_type_id,
    s.okei_code,
    s.alternative_measurement,
    s.rgoods,
    s.zqk,
    s.is_fuel,
    s.is_purse,
    '-'::text AS rcheck,
    landed.rowid_key('SV'::text, VARIADIC ARRAY[s.id]) AS rowid_query
   FROM landed.service s;
CREATE VIEW landed.v_srv_reports AS
 SELECT r.rguid AS guid_report,
    r.rname AS report_name,
    r.rdesc AS report_desc,
    s.guid AS guid_srv,
    s.srvname,
    r."position" AS report_pos
   FROM (landed.srv_report r
     JOIN landed.srv_item s ON ((s.itemid = r.itemid)));
CREATE VIEW landed.v_srvitems AS
 SELECT s.itemid,
    s.guid,
    s.dllname,
    s.srvname,
    s.srvname AS source_srvname,
    s.createbtn,
    s.islang
   FROM landed.srv_item s;
CREATE VIEW landed.v_srvitems_mode AS
 SELECT r.itemid,
    r.sort_order,
    r.name,
    r.right_id,
    r.islang
   FROM landed.srv_right r;
CREATE VIEW landed.v_srvitems_reports AS
 SELECT s.itemid,
    s.createbtn,
    s.guid,
    s.dllname,
    s.srvname
   FROM landed.srv_item s
  WHERE (EXISTS ( SELECT 1
           FROM landed.srv_report r
          WHERE (r.itemid = s.itemid)));
CREATE VIEW landed.v_sysusers AS
 SELECT u.id,
    u.login,
    u.id_cheloveka,
    e.f_i_o,
    u.accessid,
    a.name AS access_name,
    COALESCE(o.state, 0) AS state,
    u.is_admin,
    u.accessid AS accesslist,
    a.name,
    COALESCE(o.created, ( SELECT min(h.date_of) AS min
           FROM landed.employee_login_event h
          WHERE (h.empl_id = u.id))) AS datein,
        CASE
            WHEN (COALESCE(o.state, 0) = 1) THEN 'Открыт'::text
            ELSE 'Закрыт'::text
        END AS n_state,
    u.is_admin AS admin,
    landed.rowid_key('SU'::text, VARIADIC ARRAY[u.id]) AS rowid_query
   FROM (((landed.sysuser u
     LEFT JOIN landed.employee e ON ((e.id_cheloveka = u.id_cheloveka)))
     LEFT JOIN landed.access_group a ON ((a.accessid = u.accessid)))
     LEFT JOIN landed.v_orausers o ON (((o.login)::text = (u.login)::text)));
CREATE VIEW landed.v_sysusers_2 AS
 SELECT u.id,
    u.login,
    u.id_cheloveka,
    e.f_i_o,
    u.accessid,
    COALESCE(o.state, 0) AS state,
    u.is_admin,
    u.force_pass_change,
        CASE
            WHEN (o.state = 0) THEN 1
            ELSE 0
        END AS locked,
    u.accessid AS accesslist,
    a.name,
    COALESCE(o.created, ( SELECT min(h.date_of) AS min
           FROM landed.employee_login_event h
          WHERE (h.empl_id = u.id))) AS datein,
        CASE
            WHEN (COALESCE(o.state, 0) = 1) THEN 'Открыт'::text
            ELSE 'Закрыт'::text
        END AS n_state,
    u.is_admin AS admin
   FROM (((landed.sysuser u
     LEFT JOIN landed.employee e ON ((e.id_cheloveka = u.id_cheloveka)))
     LEFT JOIN landed.access_group a ON ((a.accessid = u.accessid)))
     LEFT JOIN landed.v_orausers o ON (((o.login)::text = (u.login)::text)));
CREATE VIEW landed.v_zolv_employe_login_history AS
 SELECT h.id,
    h.date_of,
    h.oper_empl_id,
    oe.f_i_o AS oper_empl,
    h.operation,
    h.empl_id,
    ee.f_i_o AS empl,
    h.login,
        CASE
            WHEN (h.state = 1) THEN 'Открыт'::text
            WHEN (h.state = 0) THEN 'Закрыт'::text
            ELSE NULL::text
        END AS n_state,
    a.name AS access_type,
    h.admin_option,
    ((('['::text || h.oper_empl_id) || '] '::text) || (oe.f_i_o)::text) AS oper_name,
    ((('['::text || h.empl_id) || '] '::text) || (ee.f_i_o)::text) AS empl_name,
        CASE
            WHEN (h.admin_option = 1) THEN '+'::text
            ELSE '-'::text
        END AS admin_mark
   FROM (((landed.employee_login_event h
     LEFT JOIN landed.employee oe ON ((oe.id_cheloveka = h.oper_empl_id)))
     LEFT JOIN landed.employee ee ON ((ee.id_cheloveka = h.empl_id)))
     LEFT JOIN landed.access_group a ON ((a.accessid = h.accessid)));
CREATE VIEW landed.v_zolv_journal_act AS
 SELECT a.id AS zolv_journal_act_id,
    a.num AS act_number,
    a.date_act AS act_date,
    a.id_client AS client_id,
    a.who,
    c.name AS name_client,
    a.card_count AS amount_cards,
    a.comments AS commentary,
    a.file_name AS report_file_name,
    a.file_body AS report_file
   FROM (landed.act_journal a
     LEFT JOIN landed.client c ON (((c.id = a.id_client) AND (c.who = a.who))));
CREATE VIEW landed.v_zolv_pbl_client_group AS
 SELECT g.id AS client_group_id,
    g.name AS client_group_name,
    g.frequency,
    NULL::integer AS duration,
    NULL::integer AS quantity_duration,
    NULL::character varying(250) AS description,
    landed.rowid_key('PB'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM landed.pbl_group g;
CREATE VIEW landed.v_zolv_pbl_client_of_group AS
 SELECT gi.id_group AS client_group_id,
    gi.id_client AS client_id,
    gi.who AS client_status
   FROM landed.pbl_group_item gi;
CREATE VIEW landed.v_zolv_rfid_group AS
 SELECT g.id AS group_id,
    g.name AS group_name,
    g.name AS group_desc,
    landed.rowid_key('RG'::text, VARIADIC ARRAY[g.id]) AS rowid_query
   FROM landed.rfid_group g;
CREATE VIEW landed.v_zolv_vehicle_rfid AS
 SELECT t.id,
    (t.tag_num)::bigint AS rfid_num,
    t.vehicle_model AS vehicle_name,
    t.vehicle_plate AS vehicle_number,
    t.tank_volume,
    t.in_work,
    ( SELECT min(k.id_client) AS min
           FROM (landed.card_rfid cr
             JOIN landed.card k ON ((k.id = cr.id_karty)))
          WHERE ((cr.id_tag = t.id) AND (k.holder_kind = 0) AND (k.who = 1))) AS id_client,
    landed.rowid_key('RF'::text, VARIADIC ARRAY[t.id]) AS rowid_query
   FROM landed.rfid_tag t;
CREATE VIEW landed.v_zolv_rfid_group_item AS
 SELECT gi.id_group AS group_id,
    v.rfid_num,
    v.vehicle_name,
    v.vehicle_number,
    v.tank_volume
   FROM (landed.rfid_group_item gi
     JOIN landed.v_zolv_vehicle_rfid v ON ((v.id = gi.id_tag)));
CREATE VIEW landed.v_zolv_rfid_on_card AS
 SELECT k.grafnum,
    v.rfid_num,
    v.vehicle_name,
    v.vehicle_number,
    v.tank_volume
   FROM ((landed.card_rfid cr
     JOIN landed.card k ON ((k.id = cr.id_karty)))
     JOIN landed.v_zolv_vehicle_rfid v ON ((v.id = cr.id_tag)));
CREATE VIEW landed.v_zolv_trn_type AS
 SELECT o.id,
    o.long_name AS name
   FROM landed.operation o;
CREATE TABLE landed."x$cards_op" (
    session_id bigint NOT NULL,
    id_karty bigint NOT NULL,
    id_purse bigint,
    amount numeric(18,3)
);
CREATE TABLE landed."x$comp_work" (
    session_id bigint NOT NULL,
    id_trn bigint,
    id_dtarif bigint,
    value numeric(18,4),
    sumprice numeric(18,2)
);
CREATE TABLE landed."x$order_lines_report_t" (
    user_id bigint NOT NULL,
    guid_service character varying(40) NOT NULL,
    name_query character varying(50) NOT NULL,
    rowid_query character varying(18) NOT NULL
);
CREATE VIEW landed."x$order_lines_report" AS
 SELECT x.guid_service,
    x.name_query,
    x.rowid_query
   FROM landed."x$order_lines_report_t" x
  WHERE (x.user_id = landed.current_user_id());
CREATE TABLE landed."x$select_object" (
    session_id bigint NOT NULL,
    list_id character varying(60) NOT NULL,
    id bigint,
    kind bigint
);
CREATE TABLE landed."x$temp_client_name" (
    session_id bigint NOT NULL,
    type_id character varying(60) NOT NULL,
    id_client bigint,
    client_kind bigint,
    name character varying(100)
);
CREATE TABLE landed."x$temp_id" (
    session_id bigint NOT NULL,
    type_id character varying(60) NOT NULL,
    id bigint,
    id3 numeric(18,4)
);
CREATE TABLE landed."x$temp_id2" (
    session_id bigint NOT NULL,
    type_id character varying(60) NOT NULL,
    text_id character varying(100)
);
CREATE TABLE landed."x$temp_secondary_id" (
    session_id bigint NOT NULL,
    type_id character varying(60) NOT NULL,
    id bigint,
    secondary_id bigint
);
CREATE TABLE landed."x$zqk_head_pays" (
    session_id bigint NOT NULL,
    line_num bigint,
    content character varying(4000)
);
CREATE TABLE landed."x$zqk_trade_house" (
    session_id bigint NOT NULL,
    line_num bigint,
    content character varying(4000)
);
CREATE TABLE landed.xch_change_type (
    id bigint NOT NULL,
    name character varying(100) NOT NULL
);
CREATE TABLE landed.xch_error (
    id bigint NOT NULL,
    id_file bigint NOT NULL,
    row_num bigint,
    content character varying(4000),
    message character varying(4000)
);
CREATE TABLE landed.xch_file_in (
    id bigint NOT NULL,
    file_name character varying(256) NOT NULL,
    date_load timestamp without time zone NOT NULL,
    server_num bigint,
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.xch_file_in_history (
    id_file bigint NOT NULL,
    date_event timestamp without time zone NOT NULL,
    state bigint NOT NULL,
    message character varying(4000)
);
CREATE TABLE landed.xch_file_in_item (
    id bigint NOT NULL,
    id_file bigint NOT NULL,
    id_change_type bigint,
    content character varying(4000)
);
CREATE TABLE landed.xch_file_out (
    id bigint NOT NULL,
    file_name character varying(256) NOT NULL,
    date_create timestamp without time zone NOT NULL,
    server_num bigint,
    state bigint DEFAULT 0 NOT NULL
);
CREATE TABLE landed.xch_file_out_item (
    id bigint NOT NULL,
    id_file bigint NOT NULL,
    id_change_type bigint,
    content character varying(4000)
);
INSERT INTO landed.access_group VALUES (1, 'Администраторы');
INSERT INTO landed.access_right VALUES (1, 'Staff see linked clients only', 0);
INSERT INTO landed.access_right VALUES (2, 'Staff run the reports of their roles only', 1);
INSERT INTO landed.access_right_caption VALUES (1, 'ACCESS_EMPLOYE_CLIENT', 'Доступ персонала к клиентам');
INSERT INTO landed.access_right_caption VALUES (2, 'ACCESS_EMPLOYE_REPORT', 'Доступ персонала к отчетам');
INSERT INTO landed.code_text VALUES ('CARD_STATE', 0, 'Добавлена', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 1, 'В работе', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 2, 'В черном списке', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 3, 'Утеряна', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 4, 'Не выдана', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 5, 'Заблокирована', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 6, 'Остановлена', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 7, 'Фирма в черном списке', NULL);
INSERT INTO landed.code_text VALUES ('CARD_STATE', 8, 'Просрочена', NULL);
INSERT INTO landed.dual VALUES ('X');
INSERT INTO landed.employee VALUES (1, 'Администратор', 'Администратор', NULL);
INSERT INTO landed.installation VALUES (1, 1, 'Own issuer', NULL);
INSERT INTO landed.language VALUES (25, 0, 'Русский');
INSERT INTO landed.language VALUES (9, 0, 'English');
INSERT INTO landed.param VALUES ('MARK', 'NUMBER', '1', 'Figures as stored (1) or card reports flip signs (0)');
INSERT INTO landed.param VALUES ('DIGITS_AFTER_POINT_AMOUNT', 'NUMBER', '2', 'Decimals of quantities in reports');
INSERT INTO landed.param VALUES ('DIGITS_AFTER_POINT_COST', 'NUMBER', '2', 'Decimals of prices in reports');
INSERT INTO landed.param VALUES ('DIGITS_AFTER_POINT_CURRENCY', 'NUMBER', '2', 'Decimals of money in reports');
INSERT INTO landed.param VALUES ('CURRENCY_NAME', 'TEXT', 'руб.', 'Name of the main currency');
INSERT INTO landed.param VALUES ('CURRENCY_MEASURE', 'TEXT', 'руб.', 'Unit of the main currency');
INSERT INTO landed.param VALUES ('USE_ONLINE', 'BOOLEAN', '1', 'The installation works with online cards');
INSERT INTO landed.param VALUES ('OPERATION_NAME_TYPE', 'NUMBER', '0', 'Short (0) or long (1) operation names');
INSERT INTO landed.param VALUES ('USE_STAFF_CLIENT_RIGHTS', 'BOOLEAN', '0', 'Staff see only their linked clients');
INSERT INTO landed.param VALUES ('IS_TORVA', 'BOOLEAN', '0', 'The installation offers the guarded report to report roles');
INSERT INTO landed.param VALUES ('GUARDED_REPORT', 'TEXT', '4910AB39-092E-48B2-9A21-39AB0CB574F9', 'The report that report roles get only where IS_TORVA is on');
INSERT INTO landed.param VALUES ('EMAIL_FROM_NAME', 'TEXT', NULL, 'Sender name of report mails');
INSERT INTO landed.param VALUES ('EMAIL_FROM_ADDRESS', 'TEXT', NULL, 'Sender address of report mails');
INSERT INTO landed.param VALUES ('EMAIL_SUBJECT', 'TEXT', NULL, 'Subject of report mails');
INSERT INTO landed.param VALUES ('USE_NAME_FOR_REPORT', 'BOOLEAN', '0', 'Client reports name clients by NAME_FOR_REPORT');
INSERT INTO landed.param VALUES ('EMPLOYEES_MANAGED', 'BOOLEAN', '1', 'Staff members are added and edited in the staff window');
INSERT INTO landed.param VALUES ('MANAGER', 'TEXT', 'Петров П.П.', 'The issuer''s manager, signing documents');
INSERT INTO landed.param VALUES ('MGR_JOBTITLE', 'TEXT', 'Директор', 'The manager''s job title');
INSERT INTO landed.param VALUES ('MAINBUH', 'TEXT', 'Сидорова С.С.', 'The issuer''s chief accountant');
INSERT INTO landed.param VALUES ('FIRM_OF_EML', 'BOOLEAN', '0', 'Report mails name EML_FIRM_NAME (1) or the firm (0) as sender');
INSERT INTO landed.param VALUES ('USER_OF_EML', 'BOOLEAN', '0', 'Report mails name EML_USER_NAME (1) or the user (0) as sender');
INSERT INTO landed.param VALUES ('EML_FIRM_NAME', 'TEXT', NULL, 'Sender organisation of report mails');
INSERT INTO landed.param VALUES ('EML_USER_NAME', 'TEXT', NULL, 'Sender name of report mails');
INSERT INTO landed.param VALUES ('TPRICE_FOR_OUT_CLIENT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('CHANGE_EMITENT', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('TPRICE_FOR_LS', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('TPRICE_FOR_EK', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_CONTACT_FACE', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('MB_JOBTITLE', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('DB_VERSION', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('ZQK_USE_TRN', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('ZQK_DELTA_TIME', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('USE_POSTPONED', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('ZQK_VAT_MEASUREMENT', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('WITH_ACC_CORRECT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('WITH_CRD_CORRECT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('WITH_ACC_CHANGE_ON_TRM', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('SEPARATE_INVOICE_FP', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('COMPENS_FP', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_ABORTED_VAT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('SEPARATE_INVOICE', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('SET_INVOICE_WITHOUT_FACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('IS_CITY_IN_DESC_BANK', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('AUTO_SET_DATEOF_PAY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('COMPENS_PRICE_ROUND_TO_COUNT', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('COMPENS_PRICE_LOWER_LIMIT', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('COMPENS_PRICE_POS_REPEAT', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('PAYMENT_ORDER_NEW_STYLE', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('PAYMENT_ORDER_LIST_TERM', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('MANAGER_RP', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('MGR_JOBTITLE_RP', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('BREAK_BY_CONTRACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('INCLUDE_NOT_BY_CONTRACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('PAYMENT_PREFIX', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('PREPAYMENT_ZIV_SRVNAME', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('ZARN_INVOICE_COMMENT', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('USE_BUYER_CONTRACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_CONTRACT_INTERVAL', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('IGNORE_EMPTY_HIS_CONTRACTS', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('TRN_DENSITY_DELTA_TIME', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('USE_MANAGER_BY_PROXY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('MANAGER_BY_PROXY_NUM', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('MANAGER_BY_PROXY_DATE', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('MANAGER_BY_PROXY_NAME', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('USE_ACCOUNTANT_BY_PROXY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('ACCOUNTANT_BY_PROXY_NUM', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('ACCOUNTANT_BY_PROXY_DATE', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('ACCOUNTANT_BY_PROXY_NAME', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('USE_SENT_TO_ROC_PAYMENT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('COMPENS_ROUND', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('PROXY_DOC_TEXT', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('SHOW_MANAGER_IN_FACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('SHOW_CLIENT_NUMBER_IN_FACT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_GOODS_RESOLVER_BY_PROXY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('GOODS_RESOLVER_BY_PROXY_NUM', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('GOODS_RESOLVER_BY_PROXY_DATE', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('GOODS_RESOLVER_BY_PROXY_NAME', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('USE_FACT_ADDRESS_FOR_RESIEVER', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('POSITION_EXT_SIGN', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('FIO_EXT_SIGN', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('REASON_EXT_SIGN', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('EXT_SIGN_FOR_NEW_CLIENTS', 'NUMBER', '0', NULL);
INSERT INTO landed.param VALUES ('NAME_SELLER_FOR_INVOICE', 'TEXT', NULL, NULL);
INSERT INTO landed.param VALUES ('PRICE_ZERO', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('BREAK_BY_POS_GROUP', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_ALTERNATIVE_MES', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('NULL_NUMBERS_NY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('NULL_PAY_NUMBERS_NY', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('SEPARATE_GOODS_SRV', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('USE_ADDITIONAL_SIGNATORIES', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('INVOICE_SERVICE', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('INVOICE_SRV_PRICE_AMOUNT', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('CHECK_UNIQUE_SF_NUM', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('ZIV_COMMISSION_ZERO_YEAR', 'BOOLEAN', '0', NULL);
INSERT INTO landed.param VALUES ('ZIV_COMMISSION_TYPE_OF_SERVICE', 'NUMBER', '0', NULL);
INSERT INTO landed.schema_info VALUES ('LANDED', 3, '2026-12-14 21:20:41.552');
INSERT INTO landed.schema_package VALUES ('CARDS_PACK');
INSERT INTO landed.schema_package VALUES ('CARD_BALANCE_PACK');
INSERT INTO landed.schema_package VALUES ('EMPLOYEPACK');
INSERT INTO landed.schema_package VALUES ('GRANTSMGR_PCK');
INSERT INTO landed.schema_package VALUES ('LANG_PACK');
INSERT INTO landed.schema_package VALUES ('MENUPACK');
INSERT INTO landed.schema_package VALUES ('PARAM_PACK');
INSERT INTO landed.schema_package VALUES ('REPORT_PACK');
INSERT INTO landed.schema_package VALUES ('TEMPORARY_TABLES_PACK');
INSERT INTO landed.schema_package VALUES ('TEMP_SELECT_PACK');
INSERT INTO landed.sysuser VALUES (1, 'LANDEDADM', 1, 1, 0, 1, 0, 25, 0, 25, 0);
INSERT INTO landed.text_translation VALUES ('Доступ персонала к клиентам', 9, 'Staff access to clients');
INSERT INTO landed.text_translation VALUES ('Доступ персонала к отчетам', 9, 'Staff access to reports');
INSERT INTO landed.text_translation VALUES ('По умолчанию', 9, 'Default');
ALTER TABLE ONLY landed.access_group
    ADD CONSTRAINT access_group_pkey PRIMARY KEY (accessid);
ALTER TABLE ONLY landed.access_right_caption
    ADD CONSTRAINT access_right_caption_code_key UNIQUE (code);
ALTER TABLE ONLY landed.access_right_caption
    ADD CONSTRAINT access_right_caption_pkey PRIMARY KEY (id_right);
ALTER TABLE ONLY landed.access_right
    ADD CONSTRAINT access_right_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.access_right_user
    ADD CONSTRAINT access_right_user_pkey PRIMARY KEY (id_right, user_id);
ALTER TABLE ONLY landed.account_move
    ADD CONSTRAINT account_move_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.account
    ADD CONSTRAINT account_pkey PRIMARY KEY (id_client, who, id_account);
ALTER TABLE ONLY landed.act_journal
    ADD CONSTRAINT act_journal_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.answer
    ADD CONSTRAINT answer_pkey PRIMARY KEY (id_question, id_client, who);
ALTER TABLE ONLY landed.black_list
    ADD CONSTRAINT black_list_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.branch
    ADD CONSTRAINT branch_pkey PRIMARY KEY (id_emitent, id_filial);
ALTER TABLE ONLY landed.card_event
    ADD CONSTRAINT card_event_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.card
    ADD CONSTRAINT card_grafnum_key UNIQUE (grafnum);
ALTER TABLE ONLY landed.card_group_item
    ADD CONSTRAINT card_group_item_pkey PRIMARY KEY (id_group, id_karty);
ALTER TABLE ONLY landed.card_group
    ADD CONSTRAINT card_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.card_holder_history
    ADD CONSTRAINT card_holder_history_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.card_online
    ADD CONSTRAINT card_online_pkey PRIMARY KEY (id_karty);
ALTER TABLE ONLY landed.card
    ADD CONSTRAINT card_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.card_purse
    ADD CONSTRAINT card_purse_pkey PRIMARY KEY (id_karty, id_purse, id_scheme);
ALTER TABLE ONLY landed.card_rfid
    ADD CONSTRAINT card_rfid_pkey PRIMARY KEY (id_karty, id_tag);
ALTER TABLE ONLY landed.category_history
    ADD CONSTRAINT category_history_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.category
    ADD CONSTRAINT category_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.category_run
    ADD CONSTRAINT category_run_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.category_setting
    ADD CONSTRAINT category_setting_pkey PRIMARY KEY (name);
ALTER TABLE ONLY landed.client_group_item
    ADD CONSTRAINT client_group_item_pkey PRIMARY KEY (id_group, id_client, who);
ALTER TABLE ONLY landed.client_group
    ADD CONSTRAINT client_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.client_invoice_attr
    ADD CONSTRAINT client_invoice_attr_pkey PRIMARY KEY (id_client, who, name);
ALTER TABLE ONLY landed.client_lock
    ADD CONSTRAINT client_lock_pkey PRIMARY KEY (id_client, who);
ALTER TABLE ONLY landed.client_notice
    ADD CONSTRAINT client_notice_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.client
    ADD CONSTRAINT client_pkey PRIMARY KEY (id, who);
ALTER TABLE ONLY landed.code_text
    ADD CONSTRAINT code_text_pkey PRIMARY KEY (domain, code);
ALTER TABLE ONLY landed.collection_session
    ADD CONSTRAINT collection_session_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.contract
    ADD CONSTRAINT contract_pkey PRIMARY KEY (contract_guid);
ALTER TABLE ONLY landed.counter
    ADD CONSTRAINT counter_pkey PRIMARY KEY (name, id_emitent, id_filial, date_key);
ALTER TABLE ONLY landed.currency
    ADD CONSTRAINT currency_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.db_account
    ADD CONSTRAINT db_account_pkey PRIMARY KEY (login);
ALTER TABLE ONLY landed.dfm
    ADD CONSTRAINT dfm_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.doc_blob
    ADD CONSTRAINT doc_blob_pkey PRIMARY KEY (owner_kind, owner_id);
ALTER TABLE ONLY landed.dpr
    ADD CONSTRAINT dpr_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_comp_result
    ADD CONSTRAINT dt_comp_result_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_interval
    ADD CONSTRAINT dt_interval_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_item
    ADD CONSTRAINT dt_item_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_param
    ADD CONSTRAINT dt_param_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_section
    ADD CONSTRAINT dt_section_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_tariff
    ADD CONSTRAINT dt_tariff_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.dt_time_correction
    ADD CONSTRAINT dt_time_correction_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.employee_card
    ADD CONSTRAINT employee_card_pkey PRIMARY KEY (id_cheloveka);
ALTER TABLE ONLY landed.employee_login_event
    ADD CONSTRAINT employee_login_event_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.employee
    ADD CONSTRAINT employee_pkey PRIMARY KEY (id_cheloveka);
ALTER TABLE ONLY landed.export_field
    ADD CONSTRAINT export_field_pkey PRIMARY KEY (report_guid, "position");
ALTER TABLE ONLY landed.firm
    ADD CONSTRAINT firm_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.fixed_price
    ADD CONSTRAINT fixed_price_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.goods_check_line
    ADD CONSTRAINT goods_check_line_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.goods_check_line_refused
    ADD CONSTRAINT goods_check_line_refused_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.goods_check
    ADD CONSTRAINT goods_check_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.goods_check_refused
    ADD CONSTRAINT goods_check_refused_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.goods
    ADD CONSTRAINT goods_pkey PRIMARY KEY (gdscode);
ALTER TABLE ONLY landed.issuer_group_item
    ADD CONSTRAINT issuer_group_item_pkey PRIMARY KEY (id_group, id_emitent);
ALTER TABLE ONLY landed.issuer_group
    ADD CONSTRAINT issuer_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.issuer
    ADD CONSTRAINT issuer_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.language
    ADD CONSTRAINT language_pkey PRIMARY KEY (lang_id, lang_sub_id);
ALTER TABLE ONLY landed.login_history
    ADD CONSTRAINT login_history_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.menu_item
    ADD CONSTRAINT menu_item_pkey PRIMARY KEY (id_cfg);
ALTER TABLE ONLY landed.operation
    ADD CONSTRAINT operation_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.param
    ADD CONSTRAINT param_pkey PRIMARY KEY (name);
ALTER TABLE ONLY landed.payment
    ADD CONSTRAINT payment_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pbl_account
    ADD CONSTRAINT pbl_account_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pbl_group
    ADD CONSTRAINT pbl_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pbl_sale_line
    ADD CONSTRAINT pbl_sale_line_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pbl_service
    ADD CONSTRAINT pbl_service_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pbl_setting
    ADD CONSTRAINT pbl_setting_pkey PRIMARY KEY (name);
ALTER TABLE ONLY landed.pl_period
    ADD CONSTRAINT pl_period_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pl_price_list
    ADD CONSTRAINT pl_price_list_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pl_rule
    ADD CONSTRAINT pl_rule_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pl_section
    ADD CONSTRAINT pl_section_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pos_group_item
    ADD CONSTRAINT pos_group_item_pkey PRIMARY KEY (id_group, id_emitent, id_filial, id_pos);
ALTER TABLE ONLY landed.pos_group
    ADD CONSTRAINT pos_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.pos
    ADD CONSTRAINT pos_pkey PRIMARY KEY (id_emitent, id_filial, id_pos);
ALTER TABLE ONLY landed.postponed_op
    ADD CONSTRAINT postponed_op_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.question_form
    ADD CONSTRAINT question_form_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.question
    ADD CONSTRAINT question_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.report_role_desc
    ADD CONSTRAINT report_role_desc_pkey PRIMARY KEY (id_role);
ALTER TABLE ONLY landed.report_role_item
    ADD CONSTRAINT report_role_item_pkey PRIMARY KEY (id_role, rguid);
ALTER TABLE ONLY landed.report_role_member
    ADD CONSTRAINT report_role_member_pkey PRIMARY KEY (id_role, user_id);
ALTER TABLE ONLY landed.report_role
    ADD CONSTRAINT report_role_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.rfid_group_item
    ADD CONSTRAINT rfid_group_item_pkey PRIMARY KEY (id_group, id_tag);
ALTER TABLE ONLY landed.rfid_group
    ADD CONSTRAINT rfid_group_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.rfid_tag
    ADD CONSTRAINT rfid_tag_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.rfid_tag
    ADD CONSTRAINT rfid_tag_tag_num_key UNIQUE (tag_num);
ALTER TABLE ONLY landed.salebook_item
    ADD CONSTRAINT salebook_item_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.salebook_line
    ADD CONSTRAINT salebook_line_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.schema_package
    ADD CONSTRAINT schema_package_pkey PRIMARY KEY (name);
ALTER TABLE ONLY landed.scheme
    ADD CONSTRAINT scheme_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.scheme_type
    ADD CONSTRAINT scheme_type_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.service
    ADD CONSTRAINT service_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.service_type
    ADD CONSTRAINT service_type_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.sessions
    ADD CONSTRAINT sessions_pkey PRIMARY KEY (session_id);
ALTER TABLE ONLY landed.shift
    ADD CONSTRAINT shift_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.shift
    ADD CONSTRAINT shift_shift_guid_key UNIQUE (shift_guid);
ALTER TABLE ONLY landed.signatory
    ADD CONSTRAINT signatory_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.smc_client_tariff
    ADD CONSTRAINT smc_client_tariff_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.smc_service
    ADD CONSTRAINT smc_service_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.smc_tariff
    ADD CONSTRAINT smc_tariff_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.smc_tariff_service
    ADD CONSTRAINT smc_tariff_service_pkey PRIMARY KEY (id_tariff, id_smc_service);
ALTER TABLE ONLY landed.smc_write_off
    ADD CONSTRAINT smc_write_off_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.srv_item
    ADD CONSTRAINT srv_item_guid_key UNIQUE (guid);
ALTER TABLE ONLY landed.srv_item
    ADD CONSTRAINT srv_item_pkey PRIMARY KEY (itemid);
ALTER TABLE ONLY landed.srv_report
    ADD CONSTRAINT srv_report_pkey PRIMARY KEY (itemid, rguid);
ALTER TABLE ONLY landed.srv_right
    ADD CONSTRAINT srv_right_pkey PRIMARY KEY (itemid, sort_order);
ALTER TABLE ONLY landed.staff_client
    ADD CONSTRAINT staff_client_pkey PRIMARY KEY (id_cheloveka, id_client, who);
ALTER TABLE ONLY landed.sub_service
    ADD CONSTRAINT sub_service_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.sysuser
    ADD CONSTRAINT sysuser_login_key UNIQUE (login);
ALTER TABLE ONLY landed.sysuser
    ADD CONSTRAINT sysuser_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.temp_credit
    ADD CONSTRAINT temp_credit_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.terminal
    ADD CONSTRAINT terminal_pkey PRIMARY KEY (id_emitent, num_terminal);
ALTER TABLE ONLY landed.text_translation
    ADD CONSTRAINT text_translation_pkey PRIMARY KEY (source_text, lang_id);
ALTER TABLE ONLY landed.trn_archive
    ADD CONSTRAINT trn_archive_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.trn_discount
    ADD CONSTRAINT trn_discount_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.trn_goods_line
    ADD CONSTRAINT trn_goods_line_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.trn
    ADD CONSTRAINT trn_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed."x$order_lines_report_t"
    ADD CONSTRAINT "x$order_lines_report_t_pkey" PRIMARY KEY (user_id, guid_service, name_query, rowid_query);
ALTER TABLE ONLY landed.xch_change_type
    ADD CONSTRAINT xch_change_type_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.xch_error
    ADD CONSTRAINT xch_error_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.xch_file_in_item
    ADD CONSTRAINT xch_file_in_item_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.xch_file_in
    ADD CONSTRAINT xch_file_in_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.xch_file_out_item
    ADD CONSTRAINT xch_file_out_item_pkey PRIMARY KEY (id);
ALTER TABLE ONLY landed.xch_file_out
    ADD CONSTRAINT xch_file_out_pkey PRIMARY KEY (id);
CREATE INDEX account_move_by_client ON landed.account_move USING btree (id_client, who, dateof);
CREATE INDEX account_move_by_date ON landed.account_move USING btree (dateof);
CREATE INDEX card_by_client ON landed.card USING btree (id_client, who);
CREATE INDEX client_by_kind ON landed.client USING btree (who, id);
CREATE INDEX menu_item_by_access ON landed.menu_item USING btree (accessid, sort_order);
CREATE UNIQUE INDEX pos_by_issuer ON landed.pos USING btree (id_emitent, id_pos);
CREATE INDEX trn_archive_by_card ON landed.trn_archive USING btree (id_karty, dateof);
CREATE INDEX trn_archive_by_date ON landed.trn_archive USING btree (dateof);
CREATE INDEX trn_by_card ON landed.trn USING btree (id_karty, dateof);
CREATE INDEX trn_by_client ON landed.trn USING btree (id_client, who, dateof);
CREATE INDEX trn_by_date ON landed.trn USING btree (dateof, id_client, who, id_service, amount, after_sumprice, discont);
CREATE INDEX trn_by_pos ON landed.trn USING btree (id_emitent, id_pos, dateof);
CREATE INDEX trn_by_processing ON landed.trn USING btree (date_processing);
CREATE INDEX trn_discount_by_trn ON landed.trn_discount USING btree (id_trn);
CREATE INDEX "x$temp_id_by_type" ON landed."x$temp_id" USING btree (session_id, type_id, id);
CREATE TRIGGER "x$order_lines_report_writes" INSTEAD OF INSERT OR DELETE ON landed."x$order_lines_report" FOR EACH ROW EXECUTE FUNCTION landed."x$order_lines_report_write"();
GRANT USAGE ON SCHEMA landed TO "LANDED$USERS";
GRANT USAGE ON SCHEMA landed TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.access_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.access_right TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.access_right_caption TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.access_right_user TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.account TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.account_move TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.act_journal TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.schema_info TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.schema_package TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.all_objects TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.all_objects TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.answer TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.black_list TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.branch TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_event TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_holder_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_online TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_purse TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.card_rfid TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.category TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.category_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.category_run TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.category_setting TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client_invoice_attr TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client_lock TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.client_notice TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.code_text TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.collection_session TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.contract TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.counter TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.currency TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.db_account TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dfm TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.doc_blob TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dpr TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_client TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_comp_result TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_correction_value TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_interval TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_param TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_param_service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_section TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_section_issuer TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_section_pos TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_section_pos_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_service_limit TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_tariff TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dt_time_correction TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.dual TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.employee TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.employee_card TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.employee_login_event TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.export_field TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.firm TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.fixed_price TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.goods TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.goods_check TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.goods_check_line TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.goods_check_line_refused TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.goods_check_refused TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.installation TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.issuer TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.issuer_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.issuer_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.language TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.login_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.menu_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.operation TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.param TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.payment TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_account TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_payment_link TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_sale_line TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pbl_setting TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_period TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_price_list TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_rule TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_section TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_section_issuer TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pl_section_pos TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos_group_email TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos_price_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.pos_service_vat TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.postponed_op TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.question TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.question_form TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.report_role TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.report_role_desc TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.report_role_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.report_role_member TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.rfid_group TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.rfid_group_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.rfid_tag TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.salebook_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.salebook_line TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.scheme TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.scheme_type TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.service_type TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.sessions TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.shift TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.signatory TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_client_excluded TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_client_tariff TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_tariff TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_tariff_service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.smc_write_off TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.srv_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.srv_report TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.srv_right TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.staff_client TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.sub_service TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.sysuser TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.temp_credit TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.terminal TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.terminal_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.terminal_locked_issuer TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.text_translation TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.trn TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.trn_archive TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.trn_discount TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.trn_goods_line TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_access TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_access TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_access_employe_client TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_access_employe_client TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_accessrights TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_accessrights TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_clients TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_clients TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_bglclient TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_bglclient TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_client TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_client TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_emp_group_item TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_emp_group_item TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_employe TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_employe TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_group TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_group TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_group_item TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_group_item TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_card_operator TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_card_operator TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_demitent TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_demitent TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_doc_account_change_reason TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_doc_account_change_reason TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_emitent TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_emitent TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_emitentgroup TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_emitentgroup TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_emitentgroupitem TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_emitentgroupitem TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_employe TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_employe TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_ext_dtarif TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_ext_dtarif TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_group TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_group TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_grpclient TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_grpclient TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_grpclient_without_rights TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_grpclient_without_rights TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_int_dtarif TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_int_dtarif TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_languages TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_languages TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_link_role_repitems TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_link_role_repitems TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_link_roles_employee TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_link_roles_employee TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_menucfg TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_menucfg TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_myterminal TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_myterminal TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_emitent_filial TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_emitent_filial TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_notifications_type TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_notifications_type TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_plist_default_pos_emitent TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_plist_default_pos_emitent TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_plist_section_pos TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_plist_section_pos TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_service_types TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_service_types TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_oc_shift_transaction TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_oc_shift_transaction TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_orausers TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_orausers TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_pos TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_pos TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_posgroup TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_posgroup TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_posgroupitem TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_posgroupitem TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_rebateplans_dflt_pos_emitent TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_rebateplans_dflt_pos_emitent TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_rebateplans_period_param TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_rebateplans_period_param TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_rebateplans_section_pos TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_rebateplans_section_pos TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_report_roles TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_report_roles TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_service TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_service TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_srv_reports TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_srv_reports TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_srvitems TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_srvitems TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_srvitems_mode TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_srvitems_mode TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_srvitems_reports TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_srvitems_reports TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_sysusers TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_sysusers TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_sysusers_2 TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_sysusers_2 TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_employe_login_history TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_employe_login_history TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_journal_act TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_journal_act TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_pbl_client_group TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_pbl_client_group TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_pbl_client_of_group TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_pbl_client_of_group TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_rfid_group TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_rfid_group TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_vehicle_rfid TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_vehicle_rfid TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_rfid_group_item TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_rfid_group_item TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_rfid_on_card TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_rfid_on_card TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.v_zolv_trn_type TO "LANDED$USERS";
GRANT SELECT ON TABLE landed.v_zolv_trn_type TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$cards_op" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$comp_work" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$order_lines_report_t" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$order_lines_report" TO "LANDED$USERS";
GRANT SELECT ON TABLE landed."x$order_lines_report" TO "LANDED$VIEWS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$select_object" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$temp_client_name" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$temp_id" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$temp_id2" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$temp_secondary_id" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$zqk_head_pays" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed."x$zqk_trade_house" TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_change_type TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_error TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_file_in TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_file_in_history TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_file_in_item TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_file_out TO "LANDED$USERS";
GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE landed.xch_file_out_item TO "LANDED$USERS";
