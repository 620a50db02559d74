/*
 * Turns a cursor with one service per row into a sheet with a block of columns per service.
 * ReadRows() collects the services, defines the data set's fields from them and sums the cursor
 * into one record per point of sale and category. BeforeBuild() then widens the template to match,
 * using services_ for both the number of blocks and the field names, so it depends on ReadRows()
 * having run first. The service id is the suffix that ties a field to its placeholder in the
 * template.
 */
#include "StatCategoryReport.h"

#include "reportengine/TEXLReportBands.h"

#include "core/Format.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <map>
#include <tuple>

namespace metricsbook {

namespace {

using FT = data::FieldType;
// The fixed fields are POS_ID, POS_NAME, CTG_ID, CTG_NAME and SUMCOST. A service takes five fields
// but only four columns, as its name is shown in the heading.
constexpr int kFixedFields = 5;
constexpr int kBlock = 4;       // columns per service
constexpr int kFirstBlock = 4;  // column D

}  // namespace

TEXLTurnoverByCategory::TEXLTurnoverByCategory(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLTurnoverByCategory",
                                "TurnoverByCategory",
                                "STAT_PACK.GET_TURNOVER_BY_CATEGORY",
                                "P_DATASET",
                                0x2E06,
                                {},
                                {},
                                {},
                                {"P_DATE_OF_START", "P_DATE_OF_END", true},
                                {"dt1", "dt2"}}) {
    LegendFlags = {reportengine::TLegendFlag::lfSignsOfValues, reportengine::TLegendFlag::lfPOS};
}

void TEXLTurnoverByCategory::ReadRows(db::StoredProc& proc) {
    const db::RowSet& rows = proc.cursor("P_DATASET");
    // First pass: the fields, five fixed and five per service in the order met.
    services_.clear();
    std::map<std::string, std::size_t> serviceIndex;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string s = textOf(Value(rows, r, "SRV_ID"));
        // emplace() succeeds only for an id not seen before, and the index stored is the position
        // the id is about to take in services_.
        if (serviceIndex.emplace(s, services_.size()).second) services_.push_back(s);
    }
    data::MemTable& ds = DS();
    // The fields depend on the services found, so the table is closed, defined anew and opened
    // again on each read.
    ds.close();
    ds.clearFieldDefs();
    ds.addFieldDef({"POS_ID", FT::Integer});
    for (const char* name : {"POS_NAME", "CTG_ID", "CTG_NAME"})
        ds.addFieldDef({name, FT::String, 100});
    ds.addFieldDef({"SUMCOST", FT::Float});
    for (const std::string& s : services_) {
        ds.addFieldDef({"SRV_NAME" + s, FT::String, 100});
        for (const char* name : {"PRICEWDISC", "MASS", "AMOUNT", "SUMWDISC"})
            ds.addFieldDef({name + s, FT::Float});
    }
    ds.open();
    // Second pass: one row per point of sale and category, a block of cells per service. The
    // same service at another price adds to the same cells, which show the last price met.
    struct Pivot {
        std::vector<core::Variant> values;
    };
    std::vector<Pivot> pivot;
    std::map<std::pair<std::string, std::string>, std::size_t> at;
    // With two services a record has 5 + 5 * 2 = 15 values. The second service has index 1, so its
    // block starts at 10: name 10, price 11, MASS 12, AMOUNT 13 and sum 14.
    const std::size_t width = kFixedFields + 5 * services_.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string s = textOf(Value(rows, r, "SRV_ID"));
        Report().Dictionary().SetValue("SRV_NAME" + s, textOf(Value(rows, r, "SRV_NAME")));
        const auto key =
            std::make_pair(textOf(Value(rows, r, "POS_ID")), textOf(Value(rows, r, "CTG_ID")));
        // The map stores a position and not a pointer, since pivot may reallocate as it grows;
        // records stay in the order the cursor first names them.
        auto [found, added] = at.emplace(key, pivot.size());
        if (added) {
            Pivot p{std::vector<core::Variant>(width)};
            p.values[0] = Value(rows, r, "POS_ID");
            p.values[1] = Value(rows, r, "POS_NAME");
            p.values[2] = Value(rows, r, "CTG_ID");
            p.values[3] = Value(rows, r, "CTG_NAME");
            p.values[4] = core::Variant(0.0);
            pivot.push_back(std::move(p));
        }
        std::vector<core::Variant>& v = pivot[found->second].values;
        const std::size_t f = kFixedFields + 5 * serviceIndex.at(s);
        const double sum = number(Value(rows, r, "SUMWDISC"));
        v[f] = Value(rows, r, "SRV_NAME");
        v[f + 1] = Value(rows, r, "PRICEWDISC");
        // Quantities and sums add up over repeated rows, while the name and price above are
        // overwritten. Sums of 100 for one service and 40 for another leave 100 and 40 in their
        // own cells and 140 in SUMCOST.
        v[f + 2] = core::Variant(number(v[f + 2]) + number(Value(rows, r, "MASS")));
        v[f + 3] = core::Variant(number(v[f + 3]) + number(Value(rows, r, "AMOUNT")));
        v[f + 4] = core::Variant(number(v[f + 4]) + sum);
        v[4] = core::Variant(number(v[4]) + sum);
        NoteService(Value(rows, r, "SRV_ID"), Value(rows, r, "SRV_NAME"));
    }
    for (const Pivot& p : pivot) ds.appendRecord(p.values);
}

