-- Version 38 of the schema: a time correction's values are changed and deleted under the
-- adding right of the time corrections service too (35074B18-...: 0 add, 1 change, 2 delete),
-- as they are added under either. It may run again over itself.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'RP_PERIOD_PARAM_VAL' AS TAB_NAME, 'UPDATE' AS WRITE_KIND,
               CAST('DATE_BEGIN,DATE_END,DAY_OF_WEEK,VAL' AS VARCHAR(255)) AS COLUMNS,
               '35074B18-8B40-4B9F-9584-AC0286627513' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'RP_PERIOD_PARAM_VAL', 'DELETE', NULL, '35074B18-8B40-4B9F-9584-AC0286627513', 0) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
