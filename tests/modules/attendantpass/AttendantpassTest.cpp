// The operator-card reports window driven as a person drives it: the operator-card groups kept
// by a plain login (each action committed on its own), and the two reports checked cell by cell,
// the money service's quantities shown as money by the flag column A, which is empty in the end.
#include "HolderTestSupport.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace holdertest;

constexpr const char* kService = "1EB66B61-00E0-4D8D-A29C-11FA18E02966";

// Every case works as the plain login OPERATOR. The fixture beside the seed's operator cards
// 8100000001 (owner АЗС №1, in work) and 8100000002 (owner АЗС №2, blocked): the transactions
// they served, all with the client card 7000000001 of client 1 "Фирма 1" at АЗС №1 (point 1),
// in June 2023 (the seed's own are in 2024):
//
//   trn    card        date              service    operation                    qty  price  sum
//   90001  8100000001  05.06.2023 10:00  2 АИ-92    Продажа по карте (-)          40     50  2000
//   90002  8100000001  06.06.2023 11:00  2 АИ-92    Продажа по карте (-)          20     50  1000
//   90003  8100000001  07.06.2023 12:00  1 Деньги   Пополнение кошелька (+)      500      1   500
//   90004  8100000001  01.07.2023 09:00  2 АИ-92    Продажа по карте (-)          10     50   500
//   90005  8100000002  10.06.2023 09:30  3 АИ-95    Возврат на счёт клиента (+)    5     60   300
//
// The period is June 2023 (90004 is outside it); the operator group "Смена 1" (id 60) holds
// 8100000002.
class Attendantpass : public HolderTest {
protected:
    void SetUp() override {
        HolderTest::SetUp();
        auto cardOf = [&](std::int64_t number) {
            return session_.scalar("SELECT ID FROM CARD WHERE GRAFNUM = :N", {{"N", number}})
                .toInt64();
        };
        const std::int64_t first = cardOf(8100000001LL), second = cardOf(8100000002LL);
        const Trn trns[] = {{90001, first, "2023-06-05 10:00:00.000", 1, 2, 1, 40, 50},
                            {90002, first, "2023-06-06 11:00:00.000", 1, 2, 1, 20, 50},
                            {90003, first, "2023-06-07 12:00:00.000", 1, 1, 11, 500, 1},
                            {90004, first, "2023-07-01 09:00:00.000", 1, 2, 1, 10, 50},
                            {90005, second, "2023-06-10 09:30:00.000", 1, 3, 2, 5, 60}};
        addTransactions(trns, "INSERT INTO TRN_OPERATOR_CARD (ID_TRN, ID_KARTY) VALUES (:T, :H)");
        session_.execute(
            "INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME, DESCRIPTION) VALUES (60, 2, 'Смена 1', "
            "'Первая смена')");
        session_.execute("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (60, :K)",
                         {{"K", second}});
        setNumberDigits();
        commitAndSignIn();
    }

