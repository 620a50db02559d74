// The client notice reports run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "NoticeReports.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookNotices : public ClientbookRunner {
protected:
    // Every notice type and member of staff, as the page's "all" does.
    void everyTypeAndStaff() {
        db::Package balance(&windowSession(), nullptr, "opBalance",
                            std::string(schematest::kSchema) + ".BALANCEPACK");
        for (const char* filler :
             {"FILL_NOTICE_TYPE", "FILL_NOTICE_NOTICER", "FILL_NOTICE_CREATOR"})
            balance.execProc(filler, {});
    }
};

// By state; the notice contact shown only when it is not the client's contact person; the
// manager only when asked for; the types of the list only.
TEST_F(ClientbookNotices, NoticesByStateTypeAndStaff) {
    everyTypeAndStaff();
    auto options = [](int state, bool manager) {
        return clientbook::ReportOptions{{"State", V(std::int64_t(state))},
                                         {"ClientManager", V(manager)}};
    };
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
    };
    const Case cases[] = {
        {"all, with the manager",
         options(2, true),
         {{"A8", "[901] Альфа"},
          {"D8", "+7 495 000-00-09"},
          {"G8", "Менеджер: Орлова О.О."},
          {"A9", "16.03.2024"},
          {"B9", "Кузнецова А.В."},
          {"C9", "Порог счёта"},
          {"D9", "Остаток ниже порога"},
          {"E9", "16.03.2024"},
          {"F9", "Кузнецова А.В."},
          {"G9", ""},
          {"C10", "Звонок клиенту"},
          {"E10", "18.03.2024"},
          {"G10", "Кузьмина Е.Е."},
          {"C11", "Блокировка карты"},
          {"D11", "Карта будет заблокирована"},
          {"E11", ""},
          {"C12", ""}}},
        {"notified only, no manager",
         options(1, false),
         {{"G8", ""}, {"C9", "Порог счёта"}, {"C10", "Звонок клиенту"}, {"C11", ""}}},
        {"not notified only", options(0, false), {{"C9", "Блокировка карты"}, {"C10", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(build(39, c.options, {{901, 1}}, 1, "ClientNotices"), "ClientNotices", c.cells);
    }
    // Only the types listed: the network's type 100 alone.
    fillList("REP_AMOUNT_NOTICE_TYPE", {V(std::int64_t(100))});
    expectCells(build(39, options(2, false), {{901, 1}}), "ClientNotices",
                {{"C9", "Звонок клиенту"}, {"C10", ""}});
}

TEST(ClientbookThresholdLetters, PhrasesTakeTheirValuesInTurnAndAreCut) {
    using clientbook::TEXLClientThreshold;
    EXPECT_EQ(TEXLClientThreshold::fill("Менеджер %s, телефон %s", {"Орлова", "+7 000"}),
              "Менеджер Орлова, телефон +7 000");
    EXPECT_EQ(TEXLClientThreshold::fill("%s и %s", {"сейчас"}), "сейчас и сейчас");
    EXPECT_EQ(TEXLClientThreshold::fill("без подстановки", {"x"}), "без подстановки");
    // 900 characters, not bytes: a Cyrillic text is never cut inside a letter.
    const std::string long1000 = [] {
        std::string s;
        for (int i = 0; i < 1000; ++i) s += "ж";
        return s;
    }();
    const std::string cut = TEXLClientThreshold::fill(long1000, {});
    EXPECT_EQ(cut.size(), 900u * 2);
    EXPECT_EQ(TEXLClientThreshold::fill("%s", {long1000}), cut);
}

// A letter per client below the chosen threshold, the phrases filled, phone and fax lines only
// when asked for.
TEST_F(ClientbookNotices, WarningLettersBelowTheThreshold) {
    setParam("EMT_FIRM_PHONE", "+7 495 111-11-11");
    auto options = [](int kind, bool phone, bool fax, bool perRecord = false) {
        return clientbook::ReportOptions{
            {"NoticeKind", V(std::int64_t(kind))},
            {"DaysBeforeBlocking", V(std::string("3"))},
            {"Deadline", V(core::DateTime::fromDateTime(2024, 4, 5, 18, 0, 0))},
            {"PerRecord", V(perRecord)},
            {"Phrase_0", V(std::string("Уважаемый клиент!"))},
            {"Phrase_1", V(std::string("Сообщаем"))},
            {"Phrase_2", V(std::string("Эмитент %s напоминает"))},
            {"Phrase_3", V(std::string("Пополните счёт до %s"))},
            {"Phrase_4", V(std::string("Через %s дн. карты будут заблокированы"))},
            {"Phrase_5", V(std::string("Ваш менеджер %s, телефон %s"))},
            {"Phone", V(phone)},
            {"Fax", V(fax)}};
    };
    const std::vector<std::pair<int, int>> clients = {{901, 1}, {905, 1}};
    expectCells(build(40, options(0, true, false), clients, 1, "ClientThreshold"),
                "ClientThreshold",
                {{"A3", "Уважаемый клиент!"},
                 {"A4", "Альфа"},
                 {"A6", "Эмитент ООО \"Тессарон\" напоминает"},
                 {"A7", "Пополните счёт до 05.04.2024 18:00"},
                 {"A8", "Через 3 дн. карты будут заблокированы"},
                 {"A10", "Деньги"},
                 {"D10", "7 960.49"},
                 {"E10", "10 000.00"},
                 {"H10", ""},
                 {"A12", "Ваш менеджер Орлова О.О., телефон +7 495 111-11-11"},
                 {"D15", "Петров П.П."},
                 {"F22", "+7 495 000-00-09"},
                 {"E23", ""},
                 {"F23", ""},
                 {"A24", ""}});
    // Below the signal threshold both: a letter each, each ending a page.
    const std::string both = build(40, options(1, false, true), clients);
    expectCells(both, "ClientThreshold",
                {{"A4", "Альфа"},
                 {"E10", "8 000.00"},
                 {"F22", ""},
                 {"F23", "+7 495 000-00-98"},
                 {"A26", "Дельта"},
                 {"E32", "0.00"},
                 {"F45", "+7 495 000-00-99"}});
    auto breaks = [](const std::string& book) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        return workbook.findSheet("ClientThreshold")->rowBreaks();
    };
    EXPECT_EQ(breaks(both), (std::vector<int>{24, 46}));
    EXPECT_EQ(breaks(build(40, options(1, false, true, true), clients)), std::vector<int>{});
}

}  // namespace
}  // namespace clientbooktest
