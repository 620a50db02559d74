// The card chooser (state filter, pre-marking by card number, the chosen cards) and the card
// pickers and markers, through Pickerlib.so's entries on the seeded stand-in database.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/MemTable.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include <memory>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// The sum is worked out in 64 bits, because 7000000000 is beyond the range of a 32-bit int. Card
// 12 becomes "7000000012", the same rule cardRows uses for GRAFNUM, so ids and numbers can be
// matched in the checks.
std::string number(int card) {
    return std::to_string(7000000000LL + card);
}

// Unchecks or checks the card states in the chooser's filter list, then closes the list.
void setStates(QWidget& w, const std::vector<int>& states, bool on) {
    // The states are positions in the menu's action list, so each must be below the number of its
    // actions.
    auto& menu = child<QMenu>(w, "StatesMenu");
    for (int s : states) menu.actions().at(s)->setChecked(on);
    // The menu is not popped up here, so the signal that goes with its closing is emitted by hand.
    // Callers read the grid right after this and expect the new filter to be in force.
    emit menu.aboutToHide();
}

// A caller's list of cards: RCHECK, ID, GRAFNUM (a number) and the state.
std::unique_ptr<data::MemTable> cardRows(const std::vector<std::pair<int, int>>& cards) {
    auto t = std::make_unique<data::MemTable>();
    // The order of the definitions is the order of the values in appendRecord below, so the two
    // must change together.
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->addFieldDef({"ID", data::FieldType::Integer});
    t->addFieldDef({"GRAFNUM", data::FieldType::LargeInt});
    t->addFieldDef({"ID_SOSTOYANYA", data::FieldType::Integer});
    t->addFieldDef({"WHO", data::FieldType::Integer});
    t->open();
    // WHO is 1 in every row, so a caller's filter "WHO = 1" hides none of them. The pair {2, 1}
    // becomes "-", 2, 7000000002, 1, 1.
    for (auto [id, state] : cards)
        t->appendRecord({"-", id, std::int64_t(7000000000LL + id), state, 1});
    t->first();
    return t;
}

// The steps for the window are registered before the entry is called, because the call returns
// only once the chooser is closed. They store what they see in the locals, which are checked
// afterwards.
TEST_F(Pickers, TheCardChooserFiltersByStateAndPreMarksByNumber) {
    // A card that is only added: the chooser leaves it out until every state is unchecked.
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE) VALUES (999, 7000000999, 0, 1, 1, 'Новый', 0, 0)");
    // Counted after the insert, so card 999 is included. That is why the filtered chooser must
    // start with one row fewer.
    const auto all =
        std::size_t(session_.scalar("SELECT COUNT(*) FROM TESSARON5.V_CARD_CLIENT").toInt64());
    std::size_t shownAtStart = 0, shownUnfiltered = 0;
    bool stayedOpen = false;
    Strings premarked;
    whenShown("TChooseCards", [&](QWidget& w) {
        shownAtStart = column(w, "GRAFNUM").size();
        // Both columns are read in the same row order, so index i means the same card in each.
        const Strings grafnums = column(w, "GRAFNUM");
        Strings m = column(w, "RCHECK");
        for (std::size_t i = 0; i < m.size(); ++i)
            if (m[i] == "+") premarked.push_back(grafnums[i]);
        // With the marks gone, OK has nothing to return: it must report the missing selection and
        // leave the window open for the steps that follow.
        child<QAction>(w, "actRemSelection").trigger();
        click(w, "OkBtn");
        stayedOpen = w.isVisible();
        setStates(w, {1, 2, 3, 4, 5, 6, 7, 8}, false);
        shownUnfiltered = column(w, "GRAFNUM").size();
        screenshot(w, "pickerlib-cards.png");
        // Row positions count from 0, so rows 0 and 3 give two cards, the second of them card 4.
        markRows(w, {0, 3});
        click(w, "OkBtn");
    });
    core::TDBItemList given;
    // The entry takes the address of this pointer, so that it can hand back a different list from
    // the one passed in.
    core::TDBItemList* list = &given;
    // The fourth number is missing and the fifth comes before the third: the fourth does not
    // stop the search, the fifth is not found after the third.
    const std::string numbers =
        number(2) + "," + number(5) + ", " + number(9) + ",77," + number(1) + "," + number(12);
    ASSERT_TRUE(entry<framework::TPlGetAllCardsList>("GetAllCardsList")(
        &session_, schematest::kSchema, 0, numbers.c_str(), &list));
    std::unique_ptr<core::TDBItemList> chosen(list);
    EXPECT_EQ(shownAtStart, all - 1);
    // 2, 5 and 9 are found in turn, 77 is skipped, 1 lies behind 9, and the search still goes on
    // to 12.
    EXPECT_EQ(premarked, (Strings{number(2), number(5), number(9), number(12)}));
    EXPECT_TRUE(stayedOpen);
    // Comparing the whole list also shows that the number not found, 77, raised no message of its
    // own.
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_NotSelectedRecords)});
    EXPECT_EQ(shownUnfiltered, all);
    ASSERT_NE(list, &given);
    ASSERT_EQ(list->Count(), 2u);
    EXPECT_EQ(list->GetItem(0).key().size(), 2u);
    EXPECT_EQ(list->GetItem(1).key()[1].toString(), number(4));
}

