#pragma once

// A report built without windows from a command line: template, band layout (none: the engine
// lays the bands out from the template's cells), data from CSV
// files or from queries on the stand-in database, named values, output workbook. The program
// tess-report is this with a main; the golden tests of the engine run that program.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace reportrunner {

struct RunRequest {
    struct Band {
        std::string type, range, field, footer;
    };
    struct Link {
        std::string detail, master, masterFields, detailFields;
    };
    std::string templateFile;
    std::string sheet;
    std::string output;
    std::vector<Band> bands;
    std::vector<std::pair<std::string, std::string>> csvFiles;  // dataset name, file
    std::vector<std::pair<std::string, std::string>> queries;   // dataset name, statement
    std::string server, schema = "TESSARON5", user;
    std::string master;
    std::vector<Link> links;
    std::vector<std::pair<std::string, std::string>> values;  // dictionary: name, value
    std::string locale = "ru";
    bool totalsAsFormulas = true;
};

// Reads the arguments (an argument "@file" stands for the lines of that file, blank lines and
// lines beginning with "#" left out). Throws core::Error (Input) naming what is wrong.
RunRequest parseArguments(const std::vector<std::string>& arguments);

// Builds the report and answers the file written. The database password comes from
// `password` (the program reads it from TESS_DB_PASSWORD, never from the command line).
// Throws what the engine or the data sources throw.
std::string runReport(const RunRequest& request, const std::string& password = {});

extern const char* const kUsage;

}  // namespace reportrunner
