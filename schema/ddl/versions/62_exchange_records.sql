-- Version 62 of the schema: the accepted records of incoming exchange items, so that a loaded
-- packet loses nothing (the refused ones stay in CHANGE_ERROR_TRN until processed again, and
-- move here once accepted). It may run again over itself.
CREATE TABLE IF NOT EXISTS CHANGE_FILE_IN_RECORD (
    ID               BIGINT PRIMARY KEY,
    ID_FILE_ITEMS    INTEGER NOT NULL,
    TYPE_NAME        VARCHAR(40) NOT NULL,
    CONTENT          VARCHAR(4000)
);
CREATE INDEX IF NOT EXISTS CHANGE_FILE_IN_RECORD_BY_ITEM
    ON CHANGE_FILE_IN_RECORD (ID_FILE_ITEMS, CONTENT);
-- A record taken again is looked up among the item's refused ones by its text.
CREATE INDEX IF NOT EXISTS CHANGE_ERROR_TRN_BY_ITEM ON CHANGE_ERROR_TRN (ID_FILE_ITEMS, CONTENT);

-- What a plain login writes, by the exchange window's rights (counted from 0): 0 keeps the
-- accepted records of a packet it loads; 1 (loading again) moves a record refused before and
-- accepted now; 2 (processing refused transactions again) moves those it accepts.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'CHANGE_FILE_IN_RECORD' AS TAB_NAME, 'INSERT' AS WRITE_KIND, CAST(NULL AS VARCHAR(255)) AS COLS, 'F15CF81C-1983-4469-987F-EC0C5BDD34F8' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'CHANGE_FILE_IN_RECORD', 'INSERT', NULL, 'F15CF81C-1983-4469-987F-EC0C5BDD34F8', 1
        UNION ALL SELECT 'CHANGE_ERROR_TRN', 'DELETE', NULL, 'F15CF81C-1983-4469-987F-EC0C5BDD34F8', 1
        UNION ALL SELECT 'CHANGE_FILE_IN_RECORD', 'INSERT', NULL, 'F15CF81C-1983-4469-987F-EC0C5BDD34F8', 2) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);

-- The English texts of the exchange's own descriptions: the change types and the processing
-- history's rows.
INSERT INTO TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION)
SELECT N.SOURCE_TEXT, 9, N.TRANSLATION
  FROM (SELECT 'Транзакции' AS SOURCE_TEXT, 'Transactions' AS TRANSLATION
        UNION ALL SELECT 'Товарные транзакции', 'Goods transactions'
        UNION ALL SELECT 'Стоп-лист', 'Stop list'
        UNION ALL SELECT 'Карты', 'Cards'
        UNION ALL SELECT 'Загружено записей', 'Records loaded'
        UNION ALL SELECT 'Отказано записей', 'Records refused'
        UNION ALL SELECT 'Повторная обработка', 'Processed again') N
 WHERE NOT EXISTS (SELECT 1 FROM TEXT_TRANSLATION T
                    WHERE T.SOURCE_TEXT = N.SOURCE_TEXT AND T.LANG_ID = 9);
