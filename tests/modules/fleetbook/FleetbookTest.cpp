// The vehicle-tag reports window driven as a person drives it: the tag groups kept by a plain
// login (each action committed on its own), the subjects of a run on the groups' page (each tag
// once), and the four turnover reports checked cell by cell, with their sort orders' sheets and
// groups and the services' totals inserted.
#include "HolderTestSupport.h"

#include "db/Package.h"
#include "db/StoredProc.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using namespace holdertest;

constexpr const char* kService = "0CA9BDAE-9ED6-43F8-9169-27BA222C9F3C";

// Every case works as the plain login OPERATOR. The seed's tags, in the list's order:
// 100001 (КамАЗ 5490 А001АА77, group 1 "Грузовые"), 100002 (ГАЗель, group 2 "Лёгкие"), 100003
// (МАЗ 6430 С003СС77, both groups), 100004 (Лада, no group). The fixture's transactions, in June
// 2023 (the seed's own are in 2024), at АЗС №1 (Трасса М1, км 10) and АЗС №2 (Трасса М2, км 20):
//
//   trn    tag     date              point    service    qty  price  sum   discount  paid  fixed
//   96001  100001  05.06.2023 10:00  АЗС №1   2 АИ-92     40     50  2000        60  1940
//   96002  100001  06.06.2023 11:00  АЗС №2   2 АИ-92     20     50  1000        30   970
//   96003  100001  07.06.2023 12:00  АЗС №1   1 Деньги   500      1   500         0   500
//   96004  100003  10.06.2023 09:30  АЗС №2   3 АИ-95     10     60   600         0   600  yes
//   96005  100001  01.07.2023 09:00  АЗС №1   2 АИ-92     10     50   500         0   500
//
// The period is June 2023 (96005 is outside it).
class Fleetbook : public HolderTest {
protected:
    void SetUp() override {
        HolderTest::SetUp();
        const Trn trns[] = {{96001, 1, "2023-06-05 10:00:00.000", 1, 2, 1, 40, 50, 60},
                            {96002, 1, "2023-06-06 11:00:00.000", 2, 2, 1, 20, 50, 30},
                            {96003, 1, "2023-06-07 12:00:00.000", 1, 1, 11, 500, 1},
                            {96004, 3, "2023-06-10 09:30:00.000", 2, 3, 1, 10, 60, 0, 1},
                            {96005, 1, "2023-07-01 09:00:00.000", 1, 2, 1, 10, 50}};
        addTransactions(trns, "INSERT INTO TRN_RFID (ID_TRN, ID_TAG) VALUES (:T, :H)");
        setNumberDigits();
        commitAndSignIn();
    }

    Window* openFleetbook(const std::string& mode = {}) {
        return openWindow("Fleetbook.so", kService, mode, core::DateTime::fromDate(2023, 6, 1),
                          core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
    }
    static void choose(Window* w, const char* radioGroup, int item) {
        w->findChild<QGroupBox*>(radioGroup)->findChildren<QRadioButton*>().at(item)->click();
    }
    static void tick(Window* w, const char* box) {
        w->findChild<QCheckBox*>(box)->setChecked(true);
    }
    static double columnWidth(const std::string& book, const char* sheet, int column) {
        sheet::Workbook wb = sheet::Workbook::open(book);
        return wb.findSheet(sheet)->columnWidth(column);
    }
    // What another session sees: the tag groups "name|description|tags".
    Strings storedGroups() {
        return HolderTest::storedGroups(
            "SELECT GROUP_ID, GROUP_NAME, GROUP_DESC FROM V_ZOLV_RFID_GROUP ORDER BY GROUP_ID",
            "SELECT RFID_NUM FROM V_ZOLV_RFID_GROUP_ITEM WHERE GROUP_ID = :G ORDER BY RFID_NUM");
    }
};

// The turnover by service of the marked tags, a block per tag; money (service 1) shows its
// quantity as money; the services' totals of all tags follow the totals (inserted as the engine
// inserts a table of services: the base service's quantity as an amount, the others' as money);
// the flag column ends empty.
TEST_F(Fleetbook, TheTurnoverByServiceOfTheMarkedTagsWithTheServicesTotals) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    picture(w, "fleetbook-tags.png");
    mark(w->grid(), {0, 2});  // 100001, 100003
    tick(w, "chbTotalSRV");
    const std::string book = runFromReportPage(w, "Оборот по услугам");
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    picture(w, "fleetbook-reports.png");
    expectCells(book, "VehicleService",
                {{"B1", "Оборот по услугам (Метка RFID)"},
                 {"C8", "100001 КамАЗ 5490 А001АА77"},
                 {"B9", "1"},
                 {"C9", "Деньги"},
                 {"E9", "500.00"},
                 {"F9", "500.00"},
                 {"G9", "0.00"},
                 {"H9", "500.00"},
                 {"B10", "2"},
                 {"C10", "АИ-92"},
                 {"E10", "60.000"},
                 {"F10", "3 000.00"},
                 {"G10", "90.00"},
                 {"H10", "2 910.00"},
                 {"B11", "Итого по метке:"},
                 {"F11", "3 500.00"},
                 {"G11", "90.00"},
                 {"H11", "3 410.00"},
                 {"C12", "100003 МАЗ 6430 С003СС77"},
                 {"C13", "АИ-95"},
                 {"E13", "10.000"},
                 {"H13", "600.00"},
                 {"H14", "600.00"},
                 {"B15", "Итого:"},
                 {"F15", "4 100.00"},
                 {"G15", "90.00"},
                 {"H15", "4 010.00"},
                 {"B17", "Итого по услугам:"},
                 {"D19", "Деньги"},
                 {"E19", "500.000"},
                 {"H19", "500.00"},
                 {"D20", "АИ-92"},
                 {"E20", "60.00"},
                 {"F20", "3 000.00"},
                 {"G20", "90.00"},
                 {"H20", "2 910.00"},
                 {"D21", "АИ-95"},
                 {"E21", "10.00"},
                 {"H21", "600.00"},
                 {"I9", ""},
                 {"I10", ""},
                 {"I15", ""}});
}

