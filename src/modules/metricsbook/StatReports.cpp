/*
 * Defines the simpler statistical reports, each by a spec naming its template sheet, stored
 * procedure, dataset fields and, where needed, period parameters and dictionary variables. The
 * overrides fill in what the spec cannot express: SetParams adds a report's own parameters,
 * ReadRows or AppendRow shapes the records, and BeforeBuild puts texts into the dictionary.
 * Records are appended by position, so the values in an AppendRow must keep the order of the field
 * list in the same class's constructor. Counts gathered while reading are published in
 * BeforeBuild, once the rows are in.
 */
#include "StatReports.h"

#include "MetricsbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

// Turns null into 0 and yields a 64-bit integer, so callers can add two counts with toInt64
// without testing each for null.
core::Variant integer(const core::Variant& v) {
    return core::Variant(std::int64_t(v.isNull() ? 0 : v.toInt64()));
}

}  // namespace

TEXLStatCard::TEXLStatCard(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLStatCard",
                                "StatCard",
                                "STAT_PACK.GET_STATE_CARD_COUNT",
                                "DATASET",
                                0x40C,
                                {{"ID", FT::Integer},
                                 {"SORT_ORDER", FT::Integer},
                                 {"CARDTYPE", FT::String, 19},
                                 {"STATE", FT::String, 24},
                                 {"CARD_PRODUCED_PERSON", FT::Integer},
                                 {"CARD_PRODUCED_FIRM", FT::Integer},
                                 {"ALL_CARD", FT::Integer},
                                 {"CARD_SUM", FT::Integer}},
                                {},
                                {},
                                {"STARTDATE", "FINISHDATE"}}) {}

// The base sets the parameters common to the reports, the period among them; this adds the one
// that only this routine takes.
void TEXLStatCard::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_FORMAT_SELECT").value = flag(FormatSelect);
}

// Works out CARD_SUM as persons plus firms instead of reading it. A null person count with 3 firm
// cards gives 0, 3 and a sum of 3. ALL_CARD is copied as it came and takes no part in that sum.
void TEXLStatCard::AppendRow(const db::RowSet& rows, std::size_t row) {
    const core::Variant person = integer(Value(rows, row, "CARD_PRODUCED_PERSON"));
    const core::Variant firm = integer(Value(rows, row, "CARD_PRODUCED_FIRM"));
    // ID is the constant 1 in every record, not a value from the cursor. The rest follows the
    // constructor's field order, with the sum last.
    DS().appendRecord({core::Variant(std::int64_t(1)), Value(rows, row, "SORT_ORDER"),
                       Value(rows, row, "CARDTYPE"), Value(rows, row, "STATE"), person, firm,
                       Value(rows, row, "ALL_CARD"),
                       core::Variant(person.toInt64() + firm.toInt64())});
}

void TEXLStatCard::BeforeBuild() {
    SetDictValue("CaptionItog", textbank::text(textbank::rrstrTotal));
}

// Nothing is overridden, so the spec carries the whole report. The range D6:H6 and the row 6 with
// letters D to H in the last entry name the same cells; if the template's columns move, change
// both.
TEXLDebtOfClients::TEXLDebtOfClients(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLDebtOfClients",
                                "DebtOfClients",
                                "STAT_PACK.GET_DEBT_OF_CLIENTS",
                                "RESULT",
                                0x2400,
                                {{"name_service", FT::String, 40},
                                 {"uridical_account", FT::Float, 0, "URIDICAL_ACOUNT"},
                                 {"physical_account", FT::Float},
                                 {"burse_account", FT::Float}},
                                {{"D6:H6", 1}},
                                {3, {6}, {"D", "E", "F", "G", "H"}}}) {}

