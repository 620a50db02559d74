#include "CardCaptionGroups.h"
#include "CardListFilter.h"
#include "CardParamPages.h"
#include "CardReportTable.h"

#include "reportengine/TEXLBaseVintraReport.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace plasticstats;

// Answers every control as ticked, item 1, text "<name>", and records what was read.
class RecordingControls : public ControlReader {
public:
    // The kind of read alone decides the answer. Since every check reads as true, dispatch
    // branches that need a ticked box are taken and those for an unticked one are not. A text read
    // gives back the control's own name, so an option's value shows which control it came from. A
    // null name is not recorded and reads as empty text.
    core::Variant read(const char* control, From from) override {
        if (control) reads.insert(control);
        switch (from) {
            case From::Checked:
            case From::CheckedEnabled:
            case From::CheckOnline:
                return core::Variant(true);
            case From::Item:
            case From::OnlineItem:
                return core::Variant(std::int64_t(1));
            default:
                return core::Variant(std::string(control ? control : ""));
        }
    }
    // Names pile up over the reader's whole life and are not cleared between dispatches.
    std::set<std::string> reads;
};

// A signatories entry stands for several controls and has no single name to compare, so it is
// expanded through signatoryNames with its limit. The page is used as an index unchecked and must
// lie within kParamPages.
std::set<std::string> controlsOfPage(int page) {
    std::set<std::string> names;
    for (const ParamControl& c : kParamPages[std::size_t(page)].controls) {
        if (c.kind == Ctl::Signatories)
            for (const std::string& n : signatoryNames(c.limit)) names.insert(n);
        else
            names.insert(c.name);
    }
    return names;
}

// Every control a row's report reads stands on that row's parameter page (row 0's size switch
// too), so a misspelt name in either table shows here rather than as an option silently off.
TEST(CardTables, EveryRowReadsOnlyControlsOfItsOwnPage) {
    for (int row = 0; row < kReportRows; ++row) {
        // A fresh reader for each row, or names read for an earlier row would be held against this
        // row's page.
        RecordingControls controls;
        const CardReportCall call = dispatchCall(row, controls);
        EXPECT_FALSE(call.className.empty()) << row;
        const std::set<std::string> page = controlsOfPage(kCardReports[std::size_t(row)].page);
        for (const std::string& name : controls.reads)
            EXPECT_TRUE(page.count(name)) << "row " << row << " reads " << name;
    }
}

// The rows the window treats apart, by what the dispatcher makes of them.
TEST(CardTables, DispatchClassesActsSignatoriesAndOnlineKinds) {
    // The options are only those worth pinning for the row; others the dispatcher sets are not
    // compared.
    struct Case {
        int row;
        const char* className;
        bool act;
        std::vector<std::pair<const char*, core::Variant>> options;
    };
    // Row 0 yields the roll-around class because its size switch reads as ticked here. Text
    // options expect control names: row 8's ClientSignPerson must come from edAct1ClientName.
    const Case cases[] = {
        {0, "TEXLCardRollAroundReportDM", false, {}},
        {1, "TEXLCardHistoryReportDM", false, {{"OnlyCurrentState", core::Variant(true)}}},
        {5,
         "TEXLCardTrnReportDM",
         false,
         {{"SortOrder", core::Variant(std::int64_t(1))},
          {"OnlineTrnKind", core::Variant(std::int64_t(1))}}},
        {8,
         "TdmAcceptanceReport",
         true,
         {{"ClientSignOn", core::Variant(true)},
          {"ClientSignPerson", core::Variant("edAct1ClientName")},
          {"EmitentSignPosition", core::Variant("edAct1EmitentPosition")}}},
        {9, "TdmAcceptanceReport2", true, {{"OnlineSystem", core::Variant(true)}}},
        {13,
         "TdmAcceptanceReport6",
         true,
         {{"EmitentSignOn", core::Variant(true)},
          {"EmitentSignPerson", core::Variant("edpnlAct6EmployeeName")}}},
        {14, "TdmAcceptanceCardReport", true, {}},
        {15, "TEXLDepositReceptionCardDM", false, {}},
        {19, "TdmEXLCardStatByClient", false, {{"HolderPrefix", core::Variant(false)}}},
        {29,
         "TdmAcceptanceReportRFID",
         true,
         {{"ClientSignPosition", core::Variant("edAct7ClientPosition")}}},
    };
    for (const Case& c : cases) {
        RecordingControls controls;
        const CardReportCall call = dispatchCall(c.row, controls);
        EXPECT_EQ(call.className, c.className) << c.row;
        EXPECT_EQ(call.options.flag("IsAct"), c.act) << c.row;
        for (const auto& [option, value] : c.options)
            EXPECT_EQ(call.options.value(option).toString(), value.toString())
                << c.row << " " << option;
    }
    // Both ends of the range: kReportRows is the first row past the table, and -1 is what
    // rowOfGuid gives for an unknown guid.
    RecordingControls controls;
    EXPECT_TRUE(dispatchCall(kReportRows, controls).className.empty());
    EXPECT_TRUE(dispatchCall(-1, controls).className.empty());
}

