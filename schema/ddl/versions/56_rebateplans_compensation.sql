-- Version 56 of the schema: the compensation of the discount tariffs. A session prepares the
-- compensation of a tariff for a period into X$COMP_WORK (one row per transaction: the value
-- applied and the money it makes) and notes the period here; carrying it out writes the discount
-- records, the results per client and service (DT_COMP_RESULT) and one account movement per
-- client (ACCOUNT_MOVE, MARK 0). It may run again over itself.

-- The prepared tariffs of a session: the period and the kind of transactions taken; DONE 1 once
-- carried out.
CREATE TABLE IF NOT EXISTS X$RP_COMP_PERIOD (
    SESSION_ID BIGINT NOT NULL,
    ID_DTARIF  BIGINT NOT NULL,
    DATE_FROM  TIMESTAMP NOT NULL,
    DATE_TO    TIMESTAMP NOT NULL,
    TRN_KIND   VARCHAR(20) NOT NULL,
    DONE       BIGINT DEFAULT 0 NOT NULL
);
-- What made each prepared transaction's value: the kind of its rule, and the shares of the scale
-- and of the time correction in it.
CREATE TABLE IF NOT EXISTS X$RP_COMP_ROW (
    SESSION_ID BIGINT NOT NULL,
    ID_TRN     BIGINT NOT NULL,
    ID_DTARIF  BIGINT NOT NULL,
    KIND       VARCHAR(4) NOT NULL,
    PARAM_VAL  NUMERIC(18,4),
    PERIOD_VAL NUMERIC(18,4)
);
-- A discount record: the compensation one run of a tariff made of a transaction. A transaction
-- with a record of the tariff is no longer a first one ("ONLY_FIRST" leaves it out).
CREATE TABLE IF NOT EXISTS RP_COMP_DISCOUNT (
    ID        BIGINT PRIMARY KEY,
    ID_TRN    BIGINT NOT NULL,
    ID_DTARIF BIGINT NOT NULL,
    ID_CLIENT BIGINT NOT NULL,
    WHO       BIGINT NOT NULL,
    ID_SERVICE BIGINT NOT NULL,
    DATE_COMP TIMESTAMP NOT NULL,
    VAL       NUMERIC(18,4) NOT NULL,
    SUMPRICE  NUMERIC(18,2) NOT NULL
);
CREATE INDEX IF NOT EXISTS RP_COMP_DISCOUNT_BY_TRN ON RP_COMP_DISCOUNT (ID_TRN, ID_DTARIF);

-- Carrying a compensation out writes under the compensation right of the tariffs service
-- (59BE1079-...: 0 add, 1 change, 2 compensate, 3 delete).
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'RP_COMP_DISCOUNT' AS TAB_NAME, 'INSERT' AS WRITE_KIND,
               CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               '59BE1079-D141-43F2-8F81-A480D1A721FF' AS GUID, 2 AS RIGHT_NO
        UNION ALL SELECT 'DT_COMP_RESULT', 'INSERT', NULL, '59BE1079-D141-43F2-8F81-A480D1A721FF', 2
        UNION ALL SELECT 'ACCOUNT_MOVE', 'INSERT', NULL, '59BE1079-D141-43F2-8F81-A480D1A721FF', 2) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
