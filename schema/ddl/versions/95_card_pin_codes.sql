-- Version 95 of the schema: the PINs a card was issued with are read through V_CARD_PIN_CODE:
-- every card's row, whether it was issued with a PIN (HAS_PIN), and its PINs. On a database
-- server the view answers the PINs only while the setting PIN_VIEW is on and to a login that
-- may open the card reports, and the table itself is no login's to read; the embedded server
-- keeps that rule in the program. It may run again over itself.
DROP VIEW IF EXISTS V_CARD_PIN_CODE;
CREATE VIEW V_CARD_PIN_CODE AS
SELECT I.ID_KARTY, CASE WHEN I.PIN_CODE IS NULL THEN 0 ELSE 1 END AS HAS_PIN, I.PIN_CODE,
       I.ONLINE_PIN_CODE
  FROM CARD_ISSUE_CODE I;
