/*
 * Notes where chosen template rows land while a report is built, then outputs a data set at each
 * of those places once the build is done. SetActive hooks the report's events; ReportSetCellValue
 * records a place for each matching row, and ReportAfterBuild runs Recalc over them. Recalc goes
 * through the places in the order they were noted and carries an offset along, because rows added
 * at one place move those after it. While a place is being filled, current_ points to it, and the
 * data set lookups depend on that.
 */
#include "reportengine/TEXLTotalOrderList.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLBaseReportDM.h"

#include "core/Error.h"

namespace reportengine {

void TInserting::SetRange(const std::string& rangeText) {
    FirstColumn = GetRangeFirstColumn(rangeText);
    LastColumn = GetRangeLastColumn(rangeText);
    FirstRow = GetRangeFirstRow(rangeText);
    // Both end rows belong to the range: rows 5 to 7 give a height of 3.
    Height = GetRangeLastRow(rangeText) - FirstRow + 1;
}

// Gives the range where the place stands now, after the shift. With FirstRow 10, Height 1, Offset
// 4 and columns A to F it is "A14:F14".
std::string TInserting::GetRange() const {
    return FirstColumn + std::to_string(FirstRow + Offset) + ":" + LastColumn +
           std::to_string(FirstRow + Offset + Height - 1);
}

void TInserting::Calc(int& runningOffset) {
    // The offset must be set before OnCalc runs, since the handler asks GetRange for the current
    // position. The handler reports its rows through Count, and only afterwards is the growth
    // passed on to later places.
    Offset = runningOffset;
    if (OnCalc) OnCalc(*this, Count);
    runningOffset += ExtraRows();
}

TInsertingOrderList::~TInsertingOrderList() = default;

TInserting& TInsertingOrderList::Add(const std::string& rangeText) {
    auto& place = items_.emplace_back(std::make_unique<TInserting>());
    place->SetRange(rangeText);
    return *place;
}

void TInsertingOrderList::Recalc() {
    int runningOffset = 0;
    for (auto& place : items_) place->Calc(runningOffset);
}

TEXLTotalOrderList::TEXLTotalOrderList(TEXLBaseReportDM* reportDM) : reportDM_(reportDM) {}

TEXLTotalOrderList::~TEXLTotalOrderList() {
    // The installed handlers capture this, so they must be taken off the report before the list
    // goes. The report must therefore outlive an active list.
    SetActive(false);
}

void TEXLTotalOrderList::AddInserting(const std::string& rangeText, data::DataSet* dataSet) {
    // The key joins the template row and the range, for example "12=A12:F12"; the later lookups
    // split it at the "=". Adding the same range twice throws.
    const std::string line = std::to_string(GetRangeFirstRow(rangeText)) + "=" + rangeText;
    if (!ranges_.emplace(line, dataSet).second)
        throw core::Error(core::ErrorCategory::Input,
                          "String list does not allow duplicates: " + line);
}

void TEXLTotalOrderList::SetActive(bool value) {
    // Without this test a second activation would save the list's own handlers as the report's,
    // and they would then call themselves.
    if (value == active_) return;
    TEXLReport& report = *reportDM_->EXLReport();
    if (value) {
        savedSetCellValue_ = report.OnSetCellValue;
        // The list watches every row: the report's own choice of rows no longer holds.
        savedSetCellValueWanted_ = std::move(report.OnSetCellValueWanted);
        report.OnSetCellValueWanted = nullptr;
        report.OnSetCellValue = [this](TEXLReport& sender, TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int columnInReport, core::Variant& v) {
            ReportSetCellValue(sender, band, rowInTemplate, rowInReport, columnInReport, v);
        };
        savedAfterBuild_ = report.OnAfterBuild;
        report.OnAfterBuild = [this](TEXLReport& sender, sheet::Worksheet& sheet, int rows,
                                     int cols) { ReportAfterBuild(sender, sheet, rows, cols); };
    } else {
        report.OnSetCellValue = std::move(savedSetCellValue_);
        report.OnSetCellValueWanted = std::move(savedSetCellValueWanted_);
        report.OnAfterBuild = std::move(savedAfterBuild_);
        // A moved-from handler has no defined content, so each is emptied explicitly.
        savedSetCellValue_ = nullptr;
        savedSetCellValueWanted_ = nullptr;
        savedAfterBuild_ = nullptr;
    }
    active_ = value;
}

void TEXLTotalOrderList::ReportSetCellValue(TEXLReport& sender, TEXLReportBand& band,
                                            int rowInTemplate, int rowInReport, int columnInReport,
                                            core::Variant& value) {
    // Reacts to the first column only, so that a written row is noted once and not once per cell.
    if (columnInReport == 1) {
        for (const auto& [line, dataSet] : ranges_) {
            // Compares the row number before the "="; the first matching range is taken and the
            // search ends.
            if (std::stoi(line.substr(0, line.find('='))) != rowInTemplate) continue;
            TInserting& place = Add(line.substr(line.find('=') + 1));
            // Columns and height stay those of the template, only the row changes: "A12:F12"
            // written at report row 30 becomes a place at "A30:F30".
            place.FirstRow = rowInReport;
            place.OnCalc = [this](TInserting& p, int& count) { CalcInserting(p, count); };
            // Remembers the master record current at this row, because the places are filled after
            // the build, when the data set has moved on.
            data::DataSet* main = reportDM_->EXLReport()->DataSet;
            triples_.push_back({&place, line, main ? main->bookmark() : data::Bookmark{}});
            break;
        }
    }
    if (savedSetCellValue_)
        savedSetCellValue_(sender, band, rowInTemplate, rowInReport, columnInReport, value);
}

void TEXLTotalOrderList::ReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report,
                                          int rowCount, int colCount) {
    // The report's own handler runs first and sees the sheet before the places are filled.
    if (savedAfterBuild_) savedAfterBuild_(sender, report, rowCount, colCount);
    Recalc();
    // The places were this build's: a second build notes and fills its own.
    triples_.clear();
    Clear();
}

