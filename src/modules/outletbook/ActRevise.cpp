/*
 * Collects the sales of the chosen points of sale, merges them into report lines and prints them
 * with a summary by service and price. ProcessItem gathers lines_ and counts_ item by item,
 * PrepareReport turns them into the detail records and the summary table, layout fits the template
 * to the options, and EXLReportAfterBuild puts the summary into the finished sheet. summaryEnd_
 * links the last two: layout sets it, and the summary's row is computed from it.
 */
#include "ActRevise.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Decimal.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// The summary's line per service and price, and the template rows of the transaction counts.
constexpr int kSummaryLineRow = 22;
// First of the two template rows that layout deletes when the transaction counts are not wanted.
constexpr int kCountRow = 25;

std::string countText(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

}  // namespace

// The fields follow the order in which PrepareReport appends its values, after the item number
// that leads each record.
TdmPOSActRevise::TdmPOSActRevise(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ActRevise",
                         {{"ID_EMITENT", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer},
                          {"ID_POS", FieldType::Integer},
                          {"POS_NAME", FieldType::String, 120},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"PRICE"},
                          {"SUMPRICE"},
                          {"SERV_UNIT_DIMENSION", FieldType::String, 50},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"EMITENT_NAME", FieldType::String, 120},
                          {"sumSRVtrn", FieldType::String, 300},
                          {"SumReturnTrn", FieldType::String, 300}}) {
    setObjectName("TdmPOSActRevise");
    OwnResGroups = 0xA12;
    procNamed("GET_ACT_REVISE");
    // Entered empty so that the names exist before layout and PrepareReport give them values; the
    // two totals are set only when ShowTrnCount is on.
    for (const char* name :
         {"Position", "PositionName", "Accountant", "AccountantName", "FirmReviseName",
          "FirmSaleName", "FirmPositionName", "FirmAccountantName", "TrnTotal", "ReturnTrnTotal"})
        EXLRptMain().Dictionary().SetValue(name, "");
    summary_.setName("DS_2");
    summary_.setFormatSettings(core::FormatSettings::ruRU());
    summary_.addFieldDef({"ID_SERVICE", FieldType::Integer});
    summary_.addFieldDef({"SERVICE", FieldType::String, 50});
    summary_.addFieldDef({"AMOUNT", FieldType::Float});
    summary_.addFieldDef({"PRICE", FieldType::Float});
    summary_.addFieldDef({"SERV_UNIT_DIMENSION", FieldType::String, 5});
    summary_.addFieldDef({"SUMPRICE", FieldType::Float});
    summary_.addFieldDef({"sumSRVtrn", FieldType::Float});
    summary_.addFieldDef({"SumReturnTrn", FieldType::Float});
    RegisterDataSet("DS_2", &summary_);
}

db::StoredProc& TdmPOSActRevise::GetspProc() {
    return procNamed("GET_ACT_REVISE");
}

// The item's key holds issuer, branch, point of sale and its name, in that order, and each part
// becomes a parameter of the procedure.
void TdmPOSActRevise::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    const auto& key = item->key();
    proc.param("PID_EMITENT").value = V(key.at(0).toDouble());
    proc.param("PID_FILIAL").value = V(key.at(1).toDouble());
    proc.param("PID_POS").value = V(key.at(2).toDouble());
    proc.param("P_POS_NAME").value = V(key.at(3).toString());
    proc.param("P_PRICE_TERM").value = PriceTerm ? V(1.0) : V();
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // Leaving before ItemNo grows keeps the numbering free of gaps for items without sales.
    if (rows.size() == 0) return;
    ++ItemNo;
    // Marks where this item's lines begin, so that its first line is never merged into the last
    // line of the item before.
    const std::size_t first = lines_.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // A figure the server leaves empty (a sale stored without its price) reads as 0.
        auto number = [&](const char* name) {
            const V x = v(name);
            return x.isNull() ? 0.0 : x.toDouble();
        };
        // Read before the zero-quantity test, so a row of service 1 without quantity still
        // supplies the name that formatCell and EXLReportAfterBuild look for.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
        const double amount = number("AMOUNT");
        // A row without quantity adds neither a line nor a transaction count.
        if (amount == 0) continue;
        Line line{double(ItemNo),
                  v("ID_EMITENT").toInt64(),
                  v("ID_FILIAL").toInt64(),
                  v("ID_POS").toInt64(),
                  v("POS_NAME").toString(),
                  v("ID_SERVICE").toInt64(),
                  v("SERVICE").toString(),
                  amount,
                  number("PRICE"),
                  number("SUMPRICE"),
                  v("SERV_UNIT_DIMENSION").toString()};
        // A line of the same point of sale, service and price as the one before grows it.
        if (lines_.size() > first) {
            Line& last = lines_.back();
            // Only neighbours are compared, so merging depends on the order of the server's rows.
            // The price must match exactly: 5 and 3 units at 10.00 become 8, while 10.001 and
            // 10.002 stay two lines.
            if (last.issuer == line.issuer && last.branch == line.branch && last.pos == line.pos &&
                last.service == line.service && last.price == line.price) {
                last.amount += line.amount;
                last.sum += line.sum;
            } else {
                lines_.push_back(line);
            }
        } else {
            lines_.push_back(line);
        }
        // Counted for each row, merged or not, under the point of sale; types other than 1 and 2
        // add nothing.
        if (ShowTrnCount) {
            Counts& n = counts_[{line.issuer, line.branch, line.pos}];
            const std::int64_t type = v("TRNTYPE").toInt64();
            if (type == 1) n.service += v("TRNTYPE_QNT").toDouble();
            if (type == 2) n.returns += v("TRNTYPE_QNT").toDouble();
        }
    }
}

