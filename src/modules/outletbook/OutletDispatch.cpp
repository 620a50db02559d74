/*
 * Turns a report row and the current state of the window into what its launch needs: a possible
 * refusal text, temporary lists written through c.lists, the name of the report class, and a list
 * of named options. makeTable() stores these steps as functions per row, so controls are read when
 * a step is called and not when the table is built. The list helpers clear a list under its type
 * before filling it, which keeps an earlier choice from leaking into the next report. Control
 * names, option names and list types are plain strings that must match their counterparts exactly,
 * as the compiler cannot check them.
 */
#include "OutletDispatch.h"

#include "OutletCatalogue.h"
#include "OutletbookTexts.h"

#include "framework/ParamControls.h"

#include "widgets/TDateTimeSelector.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/DateTime.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace outletbook {

namespace {

using Ctx = DispatchContext;
using O = ReportOptions;
using V = core::Variant;

// The packs that c.lists is called with. They are not interchangeable even where a routine name
// repeats: INS_X$TEMP_ID takes (type, id) in this pack but (id, type) in kPosPack.
const std::string kTemp = "TEMPORARY_TABLES_PACK";
const std::string kPosPack = "POS_BALANCE_PACK";
const std::string kSelect = "TEMP_SELECT_PACK";

// Sends a boolean value; int01 below sends the same state as an integer. Which of the two a row
// uses decides the type its option arrives with, so do not swap them.
V checkedBox(Ctx& c, const char* box) {
    return V(c.params.checked(box));
}
V int01(Ctx& c, const char* box) {
    return V(std::int64_t(c.params.checked(box) ? 1 : 0));
}
V chosenIndex(Ctx& c, const char* choice) {
    return V(std::int64_t(c.params.chosen(choice)));
}
// Rounds to the nearest whole number instead of cutting the fraction off, so a group held as
// 12.9999999 becomes 13 and not 12.
V groupOf(Ctx& c, const char* panel) {
    return V(std::int64_t(std::llround(c.issuerGroup(panel))));
}

// A client list of type `type` (a constant's name, or the literal itself) from a panel's
// choice, filled only while `onlyWhile` is checked (null: always) and the choice is not "all".
void clientList(Ctx& c, const std::string& type, bool literal, const char* panel,
                const char* onlyWhile, std::size_t display) {
    // A literal type is used as it stands; otherwise the name is looked up in the pack and the
    // value found there marks the list's rows.
    const std::string t = literal ? type : c.lists.constant(kTemp, type);
    // Clearing comes before the early return, so "all" or an unticked box leaves an empty list and
    // not the rows of an earlier run.
    c.lists.call(kTemp, "CLEAR_X$TEMP_CLIENT_NAME", {V(t)});
    const core::TDBItemList& list = c.selection(panel);
    // The null test has to stay in front of checked(), since onlyWhile is null for the rows
    // without a controlling box.
    if (list.IsAll() || (onlyWhile && !c.params.checked(onlyWhile))) return;
    for (const auto& item : list.items()) {
        // The first key field is the client's id. A second field equal to 1 is sent as 2, and
        // another value or a missing field as 3. The name comes from the key field at position
        // display, or from the item if the key is too short. With display 2, key (57, 1, "A")
        // sends 57, 2, "A", while key (57) sends 57, 3 and the item's own name.
        const auto& key = item->key();
        c.lists.call(
            kTemp, "INS_X$TEMP_CLIENT_NAME",
            {V(t), key.at(0), V(std::int64_t(key.size() > 1 && key.at(1).toInt64() == 1 ? 2 : 3)),
             key.size() > display ? key.at(display) : V(item->name())});
    }
}

// The counterpart of clientList for services: the type is always looked up as a constant, and just
// the first key field is sent. "All" again leaves the list cleared and empty.
void serviceList(Ctx& c, const std::string& type, const char* panel) {
    const std::string t = c.lists.constant(kTemp, type);
    c.lists.call(kTemp, "CLEAR_X$TEMP_ID", {V(t)});
    const core::TDBItemList& list = c.selection(panel);
    if (list.IsAll()) return;
    for (const auto& item : list.items())
        c.lists.call(kTemp, "INS_X$TEMP_ID", {V(t), item->key().at(0)});
}

// The shift list of rows 4, 5 and 20 by the row's choice: cards or clients.
void shiftList(Ctx& c, const char* choice, const char* cards, const char* clients,
               const char* cardType, const char* clientType) {
    // Choices other than 1 and 2 neither clear nor fill a list. Rows 4, 5 and 20 also pass this
    // same choice on as SelectType, so the report is told which kind of list applies.
    const int chosen = c.params.chosen(choice);
    if (chosen == 1) {
        const std::string t = c.lists.constant(kTemp, cardType);
        c.lists.call(kTemp, "CLEAR_X$TEMP_CLIENT_NAME", {V(t)});
        const core::TDBItemList& list = c.selection(cards);
        if (list.IsAll()) return;
        // Cards are identified by the second key field, not the first as clients are. The 0 stands
        // where clientList sends 2 or 3, and no display name is passed.
        for (const auto& item : list.items())
            c.lists.call(kTemp, "INS_X$TEMP_CLIENT_NAME",
                         {V(t), item->key().at(1), V(std::int64_t(0))});
    } else if (chosen == 2) {
        // No controlling box is given, so chosen clients are sent whenever the selection is not
        // "all".
        clientList(c, clientType, false, clients, nullptr, 2);
    }
}

// Rows 4 and 5: "Карты" or "Клиенты" without anything chosen.
std::optional<std::string> nothingChosen(Ctx& c, const char* choice, const char* cards,
                                         const char* clients, bool formatted) {
    // An empty result lets the report go ahead; a text is the reason to refuse it. Only choices 1
    // and 2 need a selection, and the test is on Count() alone, without asking IsAll().
    const int chosen = c.params.chosen(choice);
    if (chosen != 1 && chosen != 2) return std::nullopt;
    if (c.selection(chosen == 1 ? cards : clients).Count() > 0) return std::nullopt;
    const std::string kind =
        core::lowerCase(textbank::text(chosen == 1 ? texts::rstrCards : texts::rstrClients));
    // The two callers use different resources. Row 5 inserts the lower-cased kind into a format
    // string, while row 4 joins the pieces by hand and ends them with an exclamation mark.
    if (formatted) return textbank::format(texts::rstrNotSelect, {kind});
    return textbank::text(texts::rstr_Not_select) + " " + kind + " !";
}

// Rows 13 and 21: the chosen issuers under a literal type, (id, type) by position.
void issuerList(Ctx& c, const char* type, const char* panel) {
    // The type goes in as a literal without a constant lookup, and IsAll() is not consulted:
    // whatever items the selection holds are sent, and an empty selection leaves the list empty.
    c.lists.call(kPosPack, "CLEAR_X$TEMP_ID", {V(std::string(type))});
    for (const auto& item : c.selection(panel).items())
        c.lists.call(kPosPack, "INS_X$TEMP_ID", {item->key().at(0), V(std::string(type))});
}

// Row 25: the chosen client groups, or every group.
void clientGroupList(Ctx& c) {
    const std::string t = c.lists.constant(kTemp, "C$_REP_GROUP_CLIENT");
    c.lists.call(kTemp, "CLEAR_X$TEMP_SECONDARY_ID", {V(t)});
    const core::TDBItemList& list = c.selection("edpClientGroupFull");
    // Two signs of "all" are tested, the selection's own flag and the text shown in the panel;
    // either one leads to the full query below.
    if (!list.IsAll() && c.panelText("edpClientGroupFull") != textbank::text(textbank::rstrAll)) {
        for (const auto& item : list.items())
            c.lists.call(kTemp, "INS_X$TEMP_SECONDARY_ID",
                         {V(t), item->key().at(0), item->key().at(1)});
        return;
    }
    // Here "all" is written out group by group, unlike in clientList, where it leaves the list
    // empty. Each row of the query supplies both values that a chosen item takes from its first
    // two key fields.
    for (const auto& [id, who] : c.lists.rows("oquGroup", V()))
        c.lists.call(kTemp, "INS_X$TEMP_SECONDARY_ID", {V(t), id, who});
}

// Row 27: the chosen issuers or issuer groups, or all of them.
void issuerBalanceList(Ctx& c) {
    const std::string t = c.lists.constant(kTemp, "C$_REP_POS_EMT_BALANCE");
    c.lists.call(kTemp, "CLEAR_X$TEMP_ID", {V(t)});
    // Choice 1 reads the panel of issuer groups, and every other value the panel of single
    // issuers. The mode goes on to FULL_EMT_ALL, and row 27 also passes it as IssuerMode, so all
    // three must come from the same control.
    const int mode = c.params.chosen("rgSelectEmt");
    const core::TDBItemList& list = c.selection(mode == 1 ? "edpGroupEmitent" : "edpEmitent");
    // An empty selection and "all" share this branch but stay distinguishable: the second argument
    // is 1 for "all" and 0 for nothing chosen. Items are inserted one by one only for a real,
    // partial choice.
    if (list.Count() == 0 || list.IsAll()) {
        c.lists.call(kPosPack, "FULL_EMT_ALL",
                     {V(std::int64_t(mode)), V(std::int64_t(list.IsAll() ? 1 : 0))});
        return;
    }
    for (const auto& item : list.items())
        c.lists.call(kTemp, "INS_X$TEMP_ID", {V(t), item->key().at(0)});
}

// Rows 30 to 34: the services and clients of the agent pages.
struct AgentPage {
    // Names of the controls on one agent page, so that agentSelections can serve both pages. The
    // pointers are not copied, so they must refer to string literals or other lasting text.
    const char* services;
    const char* clientChoice;  // 0 all, 1 chosen clients, 2 client groups
    const char* clients;
    const char* groups;
    const char* ownIncluded;  // null: always
};
const AgentPage kAgentRep{"edpanAgentRepServices", "rgAgentClients", "edpanClients",
                          "edpanClientsGroups", nullptr};
const AgentPage kAgent6{"edtServiceA6", "rgClientA6", "edtClientSelectA6", "edtClientGrA6",
                        "chkAgent6Self"};

void agentSelections(Ctx& c, const AgentPage& page) {
    // Services and clients go through the same routine and are told apart by the type in its last
    // argument, each cleared under its own type. For services "all" leaves the list empty; for
    // clients it is expanded into rows further down.
    const std::string s = c.lists.constant(kSelect, "cstAGENT_OC_SRV_LIST");
    c.lists.call(kSelect, "CLEAR_SELECT_OBJECT", {V(s)});
    const core::TDBItemList& services = c.selection(page.services);
    if (!services.IsAll())
        for (const auto& item : services.items())
            c.lists.call(kSelect, "TEMP_SELECT_OBJECT",
                         {item->key().at(0), V(std::int64_t(0)), V(s)});
    const std::string cl = c.lists.constant(kSelect, "cstAGENT_OC_CLIENTS");
    c.lists.call(kSelect, "CLEAR_SELECT_OBJECT", {V(cl)});
    // Placed after the clearing, so with own clients switched off the client list is left empty
    // and not stale.
    if (page.ownIncluded && !c.params.checked(page.ownIncluded)) return;
    // Runs a query and stores each (id, type) pair it returns in the client list. The group
    // argument is an empty value for the query over all clients.
    auto every = [&](const std::string& query, const V& group) {
        for (const auto& [id, type] : c.lists.rows(query, group))
            c.lists.call(kSelect, "TEMP_SELECT_OBJECT", {id, type, V(cl)});
    };
    const int choice = c.params.chosen(page.clientChoice);
    if (choice == 1) {
        const core::TDBItemList& clients = c.selection(page.clients);
        if (clients.IsAll()) return every("oqClients", V());
        for (const auto& item : clients.items()) {
            const auto& key = item->key();
            // Uses the same rule as clientList for the type: 1 in the second key field gives 2,
            // anything else or a missing field gives 3.
            c.lists.call(
                kSelect, "TEMP_SELECT_OBJECT",
                {key.at(0), V(std::int64_t(key.size() > 1 && key.at(1).toInt64() == 1 ? 2 : 3)),
                 V(cl)});
        }
    } else if (choice == 2) {
        // Groups are resolved to their clients here, so the stored list holds clients and never
        // groups. A client returned for two groups is stored once for each, as repeats are not
        // removed at this point.
        const core::TDBItemList& groups = c.selection(page.groups);
        if (groups.IsAll()) {
            for (const auto& [id, who] : c.lists.rows("oquGroup", V()))
                every("oqClientsGroupItems", id);
            return;
        }
        for (const auto& item : groups.items()) every("oqClientsGroupItems", item->key().at(0));
    } else {
        // Reached for choice 0 and also when no button is selected, so the default is every
        // client.
        every("oqClients", V());
    }
}

// The options shared by rows 30 to 32, whose controls lie on one page. Rows 33 and 34 build their
// own lists because some of these values are fixed or named differently there.
O agentCommon(Ctx& c) {
    return {{"AgentDate", V(c.params.date("dtpAgentDate")->DateTime())},
            {"EmitentGroupID", groupOf(c, "edpanAgentEmit")},
            {"PerGroupFiles", checkedBox(c, "chkSingleGroup_1")},
            {"AgentPercent", V(c.params.decimalValue("nedEditPercent"))},
            {"IncludeOtherClients", checkedBox(c, "chkIncludeOtherClient")},
            {"NewFileName", V(c.newFileName)}};
}

// Takes the options by value, so the caller's temporary list is extended and handed back.
// MakeStatement is always present, while StatementDateTime is added only when a statement is
// wanted and repeats the date given as AgentDate.
O withStatement(Ctx& c, O options) {
    const bool make = c.params.checked("chkGenerateStatementOfContract");
    options.push_back({"MakeStatement", V(make)});
    if (make)
        options.push_back({"StatementDateTime", V(c.params.date("dtpAgentDate")->DateTime())});
    return options;
}

// Row 3's eight classes by the sort, the transactions and FE240.
std::string clientClass(Ctx& c) {
    // The first index is the sort and the second adds 2 for transactions and 1 for FE240. Sorting
    // by choice 1 with transactions shown and FE240 off gives kClasses[1][2], "TEXLClnt2TRN". The
    // letter case varies between the names and has to be kept, because row 3's options compare
    // them exactly.
    static const char* const kClasses[2][4] = {
        {"TEXLClnt", "TEXLCLNTFE", "TEXLClntTRN", "TEXLCLNTTrnFE"},
        {"TEXLClnt2", "TEXLClnt2FE", "TEXLClnt2TRN", "TEXLClnt2TRNFE"}};
    const int bySort = c.params.chosen("boxSort") == 1 ? 1 : 0;
    const int kind =
        (c.params.checked("chkShowTrn") ? 2 : 0) + (c.params.checked("CB_FE240") ? 1 : 0);
    return kClasses[bySort][kind];
}

// The returned function keeps the pointer, not a copy of the text, so pass string literals only.
std::function<std::string(Ctx&)> always(const char* name) {
    return [name](Ctx&) { return std::string(name); };
}
// The three pointers are captured by value because the function outlives this call; capturing by
// reference would leave it with dead parameters. The box is read each time the function runs.
std::function<std::string(Ctx&)> byBox(const char* box, const char* on, const char* off) {
    return [=](Ctx& c) { return std::string(c.params.checked(box) ? on : off); };
}

// Every entry gets its index, but the other members are set only where a row needs them: refuse
// exists on rows 4 and 5 alone, and rows 14, 15 and 25 have no options. Code using the table must
// allow for unset members.
std::vector<DispatchEntry> makeTable() {
    std::vector<DispatchEntry> t(kReportRows);
    for (int row = 0; row < kReportRows; ++row) t[std::size_t(row)].row = row;
    // Takes the row number from 1, as the menus count, while the table is indexed from 0: at(34)
    // is t[33]. A number outside 1 to 34 is not checked.
    auto at = [&](int number) -> DispatchEntry& { return t[std::size_t(number - 1)]; };

    at(1).before = [](Ctx& c) {
        clientList(c, "C$_REP_CLN_SRV_TURN", false, "edpnlPosTurnoverClients", "chbIncSelfClients",
                   2);
    };
    // Depends on whether the box is enabled, not on whether it is ticked. The tick of the same box
    // travels separately, as ShowServiceTotal in commonOptions().
    at(1).moduleClass = [](Ctx& c) {
        return std::string(c.params.isEnabled("CheckBox1") ? "TEXLServiceDM" : "TEXLServiceGood");
    };
    // The address is offered only outside group mode, so a tick left over from the other mode has
    // no effect. SortTypeClient is sent as 0 or 1, unlike its boolean neighbours.
    at(1).options = [](Ctx& c) {
        return O{{"SortTypeClient", int01(c, "CheckBoxSORT_TYPE_CLIENT")},
                 {"PriceTerm", checkedBox(c, "CheckBoxPriceTerm")},
                 {"ShowPOSAddress", V(c.params.checked("chbSRVShowPOSAddress") && !c.groupMode)},
                 {"IntEmitents", checkedBox(c, "chbIncSelfClients")},
                 {"ExtEmitents", checkedBox(c, "chbAnotherEmitentClients")},
                 {"SeparateFixPrice", checkedBox(c, "chkSeparateFixPrice1")},
                 {"UseDiscontFP", checkedBox(c, "chkUseDiscontFP1")},
                 {"EmitentGroupID", groupOf(c, "edpanGroupEmitent")},
                 {"EmitentDetails", checkedBox(c, "chkEmitentDetails")},
                 {"ShowPOSCurrency", checkedBox(c, "chkShowPOSCurrency1")}};
    };
    at(2).before = [](Ctx& c) {
        clientList(c, "C$_REP_CLN_PRICE_TURN", false, "edpanClientSelect", "chkIncludeSelfClients",
                   2);
    };
    at(2).moduleClass = always("TEXLPrice");
    at(2).options = [](Ctx& c) {
        return O{{"PriceTotal", checkedBox(c, "CheckBoxPriceTotal")},
                 {"PriceTerm", checkedBox(c, "CheckBoxPriceTerm_2")},
                 {"AmountSummary", checkedBox(c, "chbAmountSummary")},
                 {"ShowPOSAddress", V(c.params.checked("chbPriceShowPOSAddress") && !c.groupMode)},
                 {"SeparateFixPrice", checkedBox(c, "chkSeparateFixPrice2")},
                 {"UseDiscontFP", checkedBox(c, "chkUseDiscontFP2")},
                 {"EmitentGroupID", groupOf(c, "edpanEmitentGroup")},
                 {"EmitentDetails", checkedBox(c, "chkEmitentDetalization1")},
                 {"IntEmitents", checkedBox(c, "chkIncludeSelfClients")},
                 {"ExtEmitents", checkedBox(c, "chkIncludeOtherClients")}};
    };
    // The display name is expected at key position 4 here, not 2 as for most client panels.
    at(3).before = [](Ctx& c) {
        clientList(c, "C$_REP_CLN_TURN_LIST", false, "panSelClient", "chkAllowIntClients1", 4);
    };
    at(3).moduleClass = clientClass;
    at(3).options = [](Ctx& c) {
        O o;
        const std::string cls = clientClass(c);
        // Only the two classes without transactions and without FE240 get PriceGroup. The test
        // goes by the class name, so renaming an entry of kClasses without changing this line
        // would silently drop the option.
        if (cls == "TEXLClnt" || cls == "TEXLClnt2")
            o.push_back({"PriceGroup", checkedBox(c, "chbPriceGroup")});
        o.push_back({"ExtClients", checkedBox(c, "chkAllowExtClients1")});
        o.push_back({"IntClients", checkedBox(c, "chkAllowIntClients1")});
        o.push_back({"ShowVAT", checkedBox(c, "chkShowVAT")});
        o.push_back({"ShowSRVTotal", checkedBox(c, "chkShowSRVTotal")});
        o.push_back({"TermPrice", checkedBox(c, "chkTurnoverByClientTermPrice")});
        // Options that do not apply are left out instead of being sent as false; option() then
        // returns an empty value for them.
        if (c.params.checked("chkShowTrn"))
            o.push_back({"ShowCardHolder", checkedBox(c, "chkShowCardHolder")});
        if (!c.groupMode) o.push_back({"ShowDetailPOS", checkedBox(c, "chkShowDetailPOS")});
        return o;
    };
    // Same check as in row 5, but with the hand-joined message. The control names must be those
    // given to the shift list below, or the check would look at one selection and the report would
    // use another.
    at(4).refuse = [](Ctx& c) {
        return nothingChosen(c, "RG1_Param_Workline", "EditPanel_CRD", "EditPanel_CLNT", false);
    };
    at(4).before = [](Ctx& c) {
        shiftList(c, "RG1_Param_Workline", "EditPanel_CRD", "EditPanel_CLNT",
                  "C$_REP_POS_TRN_WRL_SRV_CRD", "C$_REP_POS_TRN_WRL_SRV_CLNT");
    };
    at(4).moduleClass = byBox("CB_PriceTerminal", "TEXLServTermPrice", "TEXLServTerm");
    at(4).options = [](Ctx& c) { return O{{"SelectType", chosenIndex(c, "RG1_Param_Workline")}}; };
    at(5).refuse = [](Ctx& c) {
        return nothingChosen(c, "RG2_Param_Workline", "EditPanel_CRDPrice", "EditPanel_CLNTprice",
                             true);
    };
    at(5).before = [](Ctx& c) {
        shiftList(c, "RG2_Param_Workline", "EditPanel_CRDPrice", "EditPanel_CLNTprice",
                  "C$_REP_POS_TRN_WRL_PR_CRD", "C$_REP_POS_TRN_WRL_PR_CLNT");
    };
    at(5).moduleClass = byBox("CB_PriceTerminalForPrices", "TEXLPriceTermPrice", "TEXLPriceTerm");
    at(5).options = [](Ctx& c) { return O{{"SelectType", chosenIndex(c, "RG2_Param_Workline")}}; };
    // The only row here that fills both a service list and a client list. They go to different
    // temporary lists, so their order does not matter.
    at(6).before = [](Ctx& c) {
        serviceList(c, "C$_REP_POS_SRVS_TRN", "edpnlSrvTrnList");
        clientList(c, "C$_REP_POS_TRN", false, "edpanClientSelectionSrv",
                   "chkIncludeSelfClientsSrv", 2);
    };
    at(6).moduleClass = always("TEXLPosServiceTrn");
    at(6).options = [](Ctx& c) {
        // The two bounds may be typed in either order: 500 and 20 give QtyFrom 20 and QtyTo 500.
        // Without the swap, such input would describe an empty range.
        const double begin = c.params.decimalValue("nedBegin");
        const double end = c.params.decimalValue("nedEnd");
        return O{{"PriceTerm", checkedBox(c, "CheckBoxPriceTerm_3")},
                 {"ShowPOSAddress", checkedBox(c, "chbSERVShowPOSAddress")},
                 {"SeparateZQKTrn", checkedBox(c, "chkUseZQKTrn")},
                 {"ShowCardHolders", checkedBox(c, "chkShowClnCrd")},
                 {"DetailOnPOS", checkedBox(c, "chkDetailOnPOS")},
                 {"EmitentGroupID", groupOf(c, "edpanEmitentGroupSrv")},
                 {"EmitentDetails", checkedBox(c, "chkEmitentDetalizationSrv")},
                 {"ExtEmitents", checkedBox(c, "chkIncludeOtherClientsSrv")},
                 {"IntEmitents", checkedBox(c, "chkIncludeSelfClientsSrv")},
                 {"ServiceTotal", checkedBox(c, "chkServiceTotal")},
                 {"ShowPOSCurrency", checkedBox(c, "chkShowPOSCurrency2")},
                 {"QtyFrom", V(std::min(begin, end))},
                 {"QtyTo", V(std::max(begin, end))}};
    };
    at(7).moduleClass = always("TEXLClnt3");
    at(7).options = [](Ctx& c) {
        return O{{"UseOwnClients", checkedBox(c, "chkUseOwnClients")},
                 {"UseOtherClients", checkedBox(c, "chkUseOtherClients")},
                 {"CalcType", chosenIndex(c, "RadioGroupCalc")}};
    };
    at(8).moduleClass = always("TEXLCrediting");
    at(8).options = [](Ctx& c) {
        // One digit per operation kind, and the position carries the meaning: card top-ups, card
        // debits, account top-ups, account debits. The boxes are therefore not in numeric order
        // and must not be sorted. With just the first two ticked the result is "1100", the same as
        // the default of TypeTrn.
        std::string kinds;
        for (const char* box : {"chTrn15", "chTrn18", "chTrn17", "chTrn19"})
            kinds += c.params.checked(box) ? '1' : '0';
        return O{{"TypeTrn", V(kinds)},
                 {"OrderIndex", chosenIndex(c, "rgOrdersCREDIT")},
                 {"ShowEmission", checkedBox(c, "chbEmission")},
                 {"SelfCard", chosenIndex(c, "rgServCard")}};
    };
    at(9).moduleClass = always("TEXLClntKind");
    at(9).options = [](Ctx& c) {
        // Gives an empty string when groups are not shown or the panel is blank, so a selection
        // still held by the panel is ignored in both cases.
        auto ids = [&](const char* panel) {
            if (!c.params.checked("chkShowGroup") || c.panelText(panel).empty())
                return std::string();
            return c.selection(panel).GetIDList();
        };
        // The first group chosen: its name heads its clients' kind.
        auto name = [&](const char* panel) {
            // Testing the ids first applies the same conditions to the name and keeps front() from
            // being called when no group is in use.
            if (ids(panel).empty()) return std::string();
            return c.selection(panel).items().front()->name();
        };
        return O{{"ShowSumPrice", checkedBox(c, "CheckBoxShowSumprice")},
                 {"FirmGroups", V(ids("edpGroupFirm"))},
                 {"PersonGroups", V(ids("edpGroupPerson"))},
                 {"FirmGroupName", V(name("edpGroupFirm"))},
                 {"PersonGroupName", V(name("edpGroupPerson"))},
                 {"SplitBalance", checkedBox(c, "chkSplitBalance")}};
    };
    at(10).moduleClass = always("TEXLOperCardReport");
    at(10).options = [](Ctx& c) { return O{{"OrderIndex", chosenIndex(c, "rgOrdersOPER")}}; };
    at(11).moduleClass = always("TEXLPOSClntTrn");
    at(11).options = [](Ctx& c) {
        return O{{"ShowCardHolder", checkedBox(c, "chbCardHolder")},
                 {"SeparateZQKTrn", checkedBox(c, "chkUseZQKTrn2")}};
    };
    at(12).moduleClass = always("TEXLTariffOfTerminal");
    at(12).options = [](Ctx& c) {
        return O{{"TariffDate", V(c.params.date("dtsTariffOfTerminal")->DateTime())},
                 {"ShowDateBeginPrice", checkedBox(c, "chkDateBeginPrice")}};
    };
    at(13).before = [](Ctx& c) { issuerList(c, "GET_POS_TRN_3", "EditPanelEmit"); };
    at(13).moduleClass = always("TEXLPOSEmitService");
    at(13).options = [](Ctx& c) { return O{{"SeparateZQKTrn", checkedBox(c, "chkUseZQKTrn3")}}; };
    at(14).moduleClass = always("TEXLPOSPostponedAdd");
    at(15).moduleClass = always("TEXLCreditPOS");
    // The list is filled whether or not own clients are allowed, since no controlling box is
    // passed; the two Allow options go to the report separately.
    at(16).before = [](Ctx& c) {
        clientList(c, "C$_REP_EMT_POS_TURN_SRV", false, "edClientSelect", nullptr, 2);
    };
    at(16).moduleClass = always("TEXLServiceEmitentPOSRep");
    at(16).options = [](Ctx& c) {
        return O{{"ShowSrvTotals", checkedBox(c, "chbShowSRVTotals")},
                 {"AllowIntClients", checkedBox(c, "chkAllowIntClients3")},
                 {"AllowExtClients", checkedBox(c, "chkAllowExtClients3")},
                 {"ShowPosAddress", checkedBox(c, "chbServiceEmitentPOSRepShowPosAddress")}};
    };
    at(17).moduleClass = always("TdmEXLPOSTariffHistory");
    at(17).options = [](Ctx& c) {
        return O{{"ShowIncomingTariff", checkedBox(c, "chbIncTarif")},
                 {"OnlyTermServices", checkedBox(c, "chkTrmService")}};
    };
    at(18).moduleClass = always("TdmPOSActRevise");
    at(18).options = [](Ctx& c) {
        O o{{"OnlyTotal", checkedBox(c, "chbOnlyTotal")},
            {"NeedAmountTotals", checkedBox(c, "chbNeedAmountTotals")},
            {"DirectorName", V(c.params.text("edDirector").toStdString())},
            {"MainAccountantName", V(c.params.text("edMainAcc").toStdString())},
            {"ReviseFirmName", V(c.params.text("edFirmReviseName").toStdString())},
            {"ShowTrnCount", int01(c, "chkShowTRNCount")},
            {"PriceTerm", checkedBox(c, "chkPriceTerm")}};
        // Sent in addition to the boolean PriceTerm and only when the box is ticked, so its mere
        // presence carries information. It is an integer 1, never 0.
        if (c.params.checked("chkPriceTerm")) o.push_back({"P_PRICE_TERM", V(std::int64_t(1))});
        return o;
    };
    at(19).moduleClass = always("TdmPOSServiceTurnoverInSchemesCut");
    at(19).options = [](Ctx& c) {
        return O{{"SchemaDetail", checkedBox(c, "chbSchemaTRNDetail")},
                 {"DivideOnCurrency", checkedBox(c, "chkDivideOnCurrency")},
                 {"PriceSeparate", checkedBox(c, "chkPriceSeparate")},
                 {"TermPrice", checkedBox(c, "chkTermPrice")},
                 {"OnlyAmount", checkedBox(c, "chkOnlyAmount")},
                 {"FPTotals", checkedBox(c, "chkFPTotals")}};
    };
    // Uses the shift list helper of rows 4 and 5 but sets no refuse step, so an empty selection
    // does not stop this report.
    at(20).before = [](Ctx& c) {
        shiftList(c, "RG3_Param_Workline", "EditPanel_CRDDaily", "EditPanel_CLNTDaily",
                  "C$_REP_POS_TRN_WRL_D_CRD", "C$_REP_POS_TRN_WRL_D_CLNT");
    };
    at(20).moduleClass = always("TdmQuantitySalesAtPos");
    at(20).options = [](Ctx& c) {
        // Only the first button, index 0, means by quantity; any other state gives false.
        return O{{"ByQuantity", V(c.params.chosen("rgrpWichSales") == 0)},
                 {"SelectType", chosenIndex(c, "RG3_Param_Workline")},
                 {"DivideTerm", checkedBox(c, "chkDivideTerm")}};
    };
    at(21).before = [](Ctx& c) { issuerList(c, "GET_POS_LOCKED_EMT", "edpnlEmitents"); };
    at(21).moduleClass =
        byBox("chkTermDetalized", "TdmEXLPOSLockedEmitentsOnTerm", "TdmEXLPOSLockedEmitents");
    // Both boxes are passed inverted. With both unticked the report gets OnlyWorkingTerminals = 1
    // and BlockedOnAll = true; ticking chkTerminalState turns the first into 0, and ticking
    // chkOneTerminal turns the second into false.
    at(21).options = [](Ctx& c) {
        return O{
            {"OnlyWorkingTerminals", V(std::int64_t(c.params.checked("chkTerminalState") ? 0 : 1))},
            {"BlockedOnAll", V(!c.params.checked("chkOneTerminal"))}};
    };
    at(22).before = [](Ctx& c) {
        clientList(c, "C$_REP_CLIENTS_WITH_NDS", false, "panSelClient2", "chkAllowIntClients2", 2);
    };
    at(22).moduleClass = always("TEXLCln2Rep");
    at(22).options = [](Ctx& c) {
        return O{{"ExtClients", checkedBox(c, "chkAllowExtClients2")},
                 {"IntClients", checkedBox(c, "chkAllowIntClients2")}};
    };
    at(23).before = [](Ctx& c) { serviceList(c, "C$_AGENT_TURNOVER", "edpnlSrvList"); };
    at(23).moduleClass = always("TEXLPOSAgentRep");
    at(23).options = [](Ctx& c) {
        return O{{"AgentPercent", V(c.params.decimalValue("EdAgentPercent"))},
                 {"WithoutCompensation", checkedBox(c, "chWithoutDiscont")}};
    };
    at(24).moduleClass = always("TEXLCardTurnover");
    at(24).options = [](Ctx& c) {
        return O{{"ShowTotalSum", checkedBox(c, "chkShowTotalSum")},
                 {"SortByService", chosenIndex(c, "rgSortingBlock")},
                 {"DetailByPOS", checkedBox(c, "chkDetailByPOS")}};
    };
    at(25).before = clientGroupList;
    at(25).moduleClass = always("TEXLGroupPosGroupClientDM");
    at(26).before = [](Ctx& c) {
        serviceList(c, "C$_REP_POS_SRVS_CARD_TRN", "edpanServicesCardTrn");
    };
    at(26).moduleClass = always("TEXLPOSTrnCardDM");
    at(26).options = [](Ctx& c) {
        // Translates the position in the combo box into the interval code: position 3 gives 8. The
        // codes are not consecutive, so the position cannot be sent directly, and a new combo
        // entry needs its code added here along with a change of the bound 8 below.
        static constexpr std::int64_t kIntervals[] = {0, 4, 6, 8, 10, 11, 12, 13};
        const int interval = c.params.chosen("cbbComBoxTypeInterval6");
        // An unticked box sends 0 whatever number is still in its field, so the option is always
        // present.
        auto minimum = [&](const char* box, V value) {
            return c.params.checked(box) ? value : V(std::int64_t(0));
        };
        return O{
            {"TrnCountMin",
             minimum("chkTrnCount6", V(std::int64_t(c.params.number("sedtTrnCount6"))))},
            {"MinAmount", minimum("chkAmount6", V(c.params.decimalValue("edtAmount6")))},
            {"MinAfterSumPrice",
             minimum("chkAfterSumprice6", V(c.params.decimalValue("edtAfterSumPrice6")))},
            {"OrderBy", V(std::string(c.params.chosen("rgrOrdBy6") == 1 ? "DATEOF" : "GRAPH_NUM"))},
            {"IntervalType",
             V(interval >= 0 && interval < 8 ? kIntervals[interval] : std::int64_t(0))},
            {"IsGroupMode", V(c.groupMode)},
            {"ShowOnlyDebet", checkedBox(c, "chkShowOnlyDebet")}};
    };
    at(27).before = issuerBalanceList;
    at(27).moduleClass = always("TEXLPOSEmtBalance");
    at(27).options = [](Ctx& c) {
        return O{{"IssuerMode", chosenIndex(c, "rgSelectEmt")},
                 {"PriceBreakdown", checkedBox(c, "chkPriceBreakdown")},
                 {"TerminalPrices", checkedBox(c, "chkPriceTerminal")},
                 {"ShowPOSAddress", checkedBox(c, "chkEmitShowPosAddress")}};
    };
    at(28).before = [](Ctx& c) {
        // The type is a literal, and the display name is taken from key position 5. With no
        // controlling box, only "all" keeps the list empty.
        clientList(c, "REP_POS_TRN_WRLPR_CL", true, "edpClient", nullptr, 5);
    };
    at(28).moduleClass = always("TEXLPOSClntSrvWorkline");
    at(28).options = [](Ctx& c) {
        // SelectType is 2, or 3 with the box ticked. Rows 4, 5 and 20 send 2 for a choice of
        // clients, and this row has no choice of cards.
        return O{
            {"SelectType",
             V(std::int64_t(2 + (c.params.checked("chbTurOvByPriceTerShftAlnEmClns") ? 1 : 0)))},
            {"ShowPrice", checkedBox(c, "chkShowPrice")}};
    };
    at(29).before = [](Ctx& c) { clientList(c, "CLIENT", true, "panSelClient28", nullptr, 2); };
    at(29).moduleClass = always("TEXLPosService");
    at(29).options = [](Ctx& c) {
        return O{{"IntClients", checkedBox(c, "chkAllowIntClients28")},
                 {"ExtClients", checkedBox(c, "chkAllowExtClients28")}};
    };
    // Rows 30 to 33 share one parameter page and so one set of selection controls; row 34 has its
    // own page and reads the kAgent6 controls.
    for (int number : {30, 31, 32, 33})
        at(number).before = [](Ctx& c) { agentSelections(c, kAgentRep); };
    at(34).before = [](Ctx& c) { agentSelections(c, kAgent6); };
    at(30).moduleClass = always("TAgentEXL_Rep_2");
    at(30).options = agentCommon;
    at(31).moduleClass = always("TdmAgent4");
    at(31).options = [](Ctx& c) { return withStatement(c, agentCommon(c)); };
    at(32).moduleClass = always("TdmAgent5");
    at(32).options = [](Ctx& c) { return withStatement(c, agentCommon(c)); };
    at(33).moduleClass = always("TfrmAgent_EXL_ACT_Service");
    // Takes the date from the same control as rows 30 to 32 but through Date() instead of
    // DateTime(), and under the name ActDate. One file per group is fixed here, so the box that
    // decides it for the other rows is not read.
    at(33).options = [](Ctx& c) {
        return O{{"EmitentGroupID", groupOf(c, "edpanAgentEmit")},
                 {"ActDate", V(c.params.date("dtpAgentDate")->Date())},
                 {"UseBasePrice", checkedBox(c, "chkAgentUseBasePrice")},
                 {"AgentPercent", V(c.params.decimalValue("nedEditPercent"))},
                 {"PerGroupFiles", V(true)},
                 {"IncludeOtherClients", checkedBox(c, "chkIncludeOtherClient")},
                 {"NewFileName", V(c.newFileName)}};
    };
    at(34).moduleClass = always("TdmAgent6");
    // Has no date or percentage control of its own: the date is the moment this function runs and
    // the percentage is 0. The issuer group still comes from the panel used by rows 30 to 33.
    at(34).options = [](Ctx& c) {
        return O{{"AgentDate", V(core::DateTime::now())},
                 {"EmitentGroupID", groupOf(c, "edpanAgentEmit")},
                 {"PerGroupFiles", V(false)},
                 {"IncludeOtherClients", checkedBox(c, "chkOtherClientA6")},
                 {"IncludeOwnClients", checkedBox(c, "chkAgent6Self")},
                 {"NewFileName", V(c.newFileName)},
                 {"AgentPercent", V(0.0)}};
    };
    return t;
}

}  // namespace

