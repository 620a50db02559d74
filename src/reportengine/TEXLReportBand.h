#pragma once

#include "reportengine/reportengine_export.h"

#include <functional>
#include <string>
#include <vector>

namespace reportengine {

class TEXLReportBands;
class TEXLReportGroupFooterBand;

// Kinds of bands, in the order in which the band list keeps them.
enum class TEXLReportBandType {
    Title = 0,         // once at the start
    GroupHeader = 1,   // at the start of each group of its level
    MasterData = 2,    // once per master record
    DetailHeader = 3,  // before the detail records of a master record
    DetailData = 4,    // once per detail record
    DetailFooter = 5,  // after the detail records of a master record
    GroupFooter = 6,   // at the end of each group of its level
    Summary = 7,       // once at the end
};

REPORTENGINE_EXPORT const char* bandTypeName(TEXLReportBandType type);

// A named rectangular range of the template sheet that is output as a unit. A band belongs to
// at most one band list, which owns it; destroying a band takes it out of its list.
class REPORTENGINE_EXPORT TEXLReportBand {
public:
    TEXLReportBand(const TEXLReportBand&) = delete;
    TEXLReportBand& operator=(const TEXLReportBand&) = delete;
    virtual ~TEXLReportBand();

    TEXLReportBandType BandType() const { return type_; }
    // The template range in A1 notation ("A6:G6"); stored as given, checked when the report
    // is built.
    const std::string& Range() const { return range_; }
    void SetRange(std::string range) { range_ = std::move(range); }
    bool HasRange() const;

    // Rows and columns of the range's first and last cell; 0 when the range is empty.
    int GetRangeTop() const;
    int GetRangeBottom() const;
    int GetRangeLeft() const;
    int GetRangeRight() const;
    // Row count of the range, 0 when it is empty.
    int Height() const;

    TEXLReportBands* Bands() const { return bands_; }
    int GetIndex() const;
    // Moves the band into another list (or out of any, with nullptr).
    void SetBands(TEXLReportBands* bands);

    // -1 when this band comes before the other in the band list, 1 after, 0 when neither.
    virtual int Compare(const TEXLReportBand& other) const;
    // "Title", "GroupHeader2", "GroupFooter2 - GH2": the name under which reports find bands.
    virtual std::string GetDisplayName() const;

protected:
    TEXLReportBand(TEXLReportBands* bands, TEXLReportBandType type);

private:
    friend class TEXLReportBands;
    TEXLReportBands* bands_ = nullptr;
    TEXLReportBandType type_;
    std::string range_;
};

// Group header and footer bands carry the number of their group level.
class REPORTENGINE_EXPORT TEXLReportGroupBand : public TEXLReportBand {
public:
    int GroupID() const { return groupId_; }
    void SetGroupID(int id);
    int Compare(const TEXLReportBand& other) const override;
    std::string GetDisplayName() const override;

protected:
    TEXLReportGroupBand(TEXLReportBands* bands, TEXLReportBandType type);

private:
    int groupId_ = 0;
};

class REPORTENGINE_EXPORT TEXLReportGroupHeaderBand : public TEXLReportGroupBand {
public:
    ~TEXLReportGroupHeaderBand() override;

    // Computes the group value when FieldName is empty.
    using CalcExpression = std::function<void(TEXLReportBand& sender, std::string& groupValue)>;

    bool CaseInsensitiveCompare = true;
    // Master dataset field whose text is the group value.
    std::string FieldName;
    CalcExpression OnCalcExpression;

    TEXLReportGroupFooterBand* Footer() const { return footer_; }
    // Links the footer (nullptr unlinks); a footer of another band list throws
    // "Assigned footer band has different Bands property value".
    void SetFooter(TEXLReportGroupFooterBand* footer);
    // The footer by display name ("GroupFooter1"); empty without footer.
    std::string FooterBand() const;
    // Finds the footer by display name ignoring case; an unknown name throws as SetFooter.
    void SetFooterBand(const std::string& name);

private:
    friend class TEXLReportBands;
    explicit TEXLReportGroupHeaderBand(TEXLReportBands* bands);
    TEXLReportGroupFooterBand* footer_ = nullptr;
};

class REPORTENGINE_EXPORT TEXLReportGroupFooterBand : public TEXLReportGroupBand {
public:
    ~TEXLReportGroupFooterBand() override;
    int Compare(const TEXLReportBand& other) const override;
    std::string GetDisplayName() const override;
    // Headers that use this footer, in band-list order.
    std::vector<TEXLReportGroupHeaderBand*> Headers() const;

private:
    friend class TEXLReportBands;
    explicit TEXLReportGroupFooterBand(TEXLReportBands* bands);
};

}  // namespace reportengine
