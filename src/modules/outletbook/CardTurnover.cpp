#include "CardTurnover.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// Template rows of the captions right under which the totals by service go.
constexpr int kPosCaptionRow = 14, kGroupCaptionRow = 17, kSummaryCaptionRow = 20;
constexpr int kIdColumn = 6;  // F

}  // namespace

TEXLCardTurnover::TEXLCardTurnover(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "TurnOverCard",
                         {{"SERVICE_NAME", FieldType::String, 100},
                          {"ID_POS"},
                          {"xxx"},
                          {"AMOUNT"},
                          {"SUMPRICE"},
                          {"GR_NUMBER", FieldType::String, 100},
                          {"POS_NAME", FieldType::String, 200},
                          {"ID_GROUP", FieldType::Integer},
                          {"GROUP_NAME", FieldType::String, 50},
                          {"id_emitent", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer}}) {
    setObjectName("TEXLCardTurnover");
    OwnResGroups = 0xF0A;
    procNamed("GET_CARD_TURNOVER");
    for (const char* name : {"CaptionItog", "CaptionItogByPOS", "CaptionItogByGrPOS"})
        EXLRptMain().Dictionary().SetValue(name, "");
    totals_.setName("DS_3");
    totals_.setFormatSettings(core::FormatSettings::ruRU());
    totals_.addFieldDef({"ID", FieldType::Integer});
    totals_.addFieldDef({"SERVICE_NAME", FieldType::String, 100});
    totals_.addFieldDef({"AMOUNT", FieldType::Float});
    totals_.addFieldDef({"SUMPRICE", FieldType::Float});
    RegisterDataSet("DS_3", &totals_);
    EXLRptMain().OnSetCellValue = [this](reportengine::TEXLReport& sender,
                                         reportengine::TEXLReportBand& band, int rowInTemplate,
                                         int rowInReport, int columnInReport, V& value) {
        EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport, columnInReport, value);
    };
}

db::StoredProc& TEXLCardTurnover::GetspProc() {
    return procNamed("GET_CARD_TURNOVER");
}

void TEXLCardTurnover::PrepareReport() {
    marks_.clear();
    LegendFlags.exclude(reportengine::TLegendFlag::lfTotalsOfPOSInGroup);
    LegendFlags.include(reportengine::TLegendFlag::lfPOSGroup);
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    TEXLBasePOSOCRepDM::PrepareReport();
    // The group flag's legend line is not this report's.
    LegendFlags.exclude(reportengine::TLegendFlag::lfTotalsOfPOSInGroup);
}

void TEXLCardTurnover::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    const auto& key = item->key();
    proc.param("P_EMITENT_ID").value = V(key.at(0).toDouble());
    proc.param("P_FILIAL_ID").value = V(key.at(1).toDouble());
    proc.param("P_POS_ID").value = V(key.at(2).toDouble());
    proc.param("P_IS_WITH_POS").value = V(DetailByPOS ? 1.0 : 0.0);
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::string pos = "[" + v("ID_EMITENT").toString() + ", " +
                                v("ID_FILIAL").toString() + ", " + v("ID_POS").toString() + "] " +
                                v("POS_NAME").toString();
        DS().appendRecord({v("ID_SERVICE"), v("SERVICE"), v("ID_POS"), V(0.0), v("AMOUNT"),
                           v("AFTER_SUMPRICE"), v("CARDGRAFNUM"), V(pos),
                           IsGroup() ? V(key.at(2).toInt64()) : V(std::int64_t(0)),
                           IsGroup() ? V(item->name()) : V(std::string()), key.at(0), key.at(1)});
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLCardTurnover::layout() {
    for (const char* cell : {"D12", "D15", "D18", "D21"}) SetNumberFormat(cell, {}, 1);
    for (const char* cell : {"E12", "E13", "E15", "E16", "E18", "E19", "E21"})
        SetNumberFormat(cell, {}, 3);
    SetDictValue("CaptionItog", textbank::text(texts::rrstrSumOfService) + ":");
    SetDictValue("CaptionItogByPOS", textbank::text(texts::rrstrSumOfServiceByPOS) + ":");
    SetDictValue("CaptionItogByGrPOS", textbank::text(texts::rrstrSumOfServiceByGrPOS) + ":");
    const bool detail = IsGroup() && DetailByPOS;
    std::string order = IsGroup() ? "ID_GROUP;" : "";
    if (!IsGroup() || detail) order += "id_emitent;ID_FILIAL;ID_POS;";
    order += SortByService ? "ID;GR_NUMBER" : "GR_NUMBER;ID";
    DS().setIndexFieldNames(order);
    DS().first();
    if (!IsGroup()) DeleteGroup("GroupHeader1");
    if (IsGroup() && !DetailByPOS) DeleteGroup("GroupHeader2");
}

