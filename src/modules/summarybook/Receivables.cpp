/*
 * Builds receivable and payable reports, one procedure call and at most one row per client. In
 * both classes PrepareReport picks the template sheet, PrepareQuery sets the input parameters, and
 * AfterQuery reads the output parameters and appends a row or skips the client. The first class
 * also compares contracts at two dates, spreads the debt by age and adds requisites and a card
 * number; debtState_ carries its contract result from PrepareQuery to AfterQuery, so the two must
 * run in turn for each client. The second class keeps a plain row and fills the document's heading
 * just before the build.
 */
#include "Receivables.h"

#include "AccountingTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <cmath>
#include <optional>

namespace summarybook {

namespace {

constexpr int kReceivablesFlagColumn = 21;  // U: the row's DebtState

core::DateTime wholeDay(core::DateTime d) {
    return core::DateTime(std::floor(d.serial()));
}

// "[id] name" of a client item.
core::Variant keyedCaption(const core::TDBItem& item) {
    // The key is held as a double; rounding it to an integer keeps decimals out of the caption, so
    // 125.0 gives "[125] " and the name.
    return core::Variant("[" + std::to_string(std::llround(item.key().at(0).toDouble())) + "] " +
                         item.key().at(1).toString());
}

}  // namespace

// ---- TdmAccountsReceivable ---------------------------------------------------------------

TdmAccountsReceivable::TdmAccountsReceivable(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      stprocAccountsReceivable_(session, &Components(), "stprocAccountsReceivable"),
      stprocAccountsReceivable2_(session, &Components(), "stprocAccountsReceivable2"),
      ospAccountCurrExceedDebits_(session, &Components(), "ospAccountCurrExceedDebits"),
      ospGetContractDelayPayment_(session, &Components(), "ospGetContractDelayPayment"),
      stprocInfOfClient_(session, &Components(), "stprocInfOfClient"),
      oqGetClientCard_(session, &Components(), "oqGetClientCard") {
    setObjectName("TdmAccountsReceivable");
    stprocAccountsReceivable_.setProcName("XXX.BALANCEPACK.ACCOUNTS_RECEIVABLE");
    stprocAccountsReceivable2_.setProcName("XXX.BALANCEPACK.ACCOUNTS_RECEIVABLE2");
    ospAccountCurrExceedDebits_.setProcName("XXX.BALANCEPACK.ACCOUNTS_CURR_EXCEED_DEBTIS");
    ospGetContractDelayPayment_.setProcName("XXX.BALANCEPACK.GET_CONTRACT_DELAY_PAYMENT");
    stprocInfOfClient_.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    // The client's cards' printed numbers; the smallest number among them is the card shown
    // (a printed number that is not a number is passed over).
    oqGetClientCard_.setSql(
        "SELECT crd.GRAFNUM\nFROM   &shema.v_card_client crd\nWHERE  crd.ID_CLIENT = "
        ":p_client_id\nAND    crd.WHO = :p_who");
    // AfterQuery appends by position, so these twenty fields and its list must keep the same
    // order. The six fields from debt_30 to debt_year match buckets 0 to 5.
    addFields(DS(), {id(),
                     name(100),
                     text("client_contract", 512),
                     text("client_inn", 512),
                     text("client_kpp", 512),
                     text("client_address", 4000),
                     text("client_bank", 4000),
                     number("debt"),
                     number("debt_30"),
                     number("debt_30_60"),
                     number("debt_61_90"),
                     number("debt_91_180"),
                     number("debt_181_366"),
                     number("debt_year"),
                     dateTime("date"),
                     integer("credit_period"),
                     text("clc_client_caption", 512),
                     number("CurrentDebt"),
                     integer("DebtState"),
                     text("CardNum", 20)});
    exlrptMain.Title = " ";
    // The work procedures are executed and hand their results back in output parameters, which
    // AfterQuery reads; no cursor of theirs is used.
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

// The tests run upwards, so each needs only its upper bound. That bound belongs to the bucket
// except in the first: 29 gives 0, 30 and 60 give 1, 61 gives 2, 366 gives 4 and 367 gives 5. A
// negative age, from a debt that begins after the report date, gives 0.
int TdmAccountsReceivable::AgeBucket(int age) {
    if (age < 30) return 0;
    if (age <= 60) return 1;
    if (age <= 90) return 2;
    if (age <= 180) return 3;
    if (age <= 366) return 4;
    return 5;
}

void TdmAccountsReceivable::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    // The row's "date" is read as DS.date: the dictionary's "date" is found first.
    exlrptMain.RegisterDataSet("DS", &DS());
    SetDictValue("date", "");
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        // The flag cell in U is the trigger that colours its row, and only in detail rows of the
        // current debt variant. A "1" in U12 fills J12:S12; it stands for a contract that differs
        // between the start and the end of the period.
        if (!UseCurrentDebt || columnInReport != kReceivablesFlagColumn || value != "1" ||
            band.GetDisplayName() != "MasterData")
            return;
        report.updateFormat(sheet::Range::parse("J" + std::to_string(rowInReport) + ":S" +
                                                std::to_string(rowInReport)),
                            [](sheet::CellFormat& f) {
                                f.fill.pattern = "solid";
                                f.fill.foreground = sheet::Color::indexed(6);
                            });
    };
}

void TdmAccountsReceivable::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0xBE0E, 0);
}

