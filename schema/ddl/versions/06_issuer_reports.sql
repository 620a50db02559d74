-- Version 6 of the schema: what the issuer reports window reads of issuers and issuer groups
-- (a group's description, the firm's requisites and the name reports print for it) and the
-- index their transaction reports read by (the transactions of one issuer's points of sale over
-- a period). It may run again over itself.
CREATE TABLE IF NOT EXISTS ISSUER_GROUP_NOTE (
    ID_GROUP         INTEGER PRIMARY KEY,
    DESCRIPTION      VARCHAR(100)
);

CREATE INDEX IF NOT EXISTS TRN_BY_ISSUER_DATE ON TRN (ID_EMITENT, DATEOF);

DROP VIEW IF EXISTS V_EMITENTGROUPITEM;
DROP VIEW IF EXISTS V_EMITENTGROUP;
DROP VIEW IF EXISTS V_EMITENT;

-- Issuers; NAME_FOR_REPORT is the firm's full name (its short name when it has none), CAPTION
-- the number in brackets and the name, as the lists show them.
CREATE VIEW V_EMITENT AS
SELECT I.ID, I.NAME, I.ID_FIRM, F.NAME AS FIRM_NAME, F.INN, F.KPP, I.DOGOVOR, I.IN_WORK,
       I.IS_OWN AS MYEMITENT, ROWID_KEY('EI', I.ID) AS ROWID_QUERY, F.ADRESS, F.OKPO,
       COALESCE(F.FULL_NAME, F.NAME) AS NAME_FOR_REPORT,
       '[' || CAST(I.ID AS VARCHAR(20)) || '] ' || I.NAME AS CAPTION
  FROM ISSUER I
  LEFT JOIN FIRM F ON F.ID = I.ID_FIRM;

-- Issuer groups with their description and their firm's requisites.
CREATE VIEW V_EMITENTGROUP AS
SELECT G.ID, G.NAME, N.DESCRIPTION, G.ID_FIRM, F.NAME AS FIRM_NAME, F.ADRESS,
       CAST(NULL AS VARCHAR(40)) AS DOGOVOR, F.OKPO, F.INN, ROWID_KEY('EG', G.ID) AS ROWID_QUERY,
       COALESCE(F.FULL_NAME, F.NAME) AS NAME_FOR_REPORT,
       '[' || CAST(G.ID AS VARCHAR(20)) || '] ' || G.NAME AS CAPTION
  FROM ISSUER_GROUP G
  LEFT JOIN ISSUER_GROUP_NOTE N ON N.ID_GROUP = G.ID
  LEFT JOIN FIRM F ON F.ID = G.ID_FIRM;

-- The issuers of each group.
CREATE VIEW V_EMITENTGROUPITEM AS
SELECT GI.ID_GROUP, I.ID, I.NAME, I.ID_FIRM, F.NAME AS FIRM_NAME, F.ADRESS, I.DOGOVOR, F.OKPO,
       F.INN, I.IN_WORK, COALESCE(F.FULL_NAME, F.NAME) AS NAME_FOR_REPORT,
       ROWID_KEY('GI', GI.ID_GROUP, I.ID) AS ROWID_QUERY,
       '[' || CAST(I.ID AS VARCHAR(20)) || '] ' || I.NAME AS CAPTION
  FROM ISSUER_GROUP_ITEM GI
  JOIN ISSUER I ON I.ID = GI.ID_EMITENT
  LEFT JOIN FIRM F ON F.ID = I.ID_FIRM;
