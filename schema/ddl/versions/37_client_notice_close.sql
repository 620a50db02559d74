-- Version 37 of the schema: how a client's notice was closed, kept beside the notice: when the
-- client was notified and whom the operator spoke to (empty: the client's contact person). The
-- client reports' notice list reads it (BALANCEPACK.GET_CLIENT_NOTICES). It may run again over
-- itself.
CREATE TABLE IF NOT EXISTS CLIENT_NOTICE_CLOSE (
    ID_NOTICE        INTEGER PRIMARY KEY,
    DATE_CLOSE       TIMESTAMP NOT NULL,
    CONTACT_FACE     VARCHAR(100)
);
