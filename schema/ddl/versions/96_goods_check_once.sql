-- Version 96 of the schema: a check's payment (its ID and card) is compiled into one goods
-- transaction at most. Before, the compilation's repetition test saw only what other desks had
-- committed, so a check loaded twice in one import, or by two desks at once, was compiled twice.
-- The copies such loads left behind go first: of each payment the transaction with the lowest
-- TRN_GUID stays, and the goods lines of a copy go with it, except that the first copy with lines
-- gives them to the one that stays when that one has none. It may run again over itself.
UPDATE ZQK_TRN_SPEC
   SET ZQK_TRN_GUID = (SELECT MIN(K.TRN_GUID) FROM ZQK_TRN D, ZQK_TRN K
                        WHERE D.TRN_GUID = ZQK_TRN_SPEC.ZQK_TRN_GUID
                          AND K.ID_CHECK = D.ID_CHECK AND K.PAYCARD = D.PAYCARD)
 WHERE ZQK_TRN_GUID IN (SELECT D.TRN_GUID FROM ZQK_TRN D
                         WHERE EXISTS (SELECT 1 FROM ZQK_TRN K
                                        WHERE K.ID_CHECK = D.ID_CHECK AND K.PAYCARD = D.PAYCARD
                                          AND K.TRN_GUID < D.TRN_GUID)
                           AND NOT EXISTS (SELECT 1 FROM ZQK_TRN K, ZQK_TRN_SPEC S
                                            WHERE K.ID_CHECK = D.ID_CHECK
                                              AND K.PAYCARD = D.PAYCARD
                                              AND K.TRN_GUID < D.TRN_GUID
                                              AND S.ZQK_TRN_GUID = K.TRN_GUID));
DELETE FROM ZQK_TRN_SPEC
 WHERE ZQK_TRN_GUID IN (SELECT D.TRN_GUID FROM ZQK_TRN D
                         WHERE EXISTS (SELECT 1 FROM ZQK_TRN K
                                        WHERE K.ID_CHECK = D.ID_CHECK AND K.PAYCARD = D.PAYCARD
                                          AND K.TRN_GUID < D.TRN_GUID));
DELETE FROM ZQK_TRN
 WHERE EXISTS (SELECT 1 FROM ZQK_TRN K
                WHERE K.ID_CHECK = ZQK_TRN.ID_CHECK AND K.PAYCARD = ZQK_TRN.PAYCARD
                  AND K.TRN_GUID < ZQK_TRN.TRN_GUID);
DROP INDEX IF EXISTS ZQK_TRN_ONE_PER_PAYMENT;
CREATE UNIQUE INDEX ZQK_TRN_ONE_PER_PAYMENT ON ZQK_TRN (ID_CHECK, PAYCARD);
