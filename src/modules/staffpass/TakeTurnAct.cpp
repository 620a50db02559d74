/*
 * Builds a printable sheet of hand-over acts for the chosen cards. CreateDBItem turns a row of the
 * card list into an item keyed by the card number, and ProcessItem queries with that key and
 * appends one record per returned row to the report's data set. While the sheet is being filled,
 * the cell handler set in the constructor collects the rows on which acts end. EXLReportAfterBuild
 * then turns those rows into page breaks, so it depends on the handler having run first.
 */
#include "TakeTurnAct.h"

#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "sheet/Worksheet.h"

namespace staffpass {

namespace {

// The act's last row in the sheet's band A1:G17.
constexpr int kActLastRow = 17;

}  // namespace

TEXLTakeTurnActDM::TEXLTakeTurnActDM(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLCardReportDM(
          owner, session, std::move(schema), list, std::move(moduleFolder), "Staffpass_OC.xls",
          "TakeTurnAct",
          {{"CARD_GRAPH_NUM"},
           {"TRANSFER_MOMENT", data::FieldType::DateTime, 0, false, "dd.mm.yyyy hh:nn"},
           {"CARD_HOLDER", data::FieldType::String, 100},
           {"CARD_STATE", data::FieldType::String, 100},
           {"CARD_TYPE", data::FieldType::String, 100},
           {"FIRM_NAME", data::FieldType::String, 255},
           {"EMPLOYE_FIO", data::FieldType::String, 100},
           {"DATE_OF", data::FieldType::DateTime}}),
      ospGetTekeTurnAct_(routine("CARD_EMPLOYE_BALANCE_PACK.GET_TAKE_TURN_ACT")) {
    EXLRptMain().OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                       int rowInTemplate, int rowInReport, int column,
                                       sheet::Worksheet&, const std::string&) {
        // Testing a single column stores an act's end once instead of once for each cell of the
        // row.
        if (column == 1 && rowInTemplate == kActLastRow) actEnds_.push_back(rowInReport);
    };
}

void TEXLTakeTurnActDM::InitResFields() {
    TEXLCardReportDM::InitResFields();
    // The card captions and the point-of-sale captions.
    AddResGroups(0x18, true);
}

std::unique_ptr<core::TDBItem> TEXLTakeTurnActDM::CreateDBItem(data::DataSet*,
                                                               data::DataSet* list) {
    const data::Field& number = list->fieldByName("GRAFNUM");
    // The numeric form of the number becomes the key that ProcessItem later passes as
    // P_CARD_GRAPH_NUM.
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(number.asFloat())},
                                           number.asString());
}

void TEXLTakeTurnActDM::ProcessItem(core::TDBItem* item) {
    const core::Variant number = item->key().at(0);
    // A card for which no rows come back adds no record. The values below are matched to fields by
    // position, so their order must stay that of the field list in the constructor.
    const db::RowSet& rows = rowsFor("P_CARD_GRAPH_NUM", number);
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({number, rows.value(r, "TRANSFER_MOMENT"), rows.value(r, "CARD_HOLDER"),
                           rows.value(r, "CARD_STATE"), rows.value(r, "CARD_TYPE"),
                           rows.value(r, "FIRM_NAME"), rows.value(r, "EMPLOYE_FIO"),
                           rows.value(r, "DATE_OF")});
}

void TEXLTakeTurnActDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                            sheet::Worksheet& report, int rowCount, int colCount) {
    // The break is given the row after the act's last one: an act ending on report row 17 passes
    // 18.
    TEXLCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Every act ends its printed page.
    for (int row : actEnds_) report.addRowBreak(row + 1);
}

}  // namespace staffpass
