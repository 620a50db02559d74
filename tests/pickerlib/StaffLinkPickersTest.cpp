// The pickers that link staff members to clients and report roles, through Pickerlib.so's
// entries on the seeded stand-in database.
//
// Seeded links: the default links (staff member 0) hold firm 3 and person 2; Петрова М.С. (2) firms
// 1, 2, 6, 7 and person 1; Новиков К.А. (3) firm 9. Report roles: 1 "Бухгалтерия" (Петрова М.С.),
// 2 "Операторы" (Петрова М.С., Новиков К.А.).
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// Row 0 is the default row and 1 to 6 are the seeded staff members. The tests compare this with
// the grid's column as it stands, so the order counts; in this full list a row's position equals
// its id.
const Strings kAllStaffIds = {"0", "1", "2", "3", "4", "5", "6"};

// The client number is read together with its type: 2 with type 2 is a firm linked to staff member
// 2, who drops out; 2 with type 3 is a person with just the default link, so the whole list
// remains. A default link does not remove the default row.
TEST_F(Pickers, StaffForAClientLeaveOutThoseLinkedToItOfThatType) {
    auto getStaff = entry<framework::TPlGetEmployeForClientList>("GetEmployeForClientList");
    struct Case {
        std::int32_t client, type;
        Strings ids;
    } cases[] = {
        {2, 2, {"0", "1", "3", "4", "5", "6"}},  // firm 2 is Петрова М.С.'s
        {2, 3, kAllStaffIds},                    // person 2 has only a default link
        {9, 2, {"0", "1", "2", "4", "5", "6"}},  // firm 9 is Новиков К.А.'s
        {3, 2, kAllStaffIds},                    // the default row stays while firm 3 has one
    };
    for (const auto& c : cases) {
        Strings ids, names;
        whenShown("TfmSelectEmploye", [&](QWidget& w) {
            ids = column(w, "ID_CHELOVEKA");
            names = column(w, "F_I_O");
            EXPECT_EQ(w.windowTitle().toStdString(),
                      textbank::text(textbank::rstr_dbf_SelectEmployee));
            if (c.client == 2 && c.type == 2) screenshot(w, "pickerlib-staff-links.png");
            // Marks the default row and the third row. In the first case staff member 2 is left
            // out, so the third row is member 3; in the other cases it is member 2, and c.ids[2]
            // below follows that.
            markRows(w, {0, 2});
            click(w, "OkBtn");
        });
        core::TDBItemList list;
        ASSERT_TRUE(getStaff(&session_, schematest::kSchema, &list, c.client, c.type));
        EXPECT_EQ(ids, c.ids) << c.client << "/" << c.type;
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0], "По умолчанию");
        // Key [staff member, full name], no name: the default row comes back as member 0.
        ASSERT_EQ(list.Count(), 2u);
        EXPECT_EQ(list.GetItem(0).key().size(), 2u);
        EXPECT_EQ(list.GetItem(0).key()[0].toInt64(), 0);
        EXPECT_EQ(list.GetItem(0).key()[1].toString(), "По умолчанию");
        EXPECT_EQ(std::to_string(list.GetItem(1).key()[0].toInt64()), c.ids[2]);
        EXPECT_EQ(list.GetItem(1).key()[1].toString(), names[2]);
        EXPECT_EQ(list.GetItem(1).name(), "");
    }
}

// Both entries open the same window and differ in the text of the first row, which also comes back
// as the second value of the key.
TEST_F(Pickers, EveryStaffMemberIsOfferedAfterTheNamedFirstRow) {
    struct Case {
        const char* entry;
        const char* firstRow;
    } cases[] = {{"GetEmployeesList", "По умолчанию"}, {"GetEmployeesListNotSet", "Не задан"}};
    for (const auto& c : cases) {
        Strings ids, names;
        whenShown("TfmSelectEmploye", [&](QWidget& w) {
            ids = column(w, "ID_CHELOVEKA");
            names = column(w, "F_I_O");
            markRows(w, {0});
            click(w, "OkBtn");
        });
        core::TDBItemList list;
        ASSERT_TRUE(entry<framework::TPlGetList>(c.entry)(&session_, schematest::kSchema, &list));
        EXPECT_EQ(ids, kAllStaffIds) << c.entry;
        // An ASSERT, because names is indexed next; names[2] is staff member 2 since row and id
        // coincide in the full list.
        ASSERT_EQ(names.size(), kAllStaffIds.size()) << c.entry;
        EXPECT_EQ(names[0], c.firstRow);
        EXPECT_EQ(names[2], "Петрова М.С.");
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.GetItem(0).key()[1].toString(), c.firstRow);
    }
}

