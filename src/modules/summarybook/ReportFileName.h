#pragma once

// The file name a general report is saved or mailed under: the framework's name of the report
// in its folder, with the period's end and the client in front of it, and optionally a folder
// per client.

#include "core/DateTime.h"

#include <string>

namespace summarybook {

struct ReportFileNameParts {
    std::string base;              // the framework's: report folder / caption + extension
    bool byContract = true;        // the client part is the contract, else the client's name
    bool folderPerClient = false;  // a folder per client (saving, not mailing)
    bool withDate = true;          // the date part in front
    core::DateTime date;           // the period's end, or now without a period
    bool clientFolder = false;     // the run names a client: the folder rule applies
    bool clientPart = false;       // ... and the client part stands in the name
    std::string clientName;
    std::string clientContract;
};

// folder [/ client] / [yyyy-mm-dd_] [client_] name. The client's name and contract become one
// file or folder name each, cleaned as the report window cleans its names. The client's folder
// is not made here: saving makes the file's folder and lists the report as not saved, with the
// reason, when it cannot.
std::string reportFileName(const ReportFileNameParts& parts);

}  // namespace summarybook
