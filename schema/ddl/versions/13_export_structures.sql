-- Version 13 of the schema: the data export's file structures. One row per field of an export
-- kind's dBase file (GUID_REPORT is the kind's report identifier); TO_EXPORT 1 writes the field.
-- FIELD_LENGTH: "N" the digits, or digits, a comma and decimals; "C" the characters; "D" unused.
-- May run again over itself: the seed rows of a kind go in only where that field is missing.
CREATE TABLE IF NOT EXISTS EXPORT_DATA_FIELD (
    GUID_REPORT      VARCHAR(50) NOT NULL,
    FIELD_POS        INTEGER NOT NULL,
    FIELD_NAME       VARCHAR(100) NOT NULL,
    FIELD_TYPE       VARCHAR(2) NOT NULL,
    FIELD_LENGTH     VARCHAR(15),
    FIELD_DESC       VARCHAR(255),
    TO_EXPORT        INTEGER DEFAULT 1 NOT NULL,
    PRIMARY KEY (GUID_REPORT, FIELD_POS)
);

DROP VIEW IF EXISTS V_EXPORT_DATA;
CREATE VIEW V_EXPORT_DATA AS
SELECT GUID_REPORT, FIELD_POS, FIELD_NAME, FIELD_TYPE, FIELD_LENGTH, FIELD_DESC, TO_EXPORT
  FROM EXPORT_DATA_FIELD;

-- Field names that an issuer's files give the structures' fields (configuration: an issuer
-- whose accounting reads other names gets rows here). SEQ orders a kind's pairs: the first
-- exact match wins, both ways.
CREATE TABLE IF NOT EXISTS EXPORT_FIELD_NAME_MAP (
    GUID_REPORT      VARCHAR(50) NOT NULL,
    ID_EMITENT       INTEGER NOT NULL,
    SEQ              INTEGER NOT NULL,
    STRUCT_NAME      VARCHAR(100) NOT NULL,
    FILE_NAME        VARCHAR(10) NOT NULL,
    PRIMARY KEY (GUID_REPORT, ID_EMITENT, SEQ)
);

INSERT INTO EXPORT_FIELD_NAME_MAP (GUID_REPORT, ID_EMITENT, SEQ, STRUCT_NAME, FILE_NAME)
SELECT V.column1, V.column2, V.column3, V.column4, V.column5
  FROM (VALUES
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 1, 'POS_ID', 'AZSCODE'),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 2, 'PRICEWDISC', 'PRICE'),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 3, 'AMOUNT', 'LIT'),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 4, 'DENSITY', 'DENS'),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 5, 'MASS', 'KG'),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 894, 6, 'SUMWDISC', 'CUR'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 1, 'POS_ID', 'AZSCODE'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 2, 'CTG_ID', 'OSNOVANYE'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 3, 'DENSITY', 'DENS'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 4, 'POS_PRICE', 'PRICE_TO'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 5, 'AMOUNT', 'LIT'),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 894, 6, 'SUMWDISC', 'CUR')
  ) AS V
 WHERE NOT EXISTS (SELECT 1 FROM EXPORT_FIELD_NAME_MAP E
                    WHERE E.GUID_REPORT = V.column1 AND E.ID_EMITENT = V.column2 AND E.SEQ = V.column3);

DROP VIEW IF EXISTS V_EXPORT_FIELD_NAME_MAP;
CREATE VIEW V_EXPORT_FIELD_NAME_MAP AS
SELECT GUID_REPORT, ID_EMITENT, SEQ, STRUCT_NAME, FILE_NAME FROM EXPORT_FIELD_NAME_MAP;

