-- Version 34 of the schema on PostgreSQL, run before the script of both servers: who holds a
-- prepayment client's lock. A lock is the session-level advisory lock (0x50420000 + WHO, ID) of
-- the holder's connection, seen by every session at once, taken and given back outside every
-- transaction, and gone with the connection. The same connection holds the shared markers
-- (0x50420100, its SESSION_ID) and (0x50420101, its USER_ID), which name the holder.

-- The value of the holder's marker P_MARKER; NULL when nobody holds the client's lock.
CREATE OR REPLACE FUNCTION PBL_LOCK_MARKER(P_ID BIGINT, P_WHO BIGINT, P_MARKER BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE AS
$$ SELECT M.objid::BIGINT
     FROM pg_locks L
     JOIN pg_locks M ON M.pid = L.pid AND M.locktype = 'advisory' AND M.database = L.database
                    AND M.classid::BIGINT = P_MARKER AND M.objsubid = 2 AND M.granted
    WHERE L.locktype = 'advisory' AND L.granted AND L.objsubid = 2
      AND L.database = (SELECT D.oid FROM pg_database D WHERE D.datname = current_database())
      AND L.classid::BIGINT = 1346502656 + P_WHO AND L.objid::BIGINT = P_ID
    LIMIT 1 $$;

CREATE OR REPLACE FUNCTION PBL_LOCK_SESSION(P_ID BIGINT, P_WHO BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE AS $$ SELECT PBL_LOCK_MARKER(P_ID, P_WHO, 1346502912) $$;

CREATE OR REPLACE FUNCTION PBL_LOCK_USER(P_ID BIGINT, P_WHO BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE AS $$ SELECT PBL_LOCK_MARKER(P_ID, P_WHO, 1346502913) $$;
