/*
 * Checks how granted rights turn into a mode string and back, which incomplete records are
 * refused, and what a service copies. A list of n rights gives a string of n + 1 characters: the
 * first is 1 throughout these tests, and the right at index i owns character i + 1. GetMode builds
 * the string from the items once there are some, and SetMode spreads a string over them, so a mode
 * set before the first right is added does not carry over to rights added later.
 */
#include "RecordingMessages.h"

#include "framework/BaseService.h"

#include "core/Error.h"

#include <gtest/gtest.h>

namespace {

const char* kGuid = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";

// Ids start at 1 because an item with id 0 is refused.
void addRights(framework::TAccessList& list, int n) {
    for (int i = 1; i <= n; ++i) {
        std::string caption = "Right " + std::to_string(i);
        list.Add(std::make_unique<framework::TAccessItem>(
            TAccessRec{i, kGuid, caption.c_str()}));
    }
}

TEST(AccessModeString, FollowsGrantedRights) {
    framework::TAccessList list;
    EXPECT_EQ(list.GetMode(), "");
    list.SetMode("1101");
    EXPECT_EQ(list.GetMode(), "1101");  // no items: the string last applied
    addRights(list, 3);
    // Index 1 is the second right, so the third character turns to 1 and the others stay as they
    // were.
    list.Items(1).setGranted(true);
    EXPECT_EQ(list.GetMode(), "1010");

    struct Case {
        const char* applied;
        const char* result;
    } cases[] = {{"11", "1100"}, {"1111", "1111"}, {"", "1000"}, {"10101", "1010"},
                 {"1x1y", "1010"}};
    // Characters past the last right are dropped (10101 gives 1010), rights without a character
    // are revoked (11 gives 1100), and x or y grants nothing.
    for (const auto& c : cases) {
        list.SetMode(c.applied);
        EXPECT_EQ(list.GetMode(), c.result) << c.applied;
    }
}

TEST(AccessList, HoldsAtMost254Rights) {
    RecordingMessages messages;
    framework::TAccessList list;
    addRights(list, 254);
    EXPECT_EQ(list.Count(), 254);
    // The 255th right is refused with -1 and one message box, not with an exception.
    EXPECT_EQ(list.Add(std::make_unique<framework::TAccessItem>(TAccessRec{255, kGuid, "x"})), -1);
    EXPECT_EQ(list.Count(), 254);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "TAccessList.Add: AccessList is large (maximum size = 254)");
    EXPECT_EQ(list.GetMode().size(), 255u);
}

TEST(AccessItem, RefusesIncompleteRecordsAndTranslatesOnlyLanguageItems) {
    auto upper = [](std::string& s) {
        // toupper is undefined for a negative char, hence the cast.
        for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    };
    EXPECT_THROW(framework::TAccessItem(TAccessRec{0, kGuid, "x"}), core::InternalError);
    EXPECT_THROW(framework::TAccessItem(TAccessRec{1, nullptr, "x"}), core::InternalError);
    EXPECT_THROW(framework::TAccessItem(TAccessRec{1, kGuid, nullptr}), core::InternalError);
    framework::TAccessItem lang(TAccessRec2{1, kGuid, "add", 1}, upper);
    EXPECT_EQ(lang.Caption(), "ADD");
    framework::TAccessItem plain(TAccessRec2{2, kGuid, "change", 0}, upper);
    EXPECT_EQ(plain.Caption(), "change");
    // Caption follows the current flag: the same item still read "change" just before.
    plain.setIsLang(true);
    EXPECT_EQ(plain.Caption(), "CHANGE");
    EXPECT_THROW(framework::TReportItem(TReportRec{kGuid, "n", nullptr}), core::InternalError);
}

TEST(BaseService, AssignCopiesAllButSortOrder) {
    framework::TBaseService source;
    source.setTranslateFunc([](std::string& s) { s = "[" + s + "]"; });
    source.setSourceCaption("Cards");
    source.setTranslateCaption(true);
    source.setSourceDescription("Card list");
    source.GUID = kGuid;
    source.DLLName = "Demo.so";
    source.SortOrder = 7;
    source.GroupIndex = 2;
    addRights(source.AccessList, 3);
    source.SetMode("1010");
    source.ReportList.Add(std::make_unique<framework::TReportItem>("R1", "Report", "Report"));
    EXPECT_EQ(source.Caption(), "[Cards]");
    EXPECT_EQ(source.Description(), "Card list");

    framework::TBaseService copy;
    EXPECT_EQ(copy.GroupIndex, -1);
    copy.Assign(source);
    EXPECT_EQ(copy.Caption(), "[Cards]");
    EXPECT_EQ(copy.GetMode(), "1010");
    EXPECT_EQ(copy.ReportList.Count(), 1);
    EXPECT_EQ(copy.GroupIndex, 2);
    EXPECT_EQ(copy.DLLName, "Demo.so");
    // The source has 7 here; the copy keeps its own 0.
    EXPECT_EQ(copy.SortOrder, 0);
    // The copy owns its own items.
    source.SetMode("1111");
    EXPECT_EQ(copy.GetMode(), "1010");
}

}  // namespace
