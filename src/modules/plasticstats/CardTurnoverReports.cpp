/*
 * Fills and formats five card turnover reports, all on one pattern over a shared base class. A
 * constructor names the stored procedure, adds the result fields to DS() and hooks the report's
 * callbacks; ProcessItem opens the procedure for one card and adds its rows to DS(). During the
 * build the callbacks set number formats row by row, and EXLReportAfterBuild finishes the sheet,
 * mostly by clearing a helper column. Two reports go further: the one by point of sale sums its
 * services at layout and inserts them after the build, and the cost report gathers its sums in a
 * map and writes DS() only when the cards are done.
 */
#include "CardTurnoverReports.h"

#include "CardCaptionGroups.h"

#include "CardOperationReports.h"
#include "PlasticstatsTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace plasticstats {

namespace {

using reportengine::TEXLReportBandType;
using reportengine::TLegendFlag;

// Tests the band's type and not its name, so the footer of any group level passes.
bool isFooter(const reportengine::TEXLReportBand& band) {
    return band.BandType() == TEXLReportBandType::GroupFooter;
}

}  // namespace

// The fields added to DS() here stand in the same order as the column list in ProcessItem, so a
// change to one needs the same change to the other.
TEXLCardPosReportDM::TEXLCardPosReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardPos_Pos"),
      ospGetCardPosBalance_(args.session, &Components(), "ospGetCardPosBalance") {
    setObjectName("TEXLCardPosReportDM");
    ospGetCardPosBalance_.setProcName("XXX.CARDS_PACK.GET_CARD_POS_BALANCE");
    // ID_SERVICE and SERVICE are also read back by layout, which sums the rows by service. The
    // discount is spelled DISCONT in this set and DISCOUNT in DS_2; layout looks it up here by
    // name, so the spelling matters.
    addFields(DS(), {{"POS_NAME", data::FieldType::String, 100},
                     {"ID_SERVICE", data::FieldType::Float},
                     {"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float}});
    ds2_.setName("DS_2");
    // Filled by position in layout, so the order of these fields has to match the values of
    // appendRecord there. The service number is an integer here and a float in DS(), which is why
    // layout casts it.
    addFields(ds2_, {{"ID_SERVICE", data::FieldType::Integer},
                     {"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCOUNT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float}});
    RegisterDataSet("DS_2", &ds2_);
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    // Called cell by cell, but each kind of row is formatted once, when one chosen column comes
    // by: column 9 for a card's detail rows, column 8 for footers and the summary.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            const TEXLReportBandType type = band.BandType();
            if (type == TEXLReportBandType::MasterData && column == 9) {
                // Column 9 (I) is a helper: its value decides the format of the quantity in E,
                // which depends on the service. EXLReportAfterBuild empties the column later, so
                // nothing else should be printed there.
                FormatByService(report, rowInReport, value, {"E"});
                FormatCells(report, rowInReport, GetCostFormat(), {"F:H"});
            } else if (column == 8 && (isFooter(band) || (type == TEXLReportBandType::Summary &&
                                                          rowInTemplate == band.GetRangeTop()))) {
                // Of the summary only the top row gets here, since its further rows are the
                // service total that layout may remove. Footers have no service of their own, so E
                // is left as the template has it.
                FormatCells(report, rowInReport, GetCostFormat(), {"F:H"});
            }
        };
}

// The key and the template sheet change together, because each sheet is laid out for its own order
// of rows. The check comes first, so a refused value such as 2 leaves both as they were.
// ProcessItem passes the key to the procedure, so the order has to be set before the cards are
// read.
void TEXLCardPosReportDM::SetSortOrder(int order) {
    if (order != 0 && order != 1)
        throw core::InternalError(
            "TEXLCardPosReportDM.SetSortOrder",
            textbank::text(texts::rstrPsSortOrderUnknown) + " = " + std::to_string(order));
    sortKey_ = order == 0 ? "POS" : "SERVICE";
    exlrptMain().TemplSheet = order == 0 ? "CardPos_Pos" : "CardPos_Service";
}

// SetSortOrder can throw, in which case ShowServiceTotal keeps its old value although the base
// options have been applied.
void TEXLCardPosReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    SetSortOrder(options.number("SortOrder"));
    ShowServiceTotal = options.flag("ShowServiceTotal");
}

// Reads ShowServiceTotal, so the options have to be applied before this call for the service
// captions to be included.
void TEXLCardPosReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kPosResGroups | (ShowServiceTotal ? kServicesResGroup : 0), 0);
}

// The assignment replaces whatever legend flags were set before, unlike the report by price, which
// adds its flags to them.
void TEXLCardPosReportDM::PrepareReport() {
    LegendFlags = {TLegendFlag::lfSignsOfValues, TLegendFlag::lfDiscountAsOperationPart,
                   TLegendFlag::lfPOSOfEmitent};
    TEXLBaseCardReportDM::PrepareReport();
}

// PSORT has to be set before openForCard runs the procedure, as the order of the rows within a
// card comes from the database.
void TEXLCardPosReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    GetReportDataSet().param("PSORT").value = core::Variant(sortKey_);
    appendCardRows(item, openForCard(item),
                   {"POS_NAME", "ID_SERVICE", "SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCONT",
                    "AFTER_SUMPRICE"});
}

// The report's services are summed anew by each build, so a second build writes the same.
void TEXLCardPosReportDM::layout(reportengine::TEXLReport&) {
    ds2_.close();
    ds2_.open();
    if (!ShowServiceTotal) {
        // The same number four times is intended: each deletion moves the rows below up by one, so
        // template rows 22 to 25 go.
        for (int i = 0; i < 4; ++i) DeleteRow(22);
    } else {
        // One line per service over all cards and points of sale: rows of one service with amounts
        // 10 and 5 end as a single line of 15, and the sums before and after the discount are
        // gathered likewise.
        std::vector<ServiceSums> total;
        data::MemTable& ds = DS();
        for (ds.first(); !ds.eof(); ds.next())
            addByService(
                total,
                {std::int64_t(ds.fieldByName("ID_SERVICE").asFloat()),
                 ds.fieldByName("SERVICE").asString(), ds.fieldByName("AMOUNT").asFloat(),
                 ds.fieldByName("BEFORE_SUMPRICE").asFloat(), ds.fieldByName("DISCONT").asFloat(),
                 ds.fieldByName("AFTER_SUMPRICE").asFloat()});
        for (const ServiceSums& line : total)
            ds2_.appendRecord({core::Variant(line.serviceId), core::Variant(line.service),
                               core::Variant(line.amount), core::Variant(line.before),
                               core::Variant(line.discount), core::Variant(line.after)});
        // Puts the cursor back on the first service after the appends, ready for the insertion
        // that follows the build.
        ds2_.first();
    }
    // Measured only now because the deletion above moves the summary's bottom edge. It is a
    // template row, which EXLReportAfterBuild needs to convert a template position into a report
    // position; 0 stands for a template without a summary band.
    const reportengine::TEXLReportBand* summary = GetBandByType(TEXLReportBandType::Summary, 1);
    summaryBottom_ = summary ? summary->GetRangeBottom() : 0;
}

void TEXLCardPosReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Template row 24 is found by its distance from the end. If the summary ends at template row
    // 27 and the report has 100 rows, the lines go to 100 + 24 - 27 = 97. This holds only while
    // the summary is the last band and row 24 is the service line, so moving rows in the template
    // means changing the number here.
    if (ShowServiceTotal && !ds2_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const int row = ReportRowCount() + 24 - summaryBottom_;
        InsertDataSet(ds2_, "D" + std::to_string(row) + ":H" + std::to_string(row), false);
    }
    // Empties helper column I. This has to wait for the end of the build, since the format
    // callback takes the service from that column.
    report.clearContents(sheet::Range::columns(9, 9));
}

