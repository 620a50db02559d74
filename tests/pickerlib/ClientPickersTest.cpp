// The client pickers (kind, state and firm-type filters, a fixed kind, the group parameter) and
// the client-group markers, through Pickerlib.so's entries on the seeded stand-in database.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/MemTable.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// Seeded clients: firms 1..9 of types 0, 1, 2 by id modulo 3, firm 7 out of work; persons 1..4
// of type 3 (the small seed).
TEST_F(Pickers, ClientsFollowKindStateAndFirmTypes) {
    // One step of the walk through the filters. A null control reads the window as it opened,
    // firstCaptions is compared with the start of the list only, and rows of 0 means that the row
    // count is not checked.
    struct Step {
        const char* control;  // clicked before reading
        std::string filter;
        Strings firstCaptions;
        std::size_t rows;
    };
    // The steps build on each other, so their order matters. Checking cbConsignee adds type 1 to
    // type 0, and rbNotInWork keeps both types. That is why firm 7 shows there: 7 modulo 3 is 1.
    // Choosing persons drops the type condition but keeps IN_WORK=0 until rbAllStates removes it.
    const std::vector<Step> steps = {
        {nullptr, "(IN_WORK=1) AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))", {}, 0},
        {"btnFilial",
         "(WHO=1) AND (IN_WORK=1) AND ( (CLIENTTYPE = 0))",
         {"[3] Фирма 3", "[6] Фирма 6"},
         0},
        {"cbConsignee",
         "(WHO=1) AND (IN_WORK=1) AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1))",
         {},
         0},
        {"rbNotInWork",
         "(WHO=1) AND (IN_WORK=0) AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1))",
         {"[7] Фирма 7"},
         1},
        {"rbPersons", "(WHO=0) AND (IN_WORK=0)", {}, 0},
        {"rbAllStates", "(WHO=0)", {"[1] Частное лицо 1"}, 0},
    };
    std::vector<std::pair<std::string, Strings>> seen;
    bool typesHiddenForPersons = false;
    whenShown("TSelectFirm", [&](QWidget& w) {
        for (const Step& s : steps) {
            if (s.control) click(w, s.control);
            // The filter text and the rows are stored together, so a wrong result can be traced to
            // either the condition or the data.
            seen.emplace_back(gridData(w).filter(), column(w, "CAPTION"));
        }
        // Read after the last step, when persons are still the chosen kind.
        typesHiddenForPersons = !child<QWidget>(w, "gbFirmType").isVisible();
        screenshot(w, "pickerlib-clients.png");
        // The last filter is "(WHO=0)", so the first row is person 1, which the checks on the
        // returned item rely on.
        markRows(w, {0});
        click(w, "OkBtn");
    });
    core::TDBItemList list;
    ASSERT_TRUE(
        entry<framework::TPlGetList>("GetClientList")(&session_, schematest::kSchema, &list));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(seen[i].first, steps[i].filter) << i;
        const Strings& rows = seen[i].second;
        // at() throws if the grid has fewer rows than expected, instead of reading past the end.
        for (std::size_t j = 0; j < steps[i].firstCaptions.size(); ++j)
            EXPECT_EQ(rows.at(j), steps[i].firstCaptions[j]) << i;
        if (steps[i].rows) {
            EXPECT_EQ(rows.size(), steps[i].rows) << i;
        }
    }
    EXPECT_TRUE(typesHiddenForPersons);
    // Every kind and type with "В работе": firms of type 0 and persons, no consignee or buyer.
    for (const std::string& caption : seen[0].second)
        EXPECT_TRUE(caption.find("Фирма") == std::string::npos || caption == "[3] Фирма 3" ||
                    caption == "[6] Фирма 6" || caption == "[9] Фирма 9")
            << caption;
    ASSERT_EQ(list.Count(), 1u);
    const core::TDBItem& person = list.GetItem(0);
    // This picker returns seven key parts. The caption is the third of them, while the item's own
    // name stays empty.
    ASSERT_EQ(person.key().size(), 7u);
    EXPECT_EQ(person.key()[0].toInt64(), 1);
    EXPECT_EQ(person.key()[1].toInt64(), 0);
    EXPECT_EQ(person.key()[2].toString(), "[1] Частное лицо 1");
    EXPECT_EQ(person.name(), "");
}

