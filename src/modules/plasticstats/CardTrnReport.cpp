/*
 * Builds a report of card transactions ordered by point of sale, service or date, optionally with
 * totals by service under each card, each card group and the whole report. ProcessItem runs the
 * stored procedure for a card and appends its transactions. Before cells are written, layout
 * adapts the template to the options, sums the services and grows the footers to fit the longest
 * list. EXLReportSetCellValue then fills those footer lines, noting which rows are surplus and
 * which hold money, and EXLReportAfterBuild hides, formats and adds the grand totals from these
 * notes.
 */
#include "CardTrnReport.h"

#include "CardCaptionGroups.h"

#include "PlasticstatsTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

using reportengine::TEXLReportBandType;

// Template rows: the card footer's first row, the group footer's and the summary's as the
// sheets have them before the service lines grow.
constexpr int kCardFooterTop = 17, kGroupFooterTop = 21, kSummaryTop = 25;

// Joins two corners into an address: "J", 27, "N", 27 gives "J27:N27".
std::string cellRange(const char* first, int top, const char* last, int bottom) {
    return first + std::to_string(top) + ":" + last + std::to_string(bottom);
}

}  // namespace

TEXLCardTrnReportDM::TEXLCardTrnReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardTrn_Pos"),
      ospGetCardTrn_(args.session, &Components(), "ospGetCardTrn") {
    setObjectName("TEXLCardTrnReportDM");
    ospGetCardTrn_.setProcName("XXX.CARDS_PACK.GET_CARD_TRN");
    // The order matters, since ProcessItem appends by position. Its first two values, the card key
    // and the holder, precede DATEOF and belong to fields set up by the base class.
    addFields(DS(), {{"DATEOF", data::FieldType::DateTime},
                     {"POS_FULL_NAME", data::FieldType::String, 130},
                     {"SERVICE_NAME", data::FieldType::String, 40},
                     {"OPERATION", data::FieldType::String, 40},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_PRICE", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"AFTER_PRICE", data::FieldType::Float},
                     {"AFTER_DISCOUNT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"GROUP_ID", data::FieldType::Float},
                     {"GROUP_NAME", data::FieldType::String, 500},
                     {"POS_address", data::FieldType::String, 100},
                     {"ID_SERVICE", data::FieldType::Float},
                     {"sel", data::FieldType::Integer}});
    // Holds the grand totals by service. sumServices fills it during layout, and it is written out
    // only after the build.
    ds2_.setName("DS_2");
    RegisterDataSet("DS_2", &ds2_);
    addFields(ds2_, {{"ID_SERVICE", data::FieldType::Integer},
                     {"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float}});
    AutoFitColumnName = "H";
    AutoFitColumn = true;
    // The footers' service lines are written cell by cell (EXLReportSetCellValue).
    LocalizeFormulas = true;
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    // Column P carries the service marker while the report is built. It is read here for
    // transaction rows and emptied in EXLReportAfterBuild.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            // The service marker chooses the quantity's format of a transaction.
            if (column == kColP && band.BandType() == TEXLReportBandType::MasterData)
                FormatByService(report, rowInReport, value, {"I"});
        };
}

// One index picks both the procedure's sort key and the template sheet, so the two arrays must
// stay in step: 1 gives SERVICE and CardTrn_Service. An order outside 0 to 2 throws before
// anything is changed, leaving the previous choice in force.
void TEXLCardTrnReportDM::SetSortOrder(int order) {
    static const char* const keys[] = {"POS", "SERVICE", "DATE"};
    static const char* const sheets[] = {"CardTrn_Pos", "CardTrn_Service", "CardTrn_DT"};
    if (order < 0 || order > 2)
        throw core::InternalError(
            "TEXLCardTrnReportDM.SetSortOrder",
            textbank::text(texts::rstrPsSortOrderUnknown) + " = " + std::to_string(order));
    sortOrder_ = order;
    sortKey_ = keys[order];
    exlrptMain().TemplSheet = sheets[order];
}

void TEXLCardTrnReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    SetSortOrder(options.number("SortOrder"));
    SplitByFixedPrice = options.flag("SplitByFixedPrice");
    DivideByCardGroups = options.flag("DivideByCardGroups");
    UseHolderHistory = options.flag("UseHolderHistory");
    ShowPOSAddress = options.flag("ShowPOSAddress");
    ShowServiceTotals = options.flag("ShowServiceTotals");
    // The default of -1 keeps a missing option apart from 0, the value for which PrepareReport
    // adds a legend entry.
    OnlineTrnKind = options.number("OnlineTrnKind", -1);
}

void TEXLCardTrnReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kTrnResGroups, 0);
}