void TEXLTotalOrderList::CalcInserting(TInserting& place, int& count) {
    current_ = &place;
    // Clears current_ when the function is left, also by an exception, so it never points to a
    // place outside its own calculation.
    struct Reset {
        TInserting*& current;
        ~Reset() { current = nullptr; }
    } reset{current_};
    // A set OutTotalEvent replaces the default output and has to report its row count through
    // count itself.
    if (OutTotalEvent)
        OutTotalEvent(*this, GetTemplRangeOfInserting(place), place.GetRange(), count);
    else
        DefaultOutTotal(GetTemplRangeOfInserting(place), place.GetRange(), count, false);
}

void TEXLTotalOrderList::DefaultOutTotal(const std::string&, const std::string& range, int& count,
                                         bool autoFitRows) {
    data::DataSet* dataSet = current_ ? GetDSOfInserting(*current_) : nullptr;
    // Without a data set nothing is inserted and count keeps its value.
    if (!dataSet) return;
    reportDM_->InsertDataSet(*dataSet, range, autoFitRows);
    count = dataSet->recordCount();
}

const TEXLTotalOrderList::Noted& TEXLTotalOrderList::notedOf(const TInserting& place,
                                                             const char* operation) const {
    for (const Noted& noted : triples_)
        if (noted.place == &place) return noted;
    throw core::InternalError(std::string("TEXLTotalOrderList.") + operation, "vInd = -1");
}

data::DataSet* TEXLTotalOrderList::GetDSOfInserting(const TInserting& place) const {
    return ranges_.at(notedOf(place, "GetDSOfInserting").line);
}

std::string TEXLTotalOrderList::GetTemplRangeOfInserting(const TInserting& place) const {
    const std::string& line = notedOf(place, "GetTemplRangeOfInserting").line;
    // Takes the text after the "=", at most 100 characters.
    return line.substr(line.find('=') + 1, 100);
}

data::Bookmark TEXLTotalOrderList::GetFieldsOfInserting(const TInserting& place) const {
    return notedOf(place, "GetFieldsOfInserting").bookmark;
}

std::vector<core::Variant> TEXLTotalOrderList::GetMainDSFieldsValues(
    const std::string& fieldNames) {
    // The master record is known only through the place being filled, so a call outside that time
    // is an error.
    if (!current_)
        throw core::InternalError(
            "TEXLTotalOrderList.GetMainDSFieldsValues",
            "FCurrentInserting = nil\r\nfunction GetFieldsValues is necessary "
            "to use in \"OutTotalEvent\"");
    data::DataSet* main = reportDM_->EXLReport()->DataSet;
    const data::Bookmark mark = GetFieldsOfInserting(*current_);
    // With no master data set, or a bookmark that is null or no longer valid, the result is an
    // empty list rather than an error.
    if (!main || mark.isNull() || !main->bookmarkValid(mark)) return {};
    const data::Bookmark kept = main->bookmark();
    main->disableControls();
    // Returns the data set to its former record and then enables its controls again, even if
    // reading the fields throws. The result is built before this destructor runs, so it holds the
    // values of the noted record.
    struct Back {
        data::DataSet& set;
        data::Bookmark kept;
        ~Back() {
            if (set.bookmarkValid(kept)) set.gotoBookmark(kept);
            set.enableControls();
        }
    } back{*main, kept};
    main->gotoBookmark(mark);
    return TEXLBaseReportDM::FieldsToVariant(*main, fieldNames);
}

}  // namespace reportengine
