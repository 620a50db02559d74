// The dispatch table on its own: the module class and options each row hands its report, and
// the session lists it fills, read off the parameter pages as a person left them.

#include "OutletCatalogue.h"
#include "OutletDispatch.h"
#include "OutletPages.h"

#include "framework/ParamControls.h"

#include "widgets/TDateTimeSelector.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace outletbook;
using V = core::Variant;

// Records every call as "PACKAGE.ROUTINE(a, b, ...)"; a constant is its name without "C$_".
class Recorder : public DispatchLists {
public:
    // Kept in call order and compared as a whole, so a missing, extra or reordered call fails a
    // test.
    std::vector<std::string> calls;
    void call(const std::string& package, const std::string& routine,
              const std::vector<V>& values) override {
        // Values are joined as text, so the number 2 and the string "2" look the same in a record.
        // Two values give, for example, "POS_BALANCE_PACK.INS_X$TEMP_ID(2, GET_POS_TRN_3)".
        std::string text = package + "." + routine + "(";
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i ? ", " : "") + values[i].toString();
        calls.push_back(text + ")");
    }
    std::string constant(const std::string&, const std::string& name) override {
        // The package is ignored. "C$_REP_GROUP_CLIENT" becomes "REP_GROUP_CLIENT", and a name
        // without the prefix is returned unchanged.
        return name.rfind("C$_", 0) == 0 ? name.substr(3) : name;
    }
    // Canned query results in place of a database: one group with key 7, one client with key 11,
    // and for any other query one row whose key is 100 plus the group. Group 7 therefore gives
    // 107, which shows in the recorded call that the group's key reached the query.
    std::vector<std::pair<V, V>> rows(const std::string& name, const V& group) override {
        if (name == "oquGroup") return {{V(std::int64_t(7)), V(std::int64_t(1))}};
        if (name == "oqClients") return {{V(std::int64_t(11)), V(std::int64_t(2))}};
        return {{V(std::int64_t(100) + group.toInt64()), V(std::int64_t(3))}};
    }
};

// Builds the parameter pages without the window and puts plain maps behind the panels, so a test
// sets controls, lists and groups directly and then calls dispatch(). GoogleTest makes a new
// fixture for each test, so settings don't leak between tests, but they do add up within one.
class OutletDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The boxes must exist before build(), whose callback looks them up by page number.
        for (int page = 0; page < kParamPages; ++page) boxes_.push_back(new QGroupBox(&host_));
        params_.build(paramPages(), [this](int n) { return boxes_[std::size_t(n)]; });
        // Every picker gets an empty list under its control's name. A panel name that isn't a
        // picker makes lists_.at() throw rather than pass as an empty selection.
        for (const framework::ParamPage& p : paramPages())
            for (const framework::ParamControl& c : p.controls)
                if (c.kind == framework::ParamControl::Kind::Picker)
                    lists_[c.name] = std::make_unique<core::TDBItemList>();
    }
    // The context works on the fixture's own controls and recorder, and its lambdas capture this,
    // so it must not outlive the fixture.
    DispatchContext context(bool groupMode = false) {
        DispatchContext c{params_, recorder_, groupMode};
        // The return type is spelled out because a lambda would otherwise deduce a value and
        // return a copy of the list.
        c.selection = [this](const std::string& panel) -> const core::TDBItemList& {
            return *lists_.at(panel);
        };
        // Looks before indexing, since operator[] would insert a zero for an unknown panel. -1
        // stands for no group chosen.
        c.issuerGroup = [this](const std::string& panel) {
            return groups_.count(panel) ? groups_[panel] : -1.0;
        };
        c.panelText = [](const std::string&) { return std::string(); };
        return c;
    }
    // When refused holds a text, the class and the options were never filled and keep their
    // defaults.
    struct Made {
        std::string moduleClass;
        ReportOptions options;
        std::optional<std::string> refused;
    };
    // What the window's run does with a row, before the module is made.
    Made dispatch(int number, bool groupMode = false) {
        DispatchContext c = context(groupMode);
        // Tests use row numbers from 1, the table counts from 0. The entry is dereferenced
        // unchecked, so the number must lie between 1 and kReportRows.
        const DispatchEntry& e = *dispatchEntry(number - 1);
        Made made;
        // The assignment inside the condition keeps the refusal text and tests whether there is
        // one. Returning here means a refused row never reaches its before step. The refuse,
        // before and options hooks may be unset; moduleClass is called for every row that isn't
        // refused.
        if (e.refuse && (made.refused = e.refuse(c))) return made;
        if (e.before) e.before(c);
        made.moduleClass = e.moduleClass(c);
        if (e.options) made.options = e.options(c);
        return made;
    }
    // Appends to what the panel already holds; the list takes ownership of each item.
    void choose(const char* panel, std::vector<std::vector<V>> keys) {
        for (auto& key : keys)
            lists_.at(panel)->Add(std::make_unique<core::TDBItem>(key, "name", "name"));
    }

    // Parent of the group boxes, so Qt deletes them with it and boxes_ holds plain pointers. Being
    // declared first, it is destroyed last, after params_.
    QWidget host_;
    std::vector<QGroupBox*> boxes_;
    framework::ParamControls params_;
    Recorder recorder_;
    std::map<std::string, std::unique_ptr<core::TDBItemList>> lists_;
    std::map<std::string, double> groups_;
};