// The base call runs ProcessItem over the items, so lines_ and counts_ are cleared before it and
// read after it.
void TdmPOSActRevise::PrepareReport() {
    lines_.clear();
    counts_.clear();
    LegendFlags = {};
    TEXLBasePOSOCRepDM::PrepareReport();
    // The summary by service and price rounded to the kopeck (halves to even).
    std::map<std::pair<std::int64_t, double>, std::tuple<std::string, double, double, std::string>>
        summary;
    Counts all;
    PosKey current{-1, -1, -1};
    for (const Line& l : lines_) {
        const PosKey key{l.issuer, l.branch, l.pos};
        const Counts n = ShowTrnCount ? counts_[key] : Counts{};
        // The counts belong to a point of sale, not to a line, and enter the total once when the
        // key changes: three lines of a point with 40 sales add 40, not 120.
        if (ShowTrnCount && key != current) {
            current = key;
            all.service += n.service;
            all.returns += n.returns;
        }
        const double price = core::roundDecimal(l.price, 2, core::RoundingMode::HalfEven);
        // The name and unit come from the first line of a service and price; later lines only add
        // quantity and sum. Prices 10.001 and 10.002 meet here under 10.00.
        auto [at, fresh] = summary.try_emplace(
            {l.service, price}, "[" + std::to_string(l.service) + "] " + l.serviceName, 0.0, 0.0,
            l.unit);
        std::get<1>(at->second) += l.amount;
        std::get<2>(at->second) += l.sum;
        DS().appendRecord({V(l.itemNo), V(l.issuer), V(l.branch), V(l.pos), V(l.posName),
                           V(l.service), V(l.serviceName), V(l.amount), V(l.price), V(l.sum),
                           V(l.unit), V(double(l.service)), V(), V(),
                           ShowTrnCount ? V(countText(n.service)) : V(),
                           ShowTrnCount ? V(countText(n.returns)) : V()});
    }
    summary_.close();
    summary_.open();
    // The map yields the lines ordered by service, then by price.
    for (const auto& [key, s] : summary)
        summary_.appendRecord({V(key.first), V(std::get<0>(s)), V(std::get<1>(s)), V(key.second),
                               V(std::get<3>(s)), V(std::get<2>(s)), V(), V()});
    if (ShowTrnCount) {
        SetDictValue("TrnTotal", countText(all.service));
        SetDictValue("ReturnTrnTotal", countText(all.returns));
    }
}

void TdmPOSActRevise::layout() {
    SetNumberFormat("C12:C13;C22:C23", {}, 1);
    SetNumberFormat("E12;E22", {}, 2);
    SetNumberFormat("F12:F13;F22:F23", {}, 3);
    // A variable that is null or cannot be read gives an empty text, so a missing signatory leaves
    // a blank instead of stopping the report.
    auto text = [this](const char* variable) {
        try {
            const V value = PARAM_PACK().variable(variable);
            return value.isNull() ? std::string() : value.toString();
        } catch (const std::exception&) {
            return std::string();
        }
    };
    std::string position = text("MGR_JOBTITLE"), accountant = text("MB_JOBTITLE");
    textbank::TranslateAplText(position);
    textbank::TranslateAplText(accountant);
    SetDictValue("Position", position);
    SetDictValue("Accountant", accountant);
    SetDictValue("PositionName", text("MANAGER"));
    SetDictValue("AccountantName", text("MAINBUH"));
    SetDictValue("FirmPositionName", DirectorName);
    SetDictValue("FirmAccountantName", MainAccountantName);
    SetDictValue("FirmReviseName", ReviseFirmName);
    SetDictValue("FirmSaleName", FirmName());
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    summaryEnd_ = 38;
    if (ShowTrnCount) {
        SetBandRange(GetGroupFooterName(1), "A13:G16");
    } else {
        SetBandRange(GetGroupFooterName(1), "A13:G13");
        // The rows below move up by two, so the summary band ends at row 36 instead of 38;
        // EXLReportAfterBuild needs the changed value too.
        templ.deleteRows(kCountRow, 2);
        summaryEnd_ -= 2;
    }
    SetBandRange("Summary", "A18:G" + std::to_string(summaryEnd_));
    // Totals only: the title band is shortened and the heading and detail bands go, while the
    // summary band stays.
    if (OnlyTotal) {
        SetBandRange("Title", "A1:G7");
        DeleteBand("GroupHeader1");
        DeleteBand("MasterData");
    }
    if (!NeedAmountTotals) {
        templ.clearContents(sheet::Range::parse("C13"));
        templ.clearContents(sheet::Range::parse("C23"));
    }
}

void TdmPOSActRevise::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                 int column, sheet::Worksheet& report, const std::string& value) {
    // Template row 12 is the detail line, and its quantity in column C gets the cost format when
    // column B names the base service.
    if (rowInTemplate == 12 && column == 2 && !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("C" + std::to_string(rowInReport)),
                               GetCostFormat());
}

void TdmPOSActRevise::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The summary ends the built sheet.
    const int r = rowCount - (summaryEnd_ - kSummaryLineRow);
    // With 100 built rows and the counts shown, the line is 100 - (38 - 22) = 84; without the
    // counts it is 100 - (36 - 22) = 86.
    const std::string row = std::to_string(r);
    if (summary_.isEmpty())
        report.clearContents(sheet::Range::parse("B" + row + ":F" + row));
    else
        InsertDataSet(summary_, "B" + row + ":F" + row, false);
    // The text is compared with the "[id] name" form made in PrepareReport. Testing the first
    // summary row is enough for positive ids, since service 1 sorts first.
    if (report.displayText(r, 2) == "[1] " + BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("C" + row), GetCostFormat());
}

}  // namespace outletbook
