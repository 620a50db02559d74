-- Version 50 of the schema: the prepayment services as the services dialog keeps them. The first
-- migration's PBL_SERVICE keeps the accounting name and the VAT rate; the title, the unit, the
-- default price, the VAT exemption and where a service is offered are the module's own
-- (PBL_SERVICE_NOTE). It may run again over itself.
CREATE TABLE IF NOT EXISTS PBL_SERVICE_NOTE (
    ID_SERVICE           INTEGER PRIMARY KEY,
    SERVICE_TITLE        VARCHAR(60),
    SERVICE_UNIT         VARCHAR(11),
    PRICE_DEFAULT        NUMERIC(18,2) DEFAULT 0 NOT NULL,
    VAT_OFF              INTEGER DEFAULT 0 NOT NULL,
    ACTIVATE_FOR_INVOICE INTEGER DEFAULT 1 NOT NULL,
    ACTIVATE_FOR_REPORT  INTEGER DEFAULT 1 NOT NULL
);

-- The services of accounts (below 256 the currencies): a service without a note shows its
-- accounting name as its title and is offered everywhere; IS_DEFAULT_SERVICE is 1 for the
-- service of new accounts (PBL_SETTING DEFAULT_SERVICE), else NULL.
DROP VIEW IF EXISTS V_ZOLV_PBL_SERVICE;
CREATE VIEW V_ZOLV_PBL_SERVICE AS
SELECT S.ID AS SERVICE_ID, S.NAME AS SERVICE_NAME, S.NDS, S.IS_CURRENCY, S.NDS AS VAT,
       COALESCE(N.SERVICE_TITLE, S.NAME) AS SERVICE_TITLE, N.SERVICE_UNIT,
       COALESCE(N.PRICE_DEFAULT, 0.0) AS PRICE_DEFAULT, COALESCE(N.VAT_OFF, 0) AS VAT_OFF,
       COALESCE(N.ACTIVATE_FOR_INVOICE, 1) AS ACTIVATE_FOR_INVOICE,
       COALESCE(N.ACTIVATE_FOR_REPORT, 1) AS ACTIVATE_FOR_REPORT,
       CASE WHEN EXISTS (SELECT 1 FROM PBL_SETTING T WHERE T.NAME = 'DEFAULT_SERVICE'
                                                     AND T.VALUE = CAST(S.ID AS VARCHAR(20)))
            THEN 1 END AS IS_DEFAULT_SERVICE
  FROM PBL_SERVICE S
  LEFT JOIN PBL_SERVICE_NOTE N ON N.ID_SERVICE = S.ID;

-- What right 6 of the prepayment window (services and settings) lets a plain login write beyond
-- version 34's rows: deleting services and their notes.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'PBL_SERVICE' AS TAB_NAME, 'DELETE' AS WRITE_KIND, CAST(NULL AS VARCHAR(255)) AS COLS, 'E0E29D7E-E065-4511-9182-8D68775AF483' AS GUID, 6 AS RIGHT_NO
        UNION ALL SELECT 'PBL_SERVICE_NOTE', 'INSERT', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 6
        UNION ALL SELECT 'PBL_SERVICE_NOTE', 'UPDATE', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 6
        UNION ALL SELECT 'PBL_SERVICE_NOTE', 'DELETE', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 6) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);

-- The decisions the differences dialog offers for an account whose sum differs from what its
-- transactions now give: 0 keep it as the account, 1 recreate the account and its invoice, 2
-- make no invoice.
DROP VIEW IF EXISTS V_ZOLV_PBL_ITEMS;
CREATE VIEW V_ZOLV_PBL_ITEMS AS
SELECT 0 AS ITEM_NUMBER, CAST('Создать как счет' AS VARCHAR(25)) AS ITEM_NAME
UNION ALL SELECT 1, CAST('Пересоздать счет и с/ф' AS VARCHAR(25))
UNION ALL SELECT 2, CAST('Не создавать с/ф' AS VARCHAR(25));
