/*
 * Builds a turnover sheet with one row per client and one column block per active service, the
 * number of blocks being known only at run time. PrepareReport reads the services into services_,
 * whose order fixes the table fields, the offsets in AfterQuery and the column blocks alike.
 * AfterQuery folds a client's result rows into one record. EXLReportBeforeBuild then reshapes the
 * sheets and leaves the last column in lastColumn_, from which layout sets the bands. CalcMode
 * must not change during a run, since the row filter, the block width and the headings all depend
 * on it.
 */
#include "ClientTurnoverByPos.h"

#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace summarybook {

namespace {

data::FieldDef amountFieldDef(const std::string& name) {
    return {name, data::FieldType::Float};
}

}  // namespace

TEXLComRepClntTurnPOS::TEXLComRepClntTurnPOS(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetPosClientBalance_(session, &Components(), "ospGET_POS_CLIENT_BALANCE"),
      oqActiveServices_(session, &Components(), "oqActiveServices") {
    setObjectName("TEXLComRepClntTurnPOS");
    ospGetPosClientBalance_.setProcName("XXX.COMMON_REPORTS_PACK.GET_POS_CLIENT_BALANCE");
    setActiveServicesSql(oqActiveServices_);
    exlrptMain.Title = " ";
}

void TEXLComRepClntTurnPOS::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComCLNT3";
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComRepClntTurnPOS::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    std::uint32_t groups = 0;
    // Each number sets one bit, so 3 adds 1u << 3 = 8; the OR below keeps the groups already set
    // by the base class.
    for (int g : {1, 2, 3, 9, 10, 11, 12, 13, 15, 22}) groups |= 1u << g;
    SetResGroups(ResGroups() | groups, 0);
}

void TEXLComRepClntTurnPOS::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    TEXLBaseComReportDM::BeforeFillDictionary();
    SetDictValue("Calc", CalcMode == Direct       ? textbank::text(textbank::rrstrDirect)
                         : CalcMode == Converting ? textbank::text(textbank::rrstrConverting)
                                                  : std::string());
    // Needs services_ already filled by PrepareReport; the #NAME_SERVICE_ marks in row 7 refer to
    // these entries by service id.
    for (const Service& s : services_) SetDictValue("NAME_SERVICE_" + s.id, s.name);
}

// Column 7 is G, so index 1 gives 11 (K) with four-column blocks and 9 (I) with two-column ones.
std::string TEXLComRepClntTurnPOS::GetServiceColumn(int index) const {
    return ColumnName(7 + index * blockWidth());
}

// Fields and index are set before the base call at the end, because that call reopens the table.
void TEXLComRepClntTurnPOS::PrepareReport() {
    oqActiveServices_.close();
    oqActiveServices_.open();
    const db::RowSet active = oqActiveServices_.rows();
    oqActiveServices_.close();
    services_.clear();
    DS().close();
    DS().clearFieldDefs();
    addFields(DS(), {integer("CLIENT_ID"), text("CLIENT_FULL_NAME", 400)});
    for (std::size_t i = 0; i < active.size(); ++i) {
        // All four fields are made in every mode, in the order AfterQuery fills them: service 5
        // gets AMOUNT_5, SUMPRICE_5, AMOUNT_L5, SUMPRICE_L5.
        const std::string id = std::to_string(active.value(i, "ID").toInt64());
        services_.push_back({id, active.value(i, "NAME").toString()});
        for (const char* prefix : {"AMOUNT_", "SUMPRICE_", "AMOUNT_L", "SUMPRICE_L"})
            DS().addFieldDef(amountFieldDef(prefix + id));
    }
    DS().setIndexFieldNames("CLIENT_FULL_NAME");
    leftOut_.clear();
    TEXLBaseComReportDM::PrepareReport();
}

db::Component* TEXLComRepClntTurnPOS::GetWorkQuery() {
    return &ospGetPosClientBalance_;
}

// Appends at most one record per client; a client without result rows gets none, even in AllCalc
// mode.
void TEXLComRepClntTurnPOS::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospGetPosClientBalance_.cursor("RESULT");
    if (rows.empty()) return;
    const core::TDBItem::Key& k = item->key();
    // The client's row: id, name, then per service the recalculation pair and the direct pair.
    std::vector<core::Variant> values(2 + 4 * services_.size(), core::Variant(0.0));
    values[0] = core::Variant(std::int64_t(k.at(0).toDouble()));
    values[1] = k.at(1);
    bool keep = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string service = std::to_string(rows.value(r, "ID_SERVICE").toInt64());
        const auto found = std::find_if(services_.begin(), services_.end(),
                                        [&](const Service& s) { return s.id == service; });
        // Such a row adds no figures, but in AllCalc mode the client still gets a record, all
        // zeros if it had no other rows.
        if (found == services_.end()) {
            leftOut_.push_back("[" + k.at(0).toString() + "] " + k.at(1).toString() + " - " +
                               rows.value(r, "SERVICE_NAME").toString());
            continue;
        }
        // Two leading fields, then four per service: the second service starts at 2 + 4 * 1 = 6.
        const std::size_t at = 2 + 4 * std::size_t(found - services_.begin());
        const double figures[] = {
            numberOf(rows.value(r, "AMOUNT")), numberOf(rows.value(r, "SUMPRICE")),
            numberOf(rows.value(r, "AMOUNT_L")), numberOf(rows.value(r, "SUMPRICE_L"))};
        // Adding instead of assigning lets several rows of one service end up as their sum.
        for (std::size_t i = 0; i < 4; ++i)
            values[at + i] = core::Variant(values[at + i].toDouble() + figures[i]);
        // Tests the row's own figures, not the totals, so rows of 5 and -5 keep the client
        // although they sum to 0. In a single mode, figures found only in the other pair do not
        // keep it.
        keep = keep || CalcMode == AllCalc ||
               (CalcMode == Direct && (figures[2] != 0 || figures[3] != 0)) ||
               (CalcMode == Converting && (figures[0] != 0 || figures[1] != 0));
    }
    if (keep || CalcMode == AllCalc) DS().appendRecord(values);
}

