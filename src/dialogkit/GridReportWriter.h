#pragma once

#include <ostream>
#include <string>

namespace data {
class DataSet;
}

namespace dialogkit {

// What a grid report writes besides the rows: the headings and the words of the time line.
struct GridReportTexts {
    std::string title;
    std::string masterCaption;
    std::string detailCaption;
    std::string timeWord;     // "время"
    std::string dateWord;     // "дата"
    std::string currentTime;  // as the system shows the time of writing
    std::string currentDate;
};

// Writes the rows of `master`, and under each the rows of `detail` (null: none) from its first
// row, as an HTML page or as tab-separated text; lines end with CR LF. The columns are the
// visible fields except the mark field RCHECK; with `onlyMarked` only the master rows marked
// "+" are written. The datasets are walked with their cursors; the caller keeps their positions.
// In HTML every text is escaped (&, <, >, " and '); the text lines lose their line breaks.
void writeHtmlReport(std::ostream& out, data::DataSet& master, data::DataSet* detail,
                     const GridReportTexts& texts, bool onlyMarked);
void writeTextReport(std::ostream& out, data::DataSet& master, data::DataSet* detail,
                     const GridReportTexts& texts, bool onlyMarked);
// The same rows as a workbook (.xlsx) at `path`, one row a line of the text form: numbers and
// dates stay numbers and dates. Throws core::Error when the file cannot be written.
void writeWorkbookReport(const std::string& path, data::DataSet& master, data::DataSet* detail,
                         const GridReportTexts& texts, bool onlyMarked);

}  // namespace dialogkit
