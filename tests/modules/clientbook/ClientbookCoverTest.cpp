// The client envelopes run without the window on the fixture (schema/seed/ClientbookFixture.md),
// read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "ClientsCover.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/TextUtils.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;
using clientbook::TdmEXLClientsCover;

// The fixture's texts: `start` followed by "ж" up to `count` characters.
std::string paddedText(const char* start, std::size_t count) {
    // The length is counted in characters because "ж" takes two bytes in UTF-8. "Тверь, " has 7
    // characters, so a count of 20 adds 13 letters; a start that is already long enough comes back
    // unchanged.
    std::string text = start;
    while (core::characterCount(text) < count) text += "ж";
    return text;
}

TEST(ClientbookCoverLines, CharactersNotBytes) {
    // Positions count from 1, so 150 characters split into 1 to 75 and 76 to 150, and the two
    // parts joined must give the name back with nothing lost or repeated at the seam.
    const std::string name = paddedText("Мю ", 150);
    EXPECT_EQ(core::characterCount(TdmEXLClientsCover::characters(name, 1, 75)), 75u);
    EXPECT_EQ(
        TdmEXLClientsCover::characters(name, 1, 75) + TdmEXLClientsCover::characters(name, 76, 75),
        name);
    // A start beyond the end gives an empty text instead of an error, which lets a short name
    // leave its second line blank. With npos as the count, the rest of the text is taken.
    EXPECT_EQ(TdmEXLClientsCover::characters("Тверь", 76, 75), "");
    EXPECT_EQ(TdmEXLClientsCover::characters("Тверь", 2, std::string::npos), "верь");
}

class ClientbookCover : public ClientbookRunner {
protected:
    static std::vector<int> breaks(const std::string& book, const char* sheet) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        // An absent sheet and a sheet without breaks both give an empty list, so an empty
        // expectation alone does not prove that the sheet is there.
        return ws ? ws->rowBreaks() : std::vector<int>{};
    }
};

// Firms 1914 (a full name of 150 characters, an address with a postal code and 80 characters)
// and 1915 (151 characters: its short name; no postal code): the plain envelope or the other
// one in its three sizes, each stamp, the number, contract and note when asked; a page each.
TEST_F(ClientbookCover, LayoutSizeAndStamp) {
    const std::string full = paddedText("Общество Мю ", 150);
    const std::string address = paddedText("Москва, ", 80);
    const std::string name1 = TdmEXLClientsCover::characters(full, 1, 75);
    const std::string name2 = TdmEXLClientsCover::characters(full, 76, 75);
    // The address has 80 characters, so 75 go to the first line and the last five are the "жжжжж"
    // expected in F5.
    const std::string address1 = TdmEXLClientsCover::characters(address, 1, 75);
    const std::string tver = paddedText("Тверь, ", 20);
    // A plain envelope takes seven rows, so the second client starts in row 8 and the breaks fall
    // at 8 and 15. Firm 1915 has no postal code and gets the stencil in A8; its short name fills
    // F9 and leaves F10 blank.
    const Cells plain = {{"A1", "$119000"},
                         {"F2", name1.c_str()},
                         {"F3", name2.c_str()},
                         {"F4", address1.c_str()},
                         {"F5", "жжжжж"},
                         {"F6", ""},
                         {"A7", ""},
                         {"A8", "$//////"},
                         {"F9", "Ню"},
                         {"F10", ""},
                         {"F11", tver.c_str()},
                         {"F12", ""}};
    // The other envelope takes eleven rows, hence A12 for the second client and breaks at 12 and
    // 23. With code stamp 1 the stencil is printed even for firm 1914, whose address has a code.
    const Cells c4 = {{"A1", "$//////"},     {"A2", "1914"},     {"F4", name1.c_str()},
                      {"F5", name2.c_str()}, {"F8", "М-1914"},   {"A10", "Срочно"},
                      {"A11", "C4"},         {"A12", "$//////"}, {"A13", "1915"},
                      {"F15", "Ню"},         {"F16", ""},        {"F19", "Н-1915"}};
    const Cells c5 = {{"A1", ""},  {"A2", ""}, {"F6", address1.c_str()}, {"A11", "C5"}, {"A12", ""},
                      {"A13", ""}, {"F19", ""}};
    // No stamp option is given here, and the code comes from the address, as on the plain
    // envelope.
    const Cells e65 = {{"A1", "$119000"}, {"A2", "1914"}, {"A11", "E65"}, {"A12", "$//////"}};
    // A size outside 0 to 2 falls back to the plain sheet although the other view is asked for;
    // the second envelope still starts in row 8, but no breaks are set.
    const Cells outside = {{"A1", "$119000"}, {"F2", name1.c_str()}, {"A8", "$//////"}};
    const V yes(true);
    struct Case {
        const char* name;
        O options;
        const char* sheet;
        const Cells& cells;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"plain, code from the address", {{"PrintClientId", yes}}, "ClientsCover", plain, {8, 15}},
        {"C4, stencil, number, contract and note",
         {{"OtherView", yes},
          {"CoverSize", V(std::int64_t(0))},
          {"CodeStamp", V(std::int64_t(1))},
          {"PrintClientId", yes},
          {"PrintContract", yes},
          {"Note", V(std::string("Срочно"))}},
         "ClientsOthCover_C4",
         c4,
         {12, 23}},
        {"C5, no stamp",
         {{"OtherView", yes}, {"CoverSize", V(std::int64_t(1))}, {"CodeStamp", V(std::int64_t(2))}},
         "ClientsOthCover_C5",
         c5,
         {12, 23}},
        {"E65, code from the address",
         {{"OtherView", yes}, {"CoverSize", V(std::int64_t(2))}, {"PrintClientId", yes}},
         "ClientsOthCover_E65",
         e65,
         {12, 23}},
        {"another size: the plain sheet, no page breaks",
         {{"OtherView", yes}, {"CoverSize", V(std::int64_t(3))}},
         "ClientsCover",
         outside,
         {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(61, c.options, {{1914, 1}, {1915, 1}}, 1, c.sheet);
        expectCells(book, c.sheet, c.cells);
        EXPECT_EQ(breaks(book, c.sheet), c.breaks);
    }
}

// Only the clients served in the period when asked: firm 1914 had no transaction.
TEST_F(ClientbookCover, OnlyClientsWithTransactions) {
    const std::string book =
        build(61, {{"WithTransactions", V(true)}}, {{1914, 1}, {1910, 1}}, 1, "ClientsCover");
    // Firm 1914 is requested first, yet the first envelope belongs to firm 1910, and the blank A8
    // shows that no second one follows: a skipped client leaves no gap.
    expectCells(book, "ClientsCover", {{"F2", "Омега"}, {"A8", ""}});
}

}  // namespace
}  // namespace clientbooktest
