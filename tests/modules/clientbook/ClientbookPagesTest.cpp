// The parameter pages of the client reports as a person clicks them (the enabling rules), and the
// dispatch of every catalogue row: what refuses a run and which options each row hands over.
#include "Catalogue.h"

#include "reportengine/TEXLBaseVintraReport.h"

#include "Dispatch.h"
#include "ParamPages.h"
#include "ParamRules.h"
#include "textbank/ComLanguages.h"

#include "framework/ParamControls.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The 65 pages on boxes of their own, their rules run as the window runs them.
struct Pages {
    // The order matters: the boxes must exist before build asks for them by page number, and the
    // text for "all" must be in the state before the rules read it. The design states come before
    // the standing rules, which then work on the pages as they open.
    Pages() {
        for (int n = 0; n < clientbook::kParamPageCount; ++n) boxes.push_back(new QGroupBox(&host));
        params.build(clientbook::paramPages(), [this](int n) { return boxes[std::size_t(n)]; });
        state.allText = QStringLiteral("Все");
        // The callback keeps a pointer to this object, so a Pages must stay where it was made and
        // not be copied or moved.
        params.onChange = [this](const std::string& name) {
            clientbook::applyParamRules(params, name, state);
        };
        clientbook::applyDesignStates(params);
        clientbook::applyStandingRules(params, state);
    }
    // Clicks a control by its name, or one item of a choice: "rgrpDeadline#2" is split at the hash
    // and looked up as the child "rgrpDeadlineItem2". Qt ignores a click on a disabled button, so
    // a case must first click whatever enables it. The ASSERT leaves only this helper, not the
    // calling test, but it does mark the test as failed.
    void click(const std::string& name) {
        const auto hash = name.find('#');
        QAbstractButton* b = nullptr;
        if (hash == std::string::npos)
            b = qobject_cast<QAbstractButton*>(params.widget(name));
        else
            b = params.widget(name.substr(0, hash))
                    ->findChild<QAbstractButton*>(QString::fromStdString(
                        name.substr(0, hash) + "Item" + name.substr(hash + 1)));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Parent and owner of the boxes, which are held below as plain pointers. Being declared first
    // it is destroyed last, after the controls that were built on them.
    QWidget host;
    std::vector<QGroupBox*> boxes;
    framework::ParamControls params;
    clientbook::RuleState state;
};

class ClientbookPages : public ::testing::Test {
protected:
    // Must stay above the two references, since members are initialised in the order they are
    // declared and both refer into it.
    Pages pages_;
    framework::ParamControls& params_ = pages_.params;
    clientbook::RuleState& state_ = pages_.state;
};

// Each case starts from newly opened pages, clicks in the given order and then looks only at the
// controls it names. A rule that changes some other control passes unnoticed unless that control
// is listed.
TEST_F(ClientbookPages, EnablingRules) {
    struct Expect {
        const char* name;
        bool enabled;
        // Compared only where the control is a check box; for a choice, a date or an edit field
        // the value here has no effect.
        bool checked;
    };
    struct Case {
        const char* name;
        std::vector<std::string> clicks;  // boxes clicked, or "choice#item"
        std::vector<Expect> expect;
    };
    // The order of the clicks is part of a case. With both kinds of postponed change checked at
    // the start, clearing cbOPType leaves cbOSType; clearing that one as well would leave none, so
    // cbOPType comes back checked. The remainder kinds work otherwise: the third box cleared is
    // itself checked again. Where a box appears twice in the clicks, the second click takes back
    // what the first opened, to show that the dependent box loses its tick and not just its
    // enabled state.
    const Case cases[] = {
        {"detail off takes the point-of-sale address and holder history",
         {"chbPOSADDRESS", "CB_Detail"},
         {{"chbPOSADDRESS", false, false},
          {"chkSeparateFixPrice", false, false},
          {"chkUseHistoryHolder", false, false},
          {"chkUseZQKTrn", false, false}}},
        {"purse totals keep the goods transactions",
         {"CB_Detail", "CB_CashSRVItog"},
         {{"chkUseZQKTrn", true, false}, {"chbPOSADDRESS", false, false}}},
        {"grouping by holder clears the history and the purse sort",
         {"chkGroupByHolder"},
         {{"chkUseHistoryHolder", false, false}, {"CB_CashSort", false, false}}},
        {"the purse sort clears grouping by holder",
         {"CB_CashSort"},
         {{"chkGroupByHolder", false, false}}},
        {"only quantity takes the zero discounts",
         {"CheckBoxOnlyAmount"},
         {{"CheckBoxZeroDiscount", false, true}}},
        {"clearing the last kind of postponed change checks the other",
         {"cbOPType", "cbOSType"},
         {{"cbOPType", true, true}, {"cbOSType", true, false}}},
        {"the deadline needs a state that has one; realised not when overdue",
         {"rgrpDeadline#2"},
         {{"chboxRealizedST", false, true}}},
        {"no state with a deadline: the deadline goes back to all",
         {"chboxGenerateST", "chboxSendST", "chboxReturnedST"},
         {{"rgrpDeadline", false, false}, {"chboxRealizedST", true, true}}},
        {"the last remainder kind stays checked",
         {"chkRaiseRest", "chkUseRest", "chkReturnRest"},
         {{"chkReturnRest", true, true}}},
        {"only postponed top-ups: no other operation, no returns",
         {"chAccClnBlns2OnlyPostponed"},
         {{"chAccClnBlns2Correct", false, true}, {"chkReturnAcc", false, true}}},
        {"write-offs only: no returns to the account",
         {"rgViewAccClnBlns2#1"},
         {{"chkReturnAcc", false, false}}},
        {"no services shown: no sort", {"CheckBoxNoService"}, {{"RadioGroupClient", false, false}}},
        {"VAT only with the service totals",
         {"chbIsServicesTotal", "chbEXLCardClientsOperationsShowNDS", "chbIsServicesTotal"},
         {{"chbEXLCardClientsOperationsShowNDS", false, false}}},
        {"the application date without its switch",
         {"chkDateAcRep"},
         {{"dtsDateAcRep", false, false}}},
        {"the label toggles the tariff difference",
         {"lbl2"},
         {{"chkDiscAsClientTarDif", true, true}}},
        {"holder totals only when grouped by holder",
         {"chkGroupByCardHolder", "chkShowHolderSummary", "chkGroupByCardHolder"},
         {{"chkShowHolderSummary", false, false}}},
        {"no card information: no card limits, inactive services with the account limits",
         {"chkShowInfoCard"},
         {{"chkShowLimitCard", false, false}, {"chkShowInactiveSrv", true, true}}},
        {"no limits at all: no inactive services",
         {"chkShowInfoCard", "chkShowLimitClnt"},
         {{"chkShowInactiveSrv", false, false}}},
        {"no purses: no purse parameters",
         {"chkEK"},
         {{"chkBalance", false, false},
          {"chkOverdraft", false, false},
          {"chkLimitSize", false, true}}},
        {"no limit box: the limit size may be chosen",
         {"chkLimitForSumm", "chkLimitForDebet"},
         {{"chkLimitSize", true, true}}},
        {"card credit only with the purses",
         {"CheckBoxNotONLYACCOUNT"},
         {{"chkShowCreditCard", false, false}}},
        {"the norm only as one for the report",
         {"rgOdometrControl#1"},
         {{"nedNormOfFuelRate", false, false}}},
        {"the envelope's options only in the other layout",
         {},
         {{"chFormatCover", false, false},
          {"edPometa", false, false},
          {"chPrintDogovor", false, true}}},
        {"the other layout opens them",
         {"chOtherViewCover"},
         {{"chFormatCover", true, false}, {"rgrCodeStamp", true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pages fresh;  // every case on pages as the window opens them
        for (const std::string& clicked : c.clicks) fresh.click(clicked);
        for (const Expect& e : c.expect) {
            EXPECT_EQ(fresh.params.isEnabled(e.name), e.enabled) << e.name;
            // The lookup gives null for a control that is not a check box, and then only the
            // enabled state is compared.
            if (auto* box = fresh.params.checkBox(e.name)) {
                EXPECT_EQ(box->isChecked(), e.checked) << e.name;
            }
        }
    }
}

// The standing rules depend on texts as well as on clicks, so they are run by hand after each
// change of text. Client totals need exactly one service in the list: "3" opens the box, while
// "3,5" and the text for all close it.
TEST_F(ClientbookPages, OneServiceChosenForClientTotalsAndAPercentForOtherContents) {
    clientbook::applyStandingRules(params_, state_);
    EXPECT_FALSE(params_.isEnabled("chkShowTotalsCln"));
    params_.setText("edpSrvCrd", QStringLiteral("3"));
    clientbook::applyStandingRules(params_, state_);
    EXPECT_TRUE(params_.isEnabled("chkShowTotalsCln"));
    // Checked while it is still allowed, so that going over to two services shows the tick being
    // removed as well as the box being disabled.
    params_.setChecked("chkShowTotalsCln", true);
    params_.setText("edpSrvCrd", QStringLiteral("3,5"));
    clientbook::applyStandingRules(params_, state_);
    EXPECT_FALSE(params_.isEnabled("chkShowTotalsCln"));
    EXPECT_FALSE(params_.checked("chkShowTotalsCln"));
    params_.setText("edpSrvCrd", QStringLiteral("Все"));
    clientbook::applyStandingRules(params_, state_);
    EXPECT_FALSE(params_.isEnabled("chkShowTotalsCln"));
    EXPECT_TRUE(params_.isEnabled("chOthBody"));
    // A percent sign in an arrears phrase closes chOthBody, which was open just before with the
    // phrases as they were.
    params_.setText("mmArrearsPhrase3", QStringLiteral("Долг %s"));
    clientbook::applyStandingRules(params_, state_);
    EXPECT_FALSE(params_.isEnabled("chOthBody"));
}

TEST_F(ClientbookPages, TheNormTakesNoSignOrExponent) {
    QDoubleSpinBox* norm = params_.decimal("nedNormOfFuelRate");
    auto* edit = norm->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    // With the old text selected, the first accepted key replaces it, so the digits typed next
    // stand at the start of the field.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-1e2E"));
    // The minus and both letters are dropped key by key and the digits around them join: "-1e2E"
    // leaves 12. Only the first two characters are compared, so whatever the field shows after
    // them does not matter.
    EXPECT_EQ(edit->text().left(2), QStringLiteral("12"));
    EXPECT_FALSE(edit->text().contains(QLatin1Char('-')));
    EXPECT_FALSE(edit->text().contains(QLatin1Char('e'), Qt::CaseInsensitive));
}

// The dispatch of every row over the pages as they open, with a list for each picker.
struct Dispatching : Pages {
    // Gives each picker on the pages a list of its own, stored under the control's name. The lists
    // start empty and set to "all", except those of cards and employees, which start with nothing
    // chosen; the refusal of a run by cards without a card relies on that.
    Dispatching() {
        for (const framework::ParamPage& page : clientbook::paramPages())
            for (const framework::ParamControl& c : page.controls)
                if (c.kind == framework::ParamControl::Kind::Picker) {
                    auto list = std::make_unique<core::TDBItemList>();
                    list->setIsAll(c.picker != clientbook::kCards &&
                                   c.picker != clientbook::kEmployee);
                    lists_[c.name] = std::move(list);
                }
    }
    // The context refers back to this object for its selections, so it must not outlive it. A
    // picker name without a list makes at() throw, which the test of all the rows reports as a
    // failure of that row.
    clientbook::DispatchContext context() {
        clientbook::DispatchContext c{params};
        c.selection = [this](const std::string& picker) -> const core::TDBItemList& {
            return *lists_.at(picker);
        };
        return c;
    }
    std::map<std::string, std::unique_ptr<core::TDBItemList>> lists_;
};

// Protected inheritance is enough: the test bodies are members of classes derived from this one,
// so they reach the controls, the lists and context() directly.
class ClientbookDispatch : public ::testing::Test, protected Dispatching {};

// Works in three steps on one set of pages: each row's options are built without an exception,
// chosen values are compared, and then some choices are changed to see the values follow. The
// steps share the controls, so a setting made in one stays for the next.
TEST_F(ClientbookDispatch, EveryRowHandsItsOptions) {
    ASSERT_EQ(clientbook::dispatchTable().size(), 65u);
    for (int row = 0; row < 65; ++row) {
        const clientbook::DispatchEntry* entry = clientbook::dispatchEntry(row);
        ASSERT_TRUE(entry);
        // The table is looked up by row number; an entry out of place would run another report
        // under this row's name. Numbers outside 0 to 64 give null, as checked after the loop.
        EXPECT_EQ(entry->row, row);
        clientbook::DispatchContext c = context();
        // An entry may come without an options function, so it is tested before the call.
        if (entry->options) {
            EXPECT_NO_THROW(entry->options(c)) << "row " << row;
        }
    }
    EXPECT_EQ(clientbook::dispatchEntry(65), nullptr);
    EXPECT_EQ(clientbook::dispatchEntry(-1), nullptr);
    struct Case {
        int row;
        const char* option;
        // Compared as text, so one column serves all types: a boolean reads "True" or "False" and
        // a number its digits.
        std::string value;  // the option's value as text
    };
    // These two boxes are changed before the table runs, so its values are not all those of the
    // pages as they open. With this one checked, row 7 hands over the purse turnover as its
    // module.
    params.setChecked("chkCardExpense_WrittenOn", true);
    params.checkBox("chkCertificateActOfSellingEmpty")->setChecked(false);
    const Case cases[] = {
        {0, "CardOrder", "DATEOF"},
        {1, "ByProcessingDate", "False"},
        {1, "ZeroBalances", "False"},
        {1, "OnlineTrnKind", "0"},
        {4, "PostponedTopUps", "1"},
        {7, "Module", "TEXLPurseTurnoverOfClient"},
        {9, "Sort", "DATEOF"},
        {12, "Postponed", "1"},
        {12, "TopUps", "True"},
        {17, "Module", "TEXLClientPrice"},
        {18, "IssuersChosen", "False"},
        {24, "ServicesChosen", "False"},
        {24, "RemainderKinds", "111"},
        {31, "WithoutTransactions", "False"},
        {31, "Round", "1"},
        {35, "OnlyAccount", "False"},
        {40, "DaysBeforeBlocking", "3"},
        {42, "ContactId", "-1"},
        {44, "MinimumGroups", "0"},
        {54, "CardMaximum", "False"},
        {61, "CoverSize", "0"},
        {62, "AllServices", "True"},
        {63, "OtherBody", "False"},
        {64, "Reasons", ""},
    };
    for (const Case& cs : cases) {
        clientbook::DispatchContext c = context();
        const clientbook::ReportOptions options = clientbook::dispatchEntry(cs.row)->options(c);
        const core::Variant v = clientbook::option(options, cs.option);
        // Row 64 expects an empty text, which the comparison below could not tell from a null that
        // also reads as empty; this check makes sure a value was handed over.
        EXPECT_FALSE(v.isNull()) << cs.row << " " << cs.option;
        EXPECT_EQ(v.toString(), cs.value) << cs.row << " " << cs.option;
    }
    // Choices change them: row 12 with only postponed passes -1, row 62 a chosen list false and
    // row 24 true, the online kind -1 while the online choices are hidden.
    params.setChecked("chAccClnBlns2OnlyPostponed", true);
    // The two rows state their choice the opposite way round: once the lists are no longer "all",
    // AllServices of row 62 goes from True to False and ServicesChosen of row 24 from False to
    // True.
    lists_["edpSrvList3"]->setIsAll(false);
    lists_["edpSrvList2"]->setIsAll(false);
    clientbook::DispatchContext c = context();
    // Hiding the online choices turns the kind from the 0 expected in the table into -1, so a
    // hidden choice is not passed on as if it had been made.
    c.onlineShown = false;
    EXPECT_EQ(clientbook::option(clientbook::dispatchEntry(12)->options(c), "Postponed").toString(),
              "-1");
    EXPECT_EQ(
        clientbook::option(clientbook::dispatchEntry(62)->options(c), "AllServices").toString(),
        "False");
    EXPECT_EQ(
        clientbook::option(clientbook::dispatchEntry(24)->options(c), "ServicesChosen").toString(),
        "True");
    EXPECT_EQ(
        clientbook::option(clientbook::dispatchEntry(1)->options(c), "OnlineTrnKind").toString(),
        "-1");
}

TEST_F(ClientbookDispatch, RefusalsOfRowsOneFiftyTwoAndFiftyFour) {
    struct Case {
        const char* name;
        int row;
        // 1 is the kind for firms and 0 the one for persons, as the contract cases show: row 52
        // runs only for 0, one per client and not by mail.
        int clientKind;
        bool perRecord;
        bool email;
        const char* byCards;  // the by-cards box checked, or null
        bool refused;
        // A refusal may be silent: its text is then empty and no box appears, as for the contract
        // for firms or by mail. The value is compared only when the run is refused.
        bool shown;  // a box says why
    };
    const Case cases[] = {
        {"row 1 by cards without a card", 1, 1, true, false, "CB_SelCards", true, true},
        {"row 1 over clients", 1, 1, false, false, nullptr, false, false},
        {"row 54 by cards without a card", 54, 1, true, false, "chkOdometrSelCards", true, true},
        {"the contract for firms", 52, 1, true, false, nullptr, true, false},
        {"the contract mailed", 52, 0, true, true, nullptr, true, false},
        {"the contract without one per client", 52, 0, false, false, nullptr, true, true},
        {"the contract of a person", 52, 0, true, false, nullptr, false, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // New pages for every case, as a by-cards box checked for one would otherwise stay checked
        // for the next.
        Dispatching fresh;
        if (cs.byCards) fresh.params.setChecked(cs.byCards, true);
        clientbook::DispatchContext c = fresh.context();
        c.clientKind = cs.clientKind;
        c.perRecord = cs.perRecord;
        c.emailMode = cs.email;
        // An entry without a refuse function lets its row run, so it counts as no refusal.
        const auto& refuse = clientbook::dispatchEntry(cs.row)->refuse;
        const std::optional<clientbook::Refusal> r = refuse ? refuse(c) : std::nullopt;
        EXPECT_EQ(r.has_value(), cs.refused);
        if (r) {
            EXPECT_EQ(!r->text.empty(), cs.shown);
        }
    }
    // A chosen card lets row 1 run.
    Dispatching fresh;
    fresh.params.setChecked("CB_SelCards", true);
    // The same box with this list empty was refused in the first case above; one item is enough to
    // lift it. The key has two parts, a number and a text.
    fresh.lists_["EditPanelCards"]->Add(std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(std::int64_t(1)), core::Variant(std::string("900001"))},
        "900001"));
    clientbook::DispatchContext c = fresh.context();
    EXPECT_FALSE(clientbook::dispatchEntry(1)->refuse(c).has_value());
}

TEST(ClientbookCatalogue, SixtyFiveRowsWithTheirIdentities) {
    ASSERT_EQ(clientbook::catalogue().size(), 65u);
    EXPECT_STREQ(clientbook::catalogueRow(0).guid, "5D85B5E1-536F-4FCD-9860-3DEC06D6A2C7");
    EXPECT_STREQ(clientbook::catalogueRow(64).guid, "C64A3388-42C5-4C7F-A9CF-BBFB789EAF0E");
    // The identity is passed in lower case here, while the two read above are in upper case. An
    // unknown one gives -1 and does not throw.
    EXPECT_EQ(clientbook::rowOfGuid("6fcec281-89dc-49cb-9156-054762a359f7"), 58);
    EXPECT_EQ(clientbook::rowOfGuid("00000000-0000-0000-0000-000000000000"), -1);
    EXPECT_EQ(clientbook::catalogueRow(58).description.russian,
              "Не обслуживавшиеся карты\n(с учетом прав доступа персонала к клиентам)");
    // Unlike dispatchEntry, which answers null for a row out of range, the catalogue throws.
    EXPECT_THROW(clientbook::catalogueRow(65), std::exception);
    for (const clientbook::CatalogueRow& r : clientbook::catalogue()) {
        EXPECT_FALSE(r.name.russian.empty()) << r.row;
        EXPECT_FALSE(r.name.english.empty()) << r.row;
    }
}

// Every caption of the groups the client reports set (1-7, 9-14, 18, 20, 21, 24) and of every call
// has its text, in Russian and in English.
TEST(ClientbookCaptions, NoCaptionOfTheReportsGroupsIsEmpty) {
    // The language set below takes effect only while no language object is installed. Stopping
    // here also leaves the start-up language untouched.
    ASSERT_EQ(textbank::GetComLanguages(), nullptr) << "the start-up language decides";
    std::uint32_t groups = 0;
    // One bit for each group number: groups 1, 2 and 3 alone would give 2 + 4 + 8 = 14. The
    // highest, 24, fits into the 32 bits.
    for (int g : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 18, 20, 21, 24}) groups |= 1u << g;
    // The start-up language is shared by the whole process, so it is put back at the end. The
    // checks in the loop are EXPECTs, which do not leave the test, so a missing caption cannot
    // skip that.
    const int kept = textbank::StartupLanguage();
    for (int language : {25, 9}) {
        textbank::SetStartupLanguage(language);
        // Gathers all the keys without a text, so that one failure names every gap in the language
        // and not just the first.
        std::string keys;
        for (const auto& [key, text] :
             reportengine::TEXLBaseVintraReport::CaptionTexts(groups, "RUB"))
            if (text.empty()) keys += key + " ";
        EXPECT_TRUE(keys.empty()) << language << ": " << keys;
    }
    textbank::SetStartupLanguage(kept);
}

}  // namespace
