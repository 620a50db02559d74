-- Version 51 of the schema: the lists the settings window (service 11D700F2-...) edits beside
-- the settings. A change type passed on to the owner issuer in the exchange with the processing
-- centre (ACTIVE 1 passed on, 0 not; its description is a Russian text the window translates),
-- whether a point-of-sale group's data is unloaded to the centre (a group without a row is
-- not), and the invoice's print forms with the date each is valid until (DATEOF), the form's
-- number, its own date (FORMDATE) and its sheet in the template. PARAM_PACK reads them (GET_CHANGE_OUT_TYPE, GET_GROUP_POS_CHANGE_PC, the view
-- V_ZOLV_FACTURA_FORM, ZIV_SERVICES_CURSOR) and writes them (clear_factura_forms,
-- ins_factura_form, ziv_services_clear, ziv_services_add, the further signatories through
-- clear_additional_signatories, ins_additional_signatory, the Kazakh invoice's dispatch methods
-- through KAZAKH_SEND_MODE_CREATE, _UPDATE, _DELETE) and
-- a service's accounting attributes (UPD_CHANGE_OUT_TYPE, UPD_GROUP_POS_CHANGE_PC,
-- UPD_SERVICE_INFO) for a login holding the window's right 1 (the common settings). It may run
-- again over itself.
CREATE TABLE IF NOT EXISTS TUNEUP_CHANGE_OUT_TYPE (
    ID               BIGINT PRIMARY KEY,
    TYPE_NAME        VARCHAR(40) NOT NULL,
    DESCRIPTION      VARCHAR(60) NOT NULL,
    ACTIVE           INTEGER DEFAULT 0 NOT NULL
);
CREATE TABLE IF NOT EXISTS TUNEUP_POS_GROUP_UNLOAD (
    ID_GROUP         BIGINT PRIMARY KEY,
    UNLOAD           INTEGER DEFAULT 0 NOT NULL
);

CREATE TABLE IF NOT EXISTS TUNEUP_FACTURA_FORM (
    FORMNAME         VARCHAR(100) NOT NULL,
    DATEOF           TIMESTAMP,
    ACTIVE           INTEGER DEFAULT 1 NOT NULL,
    SHEETNUMBER      INTEGER,
    FORMNUMBER       INTEGER NOT NULL,
    FORMDATE         TIMESTAMP NOT NULL
);
-- The service types a commission invoice may include (the services it may include are
-- COMMISSION_SERVICE, version 15).
CREATE TABLE IF NOT EXISTS TUNEUP_ZIV_SERVICE_TYPE (
    ID_TYPE          BIGINT PRIMARY KEY
);
DROP VIEW IF EXISTS V_ZOLV_FACTURA_FORM;
CREATE VIEW V_ZOLV_FACTURA_FORM AS
SELECT F.FORMNAME, F.DATEOF, F.ACTIVE, F.SHEETNUMBER, F.FORMNUMBER, F.FORMDATE
  FROM TUNEUP_FACTURA_FORM F;

INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT N.TAB_NAME, N.WRITE_KIND, N.COLUMNS, N.GUID, N.RIGHT_NO
  FROM (SELECT 'TUNEUP_CHANGE_OUT_TYPE' AS TAB_NAME, 'UPDATE' AS WRITE_KIND,
               CAST('ACTIVE' AS VARCHAR(255)) AS COLUMNS,
               '11D700F2-0857-11D7-B484-008048B74763' AS GUID, 1 AS RIGHT_NO
        UNION ALL SELECT 'TUNEUP_POS_GROUP_UNLOAD', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'TUNEUP_POS_GROUP_UNLOAD', 'UPDATE', 'UNLOAD',
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'TUNEUP_FACTURA_FORM', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'TUNEUP_FACTURA_FORM', 'DELETE', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'COMMISSION_SERVICE', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'COMMISSION_SERVICE', 'DELETE', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'TUNEUP_ZIV_SERVICE_TYPE', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'TUNEUP_ZIV_SERVICE_TYPE', 'DELETE', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'SIGNATORY', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'SIGNATORY', 'DELETE', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'CODE_TEXT', 'INSERT', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'CODE_TEXT', 'UPDATE', 'TEXT',
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'CODE_TEXT', 'DELETE', NULL,
                         '11D700F2-0857-11D7-B484-008048B74763', 1
        UNION ALL SELECT 'SERVICE', 'UPDATE',
                         'SNAME,NDS,VAT_OFF,INCLUDE,RACTIVE,SERVICE_CODE,EXCISE_DUTY,SERVICE_TYPE_ID,SMLMEASUREMENT,OKEI_CODE,ALTERNATIVE_MEASUREMENT,RGOODS',
                         '11D700F2-0857-11D7-B484-008048B74763', 1) N
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = N.TAB_NAME AND W.WRITE_KIND = N.WRITE_KIND
                      AND W.GUID = N.GUID AND W.RIGHT_NO = N.RIGHT_NO);
