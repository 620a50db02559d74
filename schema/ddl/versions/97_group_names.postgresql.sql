-- Version 97 of the schema on PostgreSQL, run before the script of both servers: a prepayment
-- client group's name takes 512 characters. The view over the column goes first and the script
-- of both servers makes it again.
DROP VIEW IF EXISTS V_ZOLV_PBL_CLIENT_GROUP;
ALTER TABLE PBL_GROUP ALTER COLUMN NAME TYPE VARCHAR(512);
