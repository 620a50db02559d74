#pragma once

#include "pages/Report.h"
#include "pages/pages_export.h"

#include <string>
#include <vector>

namespace core {
struct FormatSettings;
}
namespace data {
class DataSet;
}

namespace pages {

// One element of a band; its rectangle is relative to the band's top left corner.
struct BandElement {
    enum class Kind {
        Label,     // `text` as it stands
        Field,     // the display text of the data set's field `text`
        Total,     // the sum (or count) of the numeric field `text` over the band's scope
        Count,     // the number of detail records in the band's scope
        PageInfo,  // `text` with "{page}" and "{pages}" replaced by the page number and count
        Line,      // from the rectangle's top left to its bottom right corner
        Frame,
        Fill,
        Picture,   // `picture` bytes (PNG or JPEG)
    };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    // For Total: a number format ("#,##0.00"); empty gives the plain number.
    std::string format;
    FontSpec font;
    std::uint32_t background = kNoColor;
    Alignment alignment = Alignment::Left;
    std::uint32_t color = kBlack;  // lines, frames, fills
    std::int32_t lineWidth = 2;
    std::string picture;
};

struct Band {
    std::int32_t height = 0;  // a band of height 0 is not printed
    std::vector<BandElement> elements;
};

// A group: a new group starts when the display text of `field` changes from one record to the
// next. Groups are listed outermost first.
struct BandGroup {
    std::string field;
    Band header;
    Band footer;
};

struct BandLayout {
    Band pageHeader;    // top of every page
    Band title;         // first page, below the page header
    Band columnHeader;  // every page, below the page header (and title)
    std::vector<BandGroup> groups;
    Band detail;        // once per record
    Band summary;       // after the last record; totals over the whole report
    Band pageFooter;    // bottom of every page
};

// A banded report over a data set: preparing it walks the data set from its first record and
// lays the bands out on pages of the report's paper, starting a new page when a band does not
// fit above the page footer. Totals in a group footer cover that group, in the summary the
// whole report. Texts of PageInfo elements are filled once the page count is known.
//
//   pages::BandedReport r(clients);
//   r.layout.detail = {40, {{.kind = pages::BandElement::Kind::Field,
//                            .rect = {0, 0, 600, 40}, .text = "NAME"}}};
//   r.prepare();
//   r.printer()->pageCount();
class PAGES_EXPORT BandedReport : public Report {
public:
    // The data set is not owned; it must be open when the report is prepared.
    explicit BandedReport(data::DataSet& dataSet);

    BandLayout layout;
    Paper paper;
    FontSpec font;
    // Number formats of totals; system() unless set.
    const core::FormatSettings* formatSettings = nullptr;

    void prepare() override;
    bool hasDataSet() const override { return true; }
    void print(QPrinter& printer, const PrintSettings& settings) override;

private:
    data::DataSet& dataSet_;
};

}  // namespace pages
