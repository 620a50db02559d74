// The eight sheets of the tariff balance reports in Rebateplans_Report.xlsx: the bands the
// reports rely on (each group on its member's fields), the flag cells of the data rows and of the
// footers inside one service, and the cost range each member formats.
#include "TariffTurnoverReports.h"

#include "TemplateCheck.h"

#include "reportengine/TEXLReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MemberBands {
    const char* member;
    const char* title;
    const char* g1;
    const char* g2;
    const char* g3;  // empty: two levels
    const char* data;
    const char* f3;
    const char* f2;
    const char* f1;
    const char* summary;
};

// clang-format off
const MemberBands kBands[] = {
    {"TEXLRebateplans_OfClient_SRV_POS", "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:O19", "A21:N22", "A24:N25", "A27:N40"},
    {"TEXLRebateplans_OfClient_POS_SRV", "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:N19", "A21:N22", "A24:N25", "A27:N40"},
    {"TEXLRebateplans_OfPOS_CL_SRV",     "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:N19", "A21:N22", "A24:N25", "A27:N40"},
    {"TEXLRebateplans_OfPOS_SRV_CL",     "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:O19", "A21:N22", "A24:N25", "A27:N40"},
    {"TEXLRebateplans_OfPOS_SRV",        "A1:M6", "A10:M11", "A13:M13", "",        "A15:N15", "",        "A17:M17", "A19:M20", "A22:M35"},
    {"TEXLRebateplans_OfSRV_POS",        "A1:M6", "A10:M11", "A13:M13", "",        "A15:N15", "",        "A17:N18", "A20:M21", "A23:M36"},
    {"TEXLRebateplans_OfSRV_POS_CL",     "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:O19", "A21:O22", "A24:N25", "A27:N40"},
    {"TEXLRebateplans_OfSRV_CL_POS",     "A1:N6", "A10:N11", "A13:N13", "A15:N15", "A17:O17", "A19:O19", "A21:O22", "A24:N25", "A27:N40"},
};
// clang-format on

std::string sourceOf(const char* sheet) {
    return std::string(TESS_TEST_SOURCE_DIR) + "/../../../src/modules/rebateplans/" + sheet +
           ".sheet";
}

TEST(TurnoverTemplate, EveryMembersSheetHasItsBandsOnItsGroupFields) {
    ASSERT_EQ(std::size(kBands), rebateplans::kTurnoverMembers.size());
    using T = reportengine::TEXLReportBandType;
    for (const MemberBands& b : kBands) {
        const rebateplans::TurnoverMember* m = rebateplans::turnoverMember(b.member);
        ASSERT_TRUE(m) << b.member;
        reportengine::TEXLReport report;
        const bool three = *b.g3 != 0;
        ASSERT_EQ(m->groups.size(), three ? 2u : 1u) << b.member;
        std::vector<reportengine::BandDecl> bands = {
            {T::Title, b.title},
            {T::GroupHeader, b.g1, "ID_DTARIF", "GroupFooter1"},
            {T::GroupHeader, b.g2, m->groups[0], "GroupFooter2"}};
        if (three) bands.push_back({T::GroupHeader, b.g3, m->groups[1], "GroupFooter3"});
        bands.push_back({T::MasterData, b.data});
        // Footers from the outermost group's in.
        bands.push_back({T::GroupFooter, b.f1});
        bands.push_back({T::GroupFooter, b.f2});
        if (three) bands.push_back({T::GroupFooter, b.f3});
        bands.push_back({T::Summary, b.summary});
        report.Bands().Define(bands);
        EXPECT_EQ(templates::compareBands(report.Bands(), sourceOf(m->sheet)),
                  std::vector<std::string>{})
            << b.member;
    }
}

// The flag column holds the units' flag on the data row and on the footers inside one service,
// and the first cost cell lies in the member's cost range.
TEST(TurnoverTemplate, TheFlagCellsStandWhereTheMembersReadThem) {
    const std::string book = std::string(TESS_BIN_DIR) + "/Rebateplans_Report.xlsx";
    for (const rebateplans::TurnoverMember& m : rebateplans::kTurnoverMembers) {
        const bool three = m.clients || std::string(m.flagColumn) == "O";
        const int data = three ? 17 : 15;
        std::vector<std::pair<std::string, std::string>> cells = {
            {m.flagColumn + std::to_string(data), "#UNITS"},
            {m.amountColumn + std::to_string(data), "#AMOUNT"}};
        for (int footer : m.serviceFooters) {
            const int row = three ? (footer == 3 ? 19 : 21) : 17;
            cells.push_back({m.flagColumn + std::to_string(row), "#UNITS"});
        }
        const std::string cost =
            std::string(m.costRange).substr(0, std::string(m.costRange).find(':'));
        cells.push_back({cost, "#SUMPRICE"});
        EXPECT_EQ(templates::compareFixedCells(book, m.sheet, cells), std::vector<std::string>{})
            << m.className;
    }
}

}  // namespace
