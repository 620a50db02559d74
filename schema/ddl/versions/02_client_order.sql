-- Version 2 of the schema: client lists are read by kind and number (the pickers list every
-- client in that order), from an index instead of a sort of the whole table.
CREATE INDEX CLIENT_BY_KIND ON CLIENT (WHO, ID);
