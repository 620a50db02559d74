/*
 * Keeps report bands in step with the band list they belong to: joining, leaving, ordering and
 * naming. Constructors, destructors and SetBands work through AddBand and RemoveBand, while a
 * changed group number or footer link calls SortBand, because Compare depends on both. The link
 * between group header and footer is stored in the header alone. A footer finds its headers by
 * scanning the shared list, so its place and display name follow from links held elsewhere.
 */
#include "reportengine/TEXLReportBand.h"

#include "core/TextUtils.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLReportBands.h"

#include <algorithm>

namespace reportengine {

namespace {

const char* const kFooterError = "Assigned footer band has different Bands property value";

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Gives 0 for a footer without headers, which Compare takes as unused.
int largestHeaderId(const TEXLReportGroupFooterBand& footer) {
    int id = 0;
    for (auto* header : footer.Headers())
        id = std::max(id, header->GroupID());
    return id;
}

}  // namespace

// The table is indexed by the enum value, so both must keep the same order. SetFooterBand also
// matches names built from it.
const char* bandTypeName(TEXLReportBandType type) {
    static const char* const names[] = {"Title",      "GroupHeader", "MasterData",
                                        "DetailHeader", "DetailData", "DetailFooter",
                                        "GroupFooter", "Summary"};
    return names[int(type)];
}

// Virtual calls made while this constructor runs do not reach derived classes. Group bands
// therefore pass nullptr here and join once their number is set.
TEXLReportBand::TEXLReportBand(TEXLReportBands* bands, TEXLReportBandType type) : type_(type) {
    if (bands)
        bands->AddBand(this);
}

TEXLReportBand::~TEXLReportBand() {
    if (bands_)
        bands_->RemoveBand(this);
}

// A range of blanks alone counts as empty.
bool TEXLReportBand::HasRange() const {
    return !core::trim(range_).empty();
}

int TEXLReportBand::GetRangeTop() const {
    return HasRange() ? EXLReportGetRangeRow(EXLReportGetRangeFirst(core::trim(range_))) : 0;
}

int TEXLReportBand::GetRangeBottom() const {
    return HasRange() ? EXLReportGetRangeRow(EXLReportGetRangeLast(core::trim(range_))) : 0;
}

int TEXLReportBand::GetRangeLeft() const {
    return HasRange() ? EXLReportGetRangeColumn(EXLReportGetRangeFirst(core::trim(range_))) : 0;
}

int TEXLReportBand::GetRangeRight() const {
    return HasRange() ? EXLReportGetRangeColumn(EXLReportGetRangeLast(core::trim(range_))) : 0;
}

// Both end rows count: "A6:G8" gives 8 - 6 + 1 = 3.
int TEXLReportBand::Height() const {
    return HasRange() ? GetRangeBottom() - GetRangeTop() + 1 : 0;
}

int TEXLReportBand::GetIndex() const { return bands_ ? bands_->IndexOf(this) : -1; }

// The old list is left before the new one is joined, as a band has one list at most. Naming the
// current list changes nothing.
void TEXLReportBand::SetBands(TEXLReportBands* bands) {
    if (bands == bands_)
        return;
    if (bands_)
        bands_->RemoveBand(this);
    if (bands)
        bands->AddBand(this);
}

// The enum order is the list order; two bands of equal type give 0.
int TEXLReportBand::Compare(const TEXLReportBand& other) const {
    return sign(int(type_) - int(other.type_));
}

std::string TEXLReportBand::GetDisplayName() const { return bandTypeName(type_); }

TEXLReportGroupBand::TEXLReportGroupBand(TEXLReportBands* bands, TEXLReportBandType type)
    : TEXLReportBand(nullptr, type) {
    if (!bands)
        return;
    // A new group band numbers its level after the bands of its kind already there.
    int largest = 0;
    for (int i = 0; i < bands->GetCount(); ++i) {
        auto* band = bands->GetItem(i);
        // The type test is also what makes the cast valid. With headers 1 and 3 present, a new
        // header gets 4.
        if (band->BandType() == type)
            largest = std::max(largest, static_cast<TEXLReportGroupBand*>(band)->GroupID());
    }
    groupId_ = largest + 1;
    bands->AddBand(this);
}

// The number is a sort key, so a listed band has to be placed again.
void TEXLReportGroupBand::SetGroupID(int id) {
    groupId_ = id;
    if (Bands())
        Bands()->SortBand(this);
}

int TEXLReportGroupBand::Compare(const TEXLReportBand& other) const {
    if (other.BandType() == BandType())
        return sign(groupId_ - static_cast<const TEXLReportGroupBand&>(other).groupId_);
    return TEXLReportBand::Compare(other);
}

std::string TEXLReportGroupBand::GetDisplayName() const {
    return TEXLReportBand::GetDisplayName() + std::to_string(groupId_);
}

TEXLReportGroupHeaderBand::TEXLReportGroupHeaderBand(TEXLReportBands* bands)
    : TEXLReportGroupBand(bands, TEXLReportBandType::GroupHeader) {}

// Leaving the list while the links are still readable.
TEXLReportGroupHeaderBand::~TEXLReportGroupHeaderBand() {
    if (Bands())
        Bands()->RemoveBand(this);
}

// A missing or different list throws before anything is changed, even when unlinking.
void TEXLReportGroupHeaderBand::SetFooter(TEXLReportGroupFooterBand* footer) {
    if (!Bands() || (footer && footer->Bands() != Bands()))
        throw EEXLReportError(kFooterError);
    auto* old = footer_;
    footer_ = footer;
    // The link is already replaced here, because sorting reads it through Headers(). The old
    // footer may have lost its last header and then belongs behind the used ones.
    if (old)
        Bands()->SortBand(old);
    if (footer)
        Bands()->SortBand(footer);
}

std::string TEXLReportGroupHeaderBand::FooterBand() const {
    if (!footer_)
        return {};
    const std::string name = footer_->GetDisplayName();
    // Drops the list of headers, so "GroupFooter1 - GH2" gives "GroupFooter1".
    return name.substr(0, name.find(" - GH"));
}

// Without a list the call is ignored, where SetFooter would throw. A blank name unlinks the
// footer.
void TEXLReportGroupHeaderBand::SetFooterBand(const std::string& name) {
    if (!Bands())
        return;
    const std::string wanted = core::trim(name);
    if (wanted.empty()) {
        SetFooter(nullptr);
        return;
    }
    for (int i = 0; i < Bands()->GetCount(); ++i) {
        auto* band = Bands()->GetItem(i);
        if (band->BandType() != TEXLReportBandType::GroupFooter)
            continue;
        const std::string display = band->GetDisplayName();
        if (core::sameText(display.substr(0, display.find(" - GH")), wanted)) {
            SetFooter(static_cast<TEXLReportGroupFooterBand*>(band));
            return;
        }
    }
    throw EEXLReportError(kFooterError);
}

TEXLReportGroupFooterBand::TEXLReportGroupFooterBand(TEXLReportBands* bands)
    : TEXLReportGroupBand(bands, TEXLReportBandType::GroupFooter) {}

// Leaves here because in the base destructor virtual calls would no longer reach the footer's
// Compare and GetDisplayName.
TEXLReportGroupFooterBand::~TEXLReportGroupFooterBand() {
    if (Bands())
        Bands()->RemoveBand(this);
}

std::vector<TEXLReportGroupHeaderBand*> TEXLReportGroupFooterBand::Headers() const {
    std::vector<TEXLReportGroupHeaderBand*> headers;
    if (!Bands())
        return headers;
    for (int i = 0; i < Bands()->GetCount(); ++i) {
        auto* band = Bands()->GetItem(i);
        if (band->BandType() == TEXLReportBandType::GroupHeader &&
            static_cast<TEXLReportGroupHeaderBand*>(band)->Footer() == this)
            headers.push_back(static_cast<TEXLReportGroupHeaderBand*>(band));
    }
    return headers;
}

int TEXLReportGroupFooterBand::Compare(const TEXLReportBand& other) const {
    if (other.BandType() != TEXLReportBandType::GroupFooter)
        return TEXLReportBand::Compare(other);
    // Footers used by a header come first, inner levels first; then by their own number.
    const auto& footer = static_cast<const TEXLReportGroupFooterBand&>(other);
    // A footer shared by headers 1 and 3 counts as level 3 and precedes one used by header 2
    // alone. Unused footers give 0 and go last.
    const int mine = largestHeaderId(*this);
    const int theirs = largestHeaderId(footer);
    if ((mine > 0) != (theirs > 0))
        return mine > 0 ? -1 : 1;
    if (mine != theirs)
        return mine > theirs ? -1 : 1;
    return sign(GroupID() - footer.GroupID());
}

// Headers 1 and 2 on footer 1 give "GroupFooter1 - GH1, 2", so the name changes with the links.
std::string TEXLReportGroupFooterBand::GetDisplayName() const {
    std::string name = TEXLReportGroupBand::GetDisplayName();
    const auto headers = Headers();
    for (std::size_t i = 0; i < headers.size(); ++i)
        name += (i == 0 ? " - GH" : ", ") + std::to_string(headers[i]->GroupID());
    return name;
}

}  // namespace reportengine