// Without the services' totals the block of them is taken out: the legend follows the totals.
TEST_F(Fleetbook, WithoutTheServicesTotalsTheirBlockIsTakenOut) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    mark(w->grid(), {0});
    const std::string book = runFromReportPage(w, "Оборот по услугам");
    expectCells(book, "VehicleService",
                {{"B12", "Итого:"}, {"H12", "3 410.00"}, {"B14", ""}, {"D16", ""}});
    for (int row = 13; row <= 20; ++row)
        EXPECT_NE(cell(book, "VehicleService", "B" + std::to_string(row)), "Итого по услугам:");
}

// The turnover by service and price: a line per price before the discount, the average price
// paid beside it, currency and cost formats by column.
TEST_F(Fleetbook, TheTurnoverByPriceOfATag) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    mark(w->grid(), {0});
    const std::string book = runFromReportPage(w, "Оборот по ценам");
    expectCells(book, "VehiclePrice",
                {{"B1", "Оборот по ценам (Метка RFID)"},
                 {"C8", "100001 КамАЗ 5490 А001АА77"},
                 {"B9", "Деньги"},
                 {"E9", "500.00"},
                 {"F9", "1.0000"},
                 {"G9", "500.00"},
                 {"B10", "АИ-92"},
                 {"E10", "60.000"},
                 {"F10", "50.0000"},
                 {"G10", "3 000.00"},
                 {"H10", "48.5000"},
                 {"I10", "90.00"},
                 {"J10", "2 910.00"},
                 {"G11", "3 500.00"},
                 {"J11", "3 410.00"},
                 {"J12", "3 410.00"},
                 {"K9", ""},
                 {"K10", ""}});
}

// The turnover by point of sale: each sort order has its sheet, and the inner group is the
// point of sale or the service as sorted.
TEST_F(Fleetbook, TheTurnoverByPointOfSaleGroupsAsSorted) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    mark(w->grid(), {0});
    const std::string byPos = runFromReportPage(w, "Оборот по ТО");
    expectCells(byPos, "VehiclePos_Pos",
                {{"B1", "Оборот по ТО (Метка RFID)"},
                 {"C8", "100001 КамАЗ 5490 А001АА77"},
                 {"C9", "АЗС №1"},
                 {"C10", "Деньги"},
                 {"E10", "500.00"},
                 {"C11", "АИ-92"},
                 {"E11", "40.000"},
                 {"H11", "1 940.00"},
                 {"C12", "АЗС №1"},
                 {"H12", "2 440.00"},
                 {"C13", "АЗС №2"},
                 {"C14", "АИ-92"},
                 {"H14", "970.00"},
                 {"H15", "970.00"},
                 {"H16", "3 410.00"},
                 {"H17", "3 410.00"}});
    choose(w, "RadioGroup1", 1);
    const std::string byService = runFromReportPage(w, "Оборот по ТО");
    expectCells(byService, "VehiclePos_Service",
                {{"C9", "Деньги"},
                 {"C10", "АЗС №1"},
                 {"H10", "500.00"},
                 {"C12", "АИ-92"},
                 {"C13", "АЗС №1"},
                 {"H13", "1 940.00"},
                 {"C14", "АЗС №2"},
                 {"H14", "970.00"},
                 {"H15", "2 910.00"},
                 {"H16", "3 410.00"}});
}

