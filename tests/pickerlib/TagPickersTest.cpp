// The picker of vehicles' tags and the markers of tags (by client, tag group and card) and of
// clients by prepayment group, through Pickerlib.so's entries on the seeded stand-in database.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/MemTable.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// A caller's list of tags: RCHECK and RFID_NUM, the first one marked.
std::unique_ptr<data::MemTable> tagRows(const std::vector<std::int64_t>& numbers) {
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->addFieldDef({"RFID_NUM", data::FieldType::LargeInt});
    t->open();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        t->appendRecord({i == 0 ? "+" : "-", numbers[i]});
    t->first();
    return t;
}

}  // namespace

TEST_F(Pickers, TagsArePickedByNumberAndFoundAgain) {
    core::TDBItemList list;
    list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{std::int64_t(100002)}, "100002"));
    Strings numbers, vehicles, marked;
    whenShown("TFormSelectRFID", [&](QWidget& w) {
        numbers = column(w, "RFID_NUM");
        vehicles = column(w, "VEHICLE_NAME");
        marked = column(w, "RCHECK");
        screenshot(w, "pickerlib-tags.png");
        markRows(w, {3});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetRFID")(&session_, schematest::kSchema, &list));
    EXPECT_EQ(numbers, (Strings{"100001", "100002", "100003", "100004"}));
    EXPECT_EQ(vehicles, (Strings{"КамАЗ", "ГАЗель", "МАЗ", "Лада"}));
    EXPECT_EQ(marked, (Strings{"-", "+", "-", "-"}));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(1).name(), "100004");
    EXPECT_EQ(list.GetItem(1).key().at(0).toInt64(), 100004);
}

// The caller lists tags 100001, 100002 and 100004 (100001 marked); 100003 is not in its list.
TEST_F(Pickers, TagsAreMarkedByGroupCardAndClientWithTheMissingOnesListed) {
    const std::string missingTags =
        textbank::builtInText(textbank::rstr_msg_NotFoundSelectedRFID) + ":";
    const std::string missingCards = textbank::text(textbank::rstr_msg_NotFoundSelectedCards) + ":";
    struct Case {
        const char* entry;
        const char* window;
        std::vector<int> rows;  // marked in the dialog's first grid
        const char* button;
        Strings members;  // the second grid at the dialog's first row
        Strings marks;
        QStringList missing;
    } cases[] = {
        // Group "Грузовые": 100001 and 100003; "Заменить" clears the caller's marks first.
        {"GetSelRFIDTagsByGroup",
         "TFormSelectRFIDTagsByGroup",
         {0},
         "btnReplace",
         {"100001", "100003"},
         {"+", "-", "-"},
         QStringList{QString::fromStdString(missingTags), "100003"}},
        // The first firm's card carries 100001 and 100002, the second's 100003.
        {"GetSelRFIDTagsByCards",
         "TFormSelectRFIDTagsByCard",
         {0, 4},
         "OkBtn",
         {"100001", "100002"},
         {"+", "+", "-"},
         QStringList{QString::fromStdString(missingTags), "100003"}},
        // The first two firms: their tags 100001, 100002 and 100003.
        {"GetSelCientRFIDTags",
         "TSelectClientRFIDTags",
         {0, 1},
         "OkBtn",
         {"100001", "100002"},
         {"+", "+", "-"},
         QStringList{QString::fromStdString(missingCards), "100003"}},
    };
    for (const auto& c : cases) {
        auto rows = tagRows({100001, 100002, 100004});
        Strings members;
        QStringList missing;
        whenShown(c.window, [&](QWidget& w) {
            members = column(w, "RFID_NUM", "DBGrid2");
            if (std::string(c.entry) == "GetSelRFIDTagsByGroup")
                screenshot(w, "pickerlib-tags-by-group.png");
            markRows(w, c.rows);
            readListWindow(missing);
            click(w, c.button);
        });
        ASSERT_TRUE(
            entry<framework::TPlMarkDataSet>(c.entry)(&session_, schematest::kSchema, rows.get()))
            << c.entry;
        EXPECT_EQ(members, c.members) << c.entry;
        EXPECT_EQ(marks(*rows), c.marks) << c.entry;
        EXPECT_EQ(missing, c.missing) << c.entry;
    }
    // Cancel marks nothing and answers false.
    auto rows = tagRows({100001, 100002});
    whenShown("TFormSelectRFIDTagsByGroup", [](QWidget& w) { click(w, "CancelBtn"); });
    EXPECT_FALSE(entry<framework::TPlMarkDataSet>("GetSelRFIDTagsByGroup")(
        &session_, schematest::kSchema, rows.get()));
    EXPECT_EQ(marks(*rows), (Strings{"+", "-"}));
}

TEST_F(Pickers, ClientsAreMarkedByPrepaymentGroup) {
    data::MemTable rows;
    rows.addFieldDef({"RCHECK", data::FieldType::String, 1});
    rows.addFieldDef({"CLIENT_ID", data::FieldType::Integer});
    rows.addFieldDef({"CLIENT_STATUS", data::FieldType::Integer});
    rows.open();
    for (int id : {1, 2, 3}) rows.appendRecord({"-", id, 1});
    Strings groups, members;
    QStringList missing;
    whenShown("TSelPBLClientByGroup", [&](QWidget& w) {
        groups = column(w, "CAPTION");
        members = column(w, "CAPTION", "DBGrid2");
        screenshot(w, "pickerlib-prepayment-groups.png");
        markRows(w, {0});
        readListWindow(missing);
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlMarkDataSet>("GetSelPBLClientByGroup")(
        &session_, schematest::kSchema, &rows));
    EXPECT_EQ(groups, (Strings{"[1] Еженедельные", "[2] Ежемесячные"}));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(marks(rows), (Strings{"+", "-", "-"}));
    // The group's private person is not in the caller's list of firms.
    ASSERT_EQ(missing.size(), 2);
    EXPECT_EQ(missing[0].toStdString(),
              textbank::text(textbank::rstr_msg_NotFoundSelectedClients) + ":");
    EXPECT_TRUE(missing[1].startsWith("[1] ")) << missing[1].toStdString();
}