TEST_F(Pickers, TheCallersCardsAreShownUnfilteredUntilTheStatesChange) {
    auto rows = cardRows({{1, 0}, {2, 1}, {3, 3}, {4, 1}});
    rows->setFilter("WHO = 1");
    rows->setFiltered(true);
    std::size_t before = 0, after = 0;
    whenShown("TChooseCards", [&](QWidget& w) {
        before = column(w, "GRAFNUM").size();
        // Unchecking one state puts the whole filter in force. Card 3 goes for its state 3 and
        // card 1 for its state 0, which leaves cards 2 and 4 of the four.
        setStates(w, {3}, false);
        after = column(w, "GRAFNUM").size();
        click(w, "OkBtn");
    });
    // The returned list belongs to the caller, hence the unique_ptr. The joined numbers are a
    // temporary that lives just until the end of this statement, long enough for the call.
    std::unique_ptr<core::TDBItemList> list(entry<framework::TPlGetCardsList1>("GetCardsList1")(
        &session_, schematest::kSchema, 0, rows.get(), (number(4) + "," + number(2)).c_str()));
    ASSERT_TRUE(list);
    EXPECT_EQ(before, 4u);
    EXPECT_EQ(after, 2u);
    // Only 4 is marked: 2 comes before it.
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ(list->GetItem(0).GetID(), 4);
    // The caller's own filter is back.
    EXPECT_EQ(rows->filter(), "WHO = 1");
    EXPECT_TRUE(rows->filtered());
    EXPECT_EQ(rows->recordCount(), 4);

    // Without a data set there is no list to return, and the reason goes to the error messages.
    EXPECT_EQ(entry<framework::TPlGetCardsList>("GetCardsList")(&session_, schematest::kSchema, 0,
                                                                nullptr),
              nullptr);
    EXPECT_EQ(errors().back(), "Pickerlib.GetCardsList:\rDS=nil");
}

TEST_F(Pickers, CardsAreMarkedByCardGroup) {
    auto rows = cardRows({{2, 1}, {3, 1}});
    QStringList missing;
    Strings members;
    whenShown("TFormSelectCardByGroup", [&](QWidget& w) {
        members = column(w, "GRAFNUM", "DBGrid2");
        markRows(w, {0, 1});
        // Set up before the click, because the window listing the cards not found opens as a
        // result of OK.
        readListWindow(missing);
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlMarkDataSet>("GetSelCardByGroup")(
        &session_, schematest::kSchema, rows.get()));
    EXPECT_EQ(members, (Strings{number(1), number(2)}));
    // The marked groups hold cards 1 and 2. Card 2 is in the caller's rows and gets its mark, card
    // 3 is in neither group, and card 1 has no row, so it is listed as missing under the heading.
    EXPECT_EQ(marks(*rows), (Strings{"+", "-"}));
    EXPECT_EQ(missing,
              (QStringList{QString::fromStdString(
                               textbank::text(textbank::rstr_msg_NotFoundSelectedCards) + ":"),
                           QString::fromStdString(number(1))}));
}

TEST_F(Pickers, CardsAreMarkedByClientWithTheKindOfTheCallersList) {
    // Firm 1's cards are the first of the seed; the list holds two of them and a stranger.
    const int cardsOfFirm1 = int(
        session_
            .scalar("SELECT COUNT(*) FROM TESSARON5.V_CARD_CLIENT WHERE ID_CLIENT = 1 AND WHO = 1")
            .toInt64());
    std::vector<int> firm1;
    for (int id = 1; id <= cardsOfFirm1; ++id) firm1.push_back(id);
    // The rows below use the first two cards, so fewer than two must stop the test here.
    ASSERT_GE(firm1.size(), 2u);
    auto rows = cardRows({{firm1[0], 1}, {firm1[1], 1}, {900, 1}});
    rows->setFilter("WHO = 1");
    rows->setFiltered(true);
    Strings enabled;
    QStringList missing;
    whenShown("TSelectClientCard", [&](QWidget& w) {
        // WHO is 1 in the caller's rows, so just the button for firms may stay enabled.
        for (const char* b : {"rbAllClients", "btnFilial", "rbPersons"})
            if (child<QRadioButton>(w, b).isEnabled()) enabled.push_back(b);
        click(w, "cbConsignee");  // firm 1 is a consignee
        EXPECT_EQ(column(w, "CAPTION").at(0), "[1] Фирма 1");
        markRows(w, {0});
        // The window of missing cards is expected only if the firm has cards beyond the two in the
        // list.
        if (firm1.size() > 2) readListWindow(missing);
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlMarkDataSet>("GetSelCientCard")(&session_, schematest::kSchema,
                                                                    rows.get()));
    EXPECT_EQ(enabled, Strings{"btnFilial"});
    EXPECT_EQ(marks(*rows), (Strings{"+", "+", "-"}));
    // One line for the heading and one for each card without a row: with 5 cards, 5 - 2 + 1 = 4
    // lines.
    EXPECT_EQ(missing.size(), firm1.size() > 2 ? qsizetype(firm1.size() - 2 + 1) : 0);
}

TEST_F(Pickers, ACardIsFoundAgainByItsNumber) {
    core::TDBItemList list;
    list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(3)}, number(3)));
    whenShown("TFormSelectCard", [&](QWidget& w) {
        Strings m = column(w, "RCHECK");
        // The mark is already there when the window opens, so OK alone returns the card.
        EXPECT_EQ(std::count(m.begin(), m.end(), "+"), 1);
        EXPECT_EQ(w.windowTitle().toStdString(), textbank::text(textbank::rstr_dbf_SelectCards));
        click(w, "OkBtn");
    });
    ASSERT_TRUE(entry<framework::TPlGetList>("GetCard")(&session_, schematest::kSchema, &list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).GetCaption(), "[3] " + number(3));
}

}  // namespace
