-- Version 15 of the schema: the sales book of the VAT invoices and what the invoice documents
-- read beside it. The first migration's SALEBOOK_ITEM keeps the item's number, client, dates,
-- type and the totals S_4 and S_7; what an item further records lives in SALEBOOK_ITEM_TEXT.

-- One sales book per year: ID is the year, DATE_OF_START its 1 January. BGLPACK makes the book
-- of a year with the year's first invoice.
CREATE TABLE IF NOT EXISTS SALEBOOK (
    ID               INTEGER PRIMARY KEY,
    DATE_OF_START    TIMESTAMP NOT NULL
);
-- What a sales-book item records beyond SALEBOOK_ITEM, one row per item:
--   SALEBOOK           the book (year) of the item;
--   FACT_NUM_STR       the invoice number as typed (the number as text when none was typed);
--   BILL_NUMBER        the waybill's number with separate waybill numbering;
--   SUFF_DIVIDER       the divider before the suffix (SALEBOOK_ITEM.NUM_DIVIDER is the prefix's);
--   BUYER_NAME(_FOR_REPORT), INN, KPP  the buyer as the invoice names it;
--   S_5A, S_5B         the amount without VAT and the VAT at the full rate; S_6A, S_6B at the
--                      reduced rate;
--   BUYER_INVOICE_ATTRIBUTE_ID  the buyer's requisites (V_CLIENT_INVOICE_ATTRIBUTE) when the
--                      invoice names another client as buyer;
--   PAY_ORD_BEFORE_DATE  1 when the payment orders were listed up to the period's end only;
--   CREATE_DATE        when the item was registered.
CREATE TABLE IF NOT EXISTS SALEBOOK_ITEM_TEXT (
    ID_ITEM          INTEGER PRIMARY KEY,
    SALEBOOK         INTEGER NOT NULL,
    FACT_NUM_STR     VARCHAR(40),
    BILL_NUMBER      INTEGER,
    SUFF_DIVIDER     VARCHAR(2),
    BUYER_NAME       VARCHAR(250),
    BUYER_NAME_FOR_REPORT VARCHAR(250),
    INN              VARCHAR(12),
    KPP              VARCHAR(9),
    S_5A             NUMERIC(18,2),
    S_5B             NUMERIC(18,2),
    S_6A             NUMERIC(18,2),
    S_6B             NUMERIC(18,2),
    BUYER_INVOICE_ATTRIBUTE_ID INTEGER,
    PAY_ORD_BEFORE_DATE INTEGER DEFAULT 0 NOT NULL,
    CREATE_DATE      TIMESTAMP
);
CREATE INDEX IF NOT EXISTS SALEBOOK_ITEM_TEXT_BY_BOOK ON SALEBOOK_ITEM_TEXT (SALEBOOK, ID_ITEM);
-- The services the network sells on commission, which the commission invoice lists.
CREATE TABLE IF NOT EXISTS COMMISSION_SERVICE (
    ID_SERVICE       INTEGER PRIMARY KEY
);
-- The values BGLPACK.INIT_VAL sets for the rest of a session (name, value).
CREATE TABLE IF NOT EXISTS X$BGLPACK_VALUE (
    SESSION_ID       INTEGER NOT NULL,
    NAME             VARCHAR(60) NOT NULL,
    VALUE            VARCHAR(250)
);

-- The sales books with the highest invoice number of each; RCHECK is the mark column's start.
DROP VIEW IF EXISTS V_SALEBOOK;
CREATE VIEW V_SALEBOOK AS
SELECT B.ID, B.DATE_OF_START,
       (SELECT MAX(I.FACTNUM) FROM SALEBOOK_ITEM_TEXT T JOIN SALEBOOK_ITEM I ON I.ID = T.ID_ITEM
         WHERE T.SALEBOOK = B.ID) AS CUR_FACT_NUM,
       0 AS RCHECK
  FROM SALEBOOK B;

-- The items of the sales books: the first table's columns under the names the invoice windows
-- read, and the item's further record. INVOICE_NUM is the waybill's own number (null when the
-- waybill takes the invoice's), DATEOF the invoice date, ROWID_QUERY the key of the row marks.
DROP VIEW IF EXISTS V_SALEBOOKITEMS;
CREATE VIEW V_SALEBOOKITEMS AS
SELECT I.ID, T.SALEBOOK, I.FACTNUM AS FACT_NUM, T.FACT_NUM_STR, T.BILL_NUMBER AS INVOICE_NUM,
       I.NUM_PREFIX AS PREFIX, I.NUM_SUFFIX AS SUFFIX, I.NUM_DIVIDER AS PREF_DIVIDER,
       T.SUFF_DIVIDER, I.PERIOD_FROM AS STARTDATE, I.PERIOD_TO AS FINISHDATE, I.ID_CLIENT,
       I.WHO, I.BUYER_ID, I.BUYER_WHO AS BUYER_STATUS, T.BUYER_NAME, T.BUYER_NAME_FOR_REPORT,
       T.INN, T.KPP, I.DATE_CASH AS CASH_DATE, I.S_4, T.S_5A, T.S_5B, T.S_6A, T.S_6B, I.S_7,
       T.CREATE_DATE, I.DATE_FACTURA AS DATEOF, CAST(I.ID AS VARCHAR(18)) AS ROWID_QUERY,
       T.BUYER_INVOICE_ATTRIBUTE_ID, I.IS_PREPAYMENT, I.FACTURA_TYPE AS INVOICE_TYPE,
       T.PAY_ORD_BEFORE_DATE AS PAY_ORD_BEFORE_DATE_ZIV, I.CONTRACT_GUID
  FROM SALEBOOK_ITEM I JOIN SALEBOOK_ITEM_TEXT T ON T.ID_ITEM = I.ID;

-- The requisites an invoice may name for a buyer other than its client: every firm client, its
-- id being the attribute's. A value of CLIENT_INVOICE_ATTR (NAME, NAME_FOR_REPORT, INN, KPP)
-- stands before the client's own.
DROP VIEW IF EXISTS V_CLIENT_INVOICE_ATTRIBUTE;
CREATE VIEW V_CLIENT_INVOICE_ATTRIBUTE AS
SELECT C.ID AS CLIENT_INVOICE_ATTRIBUTE_ID, C.ID AS CLIENT_ID, C.WHO AS CLIENT_STATUS,
       COALESCE((SELECT A.VALUE FROM CLIENT_INVOICE_ATTR A
                  WHERE A.ID_CLIENT = C.ID AND A.WHO = C.WHO AND A.NAME = 'NAME'), C.NAME) AS CLIENT_NAME,
       COALESCE((SELECT A.VALUE FROM CLIENT_INVOICE_ATTR A
                  WHERE A.ID_CLIENT = C.ID AND A.WHO = C.WHO AND A.NAME = 'NAME_FOR_REPORT'),
                C.NAME_FOR_REPORT) AS CLIENT_NAME_FOR_REPORT,
       COALESCE((SELECT A.VALUE FROM CLIENT_INVOICE_ATTR A
                  WHERE A.ID_CLIENT = C.ID AND A.WHO = C.WHO AND A.NAME = 'INN'), C.INN) AS CLIENT_INN,
       COALESCE((SELECT A.VALUE FROM CLIENT_INVOICE_ATTR A
                  WHERE A.ID_CLIENT = C.ID AND A.WHO = C.WHO AND A.NAME = 'KPP'), C.KPP) AS CLIENT_KPP
  FROM CLIENT C
 WHERE C.WHO = 1;

-- The own firm's further signatories of the invoices: type 1 the managers, 2 the chief
-- accountants (SIGNATORY rows of kind 'ADDITIONAL', roles MANAGER and ACCOUNTANT), in the order
-- they were entered; the ground is the proxy with its date.
DROP VIEW IF EXISTS ZOLV_ADDITIONAL_SIGNATORIES;
CREATE VIEW ZOLV_ADDITIONAL_SIGNATORIES AS
SELECT S.ID, CASE S.ROLE WHEN 'MANAGER' THEN 1 ELSE 2 END AS SIGNATORY_TYPE,
       S.NAME AS SIGNATORY_FIO, S.POST AS SIGNATORY_POSITION, S.PROXY AS SIGNATORY_GROUND
  FROM SIGNATORY S
 WHERE S.OWNER_KIND = 'ADDITIONAL' AND S.ROLE IN ('MANAGER', 'ACCOUNTANT');

-- The chief accountant's name in the genitive for the documents that need it.
INSERT INTO PARAM (NAME, PARAM_TYPE, VALUE, DESCRIPTION)
SELECT 'HEAD_MANAGER_FIO_RP', 'TEXT', '', 'The chief accountant''s name in the genitive'
 WHERE NOT EXISTS (SELECT 1 FROM PARAM WHERE NAME = 'HEAD_MANAGER_FIO_RP');

-- The own firm's city as the acts print it.
INSERT INTO PARAM (NAME, PARAM_TYPE, VALUE, DESCRIPTION)
SELECT 'EMITENT_CITY', 'TEXT', '', 'The own firm''s city'
 WHERE NOT EXISTS (SELECT 1 FROM PARAM WHERE NAME = 'EMITENT_CITY');

-- Who writes the sales book. The VAT invoice window: 0 makes invoices (items, their records,
-- the year's book and the stored documents), 1 deletes them, 2 sets an invoice's payment date.
-- The prepayment window: 3 makes the invoices of its accounts.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'SALEBOOK' AS TAB_NAME, 'INSERT' AS WRITE_KIND, NULL AS COLUMNS, 'A26A2BA1-68B8-11D6-B3B6-008048B74763' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'SALEBOOK_ITEM', 'INSERT', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'SALEBOOK_ITEM_TEXT', 'INSERT', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'DOC_BLOB', 'INSERT', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'DOC_BLOB', 'UPDATE', 'NAME,CONTENT', 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'SALEBOOK_ITEM', 'DELETE', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 1
        UNION ALL SELECT 'SALEBOOK_ITEM_TEXT', 'DELETE', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 1
        UNION ALL SELECT 'SALEBOOK_LINE', 'DELETE', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 1
        UNION ALL SELECT 'DOC_BLOB', 'DELETE', NULL, 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 1
        UNION ALL SELECT 'SALEBOOK_ITEM', 'UPDATE', 'DATE_CASH', 'A26A2BA1-68B8-11D6-B3B6-008048B74763', 2
        UNION ALL SELECT 'SALEBOOK', 'INSERT', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 3
        UNION ALL SELECT 'SALEBOOK_ITEM', 'INSERT', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 3
        UNION ALL SELECT 'SALEBOOK_ITEM_TEXT', 'INSERT', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 3
        UNION ALL SELECT 'DOC_BLOB', 'INSERT', NULL, 'E0E29D7E-E065-4511-9182-8D68775AF483', 3
        UNION ALL SELECT 'DOC_BLOB', 'UPDATE', 'NAME,CONTENT', 'E0E29D7E-E065-4511-9182-8D68775AF483', 3) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
