/*
 * Fills two issuer reports broken down by chosen groups of points of sale: a turnover per service
 * and a list of transactions. PrepareReport turns the comma-separated ids into numbers, and
 * ProcessItem then calls the report's routine for every pair of item and group. The concrete
 * reports plug in the routine, its options and the way a cursor row becomes a DS row, taking the
 * group's name and firm from the routine's out parameters. During the build a helper flag column
 * decides the amount's format, and it is emptied once the sheet stands.
 */
#include "EmitentPosGroupReports.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace issuerbook {

namespace {

using data::FieldType;
using Type = reportengine::TEXLReportBandType;

}  // namespace

// ---- both -----------------------------------------------------------------------------------

void TEXLPosGroupReportDM::PrepareReport() {
    // The list is rebuilt on every preparation, so groups of an earlier run do not stay. In "12,
    // 15" the first comma is at 2, which gives "12" and start 3; no further comma sets end to the
    // size 6, which gives "15" and start 7, and the loop ends.
    groups_.clear();
    std::size_t start = 0;
    while (start <= PosGroupList.size()) {
        std::size_t end = PosGroupList.find(',', start);
        if (end == std::string::npos) end = PosGroupList.size();
        const std::string id = core::trim(PosGroupList.substr(start, end - start));
        start = end + 1;
        // Empty pieces are skipped without an error: "5,,7," yields 5 and 7.
        if (id.empty()) continue;
        std::size_t used = 0;
        std::int64_t value = 0;
        try {
            value = std::stoll(id, &used);
        } catch (const std::exception&) {
        }
        // The whole piece must be a number. "12a" parses as 12 but uses one to two characters
        // fewer than it has, and when stoll throws, on text or on overflow, used is still 0; both
        // end here because id is not empty.
        if (used != id.size())
            throw core::Error(core::ErrorCategory::Input,
                              "'" + id + "' is not a valid integer value");
        groups_.push_back(value);
    }
    // A list with no ids at all, such as "" or " , ", stops the report before the base prepares
    // anything.
    if (groups_.empty())
        throw core::Error(core::ErrorCategory::Input,
                          textbank::text(texts::rstrNotSetPOSGroupList));
    TEXLBaseEmitentReportDM::PrepareReport();
}

// Calls one shared procedure object once per group, so three groups mean three calls for the item.
// PID_GROUP and the options must be set before openFor runs the procedure, and appendRows must
// take the rows and out parameters before the next group's call replaces them.
void TEXLPosGroupReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportProc();
    for (std::int64_t group : groups_) {
        proc.param("PID_GROUP").value = core::Variant(group);
        setOptions(proc);
        appendRows(*item, group, proc, openFor(proc, *item));
    }
}

// ---- Оборот по группам ТО -------------------------------------------------------------------

TEXLEmitentPosGrpReportDM::TEXLEmitentPosGrpReportDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLPosGroupReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                           "EmitentPosGrp",
                           {{"ID_GRPOS"},
                            {"GRPOSNAME", FieldType::String, 60},
                            {"SERVICE", FieldType::String, 52},
                            {"AMOUNT"},
                            {"SUMPRICE"},
                            {"DISCONT"},
                            {"FIRM_NAME", FieldType::String, 60},
                            {"FIRM_INN", FieldType::String, 20},
                            {"FIRM_OKPO", FieldType::String, 20},
                            {"FIRM_ADRES", FieldType::String, 100},
                            {"GRAF_NUM", FieldType::String, 40},
                            {"PRICE"},
                            {"SERVICE_ID"},
                            {"pos_sumprice"}},
                           "EM_FIRM_NAME") {
    setObjectName("TEXLEmitentPosGrpReportDM");
    OwnResGroups = 0xA08;
    // DetailCards is a public option that can be set after construction, so both routines it
    // chooses between are named here.
    procNamed("GET_EMITENT_CARD_GRPOS_BALANCE");
    procNamed("GET_EMITENT_GRPOS_BALANCE");
}

// The choice is made anew at each call, so DetailCards has to keep its value while the items are
// processed. The two routines need not return the same columns, which is why appendRows asks for
// GRAF_NUM and PRICE first.
db::StoredProc& TEXLEmitentPosGrpReportDM::GetReportProc() {
    return procNamed(DetailCards ? "GET_EMITENT_CARD_GRPOS_BALANCE" : "GET_EMITENT_GRPOS_BALANCE");
}

void TEXLEmitentPosGrpReportDM::setOptions(db::StoredProc& proc) {
    proc.param("PDIVIDEPRICE").value = core::Variant(std::int64_t(DivideByPrice ? 1 : 0));
}

// The values go in by position and must follow the DS fields given to the constructor. The group's
// firm fills FIRM_NAME and its companions from the out parameters, the same for all rows of a
// call, while the item's own firm name goes to EM_FIRM_NAME through appendRow.
void TEXLEmitentPosGrpReportDM::appendRows(const core::TDBItem& item, std::int64_t group,
                                           db::StoredProc& proc, const db::RowSet& rows) {
    auto out = [&](const char* name) { return proc.param(name).value; };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // A missing column and a null card both become an empty text, so the field holds one kind
        // of "no card"; a missing PRICE stays null instead.
        const core::Variant card = rows.hasColumn("GRAF_NUM") && !v("GRAF_NUM").isNull()
                                       ? core::Variant(v("GRAF_NUM").toString())
                                       : core::Variant(std::string());
        appendRow(item, {core::Variant(group), out("PGROUPNAME"), v("SERVICE"), v("AMOUNT"),
                         v("SUMPRICE"), v("DISCONT"), out("PFIRM_NAME"), out("PFIRM_INN"),
                         out("PFIRM_OKPO"), out("PFIRM_ADRES"), card,
                         rows.hasColumn("PRICE") ? v("PRICE") : core::Variant(), v("SERVICE_ID"),
                         v("POS_SUMPRICE")});
    }
}

