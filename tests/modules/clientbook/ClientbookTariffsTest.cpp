// The clients' tariff reports run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookTariffs : public ClientbookRunner {};

// Each service's price in force at the moment, the moment itself included; a client without a
// price then has no group.
TEST_F(ClientbookTariffs, PricesInForceOnTheDate) {
    struct Case {
        const char* name;
        core::DateTime at;
        Cells cells;
    };
    const Case cases[] = {
        {"the moment a new price starts",
         core::DateTime::fromDateTime(2024, 3, 10, 12, 0, 0),
         {{"A8", "[1908] Тау"},
          {"B10", "2"},
          {"C10", "АИ-92"},
          {"F10", "51.50"},
          {"A11", ""},
          {"A12", "Примечание"},
          {"A13", "[0] - номер клиента"}}},
        {"a second before it",
         core::DateTime::fromDateTime(2024, 3, 10, 11, 59, 59),
         {{"C10", "АИ-92"}, {"F10", "50.00"}, {"A11", ""}}},
        {"after every price",
         core::DateTime::fromDateTime(2024, 4, 1, 0, 0, 0),
         {{"B10", "1"},
          {"C10", "Деньги"},
          {"F10", "1.00"},
          {"C11", "АИ-92"},
          {"F11", "51.50"},
          {"C12", "ДТ"},
          {"F12", "60.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book =
            build(33, {{"Date", V(c.at)}}, {{1909, 1}, {1908, 1}}, 1, "ClientsTarifOnDate");
        expectCells(book, "ClientsTarifOnDate", c.cells);
        // The moment is a date cell that shows its time.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet("ClientsTarifOnDate");
        EXPECT_EQ(ws.dateTime(2, 1), c.at);
        EXPECT_EQ(ws.printedText(2, 1),
                  core::FormatDateTime("dd.mm.yyyy hh:nn:ss", c.at, core::FormatSettings::ruRU()));
    }
}

// The prices set in March by service and date; with the entering tariff first the price each
// service had at the start (АИ-92's of February; ДТ had none).
TEST_F(ClientbookTariffs, HistoryOverThePeriodWithAndWithoutTheEnteringTariff) {
    struct Case {
        const char* name;
        std::int64_t entering;
        Cells cells;
    };
    const Case cases[] = {
        {"with the entering tariff",
         1,
         {{"A8", "[1908] Тау"},
          {"B10", "АИ-92"},
          {"C12", "01.02.2024"},
          {"E12", "50.00"},
          {"C13", "10.03.2024"},
          {"E13", "51.50"},
          {"B14", "ДТ"},
          {"C16", "15.03.2024"},
          {"E16", "60.00"},
          {"A19", "Примечание"}}},
        {"without it",
         0,
         {{"B10", "АИ-92"},
          {"C12", "10.03.2024"},
          {"E12", "51.50"},
          {"B13", "ДТ"},
          {"C15", "15.03.2024"},
          {"E15", "60.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(34, {{"EnteringTariff", V(c.entering)}},
                                       {{1908, 1}, {1909, 1}}, 1, "ClientTarifHistory");
        expectCells(book, "ClientTarifHistory", c.cells);
    }
}

}  // namespace
}  // namespace clientbooktest