// The first run changes the box and then cancels, so the second run shows that the choice is kept
// even when the picker returns nothing.
TEST_F(Pickers, TheFirmTypesAreKeptBetweenRuns) {
    for (int run = 0; run < 2; ++run) {
        bool buyer = false;
        whenShown("TSelectFirm", [&](QWidget& w) {
            // Read before the click, so each run sees the state it was opened with: unchecked in
            // run 0, checked in run 1.
            buyer = child<QCheckBox>(w, "cbBuyer").isChecked();
            if (run == 0) click(w, "cbBuyer");
            click(w, "CancelBtn");
        });
        core::TDBItemList list;
        EXPECT_FALSE(
            entry<framework::TPlGetList>("GetClientList")(&session_, schematest::kSchema, &list));
        EXPECT_EQ(buyer, run == 1) << run;
    }
}

TEST_F(Pickers, AFixedKindLocksTheKindAndTheGroupIsLeftOut) {
    // The kind is 0 for persons and 1 for firms, and the group is the one whose members are left
    // out. As in the first test, rows of 0 means that no fixed count is checked.
    struct Case {
        std::uint8_t kind;
        std::int32_t group;
        Strings enabled;
        std::size_t rows;
    } cases[] = {
        // Persons: group 3 holds person 1.
        {0, 3, {"rbPersons"}, 3},
        // Firms: group 1 holds firms 1 and 2; a group that does not exist leaves none out.
        {1, 1, {"btnFilial"}, 0},
        {1, 999, {"btnFilial"}, 0},
    };
    // Filled by the case with group 1 and compared in the case with group 999, so those two must
    // stay in this order.
    std::size_t firmsOutsideGroup1 = 0;
    for (const auto& c : cases) {
        Strings enabled;
        std::size_t rows = 0;
        whenShown("TSelectFirm", [&](QWidget& w) {
            for (const char* b : {"rbAllClients", "btnFilial", "rbPersons"})
                if (child<QRadioButton>(w, b).isEnabled()) enabled.push_back(b);
            // State and types are opened fully, so that only the kind and the group limit the
            // rows. Otherwise firm 7, which is out of work, would be missing from the counts.
            click(w, "rbAllStates");
            // setChecked is used because a click would toggle: the boxes may still be checked from
            // the run before. It also works while the boxes are hidden for persons.
            for (const char* t : {"cbConsignee", "cbBuyer"})
                child<QCheckBox>(w, t).setChecked(true);
            rows = column(w, "CAPTION").size();
            click(w, "CancelBtn");
        });
        core::TDBItemList list;
        // The result is not checked because every run is cancelled; the test is about what the
        // window shows.
        entry<framework::TPlGetClientList2>("GetClientList_2")(&session_, schematest::kSchema,
                                                               c.kind, c.group, &list);
        EXPECT_EQ(enabled, c.enabled) << int(c.kind) << "/" << c.group;
        if (c.rows) {
            EXPECT_EQ(rows, c.rows) << int(c.kind);
        }
        if (c.group == 1) firmsOutsideGroup1 = rows;
        if (c.group == 999) {
            // Group 1 holds firms 1 and 2, so an unknown group must show exactly two more. With
            // nine firms that is 9 against 7.
            EXPECT_EQ(rows, firmsOutsideGroup1 + 2);
        }
    }
}

