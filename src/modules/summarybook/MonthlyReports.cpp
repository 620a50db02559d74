/*
 * Two reports that run a stored procedure per client, gather the cursor rows in DS and shape a
 * workbook sheet around them. For both, the order is field definitions in the constructor, sheet
 * and callbacks in InitDataModule, AfterQuery for each client, then number formats before the
 * build and clean-up after it. A technical column on the sheet tells the cell callback which rows
 * hold money, and it is cleared only once the sheet is built. The monthly report also remembers
 * which months had any figures, so that empty ones can be hidden.
 */
#include "MonthlyReports.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"

namespace summarybook {

namespace {

// Month m's quantity column: D, F, H, ..., Z; its sum the column right of it.
std::string quantityColumn(int month) {
    return TEXLBaseComReportDM::ColumnName(4 + 2 * (month - 1));
}

}  // namespace

// ---- "Месячные обороты по услугам" -------------------------------------------------------------

TdmEXLComRepSRVTurnOverByMonth::TdmEXLComRepSRVTurnOverByMonth(QObject* owner, db::Session* session,
                                                               std::string schema,
                                                               data::DataSet* list,
                                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospTurnoverByMonth_(session, &Components(), "ospGET_BONUS_OF_CLIENT_ON_POS") {
    setObjectName("TdmEXLComRepSRVTurnOverByMonth");
    ospTurnoverByMonth_.setProcName("XXX.BALANCEPACK.GET_SERVICE_TURNOVER_BY_MONTH");
    // The order of these fields must follow the values AfterQuery appends: client id and name,
    // service id and name, twelve amounts, then twelve sums, 28 in all.
    addFields(DS(), {number("ID"), text("NAME", 120), number("id_service"), text("service", 40)});
    for (const char* prefix : {"amount_", "sumprice_"})
        for (int m = 1; m <= 12; ++m)
            DS().addFieldDef(number((prefix + std::to_string(m)).c_str()));
    exlrptMain.Title = " ";
}

void TdmEXLComRepSRVTurnOverByMonth::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "SRVTurnoverByMonth";
    // Cleared here and not in AfterQuery, because the flags gather over all clients: a month
    // counts as used if a single client has figures in it.
    monthHasData_.fill(false);
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        std::vector<std::string> quantities;
        for (int m = 1; m <= 13; ++m) quantities.push_back(quantityColumn(m));  // 13th: AB
        formatRowByFlag(band, rowInReport, columnInReport, value, "AE", {"MasterData"}, quantities);
    };
}

void TdmEXLComRepSRVTurnOverByMonth::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added to those already set, so the base call has to come first and its groups
    // are kept.
    SetResGroups(ResGroups() | 0x9E16, 0);
}

db::Component* TdmEXLComRepSRVTurnOverByMonth::GetWorkQuery() {
    return &ospTurnoverByMonth_;
}

void TdmEXLComRepSRVTurnOverByMonth::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospTurnoverByMonth_.cursor("RESULT");
    std::vector<const char*> columns = {"ID_SERVICE", "SERVICE"};
    // The strings must outlive the call to appendRows, as `columns` holds only pointers into them.
    // The pointers are taken in a second loop, after the last push_back, because growth of the
    // vector moves the strings and could leave earlier pointers dangling.
    std::vector<std::string> names;
    for (const char* prefix : {"AMOUNT_", "SUMPRICE_"})
        for (int m = 1; m <= 12; ++m) names.push_back(prefix + std::to_string(m));
    for (const std::string& n : names) columns.push_back(n.c_str());
    appendRows(DS(), rows, {item->key().at(0), item->key().at(1)}, columns);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int m = 1; m <= 12; ++m) {
            // Null and zero both count as no data, while a negative figure counts as data. Either
            // a quantity or a sum is enough to mark the month; March, m = 3, sets index 2.
            auto some = [&](const char* prefix) {
                const core::Variant& v = rows.value(r, prefix + std::to_string(m));
                return !v.isNull() && v.toDouble() != 0;
            };
            if (some("AMOUNT_") || some("SUMPRICE_")) monthHasData_[std::size_t(m - 1)] = true;
        }
}

