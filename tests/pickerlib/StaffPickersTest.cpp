// The pickers of staff members and of the cards held by the staff and the operators, through
// Pickerlib.so's entries on the seeded stand-in database.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// Collects the names in list order, so comparisons also check the order of the returned items.
Strings itemNames(const core::TDBItemList& list) {
    Strings out;
    for (const auto& i : list.items()) out.push_back(i->name());
    return out;
}

}  // namespace

TEST_F(Pickers, OperatorCardsArePickedByNumberAndFoundAgain) {
    auto getAttendantpass = entry<framework::TPlGetList>("GetAttendantpass");
    core::TDBItemList list;
    // Preloaded with key 0 and the card number as the name: the card is found by that name, as its
    // row opens with "+".
    list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{0}, "8100000002"));
    Strings numbers, states, marks;
    whenShown("TFormSelectAttendantpass", [&](QWidget& w) {
        EXPECT_EQ(w.windowTitle().toStdString(),
                  textbank::text(textbank::rstr_dbf_SelectOpeatorsCard));
        numbers = column(w, "GRAFNUM");
        states = column(w, "SOSTOYANYA");
        // Read before markRows, so it shows the marks the window itself set from the caller's
        // list.
        marks = column(w, "RCHECK");
        markRows(w, {0});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getAttendantpass(&session_, schematest::kSchema, &list));
    EXPECT_EQ(numbers, (Strings{"8100000001", "8100000002"}));
    EXPECT_EQ(states, (Strings{"В работе", "Заблокирована"}));
    EXPECT_EQ(marks, (Strings{"-", "+"}));
    // The list comes back as the marked rows in grid order: the card passed in moves to second
    // place and appears once.
    EXPECT_EQ(itemNames(list), (Strings{"8100000001", "8100000002"}));
}

TEST_F(Pickers, StaffCardsLeaveOutTheCardsOfTheGroup) {
    auto getStaffpass = entry<framework::TPlGetStaffpass>("GetStaffpass");
    struct Case {
        int group;
        Strings numbers, holders;
    } cases[] = {{3, {"8000000002", "8000000003"}, {"Петрова М.С.", "Новиков К.А."}},
                 {0,
                  {"8000000001", "8000000002", "8000000003"},
                  {"Иванов И.И.", "Петрова М.С.", "Новиков К.А."}}};
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings numbers, holders;
        whenShown("TFormSelectStaffpass", [&](QWidget& w) {
            numbers = column(w, "GRAFNUM");
            holders = column(w, "HOLDER");
            if (c.group == 3) screenshot(w, "pickerlib-staff-cards.png");
            // Row 1 differs between the cases: with group 3 the card 8000000001 is left out and
            // row 1 is 8000000003; group 0 leaves nothing out and row 1 is 8000000002.
            markRows(w, {1});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(getStaffpass(&session_, schematest::kSchema, &list, c.group)) << c.group;
        EXPECT_EQ(numbers, c.numbers) << c.group;
        EXPECT_EQ(holders, c.holders) << c.group;
        EXPECT_EQ(itemNames(list), Strings{c.numbers[1]}) << c.group;
    }
}

TEST_F(Pickers, OneStaffMemberComesBackWithNameAndPost) {
    // Gives staff member 2 a known post, which comes back as the third value of the key, after the
    // id and the name.
    exec("UPDATE EMPLOYEE SET POST = 'Кассир' WHERE ID_CHELOVEKA = 2");
    core::TDBItemList list;
    Strings fio;
    whenShown("TfrmSelectEmployee", [&](QWidget& w) {
        fio = column(w, "F_I_O");
        // The mark column is hidden because this window picks one member: a double click stands
        // for both the choice and OK.
        EXPECT_FALSE(gridData(w).fieldByName("RCHECK").visible());
        auto& grid = child<QTableView>(w, "DBGrid1");
        // The current row is set first, and the signal is then emitted directly in place of a
        // mouse event. There is no default row here, so row 1 is staff member 2.
        grid.setCurrentIndex(grid.model()->index(1, 0));
        emit grid.doubleClicked(grid.currentIndex());
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetEmployee")(&session_, schematest::kSchema, &list));
    EXPECT_EQ(fio, (Strings{"Иванов И.И.", "Петрова М.С.", "Новиков К.А.", "Смирнов Г.Р.",
                            "Кузнецова А.В.", "Морозов Д.С."}));
    ASSERT_EQ(list.Count(), 1u);
    const auto& key = list.GetItem(0).key();
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(key[0].toDouble(), 2.0);
    EXPECT_EQ(key[1].toString(), "Петрова М.С.");
    EXPECT_EQ(key[2].toString(), "Кассир");
}