// ID_USLUGI comes last among the fields because it is not meant for the reader: it only serves to
// pick the quantity's format.
TEXLCardPriceReportDM::TEXLCardPriceReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardPrice"),
      ospGetCardPriceBalance_(args.session, &Components(), "ospGetCardPriceBalance") {
    setObjectName("TEXLCardPriceReportDM");
    ospGetCardPriceBalance_.setProcName("XXX.CARDS_PACK.GET_CARD_PRICE_BALANCE");
    addFields(DS(), {{"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_PRICE", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"PRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"ID_USLUGI", data::FieldType::Integer}});
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            const TEXLReportBandType type = band.BandType();
            if (type == TEXLReportBandType::MasterData && column == 11) {
                FormatByService(report, rowInReport, value, {"E"});
                FormatCells(report, rowInReport, GetCurrencyFormat(), {"F", "H"});
                FormatCells(report, rowInReport, GetCostFormat(), {"G", "I:J"});
            } else if (column == 10 && (isFooter(band) || (type == TEXLReportBandType::Summary &&
                                                           rowInTemplate == band.GetRangeTop()))) {
                FormatCells(report, rowInReport, GetCostFormat(), {"G", "I:J"});
            }
        };
}

void TEXLCardPriceReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kPriceResGroups, 0);
}

