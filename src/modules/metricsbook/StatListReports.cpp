/*
 * Feeds three list reports from stored procedures. Each constructor hands the base class one
 * description: the routine, its cursor, the record's fields and the dictionary keys. SetParams
 * then copies the report's public options into the call, so a caller must set them before that
 * point. BeforeBuild supplies the values for the declared keys, and TEXLCardService also composes
 * each record itself.
 */
#include "StatListReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

}  // namespace

// A fourth element in a field entry names the result column the value comes from, as
// GRAF_NUMBER_CARD for card. The key CountRecord must stay spelled as in BeforeBuild.
TEXLCardsInBlackList::TEXLCardsInBlackList(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLCardsInBlackList",
                                "Cards in black-list",
                                "STAT_PACK.GET_CARD_IN_BLACK_LIST",
                                "RESULT",
                                0x1008,
                                {{"client", FT::String, 100, "CLIENT"},
                                 {"card", FT::String, 20, "GRAF_NUMBER_CARD"},
                                 {"state", FT::String, 40, "STATE"},
                                 {"owner", FT::String, 100, "OWNER"},
                                 {"datetime", FT::String, 20, "DATETIME"},
                                 {"COMMENT_STATE", FT::String, 250},
                                 {"NAME_GROUP", FT::String, 250}},
                                {},
                                {},
                                {},
                                {"CountRecord"}}) {}

// The base version is not called here: the description above names no period parameters.
void TEXLCardsInBlackList::SetParams(db::StoredProc& proc) {
    proc.param("P_GROUP").value = flag(ShowGroup);
}

void TEXLCardsInBlackList::BeforeBuild() {
    // The count comes from the dataset, not from the routine, so it holds only once the rows have
    // been appended.
    SetDictValue("CountRecord", std::to_string(DS().recordCount()));
}

// ur_or_phys has no source column, since AppendRow works it out. It must stay the first field,
// because AppendRow writes it by position.
TEXLCardService::TEXLCardService(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLCardService",
                                "CardService",
                                "STAT_PACK.GET_CARD_WITHOUT_TRN",
                                "DATASET",
                                0x60A,
                                {{"ur_or_phys", FT::String, 40, {}, true},
                                 {"client_id", FT::String, 20, "CLIENT_ID"},
                                 {"card_id", FT::String, 20, "GRAFNUM"},
                                 {"card_state", FT::String, 40, "STATE"},
                                 {"client_name", FT::String, 100, "CLIENT_NAME"},
                                 {"NAME_GROUP", FT::String, 250}},
                                {},
                                {},
                                {},
                                {"report_date"}}) {}

void TEXLCardService::SetParams(db::StoredProc& proc) {
    proc.param("PDATEOF").value = core::Variant(NotServedSince);
    proc.param("P_DISTRIBUTE_DATE").value = core::Variant(IssuedBefore);
    proc.param("P_GROUP").value = flag(ShowGroup);
}

// Takes the declared fields as they come, then replaces the first with a heading for the kind of
// client.
void TEXLCardService::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    const core::Variant& who = Value(rows, row, "WHO");
    // WHO is read straight from the result and is not a field of the record. 1 gives the firms'
    // text; 0, 2 or null gives the private persons' one. The null test comes first, so a null is
    // never converted.
    const bool firm = !who.isNull() && who.toInt64() == 1;
    values[0] =
        core::Variant(textbank::text(firm ? textbank::rrstrFirms : textbank::rrstrPrivatePersons));
    DS().appendRecord(values);
}

void TEXLCardService::BeforeBuild() {
    // This is the same value that goes to PDATEOF, so the printed date and the selection agree.
    SetDictValue("report_date",
                 core::FormatDateTime(DateTimeFormat(), NotServedSince, Report().Locale()));
}

TEXLReportByContract::TEXLReportByContract(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLReportByContract",
                                "ReportByContract",
                                "STAT_PACK.GET_CLIENTS_CONTRACT",
                                "P_DATASET",
                                0x40C,
                                {{"CLIENT_NAME", FT::String, 100},
                                 {"CLIENT_CONTRACT", FT::String, 40},
                                 {"CONTRACT_TYPE", FT::String, 40},
                                 {"CONTRACT_START", FT::String, 20},
                                 {"CONTRACT_END", FT::String, 20},
                                 {"CONTRACT_COMMENT", FT::String, 250}},
                                {},
                                {},
                                {"P_DATE_OF_START", "P_DATE_OF_END", true},
                                {"dt1", "dt2"}}) {
    // LegendFlags is inherited, so it can only be set in the body, after the base constructor has
    // run.
    LegendFlags = {reportengine::TLegendFlag::lfClient};
}

void TEXLReportByContract::SetParams(db::StoredProc& proc) {
    // The base call deals with the main period, whose parameter names stand in the description;
    // the lines below add the second period.
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_ACTION_CARD").value = flag(UseStartPeriod);
    // Both bounds are sent even when UseStartPeriod is off; P_ACTION_CARD tells the routine which
    // case it is.
    proc.param("P_DATE_START_ACT_CARD").value = core::Variant(wholeDay(StartFrom, false));
    proc.param("P_DATE_END_ACT_CARD").value = core::Variant(wholeDay(StartTo, true));
}

void TEXLReportByContract::BeforeBuild() {
    SetPeriodValues();
}

}  // namespace metricsbook
