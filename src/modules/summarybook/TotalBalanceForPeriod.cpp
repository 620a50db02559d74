/*
 * Builds a report of client balances per service for two periods, with a row for each period that
 * has figures. For a client, CreateDBItem makes the key, PrepareQuery loads the procedures of both
 * periods, and AfterQuery reads the services and has appendRows run the procedures and store the
 * rows. AfterCountData then orders the rows, BeforeFillDictionary sets the captions and the
 * filter, and layout drops the bands the options leave out. PlusSelectRemainder selects the
 * procedures, the value table and the sheet together, so it must not change during a run.
 */
#include "TotalBalanceForPeriod.h"

#include "SummarybookTexts.h"

#include "reportengine/TEXLBaseAmountRep.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "db/RowSet.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace summarybook {

namespace {

// The caption groups of the client totals and the client captions.
constexpr std::uint32_t kResGroups = 0x1F06;

// Where a row's values come from, after the service and the client item's first four values:
// the procedure's outputs by name, the contract and the period; then the `_2` fields, the
// figures of a first-period row (0 on the others). A period's outputs all 0 give no row.
constexpr const char* kContract = "#DOGOVOR";
// The leading # marks a slot that is not an output of the procedure; appendRows tests for it
// before it reads a figure.
constexpr const char* kPeriod = "#period";
struct RowSource {
    std::vector<const char*> fields;
    std::vector<const char*> firstPeriodFields;
};
// The second list has its own order: P7 stands before P4 and P5 because comp_2 is declared before
// spis_2 and op_2, while COMP comes after OP in the first part.
const RowSource kStandard = {{"P1", "P6", "P2", "P3", "P4", "P5", "P7", "P8", kContract, kPeriod},
                             {"P1", "P6", "P2", "P3", "P7", "P4", "P5", "P8"}};
// A row has 6 leading values, 17 here and 15 first-period ones, 38 in all. The constructor
// declares 20 fields from period on, so the head from addPlusSelectHead has to provide the 18
// before it.
const RowSource kCardRemainder = {
    {"P11", "P61", "P2", "P3", "P4", "P5", "P7", kContract, "P12", "P22", "P42", "P62", kPeriod,
     "P_CRD_AMOUNT_POSPONED", "P_ACC_AMOUNT_SELLING", "P_CRD_AMOUNT_OS", "P_ACC_AMOUNT_OS"},
    {"P11", "P61", "P2", "P3", "P7", "P4", "P5", "P12", "P62", "P22", "P42",
     "P_CRD_AMOUNT_POSPONED", "P_ACC_AMOUNT_SELLING", "P_CRD_AMOUNT_OS", "P_ACC_AMOUNT_OS"}};

}  // namespace

