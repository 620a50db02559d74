/*
 * Builds a sheet report from a set of conventions: its bands, numbering rows, merged cells to fit
 * and the footer that ends a page. PrepareReport lays out the bands, and the report's events then
 * lead into the methods here: cells are numbered and fitted while they are written, and rows that
 * end a page are noted, to become breaks after the build. The line counter and the noted rows
 * start afresh with each build. Signatory places have to be set after PrepareReport has cleared
 * them and before the build arms them.
 */
#include "invoicekit/documents/SheetDocument.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBands.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Query.h"
#include "db/Session.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace invoicekit {

using reportengine::TEXLReportBand;
using reportengine::TEXLReportBandType;

TSheetDocument::TSheetDocument(QObject* owner, SheetConventions conventions)
    : TBaseZIV_EXL_Rep(owner), conventions_(std::move(conventions)) {}

void TSheetDocument::InitDataModule() {
    TBaseZIV_EXL_Rep::InitDataModule();
    reportengine::TEXLReport& r = report();
    // Assigning the event replaces its handler, so the one already there is kept and called first.
    auto previous = r.OnBeforeBuild;
    r.OnBeforeBuild = [this, previous](reportengine::TEXLReport& sender) {
        if (previous) previous(sender);
        PageBreakRows.clear();
        LineCounter = 0;
        BeforeBuild(sender);
        // Comes after BeforeBuild, so places that an override sets there still count for this
        // build.
        armSignatoryRows();
    };
    r.OnSetCellValue = [this](reportengine::TEXLReport&, TEXLReportBand& band, int rowInTemplate,
                              int rowInReport, int column, core::Variant& value) {
        SetCellValue(band, rowInTemplate, rowInReport, column, value);
    };
    r.OnFormatCell = [this](reportengine::TEXLReport&, TEXLReportBand& band, int rowInTemplate,
                            int rowInReport, int column, sheet::Worksheet& sheet,
                            const std::string&) {
        FormatCell(band, rowInTemplate, rowInReport, column, sheet);
    };
}

void TSheetDocument::PrepareReport() {
    // The designed layout anew: SetupBands of an earlier Build deleted and moved bands.
    signatoryPlaces_.clear();
    reportengine::TEXLReportBands& bands = report().Bands();
    bands.Clear();
    // Headers are linked to footers in a second pass, because a footer may stand later in the list
    // than its header and not exist yet.
    std::vector<std::pair<reportengine::TEXLReportGroupHeaderBand*, int>> links;
    for (const DesignedBand& d : conventions_.bands) {
        TEXLReportBand* band = bands.CreateBand(d.type, d.range);
        if (auto* group = dynamic_cast<reportengine::TEXLReportGroupBand*>(band))
            group->SetGroupID(d.group);
        if (auto* header = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(band)) {
            header->FieldName = d.field;
            links.emplace_back(header, d.footer);
        }
    }
    for (auto& [header, footer] : links)
        for (int i = 0; i < bands.GetCount(); ++i) {
            auto* band = dynamic_cast<reportengine::TEXLReportGroupFooterBand*>(bands.GetItem(i));
            // A header whose footer number is 2 gets the footer band of group 2. Without a match
            // it gets none; with several, the last one stays.
            if (band && band->GroupID() == footer) header->SetFooter(band);
        }
    TBaseZIV_EXL_Rep::PrepareReport();
}

// Replaces every occurrence, in upper or lower case, and tells whether there was one; otherwise
// the value is untouched. The colon belongs to the placeholder: "VAL1:" with 3 becomes "3".
bool TSheetDocument::ReplacePlaceholder(core::Variant& value, const std::string& placeholder,
                                        int number) {
    if (value.isNull()) return false;
    std::string text = value.toString();
    const std::string upper = core::upperCase(text);
    const std::string wanted = core::upperCase(placeholder);
    std::size_t at = upper.find(wanted);
    if (at == std::string::npos) return false;
    // Placeholders are ASCII, so the upper-case copy keeps the byte positions of the text.
    std::string out;
    std::size_t from = 0;
    const std::string digits = std::to_string(number);
    for (; at != std::string::npos; at = upper.find(wanted, from)) {
        out += text.substr(from, at - from) + digits;
        // The search goes on behind the placeholder in the source text, so inserted digits are not
        // searched again.
        from = at + wanted.size();
    }
    out += text.substr(from);
    value = core::Variant(out);
    return true;
}

void TSheetDocument::BeforeBuild(reportengine::TEXLReport&) {}

