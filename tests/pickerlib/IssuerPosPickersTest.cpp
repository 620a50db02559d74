// The selection base form and the pickers and markers of issuers, points of sale and services,
// opened through Pickerlib.so's entries on the seeded stand-in database and driven as a person
// would (space marks a row, the buttons close the dialog).
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/MemTable.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// Each pass registers its callback before calling the entry, because the dialog opens and is
// answered inside that call. By the time the entry returns, shown is filled and the dialog has
// been closed by its own OK button.
TEST_F(Pickers, IssuersExcludeTheOwnOnRequestAndReturnTheMarkedOnes) {
    auto getEmitList = entry<framework::TPlGetEmitList>("GetEmitList");
    struct Case {
        bool excludeOwn;
        Strings captions;
    } cases[] = {{false, {"[1] Тессарон", "[2] Сосед", "[3] Дальний"}},
                 {true, {"[2] Сосед", "[3] Дальний"}}};
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings shown;
        whenShown("TSelectEmitent", [&](QWidget& w) {
            shown = column(w, "CAPTION");
            // Row numbers count from 0, so row 1 is a different issuer in each pass: "[2] Сосед"
            // in the full list and "[3] Дальний" once the own issuer is left out. The later check
            // therefore compares with c.captions[1], not with a fixed name.
            markRows(w, {1});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(getEmitList(&session_, schematest::kSchema, &list, c.excludeOwn));
        EXPECT_EQ(shown, c.captions) << c.excludeOwn;
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.GetItem(0).GetCaption(), c.captions[1]);
        EXPECT_FALSE(list.IsAll());
    }
}

// The callback presses OK with nothing marked, then Cancel, so one run covers both the refusal and
// the untouched list.
TEST_F(Pickers, OkNeedsAMarkedRecordAndCancelLeavesTheListAlone) {
    auto getEmitList = entry<framework::TPlGetEmitList>("GetEmitList");
    core::TDBItemList list;
    list.Add(core::TDBItem::CreateID("Сосед", 2));
    bool stayedOpen = false;
    whenShown("TSelectEmitent", [&](QWidget& w) {
        // The list's item is pre-marked; unmarking it leaves nothing to accept.
        EXPECT_EQ(column(w, "RCHECK"), (Strings{"-", "+", "-"}));
        // Marking works as a toggle. Row 1 opens as "+" because the list holds ID 2, so this call
        // turns it into "-" and no row stays marked.
        markRows(w, {1});
        click(w, "OkBtn");
        // This has to be read between the two clicks: only a dialog that refused OK is still
        // visible here, and Cancel closes it next.
        stayedOpen = w.isVisible();
        click(w, "CancelBtn");
    });
    EXPECT_FALSE(getEmitList(&session_, schematest::kSchema, &list, false));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_NotSelectedRecords)});
    // ID 2 is still in the list although its row was unmarked in the dialog, so marks reach the
    // caller's list only when the dialog is accepted.
    EXPECT_EQ(ids(list), std::vector<double>{2});
}

TEST_F(Pickers, TheAllFlagMarksEveryRowAndComesBackWhenEveryRowIsChosen) {
    auto getEmitList = entry<framework::TPlGetEmitList>("GetEmitList");
    core::TDBItemList list;
    // The list has the flag but no items, so the three "+" marks can come only from the flag.
    list.setIsAll(true);
    whenShown("TSelectEmitent", [&](QWidget& w) {
        EXPECT_EQ(column(w, "RCHECK"), (Strings{"+", "+", "+"}));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getEmitList(&session_, schematest::kSchema, &list, false));
    EXPECT_TRUE(list.IsAll());
    // The flag comes back together with the items themselves: a caller that ignores IsAll still
    // gets all three IDs.
    EXPECT_EQ(ids(list), (std::vector<double>{1, 2, 3}));
}

TEST_F(Pickers, AnEmptyViewShowsANoteInsteadOfTheDialog) {
    // With every issuer made an own one, the call below, which excludes own issuers, has no row
    // left to show. No callback is registered, since no dialog is expected.
    exec("UPDATE ISSUER SET IS_OWN = 1");
    core::TDBItemList list;
    list.Add(core::TDBItem::CreateID("x", 7));
    EXPECT_FALSE(entry<framework::TPlGetEmitList>("GetEmitList")(&session_, schematest::kSchema,
                                                                 &list, true));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstrNoRecords)});
    // ID 7 matches no issuer in the seeded list and still survives, so the empty case returns
    // before the caller's list is rewritten.
    EXPECT_EQ(ids(list), std::vector<double>{7});
}

