// The clients and client groups pages of the tariffs window with their pickers, driven as a
// person drives them, on tariff 901 of the module's fixture (six clients: firms 1, 2, 3 and 7
// of types 1, 2, 0, 1 with 7 not in work, persons 1 and 2; groups 1 Крупные and 3 Частники), on
// both servers.
#include "TariffsTestSupport.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using namespace rebateplanstest;

class ClientPages : public TariffsWindow {
protected:
    framework::TMainBaseForm* openOnPage(int page) {
        auto* w = openTariffs();
        if (!w) return nullptr;
        selectRow(grid(w, "dbgTarif"), 1);
        w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(page);
        return w;
    }
    static void choose(QWidget* w, const char* item) {
        auto* b = w->findChild<QRadioButton*>(item);
        ASSERT_TRUE(b) << item;
        b->click();
    }
    static void tick(QWidget* w, const char* box, bool on) {
        auto* b = w->findChild<QCheckBox*>(box);
        ASSERT_TRUE(b) << box;
        if (b->isChecked() != on) b->click();
    }
};

// The filters narrow the list together; the firm types count only while firms are shown.
TEST_F(ClientPages, TheFiltersNarrowTheClientsTogether) {
    auto* w = openOnPage(2);
    ASSERT_TRUE(w);
    QTableView* clients = grid(w, "dbgClients");
    EXPECT_EQ(clients->model()->rowCount(), 1) << "firms in work of the type Клиент: firm 3";
    const struct {
        int kind, state, active;
        std::array<bool, 3> types;
        int rows;
        bool typesShown;
    } cases[] = {{0, 0, 2, {true, true, true}, 3, true},      // firms 1, 2, 3
                 {1, 0, 2, {false, false, false}, 2, false},  // persons: no types
                 {2, 2, 2, {true, false, false}, 3, true},    // type 0 or 3: firm 3, persons
                 {0, 2, 2, {false, false, false}, 0, true},   // CLIENTTYPE 123 only
                 {2, 2, 0, {true, true, true}, 4, true},      // active: firms 1, 3, 7, person 1
                 {0, 1, 2, {false, true, false}, 1, true}};   // not in work: firm 7
    for (const auto& c : cases) {
        choose(w, ("rgClientKindItem" + std::to_string(c.kind)).c_str());
        choose(w, ("rgClientStateItem" + std::to_string(c.state)).c_str());
        choose(w, ("rgClientActiveItem" + std::to_string(c.active)).c_str());
        for (int t = 0; t < 3; ++t)
            tick(w, ("cbClientType" + std::to_string(t)).c_str(), c.types[std::size_t(t)]);
        EXPECT_EQ(clients->model()->rowCount(), c.rows) << c.kind << c.state << c.active;
        EXPECT_EQ(w->findChild<QWidget*>("gbFirmType")->isVisible(), c.typesShown);
    }
    picture(w, "rebateplans-clients-page.png");
}

