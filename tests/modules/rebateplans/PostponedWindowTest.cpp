// The postponed top-ups window as a person drives it, on the top-ups fixture
// (schema/seed/RebateplansFixture.md, "Postponed top-ups"), on both servers, as OPERATOR: the
// forming row under the window's right, the history of the marked clients, forming followed by
// the history of what was formed, and the names the reports are saved under.
#include "TariffsTestSupport.h"

#include "GroupMarkerStandIn.h"

#include "PostponedTopUps.h"
#include "TfmPostponedAdd.h"

#include "framework/QueryDataSet.h"
#include "framework/ReportWindow.h"

#include "widgets/TScrollDateTime.h"

#include "schema/seed/ClientbookFixture.h"
#include "schema/seed/DemoPeriod.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

#include <set>

namespace {

using namespace rebateplanstest;

constexpr const char* kPostponedService = "CD64D8D2-2668-4164-9D2F-ABAC378DE528";

// The file name of one report by the settings and the client that names it; the client's
// contract or name never leaves the report folder nor hides in a dot name.
TEST(PostponedFileName, TheClientPartIsOneSafeNameAndAnEmptyOneKeepsItsUnderscore) {
    const core::DateTime end = core::DateTime::fromDate(2023, 12, 31);
    const struct {
        bool byContract, folder, withDate, prefixed;
        const char* name;
        const char* contract;
        const char* expected;
    } cases[] = {
        {true, false, true, true, "Пополнения", "Д/2023/01",
         "/r/2023-12-31_Д_2023_01_ОП клиентов.xlsx"},
        {true, false, true, true, "Без средств", "", "/r/2023-12-31__ОП клиентов.xlsx"},
        {true, false, true, true, "В долгу", "../..", "/r/2023-12-31___ОП клиентов.xlsx"},
        {true, true, true, true, "../..", "..", "/r/_/2023-12-31___ОП клиентов.xlsx"},
        {false, true, false, true, "A\nB/..", "x", "/r/A_B_/A_B__ОП клиентов.xlsx"},
        {true, false, true, false, "Пополнения", "Д/2023/01", "/r/2023-12-31__ОП клиентов.xlsx"},
        {true, false, false, true, "Пробел", " ", "/r/ОП клиентов.xlsx"},
    };
    for (const auto& c : cases) {
        rebateplans::PostponedFileName parts;
        parts.base = "/r/ОП клиентов.xlsx";
        parts.byContract = c.byContract;
        parts.folderPerClient = c.folder;
        parts.withDate = c.withDate;
        parts.date = end;
        parts.named = c.prefixed;
        parts.prefixed = c.prefixed;
        parts.name = c.name;
        parts.contract = c.contract;
        EXPECT_EQ(rebateplans::postponedFileName(parts), c.expected) << c.name << " " << c.contract;
    }
}

class PostponedWindow : public TariffsWindow {
protected:
    void SetUp() override {
        TariffsWindow::SetUp();
        schema::seedRebateplansTopUps(session_);
        session_.commit();
    }
    framework::ReportWindow* openWindow(const std::string& mode = "11") {
        framework::ReportWindow* w = openReports("Rebateplans.so", kPostponedService, mode);
        EXPECT_TRUE(w && w->objectName() == "fmPostponed_Add");
        return w;
    }
    static std::vector<std::string> enabledReports(framework::ReportWindow* w) {
        std::vector<std::string> names;
        QListWidget* list = w->RepItemBox();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->flags() & Qt::ItemIsEnabled)
                names.push_back(list->item(i)->text().toStdString());
        return names;
    }
    // Marks the clients of these ids on the clients page.
    void markClients(framework::ReportWindow* w, std::initializer_list<std::int64_t> ids) {
        QTableView* clients = w->grid();
        const data::DataSet& ds = dataSetOf(clients);
        for (std::int64_t id : ids)
            for (int r = 0; r < ds.recordCount(); ++r)
                if (ds.valueAt(r, ds.fieldByName("ID").index()).toInt64() == id) mark(clients, {r});
    }
};

