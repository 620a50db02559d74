#pragma once

// The file name a report of a client window is saved or mailed under: the framework's name of
// the report in its folder, with the date and the client in front of it, and optionally a
// folder per client.

#include "framework/framework_export.h"

#include "core/DateTime.h"

#include <string>

namespace framework {

struct ReportFileNameParts {
    std::string base;              // the framework's: report folder / caption + extension
    bool byContract = true;        // the client part is the contract, else the client's name
    bool folderPerClient = false;  // a folder per client (saving, not mailing)
    bool withDate = true;          // the date part in front
    core::DateTime date;           // the period's end, or today without a period
    bool clientFolder = false;     // the run names a client: the folder rule applies
    bool clientPart = false;       // ... and the client part stands in the name
    std::string clientName;
    std::string clientContract;
    // The client reports' rule: the client part's "_" stands even for an empty part (the date
    // then followed by "__"; a part of a single blank leaves both out), and every blank and
    // character no file name holds becomes "_" in the file's name.
    bool clientsRule = false;
};

// folder [/ client] / [yyyy-mm-dd_] [client_] name. The client's name and contract become one
// safe path component each. The client's folder is not made here: saving makes the file's
// folder and lists the report as not saved, with the reason, when it cannot.
FRAMEWORK_EXPORT std::string reportFileName(const ReportFileNameParts& parts);

// A text as one file or folder name of its own: no "/" or "\\", no control or reserved
// characters (each becomes "_"), no blanks or dots at either end, never "", "." or "..", at
// most 100 characters.
FRAMEWORK_EXPORT std::string safePathComponent(const std::string& text);

}  // namespace framework
