-- Version 46 of the schema: the settings window (service 11D700F2-...) stores the issuer's
-- names and the common settings through PARAM_PACK.SET_PARAM, an update of PARAM's value, for a
-- login holding its right 0 (the issuer's data) or 1 (the common settings). It may run again
-- over itself.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'PARAM' AS TAB_NAME, 'UPDATE' AS WRITE_KIND, CAST('VALUE' AS VARCHAR(255)) AS COLUMNS,
               '11D700F2-0857-11D7-B484-008048B74763' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'PARAM', 'UPDATE', 'VALUE', '11D700F2-0857-11D7-B484-008048B74763', 1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
