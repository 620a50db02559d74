#pragma once

// Comma-separated data for command-line report runs, read into an in-memory table.
//
//   CARD_ID:integer,REGION:string:20,TDATE:date,LIMIT:float
//   1,North,2024-01-05,1000
//   2,"North, ""far""",2024-01-06 13:30:00,
//
// The first record names the fields, each "NAME[:type[:size]]" with the types string (the
// default; size 0 or none: unlimited), integer, float and date (ISO "yyyy-mm-dd" with an
// optional " hh:mm[:ss]"). Values may be quoted ("", a doubled quote inside, line breaks
// allowed); an empty unquoted value is NULL. Text is UTF-8 (a byte-order mark is skipped).

#include <string>
#include <string_view>

namespace data {
class MemTable;
}

namespace reportrunner {

// Defines the table's fields from the header, opens it and appends every record. Throws
// core::Error (Input) "<source>, line <n>: <what is wrong>" for input that is not such a file.
void readCsvTable(std::string_view text, const std::string& source, data::MemTable& table);

// As readCsvTable on a file's contents; throws core::Error (File) when it cannot be read.
void readCsvFile(const std::string& path, data::MemTable& table);

}  // namespace reportrunner
