#pragma once

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/PageSetup.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sheet {
class Workbook;
}

namespace templates {

// One template sheet as its reviewable text source describes it:
//
//   sheet Transactions                         the sheet's name (first line)
//   style money numfmt="#,##0.00" border=thin  a named format: font="Arial" size=10 bold
//                                              italic color=FF0000 fill=D9D9D9
//                                              border=thin|medium|thick halign=left|center|right
//                                              valign=top|center|bottom wrap
//   column B 30                                column width (characters); 0 hides
//   row 1 24                                   row height (points); 0 hides
//   merge A1:F1
//   page A4 portrait fit-width margins=0.4     how the sheet prints: paper A4, A3 or Letter,
//                                              portrait or landscape, fit-width (one page
//                                              wide, as many down as needed) or fit-page (one
//                                              page), the left and right margins in inches
//   band GroupHeader1 A5:F5 CLIENT_ID          a band of the report's layout: its name (Title,
//                                              GroupHeaderN with the field that forms the
//                                              group, MasterData, DetailHeader, DetailData,
//                                              DetailFooter, GroupFooterN, Summary) and range;
//                                              written into the workbook as the sheet's name
//                                              "Band.<name>[.<field>]", which the engine reads
//                                              when the report's code declares no bands
//   A1 title = #Title                          a cell: style (optional) and text after "= "
//   A5:F5 text                                 a style for a range of cells, no values
//   # a comment line; blank lines are ignored
//
// A cell text is stored as the spreadsheet would keep it when typed: "=SUM(B2:B4)" a formula
// (English), "12.5" a number, a text with a leading apostrophe or any text holding the field
// sign "#" stays text (report mark-up is never a formula).
struct TemplateSheetSource {
    struct Cell {
        sheet::Range range;
        std::string style;
        bool hasValue = false;
        std::string text;
        int line = 0;
    };
    std::string path;
    std::string sheetName;
    std::map<std::string, sheet::CellFormat> styles;
    std::vector<Cell> cells;
    std::vector<sheet::Range> merges;
    std::map<int, double> columnWidths;
    std::map<int, double> rowHeights;
    std::optional<sheet::PageSetup> page;
    std::vector<std::pair<std::string, std::string>> bands;  // display name, range as written
    std::map<std::string, std::string> bandFields;           // group header -> its field
};

// Throws core::Error (Format) "<file>:<line>: <what is wrong>".
TemplateSheetSource readTemplateSource(const std::string& path);
// Adds the sheet to the workbook with its cells, formats, merges and sizes.
void addTemplateSheet(sheet::Workbook& book, const TemplateSheetSource& source);
// Builds a workbook from sheet sources, in their order, and saves it.
void buildTemplateWorkbook(const std::string& output, const std::vector<std::string>& sources);

}  // namespace templates
