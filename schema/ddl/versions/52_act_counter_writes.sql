-- Version 52 of the schema: the general reports window (service 0F572AB2-...) numbers each
-- acceptance act of oil products by moving the installation's counter ACT_NUMBER of COUNTER on
-- by one (BALANCEPACK.inc_act_number_oil_product: an insert of the first number, else an update
-- of VALUE) within the run's own transaction. Every login with the service in its menu may
-- build the act (character 1 of the menu item's access mode, hence RIGHT_NO -1). It may run
-- again over itself.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'COUNTER' AS TAB_NAME, 'INSERT' AS WRITE_KIND, CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               '0F572AB2-72DA-11D6-B3C3-008048B74763' AS GUID, -1 AS RIGHT_NO
        UNION ALL SELECT 'COUNTER', 'UPDATE', 'VALUE', '0F572AB2-72DA-11D6-B3C3-008048B74763', -1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
