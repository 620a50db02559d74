#include "sheet/SheetData.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sheet::detail::StringPool;

// Texts of every size land in pages of a megabyte, or apart when longer; each comes back as
// stored, an equal text gets the same id, and a rich text stays apart from the plain one.
TEST(StringPool, TextsOfEverySizeComeBackOnceEach) {
    StringPool pool;
    std::vector<std::string> texts{"",
                                   "a",
                                   "Client 1",
                                   std::string(1 << 19, 'x'),
                                   std::string((1 << 20) - 1, 'y'),
                                   std::string((1 << 20) + 5, 'z'),
                                   std::string(3 << 20, 'w'),
                                   "Ыb"};
    for (int i = 0; i < 50000; ++i) texts.push_back("Service " + std::to_string(i));
    std::vector<std::uint32_t> ids;
    for (const auto& t : texts) ids.push_back(pool.add(t));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(pool.at(ids[i]), texts[i]) << i;
        ASSERT_EQ(pool.add(texts[i]), ids[i]) << i;
    }
    EXPECT_EQ(pool.size(), texts.size());

    sheet::Font bold;
    bold.bold = true;
    const auto rich = pool.addRich({{"Client", bold}, {" 1", std::nullopt}});
    EXPECT_NE(rich, ids[2]);
    EXPECT_EQ(pool.at(rich), "Client 1");
    EXPECT_EQ(pool.add("Client 1"), ids[2]);
    EXPECT_EQ(pool.runs(ids[2]), nullptr);
    ASSERT_NE(pool.runs(rich), nullptr);
}

// Rich texts take ids without taking slots of the plain texts' table: plain texts added after
// many rich ones still come back under their own ids, however far the ids have run ahead of
// the table.
TEST(StringPool, PlainTextsAfterManyRichOnesKeepTheirIds) {
    StringPool pool;
    sheet::Font bold;
    bold.bold = true;
    std::vector<std::string> plain;
    std::vector<std::uint32_t> ids;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5; ++i) {
            plain.push_back("Plain " + std::to_string(round) + "." + std::to_string(i));
            ids.push_back(pool.add(plain.back()));
        }
        for (int i = 0; i < 300 << round; ++i)
            pool.addRich({{"Rich " + std::to_string(round) + "." + std::to_string(i), bold}});
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(pool.add(plain[i]), ids[i]) << plain[i];
        ASSERT_EQ(pool.at(ids[i]), plain[i]);
        ASSERT_EQ(pool.runs(ids[i]), nullptr);
    }
    const std::uint32_t again = pool.add("Rich 3.7");  // plain, so a text of its own
    EXPECT_EQ(again, pool.size() - 1);
    EXPECT_EQ(pool.add("Rich 3.7"), again);
}

// An empty text before any page exists, or when the last page is exactly full, must still
// point into a page: asked for again, it is compared with what is stored.
TEST(StringPool, EmptyTextsWhereverThePagesStand) {
    const std::vector<std::vector<std::string>> cases{
        {"", ""},
        {"", "", "a", ""},
        {std::string((1 << 20) - 1, 'p') + "q", "", ""},
    };
    for (const auto& texts : cases) {
        StringPool pool;
        std::vector<std::uint32_t> ids;
        for (const auto& t : texts) ids.push_back(pool.add(t));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(pool.at(ids[i]), texts[i]) << i;
            EXPECT_EQ(pool.add(texts[i]), ids[i]) << i;
        }
    }
    sheet::Workbook book;
    sheet::Worksheet& ws = book.addSheet("S");
    ws.setText(1, 1, "");
    ws.setText(2, 1, "");
    EXPECT_EQ(ws.type(2, 1), sheet::CellType::Empty);  // an empty text leaves the cell blank
}

}  // namespace