void TSheetDocument::SetCellValue(TEXLReportBand&, int rowInTemplate, int, int column,
                                  core::Variant& value) {
    if (conventions_.numberingRow == 0) return;
    // Stands before the null test, so the numbering restarts even when the first cell of that row
    // is empty.
    if (column == 1 && rowInTemplate == conventions_.numberingRow) LineCounter = 0;
    if (value.isNull()) return;
    const bool counts = rowInTemplate != conventions_.countRow;
    core::Variant numbered = value;
    // VAL1: takes the next number and advances the counter, except in the count row, which shows
    // the number reached. Three lines get 1, 2 and 3, and VAL1: in the count row then gives 3. A
    // cell holding it twice advances the counter once.
    if (ReplacePlaceholder(numbered, "VAL1:", LineCounter + (counts ? 1 : 0))) {
        if (counts) ++LineCounter;
        value = numbered;
    }
    // Done after VAL1:, so it shows the number just given: with the counter at 4, a cell with both
    // gets 5 twice.
    ReplacePlaceholder(value, "VAL2:", LineCounter);
}

void TSheetDocument::FormatCell(TEXLReportBand& band, int rowInTemplate, int rowInReport,
                                int column, sheet::Worksheet& report) {
    for (const MergedFit& fit : conventions_.fits) {
        if (fit.column != column) continue;
        for (int row : fit.templateRows)
            if (row == rowInTemplate)
                reportengine::AutoFitMergedRowHeight(report, fit.fitted,
                                                     std::to_string(rowInReport));
    }
    // Asked in column 1 only, so a row is noted once and not once for each column.
    if (column == 1 && BreaksAfter(band, rowInTemplate)) PageBreakRows.push_back(rowInReport);
}

bool TSheetDocument::BreaksAfter(const TEXLReportBand& band, int rowInTemplate) {
    const std::string& closing =
        groupsByClientGroup() ? conventions_.closingFooterByGroup : conventions_.closingFooter;
    // Only the band's bottom row counts: a footer on template rows 20 to 22 ends the page after
    // 22.
    return band.GetDisplayName() == closing && rowInTemplate == band.GetRangeBottom();
}

void TSheetDocument::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                         int rowCount, int colCount) {
    TBaseZIV_EXL_Rep::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The noted row is the last on its page, so the break is set at the next one: 40 gives 41.
    for (int row : PageBreakRows) report.addRowBreak(row + 1);
    if (!conventions_.fitColumn.empty()) AutoFitColumn(conventions_.fitColumn);
}

void TSheetDocument::SetupSignatoryRows(
    std::vector<std::pair<std::string, data::DataSet*>> places) {
    // Only pointers are kept, so the data sets must outlive the build that reads them.
    signatoryPlaces_ = std::move(places);
}

void TSheetDocument::armSignatoryRows() {
    // A list of its own for every workbook build: the places one build notes are not the
    // next build's.
    if (signatoryRows_) signatoryRows_->SetActive(false);
    signatoryRows_.reset();
    if (signatoryPlaces_.empty()) return;
    signatoryRows_ = std::make_unique<reportengine::TEXLTotalOrderList>(this);
    for (const auto& [range, dataSet] : signatoryPlaces_)
        signatoryRows_->AddInserting(range, dataSet);
    // Runs for each place. One with records is filled by the default output; one with none, or
    // with no data set, is emptied.
    signatoryRows_->OutTotalEvent = [this](reportengine::TEXLTotalOrderList& sender,
                                           const std::string& templRange, const std::string& range,
                                           int& count) {
        data::DataSet* rows = nullptr;
        for (const auto& [place, dataSet] : signatoryPlaces_)
            if (place == templRange) rows = dataSet;
        count = rows ? rows->recordCount() : 0;
        if (count > 0) {
            sender.DefaultOutTotal(templRange, range, count, false);
            return;
        }
        sheet::Worksheet& sheet = *EXLReport()->ReportSheet();
        const sheet::Range place = sheet::Range::parse(range);
        sheet.clearContents(place);
        // The empty rows are shrunk to nothing, not deleted, so the rows below keep their numbers.
        for (int row = place.firstRow; row <= place.lastRow; ++row) sheet.setRowHeight(row, 0);
    };
    // Switched on last, when the places and the handler are set.
    signatoryRows_->SetActive(true);
}

// Checks only that a name is given, not that the schema exists. The user is told, but stopping is
// left to the caller.
bool AcceptSchema(const std::string& schema) {
    if (!schema.empty()) return true;
    core::showMessage("uOraFunctions.fSetShema: \r\nSchema is not define", {},
                      core::MessageKind::Error);
    return false;
}

std::vector<Signatory> ReadAdditionalSignatories(db::Session& session, const std::string& schema,
                                                 int type) {
    db::Query query(&session);
    query.setSql(
        "SELECT SIGNATORY_FIO, SIGNATORY_POSITION, SIGNATORY_GROUND "
        "FROM &shema.ZOLV_ADDITIONAL_SIGNATORIES WHERE SIGNATORY_TYPE = :T ORDER BY ID");
    query.setSchema(schema);
    query.setParam("T", core::Variant(std::int64_t(type)));
    query.open();
    std::vector<Signatory> found;
    const db::RowSet& rows = query.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        found.push_back({rows.row(i)[0], rows.row(i)[1], rows.row(i)[2]});
    return found;
}

}  // namespace invoicekit
