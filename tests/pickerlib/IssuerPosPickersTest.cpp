// The selection base form and the pickers and markers of issuers, points of sale and services,
// opened through Pickerlib.so's entries on the seeded stand-in database and driven as a person
// would (space marks a row, the buttons close the dialog).
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/MemTable.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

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

TEST_F(Pickers, OkNeedsAMarkedRecordAndCancelLeavesTheListAlone) {
    auto getEmitList = entry<framework::TPlGetEmitList>("GetEmitList");
    core::TDBItemList list;
    list.Add(core::TDBItem::CreateID("Сосед", 2));
    bool stayedOpen = false;
    whenShown("TSelectEmitent", [&](QWidget& w) {
        // The list's item is pre-marked; unmarking it leaves nothing to accept.
        EXPECT_EQ(column(w, "RCHECK"), (Strings{"-", "+", "-"}));
        markRows(w, {1});
        click(w, "OkBtn");
        stayedOpen = w.isVisible();
        click(w, "CancelBtn");
    });
    EXPECT_FALSE(getEmitList(&session_, schematest::kSchema, &list, false));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_NotSelectedRecords)});
    EXPECT_EQ(ids(list), std::vector<double>{2});
}

TEST_F(Pickers, TheAllFlagMarksEveryRowAndComesBackWhenEveryRowIsChosen) {
    auto getEmitList = entry<framework::TPlGetEmitList>("GetEmitList");
    core::TDBItemList list;
    list.setIsAll(true);
    whenShown("TSelectEmitent", [&](QWidget& w) {
        EXPECT_EQ(column(w, "RCHECK"), (Strings{"+", "+", "+"}));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getEmitList(&session_, schematest::kSchema, &list, false));
    EXPECT_TRUE(list.IsAll());
    EXPECT_EQ(ids(list), (std::vector<double>{1, 2, 3}));
}

TEST_F(Pickers, AnEmptyViewShowsANoteInsteadOfTheDialog) {
    exec("UPDATE ISSUER SET IS_OWN = 1");
    core::TDBItemList list;
    list.Add(core::TDBItem::CreateID("x", 7));
    EXPECT_FALSE(entry<framework::TPlGetEmitList>("GetEmitList")(&session_, schematest::kSchema,
                                                                 &list, true));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstrNoRecords)});
    EXPECT_EQ(ids(list), std::vector<double>{7});
}

TEST_F(Pickers, SingleChoiceTakesTheDoubleClickedRow) {
    core::TDBItemList list;
    whenShown("TSelectEmitent", [&](QWidget& w) {
        auto& grid = child<QTableView>(w, "DBGrid1");
        EXPECT_EQ(gridData(w).fieldByName("RCHECK").visible(), false);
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
        captions = column(w, "CAPTION");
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
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_FALSE(list.IsAll());
    const core::TDBItem& last = list.GetItem(4);
    EXPECT_EQ(last.key().size(), 3u);
    EXPECT_EQ(last.key()[1].toInt64(), 2);
    EXPECT_EQ(last.key()[2].toInt64(), 5);
}

TEST_F(Pickers, OwnPointsOfSaleOfTheOwnBranchWithoutTheFilterPanel) {
    exec("UPDATE BRANCH SET IS_OWN = 0 WHERE ID_EMITENT = 1 AND ID_FILIAL = 2");
    core::TDBItemList list;
    Strings captions;
    bool panel = true;
    whenShown("TSelectTO", [&](QWidget& w) {
        captions = column(w, "CAPTION");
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
    EXPECT_FALSE(getTOList1(&session_, schematest::kSchema, 3, &ids));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_BagCallMethodFunction)});
    EXPECT_EQ(ids, "3");

    // The word for "all" marks every point of sale.
    ids = core::TDBItemList::GetAllText();
    whenShown("TSelectTO", [&](QWidget& w) {
        EXPECT_EQ(column(w, "RCHECK"), Strings(8, "+"));
        markRows(w, {1, 2, 3, 4, 5, 6});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(getTOList1(&session_, schematest::kSchema, 0, &ids));
    EXPECT_EQ(ids, "1,3");

    // Modes 1 and 2 list POS groups.
    for (std::uint8_t mode : {1, 2}) {
        ids = "2";
        Strings groups;
        whenShown("TSelectGrpTO", [&](QWidget& w) {
            groups = column(w, "CAPTION");
            EXPECT_EQ(column(w, "RCHECK"), (Strings{"-", "-", "+"}));
            EXPECT_EQ(column(w, "FIRMCAPTION")[2], textbank::text(textbank::rstrNoFrm));
            markRows(w, {1});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(getTOList1(&session_, schematest::kSchema, mode, &ids));
        EXPECT_EQ(groups, (Strings{"[0] Все АЗС", "[1] Свои АЗС", "[2] Чужие АЗС"}));
        EXPECT_EQ(ids, "1,2");
    }
}

// The caller's list of points of sale: some of each group, one of group 2 missing.
std::unique_ptr<data::MemTable> posRows(const char* branchField) {
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->addFieldDef({"ID_EMITENT", data::FieldType::Integer});
    t->addFieldDef({branchField, data::FieldType::Integer});
    t->addFieldDef({"ID_POS", data::FieldType::Integer});
    t->open();
    for (auto [e, b, p] :
         {std::tuple{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 4}, {1, 2, 5}, {2, 1, 1}})
        t->appendRecord({"-", e, b, p});
    t->first();
    return t;
}

TEST_F(Pickers, PointsOfSaleAreMarkedByGroupWithTheMissingOnesListed) {
    auto mark = entry<framework::TPlMarkDataSet>("GetPosFromGrpPos");
    for (const char* branch : {"ID_FILIALA", "ID_FILIAL"}) {
        auto rows = posRows(branch);
        QStringList missing;
        whenShown("TSelectGrpTO", [&](QWidget& w) {
            screenshot(w, "pickerlib-pos-groups.png");
            markRows(w, {2});
            readListWindow(missing);
            click(w, "OkBtn");
        });
        ASSERT_TRUE(mark(&session_, schematest::kSchema, rows.get())) << branch;
        Strings marks;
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
    rows.appendRecord({"-", 1});
    rows.appendRecord({"-", 2});
    QStringList missing;
    Strings members;
    whenShown("TSelectEmByGrp", [&](QWidget& w) {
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
    bool isAll = true;
    whenShown("TSelectService", [&](QWidget& w) {
        Strings marks = column(w, "RCHECK");
        EXPECT_EQ(std::count(marks.begin(), marks.end(), "+"), 2);
        EXPECT_EQ(column(w, "CAPTION")[1], "[2] АИ-92");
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

}  // namespace
