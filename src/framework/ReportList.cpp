/*
 * Builds report entries from the module's records and keeps them in a list that owns them.
 */
#include "framework/ReportList.h"

#include "core/Error.h"

namespace framework {

TReportItem::TReportItem(const TReportRec& rec) {
    // Checked before the copies below, because a std::string cannot be built from a null pointer.
    if (!rec.RGuid) throw core::InternalError("TReportItem.Create", "s.RGuid = nil");
    if (!rec.RName) throw core::InternalError("TReportItem.Create", "s.RName = nil");
    if (!rec.RDesc) throw core::InternalError("TReportItem.Create", "s.RDesc = nil");
    RGuid = rec.RGuid;
    RName = rec.RName;
    RDesc = rec.RDesc;
}

int TReportList::Add(std::unique_ptr<TReportItem> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
}

void TReportList::Assign(const TReportList& source) {
    // Clearing first would destroy the source's items on self-assignment; otherwise each item is
    // copied and the list's owner stays as it was.
    if (&source == this) return;
    items_.clear();
    for (const auto& item : source.items_) items_.push_back(std::make_unique<TReportItem>(*item));
}

}  // namespace framework
