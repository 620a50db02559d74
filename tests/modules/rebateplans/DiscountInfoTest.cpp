// The discount information window as a person drives it, on the clients and groups of the
// module's fixture, on both servers, as a login holding only the service: the local filters of
// both pages, and the period dialog that "Просмотр" opens for the current client.
#include "TariffsTestSupport.h"

#include "DiscountInfo.h"

#include "widgets/TScrollDateTime.h"

#include "settings/LocalSettings.h"

#include "core/DateTime.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <optional>

namespace {

using namespace rebateplanstest;

class DiscountInfo : public TariffsWindow {
protected:
    rebateplans::TfmDiscontInfo* openInfo() {
        framework::TMainBaseForm* w = open("Rebateplans.so", "Информация по скидкам", "");
        EXPECT_TRUE(w && w->objectName() == "TfmDiscontInfo");
        if (!w) return nullptr;
        auto* info = static_cast<rebateplans::TfmDiscontInfo*>(w);
        info->setShowResults([this](const rebateplans::DiscountInfoQuery& q) { shown_ = q; });
        return info;
    }
    static void choose(QWidget* w, const std::string& item) {
        auto* b = w->findChild<QRadioButton*>(QString::fromStdString(item));
        ASSERT_TRUE(b) << item;
        b->click();
    }
    static void tick(QWidget* w, const std::array<bool, 3>& on) {
        for (int t = 0; t < 3; ++t) {
            auto* b = w->findChild<QCheckBox*>(QString("cbClientType%1").arg(t));
            ASSERT_TRUE(b);
            if (b->isChecked() != on[std::size_t(t)]) b->click();
        }
    }
    // The rows the login sees in a view under a condition.
    int rows(const std::string& from, const std::string& where) {
        return int(
            windowSession().scalar("SELECT COUNT(*) FROM " + from + " WHERE " + where).toInt64());
    }
    std::optional<rebateplans::DiscountInfoQuery> shown_;
};

// Each filter narrows the list with the others; the firm types count for firms and, with the
// private persons' type 3 added, for every kind; no type ticked leaves no firm.
TEST_F(DiscountInfo, TheFiltersNarrowTheClientsTogether) {
    auto* w = openInfo();
    ASSERT_TRUE(w);
    QTableView* clients = grid(w, "dbgClient");
    const struct {
        int who, state;
        std::array<bool, 3> types;
        const char* where;
        bool typesShown;
    } cases[] = {
        {0, 0, {true, false, false}, "WHO = 1 AND IN_WORK = 1 AND CLIENTTYPE = 0", true},
        {0, 2, {true, true, true}, "WHO = 1 AND CLIENTTYPE IN (0, 1, 2)", true},
        {0, 2, {false, false, false}, "1 = 0", true},
        {1, 0, {false, false, false}, "WHO = 0 AND IN_WORK = 1", false},
        {2, 2, {false, true, false}, "CLIENTTYPE IN (1, 3)", true},
        {2, 1, {false, false, false}, "IN_WORK = 0 AND CLIENTTYPE = 3", true},
    };
    for (const auto& c : cases) {
        choose(w, "rgWhoItem" + std::to_string(c.who));
        choose(w, "rgWorkStateItem" + std::to_string(c.state));
        tick(w, c.types);
        EXPECT_EQ(clients->model()->rowCount(), rows("V_BGLCLIENT", c.where)) << c.where;
        EXPECT_EQ(w->findChild<QWidget*>("gbFirmType")->isVisible(), c.typesShown) << c.where;
    }
    EXPECT_GT(rows("V_BGLCLIENT", "WHO = 1 AND CLIENTTYPE IN (0, 1, 2)"), 0);
    // "Просмотр" needs a client to show.
    choose(w, "rgWhoItem0");
    tick(w, {false, false, false});
    EXPECT_FALSE(enabled(w, "acDisInfo"));
    tick(w, {true, true, true});
    EXPECT_TRUE(enabled(w, "acDisInfo"));
    picture(w, "rebateplans-discount-info.png");
}

// The firm types ticked are there again when the window opens next time.
TEST_F(DiscountInfo, TheFirmTypesAreKeptFromOneRunToTheNext) {
    auto* w = openInfo();
    ASSERT_TRUE(w);
    tick(w, {false, true, true});
    close(w);
    w = openInfo();
    ASSERT_TRUE(w);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(w->findChild<QCheckBox*>(QString("cbClientType%1").arg(t))->isChecked(), t > 0)
            << t;
    EXPECT_EQ(grid(w, "dbgClient")->model()->rowCount(),
              rows("V_BGLCLIENT", "WHO = 1 AND IN_WORK = 1 AND CLIENTTYPE IN (1, 2)"))
        << "and filter the list";
}

// The groups of the kind chosen, the members of the current one under the state and firm types.
TEST_F(DiscountInfo, TheGroupsPageShowsTheMembersOfTheCurrentGroup) {
    auto* w = openInfo();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("pcClients")->setCurrentIndex(1);
    choose(w, "rgWorkStateItem2");
    tick(w, {true, true, true});
    QTableView* groups = grid(w, "dbgClientGroup");
    QTableView* members = grid(w, "dbgClientItem");
    EXPECT_EQ(groups->model()->rowCount(), rows("V_GROUP", "WHO = 1"));
    ASSERT_GT(groups->model()->rowCount(), 0);
    for (int row = 0; row < groups->model()->rowCount(); ++row) {
        selectRow(groups, row);
        const data::DataSet& g = dataSetOf(groups);
        const std::string group = std::to_string(g.fieldByName("ID").asInteger());
        EXPECT_EQ(members->model()->rowCount(),
                  rows("V_GRPCLIENT", "ID_GROUP = " + group + " AND WHO = 1"))
            << "group " << group;
    }
    choose(w, "rgWhoItem1");
    EXPECT_EQ(groups->model()->rowCount(), rows("V_GROUP", "WHO = 0"));
    picture(w, "rebateplans-discount-info-groups.png");
}

// The dialog names the client, keeps its period however it closes, and hands the client, the
// period and the grouping to the results; an inverted period is refused and shows nothing.
TEST_F(DiscountInfo, ThePeriodDialogHandsTheClientAndPeriodOn) {
    // The workstation keeps the day's period.
    struct CurrentDay {
        CurrentDay() { settings::LocalSettings::forCurrentProgram().SetCurrDay(true); }
        ~CurrentDay() { settings::LocalSettings::forCurrentProgram().SetCurrDay(false); }
    } currentDay;
    auto* w = openInfo();
    ASSERT_TRUE(w);
    choose(w, "rgWhoItem2");
    choose(w, "rgWorkStateItem2");
    tick(w, {true, true, true});
    QTableView* clients = grid(w, "dbgClient");
    ASSERT_GT(clients->model()->rowCount(), 1);
    selectRow(clients, 1);
    const data::DataSet& row = dataSetOf(clients);
    const std::int64_t id = row.fieldByName("ID").asInteger();
    const int who = int(row.fieldByName("WHO").asInteger());
    const std::string caption = row.fieldByName("Client_Full_Name").asString();
    EXPECT_EQ(caption, "[" + std::to_string(id) + "] " + row.fieldByName("NAME").asString());
    const core::DateTime begin = core::DateTime::fromDate(2023, 11, 1),
                         end = core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59);
    auto period = [](QWidget* d) { return d->findChild<widgets::TScrollDateTime*>("sdtDates"); };

