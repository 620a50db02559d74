// The operator-card reports window driven as a person drives it: the operator-card groups kept
// by a plain login (each action committed on its own), and the two reports checked cell by cell,
// the money service's quantities shown as money by the flag column A, which is empty in the end.
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "core/DateTime.h"
#include "db/RowSet.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/TScrollDateTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using Window = framework::ReportWindow;
using Strings = std::vector<std::string>;

constexpr const char* kService = "1EB66B61-00E0-4D8D-A29C-11FA18E02966";

// Every case works as the plain login OPERATOR. The fixture beside the seed's operator cards
// 8100000001 (owner АЗС №1, in work) and 8100000002 (owner АЗС №2, blocked): the transactions
// they served, all with the client card 7000000001 of client 1 "Фирма 1" at АЗС №1 (point 1):
//
//   trn    card        date              service    operation                    qty  price  sum
//   90001  8100000001  05.02.2024 10:00  2 АИ-92    Продажа по карте (-)          40     50  2000
//   90002  8100000001  06.02.2024 11:00  2 АИ-92    Продажа по карте (-)          20     50  1000
//   90003  8100000001  07.02.2024 12:00  1 Деньги   Пополнение кошелька (+)      500      1   500
//   90004  8100000001  02.03.2024 09:00  2 АИ-92    Продажа по карте (-)          10     50   500
//   90005  8100000002  10.02.2024 09:30  3 АИ-95    Возврат на счёт клиента (+)    5     60   300
//
// The period is February 2024 (90004 is outside it); the operator group "Смена 1" (id 60) holds
// 8100000002.
class Attendantpass : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
        auto cardOf = [&](std::int64_t number) {
            return session_.scalar("SELECT ID FROM CARD WHERE GRAFNUM = :N", {{"N", number}})
                .toInt64();
        };
        const std::int64_t first = cardOf(8100000001LL), second = cardOf(8100000002LL);
        struct Trn {
            int id;
            std::int64_t card;
            const char* when;
            int service, operation;
            double amount, price;
        };
        const Trn trns[] = {{90001, first, "2024-02-05 10:00:00.000", 2, 1, 40, 50},
                            {90002, first, "2024-02-06 11:00:00.000", 2, 1, 20, 50},
                            {90003, first, "2024-02-07 12:00:00.000", 1, 11, 500, 1},
                            {90004, first, "2024-03-02 09:00:00.000", 2, 1, 10, 50},
                            {90005, second, "2024-02-10 09:30:00.000", 3, 2, 5, 60}};
        for (const Trn& t : trns) {
            session_.execute(
                "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
                "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
                "AFTER_PRICE, AFTER_SUMPRICE) VALUES (:ID, :D, :D, 1, 1, 1, 1, 1, 1, :S, :O, 1, "
                ":A, :P, :SUM)",
                {{"ID", t.id},
                 {"D", std::string(t.when)},
                 {"S", t.service},
                 {"O", t.operation},
                 {"A", t.amount},
                 {"P", t.price},
                 {"SUM", t.amount * t.price}});
            session_.execute("INSERT INTO TRN_OPERATOR_CARD (ID_TRN, ID_KARTY) VALUES (:T, :K)",
                             {{"T", t.id}, {"K", t.card}});
        }
        session_.execute(
            "INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME, DESCRIPTION) VALUES (60, 2, 'Смена 1', "
            "'Первая смена')");
        session_.execute("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (60, :K)",
                         {{"K", second}});
        // Quantities with three decimals, sums with two, prices with four: the formats tell.
        for (auto [name, digits] : {std::pair{"DIGITS_AFTER_POINT_AMOUNT", "3"},
                                    std::pair{"DIGITS_AFTER_POINT_COST", "2"},
                                    std::pair{"DIGITS_AFTER_POINT_CURRENCY", "4"}})
            session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N",
                             {{"V", digits}, {"N", name}});
        session_.commit();
        signInAs("OPERATOR");
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    Window* openAttendantpass(const std::string& mode = {}) {
        Window* w = openReports("Attendantpass.so", kService, mode);
        if (!w) return nullptr;
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999));
        return w;
    }
    static QTabWidget* tabs(Window* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    // What another session sees: the operator-card groups "name|description|cards".
    Strings storedGroups() {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        Strings out;
        const db::RowSet rows = other.fetch(
            "SELECT ID, NAME, DESCRIPTION FROM CARD_GROUP WHERE HOLDER_KIND = 2 ORDER BY ID");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::string cards;
            const db::RowSet members = other.fetch(
                "SELECT K.GRAFNUM FROM CARD_GROUP_ITEM I JOIN CARD K ON K.ID = I.ID_KARTY\n"
                " WHERE I.ID_GROUP = :G ORDER BY K.GRAFNUM",
                {{"G", rows.value(r, "ID")}});
            for (std::size_t m = 0; m < members.size(); ++m)
                cards += (m ? "," : "") + members.value(m, "GRAFNUM").toString();
            const core::Variant d = rows.value(r, "DESCRIPTION");
            out.push_back(rows.value(r, "NAME").toString() + "|" +
                          (d.isNull() ? std::string() : d.toString()) + "|" + cards);
        }
        return out;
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
    const std::pair<const char*, const char*> cells[] = {{"B1", "Операции по карте на ТО"},
                                                         {"C9", "8100000001"},
                                                         {"E9", "Держатель:  АЗС №1"},
                                                         {"C10", "Деньги"},
                                                         {"B11", "07.02.2024"},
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
                                                         {"B14", "05.02.2024"},
                                                         {"E14", "Продажа по карте"},
                                                         {"J14", "50.0000"},
                                                         {"K14", "0.000"},
                                                         {"M14", "40.000"},
                                                         {"N14", "2 000.00"},
                                                         {"B15", "06.02.2024"},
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
                                                         {"A14", ""}};
    for (auto [address, text] : cells) EXPECT_EQ(cell(book, "Trn", address), text) << address;
}

// The turnover by service of every card of the marked group, whether or not the card is marked.
TEST_F(Attendantpass, TheTurnoverByServiceOfTheCardsOfTheMarkedGroup) {
    Window* w = openAttendantpass();
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(1);
    picture(w, "attendantpass-groups.png");
    mark(w->findChild<QTableView*>("GroupGrid"), {0});  // Смена 1
    const std::string book = runFromReportPage(w, "Оборот по услугам");
    const std::pair<const char*, const char*> cells[] = {{"B1", "Оборот по услугам"},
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
                                                         {"A10", ""}};
    for (auto [address, text] : cells) EXPECT_EQ(cell(book, "Service", address), text) << address;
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
