-- The goods-import window marks goods transactions in its own list (a mark the server does not
-- keep): V_ZQK_TRN gives every row the mark column RCHECK, 0 (1 marks a row).
DROP VIEW IF EXISTS V_ZQK_TRN;
CREATE VIEW V_ZQK_TRN AS
SELECT 0 AS RCHECK, T.TRN_GUID, T.ID_CHECK, T.DATEOF, T.GRAF_NUM, T.EMITENT, T.POS_EMITENT, T.POS,
       T.TERMINAL,
       '[' || COALESCE(CAST(T.POS_EMITENT AS VARCHAR(20)), '') || ', ' ||
           COALESCE(CAST(T.POS AS VARCHAR(20)), '') || ', ' ||
           COALESCE(CAST(T.TERMINAL AS VARCHAR(20)), '') || ']' AS POS_FULL_NAME,
       T.SUMPRICE, T.STATE,
       CASE T.STATE WHEN 1 THEN 'Обработана' ELSE '' END AS STATE_NAME,
       T.GUID_139, T.GUID_144, T.PACKNUM_OUT
  FROM ZQK_TRN T;
