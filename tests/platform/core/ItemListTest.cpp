/*
 * Exercises items identified by an array of Variant values, the two list classes that hold them,
 * and a sorted set of unsigned numbers. Lists take items by unique_ptr, number them in the order
 * of adding and refuse a key they already hold. The rules both lists must share are written once
 * as typed tests, and separate tests cover what belongs to one class. Some tests set process-wide
 * state, the message service or the text language, before the calls that depend on it.
 */
#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TCardinalList.h"
#include "core/TDBItemList.h"
#include "core/TDBItemListEx.h"
#include "core/Texts.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using core::TDBItem;
using core::Variant;

namespace {

// Hands back a unique_ptr so that the result can go straight into Add. Where a test dereferences
// it instead, the temporary lives until the end of that full expression.
std::unique_ptr<TDBItem> item(std::vector<Variant> key, std::string name = {}) {
    return std::make_unique<TDBItem>(std::move(key), std::move(name));
}

}  // namespace

// CreateID builds the caption from the bracketed id and the name, an item built from a key shows
// just its name, and an explicit caption wins over both. GetText puts a space after each key
// element, hence the one before the closing bracket.
TEST(TDBItem, CaptionsAndIds) {
    EXPECT_EQ(TDBItem::CreateID("АЗС", 42)->GetCaption(), "[42] АЗС");
    EXPECT_EQ(TDBItem::CreateID("x", 2.5)->GetCaption(), "[2.5] x");
    EXPECT_EQ(item({7, 3}, "Terminal")->GetCaption(), "Terminal");
    EXPECT_EQ(TDBItem({7}, "n", "explicit").GetCaption(), "explicit");
    EXPECT_EQ(item({7, "A"}, "n")->GetText(), "[7 A ] n");
    EXPECT_EQ(item({Variant(int64_t(7)), 3})->GetID(), 7.0);

    const auto all = TDBItem::CreateAll();
    EXPECT_TRUE(all->isAll());
    EXPECT_EQ(all->GetID(), -1.0);

    TDBItem copy(TDBItem::Key{});
    copy.Assign(*TDBItem::CreateID("B", 5));
    EXPECT_EQ(copy.GetCaption(), "[5] B");  // the caption is taken over as it was shown
    EXPECT_EQ(TDBItem::CreateCopy(*item({1, 2}, "c"))->GetText(), "[1 2 ] c");
}

