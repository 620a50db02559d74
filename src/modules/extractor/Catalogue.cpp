/*
 * Holds the fixed table of export kinds and turns it into the list of reports that the service
 * declares. A kind's position in the table is its number, and catalogueReports keeps that order,
 * so the index of a declared report equals its row. The table is constant data; the function
 * builds a new list on each call and keeps no state.
 */
#include "Catalogue.h"

namespace extractor {

namespace {
constexpr PeriodShown kTimes = PeriodShown::DatesAndTimes;
constexpr PeriodShown kDates = PeriodShown::Dates;
constexpr PeriodShown kNone = PeriodShown::Hidden;
// Named once because rows 12 and 17 must carry the same value. A search by this GUID alone cannot
// tell the two apart.
constexpr const char* kSaleBookGuid = "A06851D8-923C-4682-ADE1-2DA509DD0C54";
}  // namespace

// The entries must stand in the order of ExportRow, since nothing in a row repeats its number. An
// extra entry does not compile, but a forgotten one does: the last element would then be
// zero-initialized, with a null guid. The final flag is false for rows 12, 17 and 18, whose fields
// do not come from V_EXPORT_DATA.
const std::array<CatalogueRow, kExportRows> kCatalogue = {{
    {"82B34E4E-6A50-4383-9257-11F5C512736A",
     {"Оборот по клиентам", "Turnover by client"},
     {},
     kTimes,
     true},
    {"0AAD86C2-89AE-49E8-92CD-E10B0C745CB7",
     {"Оборот по клиентам-2", "Turnover by client 2"},
     {},
     kTimes,
     true},
    {"FCBA2D32-F48B-4750-BBA4-22F9C01589BF",
     {"Оборот по картам", "Turnover by card"},
     {},
     kTimes,
     true},
    {"6FAF9E3B-F67A-4747-BF59-C78E012E5F22",
     {"Обслуживания карт на ТО", "Card services at points of sale"},
     {},
     kTimes,
     true},
    {"EFE80957-D366-41F8-B4EE-E0D8CFBD2BFF",
     {"Оборот по категориям с учетом смен на терминале",
      "Turnover by category with terminal shifts"},
     {},
     kDates,
     true},
    {"1D66F435-4D5A-4485-AE04-880AF353FE78", {"Карты клиентов", "Client cards"}, {}, kNone, true},
    {"C4FD4867-0185-45C0-A21B-F49BAD7A8614",
     {"Обслуживания карт на ТО-2", "Card services at points of sale 2"},
     {},
     kTimes,
     true},
    {"7D2A0E5F-EB97-42B5-9944-897832ABB65E",
     {"Межфилиальные обслуживания", "Inter-branch services"},
     {},
     kTimes,
     true},
    {"5EAB77D4-71C8-4ADB-839D-FC29F41749CB",
     {"Обслуживания карт на ТО-3", "Card services at points of sale 3"},
     {},
     kTimes,
     true},
    {"5DC722DE-A3E5-4471-9D5A-B3E0258D5256",
     {"Оборотно-сальдовая ведомость", "Turnover and balance sheet"},
     {},
     kTimes,
     true},
    {"DECC452D-2537-4865-AA36-D9E874CB0CBD",
     {"Обслуживания карт на ТО-4", "Card services at points of sale 4"},
     {},
     kTimes,
     true},
    {"80F6A3CE-6411-46C3-98BC-94133C1C71A7",
     {"Остатки средств на кошельках", "Purse balances"},
     {},
     kNone,
     true},
    {kSaleBookGuid,
     {"Счета-фактуры", "VAT invoices"},
     {"Выгрузка счетов-фактуры", "Export of VAT invoices"},
     kDates,
     false},
    {"2C8E33D2-00C4-4208-9A9A-DEF6370CAEFE",
     {"Обслуживание чужих клиентов на своих ТО", "Other issuers' clients at own points of sale"},
     {},
     kTimes,
     true},
    {"5AAD379D-6DBF-4006-987F-17C67F1F7DFE",
     {"Пополнения кошельков карт", "Card purse top-ups"},
     {},
     kTimes,
     true},
    {"330017F4-3658-4AF0-949C-10E80B950779",
     {"Оборот по ценам", "Turnover by price"},
     {},
     kTimes,
     true},
    {"EAA9A62A-4F97-4482-B83B-10807412F44B",
     {"Обслуживания карт на ТО-5", "Card services at points of sale 5"},
     {"Обслуживания карт на ТО. Возврат будет учтен в транзакциях обслуживания",
      "Card services at points of sale. Returns are counted in the service transactions"},
     kNone,
     true},
    {kSaleBookGuid,
     {"Счета-фактуры на СО", "VAT invoices for service maintenance"},
     {"Выгрузка счетов-фактуры на сервесное обслуживание",
      "Export of VAT invoices for service maintenance"},
     kDates,
     false},
    {"5D48CB7E-A55E-4EC6-8FCB-72225F27ABAC",
     {"Расшифровка отпуска товаров и услуг по топливным картам",
      "Decode of goods and services released on fuel cards"},
     {"Выгрузка расшифровки отпуска нефтепродуктов, сжиженных углеводородов, сопутствующих "
      "товаров и услуг по топливным картам",
      "Export of the decode of oil products, liquefied gas, accompanying goods and services "
      "released on fuel cards"},
     kTimes,
     false},
}};

// The description falls back to the name as a whole caption, judged by the Russian text alone: row
// 0 declares its name twice, while row 12 keeps its own description. Dates and DatesAndTimes both
// become true in the last value, so only the hidden periods of rows 5, 11 and 16 give false.
std::vector<framework::ServiceReport> catalogueReports() {
    std::vector<framework::ServiceReport> reports;
    for (const CatalogueRow& row : kCatalogue)
        reports.push_back({row.guid,
                           row.name,
                           row.description.russian.empty() ? row.name : row.description,
                           {},
                           row.period != PeriodShown::Hidden});
    return reports;
}

}  // namespace extractor
