// The staff-card reports window driven as a person drives it: the type and state check lists
// and their ticks kept from one run to the next, the staff-card groups kept by a plain login
// (every action committed on its own), and the hand-over act checked cell by cell.
#include "HolderTestSupport.h"
#include "LibreOffice.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace {

using namespace holdertest;

constexpr const char* kService = "9EA01D99-AF8B-40E7-8491-CEE5187B2FD0";

// Every case works as the plain login OPERATOR. The fixture beside the seed's three staff cards
// (8000000001 of Иванов И.И., type 2, in work, in the group "Охрана"; 8000000002 of Петрова М.С.,
// type 3, blocked; 8000000003 of Новиков К.А., type 4, in work): nine cards of Петрова М.С., one of
// every type, whose states go round every state:
//
//   number      type                state             handed over (from -> to)
//   8000000101  2 Операторская      1 В работе        10.02.2024 09:15 Иванов -> Петрова
//   8000000102  3 Администраторская 2 В ЧС            11.02.2024 10:00 Иванов -> Петрова,
//                                                     12.02.2024 11:30 Петрова -> Новиков
//   8000000103  4 Инкассаторская    3 Утеряна
//   8000000104  5 Сервис            4 Не выдана
//   8000000105  6 Транзакционная    5 Заблокирована
//   8000000106  7 Стоп лист         6 Остановлена
//   8000000107  10 POS карта        1 В работе
//   8000000108  11 БС карта         2 В ЧС
//   8000000109  12 Карта ОП         3 Утеряна
//
// and the group "Кассы" (id 50) of 8000000101 and 8000000102. The firm of the own issuer is
// ООО "Тессарон".
class Staffpass : public HolderTest {
protected:
    void SetUp() override {
        HolderTest::SetUp();
        const int types[] = {2, 3, 4, 5, 6, 7, 10, 11, 12};
        for (int i = 0; i < 9; ++i)
            session_.execute(
                "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_HOLDER, OWNER, ID_SOSTOYANYA, "
                "CARDTYPE) VALUES (:ID, :G, 1, 2, 'Тессарон', :S, :T)",
                {{"ID", 9101 + i},
                 {"G", std::int64_t(8000000101LL + i)},
                 {"S", i % 6 + 1},
                 {"T", types[i]}});
        session_.execute(
            "INSERT INTO CARD_HANDOVER (ID, ID_KARTY, TRANSFER_MOMENT, ID_TO_EMPLOYE, "
            "ID_FROM_EMPLOYE) VALUES (101, 9101, '2024-02-10 09:15:00.000', 2, 1), "
            "(102, 9102, '2024-02-11 10:00:00.000', 2, 1), "
            "(103, 9102, '2024-02-12 11:30:00.000', 3, 2)");
        session_.execute(
            "INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME, DESCRIPTION) VALUES (50, 1, 'Кассы', "
            "'Карты кассиров')");
        session_.execute(
            "INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (50, 9101), (50, 9102)");
        commitAndSignIn();
    }

