// The pickers that list one kind of record each (types, groups, acquirers, terminals), opened
// through Pickerlib.so's entries on the seeded stand-in database.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/LanguageProvider.h"
#include "textbank/PickerResources.h"
#include "textbank/UserLanguageStore.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// Turns each key part into text, so that keys mixing numbers and strings compare in one step,
// their length included. The part types are lost on the way: the number 3 and the string "3" look
// the same. A test that cares about a type has to look at the key itself.
Strings keyTexts(const core::TDBItem& item) {
    Strings out;
    for (const auto& v : item.key()) out.push_back(v.toString());
    return out;
}

}  // namespace

TEST_F(Pickers, SingleViewPickersListTheirRowsAndReturnTheMarkedOnes) {
    // The entries share one signature, so one loop can drive them all. The field marked is a row
    // position counted from 0, not an id: in the first case position 2 is the row "[3] Возврат на
    // карту", and in the list's last row position 7 has id 25.
    struct Case {
        const char* entry;
        const char* window;
        Strings captions;
        int marked;
        Strings key;
        std::string name;
    } cases[] = {
        {"GetTrnTypeList",
         "TfmSelectTrnType",
         {"[1] Продажа по карте", "[2] Возврат на счёт клиента", "[3] Возврат на карту",
          "[4] Коррекция", "[5] Компенсация скидки", "[11] Пополнение кошелька",
          "[24] Списание с кошелька", "[25] Перенос между кошельками"},
         2,
         {"3"},
         "Возврат на карту"},
        {"GetServiceType",
         "TfrmSelectServiceType",
         {"[1] Топливо", "[2] Товары", "[3] Услуги"},
         1,
         {"2"},
         "Товары"},
        // Only the POS groups used in the invoice export.
        {"GetPosGroupsForSF", "TfrmSelectTOGrExpSF", {"[1] Свои АЗС"}, 0, {"1"}, "Свои АЗС"},
        // Client groups keyed [id, name, 0].
        {"GetGroupsClients",
         "TSelectGroup",
         {"[1]  Крупные", "[2]  Сетевые", "[3]  Частники"},
         2,
         {"3", "Частники", "0"},
         ""},
    };
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings captions;
        // The steps run while the entry is waiting for its window, so the captions are read as
        // first shown, before the mark is set.
        whenShown(c.window, [&](QWidget& w) {
            captions = column(w, "CAPTION");
            markRows(w, {c.marked});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(entry<framework::TPlGetList>(c.entry)(&session_, schematest::kSchema, &list))
            << c.entry;
        EXPECT_EQ(captions, c.captions) << c.entry;
        ASSERT_EQ(list.Count(), 1u) << c.entry;
        // The whole key is compared, so an extra or a missing part fails as well as a wrong value.
        EXPECT_EQ(keyTexts(list.GetItem(0)), c.key) << c.entry;
        // Where the key already carries the name, as for the client groups, the item's own name is
        // expected to be empty.
        EXPECT_EQ(list.GetItem(0).name(), c.name) << c.entry;
    }
}

TEST_F(Pickers, ClientGroupsAreFilteredByKindAndComeBackWithTheirCaption) {
    core::TDBItemList list;
    Strings all, firms, persons;
    whenShown("TSelectClientByGroupFull", [&](QWidget& w) {
        // All kinds is the choice at the start. Position 0 then narrows the list to firms and
        // position 1 to persons.
        EXPECT_TRUE(child<QRadioButton>(w, "RadioItem2").isChecked());
        all = column(w, "CAPTION");
        chooseRadio(w, 0);
        firms = column(w, "CAPTION");
        chooseRadio(w, 1);
        persons = column(w, "CAPTION");
        screenshot(w, "pickerlib-client-groups.png");
        // The list is still narrowed to persons, so row 0 is group 3. In the full list the same
        // position would be group 1.
        markRows(w, {0});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetList>("GetClientGroupFull")(&session_, schematest::kSchema, &list));
    EXPECT_EQ(all, (Strings{"[1] Крупные", "[2] Сетевые", "[3] Частники"}));
    EXPECT_EQ(firms, (Strings{"[1] Крупные", "[2] Сетевые"}));
    EXPECT_EQ(persons, (Strings{"[3] Частники"}));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(keyTexts(list.GetItem(0)), (Strings{"3", "0", "Частники", "[3] Частники"}));
    // The one row on show was marked, yet the result must not count as "all", because the filter
    // was hiding the other two groups.
    EXPECT_FALSE(list.IsAll());
}

TEST_F(Pickers, AcquirersFollowTheKindAndAnUnknownKindListsNone) {
    auto getEmitentFilial = entry<framework::TPlGetEmitentFilial>("GetEmitentFilial");
    // The caller's list holds the neighbour's branch; it is found again by its issuer.
    struct Case {
        // Kind 1 lists the first two branches, kind 2 the other two and kind 0 all four. The marks
        // at show depend on whether the caller's branch is among them: with kind 1 it is not
        // listed, so no row is marked.
        int kind;
        Strings names;
        Strings marksAtShow;
        int mark;
        std::string firstKey;
    } cases[] = {{1, {"Центральный", "Северный"}, {"-", "-"}, 0, "[0001,1]"},
                 {2, {"Сосед-1", "Дальний-1"}, {"+", "-"}, 1, "[0002,1]"},
                 {0,
                  {"Центральный", "Северный", "Сосед-1", "Дальний-1"},
                  {"-", "-", "+", "-"},
                  0,
                  "[0001,1]"}};
    for (const auto& c : cases) {
        core::TDBItemList list;
        // A new list is filled for each case, because an accepted run replaces what it holds.
        list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{2, 1, "[0002,1]"}));
        Strings names, marks;
        bool markAllShown = true;
        whenShown("TSelectEmitentFrm", [&](QWidget& w) {
            names = column(w, "NAME");
            marks = column(w, "RCHECK");
            // The action is looked up by pointer and used at once, so it must exist in the window
            // even though it is expected to be hidden.
            markAllShown = w.findChild<QAction*>("actSelectAll")->isVisible();
            // For kind 2 the mark goes on the second row while the first already has one from the
            // caller's list. The first returned item is therefore still "[0002,1]".
            markRows(w, {c.mark});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(getEmitentFilial(&session_, schematest::kSchema, &list, c.kind)) << c.kind;
        EXPECT_EQ(names, c.names) << c.kind;
        EXPECT_EQ(marks, c.marksAtShow) << c.kind;
        EXPECT_FALSE(markAllShown);
        // A mark found again can add to the one set here, so the number of items may be above one.
        // The first item follows the order of the grid: for kind 0 that is row 0, ahead of the
        // caller's branch in row 2.
        ASSERT_GE(list.Count(), 1u);
        EXPECT_EQ(keyTexts(list.GetItem(0))[2], c.firstKey) << c.kind;
        EXPECT_EQ(list.GetItem(0).name(), c.kind == 2 ? "Сосед-1" : "Центральный") << c.kind;
    }
    core::TDBItemList list;
    // Kind 7 matches nothing, so the entry returns false and reports that there are no records.
    // Comparing the whole error list also shows that the three runs before it reported nothing.
    EXPECT_FALSE(getEmitentFilial(&session_, schematest::kSchema, &list, 7));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstrNoRecords)});
}

