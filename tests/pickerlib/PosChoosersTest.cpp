// The tariff windows' choosers of points of sale and of their issuers: what a tariff holds is
// left out, the radio filters, the keys returned, and marking by POS group through Pickerlib.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "framework/TFormPOS_Select.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QHeaderView>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace pickertest;
using framework::PosTariff;
using Strings = std::vector<std::string>;

// Turns a key into plain doubles in its own order, so one comparison against a literal such as {1,
// 2, 5} checks the length, the order and the values together.
std::vector<double> keyOf(const core::TDBItem& item) {
    std::vector<double> out;
    for (const auto& v : item.key()) out.push_back(v.toDouble());
    return out;
}

}  // namespace

// The steps are queued before SelectPOS is called, because that call blocks in the dialog's modal
// loop and the steps run inside it. They fill locals captured by reference, which are compared
// once the call has returned.
TEST_F(Pickers, PosChooserLeavesOutWhatTheTariffHoldsAndFiltersByOwnership) {
    struct Case {
        PosTariff tariff;
        Strings all;  // the seeded tariff of each kind holds one point of sale
    } cases[] = {
        {PosTariff::Discount,
         {"[1,1,2] АЗС №2", "[1,1,3] АЗС №3", "[1,2,4] АЗС №4", "[1,2,5] АЗС №5", "[2,1,1] АЗС №6",
          "[2,1,2] АЗС №7", "[3,1,1] АЗС №8"}},
        {PosTariff::Price,
         {"[1,1,1] АЗС №1", "[1,1,2] АЗС №2", "[1,1,3] АЗС №3", "[1,2,4] АЗС №4", "[1,2,5] АЗС №5",
          "[2,1,2] АЗС №7", "[3,1,1] АЗС №8"}},
    };
    for (const auto& c : cases) {
        const bool discount = c.tariff == PosTariff::Discount;
        core::TDBItemList list;
        Strings all, own, foreign, again;
        bool groupAction = false;
        whenShown("FormPOS_Select", [&](QWidget& w) {
            EXPECT_EQ(w.windowTitle().toStdString(), textbank::text(textbank::rstr_POSabrPOS));
            all = column(w, "CAPTION");
            chooseRadio(w, 1);
            own = column(w, "CAPTION");
            chooseRadio(w, 2);
            foreign = column(w, "CAPTION");
            // Marks a row under the foreign filter, then row 3 under the full list, to show that a
            // mark outlives a change of filter. For the discount tariff [2,1,1] is marked first
            // and [1,2,5] second, yet [1,2,5] comes back first: the result follows the rows, not
            // the order of marking.
            markRows(w, {0});
            chooseRadio(w, 0);
            again = column(w, "CAPTION");
            markRows(w, {3});
            // Looked up with findChild and not child(), which throws when nothing is found: the
            // price list must offer no visible action, and an absent one and a hidden one both
            // count as false.
            auto* action = w.findChild<QAction*>("actSelectGroupPos");
            groupAction = action && action->isVisible();
            if (discount) screenshot(w, "pickerlib-pos-tariff.png");
            click(w, "OkBtn");
        });
        ASSERT_TRUE(framework::SelectPOS(&session_, schematest::kSchema, &list, 1, c.tariff));
        EXPECT_EQ(all, c.all);
        EXPECT_EQ(again, c.all);
        Strings ownExpected, foreignExpected;
        // The prefix "[1," means issuer 1, the own one; rfind from position 0 matches at the start
        // of the text alone. The discount list splits into four own and three foreign points, the
        // price list into five and two.
        for (const auto& s : c.all)
            (s.rfind("[1,", 0) == 0 ? ownExpected : foreignExpected).push_back(s);
        EXPECT_EQ(own, ownExpected);
        EXPECT_EQ(foreign, foreignExpected);
        EXPECT_EQ(groupAction, discount);
        // The fourth of all and the first foreign one, in the list's order, each keyed
        // [issuer, branch, POS].
        ASSERT_EQ(list.Count(), 2u);
        EXPECT_EQ(keyOf(list.GetItem(0)),
                  discount ? (std::vector<double>{1, 2, 5}) : (std::vector<double>{1, 2, 4}));
        EXPECT_EQ(keyOf(list.GetItem(1)),
                  discount ? (std::vector<double>{2, 1, 1}) : (std::vector<double>{2, 1, 2}));
        EXPECT_EQ(list.GetItem(0).name(), "");
        EXPECT_FALSE(list.IsAll());
    }
}

TEST_F(Pickers, PosChooserMarksByGroupAndRefusesAnEmptyChoice) {
    core::TDBItemList list;
    // Hides the helper pickertest::marks inside this test; the marks are read from the open grid
    // with column() instead.
    Strings marks;
    bool stayedOpen = false;
    whenShown("FormPOS_Select", [&](QWidget& w) {
        // Nothing is marked yet, so OK must leave the window open and show one message box; the
        // later OK, with marks set, closes it.
        click(w, "OkBtn");
        stayedOpen = w.isVisible();
        // Group 2 holds the neighbour's two points of sale.
        whenShown("TSelectGrpTO", [](QWidget& g) {
            markRows(g, {2});
            click(g, "OkBtn");
        });
        // Opens the group window, whose steps had to be queued first because trigger() waits in
        // that window. They have run by the time it returns, so the marks can be read on the next
        // line.
        w.findChild<QAction*>("actSelectGroupPos")->trigger();
        marks = column(w, "RCHECK");
        click(w, "OkBtn");
    });
    ASSERT_TRUE(
        framework::SelectPOS(&session_, schematest::kSchema, &list, 1, PosTariff::Discount));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_NotSelectedRecords)});
    // Rows 4 and 5 of the discount list are [2,1,1] and [2,1,2]; the last row, [3,1,1], is foreign
    // too but belongs to another issuer and stays unmarked.
    EXPECT_EQ(marks, (Strings{"-", "-", "-", "-", "+", "+", "-"}));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(keyOf(list.GetItem(1)), (std::vector<double>{2, 1, 2}));
}

