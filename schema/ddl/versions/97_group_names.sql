-- Version 97 of the schema: a prepayment client group's name takes 512 characters (the column
-- is widened on PostgreSQL; the embedded server keeps a text of any length). The client groups
-- with their period and description, as version 34 made them.
DROP VIEW IF EXISTS V_ZOLV_PBL_CLIENT_GROUP;
CREATE VIEW V_ZOLV_PBL_CLIENT_GROUP AS
SELECT G.ID AS CLIENT_GROUP_ID, G.NAME AS CLIENT_GROUP_NAME, G.FREQUENCY, N.DURATION,
       N.QUANTITY_DURATION, N.DESCRIPTION, ROWID_KEY('PB', G.ID) AS ROWID_QUERY
  FROM PBL_GROUP G
  LEFT JOIN PBL_GROUP_NOTE N ON N.ID_GROUP = G.ID;