// Adds to the legend flags already set instead of replacing them.
void TEXLCardPriceReportDM::PrepareReport() {
    LegendFlags.include(TLegendFlag::lfSignsOfValues);
    LegendFlags.include(TLegendFlag::lfDiscountAsOperationPart);
    TEXLBaseCardReportDM::PrepareReport();
}

void TEXLCardPriceReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    appendCardRows(item, openForCard(item),
                   {"SERVICE", "AMOUNT", "BEFORE_PRICE", "BEFORE_SUMPRICE", "PRICE", "DISCONT",
                    "AFTER_SUMPRICE", "ID_USLUGI"});
}

// Helper column K is emptied here, after the format callback has used it for each detail row.
void TEXLCardPriceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    report.clearContents(sheet::Range::columns(11, 11));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLCardServiceReport2DM::TEXLCardServiceReport2DM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardService2"),
      ospGetCardServiceBalance2_(args.session, &Components(), "ospGetCardServiceBalance2") {
    setObjectName("TEXLCardServiceReport2DM");
    ospGetCardServiceBalance2_.setProcName("XXX.CARDS_PACK.GET_CARD_SERVICE_BALANCE_2");
    addFields(DS(), {{"SERVICE_NAME", data::FieldType::String, 53},
                     {"SRV_AMOUNT", data::FieldType::Integer},
                     {"AMOUNT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"ID_SERVICE", data::FieldType::Integer}});
    // Helper column 7 (G) decides the format of D, while E is money in detail rows and in the
    // summary. Unlike the two reports above, the summary is formatted in each of its rows, with no
    // test for the top one.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            if (band.BandType() == TEXLReportBandType::MasterData && column == 7) {
                FormatByService(report, rowInReport, value, {"D"});
                FormatCells(report, rowInReport, GetCostFormat(), {"E"});
            } else if (band.BandType() == TEXLReportBandType::Summary && column == 5) {
                FormatCells(report, rowInReport, GetCostFormat(), {"E"});
            }
        };
}

void TEXLCardServiceReport2DM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kService2ResGroups, 0);
}

void TEXLCardServiceReport2DM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    appendCardRows(item, openForCard(item),
                   {"SERVICE_NAME", "SRV_AMOUNT", "AMOUNT", "AFTER_SUMPRICE", "ID_SERVICE"});
}

// Column G has done its work for the format callback by now and must not stay in the finished
// sheet.
void TEXLCardServiceReport2DM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    report.clearContents(sheet::Range::columns(7, 7));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TdmBonusOfCard::TdmBonusOfCard(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "BonusOfCard"),
      stprocBonusOfCard_(args.session, &Components(), "stprocBonusOfCard") {
    setObjectName("TdmBonusOfCard");
    stprocBonusOfCard_.setProcName("XXX.CARD_BALANCE_PACK.BONUS_OF_CARD");
    addFields(DS(), {{"pos_id", data::FieldType::Integer},
                     {"pos_name", data::FieldType::String, 512},
                     {"service_id", data::FieldType::Integer},
                     {"service_name", data::FieldType::String, 255},
                     {"quantity_service", data::FieldType::Float},
                     {"quantity_bonus", data::FieldType::Float}});
    // No helper column here: the callback formats E when E itself comes by, and only in detail
    // rows, so there is nothing to clear after the build.
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int, int rowInReport,
                                       int column, sheet::Worksheet& report, const std::string&) {
        if (band.BandType() == TEXLReportBandType::MasterData && column == 5)
            FormatCells(report, rowInReport, GetCostFormat(), {"E"});
    };
}

void TdmBonusOfCard::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kBonusResGroups, 0);
}

