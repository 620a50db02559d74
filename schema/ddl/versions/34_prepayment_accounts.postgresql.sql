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

-- A payment's attachment to an account: 0 free, 1 attached to this account only, 2 to other
-- accounts only, 3 to this one and others.
CREATE OR REPLACE FUNCTION PBL_LINK_PAYMENT(P_PAYMENT BIGINT, P_ACCOUNT BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN EXISTS (SELECT 1 FROM PBL_PAYMENT_LINK L WHERE L.ID_PAYMENT = P_PAYMENT
                                                           AND L.ID_ACCOUNT = P_ACCOUNT) THEN 1 ELSE 0 END
        + CASE WHEN EXISTS (SELECT 1 FROM PBL_PAYMENT_LINK L WHERE L.ID_PAYMENT = P_PAYMENT
                                                           AND L.ID_ACCOUNT <> P_ACCOUNT) THEN 2 ELSE 0 END $$;

-- The kind of payment an account takes: that of the payments attached to it (0 top-ups, 1
-- payment orders), payment orders while none is.
CREATE OR REPLACE FUNCTION PBL_PAYAMENT_TYPE(P_ACCOUNT BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE AS
$$ SELECT COALESCE((SELECT MIN(P.PAYMENT_TYPE) FROM PBL_PAYMENT_LINK L
                      JOIN PAYMENT P ON P.ID = L.ID_PAYMENT WHERE L.ID_ACCOUNT = P_ACCOUNT), 1) $$;