// Each transaction: sorted by moment there is no inner group and the group's cell of the tag's
// line is emptied; fixed-price transactions separated form a service of their own; the
// address column shows only when asked for.
TEST_F(Fleetbook, TheTransactionsOfTheTagsSortedAsChosen) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    mark(w->grid(), {0, 2});
    EXPECT_FALSE(w->findChild<QCheckBox*>("chkGroupingGroupCard4")->isEnabled())
        << "the split by groups belongs to the groups' page";
    choose(w, "RadioGroup2", 2);
    tick(w, "chkAllocateFixPrice4");
    const std::string byDate = runFromReportPage(w, "Оборот по обслуживанию");
    expectCells(byDate, "VehicleTrn_DT",
                {{"B1", "Оборот по обслуживанию (Метка RFID)"},
                 {"C8", "100001 КамАЗ 5490 А001АА77"},
                 {"F8", ""},
                 {"B9", "05.06.2023"},
                 {"C9", "[1] АЗС №1"},
                 {"D9", "АИ-92"},
                 {"I9", "40.000"},
                 {"J9", "50.0000"},
                 {"N9", "1 940.00"},
                 {"B10", "06.06.2023"},
                 {"B11", "07.06.2023"},
                 {"D11", "Деньги"},
                 {"I11", "500.00"},
                 {"N12", "3 410.00"},
                 {"C13", "100003 МАЗ 6430 С003СС77"},
                 {"D14", "АИ-95 (ФЦ)"},
                 {"N15", "600.00"},
                 {"N16", "4 010.00"},
                 {"O9", ""}});
    EXPECT_EQ(columnWidth(byDate, "VehicleTrn_DT", 5), 0) << "no address asked for";
    choose(w, "RadioGroup2", 0);
    tick(w, "chkisPOS_adress");
    const std::string byPos = runFromReportPage(w, "Оборот по обслуживанию");
    expectCells(byPos, "VehicleTrn_Pos",
                {{"C8", "100001 КамАЗ 5490 А001АА77"},
                 {"B9", "[1] АЗС №1"},
                 {"B10", "05.06.2023"},
                 {"F10", "Трасса М1, км 10"},
                 {"B11", "07.06.2023"},
                 {"N12", "2 440.00"},
                 {"B13", "[2] АЗС №2"},
                 {"F14", "Трасса М2, км 20"},
                 {"N15", "970.00"},
                 {"N16", "3 410.00"}});
    EXPECT_GT(columnWidth(byPos, "VehicleTrn_Pos", 6), 0);
}

// On the groups' page the run takes every tag of the marked groups, each once under the first
// group that brings it, split by groups when asked.
TEST_F(Fleetbook, TheGroupsPageReportsEachTagOnceUnderItsFirstGroup) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(3);
    picture(w, "fleetbook-groups.png");
    mark(w->findChild<QTableView*>("GroupGrid"), {0, 1});  // Грузовые (1, 3), Лёгкие (2, 3)
    ASSERT_TRUE(w->findChild<QCheckBox*>("chkGroupingGroupCard4")->isEnabled());
    tick(w, "chkGroupingGroupCard4");
    choose(w, "RadioGroup2", 2);
    const std::string book = runFromReportPage(w, "Оборот по обслуживанию");
    expectCells(book, "VehicleTrn_DT",
                {{"C8", "Грузовые"},
                 {"C9", "100001 КамАЗ 5490 А001АА77"},
                 {"F9", "Грузовые"},
                 {"N13", "3 410.00"},
                 {"C14", "100003 МАЗ 6430 С003СС77"},
                 {"D15", "АИ-95"},
                 {"N16", "600.00"},
                 {"N17", "4 010.00"},
                 {"N18", "4 010.00"},
                 {"C19", ""}});
}