void TEXLTurnoverByCategory::BeforeBuild() {
    SetNumberFormat("F13;F15;F17;F19", {}, 1);
    SetNumberFormat("G13:H13;G15:H15;G17:H17;G19:H19", {}, 3);
    SetNumberFormat("D13", {}, 2);
    SetPeriodValues();
    sheet::Worksheet* templ = Report().TemplateSheet();
    const int n = int(services_.size());
    // Services are written from last to first, always into D:G, and each insertion pushes the
    // finished blocks right. With three services the third ends in L:O, the second in H:K and the
    // first in D:G, which is the cursor's order.
    for (int i = n; i >= 1 && templ; --i) {
        const std::string s = services_[std::size_t(i - 1)];
        auto set = [&](const char* address, const std::string& text) {
            const sheet::CellRef cell = *sheet::CellRef::parse(address);
            templ->setText(cell.row, cell.column, text);
        };
        for (auto [field, column] : {std::pair{"SUMWDISC", "G"}, {"AMOUNT", "F"}, {"MASS", "E"}}) {
            set((std::string(column) + "13").c_str(), "#" + std::string(field) + s);
            // Rows 15 and 17 are the two group footers and row 19 opens the summary, so they take
            // sums where row 13 takes the plain field.
            for (const char* row : {"15", "17", "19"})
                set((std::string(column) + row).c_str(), "#SUM(" + std::string(field) + s + ")");
        }
        SetNumberFormat("F13:F19", {}, s == "1" ? 3 : 1);
        set("D13", "#PRICEWDISC" + s);
        set("D6", "#SRV_NAME" + s);
        if (i > 1) {
            templ->insertColumns(kFirstBlock, kBlock);
            // The report sheet gets the same columns to stay aligned with the template; when both
            // are one sheet, a second insertion would widen it twice.
            if (sheet::Worksheet* report = Report().ReportSheet(); report && report != templ)
                report->insertColumns(kFirstBlock, kBlock);
            for (int c = kFirstBlock; c < kFirstBlock + kBlock; ++c)
                templ->setColumnWidth(c, templ->columnWidth(kFirstBlock + 2 * kBlock));
            // The service just written moved to H..K: its cells lay out the next one.
            templ->copyRange(sheet::Range::parse("H6:K19"), *templ, 6, kFirstBlock);
        }
    }
    // The bands reach two columns past the last block: two services give 4 * 2 + 5 = 13, column M.
    // Without services the template keeps its single block, hence the minimum of 1, which gives
    // column I.
    const std::string last = ColumnName(kBlock * std::max(n, 1) + 5);
    // The callback runs after this method has returned, so it holds its own copy of last.
    Report().OnLayout = [this, last](reportengine::TEXLReport&) {
        const std::tuple<std::string, int, int> bands[] = {{"Title", 1, 7},
                                                           {"GroupHeader1", 9, 10},
                                                           {"GroupHeader2", 12, 12},
                                                           {"MasterData", 13, 13},
                                                           {GetGroupFooterName(2), 15, 15},
                                                           {GetGroupFooterName(1), 17, 17},
                                                           {"Summary", 19, 30}};
        for (const auto& [band, first, lastRow] : bands)
            SetBandRange(band, "A" + std::to_string(first) + ":" + last + std::to_string(lastRow));
    };
}

}  // namespace metricsbook
