/*
 * Builds the reconciliation act's data by calling one stored procedure per client and flattening
 * its answer into the report's data set. PrepareQuery sets the option parameters on the procedure
 * object that GetWorkQuery exposes, and AfterQuery reads the balances and movement rows back from
 * that same object. The signatures and period dates go separately into the report dictionary. Most
 * overrides run the base class step first and then add to its result, so that order matters.
 */
#include "CheckAct.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"

#include <cmath>

namespace summarybook {

TEXLComCheckActReportDM::TEXLComCheckActReportDM(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientAct_(session, &Components(), "ospGetClientAct") {
    setObjectName("TEXLComCheckActReportDM");
    ospGetClientAct_.setProcName("XXX.BALANCEPACK.GET_CLIENT_ACT");
    // AfterQuery appends its values by position, so these thirteen fields and its argument list
    // must keep the same order and number.
    addFields(DS(), {id(), name(255), text("INFO", 255), number("DEBET"), number("CREDIT"),
                     number("SALDO"), text("Dogovor", 255), number("SALDODEBET"),
                     number("SALDOCREDIT"), text("SORT_PERIOD", 255), text("NAME_PERIOD", 255),
                     number("debit_begin"), number("credit_begin")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

std::string TEXLComCheckActReportDM::MonthName(const std::string& sortPeriod) {
    static const textbank::NamedText* const months[] = {
        &texts::rrstrMonth01, &texts::rrstrMonth02, &texts::rrstrMonth03, &texts::rrstrMonth04,
        &texts::rrstrMonth05, &texts::rrstrMonth06, &texts::rrstrMonth07, &texts::rrstrMonth08,
        &texts::rrstrMonth09, &texts::rrstrMonth10, &texts::rrstrMonth11, &texts::rrstrMonth12};
    const std::string t = core::trim(sortPeriod);
    // Eighteen digits always fit a long long, so stoll cannot overflow, and the digits-only test
    // also rules out a sign.
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
        return {};
    // The last two digits are the month: "202403" gives 3 and so months[2], while "202413" gives
    // 13 and an empty name.
    const long long month = std::stoll(t) % 100;
    return month >= 1 && month <= 12 ? textbank::text(*months[month - 1]) : std::string();
}

void TEXLComCheckActReportDM::InitDataModule() {
    // The base runs first, then the dictionary names get empty values. BeforeFillDictionary later
    // replaces all of these except "contract".
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComCheckAct";
    for (const char* name : {"contract", "BeginPeriod", "EndPeriod", "MgrJobTitle", "Manager",
                             "MbJobTitle", "MainBuh", "NameEmitent"})
        SetDictValue(name, "");
    // Without a breakdown the movements are not grouped by month.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // The flags are read when the layout event fires, not when the handler is installed, so
        // they may still be set after this method. The FindBand test skips the deletion when the
        // band is absent.
        if (!ServiceDetail && !ByDocuments && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    };
}

void TEXLComCheckActReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The OR keeps the groups the base class has just chosen, which is why its call must come
    // first.
    SetResGroups(ResGroups() | 0x1E02, 0);
}

// The act's title names no kind of client.
void TEXLComCheckActReportDM::SetTitle(const std::string& value) {
    const int kind = ClientKind;
    // The kind is hidden only while the base composes the title, then put back for later steps.
    ClientKind = -1;
    TEXLBaseComReportDM::SetTitle(value);
    ClientKind = kind;
}

db::Component* TEXLComCheckActReportDM::GetWorkQuery() {
    return &ospGetClientAct_;
}

void TEXLComCheckActReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    auto set = [this](const char* name, bool value) {
        // The procedure takes its switches as numbers, 1 for true and 0 for false.
        ospGetClientAct_.param(name).value = core::Variant(value ? 1.0 : 0.0);
    };
    set("PONLYACCOUNT", OnlyAccount);
    set("PSERVICE_DETAIL", ServiceDetail);
    set("PDOCUM", ByDocuments);
    set("PUSE_CORR", UseCorrection);
    set("P_USE_BUZZ_OP", UseSentOrders);
    set("P_USE_FC_REST", UseFixPriceRest);
    set("P_SHOW_CREDIT", ShowCardCredit);
}

// Each client's opening and closing sides travel with its own rows.
void TEXLComCheckActReportDM::AfterQuery(core::TDBItem* item) {
    // A negative balance is a debit and a positive one a credit: an opening of -150 gives
    // debit_begin 150 and credit_begin 0, and zero leaves both sides at 0. SALDO itself keeps its
    // sign.
    const double opening = numberOf(ospGetClientAct_.param("IN_SALDO").value);
    const double closing = numberOf(ospGetClientAct_.param("SALDO").value);
    const db::RowSet& rows = ospGetClientAct_.cursor("DATASET");
    // The balances are repeated on each movement row, so a client whose cursor is empty adds no
    // record here, whatever its balances are.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string period = rows.value(r, "SORT_PERIOD").toString();
        DS().appendRecord({item->key().at(0), item->key().at(1), rows.value(r, "INFO"),
                           rows.value(r, "DEBET"), rows.value(r, "CREDIT"), core::Variant(closing),
                           item->key().at(2), core::Variant(closing < 0 ? -closing : 0.0),
                           core::Variant(closing > 0 ? closing : 0.0), core::Variant(period),
                           core::Variant(MonthName(period)),
                           core::Variant(opening < 0 ? -opening : 0.0),
                           core::Variant(opening > 0 ? opening : 0.0)});
    }
}

void TEXLComCheckActReportDM::BeforeFillDictionary() {
    TEXLBaseComReportDM::BeforeFillDictionary();
    const core::FormatSettings& fs = exlrptMain.Locale();
    SetDictValue("BeginPeriod", core::FormatDateTime("dd.mm.yy", DT1(), fs));
    SetDictValue("EndPeriod", core::FormatDateTime("dd.mm.yy", DT2(), fs));
    std::string firm, manager, mainBuh, mgrJobTitle;
    // Fields that are not found leave their strings empty, which leads to the fallbacks below.
    // There is no early exit, so the last match wins if a field occurs twice.
    for (const auto& [field, value] : InfEmitentFields()) {
        if (core::sameText(field, "FIRM_NAME")) firm = value;
        if (core::sameText(field, "MANAGER")) manager = value;
        if (core::sameText(field, "MAINBUH")) mainBuh = value;
        if (core::sameText(field, "MGR_JOBTITLE")) mgrJobTitle = value;
    }
    const core::Variant mb = PARAM_PACK().variable("MB_JOBTITLE");
    std::string mbJobTitle = mb.isNull() ? std::string() : mb.toString();
    const std::string blank = "______________";
    SetDictValue("NameEmitent", firm);
    SetDictValue("Emitent", firm);
    // A missing or all-space job title falls back to a standard text, while a missing name becomes
    // a line to sign on. Trimming serves only the test, and the value is passed on untrimmed.
    SetDictValue("MgrJobTitle", core::trim(mgrJobTitle).empty()
                                    ? textbank::text(texts::rrstrChief)
                                    : textbank::TranslateAplText(mgrJobTitle));
    SetDictValue("Manager", core::trim(manager).empty() ? blank : manager);
    SetDictValue("MbJobTitle", core::trim(mbJobTitle).empty()
                                   ? textbank::text(texts::rrstrshrChiefAccountant)
                                   : textbank::TranslateAplText(mbJobTitle));
    SetDictValue("MainBuh",
                 core::trim(mainBuh).empty() ? blank : textbank::TranslateAplText(mainBuh));
}

void TEXLComCheckActReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // Row 8 is left out of the two ranges. The addresses are fixed text, so they must follow if
    // the template's rows move.
    SetNumberFormat("E7:H7", "E9:H12", 2);
}

}  // namespace summarybook