// The column passed in is the block's first one, counted while F is still in place.
void TEXLComRepClntTurnPOS::writeServiceColumns(sheet::Worksheet& sheet, const std::string& service,
                                                int column) {
    auto put = [&](int row, int offset, const std::string& text) {
        sheet.setText(row, column + offset, text);
    };
    auto merge = [&](int row1, int offset1, int row2, int offset2) {
        sheet.merge(sheet::Range{row1, column + offset1, row2, column + offset2});
    };
    put(7, 0, "#NAME_SERVICE_" + service);
    std::vector<std::string> fields;
    if (CalcMode == AllCalc) {
        merge(7, 0, 7, 3);
        put(8, 0, "#resDirect");
        merge(8, 0, 8, 1);
        put(8, 2, "#resConverting");
        merge(8, 2, 8, 3);
        fields = {"AMOUNT_L", "SUMPRICE_L", "AMOUNT_", "SUMPRICE_"};
    } else {
        // With one kind of settlement there is no second heading level, so the service name takes
        // rows 7 and 8 over both columns.
        merge(7, 0, 8, 1);
        fields = CalcMode == Direct ? std::vector<std::string>{"AMOUNT_L", "SUMPRICE_L"}
                                    : std::vector<std::string>{"AMOUNT_", "SUMPRICE_"};
    }
    // Quantities stand at even offsets and sums at odd ones, and EXLReportBeforeBuild formats by
    // the same parity. For AMOUNT_L and service 5 the marks are #AMOUNT_L5 in row 11 and
    // #SUM(AMOUNT_L5) in row 14.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int offset = int(i);
        put(9, offset, i % 2 == 0 ? "#resCount" : "#resCost");
        put(11, offset, "#" + fields[i] + service);
        put(14, offset, "#SUM(" + fields[i] + service + ")");
    }
}

void TEXLComRepClntTurnPOS::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("G14;I14", {}, 1);
    SetNumberFormat("H14;J14", {}, 3);
    std::vector<sheet::Worksheet*> sheets;
    for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()})
        if (s) sheets.push_back(s);
    // Cuts the four-column block to two before it is multiplied, to agree with blockWidth().
    if (CalcMode != AllCalc)
        for (sheet::Worksheet* s : sheets) s->deleteColumns(ColumnToIndex("I"), 2);
    const int count = int(services_.size());
    // The sheet already holds one block, so three services of four columns need 2 * 4 = 8 more.
    for (sheet::Worksheet* s : sheets)
        if (count > 1) s->insertColumns(ColumnToIndex("G"), (count - 1) * blockWidth());
    for (int i = 0; i < count; ++i) {
        const int column = ColumnToIndex(GetServiceColumn(i));
        for (sheet::Worksheet* s : sheets)
            writeServiceColumns(*s, services_[std::size_t(i)].id, column);
        // Sums in money; quantities in money for the money service, else in the service's unit.
        const int quantityKind = services_[std::size_t(i)].id == "1" ? 3 : 1;
        for (int offset = 0; offset < blockWidth(); ++offset)
            for (const char* row : {"11", "14"})
                SetNumberFormat(ColumnName(column + offset) + row, {},
                                offset % 2 == 1 ? 3 : quantityKind);
    }
    for (sheet::Worksheet* s : sheets) s->deleteColumns(ColumnToIndex("F"));
    // Last column after F has gone: a block's end is its start + 3 or + 1, less one for the shift.
    // Two services in AllCalc mode give K = 11, then 11 + 2 = 13, or M. Without services the count
    // is taken as one block.
    const int last =
        ColumnToIndex(GetServiceColumn(std::max(count - 1, 0))) + (CalcMode == AllCalc ? 2 : 0);
    lastColumn_ = ColumnName(last);
    for (sheet::Worksheet* s : sheets) {
        int row = 3;
        for (const char* text : {"#Title", "#Calc", "#DateCaption"}) {
            // Rows 3 to 5 are merged afresh to the new width, so an earlier merge has to be undone
            // first.
            s->unmerge(sheet::Range{row, 1, row, last});
            s->merge(sheet::Range{row, 1, row, last});
            s->setText(row++, 1, text);
        }
    }
}

// The bands reach the last service block.
void TEXLComRepClntTurnPOS::layout() {
    // Uses lastColumn_ from EXLReportBeforeBuild and so must run after it; with M the detail band
    // is A11:M11.
    SetBandRange("Title", "A1:" + lastColumn_ + "9");
    SetBandRange("MasterData", "A11:" + lastColumn_ + "11");
    SetBandRange("Summary", "A14:" + lastColumn_ + "27");
}

// A turnover row of a service without a column is named under the report, not lost unseen.
void TEXLComRepClntTurnPOS::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    nameServicesWithoutColumn(report, leftOut_);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
