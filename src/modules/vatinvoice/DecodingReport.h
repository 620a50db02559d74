#pragma once

// The workbook of an agent report's decoding, on the sheet "DecodeAgentReport" of the document
// workbook ZIVReportsOC: the transactions by card and service, and under them the totals per
// service from row 23 down, one row each in ascending id order.

#include "AgentReportDecoding.h"

#include "core/DateTime.h"

namespace data {
class DataSet;
}
namespace reportengine {
class TEXLReport;
}

#include <cstdint>
#include <string>

namespace vatinvoice {

// Prepares a workbook of the module's own on `sheet` of the document workbook `templateFile` over
// `rows`, in the Russian profile of the documents, printed with `printCopies` above 0.
void prepareModuleWorkbook(reportengine::TEXLReport& report, const std::string& templateFile,
                           const char* sheet, data::DataSet* rows, int printCopies);

struct DecodingHeading {
    std::string factNum;   // the invoice's number as printed
    std::string contract;  // the document's contract text
    core::DateTime start, finish;
    std::string issuerName;
    std::int64_t issuerNumber = 0;
    int mark = 0;  // the issuer's sign convention: 0 a return is "-"
    std::string userName;
};

// Builds the decoding from `templateFile` (the document workbook) and saves it as `target`
// (shown by the desktop when empty), printed first with `printCopies` above 0. Returns the file
// written.
std::string buildDecodingReport(AgentReportDecoding& decoding, const DecodingHeading& heading,
                                const std::string& templateFile, const std::string& target,
                                int printCopies);

}  // namespace vatinvoice