TEST_F(Pickers, AFirmIsFoundAgainWithoutAMark) {
    core::TDBItemList list;
    // Firm mode finds the record by its id alone (no private person has id 6).
    list.Add(
        std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(6), core::Variant(1)}));
    // No row is marked here. OK returns the current row, so getting firm 6 back proves that the
    // picker moved to it when it opened.
    whenShown("TSelectFirm", [&](QWidget& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), textbank::text(textbank::rstrFirms));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetFirm")(&session_, schematest::kSchema, &list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).key()[2].toString(), "[6] Фирма 6");
}

// The full firm picker lists only firms, filtered by their types, finds the caller's firm again
// and returns [ID, WHO, caption] with the firm's name.
TEST_F(Pickers, TheFullFirmPickerListsFirmsByTypeAndFindsTheCallersFirm) {
    core::TDBItemList list;
    // The caller's item carries an id and a name but no kind.
    list.Add(core::TDBItem::CreateID("Фирма 6", 6));
    std::string located;
    std::vector<std::pair<std::string, Strings>> seen;
    bool kindShown = true;
    whenShown("TfmSelectFirmFull", [&](QWidget& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), textbank::text(textbank::rstrFirms));
        kindShown = child<QWidget>(w, "gbClientKind").isVisible();
        // The field is read from the current record, before any step moves it, so it shows where
        // the picker placed itself.
        located = gridData(w).fieldByName("CAPTION").asString();
        seen.emplace_back(gridData(w).filter(), column(w, "CAPTION"));
        // Adding type 1 changes the rows, so the position chosen below counts in the longer list.
        click(w, "cbConsignee");
        seen.emplace_back(gridData(w).filter(), column(w, "CAPTION"));
        screenshot(w, "pickerlib-firms-full.png");
        auto& grid = child<QTableView>(w, "DBGrid1");
        // Row 2 is the third row. The list now begins with firms 1, 3 and 4, so firm 4 is chosen;
        // before the click it would have been firm 9.
        grid.setCurrentIndex(grid.model()->index(2, 0));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetFirmFull")(&session_, schematest::kSchema, &list));
    EXPECT_FALSE(kindShown);
    EXPECT_EQ(located, "[6] Фирма 6");
    ASSERT_EQ(seen.size(), 2u);
    // There is no IN_WORK condition in this filter, unlike in TSelectFirm. Firm 7 therefore
    // appears once its type is checked.
    EXPECT_EQ(seen[0].first, "WHO=1 AND ( (CLIENTTYPE = 0))");
    EXPECT_EQ(seen[0].second, (Strings{"[3] Фирма 3", "[6] Фирма 6", "[9] Фирма 9"}));
    EXPECT_EQ(seen[1].first, "WHO=1 AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1))");
    EXPECT_EQ(seen[1].second, (Strings{"[1] Фирма 1", "[3] Фирма 3", "[4] Фирма 4", "[6] Фирма 6",
                                       "[7] Фирма 7", "[9] Фирма 9"}));
    ASSERT_EQ(list.Count(), 1u);
    const core::TDBItem& firm = list.GetItem(0);
    ASSERT_EQ(firm.key().size(), 3u);
    EXPECT_EQ(firm.key()[0].toInt64(), 4);
    EXPECT_EQ(firm.key()[1].toInt64(), 1);
    EXPECT_EQ(firm.key()[2].toString(), "[4] Фирма 4");
    EXPECT_EQ(firm.name(), "Фирма 4");

    // Cancel leaves the caller's list as it was.
    whenShown("TfmSelectFirmFull", [](QWidget& w) { click(w, "CancelBtn"); });
    EXPECT_FALSE(
        entry<framework::TPlGetList>("GetFirmFull")(&session_, schematest::kSchema, &list));
    ASSERT_EQ(list.Count(), 1u);
    // The list still holds firm 4 from the accepted run, not firm 6 from the start.
    EXPECT_EQ(list.GetItem(0).GetID(), 4);
}

