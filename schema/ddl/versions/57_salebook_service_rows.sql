-- Version 57 of the schema: the service rows of a sales-book item whose invoice a run split by
-- point-of-sale groups made (BGLPACK.INS_ZOLV_SBI_SRV): per line of the invoice its group,
-- service (its code, else its id), quantity, amount, VAT rate and VAT amount. A row written
-- before its item exists waits with the writing session's id and no item; BGLPACK.SALEBOOKITEM_CREATE gives the
-- session's waiting rows to the item it makes, and BGLPACK.DEL_SALEBOOKITEM takes an item's
-- rows with it. It may run again over itself.
CREATE TABLE IF NOT EXISTS ZOLV_SBI_SRV (
    ID          BIGINT PRIMARY KEY,
    ID_ITEM     INTEGER,
    SESSION_ID  INTEGER,
    GROUP_ID    INTEGER,
    SRV_ID      VARCHAR(40),
    SRV_NAME    VARCHAR(255),
    AMOUNT      NUMERIC(18,3),
    SUMM        NUMERIC(18,2),
    VAT         NUMERIC(6,2),
    SUM_VAT     NUMERIC(18,2)
);
CREATE INDEX IF NOT EXISTS ZOLV_SBI_SRV_BY_ITEM ON ZOLV_SBI_SRV (ID_ITEM);

-- The VAT invoice window writes the rows of the invoices it makes (right 0) and takes them away
-- with the invoices it deletes (right 1).
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'ZOLV_SBI_SRV' AS TAB_NAME, 'INSERT' AS WRITE_KIND,
               CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               'A26A2BA1-68B8-11D6-B3B6-008048B74763' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'ZOLV_SBI_SRV', 'UPDATE', 'ID_ITEM,SESSION_ID',
               'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'ZOLV_SBI_SRV', 'DELETE', NULL,
               'A26A2BA1-68B8-11D6-B3B6-008048B74763', 0
        UNION ALL SELECT 'ZOLV_SBI_SRV', 'DELETE', NULL,
               'A26A2BA1-68B8-11D6-B3B6-008048B74763', 1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