TEST_F(Pickers, CancellingTheStaffPickerLeavesTheListAlone) {
    core::TDBItemList list;
    list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{7}, "кто-то"));
    whenShown("TfmSelectEmploye", [](QWidget& w) {
        // A row is marked before Cancel to show that the mark is dropped; the item put in the list
        // beforehand must survive as it was.
        markRows(w, {1});
        click(w, "CancelBtn");
    });
    EXPECT_FALSE(
        entry<framework::TPlGetList>("GetEmployeesList")(&session_, schematest::kSchema, &list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).name(), "кто-то");
}

// Holding the asked role removes a member altogether: for role 1, Петрова М.С. has no row although
// she also holds role 2. There is no default row here, unlike in the pickers above.
TEST_F(Pickers, StaffForARoleAreThoseOutsideItWithTheRolesTheyHold) {
    // A role with no holders excludes nobody, which lets the third case show the full staff, with
    // member 2 on two rows for her two roles.
    exec("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (3, 'Пустая')");
    auto getStaff = entry<framework::TPlGetEmployeForRolesList>("GetEmployeForRolesList");
    struct Case {
        std::int32_t role;
        Strings ids, roles;
    } cases[] = {
        {1, {"1", "3", "4", "5", "6"}, {"", "Операторы", "", "", ""}},
        {2, {"1", "4", "5", "6"}, {"", "", "", ""}},
        // One row per role a member holds.
        {3,
         {"1", "2", "2", "3", "4", "5", "6"},
         {"", "Бухгалтерия", "Операторы", "Операторы", "", "", ""}},
    };
    for (const auto& c : cases) {
        Strings ids, roles, titles;
        whenShown("TfmSelectEmployeRole", [&](QWidget& w) {
            ids = column(w, "ID_CHELOVEKA");
            roles = column(w, "REPORT_ROLE_NAME");
            data::DataSet& ds = gridData(w);
            for (const char* f : {"RCHECK", "ID_CHELOVEKA", "F_I_O", "REPORT_ROLE_NAME"})
                titles.push_back(ds.fieldByName(f).displayLabel());
            // Row 1 is member 3, 4 and 2 in the three cases. In the last one it is one of member
            // 2's two rows, and marking it returns a single item.
            markRows(w, {1});
            click(w, "OkBtn");
        });
        core::TDBItemList list;
        ASSERT_TRUE(getStaff(&session_, schematest::kSchema, &list, c.role));
        EXPECT_EQ(ids, c.ids) << c.role;
        EXPECT_EQ(roles, c.roles) << c.role;
        EXPECT_EQ(titles, (Strings{"Выбор", "№", "ФИО", "Роль"}));
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(std::to_string(list.GetItem(0).key()[0].toInt64()), c.ids[1]);
        EXPECT_FALSE(list.GetItem(0).name().empty());
    }
}

