-- Version 3 of the schema: the rule of which clients a user sees, written so that a server
-- gathers the user's staff-to-client links once per statement and looks each client up among
-- them, instead of searching the links (and calling for the user) once per client.
-- Views built on it go first; a later version makes its own again.
DROP VIEW IF EXISTS V_GRPCLIENT;
DROP VIEW IF EXISTS V_CARD_REPORT_CLIENT;
DROP VIEW IF EXISTS V_ZOLV_PBL_CLIENT_GROUP_LOCK;
DROP VIEW IF EXISTS V_ZOLV_PBL_CLIENT_LOCK;
DROP VIEW IF EXISTS V_ZOLV_SMC_CLIENT;
DROP VIEW IF EXISTS V_BGLCLIENT;

-- Clients visible to the current user: the staff-to-client right is off, or a personal or
-- default link holds the client.
CREATE VIEW V_BGLCLIENT AS
SELECT C.*
  FROM V_CLIENTS C
 WHERE GET_ACTIVE_RIGHTS(1, 0) = 0
    OR (C.ID, C.WHO) IN (SELECT SC.ID_CLIENT, SC.WHO
                           FROM STAFF_CLIENT SC
                          WHERE SC.ID_CHELOVEKA IN (0, CURRENT_STAFF_ID()));

-- Members of client groups that the current user sees.
CREATE VIEW V_GRPCLIENT AS
SELECT I.ID_GROUP, C.ID, C.WHO, C.NAME, C.CLIENTTYPE, C.IN_WORK, C.ROWID_QUERY
  FROM CLIENT_GROUP_ITEM I
  JOIN V_BGLCLIENT C ON C.ID = I.ID_CLIENT AND C.WHO = I.WHO;
