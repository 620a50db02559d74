/*
 * Tests the collection of report bands: how it orders and numbers them, how group headers and
 * footers are linked, and how the layout is derived from their ranges. A band's position and
 * display name depend on its type and links and not on when it was created, so most checks compare
 * the whole list of names. Links can be set by pointer or by name, and changing one moves and
 * renames the footers concerned.
 */
#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLReportBands.h"

#include <gtest/gtest.h>

using namespace reportengine;
using Type = TEXLReportBandType;

namespace {

// Reads the names in the collection's own order, so a single comparison covers both sorting and
// numbering.
std::vector<std::string> names(const TEXLReportBands& bands) {
    std::vector<std::string> result;
    for (int i = 0; i < bands.GetCount(); ++i)
        result.push_back(bands.GetItem(i)->GetDisplayName());
    return result;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(Bands, KeepTheirOrderAndNumberGroups) {
    // The bands are created out of order on purpose: Summary comes first here but has to end up
    // last.
    TEXLReportBands bands;
    bands.CreateBand(Type::Summary, "A9:C9");
    bands.CreateBand(Type::MasterData, "A5:C5");
    bands.CreateBand(Type::Title, "A1:C2");
    bands.CreateBand(Type::GroupHeader, "A3:C3");
    bands.CreateBand(Type::GroupHeader, "A4:C4");
    EXPECT_EQ(names(bands),
              (Strings{"Title", "GroupHeader1", "GroupHeader2", "MasterData", "Summary"}));

    // CreateBand returns the base type, and the cast relies on the type argument having selected
    // the matching class. The first footer gets the lower number although its range lies below the
    // other's.
    auto* f1 = static_cast<TEXLReportGroupFooterBand*>(bands.CreateBand(Type::GroupFooter, "A7:C7"));
    auto* f2 = static_cast<TEXLReportGroupFooterBand*>(bands.CreateBand(Type::GroupFooter, "A6:C6"));
    auto* h1 = static_cast<TEXLReportGroupHeaderBand*>(bands.FindByDisplayName("GroupHeader1"));
    auto* h2 = static_cast<TEXLReportGroupHeaderBand*>(bands.FindByDisplayName("GroupHeader2"));
    h1->SetFooter(f1);
    h2->SetFooter(f2);
    // The inner level's footer comes first, whatever the footers' own numbers.
    EXPECT_EQ(names(bands), (Strings{"Title", "GroupHeader1", "GroupHeader2", "MasterData",
                                     "GroupFooter2 - GH2", "GroupFooter1 - GH1", "Summary"}));
    // After the swap the inner header, GH2, owns footer 1, which moves to the front of the footers
    // at index 4. FooterBand gives the plain name, without the suffix that shows the link.
    h1->SetFooter(f2);
    h2->SetFooter(f1);
    EXPECT_EQ(h1->FooterBand(), "GroupFooter2");
    EXPECT_EQ(names(bands)[4], "GroupFooter1 - GH2");

    // One footer for both levels shows both numbers.
    h1->SetFooterBand("groupfooter1");
    EXPECT_EQ(f1->GetDisplayName(), "GroupFooter1 - GH1, 2");
    EXPECT_EQ(h2->FooterBand(), "GroupFooter1");
    EXPECT_THROW(h1->SetFooterBand("GroupFooter9"), EEXLReportError);
}

TEST(Bands, DeletingAHeaderUnlinksItsFooter) {
    TEXLReportBands bands;
    // The second header names a footer that appears later in the list, so links can only be
    // resolved once all the bands exist.
    bands.Define({{Type::Title, "A1:C1"},
                  {Type::GroupHeader, "A2:C2", "A", ""},
                  {Type::GroupHeader, "A3:C3", "B", "GroupFooter2"},
                  {Type::MasterData, "A4:C4"},
                  {Type::GroupFooter, "A5:C5"},
                  {Type::GroupFooter, "A6:C6"}});
    // A linked footer carries its header in the display name, so the plain name no longer finds
    // it. Deleting the header removes the suffix, and the plain name works again.
    EXPECT_EQ(bands.FindByDisplayName("GroupFooter2"), nullptr);
    ASSERT_NE(bands.FindByDisplayName("GroupFooter2 - GH2"), nullptr);
    bands.Delete(bands.IndexOf(bands.FindByDisplayName("GroupHeader2")));
    ASSERT_NE(bands.FindByDisplayName("GroupFooter2"), nullptr);
    bands.Delete(bands.IndexOf(bands.FindByDisplayName("GroupFooter2")));
    EXPECT_EQ(names(bands), (Strings{"Title", "GroupHeader1", "MasterData", "GroupFooter1"}));
}

TEST(Bands, StructureAndEmptyRanges) {
    TEXLReportBands bands;
    // A range of blanks counts as empty, just like "". The first MasterData band is therefore
    // passed over in favour of the one at C4:E5.
    bands.Define({{Type::Title, "A1:D2"},
                  {Type::GroupHeader, " ", "A", "GroupFooter1"},
                  {Type::MasterData, ""},
                  {Type::MasterData, "C4:E5"},
                  {Type::GroupFooter, "A7:B7"},
                  {Type::Summary, "A9:G9"}});
    EXPECT_EQ(bands.GetNotEmptyBand(Type::MasterData)->Range(), "C4:E5");

    // With false, a header whose range is empty is left out, though its level remains and keeps
    // the footer's height of one row. Level 2 is two rows high from C4:E5, and the last column, 7,
    // comes from G in the summary range.
    const auto planner = bands.GetBandsStructure(false);
    ASSERT_EQ(planner.levels.size(), 3u);
    EXPECT_EQ(planner.levels[1].header, nullptr);
    EXPECT_EQ(planner.levels[1].footerHeight, 1);
    EXPECT_EQ(planner.levels[2].headerHeight, 2);
    EXPECT_EQ(planner.lastColumn, 7);
    EXPECT_EQ(planner.maxWidth, 7);

    // With true, the header with the empty range stays in the structure.
    const auto parser = bands.GetBandsStructure(true);
    ASSERT_NE(parser.levels[1].header, nullptr);
    EXPECT_EQ(parser.levels[1].header->GetDisplayName(), "GroupHeader1");
}
