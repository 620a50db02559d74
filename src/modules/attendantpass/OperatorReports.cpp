/*
 * Builds the two card reports from stored routines that are called once per card. CreateDBItem
 * turns a record of the card list into an item whose key holds the number and the holder's text;
 * ProcessItem runs the routine for that key and appends its rows to the report's data set. The
 * base class keeps what the reports share, while each report gives it the sheet, the routine, the
 * fields and the bands. Number formats are set in two steps, by column before the build and by
 * cell during it, and column A is emptied at the end.
 */
#include "OperatorReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace attendantpass {

namespace {

using data::FieldType;
using Band = reportengine::TEXLReportBandType;

// A null becomes an empty text, so that it can be joined to other strings.
std::string text(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

// The rows are numbers of template rows and the columns are letters. moneyColumns keeps only
// pointers, so the letters must outlive the report, as string literals do.
TEXLBaseAttendantpass::TEXLBaseAttendantpass(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder, const char* sheet,
                                             const char* routineName, std::uint32_t captionGroups,
                                             std::initializer_list<cardholders::DsField> fields,
                                             const std::vector<reportengine::BandDecl>& bands,
                                             std::vector<int> moneyRows,
                                             std::vector<const char*> moneyColumns)
    : TEXLCardReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "Attendantpass_OC.xls", sheet, fields),
      proc_(routine(routineName)),
      captionGroups_(captionGroups),
      moneyRows_(std::move(moneyRows)),
      moneyColumns_(std::move(moneyColumns)) {
    EXLRptMain().Bands().Define(bands);
    // Runs EXLReportBeforeBuild, where each report sets the formats of its columns.
    EXLRptMain().OnLayout = [this](reportengine::TEXLReport& sender) {
        EXLReportBeforeBuild(sender);
    };
    // Column A decides the format of its whole row, so the handler acts on that column alone and
    // only when its value is "1". If template row 14 lands on report row 27 with "1" in column A,
    // TEXLTrn's K27 and M27 take GetCostFormat(). A template row that is not in moneyRows_ keeps
    // its format.
    EXLRptMain().OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                       int rowInTemplate, int rowInReport, int column,
                                       sheet::Worksheet& report, const std::string& value) {
        if (column != 1 || core::trim(value) != "1") return;
        for (int row : moneyRows_)
            if (row == rowInTemplate)
                for (const char* c : moneyColumns_)
                    report.setNumberFormat(
                        sheet::Range::parse(std::string(c) + std::to_string(rowInReport)),
                        GetCostFormat());
    };
}

// The key's first part is the card's number, which rowsOf sends to the routine; the second is the
// text that ProcessItem writes to OWNER. The item's name is the word for a card in lower case, a
// colon and the number.
std::unique_ptr<core::TDBItem> TEXLBaseAttendantpass::CreateDBItem(data::DataSet*,
                                                                   data::DataSet* list) {
    const std::string number = list->fieldByName("GRAFNUM").asString();
    const std::string owner = core::trim(list->fieldByName("OWNER").asString());
    // A card with no owner, or one of blanks only, gets an empty text and not a label with nothing
    // after it.
    const std::string holder =
        owner.empty() ? owner : textbank::text(textbank::rrstrHolder) + ":  " + owner;
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(number), core::Variant(holder)},
        core::lowerCase(textbank::text(textbank::rrstrCard)) + ": " + number);
}

// The base class adds its own captions first; captionGroups_, which differs between the two
// reports, then selects the further groups.
void TEXLBaseAttendantpass::InitResFields() {
    TEXLCardReportDM::InitResFields();
    AddResGroups(captionGroups_, true);
}

// The key holds the number as text, so it is converted to a double for the routine's parameter.
const db::RowSet& TEXLBaseAttendantpass::rowsOf(const core::TDBItem& item) {
    // A number that is no number is refused here, before the routine runs.
    return rowsFor("P_CARD_OPER", core::Variant(item.key().at(0).toDouble()), "DATASET");
}

void TEXLBaseAttendantpass::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // Column A can be emptied only now: OnFormatCell reads its values while the cells are written.
    // Only the contents go, and the formats stay.
    TEXLCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The services of column A have chosen the formats; they do not show.
    report.clearContents(sheet::Range::columns(1, 1));
}

