/*
 * Builds the workbook of services taken per card. ProcessItem adds one record to DS() for every
 * service row of a card, with the group and holder parts that CreateDBItem helped put into the
 * card's key. Once those records exist, layout trims the template to the chosen options, sums the
 * services and makes the card-group footer tall enough for the group with the most services. While
 * cells are written, EXLReportSetCellValue fills the footer lines and notes report rows in two
 * sets, which formatCell then reads to hide or border those rows. After the build the whole
 * report's totals, held in ds2_, go into the summary.
 */
#include "CardServiceReport.h"

#include "CardCaptionGroups.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace plasticstats {

namespace {

using reportengine::TEXLReportBandType;

// A template row of the layout as the sheet has it before the footer grows.
constexpr int kTotalsRow = 22;
// In the card-group footer: its caption line, its sums, the services' heading, the first
// service line.
constexpr int kFirstServiceLine = 3;

// Both columns share the one row: row 7 with "E" and "J" gives "E7:J7".
std::string rangeText(int row, const char* first, const char* last) {
    return first + std::to_string(row) + ":" + last + std::to_string(row);
}

}  // namespace

// The id and name in `sums` stay those of the first row met for the service.
static void addTo(ServiceSums& sums, const ServiceSums& row) {
    sums.amount += row.amount;
    sums.before += row.before;
    sums.discount += row.discount;
    sums.after += row.after;
}

void addByService(std::vector<ServiceSums>& lines, const ServiceSums& row) {
    auto at = std::lower_bound(
        lines.begin(), lines.end(), row.serviceId,
        [](const ServiceSums& line, std::int64_t id) { return line.serviceId < id; });
    if (at != lines.end() && at->serviceId == row.serviceId)
        addTo(*at, row);
    else
        lines.insert(at, row);
}

TEXLCardServiceReportDM::TEXLCardServiceReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardService"),
      ospGetCardServiceBalance_(args.session, &Components(), "ospGetCardServiceBalance"),
      spGetCardWho_(args.session, &Components(), "spGET_CARD_WHO") {
    setObjectName("TEXLCardServiceReportDM");
    ospGetCardServiceBalance_.setProcName("XXX.CARDS_PACK.GET_CARD_SERVICE_BALANCE");
    spGetCardWho_.setProcName("XXX.CARDS_PACK.GET_CARD_WHO");
    // The order of these fields is the order of the values ProcessItem hands to appendCardRow;
    // change both together.
    addFields(DS(), {{"ID_SERVICE", data::FieldType::Integer},
                     {"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"GROUP_ID", data::FieldType::Float},
                     {"GROUP_NAME", data::FieldType::String, 500},
                     {"HOLDER_ID_IMP", data::FieldType::Float},
                     {"HOLDER", data::FieldType::String, 100}});
    ds2_.setName("DS_2");
    // sumServices appends its six values in this same order.
    addFields(ds2_, {{"ID_SERVICE", data::FieldType::Integer},
                     {"SERVICE", data::FieldType::String, 53},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float}});
    RegisterDataSet("DS_2", &ds2_);
    LocalizeFormulas = true;
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            formatCell(band, rowInTemplate, rowInReport, column, report, value);
        };
}

// Takes the base's item and rebuilds it with two more key parts, the owner's import id and then
// the client, so that ProcessItem can read them without asking the database again. The order of
// the two push_back calls matters, because ProcessItem finds key parts by position.
std::unique_ptr<core::TDBItem> TEXLCardServiceReportDM::CreateDBItem(data::DataSet* master,
                                                                     data::DataSet* list) {
    std::unique_ptr<core::TDBItem> card = TEXLBaseCardReportDM::CreateDBItem(master, list);
    // Prepared for the first card and then executed again with a new PGRAF_NUM for each following
    // one.
    if (!spGetCardWho_.isPrepared()) spGetCardWho_.prepare();
    spGetCardWho_.param("PGRAF_NUM").value =
        core::Variant(std::int64_t(list->fieldByName("GRAFNUM").asFloat()));
    spGetCardWho_.execute();
    core::TDBItem::Key key = card->key();
    key.push_back(spGetCardWho_.param("P_OWNER_ID_IMP").value);
    key.push_back(spGetCardWho_.param("P_CARD_CLIENT").value);
    return std::make_unique<core::TDBItem>(std::move(key), card->name(), card->name());
}