// A click on the flag switches it, committed; the row stays current. "Выделить все" changes
// only the rows the filter shows.
TEST_F(ClientPages, TheActiveFlagFollowsAClickAndAllChangesOnlyTheShownRows) {
    auto* w = openOnPage(2);
    ASSERT_TRUE(w);
    choose(w, "rgClientKindItem2");
    choose(w, "rgClientStateItem2");
    QTableView* clients = grid(w, "dbgClients");
    ASSERT_EQ(clients->model()->rowCount(), 3);  // by number: person 1, person 2, firm 3
    data::DataSet& list = dataSetOf(clients);
    const int active = static_cast<data::DataSetModel*>(clients->model())->columnOfField("ACTIVE");
    selectRow(clients, 1);
    ASSERT_EQ(list.fieldByName("NAME").asString(), "Частное лицо 2");
    const std::int64_t id = list.fieldByName("ID_DTARIF_CLIENT").asInteger();
    ASSERT_GE(active, 0);
    const QRect cell = clients->visualRect(clients->model()->index(1, active));
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(list.fieldByName("ID_DTARIF_CLIENT").asInteger(), id) << "the row stays current";
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF_CLIENT = " +
                    std::to_string(id) + " AND ACTIVE = 1"),
              1)
        << "person 2 made active";
    // The flag is drawn as a check box, which the click turned on once, not twice.
    EXPECT_EQ(clients->model()->index(1, active).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(clients->model()->index(1, active).data().toString(), "");
    choose(w, "rgClientActiveItem1");  // the inactive ones: none of these three now
    EXPECT_EQ(clients->model()->rowCount(), 0);
    choose(w, "rgClientKindItem0");
    choose(w, "rgClientActiveItem1");
    tick(w, "cbClientType2", true);
    ASSERT_EQ(clients->model()->rowCount(), 1);  // firm 2
    trigger(w, "actRebateplansClientActiveAll");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_CLIENT WHERE ID_DTARIF = 901 AND IS_ACTIVE = 1"), 6);
}

// The picker's kind follows the page: one kind locks it, "Все" leaves it open; only clients
// the tariff does not hold are offered, and the ones marked are attached.
TEST_F(ClientPages, ThePickerOffersTheKindOfThePageAndAttachesTheMarked) {
    auto* w = openOnPage(2);
    ASSERT_TRUE(w);
    choose(w, "rgClientKindItem1");
    whenModal([&](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), "Клиенты");
        EXPECT_FALSE(picker->findChild<QRadioButton*>("rgClientKindItem0")->isEnabled());
        EXPECT_TRUE(picker->findChild<QRadioButton*>("rgClientKindItem1")->isChecked());
        EXPECT_FALSE(picker->findChild<QWidget*>("gbFirmType")->isVisible());
        auto* view = picker->findChild<QTableView*>();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QString name = gridText(view, row, "[№ Клиента] Название");
            EXPECT_TRUE(name.contains("Частное лицо")) << name.toStdString();
            EXPECT_FALSE(name.startsWith("[1] ") || name.startsWith("[2] ")) << "attached already";
        }
        static_cast<framework::TDlgBaseForm*>(picker)->CancelBtn()->click();
    });
    trigger(w, "acInsClient");

    choose(w, "rgClientKindItem2");
    whenModal([&](QWidget* picker) {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(picker->findChild<QRadioButton*>(QString("rgClientKindItem%1").arg(i))
                            ->isEnabled());
        EXPECT_TRUE(picker->findChild<QRadioButton*>("rgClientKindItem2")->isChecked());
        choose(picker, "rgClientStateItem2");
        tick(picker, "cbClientType1", true);
        picture(picker, "rebateplans-client-picker.png");
        pick(picker, {"[4] Фирма 4"});
    });
    trigger(w, "acInsClient");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_CLIENT WHERE ID_DTARIF = 901 AND ID_CLIENT = 4 AND "
                    "WHO = 1"),
              1);
}

TEST_F(ClientPages, TheGroupPickerAttachesAGroupTheTariffLacks) {
    auto* w = openOnPage(3);
    ASSERT_TRUE(w);
    choose(w, "rgGroupKindItem2");
    EXPECT_EQ(grid(w, "dbgGroups")->model()->rowCount(), 2);
    choose(w, "rgGroupActiveItem0");
    EXPECT_EQ(grid(w, "dbgGroups")->model()->rowCount(), 1) << "Крупные is active";
    whenModal([&](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), "Группы клиентов");
        auto* view = picker->findChild<QTableView*>();
        EXPECT_EQ(view->model()->rowCount(), 1) << "only Сетевые is not held";
        picture(picker, "rebateplans-group-picker.png");
        pick(picker, {"Сетевые"});
    });
    trigger(w, "acInsGroupClnt");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_GROUP WHERE ID_DTARIF = 901 AND ID_GROUP = 2"), 1);
}

}  // namespace