TEST_F(Pickers, OneClientIsTheCurrentRowWithoutMarks) {
    core::TDBItemList list;
    bool markShown = true;
    whenShown("TSelectFirm", [&](QWidget& w) {
        // The field RCHECK is still in the data; it is just not visible.
        markShown = gridData(w).fieldByName("RCHECK").visible();
        auto& grid = child<QTableView>(w, "DBGrid1");
        // The second row is made current without a mark, and OK has to return that row. It holds
        // person 2.
        grid.setCurrentIndex(grid.model()->index(1, 0));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetList>("GetSingleClientList")(&session_, schematest::kSchema, &list));
    EXPECT_FALSE(markShown);
    ASSERT_EQ(list.Count(), 1u);
    ASSERT_EQ(list.GetItem(0).key().size(), 7u);
    EXPECT_EQ(list.GetItem(0).key()[2].toString(), "[2] Частное лицо 2");
}

TEST_F(Pickers, ClientsAreMarkedByGroup) {
    data::MemTable rows;
    rows.addFieldDef({"RCHECK", data::FieldType::String, 1});
    rows.addFieldDef({"ID", data::FieldType::Integer});
    rows.open();
    // Client 4 starts with a mark although it is in neither of the chosen groups, which is what
    // tells the two buttons apart.
    for (int id : {2, 3, 4}) rows.appendRecord({id == 4 ? "+" : "-", id});
    // Both cases work on the same rows, one after the other. OK adds marks and leaves client 4 as
    // it was. The second button then starts from three marks and clears the one on client 4,
    // because no chosen group holds it.
    struct Case {
        const char* button;
        Strings marks;
    } cases[] = {{"OkBtn", {"+", "+", "+"}}, {"btnReplace", {"+", "+", "-"}}};
    for (const auto& c : cases) {
        QStringList missing;
        Strings groups;
        whenShown("TSelectClientByGroup", [&](QWidget& w) {
            groups = column(w, "CAPTION");
            markRows(w, {0, 1});
            // Registered before the button is clicked, since the click is what brings up the list
            // of clients not found.
            readListWindow(missing);
            click(w, c.button);
        });
        ASSERT_TRUE(entry<framework::TPlMarkByKind>("GetSelClientByGroup")(
            &session_, schematest::kSchema, &rows, 1));
        EXPECT_EQ(groups, (Strings{"[1] Крупные", "[2] Сетевые"}));
        Strings marks;
        // The loop moves the table's cursor to the end; the next run of the picker gets it in that
        // position.
        for (rows.first(); !rows.eof(); rows.next())
            marks.push_back(rows.fieldByName("RCHECK").asString());
        EXPECT_EQ(marks, c.marks) << c.button;
        // Firm 1 belongs to group 1 but has no row in the caller's table, so it is reported with
        // either button.
        EXPECT_EQ(
            missing,
            (QStringList{QString::fromStdString(
                             textbank::text(textbank::rstr_msg_NotFoundSelectedClients) + ":"),
                         "[1] Фирма 1"}))
            << c.button;
    }
}

TEST_F(Pickers, OneClientGroupComesBackAsTheListsItem) {
    core::TDBItemList list;
    bool replaceShown = true;
    whenShown("TSelectClientByGroup", [&](QWidget& w) {
        // The result goes to a list here and there are no marks to replace, so the button must be
        // hidden.
        replaceShown = child<QWidget>(w, "btnReplace").isVisible();
        EXPECT_EQ(column(w, "CAPTION"), Strings{"[3] Частники"});
        click(w, "OkBtn");
    });
    // Kind 0 limits the groups to those of persons, where the test above passed 1 for firms. The
    // only row is current, so OK needs no mark.
    ASSERT_TRUE(entry<framework::TPlGetByKind>("GetSelClientByGroupOnce")(
        &session_, schematest::kSchema, 0, &list));
    EXPECT_FALSE(replaceShown);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).GetID(), 3);
    EXPECT_EQ(list.GetItem(0).name(), "[3] Частники");
}

}  // namespace