TEST(CardTables, PagesAndPeriodsOfTheRows) {
    // Both sets are checked in both directions: a listed row must lack the period or page, and an
    // unlisted one must have it.
    const std::set<int> withoutPeriod = {0, 1, 8, 9, 10, 11, 12, 13, 14, 15, 24, 26, 27, 28, 29};
    const std::set<int> withoutPage = {3, 16, 17, 20, 21, 22};
    std::set<int> pagesUsed;
    for (int row = 0; row < kReportRows; ++row) {
        const CardReportRow& r = kCardReports[std::size_t(row)];
        EXPECT_EQ(r.period, !withoutPeriod.count(row)) << row;
        EXPECT_EQ(r.page == 0, withoutPage.count(row) == 1) << row;
        // The round trip also proves the guids distinct, since a repeated one could not lead back
        // to both rows.
        EXPECT_EQ(rowOfGuid(r.guid), row);
        pagesUsed.insert(r.page);
    }
    // Every page but 5 belongs to a row, and no two rows share one beyond page 0.
    EXPECT_EQ(pagesUsed.size(), std::size_t(kParamPageCount - 1));
    EXPECT_FALSE(pagesUsed.count(5));
    // The guid is written out here because the round trip above would still pass if the table's
    // guid changed.
    EXPECT_EQ(rowOfGuid("c57bc28e-dd22-405e-9364-f8f45cee427f"), kRowPinEnvelopes);
    EXPECT_EQ(rowOfGuid("00000000-0000-0000-0000-000000000000"), -1);
}

TEST(CardTables, ClientTypeAndOnlineTypeFilters) {
    struct Case {
        ClientKind who;
        std::array<bool, 3> firms;
        const char* expected;
    };
    // Each ticked place adds its own index as a CLIENTTYPE: {true, false, true} gives 0 and 2.
    // Persons ignore the firm boxes, while All keeps NULL and 3 even with nothing ticked.
    const Case cases[] = {
        {ClientKind::Firms,
         {true, false, true},
         "(((WHO = 1) AND ((CLIENTTYPE = 0) OR (CLIENTTYPE = 2))) OR (WHO = NULL))"},
        // No firm type ticked: a client type that does not exist, so only rows without a kind.
        {ClientKind::Firms,
         {false, false, false},
         "(((WHO = 1) AND (CLIENTTYPE = 123)) OR (WHO = NULL))"},
        {ClientKind::Persons, {true, true, true}, "(((WHO = 0) OR (WHO = NULL)))"},
        {ClientKind::All,
         {false, false, false},
         "(((((CLIENTTYPE = NULL) OR (CLIENTTYPE = 3))) OR (WHO = NULL)))"},
        {ClientKind::All,
         {false, true, false},
         "(((((CLIENTTYPE = 1) OR (CLIENTTYPE = NULL) OR (CLIENTTYPE = 3))) OR (WHO = NULL)))"},
    };
    for (const Case& c : cases) {
        CardListFilterParts parts;
        parts.who = c.who;
        parts.firmTypes = c.firms;
        EXPECT_EQ(clientTypeFilter(parts), c.expected);
    }
    CardListFilterParts parts;
    // Unlike the firm types, no online type ticked means no condition at all, not one that matches
    // nothing.
    EXPECT_EQ(onlineTypeFilter(parts), "");
    // The places ticked are 0, 1 and 4, which stand for the columns A, B and F.
    parts.onlineTypes = {true, true, false, false, true};
    EXPECT_EQ(onlineTypeFilter(parts),
              "(ONLINE_CARDTYPE_A = 1 OR ONLINE_CARDTYPE_B = 1 OR ONLINE_CARDTYPE_F = 1)");
    // Ticking A then B and unticking A leaves one condition: the filter is made anew each time.
    parts.onlineTypes = {false, true, false, false, false};
    // The empty middle part must vanish without leaving a stray AND. The brackets around the
    // online condition keep its OR terms together once it is joined.
    EXPECT_EQ(joinFilters({"RCHECK='+'", "", onlineTypeFilter(parts)}),
              "RCHECK='+' AND (ONLINE_CARDTYPE_B = 1)");
}

// Every caption a card report puts into its dictionary has a text in both languages: the
// groups of each report on top of the base's, their option keys included.
TEST(CardCaptions, EveryCaptionOfTheReportsHasItsTextInBothLanguages) {
    using reportengine::TEXLBaseVintraReport;
    struct Language {
        int id;
        const char* january;
    };
    for (const Language& language : {Language{textbank::kLangRussian, "Январь"},
                                     Language{textbank::kLangEnglish, "January"}}) {
        // CaptionTexts takes no language argument, so the language has to be set before the texts
        // are built.
        textbank::SetStartupLanguage(language.id);
        for (const std::uint32_t groups : kCardCaptionGroups) {
            const auto texts = TEXLBaseVintraReport::CaptionTexts(
                TEXLBaseVintraReport::kDefaultGroups | groups, "RUB");
            // Without this an empty result would pass, as the loop below would have nothing to
            // check.
            EXPECT_FALSE(texts.empty());
            for (const auto& [key, text] : texts)
                EXPECT_FALSE(text.empty()) << "res" << key << " of groups " << std::hex << groups
                                           << " in language " << std::dec << language.id;
        }
        // The months report's captions are the language's own.
        const auto months = TEXLBaseVintraReport::CaptionTexts(kMonthsResGroups, "RUB");
        const auto month = std::find_if(months.begin(), months.end(),
                                        [](const auto& kv) { return kv.first == "Month01"; });
        // Has to stop the test on failure, because the next line dereferences the iterator.
        ASSERT_NE(month, months.end());
        EXPECT_EQ(month->second, language.january);
    }
    // The loop ends on English, which would otherwise stay set for tests run later in the same
    // process.
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

}  // namespace