void TEXLCardTrnReportDM::PrepareReport() {
    using reportengine::TLegendFlag;
    // Assigned afresh rather than added to, so the entry for unconfirmed online transactions does
    // not linger after OnlineTrnKind changes. This is done before the base prepares the report.
    LegendFlags = {TLegendFlag::lfSignsOfValues, TLegendFlag::lfDiscountAsOperationPart,
                   TLegendFlag::lfPOSOfTerminal};
    if (OnlineTrnKind == 0) LegendFlags.include(TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseCardReportDM::PrepareReport();
}

void TEXLCardTrnReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    // Prepared once and reused for later cards; only the parameter values are set again.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("PSORT").value = core::Variant(sortKey_);
    proc.param("P_SEPARATE_FIX_PRICE").value = core::Variant(std::int64_t(SplitByFixedPrice));
    proc.param("P_IS_HOLDER_HISTORY").value = core::Variant(std::int64_t(UseHolderHistory));
    proc.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(OnlineTrnKind));
    const db::RowSet& trns = openForCard(item);
    const core::TDBItem::Key& key = item->key();
    // With holder history the holder comes from each transaction, so one card can show several;
    // otherwise every row takes the holder from the card's key. The address stays null unless it
    // was asked for.
    for (std::size_t r = 0; r < trns.size(); ++r)
        DS().appendRecord(
            {core::Variant(key.at(0).toDouble()),
             UseHolderHistory ? trns.value(r, "CARD_HOLDER") : key.at(1), trns.value(r, "DATEOF"),
             trns.value(r, "POS_FULL_NAME"), trns.value(r, "SERVICE_NAME"),
             trns.value(r, "OPERATION"), trns.value(r, "AMOUNT"), trns.value(r, "BEFORE_PRICE"),
             trns.value(r, "BEFORE_SUMPRICE"), trns.value(r, "AFTER_PRICE"),
             trns.value(r, "AFTER_DISCOUNT"), trns.value(r, "AFTER_SUMPRICE"), key.at(2), key.at(3),
             ShowPOSAddress ? trns.value(r, "POS_ADDRESS") : core::Variant(),
             trns.value(r, "ID_SERVICE"), trns.value(r, "SEL")});
}

