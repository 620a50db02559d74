// The band, row, column, value and format operations of TEXLBaseReportDM.

#include "reportengine/TEXLBaseReportDM.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace reportengine {

namespace fs = std::filesystem;

// The match is exact, case included, and the first band wins if two share a display name. A
// missing band gives nullptr, which SetBandRange, DeleteBand and DeleteGroup turn into an
// InternalError.
TEXLReportBand* TEXLBaseReportDM::FindBand(const std::string& name) const {
    TEXLReportBands& bands = EXLReport()->Bands();
    for (int i = 0; i < bands.GetCount(); ++i)
        if (bands.GetItem(i)->GetDisplayName() == name) return bands.GetItem(i);
    return nullptr;
}

// n counts from 1 among the bands of the type: with two Title bands, n = 2 gives the second, while
// n = 0 or n = 3 gives nullptr. The type test stands before ++found so that bands of other types
// are not counted.
TEXLReportBand* TEXLBaseReportDM::GetBandByType(TEXLReportBandType type, int n) const {
    TEXLReportBands& bands = EXLReport()->Bands();
    int found = 0;
    for (int i = 0; i < bands.GetCount(); ++i)
        if (bands.GetItem(i)->BandType() == type && ++found == n) return bands.GetItem(i);
    return nullptr;
}

void TEXLBaseReportDM::SetBandRange(const std::string& bandName, const std::string& range) {
    TEXLReportBand* band = FindBand(bandName);
    if (!band)
        throw core::InternalError("TEXLBaseReportDM.SetBandRange",
                                  "\"" + bandName + "\" band is not found");
    band->SetRange(range);
}

void TEXLBaseReportDM::DeleteBand(const std::string& name) {
    TEXLReportBand* band = FindBand(name);
    if (!band)
        throw core::InternalError("TEXLBaseReportDM.DeleteBand",
                                  "\"" + name + "\" band is not found\r\n");
    EXLReport()->Bands().Delete(band->GetIndex());
}

void TEXLBaseReportDM::DeleteGroup(const std::string& headerName) {
    TEXLReportBand* band = FindBand(headerName);
    if (!band)
        throw core::InternalError("TEXLBaseReportDM.DeleteGroup",
                                  "\"" + headerName + "\" is not exists");
    auto* header = dynamic_cast<TEXLReportGroupHeaderBand*>(band);
    if (!header)
        throw core::InternalError("TEXLBaseReportDM.DeleteGroup",
                                  "\"" + headerName + "\" is not a group header");
    // The footer is fetched while the header still stands in the list, since the header must not
    // be used once it is deleted.
    TEXLReportGroupFooterBand* footer = header->Footer();
    TEXLReportBands& bands = EXLReport()->Bands();
    bands.Delete(header->GetIndex());
    // The footer's index is asked for only now: taking the header out can move the bands behind
    // it, and an index read earlier would then point at another band.
    if (footer) bands.Delete(footer->GetIndex());
}

// Footer 2 of header 1 is named "GroupFooter2 - GH1".
std::string TEXLBaseReportDM::GetGroupFooterNameOf(int footer, int header) {
    return "GroupFooter" + std::to_string(footer) + " - GH" + std::to_string(header);
}

void TEXLBaseReportDM::DeleteRow(int row) {
    const std::string cell = "A" + std::to_string(row);
    DeleteEntireRow(reportSheet("DeleteRow"), cell);
    // Before the build the same row also goes from the template, if one is open, so that a row
    // number means the same on both sheets. Afterwards only the report sheet changes.
    if (!IsBuilt() && EXLReport()->TemplateSheet())
        DeleteEntireRow(*EXLReport()->TemplateSheet(), cell);
}

void TEXLBaseReportDM::DeleteColumn(const std::string& column) {
    // The helper takes a cell address and works on its whole column, so the row only completes the
    // address: "C" becomes "C1".
    const std::string cell = column + "1";
    DeleteEntireColumn(reportSheet("DeleteColumn"), cell);
    if (!IsBuilt() && EXLReport()->TemplateSheet())
        DeleteEntireColumn(*EXLReport()->TemplateSheet(), cell);
}

void TEXLBaseReportDM::AutoFitColumn(const std::string& column) {
    AutoFitEntireColumn(reportSheet("AutoFitColumn"), column + "1");
}