    Window* openAttendantpass(const std::string& mode = {}) {
        return openWindow("Attendantpass.so", kService, mode, core::DateTime::fromDate(2023, 6, 1),
                          core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
    }
    // What another session sees: the operator-card groups "name|description|cards".
    Strings storedGroups() {
        return HolderTest::storedGroups(
            "SELECT ID, NAME, DESCRIPTION FROM CARD_GROUP WHERE HOLDER_KIND = 2 ORDER BY ID",
            "SELECT K.GRAFNUM FROM CARD_GROUP_ITEM I JOIN CARD K ON K.ID = I.ID_KARTY\n"
            " WHERE I.ID_GROUP = :G ORDER BY K.GRAFNUM");
    }
};

// The operations of the marked card in the period, by service: money (service 1) shows its
// quantities with the cost format, fuel with the amount format; column A ends empty.
TEST_F(Attendantpass, TheOperationsOfTheMarkedCardByServiceWithTheMoneyShownAsMoney) {
    Window* w = openAttendantpass();
    ASSERT_TRUE(w);
    picture(w, "attendantpass-cards.png");
    mark(w->grid(), {0});  // 8100000001
    const std::string book = runFromReportPage(w, "Операции по карте на ТО");
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    picture(w, "attendantpass-reports.png");
    // A block per card (row 9), in it one per service (10 and 13) with its totals (12 and 16).
    expectCells(book, "Trn",
                {{"B1", "Операции по карте на ТО"},
                 {"C9", "8100000001"},
                 {"E9", "Держатель:  АЗС №1"},
                 {"C10", "Деньги"},
                 {"B11", "07.06.2023"},
                 {"C11", "7000000001"},
                 {"E11", "Пополнение кошелька"},
                 {"I11", "[1]Фирма 1"},
                 {"K11", "500.00"},
                 {"L11", "500.00"},
                 {"M11", "0.00"},
                 {"N11", "0.00"},
                 {"K12", "500.00"},
                 {"L12", "500.00"},
                 {"M12", "0.00"},
                 {"C13", "АИ-92"},
                 {"B14", "05.06.2023"},
                 {"E14", "Продажа по карте"},
                 {"J14", "50.0000"},
                 {"K14", "0.000"},
                 {"M14", "40.000"},
                 {"N14", "2 000.00"},
                 {"B15", "06.06.2023"},
                 {"M15", "20.000"},
                 {"N15", "1 000.00"},
                 {"K16", "0.000"},
                 {"M16", "60.000"},
                 {"N16", "3 000.00"},
                 {"B17", "Итого:"},
                 {"L17", "500.00"},
                 {"N17", "3 000.00"},
                 {"B18", ""},
                 {"A9", ""},
                 {"A11", ""},
                 {"A12", ""},
                 {"A14", ""}});
}

// The turnover by service of every card of the marked group, whether or not the card is marked.
TEST_F(Attendantpass, TheTurnoverByServiceOfTheCardsOfTheMarkedGroup) {
    Window* w = openAttendantpass();
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(1);
    picture(w, "attendantpass-groups.png");
    mark(w->findChild<QTableView*>("GroupGrid"), {0});  // Смена 1
    const std::string book = runFromReportPage(w, "Оборот по услугам");
    expectCells(book, "Service",
                {{"B1", "Оборот по услугам"},
                 {"C9", "8100000002"},
                 {"F9", "Держатель:  АЗС №2"},
                 {"B10", "3"},
                 {"C10", "АИ-95"},
                 {"F10", "5.000"},
                 {"G10", "300.00"},
                 {"H10", "0.000"},
                 {"I10", "0.00"},
                 {"B11", "Итого по карте:"},
                 {"G11", "300.00"},
                 {"B13", "Итого:"},
                 {"G13", "300.00"},
                 {"A10", ""}});
}

// A plain login keeps the groups; each action is committed when it ends, removals too, so a
// rollback of the shared session afterwards (another window's Cancel) undoes none of it.
TEST_F(Attendantpass, EachGroupActionOfAPlainLoginIsCommittedOnItsOwn) {
    Window* w = openAttendantpass("111111");
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(1);
    whenModal([&](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("edEMail")) << "operator groups keep no address";
        dialog->findChild<QLineEdit*>("edName")->setText("Смена 2");
        dialog->findChild<QPlainTextEdit*>("mDesc")->setPlainText("Вторая смена");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups(),
              (Strings{"Смена 1|Первая смена|8100000002", "Смена 2|Вторая смена|"}));
    whenModal([&](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), "TFormSelectAttendantpass");
        mark(picker->findChild<QTableView*>(), {0, 1});
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddMembersBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Смена 2|Вторая смена|8100000001,8100000002");
    messages().answers.push_back(true);
    click(w, "RemoveMemberBtn");
    windowSession().rollback();
    EXPECT_EQ(messages().questions.back().text, "Удалить карту 8100000001 из группы \"Смена 2\"?");
    EXPECT_EQ(storedGroups().back(), "Смена 2|Вторая смена|8100000002");
    messages().answers.push_back(true);
    click(w, "RemoveAllBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Смена 2|Вторая смена|");
    messages().answers.push_back(true);
    click(w, "DeleteGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups(), (Strings{"Смена 1|Первая смена|8100000002"}));
}

// With no group, every group button but adding one is off, whatever the rights.
TEST_F(Attendantpass, WithoutGroupsOnlyAddingOneIsPossible) {
    session_.execute("DELETE FROM CARD_GROUP_ITEM WHERE ID_GROUP = 60");
    session_.execute("DELETE FROM CARD_GROUP WHERE ID = 60");
    session_.commit();
    Window* w = openAttendantpass("111111");
    ASSERT_TRUE(w);
    for (const char* name : {"ChangeGroupBtn", "DeleteGroupBtn", "AddMembersBtn", "RemoveMemberBtn",
                             "RemoveAllBtn", "MarkAllGroupsBtn"})
        EXPECT_FALSE(w->findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(w->findChild<QPushButton*>("AddGroupBtn")->isEnabled());
}

}  // namespace