TEST_F(OutletDispatch, HasAnEntryWithAClassForEveryRow) {
    // ASSERT_ because the loop indexes the table up to kReportRows and would run past the end of a
    // shorter one.
    ASSERT_EQ(dispatchTable().size(), std::size_t(kReportRows));
    for (int row = 0; row < kReportRows; ++row) {
        EXPECT_EQ(dispatchTable()[std::size_t(row)].row, row);
        // A refusal would also leave the class empty, so this shows too that no row refuses in
        // group mode with the pages as they start.
        EXPECT_FALSE(dispatch(row + 1, true).moduleClass.empty()) << "row " << row + 1;
    }
    // One past the last row gives null instead of an entry.
    EXPECT_EQ(dispatchEntry(kReportRows), nullptr);
}

// The class of rows 1, 3, 4, 5 and 21 follows the page's boxes.
TEST_F(OutletDispatch, ChoosesTheClassByThePage) {
    EXPECT_EQ(dispatch(1).moduleClass, "TEXLServiceDM");
    params_.setEnabled("CheckBox1", false);  // goods transactions counted
    EXPECT_EQ(dispatch(1).moduleClass, "TEXLServiceGood");
    // All eight combinations of the two sort orders and the two boxes, each with its own class.
    const struct {
        int sort;
        bool trn;
        bool fe;
        const char* cls;
    } clients[] = {{0, false, false, "TEXLClnt"},    {1, false, false, "TEXLClnt2"},
                   {0, false, true, "TEXLCLNTFE"},   {1, false, true, "TEXLClnt2FE"},
                   {0, true, false, "TEXLClntTRN"},  {1, true, false, "TEXLClnt2TRN"},
                   {0, true, true, "TEXLCLNTTrnFE"}, {1, true, true, "TEXLClnt2TRNFE"}};
    for (const auto& c : clients) {
        // All three controls are set on every pass, so nothing carries over from the previous
        // combination.
        params_.choose("boxSort", c.sort);
        params_.setChecked("chkShowTrn", c.trn);
        params_.setChecked("CB_FE240", c.fe);
        const Made made = dispatch(3);
        EXPECT_EQ(made.moduleClass, c.cls);
        // The price group is handed over only when both boxes are off, that is for TEXLClnt and
        // TEXLClnt2.
        EXPECT_EQ(option(made.options, "PriceGroup").isNull(), c.trn || c.fe) << c.cls;
    }
    EXPECT_EQ(dispatch(4).moduleClass, "TEXLServTerm");
    params_.setChecked("CB_PriceTerminal", true);
    EXPECT_EQ(dispatch(4).moduleClass, "TEXLServTermPrice");
    EXPECT_EQ(dispatch(21).moduleClass, "TdmEXLPOSLockedEmitents");
    params_.setChecked("chkTermDetalized", true);
    EXPECT_EQ(dispatch(21).moduleClass, "TdmEXLPOSLockedEmitentsOnTerm");
}