TEST_F(PostponedWindow, FormingIsListedForEveryoneButChosenOnlyWithTheRight) {
    using Strings = std::vector<std::string>;
    framework::ReportWindow* w = openWindow("10");
    ASSERT_TRUE(w);
    EXPECT_EQ(enabledReports(w), Strings{"ОП клиентов"});
    EXPECT_EQ(w->RepItemBox()->count(), 2);
    close(w);
    w = openWindow("11");
    ASSERT_TRUE(w);
    picture(w, "rebateplans-postponed.png");
    EXPECT_EQ(enabledReports(w), (Strings{"ОП клиентов", "Формирование ОП"}));
    for (int i = 0; i < w->RepItemBox()->count(); ++i) {
        const QListWidgetItem* entry = w->RepItemBox()->item(i);
        const bool forming = entry->text() == "Формирование ОП";
        EXPECT_EQ(entry->font().bold(), forming) << entry->text().toStdString();
        EXPECT_EQ(entry->foreground().color() == QColor(Qt::red), forming);
    }
}

// The history lists the marked clients' top-ups; forming the marked cards and asking for the
// report shows the history of what that run formed.
TEST_F(PostponedWindow, TheHistoryAndTheFormingRunReportTheMarkedClients) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markClients(w, {9101});
    auto* period = w->findChild<widgets::TScrollDateTime*>("ScrollDateTime");
    ASSERT_TRUE(period);
    // The fixture's top-ups were made on 10.01.2024.
    period->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    period->setEndDate(core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59));
    const std::string history = runFromReportPage(w, "ОП клиентов");
    ASSERT_FALSE(history.empty());
    picture(w, "rebateplans-postponed-history.png");

    // Forming reads what is due for the discounts of December 2023.
    period->setBeginDate(core::DateTime::fromDate(2023, 12, 1));
    period->setEndDate(core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59));

    w->findChild<QCheckBox*>("CB_ViewOP")->setChecked(true);
    w->findChild<QDateEdit*>("DTSel1")->setDate(QDate(2024, 1, 20));
    w->findChild<QDateEdit*>("DTSel2")->setDate(QDate(2024, 1, 25));
    whenModal([](QWidget* d) {
        auto& cards = static_cast<rebateplans::TfmSelectCardsClient&>(*d);
        cards.actSelectAll()->trigger();
        cards.formTopUps();
        if (cards.isVisible()) cards.CancelBtn()->click();
    });
    const std::string formed = runFromReportPage(w, "Формирование ОП");
    EXPECT_FALSE(formed.empty());
    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM POSTPONED_OP O JOIN CARD K ON K.ID = O.ID_KARTY "
                          "WHERE K.GRAFNUM = 7910000012 AND O.AMOUNT = 70")
                  .toInt64(),
              1);
}

// On the group page a marked group brings every one of its members, whatever their own marks;
// the clients outside it stay out.
TEST_F(PostponedWindow, AMarkedGroupBringsEveryMemberToTheForming) {
    session_.execute(
        "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (1, 9102, 1)");
    session_.execute(
        "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (1, 9103, 1)");
    session_.commit();
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
    QTableView* groups = grid(w, "DBGrid_Group");
    const data::DataSet& ds = dataSetOf(groups);
    int row = -1;
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldByName("ID").index()).toInt64() == 1) row = r;
    ASSERT_GE(row, 0);
    mark(groups, {row});
    picture(w, "rebateplans-postponed-groups.png");
    auto* period = w->findChild<widgets::TScrollDateTime*>("ScrollDateTime");
    period->setBeginDate(core::DateTime::fromDate(2023, 12, 1));
    period->setEndDate(core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59));
    for (int i = 0; i < w->RepItemBox()->count(); ++i)
        w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Формирование ОП");
    std::set<std::int64_t> listed;
    whenModal([&listed](QWidget* d) {
        const data::DataSet& cards = dataSetOf(d->findChild<QTableView*>("DBGrid1"));
        for (int r = 0; r < cards.recordCount(); ++r)
            listed.insert(cards.valueAt(r, cards.fieldByName("GRAF_NUM").index()).toInt64());
        static_cast<rebateplans::TfmSelectCardsClient*>(d)->CancelBtn()->click();
    });
    w->findChild<QAction*>("actRunReports")->trigger();
    EXPECT_TRUE(listed.count(7910000021) && listed.count(7910000031));
    EXPECT_FALSE(listed.count(7910000011)) << "9101 is no member";
}