// The flags are only stored here. The layout and the cell handlers read them during the build, so
// they have to be applied before it starts.
void TEXLCardServiceReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowServiceTotal = options.flag("ShowServiceTotal");
    DivideByCardGroups = options.flag("DivideByCardGroups");
    ShowCardOwner = options.flag("ShowCardOwner");
    ShowClientImportID = options.flag("ShowClientImportID");
}

// The service groups are or-ed onto whatever the base has set, so the base call has to come first.
void TEXLCardServiceReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kServiceResGroups, 0);
}

// Both legend flags are in place before the base prepares the report, so its preparation already
// sees them.
void TEXLCardServiceReportDM::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    TEXLBaseCardReportDM::PrepareReport();
}

void TEXLCardServiceReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item);
    const core::TDBItem::Key& key = item->key();
    // Key parts 2 and 3 fill GROUP_ID and GROUP_NAME, parts 4 and 5 fill HOLDER_ID_IMP and HOLDER.
    // A card without service rows adds no record here.
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendCardRow(
            item, {rows.value(r, "ID_SERVICE"), rows.value(r, "SERVICE"), rows.value(r, "AMOUNT"),
                   rows.value(r, "BEFORE_SUMPRICE"), rows.value(r, "DISCONT"),
                   rows.value(r, "AFTER_SUMPRICE"), key.at(2), key.at(3), key.at(4), key.at(5)});
}

// Each build starts its totals, hidden rows and footer size anew, so a second build of the same
// report writes the same workbook.
void TEXLCardServiceReportDM::layout(reportengine::TEXLReport& report) {
    sheet::Worksheet& templ = *report.TemplateSheet();
    // These are addresses of the template before the footer grows, so the formats must be set
    // before expandGroupFooter moves the rows.
    SetNumberFormat("H18:J18;H24:J24", {}, 3);
    if (!ShowClientImportID) {
        templ.clearContents(sheet::Range::parse("F9"));
        report.ReportSheet()->setColumnWidth(kColF, 0);
    }
    if (!ShowCardOwner) {
        templ.clearContents(sheet::Range::parse("D9"));
        report.ReportSheet()->setColumnWidth(kColD, 0);
    }
    if (!DivideByCardGroups) DeleteGroup("GroupHeader1");
    maxGroupServices_ = 0;
    totalsRow_ = kTotalsRow;
    totalsRange_ = "E24:J24";
    hiddenRows_.clear();
    borderedRows_.clear();
    groupServices_.clear();
    ds2_.close();
    ds2_.open();
    // The cast gives null when the band is not found, and the footer is then null too; the steps
    // below test for that.
    auto* header = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand("GroupHeader1"));
    reportengine::TEXLReportBand* footer = header ? header->Footer() : nullptr;
    if (ShowServiceTotal) {
        sumServices();
        if (DivideByCardGroups && footer) {
            for (const auto& [group, lines] : groupServices_)
                maxGroupServices_ = std::max(maxGroupServices_, int(lines.size()));
            // The template already holds one service line, so a largest group of 3 services needs
            // 2 more. With no records the count is -1 and nothing is inserted.
            expandGroupFooter(report, maxGroupServices_ - 1,
                              footer->GetRangeTop() + kFirstServiceLine);
        }
    } else {
        // Without service totals the footer keeps just its caption line and its sums; the
        // services' heading and line fall outside its range.
        if (DivideByCardGroups && footer)
            footer->SetRange("A" + std::to_string(footer->GetRangeTop()) + ":J" +
                             std::to_string(footer->GetRangeTop() + 1));
        // The row number stays the same because the next row moves up into it, so template rows
        // 22, 23 and 24 are removed.
        for (int i = 0; i < 3; ++i) DeleteRow(totalsRow_);
    }
    // The band rows are read last, since the steps above may have moved them; the cell handlers
    // compare template rows with these values.
    footerTop_ = footer ? footer->GetRangeTop() : 0;
    const reportengine::TEXLReportBand* summary = GetBandByType(TEXLReportBandType::Summary, 1);
    summaryTop_ = summary ? summary->GetRangeTop() : 0;
    summaryBottom_ = summary ? summary->GetRangeBottom() : 0;
}