const std::vector<DispatchEntry>& dispatchTable() {
    // Built on the first call and kept for the life of the program. As it is constant and never
    // resized, pointers to its entries stay valid.
    static const std::vector<DispatchEntry> table = makeTable();
    return table;
}

// Expects the index from 0, not the row number: 33 is row 34, and 34 or a negative value gives
// null, which the caller has to test.
const DispatchEntry* dispatchEntry(int row) {
    const auto& table = dispatchTable();
    return row >= 0 && row < int(table.size()) ? &table[std::size_t(row)] : nullptr;
}

// Searches in order and returns the first match, so a name added twice keeps its earlier value. A
// missing name gives an empty value, which cannot be told from an option that was stored empty.
core::Variant option(const ReportOptions& options, const std::string& name) {
    for (const auto& [key, value] : options)
        if (key == name) return value;
    return {};
}

// Holds the option that does not depend on the row. If this list is joined with a row's own, a
// repeated name is resolved by order, as option() takes the first.
ReportOptions commonOptions(DispatchContext& c) {
    return {{"ShowServiceTotal", checkedBox(c, "CheckBox1")}};
}

// Changes state outside the table: it clears the list kept under its own constant, which no row
// here fills, and may change a control in the window.
void beforeEveryReport(DispatchContext& c) {
    c.lists.call(kTemp, "CLEAR_X$TEMP_CLIENT_NAME",
                 {V(c.lists.constant(kTemp, "C$_REP_POS_TRN_WRL_NONE"))});
    // Runs only for a ticked box, so it can untick but never tick: group mode clears the box, and
    // outside group mode it stays as it was. Row 3 reads this box for ShowDetailPOS.
    if (c.params.checked("chkShowDetailPOS")) c.params.setChecked("chkShowDetailPOS", !c.groupMode);
}

}  // namespace outletbook