// Only rows of the Summary band can be located, and only once the report is built. A null band
// throws, whereas a call made too early or for another band type shows a message and returns -1,
// so callers must test for -1 before making a cell address of the result.
int TEXLBaseReportDM::GetRowInReport(int templateRow, const TEXLReportBand* band) {
    if (!band) throw core::InternalError("TEXLBaseReportDM.GetRowInReport", "ABand = nil");
    if (!IsBuilt()) {
        core::showMessage(
            "TEXLBaseReportDM.GetRowInReport: RowInReport definition after creation "
            "of report - OnAfterBuild",
            {}, core::MessageKind::Plain);
        return -1;
    }
    if (band->BandType() != TEXLReportBandType::Summary) {
        core::showMessage(
            "TEXLBaseReportDM.GetRowInReport: Implementation while only for "
            "BandType = xlrbtSummary",
            {}, core::MessageKind::Plain);
        return -1;
    }
    // Counts back from the end of the report, on the rule that the band's last template row lands
    // on the last report row. With 120 report rows and a band ending at template row 8, template
    // row 7 gives 120 + 7 - 8 = 119.
    return ReportRowCount() + templateRow - band->GetRangeBottom();
}

// For "B2:C3" and the values 1, 2, 3, downFirst fills B2, B3, C2, and otherwise B2, C2, B3 are
// filled. Cells beyond the last value keep what they hold.
void TEXLBaseReportDM::SetCellValuesOf(TEXLReport& report, const std::string& range, bool downFirst,
                                       const std::vector<core::Variant>& values) {
    int row = GetRangeFirstRow(range);
    int column = GetRangeFirstColumnIndex(range);
    // row and column move with each step, so the start is kept apart for the return to the first
    // row or column.
    const int firstRow = row, firstColumn = column;
    const int lastRow = GetRangeLastRow(range), lastColumn = GetRangeLastColumnIndex(range);
    // Either sheet may be absent, and the value then goes only to the other. row and column are
    // captured by reference, so the address follows the steps made in the loop below.
    auto write = [&](const core::Variant& value) {
        const std::string cell = EXLReportGetRange(row, column);
        if (report.TemplateSheet()) SetRangeValueLines(*report.TemplateSheet(), cell, {value});
        if (report.ReportSheet()) SetRangeValueLines(*report.ReportSheet(), cell, {value});
    };
    for (const core::Variant& value : values) {
        write(value);
        const bool more = downFirst
                              ? StepCellColumnMajor(column, row, firstRow, lastRow, lastColumn)
                              : StepCellRowMajor(column, row, firstColumn, lastRow, lastColumn);
        // The range is full: values still left over are dropped.
        if (!more) break;
    }
}

void TEXLBaseReportDM::SetCellValues(const std::string& range, bool downFirst,
                                     const std::vector<core::Variant>& values) {
    SetCellValuesOf(*EXLReport(), range, downFirst, values);
}

void TEXLBaseReportDM::SetNumberFormat(const std::string& range1, const std::string& range2,
                                       int kind) {
    try {
        // Ranges may be lists ("A1;C1"); the engine's list separator stands between them.
        auto parts = [](const std::string& text) {
            std::vector<sheet::Range> ranges;
            std::size_t start = 0;
            // For the last part end is the text's size, so start moves past it and the loop ends.
            // Blank parts are skipped: "A1;;C1" gives two ranges.
            while (start <= text.size()) {
                std::size_t end = text.find_first_of(";,", start);
                if (end == std::string::npos) end = text.size();
                const std::string part = core::trim(text.substr(start, end - start));
                if (!part.empty()) ranges.push_back(sheet::Range::parse(part));
                start = end + 1;
            }
            return ranges;
        };
        // Both texts are parsed before a sheet is touched, so one bad address in a list leaves all
        // the ranges unformatted.
        std::vector<sheet::Range> ranges = parts(range1);
        if (!range2.empty()) {
            // Range1 to Range2: the rectangle spanning both.
            const std::vector<sheet::Range> second = parts(range2);
            // The two corners may come in either order: "A5" and "C2" give A2:C5. When either side
            // is a list there is no single rectangle to span, so the ranges are formatted one by
            // one.
            if (ranges.size() == 1 && second.size() == 1) {
                sheet::Range& r = ranges.front();
                const sheet::Range& s = second.front();
                r = {std::min(r.firstRow, s.firstRow), std::min(r.firstColumn, s.firstColumn),
                     std::max(r.lastRow, s.lastRow), std::max(r.lastColumn, s.lastColumn)};
            } else {
                ranges.insert(ranges.end(), second.begin(), second.end());
            }
        }
        // A kind outside 1 to 3 keeps General, which also serves to take an earlier number format
        // off the cells.
        std::string code = "General";
        if (kind == 1)
            code = GetAmountFormat();
        else if (kind == 2)
            code = GetCurrencyFormat();
        else if (kind == 3)
            code = GetCostFormat();
        // From a format handler the address is a report row: the template's cell there is no
        // cell of the report, and the template is being copied from on another thread.
        sheet::Worksheet* templ =
            TEXLReport::FormattingCell() ? nullptr : EXLReport()->TemplateSheet();
        for (sheet::Worksheet* sheet : {templ, EXLReport()->ReportSheet()}) {
            if (!sheet) continue;
            for (const sheet::Range& r : ranges) sheet->setNumberFormat(r, code);
        }
    } catch (const std::exception&) {
        // A number format is decoration: a bad range or no running build changes nothing.
    }
}

