-- Version 33 of the schema: what the VAT invoice window reads beyond the invoice core and the
-- sales book. The send modes of the Kazakh invoice are codes of CODE_TEXT (domain
-- KAZAKH_SEND_MODE), read by their number through V_KAZAKH_SEND_MODE. It may run again over
-- itself.
DROP VIEW IF EXISTS V_KAZAKH_SEND_MODE;
CREATE VIEW V_KAZAKH_SEND_MODE AS
SELECT T.CODE AS SEND_MODE_ID, T.TEXT AS SEND_MODE_NAME
  FROM CODE_TEXT T
 WHERE T.DOMAIN = 'KAZAKH_SEND_MODE';

INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT)
SELECT N.DOMAIN, N.CODE, N.TEXT
  FROM (SELECT 'KAZAKH_SEND_MODE' AS DOMAIN, 0 AS CODE, 'автомобильным транспортом' AS TEXT
        UNION ALL SELECT 'KAZAKH_SEND_MODE', 1, 'железнодорожным транспортом'
        UNION ALL SELECT 'KAZAKH_SEND_MODE', 2, 'трубопроводом') N
 WHERE NOT EXISTS (SELECT 1 FROM CODE_TEXT T WHERE T.DOMAIN = N.DOMAIN AND T.CODE = N.CODE);

-- The session's client lists (X$TEMP_CLIENT_NAME) as the sales book filters by them: the client,
-- its kind as GET_WHO gives it (2 firm, 3 private person) and the list's type.
DROP VIEW IF EXISTS V_X$TEMP_CLIENT;
CREATE VIEW V_X$TEMP_CLIENT AS
SELECT T.ID_CLIENT, T.CLIENT_KIND AS WHO, T.TYPE_ID AS TYPE, T.NAME
  FROM X$TEMP_CLIENT_NAME T
 WHERE T.SESSION_ID = CURRENT_SESSION_ID();