TEST_F(Pickers, ATariffHoldingEveryPointOfSaleShowsANoteInstead) {
    exec(
        "INSERT INTO DT_SECTION_POS (ID_SECTION, ID_DTARIF, ID_POS_EMITENT, ID_POS_FILIAL, ID_POS) "
        "SELECT 1, 1, ID_EMITENT, ID_FILIAL, ID_POS FROM POS");
    core::TDBItemList list;
    // No steps are queued, as no window is expected: one that opened would wait here with nobody
    // to close it.
    EXPECT_FALSE(
        framework::SelectPOS(&session_, schematest::kSchema, &list, 1, PosTariff::Discount));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstrNoRecords)});
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(Pickers, IssuerChooserStartsInWorkAndReturnsTheMarkedIssuers) {
    struct Case {
        PosTariff tariff;
        Strings inWork, notInWork, all;
    } cases[] = {
        // The discount tariff holds the own issuer, the price list the neighbour.
        {PosTariff::Discount, {"[2] Сосед"}, {"[3] Дальний"}, {"[2] Сосед", "[3] Дальний"}},
        {PosTariff::Price, {"[1] Тессарон"}, {"[3] Дальний"}, {"[1] Тессарон", "[3] Дальний"}},
    };
    for (const auto& c : cases) {
        // Run 0 closes the window on filter 1, so run 1 proves that the filter is not remembered.
        // Both runs pick issuer 3 by different routes: row 0 of the one-row filter 1, then row 1
        // of the full list.
        for (int run = 0; run < 2; ++run) {
            core::TDBItemList list;
            Strings inWork, notInWork, all;
            whenShown("FormPOS_Emitent_Select", [&](QWidget& w) {
                // Each opening starts again on "В работе".
                EXPECT_TRUE(child<QRadioButton>(w, "RadioItem0").isChecked());
                inWork = column(w, "CAPTION_EMIT");
                chooseRadio(w, 1);
                notInWork = column(w, "CAPTION_EMIT");
                chooseRadio(w, 2);
                all = column(w, "CAPTION_EMIT");
                if (run == 0) chooseRadio(w, 1);
                markRows(w, {run == 0 ? 0 : 1});
                if (c.tariff == PosTariff::Discount && run == 1)
                    screenshot(w, "pickerlib-pos-issuers.png");
                click(w, "OkBtn");
            });
            ASSERT_TRUE(
                framework::SelectPOSEmitent(&session_, schematest::kSchema, &list, 1, c.tariff));
            EXPECT_EQ(inWork, c.inWork);
            EXPECT_EQ(notInWork, c.notInWork);
            EXPECT_EQ(all, c.all);
            EXPECT_EQ(ids(list), std::vector<double>{3});
            ASSERT_EQ(list.Count(), 1u);
            EXPECT_EQ(list.GetItem(0).name(), "Дальний");
            EXPECT_FALSE(list.IsAll());
        }
    }
}

TEST_F(Pickers, OnlyThePriceListsIssuerChooserShowsNumberNameAndAddress) {
    struct Case {
        PosTariff tariff;
        Strings titles;
        Strings addresses;
    } cases[] = {
        {PosTariff::Discount, {"Выбор", "[Эмитент] Название", "Фирма"}, {}},
        {PosTariff::Price,
         {"Выбор", "Эмитент", "Название", "[Эмитент] Название", "Фирма", "Адрес"},
         {"Москва, ул. Примерная, 1"}},
    };
    for (const auto& c : cases) {
        core::TDBItemList list;
        Strings titles, addresses;
        whenShown("FormPOS_Emitent_Select", [&](QWidget& w) {
            // The titles as the grid shows them, left to right.
            auto& grid = child<QTableView>(w, "DBGrid1");
            const QHeaderView& header = *grid.horizontalHeader();
            // Walks the visual positions and maps each to its logical column, since the two differ
            // once columns are moved; hidden columns are dropped, so the titles are what a person
            // reads.
            for (int visual = 0; visual < header.count(); ++visual) {
                const int col = header.logicalIndex(visual);
                if (header.isSectionHidden(col)) continue;
                titles.push_back(
                    grid.model()->headerData(col, Qt::Horizontal).toString().toStdString());
            }
            // Read under the opening filter, which for the price list shows one issuer, hence one
            // address. The discount case skips the read and expects an empty list.
            if (c.tariff == PosTariff::Price) addresses = column(w, "ADRESS");
            click(w, "CancelBtn");
        });
        EXPECT_FALSE(
            framework::SelectPOSEmitent(&session_, schematest::kSchema, &list, 1, c.tariff));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(addresses, c.addresses);
    }
}