void TdmBonusOfCard::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    // Prepared only if that has not happened yet, so the following cards reuse the statement and
    // just change its parameters.
    if (!proc.isPrepared()) proc.prepare();
    // The period is bound here under this procedure's own parameter names, and before openForCard,
    // which runs it. The card's number also has its own name, P_GRAPH_NUMBER, hence the extra
    // argument below.
    proc.param("P_BEGIN_DATE").value = core::Variant(DT1());
    proc.param("P_END_DATE").value = core::Variant(DT2());
    appendCardRows(
        item, openForCard(item, "P_GRAPH_NUMBER"),
        {"POS_ID", "POS_NAME", "SERVICE_ID", "SERVICE_NAME", "QUANTITY_SERVICE", "QUANTITY_BONUS"});
}

TdmEXLCardCostReport::TdmEXLCardCostReport(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CostCards"),
      ospGetCardClientCost_(args.session, &Components(), "ospGetCardClientCost") {
    setObjectName("TdmEXLCardCostReport");
    ospGetCardClientCost_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARD_CLIENT_COST");
    // PrepareReport fills these by position, after the two leading values for the card and an
    // empty text.
    addFields(DS(), {{"SERVICE_NAME", data::FieldType::String, 40},
                     {"SERVICE_ID", data::FieldType::Integer},
                     {"GROUP", data::FieldType::String, 100},
                     {"SUMPRICE", data::FieldType::Float}});
    exlrptMain().OnLayout = [this](reportengine::TEXLReport&) {
        // Without card groups the summary is set to template rows 14 to 16. The format callback
        // tests for template row 15, the middle one, so the two numbers have to change together.
        if (!ByCardGroups) SetBandRange("Summary", "A14:F16");
    };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string&) {
            const TEXLReportBandType type = band.BandType();
            if (column == 5 && (type == TEXLReportBandType::MasterData || isFooter(band) ||
                                (type == TEXLReportBandType::Summary && rowInTemplate == 15)))
                FormatCells(report, rowInReport, GetCostFormat(), {"E"});
        };
}

void TdmEXLCardCostReport::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kCostResGroups, 0);
}

// The map is emptied before the base call, or a second preparation would add to the sums of the
// first. The base call has to come before the loop, because the cards pass through ProcessItem
// during it and DS() gets its rows only from the finished sums.
void TdmEXLCardCostReport::PrepareReport() {
    LegendFlags = {TLegendFlag::lfCardGroup};
    lines_.clear();
    TEXLBaseCardReportDM::PrepareReport();
    // One line per service and group (a card outside the groups is a group of its own), by
    // service; the card kept is the first of its group.
    for (const auto& [service, lines] : lines_)
        for (const Line& line : lines)
            DS().appendRecord({line.grafnum, core::Variant(""), line.service,
                               core::Variant(service), core::Variant(line.group),
                               core::Variant(line.sum)});
}

// Adds one card's costs to lines_ and writes nothing to DS() yet, since a later card of the same
// group may still raise a sum. Two cards of one group with 100 and 40 for a service give one line
// of 140; a card of another group starts a second line under that service.
void TdmEXLCardCostReport::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM", "P_RESULT");
    const std::string group = cardGroupText(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<Line>& lines = lines_[rows.value(r, "ID_USLUGI").toInt64()];
        // A null sum counts as 0, but its service still gets a line.
        const core::Variant& sum = rows.value(r, "SUMPRICE");
        auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const Line& line) { return line.group == group; });
        // A new line keeps this card's number, and later cards of the group only add to the sum.
        // Appending keeps the groups in the order first met, while the map orders the services by
        // number.
        if (found == lines.end())
            lines.push_back({core::Variant(item->key().at(0).toDouble()),
                             rows.value(r, "NAZVANIE_USLUGI"), group,
                             sum.isNull() ? 0.0 : sum.toDouble()});
        else
            found->sum += sum.isNull() ? 0.0 : sum.toDouble();
    }
}

void TdmEXLCardCostReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Column 3 is hidden when grouping by card groups, otherwise column 4. Width 0 keeps the cells
    // and the column numbers, so column 5 stays the cost for the format callback; deleting the
    // column would shift it.
    const int hidden = ByCardGroups ? 3 : 4;
    sender.TemplateSheet()->setColumnWidth(hidden, 0);
    report.setColumnWidth(hidden, 0);
}

}  // namespace plasticstats