TEST_F(Pickers, OneTerminalIsChosenByStateWithItsKeyAndBracketedName) {
    // The item starts with an empty key, which the entry fills in; this entry works on a single
    // item instead of a list.
    core::TDBItem item(core::TDBItem::Key{});
    Strings all, inWork, notInWork;
    whenShown("TSelectSingleTerminal", [&](QWidget& w) {
        EXPECT_TRUE(child<QRadioButton>(w, "RadioItem2").isChecked());
        all = column(w, "FULLNAME");
        // Position 0 shows the terminals in work and position 1 those that are not. The two views
        // must add up to the full list: 7 + 1 = 8.
        chooseRadio(w, 0);
        inWork = column(w, "FULLNAME");
        chooseRadio(w, 1);
        notInWork = column(w, "FULLNAME");
        screenshot(w, "pickerlib-terminal.png");
        auto& grid = child<QTableView>(w, "DBGrid1");
        // Only one terminal is out of work, so row 0 of this view is terminal 8. The row has to be
        // current before the next line, which passes the current index on.
        grid.setCurrentIndex(grid.model()->index(0, 0));
        // The grid's signal is emitted directly in place of a real double click. It has to choose
        // the row and close the window, as no button is clicked here.
        emit grid.doubleClicked(grid.currentIndex());
    });
    ASSERT_TRUE(
        entry<framework::TPlGetItem>("GetSingleTerminal")(&session_, schematest::kSchema, &item));
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all.front(), "[0001, 1, 100]  Терминал 1");
    EXPECT_EQ(inWork.size(), 7u);
    EXPECT_EQ(notInWork, Strings{"[0003, 1, 107]  Терминал 8"});
    // The key has four parts and the bracketed name shows three numbers, so the key cannot be
    // rebuilt from the name.
    EXPECT_EQ(keyTexts(item), (Strings{"3", "1", "1", "107"}));
    EXPECT_EQ(item.name(), "[0003, 1, 107]  Терминал 8");
}