// Each build starts its sums, hidden rows and footer sizes anew, so a second build of the same
// report writes the same workbook.
void TEXLCardTrnReportDM::layout(reportengine::TEXLReport& report) {
    const bool byDate = sortKey_ == "DATE";
    // These addresses are those of the untouched template, so the formats must be set before any
    // rows are inserted or deleted below.
    SetNumberFormat("K13;M13;N13;K15:K17;M15:N17;L19:N19;L23:N23;L27:N27", {}, 3);
    SetNumberFormat("J13;L13", {}, 2);
    // The sort group follows the chosen order: its field is the point of sale or the service.
    // Sorting by date has nothing to group by, so the group goes.
    if (auto* sortGroup =
            dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand("GroupHeader4"))) {
        if (byDate)
            DeleteGroup("GroupHeader4");
        else
            sortGroup->FieldName = sortOrder_ == 0 ? "Pos_Full_Name" : "Service_Name";
    }
    if (!DivideByCardGroups) DeleteGroup("GroupHeader1");
    // Holder history keeps the holder group and blanks the cell in row 9; without it the group is
    // removed. In the date sheet this cell and the address column lie one column further left.
    if (UseHolderHistory)
        report.TemplateSheet()->clearContents(sheet::Range::parse(byDate ? "F9" : "G9"));
    else
        DeleteGroup("GroupHeader3");
    // The column is hidden by zero width rather than deleted, so the fixed column letters used
    // elsewhere still hold.
    if (!ShowPOSAddress) report.ReportSheet()->setColumnWidth(byDate ? kColF - 1 : kColF, 0);

    maxCardServices_ = maxGroupServices_ = 0;
    hiddenRows_.clear();
    lineRows_.clear();
    cardServices_.clear();
    groupServices_.clear();
    ds2_.close();
    ds2_.open();
    // These point into the maps just cleared and would dangle if kept.
    cardLines_ = groupLines_ = nullptr;
    int shift = 0;
    if (ShowServiceTotals) {
        sumServices();
        for (const auto& [card, lines] : cardServices_)
            maxCardServices_ = std::max(maxCardServices_, int(lines.size()));
        for (const auto& [group, lines] : groupServices_)
            maxGroupServices_ = std::max(maxGroupServices_, int(lines.size()));
        // The template has one service line per footer, so one fewer than the longest list is
        // inserted. If cards have 1, 3 and 2 services, two rows go in at template row 19.
        insertServiceRows(report, maxCardServices_ - 1, kCardFooterTop + 2,
                          FindBand(GetGroupFooterName(2)));
        shift = std::max(maxCardServices_ - 1, 0);
        if (DivideByCardGroups) {
            // Card footers lie above group footers, so the rows already inserted there are part of
            // the address. With two of them the group's service line is at 21 + 2 + 2 = 25.
            insertServiceRows(report, maxGroupServices_ - 1, kGroupFooterTop + shift + 2,
                              FindBand(GetGroupFooterName(1)));
            shift += std::max(maxGroupServices_ - 1, 0);
        }
    } else {
        sheet::Worksheet& templ = *report.TemplateSheet();
        // Without totals the caption and service rows of both footers, two rows each, are
        // collapsed to zero height.
        for (const int row : {18, 19, 22, 23}) templ.setRowHeight(row, 0);
        DeleteRow(26);
        // The same number removes a different row: after the first deletion the former row 27 has
        // moved up to 26.
        DeleteRow(26);
    }
    // Template positions after growth, for use while cells are written. With at most 3 services
    // per card and 2 per group, shift is 3, the group footer starts at 23 and the totals row is 27
    // + 3 = 30. The maximums are 0 when totals are off, so nothing moves then.
    cardFooterTop_ = kCardFooterTop;
    groupFooterTop_ = kGroupFooterTop + std::max(maxCardServices_ - 1, 0);
    totalsRow_ = kSummaryTop + 2 + shift;
    const reportengine::TEXLReportBand* summary = GetBandByType(TEXLReportBandType::Summary, 1);
    summaryBottom_ = summary ? summary->GetRangeBottom() : 0;
}

// Walks the transactions once and adds each to its card, to the whole report and, if groups are
// shown, to its card group. The walk leaves DS() at its end.
void TEXLCardTrnReportDM::sumServices() {
    std::vector<ServiceSums> total;
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        const ServiceSums row{std::int64_t(ds.fieldByName("ID_SERVICE").asFloat()),
                              ds.fieldByName("SERVICE_NAME").asString(),
                              ds.fieldByName("AMOUNT").asFloat(),
                              ds.fieldByName("BEFORE_SUMPRICE").asFloat(),
                              ds.fieldByName("AFTER_DISCOUNT").asFloat(),
                              ds.fieldByName("AFTER_SUMPRICE").asFloat()};
        // The map is keyed by the field read as a double. The footer lookup reads the same field
        // the same way, so the keys match exactly.
        addByService(cardServices_[ds.fieldByName("GRAFNUM").asFloat()], row);
        addByService(total, row);
        if (DivideByCardGroups)
            addByService(groupServices_[ds.fieldByName("GROUP_ID").asFloat()], row);
    }
    for (const ServiceSums& line : total)
        ds2_.appendRecord({core::Variant(line.serviceId), core::Variant(line.service),
                           core::Variant(line.amount), core::Variant(line.before),
                           core::Variant(line.discount), core::Variant(line.after)});
    ds2_.first();
}

// Grows a footer by count copies of its service line and moves the bands to match. A band's range
// is set explicitly: the footer gets a lower bottom edge, bands starting below the row move as a
// whole, and those above stay. With count 2, a band at rows 21 to 23 ends up at 23 to 25.
void TEXLCardTrnReportDM::insertServiceRows(reportengine::TEXLReport& report, int count, int row,
                                            reportengine::TEXLReportBand* footer) {
    // count is 0 when the longest list has one service and -1 when there are no transactions at
    // all.
    if (count <= 0 || !footer) return;
    sheet::Worksheet& templ = *report.TemplateSheet();
    for (int i = 0; i < count; ++i) {
        templ.insertRows(row, 1);
        // The insertion pushed the original line down to row + 1, so it is copied back up into the
        // new empty row.
        templ.copyRows(row + 1, row + 1, templ, row);
    }
    reportengine::TEXLReportBands& bands = report.Bands();
    for (int i = 0; i < bands.GetCount(); ++i) {
        reportengine::TEXLReportBand* band = bands.GetItem(i);
        const int top = band->GetRangeTop(), bottom = band->GetRangeBottom();
        const std::string left = sheet::columnName(band->GetRangeLeft());
        const std::string right = sheet::columnName(band->GetRangeRight());
        if (band == footer)
            band->SetRange(left + std::to_string(top) + ":" + right +
                           std::to_string(bottom + count));
        else if (top > row)
            band->SetRange(left + std::to_string(top + count) + ":" + right +
                           std::to_string(bottom + count));
    }
}

