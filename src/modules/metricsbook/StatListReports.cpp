#include "StatListReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "sheet/Worksheet.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

}  // namespace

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

void TEXLCardsInBlackList::SetParams(db::StoredProc& proc) {
    proc.param("P_GROUP").value = flag(ShowGroup);
}

void TEXLCardsInBlackList::BeforeBuild() {
    SetDictValue("CountRecord", std::to_string(DS().recordCount()));
}

TEXLBlackList::TEXLBlackList(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLBlackList",
                                "BlackList",
                                "STAT_PACK.Black_List_Card_Term",
                                "PCARD_BL",
                                0x802,
                                {{"TYPE_BL", FT::Integer},
                                 {"NAME_BL", FT::String, 100},
                                 {"NAME_TERMINAL", FT::String, 100},
                                 {"ID_EMITENT", FT::Integer},
                                 {"AMOUNT", FT::Integer}}}) {}

void TEXLBlackList::ReadRows(db::StoredProc& proc) {
    // The cards' list, then the firms' and the issuers' lists, into one dataset.
    TEXLBaseStatInfoReportDM::ReadRows(proc);
    for (const auto& [routine, cursor] : {std::pair{"Black_List_Firm_Term", "PFIRM_BL"},
                                          std::pair{"Black_List_Emit_Term", "PEMIT_BL"}}) {
        db::StoredProc list(Session(), nullptr, routine);
        list.setProcName(std::string("xxx.STAT_PACK.") + routine);
        db::setShemaComponent(list, Schema());
        list.execute();
        const db::RowSet& rows = list.cursor(cursor);
        for (std::size_t r = 0; r < rows.size(); ++r) AppendRow(rows, r);
    }
    DS().setIndexFieldNames("NAME_TERMINAL;TYPE_BL;ID_EMITENT");
}

void TEXLBlackList::BeforeBuild() {
    Report().OnLayout = [this](reportengine::TEXLReport&) {
        if (!DetailEmit) DeleteBand("MasterData");
    };
}

void TEXLBlackList::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    // Without the issuers the issuer's heading goes.
    if (!DetailEmit) {
        const sheet::Range f7 = sheet::Range::parse("F7");
        report.setBorder(f7, sheet::Worksheet::Edge::All, {});
        report.clearContents(f7);
    }
    TEXLBaseStatInfoReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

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

void TEXLCardService::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    const core::Variant& who = Value(rows, row, "WHO");
    const bool firm = !who.isNull() && who.toInt64() == 1;
    values[0] =
        core::Variant(textbank::text(firm ? textbank::rrstrFirms : textbank::rrstrPrivatePersons));
    DS().appendRecord(values);
}

void TEXLCardService::BeforeBuild() {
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
    LegendFlags = {reportengine::TLegendFlag::lfClient};
}

void TEXLReportByContract::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_ACTION_CARD").value = flag(UseStartPeriod);
    proc.param("P_DATE_START_ACT_CARD").value = core::Variant(wholeDay(StartFrom, false));
    proc.param("P_DATE_END_ACT_CARD").value = core::Variant(wholeDay(StartTo, true));
}

void TEXLReportByContract::BeforeBuild() {
    SetPeriodValues();
}

}  // namespace metricsbook