db::Component* TdmAccountsReceivable::GetWorkQuery() {
    // Receivable2 is tested first, so it takes precedence over UseCurrentDebt in the choice of
    // procedure.
    if (Receivable2) return &stprocAccountsReceivable2_;
    return UseCurrentDebt ? &ospAccountCurrExceedDebits_ : &stprocAccountsReceivable_;
}

void TdmAccountsReceivable::PrepareReport() {
    // Payable wins over Receivable2 here. The current debt variant has no sheet of its own;
    // EXLReportBeforeBuild adapts the columns of the shared one.
    exlrptMain.TemplSheet = Payable       ? "AccountsPayable"
                            : Receivable2 ? "AccountReceivable2"
                                          : "AccountReceivable";
    // Replaces the empty value set in InitDataModule, this time with the hour, since ReportDate
    // may carry one.
    SetDictValue("date",
                 core::FormatDateTime("dd.mm.yyyy hh:nn:ss", ReportDate, exlrptMain.Locale()));
    TEXLBaseComReportDM::PrepareReport();
}

void TdmAccountsReceivable::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    const core::Variant client(item->key().at(0).toDouble());
    const core::Variant who{double(ClientKind)};
    proc->param("P_CLIENT_ID").value = client;
    proc->param("P_WHO").value = who;
    // Reset for each client, or the mark of one client would pass to the next.
    debtState_ = 0;
    if (UseCurrentDebt) {
        db::StoredProc& contract = ospGetContractDelayPayment_;
        // Both calls share one procedure object, and the second overwrites the outputs of the
        // first. The delay and the contract at the period's end are therefore copied before the
        // call for its beginning.
        auto readContract = [&](core::DateTime on) {
            contract.param("P_ID_CLIENT").value = client;
            contract.param("P_WHO").value = who;
            contract.param("P_DATE_OF").value = core::Variant(on);
            contract.execute();
        };
        readContract(PeriodEnd);
        const double delay = numberOf(contract.param("P_DELAY_PAYMENT").value);
        const core::Variant endContract = contract.param("P_CONTRACT_GUID").value;
        // While the payment delay still covers the report day, the debt is taken from the start of
        // the period, otherwise from the day after its end. With a period end of 45000 and a delay
        // of 10, report day 45010 still gives PeriodBegin, while 45011 gives 45001. The report
        // date is cut to a whole day, so its hour cannot tip the comparison.
        proc->param("P_DATE_BEGIN").value =
            core::Variant(delay + PeriodEnd.serial() >= wholeDay(ReportDate).serial()
                              ? PeriodBegin
                              : core::DateTime(PeriodEnd.serial() + 1));
        proc->param("P_DATE_END").value = core::Variant(ReportDate);
        readContract(PeriodBegin);
        const core::Variant beginContract = contract.param("P_CONTRACT_GUID").value;
        // A null identifier is read as an empty text. No contract at either date therefore counts
        // as unchanged, and a contract at only one of them as a change.
        auto text = [](const core::Variant& v) {
            return v.isNull() ? std::string() : v.toString();
        };
        if (text(beginContract) != text(endContract)) debtState_ = 1;
    } else {
        // Only ACCOUNTS_RECEIVABLE is given the direction, 1 for payables and 0 for receivables;
        // ACCOUNTS_RECEIVABLE2 gets the date alone besides the client.
        if (!Receivable2)
            proc->param("P_IS_DEBT_OR_CREDIT").value = core::Variant(Payable ? 1.0 : 0.0);
        proc->param("P_DATE_OF").value = core::Variant(ReportDate);
    }
}

