#include "ServiceColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "db/RowSet.h"
#include "db/StoredProc.h"

namespace summarybook {

void ServiceColumns::load(db::StoredProc& proc, const std::string& othersId) {
    columns_.fill({});
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r == kCount - 1) {
            columns_[r] = {othersId, textbank::text(textbank::rrstrOthers)};
            break;
        }
        columns_[r] = {rows.value(r, "ID_SERVICE").toString(),
                       rows.value(r, "NAME_SERVICE").toString()};
    }
}

void ServiceColumns::load(db::StoredProc& proc, double client, int who, core::DateTime from,
                          core::DateTime to, std::int64_t currentCards, std::int64_t goods,
                          const std::string& othersId) {
    proc.param("PID_CLIENT").value = core::Variant(client);
    proc.param("PWHO").value = core::Variant(double(who));
    proc.param("PDATEOFSTART").value = core::Variant(from);
    proc.param("PDATEOFEND").value = core::Variant(to);
    proc.param("P_CURRENT_CL_CARD").value = core::Variant(currentCards);
    proc.param("P_SEPARATE_ZQK_TRN").value = core::Variant(goods);
    load(proc, othersId);
}

std::size_t ServiceColumns::columnOf(const std::string& serviceId) const {
    for (std::size_t n = 0; n + 1 < kCount; ++n)
        if (columns_[n].id == serviceId) return n;
    return kCount - 1;
}

}  // namespace summarybook
