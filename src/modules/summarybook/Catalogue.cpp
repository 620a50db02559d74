/*
 * Holds the fixed table of general reports and hands it out in three forms: the whole list, one
 * row by number, and the list a service publishes. The table is built once, on first use, and the
 * other two forms are read from it, so they cannot disagree. A row's number comes purely from its
 * position among the entries, and the period rule is keyed by that same number. The order of the
 * entries is therefore part of the data, not a matter of presentation.
 */
#include "Catalogue.h"

#include "core/Error.h"

namespace summarybook {

namespace {

// Rows without the window's period: the as-of reports.
bool withPeriod(int row) {
    // These are row numbers, not page numbers: 10 is the remainders on clients' accounts, 17 to 19
    // are receivables, receivables-2 and payables. A number missing from the list gets the period
    // panel, so a new report has it unless its row is added here. The list must be renumbered
    // together with the entries if their order changes.
    for (int r : {10, 17, 18, 19, 29, 30, 36, 37})
        if (r == row) return false;
    return true;
}

// Numbers the entries from 0 while copying them into rows. Inserting or removing an entry anywhere
// but at the end shifts every later number, which would misdirect withPeriod and the row constants
// in the header. For example, an entry added before the reconciliation act would move that act
// from 9 to 10, while kReconciliationActRow would still say 9.
std::vector<CatalogueRow> makeCatalogue() {
    struct Entry {
        const char* guid;
        framework::Caption name;
        framework::Caption description;
        // The page is independent of the row number: row 4, turnover by price, shows page 3, and
        // row 40 shows page 37. Rows 1, 7, 8, 22 and 25 share page 0, and every other row has a
        // page of its own. A page therefore cannot be used to find its row.
        int page;
    };
    const Entry entries[] = {
        {"B9796FD6-D17D-4805-BC1A-2F09B1268484", {"Итог по клиентам", "Client totals"}, {}, 1},
        {"C31035AF-47B4-405B-B04D-7CA142E14422", {"Остатки на картах", "Card balances"}, {}, 0},
        {"8021CDAF-930A-4B36-A5AA-29777A7B41E9",
         {"Оборот по услугам", "Turnover by service"},
         {},
         2},
        {"D6923487-FD2B-4D2C-8DBD-F3774ABC922E",
         {"Оборот по ТО", "Turnover by point of sale"},
         {},
         5},
        {"2CC210F3-51F3-44C6-8037-F11B8B4F67EB", {"Оборот по ценам", "Turnover by price"}, {}, 3},
        {"4AA9943D-ED39-44F8-B127-DF5B8546FE6E",
         {"Оборот по группам ТО", "Turnover by point-of-sale group"},
         {},
         4},
        {"43FE96FC-657C-495A-BBD4-4AB2A1A42565",
         {"Оборот по обслуживанию", "Servicing turnover"},
         {},
         8},
        {"E80800BD-1365-4A92-A99F-BEA6914FC38F",
         {"Оборот по ТО с учетом смен на терминалах",
          "Turnover by point of sale with terminal shifts"},
         {},
         0},
        {"7005964D-1D8A-4A34-9032-199F5FFA477C",
         {"Оборот по обслуживанию с учетом смен на терминалах",
          "Servicing turnover with terminal shifts"},
         {},
         0},
        {"2B3E3F4C-56F3-4CC6-9B86-C79E39CC0DD0", {"Акт сверки", "Reconciliation act"}, {}, 9},
        {"4EC98677-7993-4F43-B09B-8CF1314AD400",
         {"Остаток на р/счетах клиентов", "Remainders on clients' accounts"},
         {},
         6},
        {"9449DBC4-AEDC-4996-8642-54C090E3238A",
         {"Анализ расходов клиентов за периоды", "Clients' spending by periods"},
         {},
         7},
        {"BDCABFC7-F292-4DB8-A339-CC7208BADDC5",
         {"Оборотно-сальдовая ведомость", "Turnover-balance sheet"},
         {},
         11},
        {"7345E90A-D8A2-431E-935C-5BEABA264621", {"Сверка расчетов", "Settlement check"}, {}, 17},
        {"2B9BB875-7684-4FA7-93AF-C5717486611C",
         {"Итоги клиентов по периодам", "Client totals for two periods"},
         {},
         12},
        {"EA513A25-3999-4380-BDC2-83CDC75D6C79",
         {"Накопленные бонусы", "Accumulated bonuses"},
         {},
         13},
        {"A45C126C-B1F1-48E8-9D12-81FC94F1CCC0",
         {"Оборот по счетам клиентов за наличный расчет",
          "Turnover of clients' accounts paid in cash"},
         {},
         14},
        {"0C9D121E-ABC7-417F-8F86-AD85D05BBC08",
         {"Дебиторская задолженность", "Receivables"},
         {"Дебиторская задолженность - задолженность клиента перед эмитентом ОЦ",
          "Receivables - the client's debt to the operating centre's issuer"},
         15},
        {"DED7CDC2-8B1F-4E24-9B89-D862391AEA90",
         {"Дебиторская задолженность-2", "Receivables-2"},
         {"Дебиторская задолженность-2 - задолженность клиента перед эмитентом ОЦ",
          "Receivables-2 - the client's debt to the operating centre's issuer"},
         26},
        {"48F59CC0-A6ED-47FD-AE2B-7F110E38D8CE",
         {"Кредиторская задолженность", "Payables"},
         {"Кредиторская задолженность - задолженность эмитента ОЦ перед клиентом",
          "Payables - the operating centre's issuer's debt to the client"},
         16},
        {"58AEC442-3A0D-4B24-AF67-32027952BC12",
         {"Оборот по обслуживанию-2", "Servicing turnover-2"},
         {},
         31},
        {"57B19A98-B13A-4D99-B234-20B10D05AD5C",
         {"Отчет по видам платежей", "Payments by type"},
         {},
         18},
        {"172DAA7D-ED57-4676-A2A3-7A142274AA19",
         {"Оборот по ТО-2", "Turnover by point of sale-2"},
         {},
         0},
        {"E321AA2D-26B7-4423-AB14-5986B01C0340",
         {"Оборот по обслуживанию-3", "Servicing turnover-3"},
         {},
         30},
        {"FEF9743F-4045-4FB6-9ABD-669F441E4F78",
         {"Оборот по ТО в разрезе валют", "Turnover by point of sale and currency"},
         {},
         19},
        {"B01EE5E3-DF6F-449A-9CB4-F4044B9C4B13",
         {"Пополнения и списания кошельков карт в ОЦ",
          "Top-ups and write-offs of card purses in the operating centre"},
         {},
         0},
        {"06DB05FB-E105-4F69-A6A7-631305F4DB8E",
         {"Обслуживания в разрезе счетов-фактур", "Servicing by VAT invoice"},
         {},
         20},
        {"B038571A-69ED-41DF-9A35-7C79874C887A",
         {"Акт приема-передачи нефтепродуктов", "Acceptance-transfer act of oil products"},
         {},
         21},
        {"CB24976D-3BC4-460B-9383-47BA3E890580", {"Оборот по картам-2", "Card turnover-2"}, {}, 22},
        {"A52480F8-B909-4CFF-981C-0E59749EF105",
         {"Остатки на счетах и картах", "Remainders on accounts and cards"},
         {"Остатки на счетах и картах на определенную дату",
          "Remainders on accounts and cards as of a date"},
         23},
        {"D320DB68-2188-4F57-B00B-D51BBF695D18",
         {"Тарифы компенсаций", "Compensation tariffs"},
         {},
         24},
        {"A271203E-4CA1-4B35-A9AA-0C842C64B64C",
         {"Месячные обороты по услугам", "Monthly turnover by service"},
         {},
         25},
        {"235C5A3A-3654-417F-AEB6-DE85F46483AC",
         {"Акт приема-передачи и сверки расчетов", "Acceptance and settlement act"},
         {},
         27},
        {"10735253-269F-45E8-BD6A-76D3514A8728",
         {"Оборот по счетам и картам", "Turnover on accounts and cards"},
         {},
         36},
        {"06F30EA8-EB57-413C-9A5E-53899A445E6D",
         {"Оборот по услугам-2", "Turnover by service-2"},
         {},
         28},
        {"D3600488-4DBF-43E6-B39B-B80A655219FC",
         {"Оборот по обслуживанию-4", "Servicing turnover-4"},
         {},
         29},
        {"2FCE7986-7BE6-4DCB-9B74-12A8166B929E",
         {"Дебиторская задолженность-3", "Receivables-3"},
         {"Дебиторская задолженность-3 - задолженность клиента перед эмитентом ОЦ",
          "Receivables-3 - the client's debt to the operating centre's issuer"},
         32},
        {"403A2FC9-331E-41EA-A71D-7D6481559D7D",
         {"Кредиторская задолженность-2", "Payables-2"},
         {"Кредиторская задолженность - задолженность эмитента ОЦ перед клиентом",
          "Payables - the operating centre's issuer's debt to the client"},
         33},
        {"BEAE3C69-BDC3-4916-8BF1-3E82E75E70CC",
         {"Оборот по услугам в разрезе тарифов", "Turnover by service and tariff"},
         {},
         34},
        {"6E7BF0EF-21AB-4A7F-8B0D-3846EAC0A624",
         {"Оборот по обслуживанию с учетом смен на терминалах-2",
          "Servicing turnover with terminal shifts-2"},
         {"Оборот по обслуживанию с учетом смен на терминалах",
          "Servicing turnover with terminal shifts"},
         35},
        {"39EFC357-44BA-42AF-87F6-258E340C8220",
         {"Оборот по клиентам", "Turnover by client"},
         {"Оборот по клиентам с учетом схем обслуживания",
          "Turnover by client and servicing scheme"},
         37},
    };
    std::vector<CatalogueRow> rows;
    int row = 0;
    for (const Entry& e : entries) {
        // Only the Russian text decides whether a description exists, so one given in English
        // alone would be replaced by the name in both languages. Row 0 has none and repeats its
        // name, while row 17 keeps its longer text. The guid is stored as a pointer, which stays
        // valid after the local array is gone because it points to a string literal.
        rows.push_back({row, e.guid, e.name, e.description.russian.empty() ? e.name : e.description,
                        e.page, withPeriod(row)});
        ++row;
    }
    return rows;
}

}  // namespace

// The static local is filled on the first call, and the language makes that initialisation safe
// against concurrent first calls. The vector is const and never grows afterwards, so references to
// its rows stay valid until the program's statics are destroyed.
const std::vector<CatalogueRow>& catalogue() {
    static const std::vector<CatalogueRow> rows = makeCatalogue();
    return rows;
}

const CatalogueRow& catalogueRow(int row) {
    // The negative test comes first and the size is cast to int, so -1 is rejected instead of
    // turning into a huge unsigned index. 40 is the last number accepted and 41 throws. The check
    // is needed because the subscript below does none of its own.
    if (row < 0 || row >= int(catalogue().size()))
        throw core::InternalError("summarybook::catalogueRow",
                                  "no catalogue row " + std::to_string(row));
    return catalogue()[std::size_t(row)];
}

// Builds a fresh list on each call, so a caller may drop or reorder entries without touching the
// catalogue. The row number and the page are not copied: index i matches row i only while the list
// is whole, and after that the guid is what still ties an entry to its row. The fourth member is
// left at its default.
std::vector<framework::ServiceReport> catalogueReports() {
    std::vector<framework::ServiceReport> reports;
    for (const CatalogueRow& r : catalogue())
        reports.push_back({r.guid, r.name, r.description, {}, r.period});
    return reports;
}

}  // namespace summarybook
