// The turnover by services, the fixed-price activities and the goods release form run without
// the window on the fixture (schema/seed/ClientbookFixture.md), read cell by cell; each built
// twice alike.
#include "ClientbookRunner.h"

#include "TurnoverForBLUBlank.h"

#include "textbank/ComLanguages.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/UserLanguageStore.h"

namespace clientbooktest {
namespace {

class ClientbookActivities : public ClientbookRunner {
protected:
    // The height of a row and the width of a column of a saved sheet.
    static double rowHeight(const std::string& book, const char* name, int row) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        return workbook.findSheet(name)->rowHeight(row);
    }
    static double columnWidth(const std::string& book, const char* name, const char* column) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        return workbook.findSheet(name)->columnWidth(sheet::columnNumber(column));
    }
};

// The user's application language for one test: the process's languages module made for it
// when there is none, else its language set and put back afterwards.
class Language {
public:
    explicit Language(int language) : made_(!textbank::GetComLanguages()) {
        if (made_) {
            textbank::CreateComLanguages(
                std::make_unique<textbank::MemoryUserLanguageStore>(language, language));
        } else {
            before_ = textbank::GetComLanguages()->GET_USER_APL_LANG_ID();
            textbank::GetComLanguages()->SET_USER_APL_LANG(language, 0);
        }
    }
    ~Language() {
        if (made_)
            textbank::FreeComLanguages();
        else
            textbank::GetComLanguages()->SET_USER_APL_LANG(before_, 0);
    }

private:
    bool made_;
    int before_ = 0;
};

TEST(ClientbookReleaseFormKinds, ByTypeOrTheLineBefores) {
    const std::tuple<core::Variant, const char*, const char*> cases[] = {
        {core::Variant(std::int64_t(1)), "", "по нефтепродуктам"},
        {core::Variant(std::int64_t(2)), "", "по газу"},
        {core::Variant(std::int64_t(3)), "по газу", "по товарам"},
        {core::Variant(std::int64_t(4)), "", "по услугам"},
        {core::Variant(std::int64_t(5)), "", "по проездным сборам"},
        {core::Variant(std::int64_t(6)), "по газу", "по газу"},
        {core::Variant(std::int64_t(0)), "по услугам", "по услугам"},
        {core::Variant(), "", ""}};
    for (const auto& [type, previous, kind] : cases)
        EXPECT_EQ(clientbook::TdmTurnoverForBLUBlank::serviceTypeName(type, previous), kind)
            << type.toString() << " after " << previous;
}

// Firm 2310 over March: each operation signed as it moved the account, a quantity of 0 left
// empty, the services' totals (sorted by service), the currencies' balances from the two calls
// (the unconfirmed online sale counted there whatever the lines' online kind), the totals by
// service where the top-up and the write-off of АИ-92 cancel; sorted by date no service footer,
// the confirmed lines alone and the client by its import id; without the servicings no footer
// and the lines' rows hidden.
TEST_F(ClientbookActivities, TurnoverByServicesSignedByTheMarks) {
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
        bool serviceHidden;  // column F
        bool linesHidden;    // the first line's row
    };
    const Case cases[] = {
        {"by service with totals",
         {{"Sort", V(std::string("SERVICE"))}, {"ServiceTotals", V(true)}},
         {{"A7", "[2310] Сигма-Т"},
          {"B9", "Деньги"},
          {"B11", "Деньги"},
          {"A12", "02.03.2024"},
          {"B12", "Оплата"},
          {"E12", ""},
          {"G12", ""},
          {"H12", "1 000.00"},
          {"J12", "1 000.00"},
          {"P12", ""},
          {"B13", "Итого по услуге"},
          {"J13", "1 000.00"},
          {"B14", "АИ-92"},
          {"E15", "-10.00"},
          {"G15", "50.00"},
          {"J15", "-500.00"},
          {"C18", "7900902310"},
          {"D18", "Обычная"},
          {"I18", "-10.00"},
          {"J18", "-300.00"},
          {"J19", "-120.00"},
          {"E20", "-7.00"},
          {"I20", "-10.00"},
          {"J20", "-420.00"},
          {"E23", "1 000.00"},
          {"H23", "920.00"},
          {"K23", "0.00"},
          {"E24", "0.00"},
          {"K24", "80.00"},
          {"K25", "120.00"},
          {"B26", "АИ-92"},
          {"B29", "Пополнение счета"},
          {"E29", "40.00"},
          {"J29", "2 000.00"},
          {"B30", "Списание со счета"},
          {"E30", "-40.00"},
          {"J31", "0.00"},
          {"E34", "40.00"},
          {"E35", "40.00"},
          {"K35", "0.00"},
          {"H40", "Деньги"},
          {"K40", "1 000.00"},
          {"H41", "АИ-92"},
          {"I41", "-10.00"},
          {"K41", "-500.00"},
          {"H42", "ДТ"},
          {"I42", "-7.00"},
          {"J42", "-10.00"},
          {"K42", "-420.00"},
          {"A53", "[0] - номер клиента;"}},
         true,
         false},
        {"by date, confirmed, import id",
         {{"Sort", V(std::string("DATEOF"))},
          {"OnlineTrnKind", V(std::int64_t(1))},
          {"ImportId", V(true)}},
         {{"A7", "[IMP-2310,2310] Сигма-Т"},
          {"B13", "ДТ"},
          {"J14", "-300.00"},
          {"B15", "АИ-92"},
          {"J16", "-500.00"},
          {"B17", "Итого по валюте"},
          {"H19", "920.00"},
          {"K21", "120.00"},
          {"A25", "03.03.2024"},
          {"B25", "Пополнение счета"},
          {"J26", "-2 000.00"},
          {"B32", "Итого по клиенту"},
          {"H34", ""},
          {"A43", "[код импорта/код] - клиент;"}},
         false,
         false},
        {"without the servicings",
         {{"NoServices", V(true)}},
         {{"B9", "Деньги"},
          {"J18", "-120.00"},
          {"B19", "АИ-92"},
          {"E23", "-40.00"},
          {"B24", "Итого по клиенту"},
          {"D25", ""}},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(9, c.options, {{2310, 1}}, 1, "TransactionOfServices");
        expectCells(book, "TransactionOfServices", c.cells);
        EXPECT_EQ(columnWidth(book, "TransactionOfServices", "F") == 0, c.serviceHidden);
        EXPECT_EQ(rowHeight(book, "TransactionOfServices", 12) == 0, c.linesHidden);
        EXPECT_EQ(rowHeight(book, "TransactionOfServices", 6) == 0, c.linesHidden);
    }
}