// The firm types narrow the firms and are ticked again as they were left when the window opens
// next time; the private persons have none.
TEST_F(PostponedWindow, TheFirmTypesNarrowTheFirmsAndAreKeptToTheNextOpening) {
    const auto firms = [this](const char* types) {
        return int(windowSession()
                       .scalar("SELECT COUNT(*) FROM V_BGLCLIENT WHERE WHO = 1 AND IN_WORK = 1 "
                               "AND CLIENTTYPE IN (" +
                               std::string(types) + ")")
                       .toInt64());
    };
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    auto box = [&w](int t) { return w->findChild<QCheckBox*>(QString("chkCT%1").arg(t)); };
    ASSERT_TRUE(box(0) && box(1) && box(2));
    EXPECT_EQ(w->grid()->model()->rowCount(), firms("0")) << "the clients only at first";
    box(0)->click();
    box(1)->click();
    ASSERT_GT(firms("1"), 0);
    EXPECT_EQ(w->grid()->model()->rowCount(), firms("1"));
    close(w);
    w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(box(0)->isChecked());
    EXPECT_TRUE(box(1)->isChecked());
    EXPECT_FALSE(box(2)->isChecked());
    EXPECT_EQ(w->grid()->model()->rowCount(), firms("1")) << "and filter the list";
    box(1)->click();
    EXPECT_EQ(w->grid()->model()->rowCount(), 0) << "no type ticked, no firm";
    w->findChild<QRadioButton*>("WHOBoxItem1")->click();
    EXPECT_FALSE(w->findChild<QWidget*>("gbFirmType")->isVisible());
    EXPECT_GT(w->grid()->model()->rowCount(), 0) << "the persons stay listed";
}

// "Выделить по группе клиентов" marks the clients of the groups picked, of the kind the list
// shows; on the groups page it is off.
TEST_F(PostponedWindow, TheGroupButtonMarksTheClientsOfTheGroupsPicked) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    GroupMarkerStandIn marker({9102});
    click(w, "UnmarkAllBtn");
    click(w, "actSelectClientFromGroup");
    EXPECT_EQ(GroupMarkerStandIn::marked(*w->OraQuery1()), std::vector<std::int64_t>{9102});
    w->findChild<QRadioButton*>("WHOBoxItem1")->click();
    click(w, "actSelectClientFromGroup");
    EXPECT_EQ(marker.kinds, (std::vector<int>{1, 0}));
    w->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
    EXPECT_FALSE(w->findChild<QPushButton*>("actSelectClientFromGroup")->isEnabled());
}

// An inverted realisation period forms nothing and makes no report.
TEST_F(PostponedWindow, AnInvertedRealisationPeriodIsRefused) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markClients(w, {9101});
    w->findChild<QDateEdit*>("DTSel1")->setDate(QDate(2024, 1, 25));
    w->findChild<QDateEdit*>("DTSel2")->setDate(QDate(2024, 1, 20));
    for (int i = 0; i < w->RepItemBox()->count(); ++i)
        w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Формирование ОП");
    w->findChild<QAction*>("actRunReports")->trigger();
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_EQ(messages().messages.back().text, "Начало не может быть позже окончания");
}

}  // namespace

namespace {

// The demo's postponed operations (firms 901 and 905, moved into the reports' default period,
// the month before the one the demo is made in) show in the history of that month: the top-ups
// made within it, whatever their state, and neither the write-off nor the top-up made the month
// before.
TEST_F(PostponedWindow, TheDemosTopUpsOfTheDefaultPeriodShowForItsMarkedFirms) {
    schema::seedClientbookFixture(session_);
    session_.commit();
    const core::DateTime today = core::DateTime::today();
    schema::moveDemoToToday(session_, today);
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markClients(w, {901, 905});
    const core::DateTime first = schema::demoReportMonth(today);
    auto* period = w->findChild<widgets::TScrollDateTime*>("ScrollDateTime");
    period->setBeginDate(first);
    period->setEndDate(core::DateTime(first.addMonths(1).serial() - 1.0 / 86400));
    const std::string book = runFromReportPage(w, "ОП клиентов");
    ASSERT_FALSE(book.empty());
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = wb.sheet(0);
    // One line per operation: its state and quantity; the clients and cards above them.
    std::vector<std::string> lines;
    for (int r = 1; r <= ws.lastRow(); ++r) {
        if (ws.displayText(r, 8) == "ОП")
            lines.push_back(ws.displayText(r, 3) + "|" + ws.displayText(r, 9));
        else if (ws.displayText(r, 1).rfind("[9", 0) == 0)
            lines.push_back(ws.displayText(r, 1));
    }
    const std::vector<std::string> expected = {
        "[901] Альфа",         "Сформирована|80.00", "[905] Дельта", "Реализована (частично)|20.00",
        "Сформирована|200.00", "Возвращена|50.00"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