// Walks the records once, gathering the report's totals and, when divided by groups, those of each
// group. The totals come out in service order, and ds2_ receives them in that order.
void TEXLCardServiceReportDM::sumServices() {
    std::vector<ServiceSums> total;
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        const ServiceSums row{
            ds.fieldByName("ID_SERVICE").asInteger(), ds.fieldByName("SERVICE").asString(),
            ds.fieldByName("AMOUNT").asFloat(),       ds.fieldByName("BEFORE_SUMPRICE").asFloat(),
            ds.fieldByName("DISCONT").asFloat(),      ds.fieldByName("AFTER_SUMPRICE").asFloat()};
        addByService(total, row);
        // The group id is a float field cut to an integer for the map key. EXLReportSetCellValue
        // converts it the same way when it looks the group up, so the two must stay alike.
        if (DivideByCardGroups)
            addByService(groupServices_[std::int64_t(ds.fieldByName("GROUP_ID").asFloat())], row);
    }
    for (const ServiceSums& line : total)
        ds2_.appendRecord({core::Variant(line.serviceId), core::Variant(line.service),
                           core::Variant(line.amount), core::Variant(line.before),
                           core::Variant(line.discount), core::Variant(line.after)});
    ds2_.first();
}

void TEXLCardServiceReportDM::expandGroupFooter(reportengine::TEXLReport& report, int n, int row) {
    if (n <= 0) return;
    sheet::Worksheet& templ = *report.TemplateSheet();
    // The new row pushes the service line down to row + 1, from where it is copied back up. After
    // n turns there are n + 1 equal lines, the first still at `row`.
    for (int i = 0; i < n; ++i) {
        templ.insertRows(row, 1);
        templ.copyRows(row + 1, row + 1, templ, row);
    }
    // The footer takes the new lines; the bands below it move down with its last line.
    reportengine::TEXLReportBands& bands = report.Bands();
    for (int i = 0; i < bands.GetCount(); ++i) {
        reportengine::TEXLReportBand* band = bands.GetItem(i);
        const int top = band->GetRangeTop(), bottom = band->GetRangeBottom();
        const std::string left = sheet::columnName(band->GetRangeLeft());
        const std::string right = sheet::columnName(band->GetRangeRight());
        // With row 20 and n = 2, a footer on rows 17 to 20 becomes 17 to 22, a band on 21 to 24
        // becomes 23 to 26, and a band ending above row 20 stays.
        if (top <= row && bottom >= row)
            band->SetRange(left + std::to_string(top) + ":" + right + std::to_string(bottom + n));
        else if (top > row)
            band->SetRange(left + std::to_string(top + n) + ":" + right +
                           std::to_string(bottom + n));
    }
    // Both follow the shift: for n = 2 the totals row is 24 and the range "E26:J26".
    totalsRow_ = n + kTotalsRow;
    totalsRange_ = "E" + std::to_string(n + 24) + ":J" + std::to_string(n + 24);
}

