#pragma once

// The helpers of the dispatch table's makers.

#include "Dispatch.h"

#include "framework/TQMVBaseDM.h"

namespace summarybook {

// The row's report data module on the window's session, schema, clients and module folder.
template <class Report>
Report* create(DispatchContext& c) {
    return framework::TQMVBaseDM::Create<Report>(nullptr, c.session, c.schema, c.list,
                                                 c.moduleFolder);
}

// A row whose report takes no options.
template <class Report>
TEXLBaseComReportDM* withoutOptions(DispatchContext& c) {
    return create<Report>(c);
}

}  // namespace summarybook