// The bands nest the lines by card and then by service. Template rows 9, 11, 13, 15 and 17 belong
// to no band. The money rows 14 and 16 are the line and the service's totals, so both follow the
// value in column A.
TEXLTrn::TEXLTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder)
    : TEXLBaseAttendantpass(owner, session, std::move(schema), list, std::move(moduleFolder), "Trn",
                            "CARD_OPERATOR_PACK.GET_TRN", 0x1C1A,
                            {{"GRAFNUM"},
                             {"OWNER", FieldType::String, 100},
                             {"ID_SERVICE"},
                             {"NAME_SERVICE", FieldType::String, 20},
                             {"DATEOF", FieldType::DateTime, 0, false, "dd.mm.yyyy hh:nn"},
                             {"GR_NOMER", FieldType::String, 20},
                             {"ID_POS"},
                             {"INCREMENT"},
                             {"DECREMENT"},
                             {"NAME_OPERATION", FieldType::String, 40},
                             {"NAME_CLIENT", FieldType::String, 100},
                             {"PRICE"},
                             {"INCR_SUMPRICE"},
                             {"DECR_SUMPRICE"}},
                            {{Band::Title, "A1:O8"},
                             {Band::GroupHeader, "A10:O10", "GRAFNUM"},
                             // The service group ends with the one footer, its totals.
                             {Band::GroupHeader, "A12:O12", "ID_SERVICE", "GroupFooter1"},
                             {Band::MasterData, "A14:O14"},
                             {Band::GroupFooter, "A16:O16"},
                             {Band::Summary, "A18:O28"}},
                            {14, 16}, {"K", "M"}) {
    AutoFitColumn = true;
    AutoFitColumnName = "I";
}

// appendRecord takes its values by position, so the 14 values must keep the order of the
// constructor's field list. The routine's INCR goes to the field INCREMENT, while DECREMENT has
// the same name on both sides. A card without rows adds no record.
void TEXLTrn::ProcessItem(core::TDBItem* item) {
    const db::RowSet& rows = rowsOf(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The id is rounded to a whole number, as std::to_string of a double would print six
        // decimals. Id 12 with the name "North" gives "[12]North", and a null name gives "[12]".
        const std::string client = "[" + std::to_string(std::llround(v("ID_CLIENT").toDouble())) +
                                   "]" + text(v("NAME_CLIENT"));
        DS().appendRecord({item->key().at(0).toDouble(), item->key().at(1), v("ID_SERVICE"),
                           v("NAME_SERVICE"), v("DATEOF"), v("GR_NOMER"), v("ID_POS"), v("INCR"),
                           v("DECREMENT"), v("NAME_OPERATION"), client, v("PRICE"),
                           v("INCR_SUMPRICE"), v("DECR_SUMPRICE")});
    }
}

// K and M get format 1 here for the line and the footer; OnFormatCell then replaces it in the rows
// whose column A is "1". These two letters must therefore match the money columns passed to the
// constructor.
void TEXLTrn::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseAttendantpass::EXLReportBeforeBuild(sender);
    SetNumberFormat("J14", {}, 2);
    for (const char* column : {"L", "N"})
        SetNumberFormat(std::string(column) + "14", std::string(column) + "16", 3);
    for (const char* column : {"K", "M"})
        SetNumberFormat(std::string(column) + "14", std::string(column) + "16", 1);
}

// One group level only, the card; the services are its lines. Row 14 is the only money row, so
// OnFormatCell leaves the footer in row 18 alone.
TEXLService::TEXLService(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseAttendantpass(owner, session, std::move(schema), list, std::move(moduleFolder),
                            "Service", "CARD_OPERATOR_PACK.GET_SERVICE", 0x1A08,
                            {{"GRAFNUM"},
                             {"OWNER", FieldType::String, 100},
                             {"ID_SERVICE"},
                             {"NAME_SERVICE", FieldType::String, 20},
                             {"INCR"},
                             {"DECR"},
                             {"INCR_SUMPRICE"},
                             {"DECR_SUMPRICE"}},
                            {{Band::Title, "A1:J8"},
                             {Band::GroupHeader, "A10:J10", "GRAFNUM", "GroupFooter1"},
                             {Band::MasterData, "A14:J14"},
                             {Band::GroupFooter, "A18:J18"},
                             {Band::Summary, "A19:J32"}},
                            {14}, {"F", "H"}) {}

// The eight values follow the constructor's field list by position. The card's number and holder
// come from the key and repeat in each record; the rest comes from the routine's row.
void TEXLService::ProcessItem(core::TDBItem* item) {
    const db::RowSet& rows = rowsOf(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({item->key().at(0).toDouble(), item->key().at(1), v("ID_SERVICE"),
                           v("NAME_SERVICE"), v("INCR"), v("DECR"), v("INCR_SUMPRICE"),
                           v("DECR_SUMPRICE")});
    }
}

// F and H are this report's money columns, so their format 1 is likewise replaced in lines whose
// column A is "1".
void TEXLService::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseAttendantpass::EXLReportBeforeBuild(sender);
    SetNumberFormat("F14", {}, 1);
    SetNumberFormat("H14", {}, 1);
    SetNumberFormat("G14", "G20", 3);
    SetNumberFormat("I14", "I20", 3);
}

}  // namespace attendantpass