    Window* openStaffpass(const std::string& mode = {}) {
        return openReports("Staffpass.so", kService, mode);
    }
    static QTableView* gridOf(Window* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    Strings numbers(QTableView* grid, const char* title = "Гр. номер карты") const {
        Strings out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out.push_back(gridText(grid, r, title).toStdString());
        return out;
    }
    // What another session sees: the staff-card groups "name|description|e-mail|cards".
    Strings storedGroups() {
        return HolderTest::storedGroups(
            "SELECT G.ID, G.NAME, G.DESCRIPTION, M.E_MAIL FROM CARD_GROUP G\n"
            "  LEFT JOIN CARD_GROUP_EMAIL M ON M.ID_GROUP = G.ID\n"
            " WHERE G.HOLDER_KIND = 1 ORDER BY G.ID",
            "SELECT K.GRAFNUM FROM CARD_GROUP_ITEM I JOIN CARD K ON K.ID = I.ID_KARTY\n"
            " WHERE I.ID_GROUP = :G ORDER BY K.GRAFNUM");
    }
    static void check(QWidget* w, const char* box, bool on) {
        auto* item = w->findChild<QCheckBox*>(box);
        ASSERT_TRUE(item) << box;
        if (item->isChecked() != on) item->click();
    }
};

// The check lists narrow every card list; none ticked in a list shows no card; the ticks are
// the same after the window is closed and opened again.
TEST_F(Staffpass, TheCheckListsNarrowTheCardsAndAreKeptFromOneRunToTheNext) {
    Window* w = openStaffpass();
    ASSERT_TRUE(w);
    EXPECT_EQ(numbers(w->grid()).size(), 12u) << "every type and every state ticked";
    picture(w, "staffpass-cards.png");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> ticks;
        Strings cards;
    };
    const Case cases[] = {
        {"in work only",
         {{"clbCardStateItem1", false},
          {"clbCardStateItem2", false},
          {"clbCardStateItem3", false},
          {"clbCardStateItem4", false},
          {"clbCardStateItem5", false}},
         {"8000000001", "8000000003", "8000000101", "8000000107"}},
        {"in work, operator cards",
         {{"clbCardTypeItem1", false},
          {"clbCardTypeItem2", false},
          {"clbCardTypeItem3", false},
          {"clbCardTypeItem4", false},
          {"clbCardTypeItem5", false},
          {"clbCardTypeItem6", false},
          {"clbCardTypeItem7", false},
          {"clbCardTypeItem8", false}},
         {"8000000001", "8000000101"}},
        {"no type ticked", {{"clbCardTypeItem0", false}}, {}},
        {"the stop list and the lost cards",
         {{"clbCardTypeItem5", true},
          {"clbCardStateItem0", false},
          {"clbCardStateItem2", true},
          {"clbCardStateItem5", true}},
         {"8000000106"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [box, on] : c.ticks) check(w, box, on);
        EXPECT_EQ(numbers(w->grid()), c.cards);
    }
    // The staff member's cards and the group's cards follow the same lists.
    close(w);
    w = openStaffpass();
    ASSERT_TRUE(w);
    EXPECT_EQ(numbers(w->grid()), (Strings{"8000000106"})) << "the ticks came back";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w->findChild<QCheckBox*>(QString("clbCardTypeItem%1").arg(i))->isChecked(),
                  i == 5)
            << i;
    check(w, "clbCardStateItem1", true);  // in the black list: 8000000102 of the group
    QTabWidget* lists = tabs(w);
    ASSERT_TRUE(lists);
    lists->setCurrentIndex(2);
    EXPECT_EQ(numbers(gridOf(w, "MemberGrid")), Strings{})
        << "the group's cards are no stop-list card";
    check(w, "clbCardTypeItem1", true);
    EXPECT_EQ(numbers(gridOf(w, "MemberGrid")), (Strings{"8000000102"}));
}

