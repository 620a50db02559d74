#pragma once

// The report data modules of the catalogue rows built so far, made with the options their
// page handed over, not yet prepared.

#include "Dispatch.h"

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

}  // namespace clientbook
