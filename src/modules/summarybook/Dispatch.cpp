#include "Dispatch.h"

#include "ClientTotals.h"
#include "ParamControls.h"

#include "framework/TQMVBaseDM.h"

namespace summarybook {

namespace {

// 0 "Итог по клиентам".
TEXLBaseComReportDM* clientTotals(DispatchContext& c) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLComClientItogReportDM>(
        nullptr, c.session, c.schema, c.list, c.moduleFolder);
    const ParamControls& p = c.params;
    dm->SetUseIncomes(p.checked("chkUseIncomes"));
    dm->SetUseRealization(p.checked("chkUseRealization"));
    dm->SetUseInRemainder(p.checked("chkUseInRemainder"));
    dm->SetPlusSelectRemainder(p.checked("chkPlusSelectRemainder"));
    dm->SplitByGroups = c.groupMode && p.checked("chkWithGroupClient");
    dm->ForFirms = c.clientKind == 1;
    dm->SetOnlyTotal(p.checked("chkTotalOnly"));
    return dm;
}

std::vector<DispatchEntry> makeTable() {
    std::vector<DispatchEntry> table;
    for (int row = 0; row <= 40; ++row) table.push_back({row, nullptr});
    table[0].make = clientTotals;
    return table;
}

}  // namespace

const std::vector<DispatchEntry>& dispatchTable() {
    static const std::vector<DispatchEntry> table = makeTable();
    return table;
}

const DispatchEntry* dispatchEntry(int row) {
    const auto& table = dispatchTable();
    if (row < 0 || row >= int(table.size())) return nullptr;
    return &table[std::size_t(row)];
}

}  // namespace summarybook