// A plain login keeps the groups: each action is committed when it ends (another session sees
// it at once, and a rollback of the shared session afterwards, what another window's Cancel
// does, undoes none of it).
TEST_F(Staffpass, EachGroupActionOfAPlainLoginIsCommittedOnItsOwn) {
    Window* w = openStaffpass("111111");
    ASSERT_TRUE(w);
    QTabWidget* lists = tabs(w);
    ASSERT_TRUE(lists);
    lists->setCurrentIndex(2);
    picture(w, "staffpass-groups.png");
    // A group with a name and an e-mail address; an empty name keeps the dialog open.
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QPushButton*>("OkBtn")->click();
        EXPECT_EQ(QApplication::activeModalWidget(), dialog) << "no name: the dialog stays";
        EXPECT_EQ(messages().messages.back().text, "Необходимо заполнить поле \"Название\"");
        dialog->findChild<QLineEdit*>("edName")->setText("  Инкассация ");
        dialog->findChild<QPlainTextEdit*>("mDesc")->setPlainText("Карты инкассаторов");
        dialog->findChild<QLineEdit*>("edEMail")->setText("cash@tessaron.ru");
        picture(dialog, "staffpass-group-dialog.png");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups(),
              (Strings{"Охрана|||8000000001", "Кассы|Карты кассиров||8000000101,8000000102",
                       "Инкассация|Карты инкассаторов|cash@tessaron.ru|"}));
    // The new group is the current one: the picker offers the cards outside it.
    whenModal([&](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), "TFormSelectStaffpass");
        mark(picker->findChild<QTableView*>(), {2, 3});  // 8000000003, 8000000101
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "AddMembersBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(),
              "Инкассация|Карты инкассаторов|cash@tessaron.ru|8000000003,8000000101");
    // One card out, then the rest.
    messages().answers.push_back(true);
    click(w, "RemoveMemberBtn");
    windowSession().rollback();
    EXPECT_EQ(messages().questions.back().text,
              "Удалить карту 8000000003 из группы \"Инкассация\"?");
    EXPECT_EQ(storedGroups().back(), "Инкассация|Карты инкассаторов|cash@tessaron.ru|8000000101");
    messages().answers.push_back(true);
    click(w, "RemoveAllBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Инкассация|Карты инкассаторов|cash@tessaron.ru|");
    // Changed, then deleted.
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edName")->text(), "Инкассация");
        dialog->findChild<QLineEdit*>("edEMail")->setText("");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "ChangeGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups().back(), "Инкассация|Карты инкассаторов||");
    messages().answers.push_back(true);
    click(w, "DeleteGroupBtn");
    windowSession().rollback();
    EXPECT_EQ(storedGroups(),
              (Strings{"Охрана|||8000000001", "Кассы|Карты кассиров||8000000101,8000000102"}));
}

// Without the rights to keep groups only the lists and the marks are there.
TEST_F(Staffpass, TheGroupButtonsFollowTheRights) {
    Window* w = openStaffpass("100001");
    ASSERT_TRUE(w);
    const std::pair<const char*, bool> buttons[] = {
        {"AddGroupBtn", false},    {"ChangeGroupBtn", false}, {"DeleteGroupBtn", false},
        {"AddMembersBtn", false},  {"RemoveMemberBtn", true}, {"RemoveAllBtn", true},
        {"MarkAllGroupsBtn", true}};
    for (auto [name, on] : buttons)
        EXPECT_EQ(w->findChild<QPushButton*>(name)->isEnabled(), on) << name;
}

// One act per handing over of each marked card, each ending its printed page; a card handed
// over twice gives two acts, one never handed over none.
TEST_F(Staffpass, TheActOfTheMarkedCardsIsOneActPerHandingOverEachOnItsPage) {
    Window* w = openStaffpass();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Panel5()->isHidden()) << "the act takes no period";
    mark(w->grid(), {3, 4, 5});  // 8000000101, 8000000102, 8000000103
    const std::string book = runFromReportPage(w, "Акт приема-сдачи");
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    picture(w, "staffpass-reports.png");
    struct Act {
        int first;  // the act's first row
        const char *day, *number, *type, *state, *moment, *from, *to;
    };
    const Act acts[] = {{1, "10.02.2024", "8000000101", "Операторская", "В работе",
                         "10.02.2024 09:15", "Иванов И.И.", "Петрова М.С."},
                        {18, "11.02.2024", "8000000102", "Администраторская", "В ЧС",
                         "11.02.2024 10:00", "Иванов И.И.", "Петрова М.С."},
                        {35, "12.02.2024", "8000000102", "Администраторская", "В ЧС",
                         "12.02.2024 11:30", "Петрова М.С.", "Новиков К.А."}};
    auto at = [](const char* column, int row) { return std::string(column) + std::to_string(row); };
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet& acts_ = *workbook.findSheet("TakeTurnAct");
    for (const Act& a : acts) {
        SCOPED_TRACE(a.first);
        const std::pair<std::string, std::string> cells[] = {
            {at("A", a.first), "АКТ ПРИЕМА-СДАЧИ СМАРТ-КАРТЫ"},
            {at("B", a.first + 2), a.day},
            {at("B", a.first + 3), "ООО \"Тессарон\""},
            {at("B", a.first + 6), a.number},
            {at("B", a.first + 7), a.type},
            {at("B", a.first + 8), a.state},
            {at("B", a.first + 11), a.from},
            {at("B", a.first + 12), a.to},
            {at("A", a.first + 16), "М.П."}};
        for (const auto& [address, text] : cells)
            EXPECT_EQ(cell(book, "TakeTurnAct", address), text) << address;
        // The moment of the handing over keeps its time, shown by the cell's format.
        const std::optional<core::DateTime> moment = acts_.dateTime(a.first + 9, 2);
        ASSERT_TRUE(moment);
        EXPECT_EQ(core::FormatDateTime("dd.mm.yyyy hh:nn", *moment, core::FormatSettings::ruRU()),
                  a.moment);
        EXPECT_EQ(acts_.format(a.first + 9, 2).numberFormat, "dd.mm.yyyy hh:mm");
    }
    EXPECT_EQ(cell(book, "TakeTurnAct", "A52"), "") << "8000000103 was never handed over";
    EXPECT_EQ(acts_.rowBreaks(), (std::vector<int>{18, 35, 52}));
    // LibreOffice prints each moment whole in its Arial column, not as "###".
    const std::string folder = std::string(TESS_TEST_SCRATCH_DIR) + "/printed-acts";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(book, folder + "/acts.xlsx",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string printed = lotest::printedText(folder, "acts.xlsx");
    EXPECT_EQ(printed.find("###"), std::string::npos) << printed;
    for (const Act& a : acts) EXPECT_NE(printed.find(a.moment), std::string::npos) << a.moment;
}