void TEXLEmitentPosGrpReportDM::layout() {
    SetNumberFormat("G15", {}, 2);
    SetNumberFormat("H15;I15;J15;I17;H17;J17;I19;H19;J19;I22;H22;J22;I24;H24;J24", {}, 3);
    // Without card details the third group level has nothing to show and leaves the template
    // before the build.
    if (!DetailCards) DeleteGroup("GroupHeader3");
}

// Column L of a detail row carries the service flag, and its value picks the format of the amount
// in F of the same row. The flag is taken as the cell is built, so the template has to keep it in
// L.
void TEXLEmitentPosGrpReportDM::formatCell(reportengine::TEXLReportBand& band, int, int rowInReport,
                                           int column, sheet::Worksheet& report,
                                           const std::string& value) {
    if (band.BandType() == Type::MasterData && isColumn(column, 'L'))
        formatByFlag(report, rowInReport, value, 'F');
}

void TEXLEmitentPosGrpReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    // Width 0 hides the price column G while its cells stay in place, so the letters of the
    // columns after it remain valid.
    if (!DivideByPrice) report.setColumnWidth(ColumnToIndex("G"), 0);
    // The flags have done their work in formatCell by now; emptied any earlier, they could not
    // have chosen the formats.
    clearColumn(report, 'L');
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- Обслуживание по группам ТО -------------------------------------------------------------

TEXLEmitGrpPOSServRep::TEXLEmitGrpPOSServRep(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLPosGroupReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                           "EmitGrpPOSServ",
                           {{"FIRM_INN", FieldType::String, 20},
                            {"ID_GRPOS"},
                            {"GRPOSNAME", FieldType::String, 60},
                            {"DATEOF", FieldType::DateTime},
                            {"GRAF_NUM", FieldType::String, 40},
                            {"SERVICE", FieldType::String, 52},
                            {"POS_EMITENT", FieldType::String, 20},
                            {"TERMINAL", FieldType::String, 20},
                            {"OPERATION", FieldType::String, 40},
                            {"AMOUNT"},
                            {"PRICE"},
                            {"DISCONT"},
                            {"SUMPRICE"},
                            {"ID_SERVICE"}}) {
    setObjectName("TEXLEmitGrpPOSServRep");
    OwnResGroups = 0xE2A;
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    AutoFitColumn = true;
    AutoFitColumnName = "H";
    procNamed("GET_EMITENT_GRPOS_TRN");
}

db::StoredProc& TEXLEmitGrpPOSServRep::GetReportProc() {
    return procNamed("GET_EMITENT_GRPOS_TRN");
}

// Writes the full record itself instead of using appendRow, because appendRow would put the item's
// firm name into the third field. The order is therefore ID, NAME, FIRM_NAME and then the fourteen
// constructor fields, and the item's key must have at least two elements.
void TEXLEmitGrpPOSServRep::appendRows(const core::TDBItem& item, std::int64_t group,
                                       db::StoredProc& proc, const db::RowSet& rows) {
    auto out = [&](const char* name) { return proc.param(name).value; };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The card, service, point of sale's issuer, terminal and operation as texts.
        auto text = [&](const char* name) {
            // A null becomes an empty text here, while the numbers and the date below are passed
            // on as they come, nulls included.
            const core::Variant& v = rows.value(r, name);
            return core::Variant(v.isNull() ? std::string() : v.toString());
        };
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The group's firm stands where the issuer's would.
        DS().appendRecord({item.key().at(0), item.key().at(1), out("PFIRM_NAME"), out("PFIRM_INN"),
                           core::Variant(group), out("PGROUPNAME"), v("DATEOF"), text("GRAF_NUM"),
                           text("SERVICE"), text("POS_EMITENT"), text("TERMINAL"),
                           text("OPERATION"), v("AMOUNT"), v("PRICE"), v("DISCONT"), v("SUMPRICE"),
                           v("ID_SERVICE")});
    }
}

// The addresses are cells of the template, so moving a row or column there means changing them
// here as well.
void TEXLEmitGrpPOSServRep::layout() {
    SetNumberFormat("K15;L15;K17;L17;K20;L20;K22;L22;K24;L24", {}, 3);
    SetNumberFormat("J15", {}, 2);
}

void TEXLEmitGrpPOSServRep::formatCell(reportengine::TEXLReportBand& band, int, int rowInReport,
                                       int column, sheet::Worksheet& report,
                                       const std::string& value) {
    // The footer of the third group carries a flag and an amount too, so it is formatted like a
    // detail row. It is recognised by its exact display name; a band renamed in the template would
    // no longer match.
    const bool flagged =
        band.BandType() == Type::MasterData || band.GetDisplayName() == "GroupFooter3 - GH3";
    if (flagged && isColumn(column, 'O')) formatByFlag(report, rowInReport, value, 'I');
}

void TEXLEmitGrpPOSServRep::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // Column O is needed until the last cell is built, since formatCell takes the flag from it.
    clearColumn(report, 'O');
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace issuerbook