// The smallest printed number among the client's cards that is a number; empty without one.
std::string TdmAccountsReceivable::cardNumber(double client) {
    // The query object serves one client after another, so it is closed before the new parameters
    // are set.
    oqGetClientCard_.close();
    oqGetClientCard_.setParam("p_client_id", core::Variant(client));
    oqGetClientCard_.setParam("p_who", core::Variant(double(ClientKind)));
    oqGetClientCard_.open();
    std::optional<long double> smallest;
    std::string shown;
    const db::RowSet& rows = oqGetClientCard_.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant v = rows.value(r, "GRAFNUM");
        if (v.isNull()) continue;
        const std::string text = core::trim(v.toString());
        // Only plain digits pass, so "12A", "-5" and "1.5" are skipped, and the conversion below
        // never meets text it cannot read.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) continue;
        const long double n = std::stold(text);
        // Numbers are compared by value and not as text, so "0099" comes before "100". On equal
        // values the first card read stays.
        if (!smallest || n < *smallest) {
            smallest = n;
            // Leading zeros are cut but the last digit is kept: "000123" gives "123", and "000"
            // gives "0" because the start is capped at the final position.
            shown = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
        }
    }
    oqGetClientCard_.close();
    return shown;
}

void TdmAccountsReceivable::AfterQuery(core::TDBItem* item) {
    db::StoredProc* proc = GetspProc();
    const core::Variant begin = proc->param("P_BEGIN_DATE").value;
    const double creditPeriod = numberOf(proc->param("P_CREDIT_PERIOD").value);
    // A client without a debt start date gets no row, except in the Receivable2 variant. A
    // negative credit period drops the client in every variant.
    if ((!Receivable2 && begin.isNull()) || creditPeriod < 0) return;
    // Both dates are cut to whole days first, so the age counts calendar days: from 45000.9 to
    // 45031.1 it is 31, not 30. Without a start date the age is 0 and the debt lands in the first
    // bucket.
    const int age = begin.isNull() ? 0
                                   : int(std::floor(wholeDay(ReportDate).serial() -
                                                    wholeDay(begin.toDateTime()).serial()));
    double current = 0, debt = 0;
    if (UseCurrentDebt) {
        // Here the overdue part becomes the debt that is spread by age, and the current part goes
        // to its own field. In the other variants that field stays 0.
        current = numberOf(proc->param("P_CURRENT_DEBT").value);
        debt = numberOf(proc->param("P_EXCEED_DEBT").value);
    } else {
        debt = numberOf(proc->param("P_AMOUNT").value);
    }
    const double client = item->key().at(0).toDouble();
    // The card query runs only where the number is wanted, for private persons in the plain
    // receivables; other rows get an empty text.
    const std::string card =
        !Payable && !Receivable2 && ClientKind == PrivatePersons ? cardNumber(client) : "";
    // The day the debt arose (shown as a date).
    core::Variant date;
    // Stays null when nothing is owed, even if the procedure gave a start date.
    if (debt > 0 && !begin.isNull()) date = core::Variant(begin.toDateTime());
    db::StoredProc& info = stprocInfOfClient_;
    info.param("P_CLIENT_ID").value = core::Variant(client);
    info.param("P_WHO").value = core::Variant(double(ClientKind));
    info.execute();
    const db::RowSet& requisites = info.cursor("RESULT");
    // Only the first row of requisites is used. A client without one still gets its report row,
    // with nulls in these fields.
    auto requisite = [&](const char* column) {
        return requisites.empty() ? core::Variant() : requisites.value(0, column);
    };
    // The whole debt goes into a single bucket and the others stay 0: 500 at an age of 75 days
    // fills debt_61_90 only.
    double buckets[6] = {0, 0, 0, 0, 0, 0};
    buckets[AgeBucket(age)] = debt;
    DS().appendRecord({item->key().at(0),
                       item->key().at(1),
                       item->key().at(2),
                       requisite("INN"),
                       requisite("KPP"),
                       requisite("ADDRESS"),
                       requisite("CLIENT_DESC_BANK"),
                       core::Variant(debt),
                       core::Variant(buckets[0]),
                       core::Variant(buckets[1]),
                       core::Variant(buckets[2]),
                       core::Variant(buckets[3]),
                       core::Variant(buckets[4]),
                       core::Variant(buckets[5]),
                       date,
                       core::Variant(std::int64_t(std::llround(creditPeriod))),
                       keyedCaption(*item),
                       core::Variant(current),
                       core::Variant(std::int64_t(debtState_)),
                       core::Variant(card)});
}

void TdmAccountsReceivable::BeforeFillDictionary() {
    // Emptied first, so that the client flag is the only one set when the base class takes over.
    LegendFlags = {};
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TdmAccountsReceivable::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // The payables sheet keeps its widths and formats. In the receivables, columns that belong to
    // the other variant are hidden by a width of 0, L for the current debt and J and K for the
    // rest, so the column letters stay valid.
    if (!Payable) {
        if (UseCurrentDebt) {
            setColumnWidth(sender, "L", 0);
            SetNumberFormat(Receivable2 ? "F9:F10" : "I9:O10", {}, 3);
        } else {
            setColumnWidth(sender, "J", 0);
            setColumnWidth(sender, "K", 0);
            SetNumberFormat("I9:O10", {}, 3);
        }
        if (!Receivable2 && ClientKind == Firms) setColumnWidth(sender, "E", 0);
    }
}