// The staff tab lists the staff members; the cards beside are the current member's, narrowed
// by the check lists, and the act takes the marked ones.
TEST_F(Staffpass, TheStaffTabShowsTheCardsOfTheCurrentMember) {
    Window* w = openStaffpass();
    ASSERT_TRUE(w);
    check(w, "clbCardStateItem0", false);  // no card in work
    tabs(w)->setCurrentIndex(1);
    QTableView* staff = gridOf(w, "DBGrid2");
    QTableView* cards = gridOf(w, "DBGrid3");
    ASSERT_TRUE(staff && cards);
    // Ordered by name: Иванов, Кузнецова, Морозов, Новиков, Петрова ...
    int petrova = -1;
    for (int r = 0; r < staff->model()->rowCount(); ++r)
        if (gridText(staff, r, "[№ п/п] Ф.И.О.") == "[2] Петрова М.С.") petrova = r;
    ASSERT_GE(petrova, 0);
    staff->setFocus();
    for (int r = 0; r < petrova; ++r) QTest::keyClick(staff, Qt::Key_Down);
    EXPECT_EQ(numbers(cards), (Strings{"8000000002", "8000000102", "8000000103", "8000000104",
                                       "8000000105", "8000000106", "8000000108", "8000000109"}));
    picture(w, "staffpass-staff.png");
    mark(cards, {1});  // 8000000102
    const std::string book = runFromReportPage(w, "Акт приема-сдачи");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B7"), "8000000102");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B24"), "8000000102");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B41"), "");
}

// On the groups' tab the act covers every card of each marked group that the check lists let
// through, whether or not the cards are marked.
TEST_F(Staffpass, OnTheGroupsTabTheActCoversTheCardsOfTheMarkedGroups) {
    Window* w = openStaffpass();
    ASSERT_TRUE(w);
    check(w, "clbCardStateItem0", false);  // 8000000101 is in work: left out
    QTabWidget* lists = tabs(w);
    ASSERT_TRUE(lists);
    lists->setCurrentIndex(2);
    QTableView* groups = gridOf(w, "GroupGrid");
    ASSERT_TRUE(groups);
    mark(groups, {0});  // Кассы (ordered by name)
    const std::string book = runFromReportPage(w, "Акт приема-сдачи");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B7"), "8000000102");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B24"), "8000000102");
    EXPECT_EQ(cell(book, "TakeTurnAct", "B41"), "");
}

}  // namespace