TEST(TDBItem, KeysThatAreNoArrays) {
    // A key that is no array is reported as a message and the item is still created, so the test
    // records the messages to count them.
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    const auto scalar = TDBItem::CreateScalar(5, "s");
    const auto empty = TDBItem::CreateScalar(Variant());
    // Uninstalled before the ASSERT below, which leaves the test on failure and would otherwise
    // leave the recorder in place for later tests.
    core::MessageService::install(nullptr);
    ASSERT_EQ(boxes->messages.size(), 2u);
    // The doubled backslash stands for a backslash and the letter r, not for a carriage return.
    EXPECT_EQ(boxes->messages[0].text, "TDBItem.Create(const mas: Variant): \\r mas is not an array");
    EXPECT_EQ(scalar->GetText(), "[5] s");

    // GetID tells three unusable keys apart: a scalar, an empty Variant and an array without
    // elements.
    struct Case { const TDBItem* item; const char* message; };
    const TDBItem noElements(TDBItem::Key{});
    for (const Case c : {Case{scalar.get(), "TDBItem.GetID: Param is not array"},
                         {empty.get(), "TDBItem.GetID: \\rVarIsEmpty"},
                         {&noElements, "TDBItem.GetID: no elements in array"}}) {
        try {
            c.item->GetID();
            ADD_FAILURE() << c.message;
        } catch (const core::InternalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The empty fixture is there only to carry the list type; each typed test runs once for either
// class, which it sees as TypeParam.
template <typename List>
class ItemLists : public ::testing::Test {};
using ListTypes = ::testing::Types<core::TDBItemList, core::TDBItemListEx>;
TYPED_TEST_SUITE(ItemLists, ListTypes);

// Add returns the index of the new item, or -1 for a key already listed, in which case the count
// stays as it was. Keys match when they have the same length and equal elements.
TYPED_TEST(ItemLists, KeepNoDuplicateKeys) {
    TypeParam list;
    EXPECT_EQ(list.Add(item({1, 2})), 0);
    EXPECT_EQ(list.Add(item({1, 3})), 1);
    EXPECT_TRUE(list.Exists(*item({1, 2})));
    EXPECT_EQ(list.Add(item({1, 2})), -1);
    EXPECT_EQ(list.Add(item({1.0, 2.0})), -1);  // integer and float ids are the same id
    EXPECT_EQ(list.Add(item({1})), 2);          // a shorter key is another key
    EXPECT_EQ(list.Add(item({1, 2, 3})), 3);    // and so is a longer one
    EXPECT_EQ(list.Add(item({"1", 2})), 4);     // text is not a number
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.GetItem(1).ownerList(), &list);
    EXPECT_THROW(list.GetItem(5), core::InternalError);

    // Asking does not record anything: the item can still be added afterwards.
    EXPECT_FALSE(list.Exists(*item({9})));
    EXPECT_EQ(list.Add(item({9})), 5);

    // Clear must reset the flag along with the items, or an emptied list would still claim to
    // stand for everything.
    list.setIsAll(true);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.IsAll());
    EXPECT_EQ(list.Add(item({1, 2})), 0);  // a key that was listed can be added again
}

TYPED_TEST(ItemLists, ManyItems) {
    TypeParam list;
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(list.Add(item({i, i % 7})), i);
    // Offers every seventh key again with its first element as a double. Each must be recognised
    // as the integer key already listed, also in a list that finds keys by checksum.
    for (int i = 0; i < 5000; i += 7) EXPECT_EQ(list.Add(item({double(i), i % 7})), -1);
    EXPECT_EQ(list.Count(), 5000u);
}

TEST(TDBItemListEx, EqualChecksumsDoNotMakeEqualKeys) {
    // Search two different keys with the same checksum, then list both. Keys that differ in
    // 32 bits only never collide, so the search draws 64-bit ids.
    std::unordered_map<std::uint32_t, std::int64_t> seen;
    std::mt19937_64 random(42);
    std::int64_t a = 0, b = 0;
    // With evenly spread 32-bit checksums a first collision is likely after roughly 80,000 draws,
    // so two million leave a wide margin. The loop ends as soon as a and b differ.
    for (int i = 0; i < 2'000'000 && a == b; ++i) {
        const auto id = std::int64_t(random() >> 1);
        const std::uint32_t crc = core::TDBItemListEx::keyChecksum(TDBItem({Variant(id)}));
        const auto [it, inserted] = seen.emplace(crc, id);
        // emplace keeps the earlier id when the checksum is already there. The second condition
        // skips an id that was merely drawn twice, as that is the same key and no collision.
        if (!inserted && it->second != id) {
            a = it->second;
            b = id;
        }
    }
    ASSERT_NE(a, b);
    ASSERT_EQ(core::TDBItemListEx::keyChecksum(TDBItem({Variant(a)})),
              core::TDBItemListEx::keyChecksum(TDBItem({Variant(b)})));
    core::TDBItemListEx list;
    EXPECT_EQ(list.Add(item({Variant(a)})), 0);
    // The equal checksum must not be enough to refuse this key, while the next line repeats it and
    // must be refused.
    EXPECT_EQ(list.Add(item({Variant(b)})), 1);
    EXPECT_EQ(list.Add(item({Variant(b)})), -1);
}

TEST(TDBItemList, CreateFromIDsAndTexts) {
    core::Texts::setLanguage(core::Language::Russian);
    auto all = core::TDBItemList::CreateFromIDs("вСЕ");
    EXPECT_TRUE(all->IsAll());
    EXPECT_EQ(all->Count(), 0u);
    // The comma separates ids and is no decimal mark, the space is skipped and the second 3 is
    // dropped as a duplicate, which leaves two items.
    auto ids = core::TDBItemList::CreateFromIDs("3,5, 3");
    ASSERT_EQ(ids->Count(), 2u);
    EXPECT_EQ(ids->GetItem(0).GetID(), 3.0);
    EXPECT_EQ(ids->GetItem(1).name(), "");
    EXPECT_EQ(ids->GetIDList(), "3,5");
    EXPECT_THROW(core::TDBItemList::CreateFromIDs("3,x"), core::Error);
    EXPECT_EQ(core::TDBItemList::CreateFromIDs("")->Count(), 0u);

    core::TDBItemList list;
    EXPECT_EQ(list.GetIDList(), "");
    // An empty list yields an empty text for index 0. Once there are items, an index outside their
    // keys throws, as checked below with 3 and -1.
    EXPECT_EQ(list.GetsParamList(0), "");
    list.Add(item({1.5, "A", 10}, "x"));
    list.Add(item({2, "B", 20}, "y"));
    EXPECT_EQ(list.GetIDList(), "1.5,2");  // a point, whatever the user's separator
    EXPECT_EQ(list.GetsParamList(1), "A,B");
    EXPECT_EQ(list.GetsParamList(2), "10,20");
    EXPECT_EQ(list.GetTextList(), "[1.5 A 10 ] x; [2 B 20 ] y; ");
    try {
        list.GetsParamList(3);
        ADD_FAILURE();
    } catch (const core::InternalError& e) {
        EXPECT_STREQ(e.what(), "TDBItemList.GetsParamList: Incorrect index ind = 3\r\n");
    }
    EXPECT_THROW(list.GetsParamList(-1), core::InternalError);
    EXPECT_EQ(list.keyFieldName(), "ID");
    // The current item is held apart from the listed ones: id 9 is not among them.
    list.setCurrentItem(TDBItem::CreateID("cur", 9));
    EXPECT_EQ(list.currentItem()->GetID(), 9.0);
}

// Values compare as unsigned; as signed numbers 0x80000000 would sort before 5. Add returns the
// position in sorted order, whether the value is new or already there, and reports through found
// which of the two it was.
TEST(TCardinalList, SortedUnsignedSet) {
    core::TCardinalList set;
    // Starts as true so that the false expected after the first Add proves the call wrote it.
    bool found = true;
    EXPECT_EQ(set.Add(0x80000000u, found), 0u);
    EXPECT_FALSE(found);
    EXPECT_EQ(set.Add(5, found), 0u);
    EXPECT_EQ(set.Add(0xFFFFFFFFu, found), 2u);
    EXPECT_EQ(set.Add(7, found), 1u);
    EXPECT_EQ(set.Add(0x80000000u, found), 2u);
    EXPECT_TRUE(found);
    EXPECT_EQ(set.Count(), 4u);
    EXPECT_EQ(set[3], 0xFFFFFFFFu);
    std::size_t index;
    // For a missing value Find gives the place where it would go: 6 belongs between 5 and 7, at
    // index 1.
    EXPECT_FALSE(set.Find(6, index));
    EXPECT_EQ(index, 1u);
    set.Clear();
    EXPECT_EQ(set.Count(), 0u);
}
