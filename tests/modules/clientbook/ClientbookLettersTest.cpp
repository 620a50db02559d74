// The client letters run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookLetters : public ClientbookRunner {};

// A statement per client with cards (firm 1909 has none: no letter), its cards numbered, each
// starting a page; a new name replaces every client's, a blank one none.
TEST_F(ClientbookLetters, AcceptanceStatementPerClientWithItsCards) {
    struct Case {
        const char* name;
        const char* newName;
        Cells cells;
    };
    const Case cases[] = {
        {"the clients' own names",
         "  ",
         {{"F2", "Директор"},
          {"F3", "ООО \"Тессарон\""},
          {"F4", "Петров П.П."},
          {"F5", "Тау"},
          {"A6", "исх. №"},
          {"C6", "дата с"},
          {"D6", "15.03.2024"},
          {"A7", "ЗАЯВЛЕНИЕ"},
          {"A8", "Просим принять на обслуживание в системе Тессарон следующие карты:"},
          {"A9", "1"},
          {"B9", "7900900014"},
          {"A10", "Всего карт"},
          {"C10", "1"},
          {"F12", "(подпись, расшифровка)"},
          {"A15", "Тау"},
          {"F19", "Бета"},
          {"A23", "1"},
          {"B23", "7900900002"},
          {"A24", "2"},
          {"B24", "7900900009"},
          {"C25", "2"},
          {"A30", "Бета"},
          {"A31", ""}}},
        {"a new name", "Омега", {{"F5", "Омега"}, {"A15", "Омега"}, {"F19", "Омега"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(41,
                                       {{"ApplicationDate", V(std::string("15.03.2024"))},
                                        {"SystemName", V(std::string("Тессарон"))},
                                        {"NewClientName", V(std::string(c.newName))}},
                                       {{1908, 1}, {1909, 1}, {902, 1}}, 1, "AcceptanceReport");
        expectCells(book, "AcceptanceReport", c.cells);
        EXPECT_EQ(rowBreaks(book, "AcceptanceReport"), (std::vector<int>{16, 31}));
    }
}

// A letter per client of its fillings of at least 10 (firm 1908's 5 litres left out), each
// starting a page unless one report is made per record; the contact named, or no one.
TEST_F(ClientbookLetters, VolumeWarningPerClientWithItsFillings) {
    struct Case {
        const char* name;
        const char* contactId;
        const char* contact;
        bool perRecord;
        Cells cells;
        std::vector<int> breaks;
    };
    const std::string contactLine =
        "Сообщите нам, если данная информация не представляет для Вас интереса, тогда мы "
        "исключим Вашу Компанию из данной рассылки. Контактное лицо ";
    const std::string named = contactLine + "Кузнецова А.В. тел. ";
    const std::string nobody = contactLine + " тел. ";
    const Case cases[] = {
        {"a contact, a page per letter",
         "5",
         "Кузнецова А.В.",
         false,
         {{"E2", "Тау"},
          {"B4", "Уважаемый клиент!"},
          {"B9", "Дата"},
          {"B10", "06.03.2024"},
          {"C10", "7900900014"},
          {"E10", "АИ-92"},
          {"F10", "10.00"},
          {"B12", named.c_str()},
          {"B16", "С уважением,"},
          {"B18", "Директор"},
          {"E18", "Петров П.П."},
          {"E22", "Сигма"},
          {"B30", "03.03.2024"},
          {"F30", "10.00"},
          {"B31", "04.03.2024"},
          {"F31", "20.00"},
          {"I10", ""}},
         {22, 43}},
        {"no contact, one report per record", "-1", "", true, {{"B12", nobody.c_str()}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(42,
                                       {{"ContactId", V(std::string(c.contactId))},
                                        {"ContactName", V(std::string(c.contact))},
                                        {"MinimumQuantity", V(10.0)},
                                        {"PerRecord", V(c.perRecord)}},
                                       {{1908, 1}, {1907, 1}}, 1, "BigTrn");
        expectCells(book, "BigTrn", c.cells);
        EXPECT_EQ(rowBreaks(book, "BigTrn"), c.breaks);
    }
}

}  // namespace
}  // namespace clientbooktest