// A plain login keeps the groups; each action is committed when it ends, removals too, so a
// rollback of the shared session afterwards (another window's Cancel) undoes none of it.
TEST_F(Fleetbook, EachGroupActionOfAPlainLoginIsCommittedOnItsOwn) {
    Window* w = openFleetbook("111111");
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(3);
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("edName")->setText("  Автобусы ");
        dialog->findChild<QPlainTextEdit*>("mDesc")->setPlainText("Городские");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups(), (Strings{"Грузовые|Тягачи и самосвалы|100001,100003",
                                       "Лёгкие||100002,100003", "Автобусы|Городские|"}));
    whenModal([&](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), "TFormSelectRFID");
        mark(picker->findChild<QTableView*>(), {1, 3});  // 100002, 100004
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddMembersBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Автобусы|Городские|100002,100004");
    messages().answers.push_back(true);
    click(w, "RemoveMemberBtn");
    windowSession().rollback();
    EXPECT_EQ(messages().questions.back().text, "Удалить метку 100002 из группы \"Автобусы\"?");
    EXPECT_EQ(storedGroups().back(), "Автобусы|Городские|100004");
    messages().answers.push_back(true);
    click(w, "RemoveAllBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Автобусы|Городские|");
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edName")->text(), "Автобусы");
        dialog->findChild<QPlainTextEdit*>("mDesc")->setPlainText("");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "ChangeGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Автобусы||");
    messages().answers.push_back(true);
    click(w, "DeleteGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().size(), 2u);
}

// The tag groups' routines refuse what they cannot keep, and a refused call changes nothing;
// the cursors refuse an unknown sort order.
TEST_F(Fleetbook, TheTagRoutinesRefuseWhatTheyCannotKeep) {
    ASSERT_TRUE(openFleetbook("111111")) << "the login holds the service's rights";
    db::Session& s = windowSession();
    db::Package groups(&s, nullptr, "opZOLV_RFID_REP", "TESSARON5.ZOLV_RFID_REP");
    const Strings before = storedGroups();
    const std::pair<const char*, std::vector<core::Variant>> refused[] = {
        {"INS_RFID_GROUP", {"   ", "пустое имя"}},
        {"INS_RFID_GROUP", {std::string(41, 'x'), ""}},
        {"INS_RFID_GROUP", {"Длинное описание", std::string(101, 'x')}},
        {"UPD_RFID_GROUP", {99, "Нет такой", ""}},
        {"ADD_IN_RFID_GROUP", {1, "999999"}},
        {"ADD_IN_RFID_GROUP", {99, "100001"}},
        {"DEL_RFID_GROUP", {99}}};
    for (const auto& [routine, args] : refused) {
        EXPECT_ANY_THROW(groups.execProc(routine, args)) << routine;
        if (s.inTransaction()) s.rollback();
    }
    EXPECT_EQ(storedGroups(), before);
    // The same calls well made are kept.
    const core::Variant id = groups.execFunc("INS_RFID_GROUP", {" Новая ", std::string(100, 'x')});
    groups.execProc("ADD_IN_RFID_GROUP", {id, "100004"});
    s.commit();
    EXPECT_EQ(storedGroups().back(), "Новая|" + std::string(100, 'x') + "|100004");
    db::StoredProc pos(&s, nullptr, "ospPos");
    pos.setProcName("TESSARON5.ZOLV_RFID_REP.GET_RFID_POS_BALANCE");
    pos.prepare();
    pos.param("P_RFID_NUM").value = core::Variant(100001.0);
    pos.param("P_DATE_OF_START").value = core::Variant(core::DateTime::fromDate(2023, 6, 1));
    pos.param("P_DATE_OF_END").value = core::Variant(core::DateTime::fromDate(2023, 6, 30));
    pos.param("P_SORT").value = core::Variant(std::string("DATE"));
    EXPECT_ANY_THROW(pos.execute()) << "the turnover by point of sale has no order by date";
}

// The clients' and the cards' pages report the tags of the current client or card.
TEST_F(Fleetbook, TheClientsAndCardsPagesShowTheirTags) {
    Window* w = openFleetbook();
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(1);
    picture(w, "fleetbook-clients.png");
    QTableView* clientTags = w->findChild<QTableView*>("DBGrid_V_CARD");
    ASSERT_TRUE(clientTags);
    EXPECT_EQ(clientTags->model()->rowCount(), 2) << "client 1 carries 100001 and 100002";
    tabs(w)->setCurrentIndex(2);
    QTableView* cardTags = w->findChild<QTableView*>("DBGrid_oqRFIDTagsForCards");
    ASSERT_TRUE(cardTags);
    EXPECT_EQ(gridText(cardTags, 0, "Номер RFID метки"), "100001");
}

}  // namespace
