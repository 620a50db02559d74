-- Version 54 of the schema: the journal of acts that the card reports (service 283035E9-...)
-- write. Act 6 takes its number from the counter ACT_NUM inside the run's transaction and
-- enters itself in ACT_JOURNAL through CARDS_PACK.GET_ACT_NUM and ADD_ACT_FILE, for any login
-- that opens the service (RIGHT_NO -1: the service itself). It may run again over itself.
INSERT INTO COUNTER (NAME, ID_EMITENT, ID_FILIAL, DATE_KEY, VALUE)
SELECT 'ACT_NUM', 0, 0, '-', 0
 WHERE NOT EXISTS (SELECT 1 FROM COUNTER WHERE NAME = 'ACT_NUM' AND ID_EMITENT = 0
                                          AND ID_FILIAL = 0 AND DATE_KEY = '-');

INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'ACT_JOURNAL' AS TAB_NAME, 'INSERT' AS WRITE_KIND,
               CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               '283035E9-2DCB-4A7A-A282-DCF2B6BBFE45' AS GUID, -1 AS RIGHT_NO
        UNION ALL SELECT 'COUNTER', 'UPDATE', 'VALUE', '283035E9-2DCB-4A7A-A282-DCF2B6BBFE45', -1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