void TEXLCardServiceReportDM::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                                    reportengine::TEXLReportBand& band,
                                                    int rowInTemplate, int rowInReport,
                                                    int columnInReport, core::Variant& value) {
    TEXLBaseCardReportDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                                columnInReport, value);
    // Footer rows above footerTop_ belong to another group's footer and keep the base's value.
    if (!DivideByCardGroups || !ShowServiceTotal ||
        band.BandType() != TEXLReportBandType::GroupFooter || rowInTemplate < footerTop_)
        return;
    if (rowInTemplate == footerTop_) {
        // The footer shows the group's last card: its group's services fill the lines below.
        if (columnInReport == kColD) {
            // The lookup happens once, at column D of the footer's first line, and footerGroup_
            // then serves the lines below it. The pointer stays valid because groupServices_ is
            // not changed while cells are written.
            const auto found =
                groupServices_.find(std::int64_t(DS().fieldByName("GROUP_ID").asFloat()));
            footerGroup_ = found == groupServices_.end() ? nullptr : &found->second;
        }
        return;
    }
    const int line = rowInTemplate - (footerTop_ + kFirstServiceLine) + 1;
    const int count = footerGroup_ ? int(footerGroup_->size()) : 0;
    if (line < 1 || line > maxGroupServices_) return;
    if (line > count) {
        if (columnInReport == kColD) hiddenRows_.insert(rowInReport);
        return;
    }
    const ServiceSums& sums = (*footerGroup_)[std::size_t(line - 1)];
    switch (columnInReport) {
        case kColE:
            value = core::Variant(sums.service);
            break;
        case kColG:
            value = core::Variant(sums.amount);
            break;
        case kColH:
            value = core::Variant(sums.before);
            break;
        case kColI:
            value = core::Variant(sums.discount);
            break;
        case kColJ:
            value = core::Variant(sums.after);
            // The sign carries the quantity's format: report row 40 is stored as 40 for service 1
            // and as -40 for another service. Report rows start at 1, so the two cannot collide.
            borderedRows_.insert(sums.serviceId == 1 ? rowInReport : -rowInReport);
            break;
        default:
            break;
    }
}

// One chosen column triggers each step, so it runs once per row rather than for every cell: column
// 1 for row heights, J for service lines in a group footer, L for number formats.
void TEXLCardServiceReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                         int rowInReport, int column, sheet::Worksheet& report,
                                         const std::string& value) {
    const auto cost = [&](const char* first, const char* last) {
        report.setNumberFormat(sheet::Range::parse(rangeText(rowInReport, first, last)),
                               GetCostFormat());
    };
    const auto quantity = [&](bool money) {
        report.setNumberFormat(sheet::Range::cell(rowInReport, kColG),
                               money ? GetCostFormat() : GetAmountFormat());
    };
    const TEXLReportBandType type = band.BandType();
    if (column == 1) {
        // Works only if the row's column D value was handled before this call, since that is when
        // the row enters hiddenRows_.
        if (hiddenRows_.count(rowInReport)) report.setRowHeight(rowInReport, 0);
        if (type == TEXLReportBandType::GroupHeader && band.GetDisplayName() == "GroupHeader2")
            report.autoFitRow(rowInReport);
        return;
    }
    if (column == kColJ && type == TEXLReportBandType::GroupFooter) {
        const bool money = borderedRows_.count(rowInReport) > 0;
        if (money || borderedRows_.count(-rowInReport)) {
            quantity(money);
            const sheet::Range line = sheet::Range::parse(rangeText(rowInReport, "E", "J"));
            const auto edge = sheet::BorderEdge::from(sheet::LineStyle::Continuous);
            report.setBorder(line, sheet::Worksheet::Edge::Top, edge);
            report.setBorder(line, sheet::Worksheet::Edge::Bottom, edge);
        }
        return;
    }
    if (column != kColL) return;
    if (type == TEXLReportBandType::MasterData) {
        // Column L's text decides the quantity format: "1" takes the cost format, as service 1
        // does in the group footers.
        quantity(core::trim(value) == "1");
        cost("H", "J");
    } else if (type == TEXLReportBandType::GroupFooter) {
        cost("H", "J");
    } else if (type == TEXLReportBandType::Summary && rowInTemplate == summaryTop_) {
        quantity(false);
        cost("H", "J");
    }
}

void TEXLCardServiceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Column L was needed only while formatCell ran, so its contents are removed from the finished
    // sheet.
    report.clearContents(sheet::Range::columns(kColL, kColL));
    if (ShowServiceTotal && !ds2_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const int row =
            ReportRowCount() + sheet::Range::parse(totalsRange_).firstRow - summaryBottom_;
        InsertDataSet(ds2_, rangeText(row, "E", "J"), false);
    }
    for (const char* column : {"F", "G", "H"}) TEXLBaseReportDM::AutoFitColumn(column);
    // Fitting column F above gave it a width again, so the hidden import id column is set back to
    // zero. Column D is not fitted here and needs no second call.
    if (!ShowClientImportID) report.setColumnWidth(kColF, 0);
}

}  // namespace plasticstats
