-- Version 48 of the schema, for the agent documents of the point-of-sale reports. A group of
-- points of sale names the principal's signatories: the head (name, position, name in the
-- genitive, the document the head acts on) and the chief controller (name, position). A group
-- without a row here falls back on the head and position the group itself keeps. V_POSGROUP
-- shows them beside what the pickers read, with the group's firm's address, and the description
-- of the group's note where it has one. It may run again over itself.
CREATE TABLE IF NOT EXISTS POS_GROUP_SIGNATORY (
    ID_GROUP                    INTEGER PRIMARY KEY,
    HEAD_MANAGER_FIO            VARCHAR(100),
    HEAD_MANAGER_POSITION       VARCHAR(100),
    HEAD_MANAGER_FIO_RP         VARCHAR(100),
    HEAD_MANAGER_DOC            VARCHAR(100),
    GENERAL_CONTROLLER_FIO      VARCHAR(100),
    GENERAL_CONTROLLER_POSITION VARCHAR(100)
);

DROP VIEW IF EXISTS V_JRW_POSGROUP;
DROP VIEW IF EXISTS V_POSGROUP;

CREATE VIEW V_POSGROUP AS
SELECT G.ID, G.NAME, G.ID_FIRM, F.NAME AS FIRM_NAME, F.INN, G.USE_IN_EXP_INVOICE,
       G.IS_PROTECTED, COALESCE(N.DESCRIPTION, G.HEAD_MANAGER) AS DESCRIPTION,
       ROWID_KEY('PG', G.ID) AS ROWID_QUERY,
       F.INN AS FIRM_INN, F.ADRESS AS FIRM_ADDRESS,
       COALESCE(S.HEAD_MANAGER_FIO, G.HEAD_MANAGER) AS HEAD_MANAGER_FIO,
       COALESCE(S.HEAD_MANAGER_POSITION, G.HEAD_MANAGER_POST) AS HEAD_MANAGER_POSITION,
       S.HEAD_MANAGER_FIO_RP, S.HEAD_MANAGER_DOC, S.GENERAL_CONTROLLER_FIO,
       S.GENERAL_CONTROLLER_POSITION
  FROM POS_GROUP G
  LEFT JOIN FIRM F ON F.ID = G.ID_FIRM
  LEFT JOIN POS_GROUP_NOTE N ON N.ID_GROUP = G.ID
  LEFT JOIN POS_GROUP_SIGNATORY S ON S.ID_GROUP = G.ID;

-- As version 11 made it.
CREATE VIEW V_JRW_POSGROUP AS
SELECT G.ID, G.NAME, G.FIRM_NAME, G.DESCRIPTION,
       '[' || CAST(G.ID AS VARCHAR(20)) || '] ' || G.NAME AS CAPTION, G.ROWID_QUERY
  FROM V_POSGROUP G;
