/*
 * Keeps a report's bands as one owned, ordered list of raw pointers and derives the nesting levels
 * from it. A new band goes behind the bands of lower or equal type, then SortBand moves it by the
 * band's own Compare. Define and Assign both empty the list and rebuild it through CreateBand,
 * linking group headers to footers only once the footers exist. Removal works the other way round:
 * links between headers and footers are cut before a band leaves the list, and Delete frees it
 * after that. GetBandsStructure only reads the result.
 */
#include "reportengine/TEXLReportBands.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include <algorithm>

namespace reportengine {

TEXLReportBands::TEXLReportBands(TEXLReport* report) : report_(report) {}

TEXLReportBands::~TEXLReportBands() { Clear(); }

// The class must match the type, because Define, Assign, RemoveBand and GetBandsStructure downcast
// with static_cast on the strength of BandType() or the requested type alone.
TEXLReportBand* TEXLReportBands::CreateBand(TEXLReportBandType type, std::string range) {
    TEXLReportBand* band = nullptr;
    if (type == TEXLReportBandType::GroupHeader)
        band = new TEXLReportGroupHeaderBand(this);
    else if (type == TEXLReportBandType::GroupFooter)
        band = new TEXLReportGroupFooterBand(this);
    else
        band = new TEXLReportBand(this, type);
    band->SetRange(std::move(range));
    SortBand(band);  // a footer's own ordering rule applies only once it is constructed
    return band;
}

void TEXLReportBands::Define(std::initializer_list<BandDecl> layout) {
    // The explicit vector selects the other overload; passing the initializer list itself would
    // call this function again.
    Define(std::vector<BandDecl>(layout));
}

// Pointers to earlier bands dangle after this call. Pass 0 makes the bands outside groups, pass 1
// the group footers and pass 2 the group headers, each in declaration order, so a layout may list
// a header before the footer it names.
void TEXLReportBands::Define(const std::vector<BandDecl>& layout) {
    Clear();
    // Footers first, so that headers can name them.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& decl : layout) {
            const int kind = decl.type == TEXLReportBandType::GroupHeader   ? 2
                             : decl.type == TEXLReportBandType::GroupFooter ? 1
                                                                            : 0;
            if (kind != pass)
                continue;
            auto* band = CreateBand(decl.type, decl.range);
            if (kind == 2) {
                auto* header = static_cast<TEXLReportGroupHeaderBand*>(band);
                header->FieldName = decl.fieldName;
                header->CaseInsensitiveCompare = decl.caseInsensitiveCompare;
                header->SetFooterBand(decl.footerBand);
            }
        }
    }
}

void TEXLReportBands::Assign(const TEXLReportBands& source) {
    // Clearing first would destroy the very bands to be copied.
    if (&source == this)
        return;
    Clear();
    // Footer links are resolved after the loop, since a header can be copied before its footer;
    // `made` maps each original band to its copy, so no header is linked to a footer of the source
    // list.
    std::vector<std::pair<TEXLReportGroupHeaderBand*, const TEXLReportGroupFooterBand*>> links;
    std::vector<std::pair<const TEXLReportBand*, TEXLReportBand*>> made;
    for (auto* band : source.items_) {
        auto* copy = CreateBand(band->BandType(), band->Range());
        if (auto* group = dynamic_cast<const TEXLReportGroupBand*>(band))
            static_cast<TEXLReportGroupBand*>(copy)->SetGroupID(group->GroupID());
        if (auto* header = dynamic_cast<const TEXLReportGroupHeaderBand*>(band)) {
            auto* target = static_cast<TEXLReportGroupHeaderBand*>(copy);
            target->CaseInsensitiveCompare = header->CaseInsensitiveCompare;
            target->FieldName = header->FieldName;
            target->OnCalcExpression = header->OnCalcExpression;
            links.emplace_back(target, header->Footer());
        }
        made.emplace_back(band, copy);
    }
    for (auto& [header, footer] : links) {
        if (!footer)
            continue;
        for (auto& [original, copy] : made)
            if (original == footer)
                header->SetFooter(static_cast<TEXLReportGroupFooterBand*>(copy));
    }
}