namespace {
// The workbook stores format codes in their invariant form, whatever the user's separators.
std::string numberFormatWith(int digits) {
    // Three digits give "#,##0.000". A negative count is raised to 0 first, because converted to
    // size_t it would ask for an enormous string.
    return "#,##0." + std::string(std::size_t(std::max(digits, 0)), '0');
}
}  // namespace

std::string TEXLBaseReportDM::GetAmountFormat() const {
    return numberFormatWith(AmountDigits);
}
std::string TEXLBaseReportDM::GetCurrencyFormat() const {
    return numberFormatWith(CurrencyDigits);
}
std::string TEXLBaseReportDM::GetCostFormat() const {
    return numberFormatWith(CostDigits);
}

// Works on the template file itself, not on a workbook of a running build. A name that is no
// regular file is passed over without a message, while a sheet that is not found is reported.
void TEXLBaseReportDM::SetTemplateCellsFormat(const std::string& fileName,
                                              const std::string& sheetName,
                                              const std::string& cell1, const std::string& cell2,
                                              const std::string& numberFormat) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) return;
    const fs::perms perms = fs::status(fileName, ec).permissions();
    // Puts the old permissions back on each way out, including an exception from opening, parsing
    // or saving. It must exist before the permissions are changed, and it holds fileName by
    // reference, so it cannot outlive the call.
    struct Restore {
        const std::string& file;
        fs::perms perms;
        ~Restore() {
            std::error_code ignored;
            fs::permissions(file, perms, ignored);
        }
    } restore{fileName, perms};
    // Adds the owner's write permission so that a template kept read-only can be saved over.
    fs::permissions(fileName, perms | fs::perms::owner_write, ec);

    sheet::Workbook book = sheet::Workbook::open(fileName);
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (!core::sameText(book.sheet(i).name(), sheetName)) continue;
        sheet::Range range = sheet::Range::parse(cell1);
        if (!cell2.empty()) {
            // cell2 gives only the bottom right corner: "B2" and "D9" make B2:D9. Unlike in
            // SetNumberFormat the corners are not put in order, so cell1 must be the upper left
            // one.
            const sheet::Range second = sheet::Range::parse(cell2);
            range.lastRow = second.lastRow;
            range.lastColumn = second.lastColumn;
        }
        book.sheet(i).setNumberFormat(range, numberFormat);
        // The first sheet of that name is the only one changed. Returning here keeps the message
        // below for a book without such a sheet.
        book.save(fileName);
        return;
    }
    ShowMsgKind(QString::fromStdString("\"" + sheetName + "\" page is not found in \"" + fileName +
                                       "\" book"),
                core::MessageKind::Notification);
}

void TEXLBaseReportDM::SetTemplateCellsFormatOf(TEXLReport& report, const std::string& cell1,
                                                const std::string& cell2,
                                                const std::string& numberFormat) {
    SetTemplateCellsFormat(report.Template(), report.TemplSheet, cell1, cell2, numberFormat);
}

std::string TEXLBaseReportDM::ColumnName(int n) {
    return sheet::columnName(n);
}

// Row 5 and column 3 with absColumn alone give "$C5".
std::string TEXLBaseReportDM::GetCellName(int row, int column, bool absColumn, bool absRow) {
    return (absColumn ? "$" : "") + ColumnName(column) + (absRow ? "$" : "") + std::to_string(row);
}

// Reads at most two leading letters, in either case: "AB" gives 1 * 26 + 2 = 28, and "C5" gives 3.
// Results are held at 256, so "ZZ" (702) gives 256, and a text that does not start with a letter
// gives 0.
int TEXLBaseReportDM::ColumnToIndex(const std::string& letters) {
    const std::string upper = core::upperCase(letters);
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (upper.size() >= 2 && isLetter(upper[0]) && isLetter(upper[1]))
        return std::min((upper[0] - 64) * 26 + (upper[1] - 64), 256);
    if (!upper.empty() && isLetter(upper[0])) return upper[0] - 64;
    return 0;
}

// Doubles each apostrophe, as a literal between apostrophes needs: "it's" becomes "it''s".
std::string TEXLBaseReportDM::EscapeApostrophes(const std::string& text) {
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '\'') result += '\'';
    }
    return result;
}

}  // namespace reportengine