TEST_F(Pickers, OneIssuerGroupIsChosen) {
    core::TDBItemList list;
    whenShown("TSelectGroup", [&](QWidget& w) {
        // The client groups open a window of this same class, so the title is what shows that the
        // list is for issuers.
        EXPECT_EQ(w.windowTitle().toStdString(), textbank::text(textbank::rstrSelectGroupEmitent));
        EXPECT_EQ(column(w, "CAPTION"), Strings{"[1]  Партнёры"});
        // Nothing is marked before OK: the current row, the only one here, is the one returned.
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetList>("GetSingleGroupEmit")(&session_, schematest::kSchema, &list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(keyTexts(list.GetItem(0)), (Strings{"1", "Партнёры", "0"}));
}

TEST_F(Pickers, GroupsWithMembersReturnTheMarkedGroups) {
    // The groups are in the upper list of expectations and the members in the second; marked is
    // again a row position. The card groups return a key of the id alone, the issuer groups one of
    // id and name.
    struct Case {
        const char* entry;
        const char* window;
        Strings groups, members;
        int marked;
        Strings key;
    } cases[] = {
        // Only the group's issuers in work show below it.
        {"GetGrpEmt", "TSelectGrpEmt", {"[1] Партнёры"}, {"[2] Сосед"}, 0, {"1", "Партнёры"}},
        {"GetGroupCard",
         "TSelectGroupCard",
         {"[1] Водители", "[2] Руководители", "[3] Охрана"},
         {"7000000001", "7000000002"},
         1,
         {"2"}},
    };
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings groups, members;
        bool replaceShown = true;
        whenShown(c.window, [&](QWidget& w) {
            groups = column(w, "CAPTION");
            // The lower grid shows the members of the current group. It is read before any mark is
            // set, so it belongs to the first group even in the case that marks the second. The
            // column differs because issuers are shown by caption and cards by number.
            members =
                column(w, std::string(c.entry) == "GetGrpEmt" ? "CAPTION" : "GRAFNUM", "DBGrid2");
            replaceShown = child<QAbstractButton>(w, "btnReplace").isVisible();
            markRows(w, {c.marked});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(entry<framework::TPlGetList>(c.entry)(&session_, schematest::kSchema, &list))
            << c.entry;
        EXPECT_EQ(groups, c.groups) << c.entry;
        EXPECT_EQ(members, c.members) << c.entry;
        // These entries fill a list, so there are no earlier marks that a replace button could act
        // on.
        EXPECT_FALSE(replaceShown) << c.entry;
        ASSERT_EQ(list.Count(), 1u) << c.entry;
        EXPECT_EQ(keyTexts(list.GetItem(0)), c.key) << c.entry;
    }
}

TEST_F(Pickers, ShiftsAreKeyedByTheirFourPartsAndFoundAgain) {
    core::TDBItemList list;
    // The caller's shift has the same four parts that the picker returns, which is how it can be
    // found again.
    list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{2, 105, 1, "SH-0002"}));
    Strings captions, marked;
    whenShown("TSelectShiftTO", [&](QWidget& w) {
        captions = column(w, "CAPTION");
        marked = column(w, "RCHECK");
        // The second row is already marked from the caller's list, so this mark makes two. They
        // come back in grid order, and the first item is therefore SH-0001.
        markRows(w, {0});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetShiftTO>("GetShiftTO")(&session_, schematest::kSchema, 0, &list));
    // The caption does not follow the key's order: the key 2, 105, 1 is shown as "[1, 105, 2]".
    EXPECT_EQ(captions, (Strings{"[1, 100, 1]", "[1, 105, 2]"}));
    EXPECT_EQ(marked, (Strings{"-", "+"}));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(keyTexts(list.GetItem(0)), (Strings{"1", "100", "1", "SH-0001"}));
}

TEST_F(Pickers, TypeSchemeAndReasonPickersListTheirRowsAndReturnTheMarkedOnes) {
    // The title is kept as a pointer to the named text and turned into words when it is compared.
    // The field says which column holds the readable text, since these windows do not share one.
    struct Case {
        const char* entry;
        const char* window;
        const textbank::NamedText* title;
        const char* field;
        Strings shown;
        int marked;
        Strings key;
        std::string name;
    } cases[] = {
        {"GetNoticeTypeList",
         "TfmSelectNotificationsType",
         &textbank::rstr_dbf_SelectNoticeType,
         "NOTICE_DESCRIPTION_VIEW",
         {"Блокировка карты", "Пополнение счёта", "Сверка по договору"},
         1,
         {"5"},
         "Пополнение счёта"},
        // Schemes come from the package's cursor, keyed [id, name].
        {"GetTrnSchemeList",
         "TfrmSelectTrnSchemes",
         &textbank::rstrTrnSchemes,
         "NAME",
         {"Обычная", "Фиксированная цена", "Фиксированный объём"},
         2,
         {"7", "Фиксированный объём"},
         ""},
        // Only the reasons' domain of the code texts (not the card states).
        {"GetAccountChangeOperations",
         "TfrmSelectAccountChangeOperations",
         &textbank::rstrAccountChangeReasons,
         "NAME",
         {"Ошибка оператора", "Возврат средств", "Перенос между счетами"},
         0,
         {"1"},
         "Ошибка оператора"},
    };
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings shown;
        std::string title;
        whenShown(c.window, [&](QWidget& w) {
            title = w.windowTitle().toStdString();
            shown = column(w, c.field);
            // Just one of the three windows needs a picture.
            if (std::string(c.entry) == "GetNoticeTypeList")
                screenshot(w, "pickerlib-notice-types.png");
            markRows(w, {c.marked});
            click(w, "OkBtn");
        });
        ASSERT_TRUE(entry<framework::TPlGetList>(c.entry)(&session_, schematest::kSchema, &list))
            << c.entry;
        EXPECT_EQ(title, textbank::text(*c.title)) << c.entry;
        EXPECT_EQ(shown, c.shown) << c.entry;
        ASSERT_EQ(list.Count(), 1u) << c.entry;
        // The key holds the record's id and not its position: row 1 of the notice types gives "5".
        EXPECT_EQ(keyTexts(list.GetItem(0)), c.key) << c.entry;
        EXPECT_EQ(list.GetItem(0).name(), c.name) << c.entry;
        EXPECT_FALSE(list.IsAll()) << c.entry;
    }
}

TEST_F(Pickers, TheSystemsNoticeTypesShowInTheUsersLanguageTheNetworksAsTyped) {
    auto phrases = std::make_shared<textbank::PhraseBook>();
    // The second phrase also gets a translation, although it must not be used. Without it, seeing
    // the text as typed would prove nothing, because there would be no other text to show.
    for (const char* ru : {"Пополнение счёта", "Сверка по договору"})
        phrases->addPhrase(textbank::kLangEnglish, textbank::TextKind::Application, ru,
                           std::string("EN ") + ru);
    // The languages are set up for the whole process, and before the entry is called, so that the
    // rows are built with English as the user's language.
    textbank::CreateComLanguages(std::make_unique<textbank::MemoryUserLanguageStore>(
                                     textbank::kLangEnglish, textbank::kLangEnglish),
                                 {phrases});
    // The destructor runs however the test ends, also when an ASSERT returns early. Without it the
    // English texts would stay in force for the tests that follow.
    struct Restore {
        ~Restore() { textbank::FreeComLanguages(); }
    } restore;
    core::TDBItemList list;
    Strings shown;
    whenShown("TfmSelectNotificationsType", [&](QWidget& w) {
        shown = column(w, "NOTICE_DESCRIPTION_VIEW");
        markRows(w, {1, 2});
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        entry<framework::TPlGetList>("GetNoticeTypeList")(&session_, schematest::kSchema, &list));
    // Type 1 has no translation (marked as such), 5 is translated, 120 is the network's own.
    EXPECT_EQ(shown, (Strings{"?Блокировка карты", "EN Пополнение счёта", "Сверка по договору"}));
    ASSERT_EQ(list.Count(), 2u);
    // The name handed back is the text the user saw, not the one stored in the database.
    EXPECT_EQ(list.GetItem(0).name(), "EN Пополнение счёта");
    EXPECT_EQ(list.GetItem(1).name(), "Сверка по договору");
}

TEST_F(Pickers, OneTimeCorrectionIsChosenByItsWholeRow) {
    core::TDBItemList list;
    Strings shown;
    bool wholeRow = false;
    whenShown("TfmSelectRebateplansPerPar", [&](QWidget& w) {
        EXPECT_EQ(w.windowTitle().toStdString(),
                  textbank::text(textbank::rstr_dbf_SelectRebateplansPerPar));
        shown = column(w, "FULLNAME");
        auto& grid = child<QTableView>(w, "DBGrid1");
        // With whole rows selected, it does not matter to the user which cell of a row is current.
        wholeRow = grid.selectionBehavior() == QAbstractItemView::SelectRows;
        grid.setFocus();
        // The first row is made current so that the Down key has a known start. One key press
        // leads to row 1, which is the correction with id 2.
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QTest::keyClick(&grid, Qt::Key_Down);
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetRebateplansPerPar")(&session_, schematest::kSchema,
                                                                     &list));
    EXPECT_EQ(shown, (Strings{"[1] Ночные часы", "[2] Выходные дни"}));
    EXPECT_TRUE(wholeRow);
    ASSERT_EQ(list.Count(), 1u);
    const auto& key = list.GetItem(0).key();
    ASSERT_EQ(key.size(), 2u);
    // Checked on the key itself, because turning the part into text would hide its type.
    EXPECT_EQ(key[0].type(), core::VariantType::Float) << "the id as a floating-point number";
    EXPECT_EQ(key[0].toInt64(), 2);
    EXPECT_EQ(key[1].toString(), "Выходные дни");
    // The name is the second part of the key, so the item's own name stays empty.
    EXPECT_EQ(list.GetItem(0).name(), "");

    // A second run that is cancelled has to return false, even though the list still holds a
    // choice from the first.
    whenShown("TfmSelectRebateplansPerPar", [](QWidget& w) { click(w, "CancelBtn"); });
    EXPECT_FALSE(entry<framework::TPlGetList>("GetRebateplansPerPar")(&session_,
                                                                      schematest::kSchema, &list));
}

TEST_F(Pickers, TheCurrentGroupsDescriptionShowsBetweenTheGrids) {
    core::TDBItemList list;
    Strings shown;
    bool readOnly = false;
    whenShown("TSelectGroupCard", [&](QWidget& w) {
        // The memo is taken once and read again after each move, so it has to be the same widget
        // that is refilled.
        auto& memo = child<QPlainTextEdit>(w, "memDescription");
        readOnly = memo.isReadOnly();
        auto& grid = child<QTableView>(w, "DBGrid1");
        // The second group has no description. Going 0, 1, 0 shows that the memo is emptied for
        // it, with nothing left over from the first group, and filled again on the way back.
        for (int row : {0, 1, 0}) {
            grid.setCurrentIndex(grid.model()->index(row, 1));
            shown.push_back(memo.toPlainText().toStdString());
        }
        screenshot(w, "pickerlib-card-groups.png");
        click(w, "CancelBtn");
    });
    // The window was cancelled, so the entry returns false; only the texts collected in the steps
    // matter here.
    EXPECT_FALSE(
        entry<framework::TPlGetList>("GetGroupCard")(&session_, schematest::kSchema, &list));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shown,
              (Strings{"Карты водителей рейсовых машин", "", "Карты водителей рейсовых машин"}));
}
