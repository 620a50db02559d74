/*
 * Fills one record per client row returned by the query and puts each envelope on a page of its
 * own. PrepareQuery sets the parameters, and AfterQuery cuts the returned texts into print lines.
 * During the build the cell handler collects the last row of each envelope in FBreakRows, and
 * EXLReportAfterBuild turns those rows into page breaks. OtherView and CoverFormat decide the
 * template sheet, the band and the ending row, so both must be set before the build.
 */
#include "ClientsCover.h"

#include "reportengine/TEXLReportBand.h"

#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

constexpr std::size_t kLine = 75;
constexpr const char* kStencil = "$//////";

}  // namespace

TdmEXLClientsCover::TdmEXLClientsCover(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientsCover", "CLIENTS_PACK.GET_CLIENTS_COVER") {
    setObjectName("TdmEXLClientsCover");
    // AfterQuery appends its values by position, so a field added or moved here needs the same
    // change there.
    addFields({{"ID", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"ADDRESS", F::String, 255},
               {"POMETA", F::String, 100},
               {"CLIENT_NAME1", F::String, 75},
               {"CLIENT_NAME2", F::String, 75},
               {"ADDRESS1", F::String, 75},
               {"ADDRESS2", F::String, 75},
               {"POST_ZIP", F::String, 7},
               {"DOGOVOR", F::String, 70},
               {"CLIENT_ID", F::Integer}});
}

// The sheet follows OtherView as it is at this call. A format outside 0 to 2 is stored, but with
// the other layout it leaves the sheet name as it was.
void TdmEXLClientsCover::SetCoverFormat(int format) {
    CoverFormat = format;
    static const char* const sizes[] = {"ClientsOthCover_C4", "ClientsOthCover_C5",
                                        "ClientsOthCover_E65"};
    if (!OtherView)
        exlrptMain.TemplSheet = "ClientsCover";
    else if (format >= 0 && format <= 2)
        exlrptMain.TemplSheet = sizes[format];
}

// Works on code points, so a multi-byte character is not cut in half. Position 0 would wrap round
// in first - 1, and a start past the end could make substr throw, so both give an empty text. Of
// 80 characters, a start of 76 gives the last five.
std::string TdmEXLClientsCover::characters(const std::string& text, std::size_t first,
                                           std::size_t count) {
    const std::u32string all = core::toCodePoints(text);
    if (first == 0 || first > all.size()) return {};
    return core::fromCodePoints(std::u32string_view(all).substr(first - 1, count));
}

void TdmEXLClientsCover::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string&) {
        // Each envelope ends a page.
        const int last = !OtherView ? 7 : otherSize() ? 11 : 0;
        // Testing column 1 alone notes a row once, not once for each of its cells.
        if (column == 1 && rowInTemplate == last) FBreakRows.push_back(rowInReport);
    };
    // The other sizes hold their envelope in A1:H11.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (otherSize()) SetBandRange("MasterData", "A1:H11");
    };
}

void TdmEXLClientsCover::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 9, 10, 11}), 0);
}

void TdmEXLClientsCover::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    TEXLAmountReport::PrepareReport();
}

void TdmEXLClientsCover::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_WITH_TRANZACTION").value = V(WithTransactions ? 1.0 : 0.0);
    proc_.param("P_BEGIN_DATE").value = V(DT1());
    proc_.param("P_END_DATE").value = V(DT2());
}

void TdmEXLClientsCover::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string full = rows.value(r, "CLIENT_FULLNAME").toString();
        // A name of up to 150 characters is split over two lines: 100 characters give 75 and 25. A
        // longer one would lose its end, so the CLIENT_NAME column fills the first line and the
        // second stays empty.
        const bool longName = core::characterCount(full) > 2 * kLine;
        const std::string address = rows.value(r, "ONLY_ADRESS").toString();
        const std::string zip = rows.value(r, "ZIP_ADRESS").toString();
        // With CodeStamp 0 the code 123456 gives "$123456"; a client without a code gets the
        // stencil.
        const std::string stamp = CodeStamp == 0   ? (zip.empty() ? kStencil : "$" + zip)
                                  : CodeStamp == 1 ? kStencil
                                                   : "";
        const V id(idOf(item).toInt64());
        DS().appendRecord(
            {id, V(full), rows.value(r, "ADDRESS"), V(Note),
             V(longName ? rows.value(r, "CLIENT_NAME").toString() : characters(full, 1, kLine)),
             V(longName ? std::string() : characters(full, kLine + 1, kLine)),
             V(characters(address, 1, kLine)), V(characters(address, kLine + 1, std::string::npos)),
             V(stamp), V(PrintContract ? rows.value(r, "DOGOVOR").toString() : std::string()),
             OtherView && PrintClientId ? id : V()});
    }
}

void TdmEXLClientsCover::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Rows left by a build that never reached EXLReportAfterBuild would otherwise add breaks to
    // this one.
    FBreakRows.clear();
}

void TdmEXLClientsCover::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    // An envelope that ends in report row 7 gives addRowBreak(8), the row where the next one
    // starts.
    for (int row : FBreakRows) report.addRowBreak(row + 1);
    FBreakRows.clear();
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