TEST_F(Pickers, SingleChoiceTakesTheDoubleClickedRow) {
    core::TDBItemList list;
    whenShown("TSelectEmitent", [&](QWidget& w) {
        auto& grid = child<QTableView>(w, "DBGrid1");
        // In single choice the mark column stays in the data but is hidden, so the result comes
        // from the current row and not from marks.
        EXPECT_EQ(gridData(w).fieldByName("RCHECK").visible(), false);
        // The row must be made current before the signal is sent, because the signal passes on
        // currentIndex(). Index 2 is the third row, which gives ID 3.
        grid.setCurrentIndex(grid.model()->index(2, 0));
        emit grid.doubleClicked(grid.currentIndex());
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetEmitent")(&session_, schematest::kSchema, &list));
    EXPECT_EQ(ids(list), std::vector<double>{3});
    EXPECT_EQ(list.GetItem(0).name(), "Дальний");
}

TEST_F(Pickers, PointsOfSaleFollowTheOwnershipFilter) {
    auto getTOList = entry<framework::TPlGetTOList>("GetTOList");
    core::TDBItemList list;
    std::map<std::string, std::size_t> rows;
    Strings captions;
    whenShown("TSelectTO", [&](QWidget& w) {
        // The captions are read before any radio button is clicked, so they describe the list as
        // the dialog opens it: it runs from point of sale №1 to №8, not just the own ones.
        captions = column(w, "CAPTION");
        // "rbOwn" comes first and again last. The second visit overwrites its row count after the
        // other filters have been used, and leaves the dialog on the own points of sale for the
        // selection that follows.
        for (const char* item : {"rbOwn", "rbForeign", "rbAll", "rbOwn"}) {
            click(w, item);
            rows[item] = column(w, "CAPTION").size();
        }
        screenshot(w, "pickerlib-pos.png");
        // Every shown row marked: with the filter on, the list is not "all".
        child<QAction>(w, "actSelectAll").trigger();
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getTOList(&session_, schematest::kSchema, 0, &list));
    EXPECT_EQ(captions.front(), "[0001, 1, 1] АЗС №1");
    EXPECT_EQ(captions.back(), "[0003, 1, 1] АЗС №8");
    EXPECT_EQ(rows["rbOwn"], 5u);
    EXPECT_EQ(rows["rbForeign"], 3u);
    EXPECT_EQ(rows["rbAll"], 8u);
    // Five of the eight points of sale are taken. All visible rows were marked, yet IsAll stays
    // false because the filter hides the other three.
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_FALSE(list.IsAll());
    const core::TDBItem& last = list.GetItem(4);
    // A point of sale needs three key parts: issuer, branch and its number within them. The last
    // own one is issuer 1, branch 2, number 5, so parts 1 and 2 are 2 and 5.
    EXPECT_EQ(last.key().size(), 3u);
    EXPECT_EQ(last.key()[1].toInt64(), 2);
    EXPECT_EQ(last.key()[2].toInt64(), 5);
}

TEST_F(Pickers, OwnPointsOfSaleOfTheOwnBranchWithoutTheFilterPanel) {
    // Branch 2 of issuer 1 stops being an own branch, which takes its points of sale 4 and 5 out
    // of the five own ones and leaves the three expected below.
    exec("UPDATE BRANCH SET IS_OWN = 0 WHERE ID_EMITENT = 1 AND ID_FILIAL = 2");
    core::TDBItemList list;
    Strings captions;
    bool panel = true;
    whenShown("TSelectTO", [&](QWidget& w) {
        captions = column(w, "CAPTION");
        // Visibility has to be read while the dialog is open, since a child of a hidden window
        // also counts as invisible. The variable starts as true, so a callback that never ran
        // would fail the check.
        panel = child<QWidget>(w, "rgOwnership").isVisible();
        click(w, "CancelBtn");
    });
    EXPECT_FALSE(
        entry<framework::TPlGetList>("GetMyTOList")(&session_, schematest::kSchema, &list));
    EXPECT_EQ(captions,
              (Strings{"[0001, 1, 1] АЗС №1", "[0001, 1, 2] АЗС №2", "[0001, 1, 3] АЗС №3"}));
    EXPECT_FALSE(panel);
}

TEST_F(Pickers, TheIdTextChoosesByModeAndComesBackAsIds) {
    auto getTOList1 = entry<framework::TPlGetTOList1>("GetTOList1");
    std::string ids = "3";
    // Mode 3 is outside the accepted 0 to 2. The entry reports the bad call, opens no dialog and
    // leaves the text "3" as it was.
    EXPECT_FALSE(getTOList1(&session_, schematest::kSchema, 3, &ids));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_BagCallMethodFunction)});
    EXPECT_EQ(ids, "3");

    // The word for "all" marks every point of sale.
    ids = core::TDBItemList::GetAllText();
    whenShown("TSelectTO", [&](QWidget& w) {
        EXPECT_EQ(column(w, "RCHECK"), Strings(8, "+"));
        // All eight rows start marked, so toggling rows 1 to 6 leaves only rows 0 and 7. The text
        // comes back as "1,3", the leading numbers of the captions "[0001, 1, 1]" and "[0003, 1,
        // 1]", so it carries the issuer part of the key and not the whole key.
        markRows(w, {1, 2, 3, 4, 5, 6});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getTOList1(&session_, schematest::kSchema, 0, &ids));
    EXPECT_EQ(ids, "1,3");

    // Modes 1 and 2 list POS groups.
    for (std::uint8_t mode : {1, 2}) {
        // The text is set again in each pass because the entry overwrites it. Group IDs start at
        // 0, so "2" pre-marks the third row.
        ids = "2";
        Strings groups;
        whenShown("TSelectGrpTO", [&](QWidget& w) {
            groups = column(w, "CAPTION");
            EXPECT_EQ(column(w, "RCHECK"), (Strings{"-", "-", "+"}));
            // The group in row 2 belongs to no firm, and the column shows a text for that instead
            // of staying blank.
            EXPECT_EQ(column(w, "FIRMCAPTION")[2], textbank::text(textbank::rstrNoFrm));
            markRows(w, {1});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(getTOList1(&session_, schematest::kSchema, mode, &ids));
        EXPECT_EQ(groups, (Strings{"[0] Все АЗС", "[1] Свои АЗС", "[2] Чужие АЗС"}));
        // Group 2 was marked before group 1, but the text is "1,2": the IDs come back in row
        // order, not in the order of marking.
        EXPECT_EQ(ids, "1,2");
    }
}

TEST_F(Pickers, TheSecondIssuerListAndTheOwnPointsOfSaleOpenByName) {
    // The second list holds the own issuer and those marked for it.
    for (bool excludeOwn : {false, true}) {
        core::TDBItemList list;
        Strings shown;
        whenShown("TSelectEmitent", [&](QWidget& w) {
            shown = column(w, "CAPTION");
            // Row 0 is issuer 1 in the full list and issuer 2 when the own one is excluded, which
            // is why the expected ID depends on the flag.
            markRows(w, {0});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(entry<framework::TPlGetEmitList>("GetDEmitList")(&session_, schematest::kSchema,
                                                                     &list, excludeOwn));
        // The two-element list needs its outer parentheses: EXPECT_EQ is a macro, and braces do
        // not keep the preprocessor from splitting its arguments at the comma.
        EXPECT_EQ(shown,
                  excludeOwn ? Strings{"[2] Сосед"} : (Strings{"[1] Тессарон", "[2] Сосед"}));
        EXPECT_EQ(ids(list), std::vector<double>{excludeOwn ? 2.0 : 1.0});
    }

    // Only the own points of sale, with no way to change that.
    core::TDBItemList list;
    // Both starting values are the opposite of what is expected, so the checks fail if the dialog
    // never opens and the callback does not run.
    std::size_t rows = 0;
    bool panel = true;
    whenShown("TSelectTO", [&](QWidget& w) {
        rows = column(w, "CAPTION").size();
        panel = child<QWidget>(w, "rgOwnership").isVisible();
        click(w, "CancelBtn");
    });
    EXPECT_FALSE(
        entry<framework::TPlGetTOList>("GetListMyPOS")(&session_, schematest::kSchema, 0, &list));
    EXPECT_EQ(rows, 5u);
    EXPECT_FALSE(panel);
}

TEST_F(Pickers, TheListOfPointsOfSaleChoosesByModeAndOnePointOfSaleFillsTheItem) {
    auto getTOList2 = entry<framework::TPlGetTOList2>("GetTOList2");
    core::TDBItemList list;
    EXPECT_FALSE(getTOList2(&session_, schematest::kSchema, 3, &list));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_BagCallMethodFunction)});
    struct Case {
        std::uint8_t mode;
        // The mode decides which dialog appears, and the callback is tied to that window name. Row
        // 0 then means ID 1 among points of sale, the issuer part of the key, but ID 0 among
        // groups, "[0] Все АЗС".
        const char* window;
        std::vector<double> ids;
    } cases[] = {{0, "TSelectTO", {1}}, {2, "TSelectGrpTO", {0}}};
    for (const auto& c : cases) {
        // Both cases share one list. Without clearing it, the point of sale chosen in mode 0 would
        // be handed to the group dialog of mode 2 as its starting selection.
        list.Clear();
        whenShown(c.window, [](QWidget& w) {
            markRows(w, {0});
            click(w, "OkBtn");
        });
        // The mode is converted to int for the failure message because a std::uint8_t is streamed
        // as a character.
        ASSERT_TRUE(getTOList2(&session_, schematest::kSchema, c.mode, &list)) << int(c.mode);
        EXPECT_EQ(ids(list), c.ids) << int(c.mode);
    }

    // The item starts with a one-part key of 0 and ends with three parts, so the entry replaces
    // the whole key and does not just fill in a value.
    core::TDBItem item(core::TDBItem::Key{core::Variant(0)});
    whenShown("TFormSelectSinglePOS", [](QWidget& w) {
        auto& grid = child<QTableView>(w, "DBGrid1");
        // Being current is enough here: OK takes the row without a mark. Row 1 is issuer 1, branch
        // 1, point of sale 2.
        grid.setCurrentIndex(grid.model()->index(1, 0));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetItem>("GetSinglePOS")(&session_, schematest::kSchema, &item));
    ASSERT_EQ(item.key().size(), 3u);
    EXPECT_EQ(item.key()[0].toInt64(), 1);
    EXPECT_EQ(item.key()[1].toInt64(), 1);
    EXPECT_EQ(item.key()[2].toInt64(), 2);
    EXPECT_EQ(item.name(), "АЗС №2");
}

// The caller's list of points of sale: some of each group, one of group 2 missing.
std::unique_ptr<data::MemTable> posRows(const char* branchField) {
    // The table belongs to the caller of this helper; the entries get only a raw pointer and write
    // their marks straight into it.
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->addFieldDef({"ID_EMITENT", data::FieldType::Integer});
    t->addFieldDef({branchField, data::FieldType::Integer});
    t->addFieldDef({"ID_POS", data::FieldType::Integer});
    t->open();
    // The tuples are issuer, branch and point of sale. Five rows belong to issuer 1 and only the
    // last, (2, 1, 1), to issuer 2, so that row alone can be marked through group 2 in the test
    // below.
    for (auto [e, b, p] :
         {std::tuple{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 4}, {1, 2, 5}, {2, 1, 1}})
        t->appendRecord({"-", e, b, p});
    t->first();
    return t;
}

TEST_F(Pickers, PointsOfSaleAreMarkedByGroupWithTheMissingOnesListed) {
    auto mark = entry<framework::TPlMarkDataSet>("GetPosFromGrpPos");
    // The entry accepts the branch column under either name, and both passes must give the same
    // marks and the same missing entry.
    for (const char* branch : {"ID_FILIALA", "ID_FILIAL"}) {
        auto rows = posRows(branch);
        QStringList missing;
        whenShown("TSelectGrpTO", [&](QWidget& w) {
            screenshot(w, "pickerlib-pos-groups.png");
            markRows(w, {2});
            // The window listing the missing points of sale comes up while OK is being handled, so
            // its reader has to be in place before the click.
            readListWindow(missing);
            click(w, "OkBtn");
        });
        ASSERT_TRUE(mark(&session_, schematest::kSchema, rows.get())) << branch;
        Strings marks;
        // The marks are read from the caller's own table, walked from the first row because the
        // entry may have left the cursor elsewhere.
        for (rows->first(); !rows->eof(); rows->next())
            marks.push_back(rows->fieldByName("RCHECK").asString());
        EXPECT_EQ(marks, (Strings{"-", "-", "-", "-", "-", "+"})) << branch;
        EXPECT_EQ(missing, QStringList{"[0002, 1, 2] АЗС №7"}) << branch;
    }

    // Group 0 alone marks nothing and answers false; "Заменить" clears the old marks first.
    auto rows = posRows("ID_FILIALA");
    whenShown("TSelectGrpTO", [&](QWidget& w) {
        markRows(w, {0});
        click(w, "OkBtn");
    });
    EXPECT_FALSE(mark(&session_, schematest::kSchema, rows.get()));
}

TEST_F(Pickers, IssuersAreMarkedByGroup) {
    data::MemTable rows;
    rows.addFieldDef({"RCHECK", data::FieldType::String, 1});
    rows.addFieldDef({"ID", data::FieldType::Integer});
    rows.open();
    // Only issuers 1 and 2 are given, while the group chosen below holds 2 and 3. That covers all
    // three outcomes: 1 stays "-", 2 becomes "+", and 3 is reported as missing.
    rows.appendRecord({"-", 1});
    rows.appendRecord({"-", 2});
    QStringList missing;
    Strings members;
    whenShown("TSelectEmByGrp", [&](QWidget& w) {
        // The third argument selects the second grid, which shows the members of the group that is
        // current in the first one.
        members = column(w, "CAPTION", "DBGrid2");
        markRows(w, {0});
        readListWindow(missing);
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlMarkDataSet>("GetSelEmByGroup")(&session_, schematest::kSchema, &rows));
    EXPECT_EQ(members, (Strings{"[2] Сосед", "[3] Дальний"}));
    rows.first();
    EXPECT_EQ(rows.fieldByName("RCHECK").asString(), "-");
    rows.next();
    EXPECT_EQ(rows.fieldByName("RCHECK").asString(), "+");
    EXPECT_EQ(missing, QStringList{"[3] Дальний"});
}

TEST_F(Pickers, ServiceIdsPreMarkAndComeBackAsIntegers) {
    std::vector<core::Variant> ids{core::Variant(std::int64_t(2)), core::Variant(std::int64_t(5))};
    // The flag goes in as true, yet only the two listed services are marked and it comes back
    // false. Here the ID list decides what is marked, not the incoming flag.
    bool isAll = true;
    whenShown("TSelectService", [&](QWidget& w) {
        Strings marks = column(w, "RCHECK");
        EXPECT_EQ(std::count(marks.begin(), marks.end(), "+"), 2);
        EXPECT_EQ(column(w, "CAPTION")[1], "[2] АИ-92");
        // Service 1 joins the pre-marked 2 and 5, and the result is 1, 2, 5 in row order, which is
        // why positions 0 and 2 are checked.
        markRows(w, {0});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetServiceList>("GetServiceList")(
        &session_, schematest::kSchema, 0, &ids, &isAll));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].toInt64(), 1);
    EXPECT_EQ(ids[2].toInt64(), 5);
    EXPECT_FALSE(isAll);

    core::TDBItem item(core::TDBItem::Key{core::Variant(0)});
    whenShown("TFormSelectSingleService", [&](QWidget& w) {
        auto& grid = child<QTableView>(w, "DBGrid1");
        grid.setCurrentIndex(grid.model()->index(2, 0));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetItem>("GetSingleService")(&session_, schematest::kSchema, &item));
    EXPECT_EQ(item.GetID(), 3);
    EXPECT_EQ(item.name(), "АИ-95");
}

// The tariff chooser lists the internal or the external discount tariffs by kind, finds the
// caller's tariff again and copies the chosen one into the caller's item.
TEST_F(Pickers, TheTariffChooserListsTariffsOfTheKindAndFillsTheCallersItem) {
    // Together with the seeded internal tariff 1, the three inserts give two tariffs of each kind:
    // 1 and 3 internal, 2 and 4 external. Each list then has a row that is not the first, so
    // finding the held tariff can be told from simply starting at the top.
    exec("INSERT INTO DT_TARIFF (ID, NAME, IS_INTERNAL) VALUES (2, 'Внешний А', 0)");
    exec("INSERT INTO DT_TARIFF (ID, NAME, IS_INTERNAL) VALUES (3, 'Внутренний Б', 1)");
    exec("INSERT INTO DT_TARIFF (ID, NAME, IS_INTERNAL) VALUES (4, 'Внешний В', 0)");
    const Strings internal{"[1] Скидка постоянным", "[3] Внутренний Б"};
    const Strings external{"[2] Внешний А", "[4] Внешний В"};
    struct Case {
        std::int32_t kind;
        const textbank::NamedText* title;
        Strings captions;
        double held;  // the caller's tariff, found again when the chooser opens
        int row;      // the row chosen before OK, -1 the found one
        double chosen;
        const char* name;
    } cases[] = {
        {0, &textbank::rstr_internal_tarif, internal, 3, -1, 3, "Внутренний Б"},
        {1, &textbank::rstr_external_tarif, external, 4, 0, 2, "Внешний А"},
        // Any other kind shows the external tariffs under the chooser's own caption.
        {5, &textbank::rstrSelectTariff, external, 4, -1, 4, "Внешний В"},
    };
    auto choose = entry<framework::TPlCreateSelTar>("CreateSelTar");
    for (const auto& c : cases) {
        auto item = core::TDBItem::CreateID("", c.held);
        const core::TDBItem* identity = item.get();
        Strings captions;
        std::string title, located;
        whenShown("TSelTarif", [&](QWidget& w) {
            title = w.windowTitle().toStdString();
            captions = column(w, "CAPTION");
            // The current record is read before the callback moves to another row, so it shows
            // where the chooser placed itself from the caller's ID.
            located = gridData(w).fieldByName("CAPTION").asString();
            if (c.kind == 0) screenshot(w, "pickerlib-tariffs.png");
            if (c.row >= 0) {
                auto& grid = child<QTableView>(w, "DBGrid1");
                grid.setCurrentIndex(grid.model()->index(c.row, 0));
            }
            click(w, "OkBtn");
        });
        ASSERT_TRUE(choose(&session_, schematest::kSchema, c.kind, item.get())) << c.kind;
        EXPECT_EQ(title, textbank::text(*c.title)) << c.kind;
        EXPECT_EQ(captions, c.captions) << c.kind;
        // The held ID is cut to int because std::to_string of a double would give "3.000000".
        // Three characters are enough for "[3]" as long as the IDs have one digit.
        EXPECT_EQ(located.substr(0, 3), "[" + std::to_string(int(c.held)) + "]") << c.kind;
        EXPECT_EQ(item.get(), identity);
        EXPECT_EQ(item->GetID(), c.chosen) << c.kind;
        EXPECT_EQ(item->name(), c.name) << c.kind;
    }

    // Cancel leaves the caller's item as it was.
    auto item = core::TDBItem::CreateID("Внешний В", 4);
    whenShown("TSelTarif", [](QWidget& w) { click(w, "CancelBtn"); });
    EXPECT_FALSE(choose(&session_, schematest::kSchema, 1, item.get()));
    EXPECT_EQ(item->GetID(), 4);
}

// A failure inside an entry stops at the library's boundary: the entry answers false and shows
// nothing itself, the library keeps the failure, and the caller's side throws it again, so it
// reaches the caller's own error boundary. A call that goes well leaves no failure behind.
TEST_F(Pickers, AFailureInsideAnEntryReachesTheCallerAsItsOwnException) {
    // These entries are taken straight from the library, not through the fixture's entry(), which
    // throws a kept failure again. Only the direct call lets the test see the bare false and the
    // stored failure.
    auto last = framework::Pickerlib().entry<framework::TPlLastError>("_PickerlibLastError");
    auto rawMarker = framework::Pickerlib().entry<framework::TPlMarkDataSet>("GetSelEmByGroup");
    EXPECT_FALSE(rawMarker(&session_, schematest::kSchema, nullptr));
    const framework::TEntryError* failure = last();
    ASSERT_NE(failure, nullptr);
    // The failure crosses the boundary as plain data, so the category is converted back to the
    // enum before it is compared.
    EXPECT_EQ(core::ErrorCategory(failure->category), core::ErrorCategory::Internal);
    EXPECT_NE(std::string(failure->message).find("DS=nil"), std::string::npos);
    EXPECT_EQ(errors(), Strings{});

    // The picker's query over a schema the database does not hold.
    core::TDBItemList list;
    try {
        entry<framework::TPlGetList>("GetServiceList1")(&session_, "NOSUCHSCHEMA", &list);
        // This line is reached only if the call returned normally. Without it, a swallowed failure
        // would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Database);
        EXPECT_NE(std::string(e.what()).find("NOSUCHSCHEMA"), std::string::npos) << e.what();
    }

    // A cancelled dialog also answers false, just like a failed call. The null result of last() is
    // what tells the two apart, and it also shows that the earlier failure was cleared.
    whenShown("TSelectService", [](QWidget& w) { click(w, "CancelBtn"); });
    EXPECT_FALSE(framework::Pickerlib().entry<framework::TPlGetList>("GetServiceList1")(
        &session_, schematest::kSchema, &list));
    EXPECT_EQ(last(), nullptr);
}

}  // namespace
