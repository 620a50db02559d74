// Firm 958 of the general reports' fixture (SummaryFixture.md, "Card turnover 2 and the act of
// oil products"): a card whose purses hold more currencies than a footer has blocks, a money
// purse with more purse services than its lines, transactions under a contract and without
// one, and a second card with a purse used only before March and a purse never used.

#include "schema/seed/SummaryFixture.h"

#include "core/DateTime.h"
#include "db/Session.h"

#include <string>

namespace schema {

void seedSummaryCardFixture(db::Session& s) {
    auto at = [](int month, int day, int hour) {
        return core::DateTime::fromDateTime(2024, month, day, hour, 0, 0, 0);
    };
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, OKPO, DOGOVOR, E_MAIL) "
        "VALUES (958, 1, 'Каппа', 0, 1, '7701000961', '96196196', 'К-961', "
        "'client961@example.org')");
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "DATE_ISSUE) VALUES (900061, 7900900061, 0, 958, 1, 'Держатель', 1, :D), "
        "(900062, 7900900062, 0, 958, 1, 'Второй', 1, :D)",
        {{"D", at(1, 10, 12)}});
    for (int purse = 1; purse <= 17; ++purse)
        s.execute(
            "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES (900061, "
            ":P, 1, 'Кошелек')",
            {{"P", purse}});
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES "
        "(900062, 2, 1, 'АИ-92'), (900062, 5, 1, 'ДТ')");
    struct Sale {
        int id, card, month, day, purse, service, operation;
        double amount, before, after;
        const char* contract;
    };
    std::vector<Sale> sales;
    // Card 900061: in each purse p (1 to 17) a sale of service p, p units for 10.00 p, under
    // the contract К-961 (purse 1's discount 1.00); in the money purse the purse write-offs
    // (24) of the services 1 to 20, each 1 unit for 5.00.
    for (int p = 1; p <= 17; ++p)
        sales.push_back({9006100 + p, 900061, 3, 1 + p, p, p, 1, double(p), 10.0 * p,
                         p == 1 ? 9.0 : 10.0 * p, "К-961"});
    for (int service = 1; service <= 20; ++service)
        sales.push_back({9006120 + service, 900061, 3, 20, 1, service, 24, 1.0, 5.0, 5.0, nullptr});
    // Card 900062: an АИ-92 sale in February only; its ДТ purse never used.
    sales.push_back({9006201, 900062, 2, 15, 2, 2, 1, 4.0, 200.0, 200.0, nullptr});
    for (const Sale& t : sales)
        s.execute(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "OC_CONTRACT, ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, "
            "ID_SERVICE, ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_PRICE, "
            "BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE) VALUES (:ID, :G, :D, :D, :K, "
            "958, 1, :C, 1, 1, 1, 100, 1, :S, :O, :CUR, 1, :A, :BP, :B, :DI, :AP, :AF)",
            {{"ID", t.id},
             {"G", "SUMMARY-" + std::to_string(t.id)},
             {"D", at(t.month, t.day, 12)},
             {"K", t.card},
             {"C", t.contract ? core::Variant(std::string(t.contract)) : core::Variant()},
             {"S", t.service},
             {"O", t.operation},
             {"CUR", t.purse},
             {"A", t.amount},
             {"BP", t.before / t.amount},
             {"B", t.before},
             {"DI", t.before - t.after},
             {"AP", t.after / t.amount},
             {"AF", t.after}});
}

}  // namespace schema