// Options that the page turns into values of their own.
TEST_F(OutletDispatch, ReadsTheOptionsOffThePages) {
    // As the pages start: quantities from 0 to 100000, the cards' top-ups and debits.
    EXPECT_EQ(option(dispatch(6).options, "QtyFrom").toDouble(), 0);
    EXPECT_EQ(option(dispatch(6).options, "QtyTo").toDouble(), 100000);
    EXPECT_EQ(option(dispatch(8).options, "TypeTrn").toString(), "1100");
    // The bounds are entered the wrong way round: 500 to 100 has to come out as QtyFrom 100 and
    // QtyTo 500.
    params_.decimal("nedBegin")->setValue(500);
    params_.decimal("nedEnd")->setValue(100);
    Made made = dispatch(6);
    EXPECT_EQ(option(made.options, "QtyFrom").toDouble(), 100);
    EXPECT_EQ(option(made.options, "QtyTo").toDouble(), 500);

    // Only chTrn17 stays checked. It is third in this list, and the single 1 is third in "0010".
    // The name is wrapped in std::string because comparing two char pointers would compare
    // addresses.
    for (const char* box : {"chTrn15", "chTrn18", "chTrn17", "chTrn19"})
        params_.setChecked(box, std::string(box) == "chTrn17");
    EXPECT_EQ(option(dispatch(8).options, "TypeTrn").toString(), "0010");

    EXPECT_EQ(option(dispatch(26).options, "IntervalType").toInt64(), 8) << "the fourth entry";
    // The option carries a value belonging to the entry, not its index: choosing 7 gives 13.
    params_.choose("cbbComBoxTypeInterval6", 7);
    EXPECT_EQ(option(dispatch(26).options, "IntervalType").toInt64(), 13);
    EXPECT_EQ(option(dispatch(26).options, "TrnCountMin").toInt64(), 0) << "its box unchecked";
    EXPECT_TRUE(option(dispatch(26, true).options, "IsGroupMode").toBool());

    groups_["edpanGroupEmitent"] = 5;
    params_.setChecked("chbSRVShowPOSAddress", true);
    EXPECT_EQ(option(dispatch(1).options, "EmitentGroupID").toInt64(), 5);
    EXPECT_TRUE(option(dispatch(1).options, "ShowPOSAddress").toBool());
    // The box is still checked from above; only the mode differs from the line before.
    EXPECT_FALSE(option(dispatch(1, true).options, "ShowPOSAddress").toBool())
        << "no address in the group mode";

    EXPECT_EQ(option(dispatch(34).options, "AgentPercent").toDouble(), 0);
    EXPECT_EQ(option(dispatch(28).options, "SelectType").toInt64(), 2);
    params_.checkBox("chkGenerateStatementOfContract")->setChecked(true);
    EXPECT_FALSE(option(dispatch(31).options, "StatementDateTime").isNull());
    // The same box is still checked, yet row 30 gets no statement date: only row 31 of these two
    // takes it.
    EXPECT_TRUE(option(dispatch(30).options, "StatementDateTime").isNull());
}

// Rows 4 and 5 refuse cards or clients chosen by kind without any chosen; row 20 runs with an
// empty card list.
TEST_F(OutletDispatch, RefusesTheShiftReportsWithoutTheirChoice) {
    params_.choose("RG1_Param_Workline", 1);
    // ASSERT_ because the next line dereferences the optional.
    ASSERT_TRUE(dispatch(4).refused);
    EXPECT_EQ(*dispatch(4).refused, "Не выбраны карты !");
    params_.choose("RG2_Param_Workline", 2);
    EXPECT_EQ(*dispatch(5).refused, "Не выбраны клиенты!");
    choose("EditPanel_CRD", {{V(std::int64_t(1)), V("0001")}, {V(std::int64_t(2)), V("0002")}});
    EXPECT_FALSE(dispatch(4).refused);
    // The recorder hasn't been cleared since the test began, so exactly three calls also prove
    // that the three refused runs touched no session list. The card's second key, "0001", is what
    // gets inserted, not its first key 1.
    EXPECT_EQ(
        recorder_.calls,
        (std::vector<std::string>{
            "TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_CLIENT_NAME(REP_POS_TRN_WRL_SRV_CRD)",
            "TEMPORARY_TABLES_PACK.INS_X$TEMP_CLIENT_NAME(REP_POS_TRN_WRL_SRV_CRD, 0001, 0)",
            "TEMPORARY_TABLES_PACK.INS_X$TEMP_CLIENT_NAME(REP_POS_TRN_WRL_SRV_CRD, 0002, 0)"}));
    // Calls pile up over a test, so row 20 needs a clean record to be compared by itself.
    recorder_.calls.clear();
    params_.choose("RG3_Param_Workline", 1);
    EXPECT_FALSE(dispatch(20).refused);
    EXPECT_EQ(recorder_.calls,
              std::vector<std::string>{
                  "TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_CLIENT_NAME(REP_POS_TRN_WRL_D_CRD)"});
}