// As in the debt report, D10:G10 and the row 10 with letters D to G describe the same cells and
// have to move together. The last pair holds the names under which this routine takes the period;
// they differ from routine to routine.
TEXLTrnAccount::TEXLTrnAccount(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLTrnAccount",
                                "TrnAccount",
                                "STAT_PACK.GET_TRN_ACCOUNT",
                                "RESULT",
                                0x14,
                                {{"ID_SERVICE", FT::Integer},
                                 {"NAME_SERVICE", FT::String, 40},
                                 {"AMOUNT_L1", FT::Float},
                                 {"AMOUNT_1", FT::Float},
                                 {"AMOUNT_L2", FT::Float},
                                 {"AMOUNT_2", FT::Float}},
                                {{"D10:G10", 1}},
                                {3, {10}, {"D", "E", "F", "G"}},
                                {"P_BEGIN_DATE", "P_END_DATE"}}) {}

// WithAccountCorrect is sent whether it is set or not, so the routine gets an explicit choice on
// each run.
void TEXLTrnAccount::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_WITH_ACCOUNT_CORRECT").value = flag(WithAccountCorrect);
}

TdmEXLPaymentTypes::TdmEXLPaymentTypes(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TdmEXLPaymentTypes",
                                "PaymentTypes",
                                "STAT_PACK.GET_PAYMENT_TYPES",
                                "P_DATASET",
                                0x1C02,
                                {{"TYPE", FT::String, 100}, {"SUMPRICE", FT::Float}},
                                {{"D7:D8", 3}},
                                {},
                                {"P_DATE_START", "P_DATE_END"}}) {}

// Mark goes to the routine unchanged, so the caller has to keep it within 0 to 2.
void TdmEXLPaymentTypes::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_MARK").value = core::Variant(std::int64_t(Mark));
}

void TdmEXLPaymentTypes::AppendRow(const db::RowSet& rows, std::size_t row) {
    // The routine names the type by the name of its text; a name the module does not know is
    // shown as it stands.
    static const textbank::NamedText* const kTypes[] = {
        &texts::rrstrPayTypeNonCash, &texts::rrstrPayTypeCash, &texts::rrstrPayTypeNone};
    // The cursor's column is PAYMENT_TYPE while the dataset's field is TYPE, so the value is
    // fetched here under its own name.
    std::string type = textOf(Value(rows, row, "PAYMENT_TYPE"));
    // Compares with the name of each known text and swaps in its wording. When none matches, type
    // keeps what the routine sent.
    for (const textbank::NamedText* named : kTypes)
        if (type == named->name) type = textbank::text(*named);
    DS().appendRecord({core::Variant(type), Value(rows, row, "SUMPRICE")});
}

TdmEXLBonusInSystem::TdmEXLBonusInSystem(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TdmEXLBonusInSystem",
                                "BonusInSystem",
                                "STAT_PACK.GET_BONUS_IN_SYSTEM",
                                "RESULT",
                                0x808,
                                {{"BONUS", FT::Float}},
                                {{"D7", 1}},
                                {},
                                {"P_START", "P_FINISH"}}) {}

// The routine returns a single number in RESULT and no cursor, so the base's reading is replaced,
// not extended. Exactly one record is appended, whatever the number is.
void TdmEXLBonusInSystem::ReadRows(db::StoredProc& proc) {
    DS().appendRecord({proc.param("RESULT").value});
}

// The two variable names at the end of the spec are the ones BeforeBuild fills, so they have to be
// spelled alike in both places.
TEXLStatLocksCard::TEXLStatLocksCard(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLStatLocksCard",
                                "CardLocks",
                                "STAT_PACK.GET_CARD_LOCKS",
                                "DATASET",
                                0x8,
                                {{"ID", FT::Integer},
                                 {"NAME_WHO", FT::String, 100},
                                 {"DATEOF", FT::DateTime},
                                 {"GRAF_NUM", FT::String, 20},
                                 {"LOCKS", FT::String, 1}},
                                {},
                                {},
                                {"STARTDATE", "FINISHDATE"},
                                {"LockCount", "UnLockCount"}}) {}

// AppendRow counts as the rows are read, so both counters go back to 0 before the base starts
// reading. Reset afterwards, the totals would be lost; not reset at all, a second read would add
// to the first.
void TEXLStatLocksCard::ReadRows(db::StoredProc& proc) {
    LockCount = UnLockCount = 0;
    TEXLBaseStatInfoReportDM::ReadRows(proc);
}

