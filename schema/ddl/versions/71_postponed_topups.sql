-- Version 71 of the schema: the postponed top-ups formed from the discounts. A session gathers
-- the cards of chosen clients with what is due to each for a period (X$OP_CARDS, filled by
-- OP_PACK.FULL_CLIENT_CARDS); forming a card writes a postponed top-up (POSTPONED_OP, state 0)
-- and notes it against the period (RP_OP_FORMED). Also the indexes a compensation of many
-- clients needs. It may run again over itself.

-- The session's cards: the client, and what is due to the card for the period from the
-- processing centre (discounts at the centre's own points of sale) and from the operating
-- centre (at the others).
CREATE TABLE IF NOT EXISTS X$OP_CARDS (
    SESSION_ID  BIGINT NOT NULL,
    ID_KARTY    BIGINT NOT NULL,
    GRAF_NUM    BIGINT NOT NULL,
    ID_CLIENT   BIGINT NOT NULL,
    WHO         BIGINT NOT NULL,
    ID_SHEME    BIGINT,
    SUMPRICE_PC NUMERIC(18,2) NOT NULL,
    SUMPRICE_OC NUMERIC(18,2) NOT NULL,
    DATE_START  TIMESTAMP NOT NULL,
    DATE_END    TIMESTAMP NOT NULL
);
-- A postponed top-up formed for a card's discounts of a period.
CREATE TABLE IF NOT EXISTS RP_OP_FORMED (
    ID              BIGINT PRIMARY KEY,
    ID_POSTPONED_OP BIGINT NOT NULL,
    ID_KARTY        BIGINT NOT NULL,
    DATE_START      TIMESTAMP NOT NULL,
    DATE_END        TIMESTAMP NOT NULL,
    SUMPRICE        NUMERIC(18,2) NOT NULL
);
CREATE INDEX IF NOT EXISTS RP_OP_FORMED_BY_CARD ON RP_OP_FORMED (ID_KARTY);

-- A client's money: the movements of its accounts (not the informational ones, not those of
-- postponed top-ups) less the postponed top-ups formed for its cards.
DROP VIEW IF EXISTS V_CARDS_OP;
DROP VIEW IF EXISTS V_CLIENT_BALANCE;
CREATE VIEW V_CLIENT_BALANCE AS
SELECT C.ID AS ID_CLIENT, C.WHO,
       COALESCE((SELECT SUM(M.SUMPRICE) FROM ACCOUNT_MOVE M
                  WHERE M.ID_CLIENT = C.ID AND M.WHO = C.WHO AND M.MARK <> -2
                    AND M.IS_POSTPONED = 0), 0)
     - COALESCE((SELECT SUM(F.SUMPRICE) FROM RP_OP_FORMED F JOIN CARD K ON K.ID = F.ID_KARTY
                  WHERE K.ID_CLIENT = C.ID AND K.WHO = C.WHO), 0) AS BALANCE
  FROM CLIENT C;

-- The session's cards with what was formed for them within their period (MAKE_SUMPRICE) and
-- IS_NULL_BLNS 1 where the client's money is 0 or less.
CREATE VIEW V_CARDS_OP AS
SELECT X.GRAF_NUM, X.ID_SHEME, X.ID_CLIENT, X.WHO, X.SUMPRICE_PC, X.SUMPRICE_OC,
       COALESCE((SELECT SUM(F.SUMPRICE) FROM RP_OP_FORMED F
                  WHERE F.ID_KARTY = X.ID_KARTY AND F.DATE_START >= X.DATE_START
                    AND F.DATE_END <= X.DATE_END), 0) AS MAKE_SUMPRICE,
       CASE WHEN COALESCE((SELECT B.BALANCE FROM V_CLIENT_BALANCE B
                            WHERE B.ID_CLIENT = X.ID_CLIENT AND B.WHO = X.WHO), 0) <= 0
            THEN 1 ELSE 0 END AS IS_NULL_BLNS
  FROM X$OP_CARDS X
 WHERE X.SESSION_ID = CURRENT_SESSION_ID();

-- Forming writes under the forming right of the postponed top-ups service (CD64D8D2-...: 0).
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'POSTPONED_OP' AS TAB_NAME, 'INSERT' AS WRITE_KIND,
               CAST(NULL AS VARCHAR(255)) AS COLUMNS,
               'CD64D8D2-2668-4164-9D2F-ABAC378DE528' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'RP_OP_FORMED', 'INSERT', NULL, 'CD64D8D2-2668-4164-9D2F-ABAC378DE528', 0) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);

-- A compensation looks up, for each transaction of its period, whether its client belongs to
-- the tariff directly or by a group.
CREATE INDEX IF NOT EXISTS DT_CLIENT_BY_TARIFF ON DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO);
CREATE INDEX IF NOT EXISTS DT_GROUP_BY_TARIFF ON DT_GROUP (ID_DTARIF, ID_GROUP);