// Seeded clients: firms 1..9 of types 1, 2, 0 by id (firm 7 out of work), persons 1..4.
TEST_F(Pickers, ClientsForAStaffMemberLeaveOutItsLinksAndFollowTheKindFilter) {
    auto getClients = entry<framework::TPlGetClients>("GetClients");
    struct Step {
        const char* control;  // clicked before reading
        std::string filter;
        Strings names;
    };
    // The order of the cases matters: the first ticks cbConsignee, and the second expects
    // (CLIENTTYPE = 1) in its opening filter for that reason. Swapping them would break both
    // opening filters.
    struct Case {
        std::int32_t staff;
        std::vector<Step> steps;
    } cases[] = {
        {2,
         {{nullptr,
           "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))",
           {"Частное лицо 2", "Частное лицо 3", "Частное лицо 4", "Фирма 3", "Фирма 9"}},
          {"btnFilial", "WHO=1 AND ( (CLIENTTYPE = 0))", {"Фирма 3", "Фирма 9"}},
          {"cbConsignee",
           "WHO=1 AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1))",
           {"Фирма 3", "Фирма 4", "Фирма 9"}},
          {"rbPersons", "WHO=0", {"Частное лицо 2", "Частное лицо 3", "Частное лицо 4"}}}},
        // The default links; the consignees ticked in the run before are ticked again.
        {0,
         {{nullptr,
           "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1) OR  (CLIENTTYPE = 3))",
           {"Частное лицо 1", "Частное лицо 3", "Частное лицо 4", "Фирма 1", "Фирма 4", "Фирма 6",
            "Фирма 7", "Фирма 9"}}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, Strings>> seen;
        whenShown("TfrmSelectClientForClient", [&](QWidget& w) {
            EXPECT_EQ(w.windowTitle().toStdString(),
                      textbank::text(textbank::rstr_dbf_SelectClients));
            // Staff member 2 is linked to firms 1, 2, 6 and 7. Type 0 covers firms 3, 6 and 9, so
            // 3 and 9 remain; ticking the consignees adds type 1, firms 1, 4 and 7, of which 4
            // remains. The persons button replaces the type conditions with WHO=0.
            for (const Step& s : c.steps) {
                // A null control means reading the window as it opened.
                if (s.control) click(w, s.control);
                seen.emplace_back(gridData(w).filter(), column(w, "NAME"));
            }
            // Marks the first row of the last step's view: person 2 for staff member 2, whose own
            // person 1 is left out, and person 1 for the default links. That is why the expected
            // id below is 2 or 1 while the kind is 0 both times.
            markRows(w, {0});
            click(w, "OkBtn");
        });
        core::TDBItemList list;
        ASSERT_TRUE(getClients(&session_, schematest::kSchema, &list, c.staff, 255));
        ASSERT_EQ(seen.size(), c.steps.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, c.steps[i].filter) << c.staff << " step " << i;
            EXPECT_EQ(seen[i].second, c.steps[i].names) << c.staff << " step " << i;
        }
        // Key [id, kind] with the client's own kind (0 person, 1 firm), no name.
        ASSERT_EQ(list.Count(), 1u);
        const core::TDBItem& item = list.GetItem(0);
        ASSERT_EQ(item.key().size(), 2u);
        const bool persons = c.steps.back().filter == "WHO=0";
        EXPECT_EQ(item.key()[0].toInt64(), persons ? 2 : 1);
        EXPECT_EQ(item.key()[1].toInt64(), 0);
        EXPECT_EQ(item.name(), "");
    }
}

// Kind 0 leaves the persons button alone enabled and kind 1 the firms button; 255 fixes nothing,
// so the three stay enabled and the window opens on all clients.
TEST_F(Pickers, AFixedClientKindLocksTheKindButtons) {
    struct Case {
        std::uint8_t kind;
        Strings enabled;
        const char* checked;
    } cases[] = {{0, {"rbPersons"}, "rbPersons"},
                 {1, {"btnFilial"}, "btnFilial"},
                 {255, {"rbAllClients", "btnFilial", "rbPersons"}, "rbAllClients"}};
    for (const auto& c : cases) {
        Strings enabled;
        bool checked = false;
        whenShown("TfrmSelectClientForClient", [&](QWidget& w) {
            for (const char* b : {"rbAllClients", "btnFilial", "rbPersons"})
                if (child<QRadioButton>(w, b).isEnabled()) enabled.push_back(b);
            checked = child<QRadioButton>(w, c.checked).isChecked();
            click(w, "CancelBtn");
        });
        core::TDBItemList list;
        EXPECT_FALSE(entry<framework::TPlGetClients>("GetClients")(&session_, schematest::kSchema,
                                                                   &list, 3, c.kind));
        // Cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(enabled, c.enabled) << int(c.kind);
        EXPECT_TRUE(checked) << int(c.kind);
    }
}

TEST_F(Pickers, AStaffMemberLinkedToEveryClientGetsTheNoRecordsNotice) {
    // Copies WHO along with the id, because a firm and a person can share a number; the links then
    // cover both kinds.
    exec(
        "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) "
        "SELECT 5, C.ID, C.WHO FROM CLIENT C");
    core::TDBItemList list;
    // Kind 255 keeps both kinds in play, so the notice means that no client of either is left. No
    // steps are queued, because no window should open.
    EXPECT_FALSE(entry<framework::TPlGetClients>("GetClients")(&session_, schematest::kSchema,
                                                               &list, 5, 255));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstrNoRecords)});
}

}  // namespace
