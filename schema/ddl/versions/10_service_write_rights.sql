-- Version 10 of the schema: which service right lets a plain login write a business table. A
-- module's routine that writes such a table on a user's behalf (groups and their members, e-mail
-- lists, documents) names here the right of its service that permits each kind of write; on a
-- database server the schema grants exactly these writes and a guard on the table checks the
-- right (the postgresql script of this version). The embedded server keeps its rules in the
-- program; there the table is the record of them.
--   WRITE_KIND  INSERT, UPDATE or DELETE;
--   COLUMNS     for UPDATE, the comma-separated columns it may change (NULL: every column; a
--               table's updates are either whole or by columns);
--   GUID        the service whose right permits it;
--   RIGHT_NO    the right, counted from 0 in the order of the service's rights (character
--               RIGHT_NO + 2 of the access-mode string of its menu item).
CREATE TABLE IF NOT EXISTS SERVICE_WRITE_RIGHT (
    TAB_NAME         VARCHAR(64) NOT NULL,
    WRITE_KIND       VARCHAR(6) NOT NULL CHECK (WRITE_KIND IN ('INSERT', 'UPDATE', 'DELETE')),
    COLUMNS          VARCHAR(255),
    GUID             VARCHAR(40) NOT NULL,
    RIGHT_NO         INTEGER NOT NULL,
    PRIMARY KEY (TAB_NAME, WRITE_KIND, GUID, RIGHT_NO)
);

-- The general reports window's client groups: 0 adds a group, 1 renames it, 2 deletes it with
-- its members, 3 adds members, 4 removes members.
-- The issuer reports window's issuer groups: the same five rights; a group's note is written
-- with the group.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, NULL, N.GUID, N.RIGHT_NO
  FROM (SELECT 'CLIENT_GROUP' AS TAB_NAME, 'INSERT' AS WRITE_KIND, '0F572AB2-72DA-11D6-B3C3-008048B74763' AS GUID, 0 AS RIGHT_NO
        UNION ALL SELECT 'CLIENT_GROUP', 'UPDATE', '0F572AB2-72DA-11D6-B3C3-008048B74763', 1
        UNION ALL SELECT 'CLIENT_GROUP', 'DELETE', '0F572AB2-72DA-11D6-B3C3-008048B74763', 2
        UNION ALL SELECT 'CLIENT_GROUP_ITEM', 'DELETE', '0F572AB2-72DA-11D6-B3C3-008048B74763', 2
        UNION ALL SELECT 'CLIENT_GROUP_ITEM', 'INSERT', '0F572AB2-72DA-11D6-B3C3-008048B74763', 3
        UNION ALL SELECT 'CLIENT_GROUP_ITEM', 'DELETE', '0F572AB2-72DA-11D6-B3C3-008048B74763', 4
        UNION ALL SELECT 'ISSUER_GROUP', 'INSERT', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 0
        UNION ALL SELECT 'ISSUER_GROUP', 'UPDATE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 1
        UNION ALL SELECT 'ISSUER_GROUP', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 2
        UNION ALL SELECT 'ISSUER_GROUP_NOTE', 'INSERT', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 0
        UNION ALL SELECT 'ISSUER_GROUP_NOTE', 'INSERT', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 1
        UNION ALL SELECT 'ISSUER_GROUP_NOTE', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 0
        UNION ALL SELECT 'ISSUER_GROUP_NOTE', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 1
        UNION ALL SELECT 'ISSUER_GROUP_NOTE', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 2
        UNION ALL SELECT 'ISSUER_GROUP_ITEM', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 2
        UNION ALL SELECT 'ISSUER_GROUP_ITEM', 'INSERT', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 3
        UNION ALL SELECT 'ISSUER_GROUP_ITEM', 'DELETE', '1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9', 4) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