void TEXLStatLocksCard::AppendRow(const db::RowSet& rows, std::size_t row) {
    const std::string locks = textOf(Value(rows, row, "LOCKS"));
    // Only "+" counts as a lock; any other value, an empty one included, counts as an unlock. Rows
    // marked "+", "-", "+" give 2 locks and 1 unlock, so the two counters together equal the
    // number of rows.
    ++(locks == "+" ? LockCount : UnLockCount);
    DS().appendRecord({core::Variant(std::int64_t(1)), Value(rows, row, "NAME_WHO"),
                       Value(rows, row, "DATEOF"), Value(rows, row, "GRAF_NUM"),
                       core::Variant(locks)});
}

// The counts are complete only after the last row has been read, which is why they enter the
// dictionary here and not in the constructor.
void TEXLStatLocksCard::BeforeBuild() {
    SetDictValue("LockCount", std::to_string(LockCount));
    SetDictValue("UnLockCount", std::to_string(UnLockCount));
}

// The period entry is left empty because this report is for one date, held in OnDate. That date
// reaches the routine through SetParams and the sheet through prDate.
TdmStatClientCardAmountOnDateRep::TdmStatClientCardAmountOnDateRep(QObject* owner,
                                                                   const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TdmStatClientCardAmountOnDateRep",
                                "StatClCardOnDate",
                                "STAT_PACK.CLIENT_CARD_AMOUNT_ON_DATE",
                                "P_DATASET",
                                0x41C,
                                {{"ID_TIPA_KARTY", FT::Integer},
                                 {"CARDTYPE", FT::String, 40},
                                 {"FIRM_AMOUNT", FT::Integer},
                                 {"CHEL_AMOUNT", FT::Integer},
                                 {"ALL_AMOUNT", FT::Integer}},
                                {},
                                {},
                                {},
                                {"prDate"}}) {}

// Does not call the base: the report has no period to pass, and P_DATE is the only parameter it
// sets.
void TdmStatClientCardAmountOnDateRep::SetParams(db::StoredProc& proc) {
    proc.param("P_DATE").value = core::Variant(OnDate);
}

// ALL_AMOUNT is computed here, not read: 2 firm cards and a null for persons are stored as 2, 0
// and 2. Firms come before persons, as in the field list.
void TdmStatClientCardAmountOnDateRep::AppendRow(const db::RowSet& rows, std::size_t row) {
    const core::Variant firms = integer(Value(rows, row, "FIRM_AMOUNT"));
    const core::Variant persons = integer(Value(rows, row, "CHEL_AMOUNT"));
    DS().appendRecord({Value(rows, row, "ID_TIPA_KARTY"), Value(rows, row, "CARDTYPE"), firms,
                       persons, core::Variant(firms.toInt64() + persons.toInt64())});
}

// Formats the date with the report's own locale, so the heading follows the report's language
// settings.
void TdmStatClientCardAmountOnDateRep::BeforeBuild() {
    SetDictValue("prDate", core::FormatDateTime(DateTimeFormat(), OnDate, EXLRptMain.Locale()));
}

TEXLStatEmitentCard::TEXLStatEmitentCard(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLStatEmitentCard",
                                "EmitentCard",
                                "STAT_PACK.EMITENT_CARD_GROUP_BY_STATE",
                                "P_DATASET",
                                0xA08,
                                {{"card_count", FT::Integer, 0, "CARD_COUNT"},
                                 {"card_state", FT::String, 40, "CARD_STATE"}}}) {}

// The firm number, INN and KPP are text fields, so leading zeros survive; as integers they would
// be dropped.
TdmexlFirmsInStopList::TdmexlFirmsInStopList(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TdmexlFirmsInStopList",
                                "FirmInStopList",
                                "STAT_PACK.GET_FIRMS_IN_STOP_LIST",
                                "P_DATASET",
                                0x2406,
                                {{"ID_FIRMY", FT::String, 20},
                                 {"NAME", FT::String, 100},
                                 {"INN", FT::String, 20},
                                 {"KPP", FT::String, 20},
                                 {"DOGOVOR", FT::String, 40},
                                 {"E_MAIL", FT::String, 100}}}) {}

}  // namespace metricsbook