int TEXLReportBands::IndexOf(const TEXLReportBand* band) const {
    const auto it = std::find(items_.begin(), items_.end(), band);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

TEXLReportBand* TEXLReportBands::GetNotEmptyBand(TEXLReportBandType type) const {
    for (auto* band : items_)
        if (band->BandType() == type && band->HasRange())
            return band;
    return nullptr;
}

int TEXLReportBands::CountBands(TEXLReportBandType type) const {
    return int(std::count_if(items_.begin(), items_.end(),
                             [type](const TEXLReportBand* b) { return b->BandType() == type; }));
}

TEXLReportBand* TEXLReportBands::FindByDisplayName(const std::string& name) const {
    for (auto* band : items_)
        if (band->GetDisplayName() == name)
            return band;
    return nullptr;
}

void TEXLReportBands::Delete(int index) {
    // An index out of range, negative ones included, throws std::out_of_range here before anything
    // changes.
    auto* band = items_.at(std::size_t(index));
    // Unlinking comes first, so that no header keeps a pointer to a freed footer.
    RemoveBand(band);
    delete band;
}

void TEXLReportBands::Clear() {
    while (!items_.empty())
        Delete(int(items_.size()) - 1);
}

void TEXLReportBands::AddBand(TEXLReportBand* band) {
    auto it = std::find_if(items_.begin(), items_.end(), [band](const TEXLReportBand* b) {
        return int(b->BandType()) > int(band->BandType());
    });
    // With no band of a higher type, `it` is the end and the band is appended.
    items_.insert(it, band);
    band->bands_ = this;
    SortBand(band);
}

void TEXLReportBands::RemoveBand(TEXLReportBand* band) {
    // Once removed, a band has no list, so a second call for it does nothing.
    if (band->bands_ != this)
        return;
    if (band->BandType() == TEXLReportBandType::GroupFooter) {
        for (auto* item : items_)
            if (item->BandType() == TEXLReportBandType::GroupHeader) {
                auto* header = static_cast<TEXLReportGroupHeaderBand*>(item);
                if (header->footer_ == band)
                    header->footer_ = nullptr;
            }
    } else if (band->BandType() == TEXLReportBandType::GroupHeader) {
        auto* header = static_cast<TEXLReportGroupHeaderBand*>(band);
        // The footer is remembered before the link is cleared, because it stays in the list and
        // may belong elsewhere without its header.
        auto* footer = header->footer_;
        header->footer_ = nullptr;
        if (footer)
            SortBand(footer);
    }
    items_.erase(std::find(items_.begin(), items_.end(), band));
    band->bands_ = nullptr;
}

// Moves one band and leaves the others in their relative order, which they are expected to have
// already. Earlier bands are checked first, for the first one that must follow this band; only if
// there is none are later bands checked, from the end.
void TEXLReportBands::SortBand(TEXLReportBand* band) {
    const int index = IndexOf(band);
    if (index < 0)
        return;
    int target = -1;
    for (int i = 0; i < index; ++i)
        if (band->Compare(*items_[std::size_t(i)]) < 0) {
            target = i;
            break;
        }
    if (target < 0)
        for (int i = int(items_.size()) - 1; i > index; --i)
            if (band->Compare(*items_[std::size_t(i)]) > 0) {
                target = i;
                break;
            }
    if (target < 0)
        return;
    // The same insertion serves both directions. In A B C D, moving D (index 3) to target 1 gives
    // A D B C, before B; moving B (index 1) to target 3 gives A C D B, after D, because the erase
    // shifted D left.
    items_.erase(items_.begin() + index);
    items_.insert(items_.begin() + target, band);
}

BandsStructure TEXLReportBands::GetBandsStructure(bool forParser) const {
    BandsStructure structure;
    const auto addLevel = [&](TEXLReportBand* header, TEXLReportBand* footer) {
        if (!header && !footer)
            return;
        // A missing side counts as height 0.
        structure.levels.push_back(
            {header, footer, header ? header->Height() : 0, footer ? footer->Height() : 0});
    };
    using Type = TEXLReportBandType;
    addLevel(GetNotEmptyBand(Type::Title), GetNotEmptyBand(Type::Summary));
    for (auto* band : items_) {
        if (band->HasRange()) {
            structure.lastColumn = std::max(structure.lastColumn, band->GetRangeRight());
            // Both edge columns count: a band over columns 2 to 4 is 3 wide, while lastColumn
            // becomes at least 4.
            structure.maxWidth =
                std::max(structure.maxWidth, band->GetRangeRight() - band->GetRangeLeft() + 1);
        }
        if (band->BandType() != Type::GroupHeader)
            continue;
        auto* header = static_cast<TEXLReportGroupHeaderBand*>(band);
        TEXLReportBand* footer =
            header->Footer() && header->Footer()->HasRange() ? header->Footer() : nullptr;
        // With a range only on the footer, the row planner gets a level with a null header, while
        // the parser still gets the header band. A group with neither range adds no level.
        TEXLReportBand* shown = header->HasRange() || (forParser && footer) ? header : nullptr;
        addLevel(shown, footer);
    }
    addLevel(GetNotEmptyBand(Type::MasterData), nullptr);
    addLevel(GetNotEmptyBand(Type::DetailHeader), GetNotEmptyBand(Type::DetailFooter));
    addLevel(GetNotEmptyBand(Type::DetailData), nullptr);
    return structure;
}

}  // namespace reportengine
