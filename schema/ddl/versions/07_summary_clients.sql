-- Version 7 of the schema: what the general reports window reads of its clients. The members of
-- client groups carry the requisites a report names (contract, tax numbers, name for reports,
-- e-mail, automatic blocking) as the client list does, and the online types of cards are a view.
DROP VIEW IF EXISTS V_GRPCLIENT;
DROP VIEW IF EXISTS V_OC_ONL_CARDS;

-- Members of client groups that the current user sees.
CREATE VIEW V_GRPCLIENT AS
SELECT I.ID_GROUP, C.ID, C.WHO, C.NAME, C.CLIENTTYPE, C.IN_WORK, C.ROWID_QUERY, C.DOGOVOR, C.INN,
       C.KPP, C.OKPO, C.NAME_FOR_REPORT, C.E_MAIL, C.BLOCK_DAY, C.BLOCK_MONTH
  FROM CLIENT_GROUP_ITEM I
  JOIN V_BGLCLIENT C ON C.ID = I.ID_CLIENT AND C.WHO = I.WHO;

-- The online type of each online card (1, 2, 3, 4, 6) and whether it is active.
CREATE VIEW V_OC_ONL_CARDS AS
SELECT O.ID_KARTY, O.ONLINE_CARDTYPE_ONCARD, O.IS_ACTIVE
  FROM CARD_ONLINE O;