// Firms 2311 and 2312 over March: a line per entry with its quantity and what it gave back
// (positive), the cards' rest of the service under scheme 7, the totals by service name of both
// firms; the window's default hides the services without a top-up or a write-off; the formed
// rests alone leave the used-up entry out, the used ones alone keep it only; changing the
// opening rest shows the quantity as bought.
TEST_F(ClientbookActivities, FixedPriceActivitiesByEntry) {
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
    };
    const V no(false), yes(true);
    const Case cases[] = {
        {"every service, totals",
         {{"HideWithoutWriteOffs", no}, {"HideWithoutTopUps", no}, {"Totals", yes}},
         {{"A8", "[2311] Фикс-Т"},
          {"A9", "АИ-92"},
          {"A10", "10.02.2024"},
          {"C10", "50.00"},
          {"D10", "2 000.00"},
          {"E10", "Действует"},
          {"F10", "110.00"},
          {"G10", "40.00"},
          {"H10", "12.50"},
          {"I10", "Нет"},
          {"K10", "80.00"},
          {"L10", "0.00"},
          {"M10", "10.00"},
          {"N10", "30.00"},
          {"O10", "40.00"},
          {"F11", "65.00"},
          {"G11", "25.00"},
          {"I11", "Да"},
          {"L11", "50.00"},
          {"O12", "80.00"},
          {"A14", "ДТ"},
          {"H15", "4.00"},
          {"K15", "40.00"},
          {"E16", "Использован"},
          {"O16", "0.00"},
          {"A19", "[2312] Фикс-2"},
          {"H21", "0.00"},
          {"L21", "20.00"},
          {"A25", "Итого по услугам:"},
          {"A28", "АИ-92"},
          {"K28", "80"},
          {"L28", "70"},
          {"M28", "10"},
          {"N28", "40"},
          {"O28", "100"},
          {"A29", "ДТ"},
          {"K29", "40"},
          {"O29", "40"},
          {"A39", "[0] - номер клиента"}}},
        {"the window's default",
         {{"Totals", yes}},
         {{"A9", "АИ-92"},
          {"F11", "65.00"},
          {"A12", "Итого по услуге"},
          {"A14", ""},
          {"A18", "АИ-92"},
          {"L18", "50"},
          {"O18", "80"},
          {"A19", ""}}},
        {"formed rests, opening rest changed",
         {{"HideWithoutWriteOffs", no},
          {"HideWithoutTopUps", no},
          {"RemainderKinds", V(std::string("100"))},
          {"ChangeOpeningRest", yes}},
         {{"F10", "100.00"},
          {"F11", "50.00"},
          {"A15", "01.02.2024"},
          {"A16", "Итого по услуге"},
          {"A18", "[2312] Фикс-2"},
          {"A23", ""}}},
        {"used rests",
         {{"HideWithoutWriteOffs", no},
          {"HideWithoutTopUps", no},
          {"RemainderKinds", V(std::string("010"))}},
         {{"A8", "[2311] Фикс-Т"},
          {"A9", "ДТ"},
          {"A10", "12.03.2024"},
          {"N10", "10.00"},
          {"A11", "Итого по услуге"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(build(24, c.options, {{2311, 1}, {2312, 1}}, 1, "FixedPriceActivities"),
                    "FixedPriceActivities", c.cells);
    }
}

// The services chosen narrow the entries: ДТ alone.
TEST_F(ClientbookActivities, FixedPriceActivitiesOfTheChosenServices) {
    fillList("REP_FP_ACTIVITIES", {V(std::int64_t(5))});
    expectCells(build(24,
                      {{"ServicesChosen", V(true)},
                       {"HideWithoutWriteOffs", V(false)},
                       {"HideWithoutTopUps", V(false)}},
                      {{2311, 1}}, 1, "FixedPriceActivities"),
                "FixedPriceActivities", {{"A9", "ДТ"}, {"A12", "Итого по услуге"}, {"A14", ""}});
}

// Private person 2313's form: its requisites, parts "I." and "II.", the goods of no service type
// under the fuels' kind, every figure in the private persons' columns; the receipt's wording
// only in Russian.
TEST_F(ClientbookActivities, ReleaseFormOfAPrivatePerson) {
    for (const int language : {textbank::kLangRussian, 9}) {
        SCOPED_TRACE(language);
        const Language user(language);
        const bool russian = language == textbank::kLangRussian;
        const std::string book =
            build(29, {{"Okjulp", V(std::string("47.30"))}}, {{2313, 0}}, 0, "TurnoverForBLUBlank");
        expectCells(book, "TurnoverForBLUBlank",
                    {{"C9", "47.30"},
                     {"C12", "[2313] Лесной И.И."},
                     {"C14", "Москва, ул. Лесная, 5"},
                     {"C15", "Л-2313"},
                     {"C16", "40817810000000002313"},
                     {"C17", "Банк Восток"},
                     {"C18", "30101810000000000313"},
                     {"C20", russian ? "01.03.2024 - 31.03.2024" : "3/1/2024 - 3/31/2024"},
                     {"C21", "03/2024"},
                     {"A28", "I."},
                     {"A31", russian ? "по нефтепродуктам" : "by oil products"},
                     {"A32", "АИ-92"},
                     {"C32", "10"},
                     {"D32", ""},
                     {"E32", "50"},
                     {"H32", "416.67"},
                     {"I32", "0.00"},
                     {"J32", "5.00"},
                     {"L32", "500.00"},
                     {"M32", ""},
                     {"A34", russian ? "по нефтепродуктам" : "by oil products"},
                     {"A35", "Товары"},
                     {"H35", "125.00"},
                     {"L35", "150.00"},
                     {"A41", "II."},
                     {"A45", "ДТ"},
                     {"H45", "250.00"},
                     {"L45", "300.00"},
                     {"F51", russian ? "Товар (услуги) получен в полном объеме." : ""},
                     {"F52", russian ? "Претензий по количеству и качеству не имею." : ""}});
        if (russian) {
            EXPECT_EQ(cell(book, "TurnoverForBLUBlank", "C22"), "«31» Март 2024г.");
        }
    }
}

// Firm 2050's sale of 10.20 and its return in the others' columns: as they stand, or rounded
// away from zero to 11 and -11 (the sums without VAT 9.27 to 10, the discount 0.60 to 1).
TEST_F(ClientbookActivities, ReleaseFormRoundsAwayFromZero) {
    struct Case {
        bool round;
        Cells cells;
    };
    const Case cases[] = {
        {false,
         {{"D32", "0.2"},
          {"H32", "0.00"},
          {"I32", "9.27"},
          {"K32", "0.60"},
          {"M32", "10.20"},
          {"N32", "51"},
          {"D33", "-0.2"},
          {"I33", "-9.27"},
          {"M33", "-10.20"},
          {"J34", "0.60"}}},
        {true,
         {{"I32", "10"},
          {"K32", "1"},
          {"M32", "11"},
          {"I33", "-10"},
          {"M33", "-11"},
          {"J34", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        expectCells(build(29, {{"Round", V(c.round)}}, {{2050, 1}}, 1, "TurnoverForBLUBlank"),
                    "TurnoverForBLUBlank", c.cells);
    }
}

}  // namespace
}  // namespace clientbooktest