void TdmEXLComRepSRVTurnOverByMonth::BeforeFillDictionary() {
    // Set ahead of the base call so that the base already sees both flags.
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TdmEXLComRepSRVTurnOverByMonth::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // For each row this joins the thirteen sum cells into one list. Row 12 gives E12;G12 and so on
    // up to AA12 for December (5 + 22 = 27) and AC12 for the thirteenth pair. The addresses are
    // those of the template, since the build has not run yet.
    for (const char* row : {"12", "14", "17"}) {
        std::string cells;
        for (int m = 1; m <= 13; ++m)
            cells += (cells.empty() ? "" : ";") + ColumnName(5 + 2 * (m - 1)) + row;
        SetNumberFormat(cells, {}, 3);
    }
}

void TdmEXLComRepSRVTurnOverByMonth::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                         sheet::Worksheet& report, int rowCount,
                                                         int colCount) {
    // AE carries the flag that OnFormatCell reads during the build, so it can be emptied only now.
    clearColumn(report, "AE");
    // Both columns of an unused month get width 0; for March these are 8 and 9, H and I. The
    // thirteenth pair is outside the loop and stays visible.
    if (HideEmptyMonths)
        for (int m = 1; m <= 12; ++m)
            if (!monthHasData_[std::size_t(m - 1)])
                for (int c : {4 + 2 * (m - 1), 5 + 2 * (m - 1)})
                    setColumnWidth(sender, ColumnName(c), 0);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- "Накопленные бонусы" ----------------------------------------------------------------------

TdmEXLComRepBonusOfCard::TdmEXLComRepBonusOfCard(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetBonusOfClientOnPos_(session, &Components(), "ospGET_BONUS_OF_CLIENT_ON_POS") {
    setObjectName("TdmEXLComRepBonusOfCard");
    ospGetBonusOfClientOnPos_.setProcName("XXX.BALANCEPACK.GET_BONUS_OF_CLIENT_ON_POS");
    // Same order as in AfterQuery: the two leading values, then the six cursor columns.
    addFields(DS(), {number("ID"), text("NAME", 120), number("POS_ID"), text("POS_NAME", 120),
                     number("SERVICE_ID"), text("SERVICE_NAME", 40), number("QUANTITY_SERVICE"),
                     number("QUANTITY_BONUS")});
    exlrptMain.Title = " ";
}

// The value is read when the query is prepared and again at layout, so it must be set before the
// report is prepared and not changed in between.
void TdmEXLComRepBonusOfCard::SetGroupByPOS(bool value) {
    groupByPos_ = value;
}

void TdmEXLComRepBonusOfCard::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "BonusOfClientOnPOS";
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // Without grouping by point of sale the inner group is removed from the layout. FindBand
        // guards against deleting a band that is no longer there.
        if (!groupByPos_ && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        formatRowByFlag(band, rowInReport, columnInReport, value, "H",
                        {"MasterData", GetGroupFooterName(2), GetGroupFooterName(1), "Summary"},
                        {"E:F"});
    };
}

void TdmEXLComRepBonusOfCard::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1602, 0);
}

db::Component* TdmEXLComRepBonusOfCard::GetWorkQuery() {
    return &ospGetBonusOfClientOnPos_;
}

void TdmEXLComRepBonusOfCard::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    // Keeps the procedure's level of detail in step with the layout: the same flag decides here
    // about the rows and in OnLayout about the group.
    ospGetBonusOfClientOnPos_.param("P_POSDETAIL").value =
        core::Variant(std::int64_t(groupByPos_ ? 1 : 0));
}

void TdmEXLComRepBonusOfCard::AfterQuery(core::TDBItem* item) {
    // The client's id is put before the name, so key parts 17 and "Alpha" give "[17] Alpha". The
    // monthly report passes the name as it is.
    const std::string name =
        "[" + item->key().at(0).toString() + "] " + item->key().at(1).toString();
    appendRows(
        DS(), ospGetBonusOfClientOnPos_.cursor("P_RESULT"),
        {item->key().at(0), core::Variant(name)},
        {"POS_ID", "POS_NAME", "SERVICE_ID", "SERVICE_NAME", "QUANTITY_SERVICE", "QUANTITY_BONUS"});
}

void TdmEXLComRepBonusOfCard::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfEmitent);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TdmEXLComRepBonusOfCard::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("E8:F11", {}, 3);
}

void TdmEXLComRepBonusOfCard::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // H holds the money flag for E:F while the cells are being formatted and is of no use to the
    // reader afterwards.
    clearColumn(report, "H");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
