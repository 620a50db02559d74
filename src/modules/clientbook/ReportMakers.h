#pragma once

// The report data modules of the catalogue rows built so far, made with the options their
// page handed over, not yet prepared.

#include "Dispatch.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "core/DateTime.h"

#include <functional>

namespace reportengine {
class TEXLBaseAmountRep;
}

namespace clientbook {

using ReportMaker = std::function<reportengine::TEXLBaseAmountRep*(DispatchContext& context,
                                                                   const ReportOptions& options)>;

// The maker of the row's module; empty while the row's module is not built (the run lists the
// report as not created).
ReportMaker reportMaker(int row);

// What every row's module is given besides its options.
struct RunSettings {
    int clientKind = 1;         // 1 firms, 0 private persons
    std::string caption;        // the title, unless the module gave itself one
    core::DateTime begin, end;  // the period
    bool useCurrentRecord = false;
};

// The common tail of every row: makes the row's module with its options, gives it the client
// kind, the title, the period and the current-record flag, and prepares it. Empty while the
// row's module is not built. A failure frees the module and passes on.
framework::ReportRef prepareRow(int row, DispatchContext& context, const ReportOptions& options,
                                const RunSettings& run);

}  // namespace clientbook