void TEXLCardTurnover::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                             reportengine::TEXLReportBand& band, int rowInTemplate,
                                             int rowInReport, int columnInReport, V& value) {
    TEXLBasePOSOCRepDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                              columnInReport, value);
    if (columnInReport != 2) return;
    // The captions of the totals by service: the block goes right under each.
    if (rowInTemplate == kPosCaptionRow) marks_.push_back({rowInReport, Mark::Pos});
    if (rowInTemplate == kGroupCaptionRow) marks_.push_back({rowInReport, Mark::Group});
    if (rowInTemplate == kSummaryCaptionRow) marks_.push_back({rowInReport, Mark::Summary});
}

void TEXLCardTurnover::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                  int column, sheet::Worksheet& report, const std::string& value) {
    if (rowInTemplate == 12 && column == kIdColumn && value == "1")
        report.setNumberFormat(sheet::Range::parse("D" + std::to_string(rowInReport)),
                               GetCostFormat());
}

void TEXLCardTurnover::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The blocks' keys in the order their footers were written: the footers follow the rows.
    using PosKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    std::vector<PosKey> posKeys;
    std::vector<std::int64_t> groupKeys;
    data::MemTable& ds = DS();
    auto posKeyOf = [&ds] {
        return PosKey{ds.fieldByName("ID_GROUP").value().toInt64(),
                      ds.fieldByName("id_emitent").value().toInt64(),
                      ds.fieldByName("ID_FILIAL").value().toInt64(),
                      ds.fieldByName("ID_POS").value().toInt64()};
    };
    for (ds.first(); !ds.eof(); ds.next()) {
        const PosKey k = posKeyOf();
        if (posKeys.empty() || posKeys.back() != k) posKeys.push_back(k);
        if (groupKeys.empty() || groupKeys.back() != std::get<0>(k))
            groupKeys.push_back(std::get<0>(k));
    }
    // The totals by service of the rows `take` accepts, into DS_3 by service id.
    auto fillTotals = [&](auto take) {
        std::map<std::int64_t, std::tuple<std::string, double, double>> sums;
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!take(posKeyOf())) continue;
            auto& [name, amount, sum] = sums[ds.fieldByName("ID").value().toInt64()];
            name = ds.fieldByName("SERVICE_NAME").asString();
            amount += ds.fieldByName("AMOUNT").value().toDouble();
            sum += ds.fieldByName("SUMPRICE").value().toDouble();
        }
        totals_.close();
        totals_.open();
        for (const auto& [id, s] : sums)
            totals_.appendRecord({V(id), V(std::get<0>(s)), V(std::get<1>(s)), V(std::get<2>(s))});
    };
    // From the lowest block up, so that the rows a block adds do not move those above.
    std::size_t posAt = 0, groupAt = 0;
    std::vector<std::pair<Mark, std::size_t>> blocks;
    for (const Mark& m : marks_)
        blocks.push_back({m, m.kind == Mark::Pos     ? posAt++
                             : m.kind == Mark::Group ? groupAt++
                                                     : 0});
    std::sort(blocks.begin(), blocks.end(),
              [](const auto& a, const auto& b) { return a.first.row > b.first.row; });
    for (const auto& [mark, index] : blocks) {
        const std::string r = std::to_string(mark.row + 1);
        const std::string range = "C" + r + ":F" + r;
        if (mark.kind == Mark::Summary && !ShowTotalSum) {
            report.deleteRows(mark.row, 2);
            continue;
        }
        if (mark.kind == Mark::Pos && index < posKeys.size())
            fillTotals([&, k = posKeys[index]](const PosKey& row) { return row == k; });
        else if (mark.kind == Mark::Group && index < groupKeys.size())
            fillTotals(
                [&, g = groupKeys[index]](const PosKey& row) { return std::get<0>(row) == g; });
        else
            fillTotals([](const PosKey&) { return true; });
        InsertDataSet(totals_, range, false);
    }
    report.clearContents(sheet::Range::columns(kIdColumn, kIdColumn));
}

}  // namespace outletbook