// The session lists: clients only while own clients count, issuers by position, every issuer
// when none is chosen, the agent clients of every group.
TEST_F(OutletDispatch, FillsTheSessionListsOfTheRow) {
    const struct {
        int row;
        std::function<void()> setUp;
        std::vector<std::string> calls;
    } cases[] = {
        {1,
         [this] {
             // The second key decides the third argument of the insert: 1 for client 5 is recorded
             // as 2, and 0 for client 6 as 3.
             choose("edpnlPosTurnoverClients",
                    {{V(std::int64_t(5)), V(std::int64_t(1)), V("[5] Фирма")},
                     {V(std::int64_t(6)), V(std::int64_t(0)), V("[6] Лицо")}});
         },
         {"TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_CLIENT_NAME(REP_CLN_SRV_TURN)",
          "TEMPORARY_TABLES_PACK.INS_X$TEMP_CLIENT_NAME(REP_CLN_SRV_TURN, 5, 2, [5] Фирма)",
          "TEMPORARY_TABLES_PACK.INS_X$TEMP_CLIENT_NAME(REP_CLN_SRV_TURN, 6, 3, [6] Лицо)"}},
        {1,
         [this] { params_.setChecked("chbIncSelfClients", false); },
         {"TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_CLIENT_NAME(REP_CLN_SRV_TURN)"}},
        {13,
         [this] { choose("EditPanelEmit", {{V(std::int64_t(2))}}); },
         {"POS_BALANCE_PACK.CLEAR_X$TEMP_ID(GET_POS_TRN_3)",
          "POS_BALANCE_PACK.INS_X$TEMP_ID(2, GET_POS_TRN_3)"}},
        {27,
         [this] {
             // This case and the next differ only in the "all" mark, which shows up as the last
             // argument of FULL_EMT_ALL: 1 with it, 0 without.
             params_.choose("rgSelectEmt", 1);
             lists_.at("edpGroupEmitent")->setIsAll(true);
         },
         {"TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID(REP_POS_EMT_BALANCE)",
          "POS_BALANCE_PACK.FULL_EMT_ALL(1, 1)"}},
        {27,
         [this] { params_.choose("rgSelectEmt", 1); },
         {"TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID(REP_POS_EMT_BALANCE)",
          "POS_BALANCE_PACK.FULL_EMT_ALL(1, 0)"}},
        {25,
         [this] { lists_.at("edpClientGroupFull")->setIsAll(true); },
         {"TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_SECONDARY_ID(REP_GROUP_CLIENT)",
          "TEMPORARY_TABLES_PACK.INS_X$TEMP_SECONDARY_ID(REP_GROUP_CLIENT, 7, 1)"}},
        {30,
         [this] {
             // Services marked as all are only cleared, with no insert. For the clients, group 7
             // from the recorder leads to key 100 + 7 = 107 with the second value 3.
             lists_.at("edpanAgentRepServices")->setIsAll(true);
             params_.choose("rgAgentClients", 2);
             lists_.at("edpanClientsGroups")->setIsAll(true);
         },
         {"TEMP_SELECT_PACK.CLEAR_SELECT_OBJECT(cstAGENT_OC_SRV_LIST)",
          "TEMP_SELECT_PACK.CLEAR_SELECT_OBJECT(cstAGENT_OC_CLIENTS)",
          "TEMP_SELECT_PACK.TEMP_SELECT_OBJECT(107, 3, cstAGENT_OC_CLIENTS)"}},
        {34,
         [this] { params_.setChecked("chkAgent6Self", false); },
         {"TEMP_SELECT_PACK.CLEAR_SELECT_OBJECT(cstAGENT_OC_SRV_LIST)",
          "TEMP_SELECT_PACK.CLEAR_SELECT_OBJECT(cstAGENT_OC_CLIENTS)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        // The second case of row 27 relies on Clear() dropping the "all" mark as well; otherwise
        // it would still record FULL_EMT_ALL(1, 1).
        for (auto& [name, list] : lists_) list->Clear();
        // Only these two boxes are reset between cases. Choices such as rgSelectEmt and
        // rgAgentClients stay as an earlier case left them, so a new case that depends on one has
        // to set it itself.
        params_.setChecked("chbIncSelfClients", true);
        params_.setChecked("chkAgent6Self", true);
        recorder_.calls.clear();
        // Runs after the resets, which would otherwise undo it, and before dispatch(), which reads
        // the pages.
        c.setUp();
        dispatch(c.row);
        EXPECT_EQ(recorder_.calls, c.calls);
    }
}

// Before every report the list of the shift reports without a choice is emptied, and row 3's
// terminal detail stays only in the point-of-sale mode; every report gets row 1's grand total.
TEST_F(OutletDispatch, PreparesEveryReportAlike) {
    // Checked first, so that finding the box unchecked below can only come from beforeEveryReport.
    params_.setChecked("chkShowDetailPOS", true);
    params_.setChecked("CheckBox1", true);
    DispatchContext groups = context(true);
    beforeEveryReport(groups);
    EXPECT_FALSE(params_.checked("chkShowDetailPOS"));
    EXPECT_EQ(recorder_.calls,
              std::vector<std::string>{
                  "TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_CLIENT_NAME(REP_POS_TRN_WRL_NONE)"});
    EXPECT_TRUE(option(commonOptions(groups), "ShowServiceTotal").toBool());
}

}  // namespace