void TEXLCardTrnReportDM::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                                reportengine::TEXLReportBand& band,
                                                int rowInTemplate, int rowInReport,
                                                int columnInReport, core::Variant& value) {
    TEXLBaseCardReportDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                                columnInReport, value);
    if (!ShowServiceTotals || band.BandType() != TEXLReportBandType::GroupFooter) return;
    // Uses find so that looking up a missing key adds no empty entry. The returned pointer stays
    // valid because the maps do not change until the next layout.
    const auto linesOf = [](const std::map<double, std::vector<ServiceSums>>& all, double key) {
        const auto found = all.find(key);
        return found == all.end() ? nullptr : &found->second;
    };
    // A footer shows the last transaction of its group: its caption (column A) picks the
    // card's or group's services that fill the lines below the footer's sums.
    if (band.GetDisplayName() == GetGroupFooterName(2)) {
        if (rowInTemplate == cardFooterTop_ && columnInReport == kColA)
            cardLines_ = linesOf(cardServices_, DS().fieldByName("GRAFNUM").asFloat());
        else if (rowInTemplate > cardFooterTop_ + 1)
            writeServiceLine(cardLines_, rowInTemplate - cardFooterTop_ - 1, maxCardServices_,
                             rowInReport, columnInReport, value);
    } else if (band.GetDisplayName() == GetGroupFooterName(1)) {
        if (rowInTemplate == groupFooterTop_ && columnInReport == kColA)
            groupLines_ = linesOf(groupServices_, DS().fieldByName("GROUP_ID").asFloat());
        else if (rowInTemplate > groupFooterTop_ + 1)
            writeServiceLine(groupLines_, rowInTemplate - groupFooterTop_ - 1, maxGroupServices_,
                             rowInReport, columnInReport, value);
    }
}

// Replaces the value of one cell in columns J to N on a service line, counted from 1. Other
// columns and lines beyond lineCount keep what the template gave them.
void TEXLCardTrnReportDM::writeServiceLine(const std::vector<ServiceSums>* lines, int line,
                                           int lineCount, int rowInReport, int column,
                                           core::Variant& value) {
    if (column < kColJ || column > kColN || line > lineCount) return;
    const int count = lines ? int(lines->size()) : 0;
    if (line > count) {
        hiddenRows_.insert(rowInReport);
        return;
    }
    const ServiceSums& sums = (*lines)[std::size_t(line - 1)];
    const double figures[] = {sums.amount, sums.before, sums.discount, sums.after};
    // J takes the service's name, and K to N index the figures from 0, so the array must keep the
    // column order: amount, sum before, discount, sum after.
    value = column == kColJ ? core::Variant(sums.service) : core::Variant(figures[column - kColK]);
    // Records whether the line is for service 1, which later selects the cost format for its
    // quantity in column K.
    lineRows_[rowInReport] = sums.serviceId == 1;
}

void TEXLCardTrnReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    report.clearContents(sheet::Range::columns(kColP, kColP));
    // Surplus rows are collapsed, not deleted, so the row numbers stored in lineRows_ and used for
    // the totals stay right.
    for (const int row : hiddenRows_) report.setRowHeight(row, 0);
    for (const auto& [row, money] : lineRows_)
        FormatCells(report, row, money ? GetCostFormat() : GetAmountFormat(), {"K"});
    if (ShowServiceTotals && !ds2_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const int row = ReportRowCount() + totalsRow_ - summaryBottom_;
        // The row is found by counting back from the end of the report. With 200 report rows, a
        // totals row of 30 and a summary ending at template row 31, it is 200 + 30 - 31 = 199.
        InsertDataSet(ds2_, cellRange("J", row, "N", row), false);
    }
}

}  // namespace plasticstats
