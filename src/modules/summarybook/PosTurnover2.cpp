#include "PosTurnover2.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace summarybook {

namespace {

// The template's one service column and the rows the service columns fill.
constexpr int kServiceColumn = 6;  // F
constexpr int kServiceNameRow = 8;
constexpr int kFirstLaidRow = 7, kLastLaidRow = 25;
// The columns after the services: the last column of the bands is their count plus this.
constexpr int kColumnsBeyondServices = 11;

}  // namespace

TEXLComPosReport2DM::TEXLComPosReport2DM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientPosBalance_(session, &Components(), "ospGetClientPosBalance"),
      oqActiveServices_(session, &Components(), "oqActiveServices") {
    setObjectName("TEXLComPosReport2DM");
    ospGetClientPosBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_POS_BALANSE_2");
    setActiveServicesSql(oqActiveServices_);
    exlrptMain.Title = " ";
    // The names of the clients and points of sale fit their column.
    AutoFitColumn = true;
    AutoFitColumnName = "B";
}

void TEXLComPosReport2DM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComPos2";
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComPosReport2DM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

void TEXLComPosReport2DM::BeforeFillDictionary() {
    for (auto flag : {reportengine::TLegendFlag::lfSignsOfValues, reportengine::TLegendFlag::lfPOS,
                      reportengine::TLegendFlag::lfClient})
        LegendFlags.include(flag);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// The fields: the client, its name and the point of sale, then per active service its name,
// id, quantity and sum.
void TEXLComPosReport2DM::PrepareReport() {
    oqActiveServices_.close();
    oqActiveServices_.open();
    const db::RowSet active = oqActiveServices_.rows();
    oqActiveServices_.close();
    services_.clear();
    DS().close();
    DS().clearFieldDefs();
    addFields(DS(), {number("ID"), text("NAME", 100), text("POS_NAME", 140)});
    for (std::size_t i = 0; i < active.size(); ++i) {
        const Service s{std::to_string(active.value(i, "ID").toInt64()),
                        active.value(i, "NAME").toString()};
        addFields(DS(),
                  {text(("SERVICE_" + s.id).c_str(), 10), text(("ID_SERVICE_" + s.id).c_str(), 40),
                   number(("AMOUNT_" + s.id).c_str()), number(("SUMM_" + s.id).c_str())});
        services_.push_back(s);
    }
    TEXLBaseComReportDM::PrepareReport();
}

db::Component* TEXLComPosReport2DM::GetWorkQuery() {
    return &ospGetClientPosBalance_;
}

// A line per point of sale of the client, found by client, name and point of sale (a client
// listed twice keeps one line); a later row of the same service there replaces the figures.
// Rows of services that are not active are left out.
void TEXLComPosReport2DM::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospGetClientPosBalance_.cursor("RESULT");
    const core::TDBItem::Key& k = item->key();
    data::MemTable& ds = DS();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string id = std::to_string(rows.value(r, "ID_SERVICE").toInt64());
        const auto service = std::find_if(services_.begin(), services_.end(),
                                          [&](const Service& s) { return s.id == id; });
        if (service == services_.end()) continue;
        const core::Variant pos = rows.value(r, "POS_NAME");
        if (ds.locate("ID;NAME;POS_NAME", {k.at(0), k.at(1), pos})) {
            ds.edit();
        } else {
            // Every service's figures start at 0: a point of sale without its turnover shows 0.
            std::vector<core::Variant> values = {k.at(0), k.at(1), pos};
            for (std::size_t i = 0; i < services_.size(); ++i)
                values.insert(values.end(), {core::Variant(), core::Variant(), core::Variant(0.0),
                                             core::Variant(0.0)});
            ds.appendRecord(values);
            ds.last();
            ds.edit();
        }
        ds.fieldByName("SERVICE_" + id).setValue(core::Variant(service->name.substr(0, 10)));
        ds.fieldByName("ID_SERVICE_" + id).setValue(core::Variant(id));
        ds.fieldByName("AMOUNT_" + id).setValue(rows.value(r, "AMOUNT"));
        ds.fieldByName("SUMM_" + id).setValue(rows.value(r, "AFTER_SUMPRICE"));
        ds.post();
    }
}

void TEXLComPosReport2DM::layoutServiceColumn(sheet::Worksheet& sheet, int column,
                                              const Service& service) {
    // The inserted columns take the formats of the template's service column.
    if (column != kServiceColumn)
        for (int row = kFirstLaidRow; row <= kLastLaidRow; ++row)
            sheet.setStyle(row, column, sheet.style(row, kServiceColumn));
    const std::string& id = service.id;
    sheet.setText(kServiceNameRow, column, service.name);
    sheet.setText(15, column, "#AMOUNT_" + id);
    sheet.setText(16, column, "#SUMM_" + id);
    for (int row : {21, 24}) sheet.setText(row, column, "#SUM(AMOUNT_" + id + ")");
    for (int row : {22, 25}) sheet.setText(row, column, "#SUM(SUMM_" + id + ")");
}

void TEXLComPosReport2DM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("F16;F22;F25", {}, 3);
    std::vector<sheet::Worksheet*> sheets;
    for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()})
        if (s) sheets.push_back(s);
    const int count = int(services_.size());
    if (count > 1)
        for (sheet::Worksheet* s : sheets) s->insertColumns(kServiceColumn + 1, count - 1);
    for (int i = 0; i < count; ++i) {
        const Service& service = services_[std::size_t(i)];
        const int column = kServiceColumn + i;
        for (sheet::Worksheet* s : sheets) layoutServiceColumn(*s, column, service);
        // Quantities of money in the money format, of the others in the service's unit.
        const std::string c = ColumnName(column);
        SetNumberFormat(c + "15;" + c + "21;" + c + "24", {}, service.id == "1" ? 3 : 1);
        SetNumberFormat(c + "16;" + c + "22;" + c + "25", {}, 3);
    }
    // The header over the services spans them all.
    const int lastService = kServiceColumn + std::max(count, 1) - 1;
    for (sheet::Worksheet* s : sheets) {
        s->unmerge(sheet::Range{7, kServiceColumn, 7, lastService});
        if (lastService > kServiceColumn) s->merge(sheet::Range{7, kServiceColumn, 7, lastService});
    }
    lastColumn_ = ColumnName(std::max(count, 1) + kColumnsBeyondServices);
}

// The bands reach the columns after the services.
void TEXLComPosReport2DM::layout() {
    SetBandRange("Title", "A1:" + lastColumn_ + "8");
    SetBandRange("GroupHeader1", "A10:" + lastColumn_ + "10");
    SetBandRange("MasterData", "A15:" + lastColumn_ + "16");
    SetBandRange(GetGroupFooterName(1), "A21:" + lastColumn_ + "22");
    SetBandRange("Summary", "A24:" + lastColumn_ + "34");
}

}  // namespace summarybook
