-- Version 22 of the schema: the vehicle tags' list reads each tag's firm through the tag's own
-- card links, kept by tag. It may run again over itself.
CREATE INDEX IF NOT EXISTS CARD_RFID_BY_TAG ON CARD_RFID (ID_TAG, ID_KARTY);

DROP VIEW IF EXISTS V_ZOLV_RFID_ON_CARD;
DROP VIEW IF EXISTS V_ZOLV_RFID_GROUP_ITEM;
DROP VIEW IF EXISTS V_ZOLV_RFID_GROUP;
DROP VIEW IF EXISTS V_ZOLV_VEHICLE_RFID;

-- Vehicles' tags by number, with the firm whose cards carry them (VEHICLE_NAME is the make), then
-- the vehicle: model, colour, tank, the days and hours it may be served, and the tag's name
-- (number, make, model and plate). The firm is looked up from the tag's own card links (CROSS
-- JOIN keeps that order on SQLite): read from the client's cards, a fleet of 2,000 tags took
-- half a minute.
CREATE VIEW V_ZOLV_VEHICLE_RFID AS
SELECT T.ID, CAST(T.TAG_NUM AS BIGINT) AS RFID_NUM, T.VEHICLE_MODEL AS VEHICLE_NAME,
       T.VEHICLE_PLATE AS VEHICLE_NUMBER, T.TANK_VOLUME, T.IN_WORK,
       (SELECT MIN(K.ID_CLIENT) FROM CARD_RFID CR CROSS JOIN CARD K
         WHERE CR.ID_TAG = T.ID AND K.ID = CR.ID_KARTY AND K.HOLDER_KIND = 0
           AND K.WHO = 1) AS ID_CLIENT,
       ROWID_KEY('RF', T.ID) AS ROWID_QUERY, RV.MODEL AS VEHICLE_MODEL,
       RV.COLOR AS VEHICLE_COLOR, T.TANK_VOLUME AS VINTRATANK, RV.DAYS, RV.TIME_INTERVAL,
       T.TAG_NUM || COALESCE(' ' || T.VEHICLE_MODEL, '') || COALESCE(' ' || RV.MODEL, '')
           || COALESCE(' ' || T.VEHICLE_PLATE, '') AS RFID_NAME
  FROM RFID_TAG T
  LEFT JOIN RFID_VEHICLE RV ON RV.ID_TAG = T.ID;

CREATE VIEW V_ZOLV_RFID_GROUP AS
SELECT G.ID AS GROUP_ID, G.NAME AS GROUP_NAME, N.DESCRIPTION AS GROUP_DESC,
       ROWID_KEY('RG', G.ID) AS ROWID_QUERY
  FROM RFID_GROUP G
  LEFT JOIN RFID_GROUP_NOTE N ON N.ID_GROUP = G.ID;

-- The tags of each group, with every column of V_ZOLV_VEHICLE_RFID.
CREATE VIEW V_ZOLV_RFID_GROUP_ITEM AS
SELECT GI.ID_GROUP AS GROUP_ID, V.*
  FROM RFID_GROUP_ITEM GI
  JOIN V_ZOLV_VEHICLE_RFID V ON V.ID = GI.ID_TAG;

-- The tags linked to each card, with every column of V_ZOLV_VEHICLE_RFID.
CREATE VIEW V_ZOLV_RFID_ON_CARD AS
SELECT K.GRAFNUM, V.*
  FROM CARD_RFID CR
  JOIN CARD K ON K.ID = CR.ID_KARTY
  JOIN V_ZOLV_VEHICLE_RFID V ON V.ID = CR.ID_TAG;
