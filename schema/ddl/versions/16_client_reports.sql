-- Version 16 of the schema: what the client reports window reads and writes of its clients
-- beyond the client views. Per client the signatory of the issuer's accounting documents
-- (SIGN_PERSON: 0 the head of the firm, 1 an additional person; NULL: not decided, the
-- parameter EXT_SIGN_FOR_NEW_CLIENTS holds), whether a warrant is used in them (WARRANT_USE 1/0)
-- and the automatic blocking by the weekly limit (BLOCK_WEEK, NULL: none). A client without a
-- row has decided nothing.
CREATE TABLE IF NOT EXISTS CLIENT_REPORT_PARAM (
    ID_CLIENT        INTEGER NOT NULL,
    WHO              INTEGER NOT NULL,
    SIGN_PERSON      INTEGER CHECK (SIGN_PERSON IN (0, 1)),
    WARRANT_USE      INTEGER DEFAULT 0 NOT NULL CHECK (WARRANT_USE IN (0, 1)),
    BLOCK_WEEK       INTEGER,
    PRIMARY KEY (ID_CLIENT, WHO)
);

DROP VIEW IF EXISTS V_CLIENT_REPORT_PARAM;
DROP VIEW IF EXISTS V_GRPCLIENT;

-- Members of client groups that the current user sees, with every column of the client list
-- (passport, addresses, contact person ...), as the client reports window lists them.
CREATE VIEW V_GRPCLIENT AS
SELECT I.ID_GROUP, C.*
  FROM CLIENT_GROUP_ITEM I
  JOIN V_BGLCLIENT C ON C.ID = I.ID_CLIENT AND C.WHO = I.WHO;

-- Every client with its choices: WARRANT_USE_VIEW is the word the window shows ("Да"/"Нет").
CREATE VIEW V_CLIENT_REPORT_PARAM AS
SELECT C.ID, C.WHO, P.BLOCK_WEEK, P.SIGN_PERSON,
       CASE WHEN P.WARRANT_USE = 1 THEN 'Да' ELSE 'Нет' END AS WARRANT_USE_VIEW
  FROM CLIENT C
  LEFT JOIN CLIENT_REPORT_PARAM P ON P.ID_CLIENT = C.ID AND P.WHO = C.WHO;

-- The client reports window's signatory dialog (its right 1) writes a client's choices.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'CLIENT_REPORT_PARAM' AS TAB_NAME, 'INSERT' AS WRITE_KIND, CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               '4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0' AS GUID, 1 AS RIGHT_NO
        UNION ALL SELECT 'CLIENT_REPORT_PARAM', 'UPDATE', 'SIGN_PERSON,WARRANT_USE',
               '4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0', 1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
