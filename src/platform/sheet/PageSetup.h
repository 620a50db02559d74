#pragma once

#include "sheet/sheet_export.h"

#include <string>

namespace sheet {

enum class Orientation { Default, Portrait, Landscape };

// Page margins in inches, as the package stores them.
struct SHEET_EXPORT PageMargins {
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
    bool operator==(const PageMargins&) const = default;
};

// How a sheet is printed. The print area and the title rows and columns are stored by the
// package as the defined names _xlnm.Print_Area and _xlnm.Print_Titles of the sheet.
struct SHEET_EXPORT PageSetup {
    Orientation orientation = Orientation::Default;
    int paperSize = 0;        // package paper code (9 is A4); 0: not stored
    int scale = 100;          // percent, used when fitToPage is off
    bool fitToPage = false;
    int fitToWidth = 1;       // pages; 0 means "as many as needed"
    int fitToHeight = 1;
    PageMargins margins;
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool printGridLines = false;
    std::string printArea;    // "A1:H40", or several areas "A1:H40,J1:M40"; empty: the used range
    int titleFirstRow = 0;    // rows repeated at the top of each page; 0: none
    int titleLastRow = 0;
    int titleFirstColumn = 0; // columns repeated at the left; 0: none
    int titleLastColumn = 0;
    bool operator==(const PageSetup&) const = default;
};

// Header and footer texts with the package's codes ("&L", "&C", "&R", "&P", "&N" ...).
struct SHEET_EXPORT HeaderFooter {
    std::string oddHeader, oddFooter, evenHeader, evenFooter, firstHeader, firstFooter;
    bool differentOddEven = false;
    bool differentFirst = false;
    bool alignWithMargins = true;  // false: placed at the paper's edges, not the page margins
    bool scaleWithDoc = true;      // false: printed at its own size when the sheet is scaled
    bool operator==(const HeaderFooter&) const = default;
};

}  // namespace sheet
