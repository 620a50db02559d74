#pragma once

#include "reportengine/reportengine_export.h"
#include "reportengine/TEXLReportBand.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace reportengine {

class TEXLReport;

// One level of the band nesting: Title with Summary, each group header with its footer,
// MasterData, DetailHeader with DetailFooter, DetailData.
struct BandLevel {
    TEXLReportBand* header = nullptr;
    TEXLReportBand* footer = nullptr;
    int headerHeight = 0;
    int footerHeight = 0;
};

struct BandsStructure {
    std::vector<BandLevel> levels;
    int lastColumn = 1;  // rightmost column of any band range
    int maxWidth = 1;    // widest band, in columns
};

// A line of a band layout declared in code, next to the report that owns it.
struct BandDecl {
    TEXLReportBandType type;
    std::string range;
    std::string fieldName = {};   // group headers: the master field that forms the group
    std::string footerBand = {};  // group headers: the footer's name, "GroupFooter1"
    bool caseInsensitiveCompare = true;
};

// The band layout of a report, kept sorted: Title, group headers from the outermost level
// inwards, MasterData, DetailHeader, DetailData, DetailFooter, group footers from the innermost
// level outwards, Summary. The list owns its bands.
//
//   bands.Define({{TEXLReportBandType::Title, "A1:G3"},
//                 {TEXLReportBandType::GroupFooter, "A8:G8"},
//                 {TEXLReportBandType::GroupHeader, "A5:G5", "CLIENT_ID", "GroupFooter1"},
//                 {TEXLReportBandType::MasterData, "A6:G6"}});
class REPORTENGINE_EXPORT TEXLReportBands {
public:
    explicit TEXLReportBands(TEXLReport* report = nullptr);
    ~TEXLReportBands();
    TEXLReportBands(const TEXLReportBands&) = delete;
    TEXLReportBands& operator=(const TEXLReportBands&) = delete;

    TEXLReport* Report() const { return report_; }

    // Makes a band of the right class for the type, in its sorted place.
    TEXLReportBand* CreateBand(TEXLReportBandType type, std::string range = {});
    // Replaces the layout; group headers name their footers, which are made first.
    void Define(std::initializer_list<BandDecl> layout);
    void Define(const std::vector<BandDecl>& layout);
    // Copies another layout band by band.
    void Assign(const TEXLReportBands& source);

    int GetCount() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    TEXLReportBand* GetItem(int index) const { return items_.at(std::size_t(index)); }
    int IndexOf(const TEXLReportBand* band) const;
    // The first band of the type whose range is not blank.
    TEXLReportBand* GetNotEmptyBand(TEXLReportBandType type) const;
    int CountBands(TEXLReportBandType type) const;
    // The first band whose display name equals the name exactly.
    TEXLReportBand* FindByDisplayName(const std::string& name) const;

    void Delete(int index);
    void Clear();

    // The nesting for the row planner (forParser false) and the template parser (true, which
    // keeps a group header without range when its footer has one).
    BandsStructure GetBandsStructure(bool forParser) const;

    // Used by the bands themselves.
    void AddBand(TEXLReportBand* band);
    void RemoveBand(TEXLReportBand* band);
    void SortBand(TEXLReportBand* band);

private:
    TEXLReport* report_;
    std::vector<TEXLReportBand*> items_;
};

}  // namespace reportengine
