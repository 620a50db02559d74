-- Version 55 of the schema: the exchange packets with the processing centre. The number of the
-- centre's exchange server this installation sends its packets to, and what a plain login writes
-- when it unloads a packet: the goods transactions a packet sends are stamped with its file
-- (ZQK_TRN.PACKNUM_OUT) under the exchange window's right 3 ("Выгрузка файлов обмена", counted
-- from 0). It may run again over itself.
CREATE TABLE IF NOT EXISTS CHANGE_SERVER (
    SERVER_NUM       INTEGER NOT NULL
);
INSERT INTO CHANGE_SERVER (SERVER_NUM)
SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM CHANGE_SERVER);

INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT 'ZQK_TRN', 'UPDATE', 'PACKNUM_OUT', 'F15CF81C-1983-4469-987F-EC0C5BDD34F8', 3
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = 'ZQK_TRN' AND W.WRITE_KIND = 'UPDATE'
                      AND W.GUID = 'F15CF81C-1983-4469-987F-EC0C5BDD34F8' AND W.RIGHT_NO = 3);
-- The name of a new outgoing file, given once its number is known, under the same right.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT 'CHANGE_FILE_OUT', 'UPDATE', 'NAME', 'F15CF81C-1983-4469-987F-EC0C5BDD34F8', 3
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = 'CHANGE_FILE_OUT' AND W.WRITE_KIND = 'UPDATE'
                      AND W.GUID = 'F15CF81C-1983-4469-987F-EC0C5BDD34F8' AND W.RIGHT_NO = 3);