TEXLTotalBalanceForPeriodDM::TEXLTotalBalanceForPeriodDM(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TEXLClientTotalsBaseDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientBalanceFull_(session, &Components(), "ospGetClientBalanceFull"),
      ospGetClientBalanceFullSecondPeriod_(session, &Components(),
                                           "ospGetClientBalanceFull_SeccondPeriod"),
      ospGetClientBalanceFull2_(session, &Components(), "ospGetClientBalanceFull2"),
      ospGetClientBalanceFull2SecondPeriod_(session, &Components(),
                                            "ospGetClientBalanceFull2_SeccondPeriod"),
      ospGetActSrvList_(session, &Components(), "ospGetActSrvList") {
    setObjectName("TEXLTotalBalanceForPeriodDM");
    // Both periods call the same procedure, but through separate components, so each keeps its own
    // dates and appendRows changes nothing but PSERVICE between calls.
    for (db::StoredProc* p : {&ospGetClientBalanceFull_, &ospGetClientBalanceFullSecondPeriod_})
        p->setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL");
    for (db::StoredProc* p : {&ospGetClientBalanceFull2_, &ospGetClientBalanceFull2SecondPeriod_})
        p->setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL_2");
    ospGetActSrvList_.setProcName("XXX.BALANCEPACK.GET_ACT_SRV_LIST");
    // The fields stand in the order in which appendRows pushes its values: 6 for the service and
    // client, 10 from kStandard.fields and 8 from its first-period list, 24 in all. A field added
    // or moved here needs the same change there, since records are filled by position.
    addFields(DS(), {number("ID_Usl"),  text("Usl_Name", 50), id(),
                     text("Name", 100), number("ID_GROUP"),   text("GROUP_NAME", 100),
                     number("Saldo1"),  number("Saldo2"),     number("Incom"),
                     number("Obsl"),    number("Spis"),       number("OP"),
                     number("COMP"),    number("OS"),         text("DOGOVOR", 40),
                     integer("period"), number("saldo1_2"),   number("saldo2_2"),
                     number("Incom_2"), number("obsl_2"),     number("comp_2"),
                     number("spis_2"),  number("op_2"),       number("OS_2")});
    addPlusSelectHead(false);
    addFields(dsPlusSelect_, {integer("period"),
                              number("crd_amount_posponed"),
                              number("acc_amount_selling"),
                              number("crd_amount_os"),
                              number("acc_amount_os"),
                              number("saldo1_2"),
                              number("saldo2_2"),
                              number("Incom_2"),
                              number("obsl_2"),
                              number("comp_2"),
                              number("spis_2"),
                              number("op_2"),
                              number("saldo12_2"),
                              number("saldo22_2"),
                              number("AddOnCard_2"),
                              number("DelFromCard_2"),
                              number("crd_amount_posponed_2"),
                              number("acc_amount_selling_2"),
                              number("crd_amount_os_2"),
                              number("acc_amount_os_2")});
    exlrptMain.Title = " ";
    // Both procedures run per service from AfterQuery; the framework runs neither per client.
    WorkQueryOptions = 0;
}

TEXLTotalBalanceForPeriodDM::~TEXLTotalBalanceForPeriodDM() = default;

void TEXLTotalBalanceForPeriodDM::InitDataModule() {
    TEXLClientTotalsBaseDM::InitDataModule();
    // These names enter the dictionary empty; BeforeFillDictionary gives them their values once
    // the periods and the client kind are known.
    for (const char* name : {"ClientTitle", "DateCaptionFirstPeriod", "DateCaptionSecondPeriod"})
        SetDictValue(name, {});
    exlrptMain.OnLayout = [this](reportengine::TEXLReport& r) { layout(r); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The data rows and footers; the title and the legend carry no service.
        const auto type = band.BandType();
        if (type == reportengine::TEXLReportBandType::Title ||
            type == reportengine::TEXLReportBandType::Summary)
            return;
        // The flag column and the range are worked out at the time of the call, not when the
        // handler is set, so they follow the variant chosen for the run.
        formatRowByFlag(band, rowInReport, columnInReport, value, FlagColumn(),
                        {band.GetDisplayName()}, {PlusSelectRemainder ? "E:R" : "E:L"});
    };
}

void TEXLTotalBalanceForPeriodDM::InitResFields() {
    TEXLClientTotalsBaseDM::InitResFields();
    // The bits are added to the groups already requested; passing kResGroups alone would drop
    // those of the base.
    SetResGroups(ResGroups() | kResGroups, 0);
}

// The sheet names go with the cell ranges in EXLReportBeforeBuild, the letters in FlagColumn and
// the band names in layout. A column moved in one of these sheets has to be moved there too.
std::string TEXLTotalBalanceForPeriodDM::LayoutSheet() const {
    if (PlusSelectRemainder)
        return options_.onlyTotal ? "TBForPeriodPS_TO" : "TotalBalanceForPeriodPlusSelect";
    return options_.onlyTotal ? "TotalBalanceForPeriod_TotalOnly" : "TotalBalanceForPeriod";
}

// The flag stands one column to the right of the money columns that EXLReportBeforeBuild formats:
// M after E to L, S after E to R, T after E to S.
std::string TEXLTotalBalanceForPeriodDM::FlagColumn() const {
    if (!PlusSelectRemainder) return "M";
    return options_.onlyTotal ? "T" : "S";
}

// Besides choosing the procedure, this points the report at the row set and the sheet, so the
// options must be set before it is called. The procedure returned serves the first period.
db::Component* TEXLTotalBalanceForPeriodDM::GetWorkQuery() {
    exlrptMain.DataSet = &rows();
    exlrptMain.TemplSheet = LayoutSheet();
    return PlusSelectRemainder ? &ospGetClientBalanceFull2_ : &ospGetClientBalanceFull_;
}

std::unique_ptr<core::TDBItem> TEXLTotalBalanceForPeriodDM::CreateDBItem(data::DataSet*,
                                                                         data::DataSet* list) {
    // appendRows reads this key by position: 0 to 3 are the client's id and name and the group's
    // id and name, copied in that order behind the service, and 4 is the contract that fills the
    // #DOGOVOR slot.
    core::TDBItem::Key key{
        core::Variant(listNumber(*list, "ID")), core::Variant(listText(*list, NameField().c_str())),
        core::Variant(listNumber(*list, "ID_GROUP")), core::Variant(listText(*list, "GROUP_NAME")),
        core::Variant(listText(*list, "DOGOVOR"))};
    const std::string caption = listText(*list, "Caption");
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

void TEXLTotalBalanceForPeriodDM::PrepareQuery(core::TDBItem* item) {
    // The client, its kind and the main period on the work query (the base); the same client
    // and kind with the second period on its twin.
    TEXLClientTotalsBaseDM::PrepareQuery(item);
    db::StoredProc* work = GetspProc();
    // The twin is found by comparing addresses: a work query other than ospGetClientBalanceFull_
    // is taken as the card variant.
    db::StoredProc* second = work == &ospGetClientBalanceFull_
                                 ? &ospGetClientBalanceFullSecondPeriod_
                                 : &ospGetClientBalanceFull2SecondPeriod_;
    // These are copied from the work query, so the base must have filled it first; otherwise the
    // second period would run with the values of an earlier client.
    for (const char* name : {"PID_CLIENT", "PWHO"})
        second->param(name).value = work->param(name).value;
    second->param("PDATEOFSTART").value = core::Variant(SecondPeriodBegin);
    second->param("PDATEOFEND").value = core::Variant(SecondPeriodEnd);
    // PONLYACCOUNT is set for the standard pair alone, and to the same 0 on both, so that the two
    // periods are counted alike. PSERVICE is left to appendRows, which sets it before each run.
    if (work == &ospGetClientBalanceFull_)
        for (db::StoredProc* p : {work, second})
            p->param("PONLYACCOUNT").value = core::Variant(std::int64_t(0));
}

// A name "A" with the measurement "B" gives "A (B)"; an empty measurement still leaves the
// brackets, "A ()".
std::string TEXLTotalBalanceForPeriodDM::serviceCaption(int serviceId) {
    std::string name, measurement;
    serviceInfo_->GetServiceInfo(serviceId, name, measurement);
    return name + " (" + measurement + ")";
}

// Relies on PrepareQuery having loaded client and dates into both procedures. The service list is
// read again at each call, and item must not be null because it is dereferenced.
void TEXLTotalBalanceForPeriodDM::AfterQuery(core::TDBItem* item) {
    ospGetActSrvList_.execute();
    const db::RowSet& services = ospGetActSrvList_.cursor("P_DATESET");
    appendRows(*item, services);
}

void TEXLTotalBalanceForPeriodDM::AfterCountData() {
    TEXLClientTotalsBaseDM::AfterCountData();
    // Ordered once every client is in. By period first for the totals; a split by client group
    // keeps each group's rows together (the order is stable: clients stay in the list's order, a
    // client's first period first).
    std::string order = options_.onlyTotal ? "period;ID_Usl" : "ID_Usl";
    // The group comes last in the order: totals with a split sort by "period;ID_Usl;ID_GROUP",
    // client rows with a split by "ID_Usl;ID_GROUP". Group bands need their rows next to each
    // other.
    if (SplitByGroups) order += ";ID_GROUP";
    rows().setIndexFieldNames(order);
}

// Adds up to two rows per service for one client. The procedures run twice for each service, so 5
// services cost 10 calls per client, whether or not rows come out of them.
void TEXLTotalBalanceForPeriodDM::appendRows(core::TDBItem& item, const db::RowSet& services) {
    const RowSource& source = PlusSelectRemainder ? kCardRemainder : kStandard;
    db::StoredProc* procs[] = {
        PlusSelectRemainder ? &ospGetClientBalanceFull2_ : &ospGetClientBalanceFull_,
        PlusSelectRemainder ? &ospGetClientBalanceFull2SecondPeriod_
                            : &ospGetClientBalanceFullSecondPeriod_};
    const core::TDBItem::Key& k = item.key();
    for (std::size_t s = 0; s < services.size(); ++s) {
        const int service = int(services.value(s, "SERVICE_ID").toInt64());
        for (int period = 1; period <= 2; ++period) {
            db::StoredProc& proc = *procs[period - 1];
            proc.param("PSERVICE").value = core::Variant(std::int64_t(service));
            proc.execute();
            // One figure other than 0, negative ones included, is enough to keep the row. Testing
            // source.fields suffices, because the first-period list names the same outputs again.
            bool any = false;
            for (const char* slot : source.fields)
                any = any || (slot[0] != '#' && outNumber(proc, slot) != 0);
            if (!any) continue;
            std::vector<core::Variant> values = {core::Variant(double(service)),
                                                 core::Variant(serviceCaption(service)),
                                                 k.at(0),
                                                 k.at(1),
                                                 k.at(2),
                                                 k.at(3)};
            for (const char* slot : source.fields) {
                // The comparison goes through string_view to compare the characters; two const
                // char pointers would be compared by address.
                if (std::string_view(slot) == kContract)
                    values.push_back(k.at(4));
                else if (std::string_view(slot) == kPeriod)
                    values.push_back(core::Variant(std::int64_t(period)));
                else
                    values.push_back(core::Variant(outNumber(proc, slot)));
            }
            // With P1 at 100 in the first period and 150 in the second, Saldo1 holds 100 and 150
            // but saldo1_2 holds 100 and 0. A total of saldo1_2 over both rows therefore gives the
            // first period's 100, without a condition on the period.
            for (const char* out : source.firstPeriodFields)
                values.push_back(core::Variant(period == 1 ? outNumber(proc, out) : 0.0));
            rows().appendRecord(values);
        }
    }
}

void TEXLTotalBalanceForPeriodDM::BeforeFillDictionary() {
    exlrptMain.DataSet = &rows();
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    TEXLClientTotalsBaseDM::BeforeFillDictionary();
    SetDictValue("ClientTitle", textbank::text(ClientKind == PrivatePersons ? textbank::rrstrClient
                                                                            : textbank::rrstrFirm));
    SetDictValue(
        "DateCaptionFirstPeriod",
        textbank::format(texts::rrstrfmtFirstDatePeriod, {formatDate(DT1()), formatDate(DT2())}));
    // These are the same two dates that PrepareQuery puts on the second procedure, so the caption
    // matches the figures.
    SetDictValue("DateCaptionSecondPeriod",
                 textbank::format(texts::rrstrfmtSecondDatePeriod,
                                  {formatDate(SecondPeriodBegin), formatDate(SecondPeriodEnd)}));
    // The client options keep the rows they ask for in both variants.
    const std::string filter = options_.filterText();
    rows().setFilter(filter);
    // Set on every pass, so an empty filter text also switches off a filter left by an earlier
    // one.
    rows().setFiltered(!filter.empty());
}

void TEXLTotalBalanceForPeriodDM::PrepareReport() {
    // The card set is reopened in both variants, ahead of the base step, which thus finds it open.
    dsPlusSelect_.close();
    dsPlusSelect_.open();
    TEXLClientTotalsBaseDM::PrepareReport();
}

// Totals only: no client rows. Without the split by client group, neither the group's header
// nor its footer (a footer without its header would total runs of rows, not groups).
void TEXLTotalBalanceForPeriodDM::layout(reportengine::TEXLReport&) {
    // A band is deleted only if the sheet has it, so the same names can serve the standard and the
    // card sheets.
    auto drop = [this](const char* band) {
        if (FindBand(band)) DeleteBand(band);
    };
    if (options_.onlyTotal) {
        drop("MasterData");
        drop("GroupHeader4");
        if (!SplitByGroups) {
            drop("GroupHeader3");
            drop("GroupFooter3");
        }
    } else if (!SplitByGroups) {
        drop("GroupHeader2");
        drop("GroupFooter2");
    }
    // Cleared first, because a handler left from an earlier build would go on putting that build's
    // total into the cells.
    exlrptMain.OnSetCellValue = nullptr;
    if (!PlusSelectRemainder && !options_.onlyTotal) {
        // The total is taken here, before the cells are written, and captured by value:
        // openingTotal moves the cursor of the row set, which must not happen while the report
        // walks through it.
        const core::Variant total = openingTotal();
        exlrptMain.OnSetCellValue = [total](reportengine::TEXLReport&,
                                            reportengine::TEXLReportBand&, int, int, int,
                                            core::Variant& value) {
            // Only a cell whose whole text is "Period1" is replaced. The pointer looks into value
            // itself, so text must not be read after the assignment.
            if (const std::string* text = value.get<std::string>(); text && *text == "Period1")
                value = total;
        };
    }
}

core::Variant TEXLTotalBalanceForPeriodDM::openingTotal() {
    data::MemTable& ds = DS();
    double sum = 0;
    bool any = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        sum += ds.fieldByName("Saldo1").asFloat();
        any = true;
    }
    // Puts the cursor back on the first row, so that a later pass does not start at the end.
    ds.first();
    // Without rows the result is the text "0", not a number; rows that add up to 0 give the number
    // 0.
    return any ? core::Variant(sum) : core::Variant(std::string("0"));
}

void TEXLTotalBalanceForPeriodDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLClientTotalsBaseDM::EXLReportBeforeBuild(sender);
    // Money formats on the rows before the flag column chooses per row.
    if (PlusSelectRemainder && options_.onlyTotal) {
        // The base has run by now, so these formats are applied after its own. The four branches
        // answer to the four sheets of LayoutSheet.
        SetNumberFormat("E12:S12", "E15:S15", 3);
        SetNumberFormat("N16", {}, 3);
    } else if (options_.onlyTotal) {
        SetNumberFormat("E12:L12", "E14:L15", 3);
    } else if (PlusSelectRemainder) {
        SetNumberFormat("E12:R12", "E14:R16", 3);
    } else {
        SetNumberFormat("E12:L12", "E14:L16", 3);
    }
}

void TEXLTotalBalanceForPeriodDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                      sheet::Worksheet& report, int rowCount,
                                                      int colCount) {
    // The flags have served the cell formatting by now. The column goes before the base step,
    // which then works on the sheet with its final columns.
    DeleteColumn(FlagColumn());
    TEXLClientTotalsBaseDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