    whenModal([&](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("laClient")->text().toStdString(), caption);
        period(d)->setBeginDate(begin);
        period(d)->setEndDate(end);
        static_cast<framework::TDlgBaseForm*>(d)->CancelBtn()->click();
    });
    trigger(w, "acDisInfo");
    EXPECT_FALSE(shown_) << "Cancel shows nothing";

    whenModal([&](QWidget* d) {
        EXPECT_EQ(period(d)->BeginDate(), begin) << "the period kept on Cancel";
        EXPECT_EQ(period(d)->EndDate(), end);
        choose(d, "rgViewTypeItem1");
        picture(d, "rebateplans-discount-info-period.png");
        static_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    });
    // A double click on the client opens it as well.
    const QPoint at = clients->visualRect(clients->model()->index(1, 0)).center();
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(clients->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(shown_);
    EXPECT_FALSE(shown_->byService);
    EXPECT_EQ(shown_->clientId, id);
    EXPECT_EQ(shown_->who, who);
    EXPECT_EQ(shown_->caption, caption);
    EXPECT_EQ(shown_->begin, begin);
    EXPECT_EQ(shown_->end, end);

    shown_.reset();
    whenModal([&](QWidget* d) {
        period(d)->setBeginDate(end);
        period(d)->setEndDate(begin);
        static_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    });
    trigger(w, "acDisInfo");
    EXPECT_FALSE(shown_);
    EXPECT_NE(lastMessage().find("Неверный период"), std::string::npos) << lastMessage();
    whenModal([&](QWidget* d) {
        EXPECT_EQ(period(d)->BeginDate(), end) << "an inverted period is kept too";
        static_cast<framework::TDlgBaseForm*>(d)->CancelBtn()->click();
    });
    trigger(w, "acDisInfo");
}

}  // namespace