-- The structures the export's stand-in routines (EXTRACTOR_PACK) return columns for.
INSERT INTO EXPORT_DATA_FIELD (GUID_REPORT, FIELD_POS, FIELD_NAME, FIELD_TYPE, FIELD_LENGTH, FIELD_DESC, TO_EXPORT)
SELECT V.column1, V.column2, V.column3, V.column4, V.column5, V.column6, V.column7
  FROM (VALUES
    -- 0 Оборот по клиентам
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 1, 'CLIENT_ID', 'C', '40', 'Код клиента (ID импорта по выбору)', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 2, 'CL_NAME', 'C', '40', 'Клиент', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 3, 'INN', 'C', '12', 'ИНН', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 5, 'SRV_NAME', 'C', '40', 'Услуга', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 6, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    ('82B34E4E-6A50-4383-9257-11F5C512736A', 8, 'DISCOUNT', 'N', '15,2', 'Скидка', 0),
    -- 1 Оборот по клиентам-2
    ('0AAD86C2-89AE-49E8-92CD-E10B0C745CB7', 1, 'CLIENT_ID', 'N', '10', 'Код клиента', 1),
    ('0AAD86C2-89AE-49E8-92CD-E10B0C745CB7', 2, 'CL_NAME', 'C', '40', 'Клиент', 1),
    ('0AAD86C2-89AE-49E8-92CD-E10B0C745CB7', 3, 'SRV_NAME', 'C', '40', 'Услуга', 1),
    ('0AAD86C2-89AE-49E8-92CD-E10B0C745CB7', 4, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('0AAD86C2-89AE-49E8-92CD-E10B0C745CB7', 5, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 2 Оборот по картам
    ('FCBA2D32-F48B-4750-BBA4-22F9C01589BF', 1, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('FCBA2D32-F48B-4750-BBA4-22F9C01589BF', 2, 'CLIENT_ID', 'C', '40', 'Код клиента (ID импорта по выбору)', 1),
    ('FCBA2D32-F48B-4750-BBA4-22F9C01589BF', 3, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('FCBA2D32-F48B-4750-BBA4-22F9C01589BF', 4, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('FCBA2D32-F48B-4750-BBA4-22F9C01589BF', 5, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 4 Оборот по категориям с учетом смен на терминале
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 1, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 2, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 3, 'PRICEWDISC', 'N', '12,2', 'Цена со скидкой', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 4, 'AMOUNT', 'N', '15,3', 'Количество, л', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 5, 'DENSITY', 'N', '10,6', 'Плотность', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 6, 'MASS', 'N', '15,3', 'Масса, кг', 1),
    ('EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF', 7, 'SUMWDISC', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 7 Межфилиальные обслуживания
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 1, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 2, 'CTG_ID', 'N', '5', 'Код услуги', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 3, 'DENSITY', 'N', '10,6', 'Плотность', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 4, 'POS_PRICE', 'N', '12,2', 'Цена ТО', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 5, 'AMOUNT', 'N', '15,3', 'Количество, л', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 6, 'SUMWDISC', 'N', '15,2', 'Сумма со скидкой', 1),
    ('7D2A0E5F-EB97-42B5-9944-897832ABB65E', 7, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    -- 9 Оборотно-сальдовая ведомость
    ('5DC722DE-A3E5-4471-9D5A-B3E0258D5256', 1, 'CLIENT_ID', 'N', '10', 'Код клиента', 1),
    ('5DC722DE-A3E5-4471-9D5A-B3E0258D5256', 2, 'CL_NAME', 'C', '40', 'Клиент', 1),
    ('5DC722DE-A3E5-4471-9D5A-B3E0258D5256', 3, 'TURNOVER', 'N', '15,3', 'Оборот за период', 1),
    ('5DC722DE-A3E5-4471-9D5A-B3E0258D5256', 4, 'TRN_COUNT', 'N', '10', 'Число обслуживаний', 1),
    -- 3 Обслуживания карт на ТО,
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 1, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 3, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 5, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 6, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('6FAF9E3B-F67A-4747-BF59-C78E012E5F22', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 5 Карты клиентов,
    ('1D66F435-4D5A-4485-AE04-880AF353FE78', 1, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('1D66F435-4D5A-4485-AE04-880AF353FE78', 2, 'CLIENT_ID', 'N', '10', 'Код клиента', 1),
    ('1D66F435-4D5A-4485-AE04-880AF353FE78', 3, 'CL_NAME', 'C', '40', 'Клиент', 1),
    ('1D66F435-4D5A-4485-AE04-880AF353FE78', 4, 'STATE', 'N', '2', 'Состояние карты', 1),
    -- 6 Обслуживания карт на ТО-2,
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 1, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 3, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 5, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 6, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    ('C4FD4867-0185-45C0-A21B-F49BAD7A8614', 8, 'CLIENT_ID', 'C', '40', 'Код клиента', 1),
    -- 8 Обслуживания карт на ТО-3,
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 1, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 3, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 5, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 6, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    ('5EAB77D4-71C8-4ADB-839D-FC29F41749CB', 8, 'CLIENT_ID', 'C', '40', 'Код клиента', 1),
    -- 10 Обслуживания карт на ТО-4,
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 1, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 3, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 5, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 6, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    ('DECC452D-2537-4865-AA36-D9E874CB0CBD', 8, 'CLIENT_ID', 'C', '40', 'Код клиента', 1),
    -- 11 Остатки средств на кошельках,
    ('80F6A3CE-6411-46C3-98BC-94133C1C71A7', 1, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('80F6A3CE-6411-46C3-98BC-94133C1C71A7', 2, 'CLIENT_ID', 'N', '10', 'Код клиента', 1),
    ('80F6A3CE-6411-46C3-98BC-94133C1C71A7', 3, 'PURSE', 'N', '5', 'Кошелек', 1),
    ('80F6A3CE-6411-46C3-98BC-94133C1C71A7', 4, 'BALANCE', 'N', '15,3', 'Остаток', 1),
    -- 13 Обслуживание чужих клиентов на своих ТО,
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 1, 'EMITENT_ID', 'N', '6', 'Эмитент ТО', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 2, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 3, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 4, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 5, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 6, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 7, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE', 8, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 14 Пополнения кошельков карт,
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 1, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 3, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 4, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 5, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 6, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('5AAD379D-6DBF-4006-987F-17C67F1F7DFE', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 15 Оборот по ценам,
    ('330017F4-3658-4AF0-949C-10E80B950779', 1, 'CLIENT_ID', 'N', '10', 'Код клиента', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 2, 'CL_NAME', 'C', '40', 'Клиент', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 3, 'SRV_ID', 'N', '5', 'Код услуги', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 4, 'PRICE', 'N', '12,2', 'Цена со скидкой', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 5, 'FIX_PRICE', 'N', '1', 'Фиксированная цена', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 6, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('330017F4-3658-4AF0-949C-10E80B950779', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1),
    -- 16 Обслуживания карт на ТО-5
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 1, 'NUM_REP', 'N', '6', 'Номер отчета', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 2, 'CARD_NUM', 'N', '10', 'Номер карты', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 3, 'DATEOF', 'D', NULL, 'Дата обслуживания', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 4, 'POS_ID', 'N', '6', 'Номер ТО', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 5, 'SRV_NAME', 'C', '40', 'Услуга', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 6, 'AMOUNT', 'N', '15,3', 'Количество', 1),
    ('EAA9A62A-4F97-4482-B83B-10807412F44B', 7, 'SUMMA', 'N', '15,2', 'Сумма со скидкой', 1)
  ) AS V
 WHERE NOT EXISTS (SELECT 1 FROM EXPORT_DATA_FIELD E
                    WHERE E.GUID_REPORT = V.column1 AND E.FIELD_POS = V.column2);

-- The structure window writes a field's flag, type, length and description. The export service
-- has no rights of its own: a login with the service in its menu (character 1 of the menu item's
-- access mode, hence RIGHT_NO -1) may change them, and nothing else of the table.
INSERT INTO SERVICE_WRITE_RIGHT (TAB_NAME, WRITE_KIND, COLUMNS, GUID, RIGHT_NO)
SELECT 'EXPORT_DATA_FIELD', 'UPDATE', 'FIELD_TYPE,FIELD_LENGTH,FIELD_DESC,TO_EXPORT',
       'B13C2795-D0D1-4C3B-B5CC-165DD68208C9', -1
 WHERE NOT EXISTS (SELECT 1 FROM SERVICE_WRITE_RIGHT W
                    WHERE W.TAB_NAME = 'EXPORT_DATA_FIELD' AND W.WRITE_KIND = 'UPDATE'
                      AND W.GUID = 'B13C2795-D0D1-4C3B-B5CC-165DD68208C9' AND W.RIGHT_NO = -1);
