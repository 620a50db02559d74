#pragma once

#include "reportengine/TEXLReport.h"

#include "framework/TDecoratedMainBaseForm_1.h"

namespace reportengine {

// The engine as a report window outputs it (TDecoratedMainBaseForm_1::ProceedEXLReport):
//
//   ProceedEXLReport(item, reportengine::OutputOf(*EXLRptExtra), t(rrstrTotal));
inline framework::EXLReportOutput OutputOf(TEXLReport& report) {
    return {report.PrintOnBuild, report.PrintCopies, report.PrinterName,
            report.CloseTemplateUnsaved, [&report](const std::string& file) { report.Show(file); }};
}

}  // namespace reportengine