void TdmAccountsReceivable::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // The colouring has read the flags in U during the build, so they can be removed from the
    // finished sheet.
    clearColumn(report, "U");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- TdmAccountsReceivable3 --------------------------------------------------------------

TdmAccountsReceivable3::TdmAccountsReceivable3(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      stprocAccountsReceivable_(session, &Components(), "stprocAccountsReceivable") {
    setObjectName("TdmAccountsReceivable3");
    stprocAccountsReceivable_.setProcName("XXX.BALANCEPACK.ACCOUNTS_RECEIVABLE");
    // Nine fields, filled by position in AfterQuery. The date is a text here, formatted in
    // advance, unlike the real date field of the first class.
    addFields(DS(), {id(), name(100), text("client_contract", 512), number("debt"),
                     text("date", 20), integer("credit_period"), text("client_caption", 512),
                     number("CurrentDebt"), integer("DebtState")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TdmAccountsReceivable3::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.RegisterDataSet("DS", &DS());
    // These names exist from the start with empty values; EXLReportBeforeBuild puts in the real
    // ones. The dictionary's "date" is the document's, while a row's own date is reached as
    // DS.date.
    for (const char* name : {"date", "Number", "Currency", "DecryptionCredit", "DecryptionDebtor",
                             "FormedOnCondition"})
        SetDictValue(name, "");
}

void TdmAccountsReceivable3::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0xBE0E | (1 << 22), 0);
}

db::Component* TdmAccountsReceivable3::GetWorkQuery() {
    return &stprocAccountsReceivable_;
}

void TdmAccountsReceivable3::PrepareReport() {
    // Both directions use the same procedure and fields; only the sheet and P_IS_DEBT_OR_CREDIT
    // differ.
    exlrptMain.TemplSheet = Payable ? "AccountsPayable3" : "AccountReceivable3";
    TEXLBaseComReportDM::PrepareReport();
}

void TdmAccountsReceivable3::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& p = stprocAccountsReceivable_;
    p.param("P_CLIENT_ID").value = core::Variant(item->key().at(0).toDouble());
    p.param("P_WHO").value = core::Variant(double(ClientKind));
    p.param("P_IS_DEBT_OR_CREDIT").value = core::Variant(Payable ? 1.0 : 0.0);
    p.param("P_DATE_OF").value = core::Variant(ReportDate);
}

void TdmAccountsReceivable3::AfterQuery(core::TDBItem* item) {
    db::StoredProc& p = stprocAccountsReceivable_;
    const core::Variant begin = p.param("P_BEGIN_DATE").value;
    const double creditPeriod = numberOf(p.param("P_CREDIT_PERIOD").value);
    // Both conditions apply in this class without exception: no start date or a negative credit
    // period means no row.
    if (begin.isNull() || creditPeriod < 0) return;
    const double debt = numberOf(p.param("P_AMOUNT").value);
    // With nothing owed the row is still written, but its date is an empty text.
    const std::string date =
        debt > 0 ? core::FormatDateTime("dd.mm.yyyy", begin.toDateTime(), exlrptMain.Locale()) : "";
    // The current debt and the state are not computed in this class, so both are stored as 0 to
    // complete the record.
    DS().appendRecord({item->key().at(0), item->key().at(1), item->key().at(2), core::Variant(debt),
                       core::Variant(date), core::Variant(std::int64_t(std::llround(creditPeriod))),
                       keyedCaption(*item), core::Variant(0.0), core::Variant(std::int64_t(0))});
}

void TdmAccountsReceivable3::BeforeFillDictionary() {
    LegendFlags = {};
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TdmAccountsReceivable3::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("B13:B14", {}, 3);
    const core::FormatSettings& fs = exlrptMain.Locale();
    // The heading carries DocDate; ReportDate, the day the debts were queried for, appears only in
    // the FormedOnCondition text below.
    SetDictValue("date", core::FormatDateTime("dd.mm.yyyy", DocDate, fs));
    SetDictValue("Number", DocNumber);
    SetDictValue("Currency", MainCurrency);
    SetDictValue("DecryptionCredit", textbank::format(texts::rrstrDecryptionCredit, {BaseName}));
    SetDictValue("DecryptionDebtor", textbank::format(texts::rrstrDecryptionDebtor, {BaseName}));
    SetDictValue("FormedOnCondition",
                 textbank::format(texts::rrstrFormedOnCondition,
                                  {core::FormatDateTime("dd.mm.yyyy", ReportDate, fs)}));
}

}  // namespace summarybook
