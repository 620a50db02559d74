/*
 * Replaces the whole content of eight client category tables with fixed rows and adds five sales
 * to TRN, all through the caller's session. Categories go in first, then the attachment states,
 * one run, the history that points at both, the settings and last the sales. Constant ids tie the
 * rows together, so a category or run that gets another number needs the same change in the
 * history.
 */
#include "schema/seed/TieringFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>

namespace schema {
namespace {

using V = core::Variant;

core::DateTime tieringDay(int year, int month, int d) {
    return core::DateTime::fromDate(year, month, d);
}

}  // namespace

void seedTieringFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // There is no WHERE, so rows from other seeds go too. The order runs from the referring rows
    // to the referred: history before the runs and categories it names, and each ZC_ row before
    // the row whose id it carries.
    for (const char* sql :
         {"DELETE FROM ZC_HISTORY", "DELETE FROM CATEGORY_HISTORY", "DELETE FROM ZC_RUN",
          "DELETE FROM CATEGORY_RUN", "DELETE FROM ZC_CATEGORY", "DELETE FROM CATEGORY",
          "DELETE FROM ZC_CLIENT_ATTACH", "DELETE FROM CATEGORY_SETTING"})
        exec(sql);
    // id, name, purpose, range use, from, to (null: unlimited), external id
    struct Category {
        int id;
        const char* name;
        int purpose, rangeUse;
        // V instead of double, because an empty V is what stores a missing limit as NULL.
        V from, to;
        V ext;
    };
    // Nothing covers 5000.00 to 9999.99: a sum of 7000 is above the top of category 2 and below
    // the bottom of 3.
    const Category categories[] = {
        {0, "Без категории", 0, 0, V(), V(), V()},       {1, "Малые", 0, 1, 0.0, 999.99, "S"},
        {2, "Средние", 0, 1, 1000.0, 4999.99, "M"},      {3, "Крупные", 0, 1, 10000.0, V(), "L"},
        {4, "Собственные нужды", 1, 0, V(), V(), "OWN"}, {5, "Пустая", 0, 0, V(), V(), V()}};
    for (const Category& c : categories) {
        exec(
            "INSERT INTO CATEGORY (ID, NAME, RANGE_FROM, RANGE_TO, EXTERNAL_ID) VALUES "
            "(:ID, :N, :F, :T, :E)",
            {{"ID", c.id}, {"N", c.name}, {"F", c.from}, {"T", c.to}, {"E", c.ext}});
        exec(
            "INSERT INTO ZC_CATEGORY (ID_CATEGORY, FULL_NAME, PURPOSE, RANGE_USE) VALUES "
            "(:ID, :N, :P, :R)",
            {{"ID", c.id}, {"N", c.name}, {"P", c.purpose}, {"R", c.rangeUse}});
    }
    // Automatic re-attachment (stored kinds: 1 firm, 0 person): firms 1 and 4 and person 1
    // allowed, firm 2 forbidden, firm 3 undefined.
    exec(
        "INSERT INTO ZC_CLIENT_ATTACH (ID_CLIENT, WHO, CATEGORY_ATTACH) VALUES (1, 1, 1), "
        "(2, 1, 2), (3, 1, 0), (4, 1, 1), (1, 0, 1)");
    // History row 2 names this run by its id 1, so the run is written before the history.
    exec("INSERT INTO CATEGORY_RUN (ID, DATE_RUN, STATE) VALUES (1, :D, 1)",
         {{"D", tieringDay(2023, 2, 1)}});
    exec(
        "INSERT INTO ZC_RUN (ID_RUN, DATE_OPERATION, PERIOD_LENGTH, PERIOD_FINISH, "
        "PERIOD_MEASUREMENT, WITH_DPOS, USER_ID, COUNT_CLIENT, NEW_COUNT_CLIENT) VALUES "
        "(1, :O, 1, 'DAT', 'M', 1, 1, 3, 1)",
        {{"O", core::DateTime::fromDateTime(2023, 2, 1, 8, 0, 0)}});
    // id, client, stored kind, category, from, run
    struct Link {
        int id, client, who, category;
        core::DateTime from;
        V run;
    };
    // Rows have a start and no end: firm 1 gets category 1 from 1 January and category 2 from 1
    // February 2023. Rows 1 and 7 share client number 1 and differ in WHO, one being the firm and
    // the other the person.
    const Link links[] = {
        {1, 1, 1, 1, tieringDay(2023, 1, 1), V()}, {2, 1, 1, 2, tieringDay(2023, 2, 1), 1},
        {3, 2, 1, 2, tieringDay(2023, 1, 1), V()}, {4, 3, 1, 1, tieringDay(2023, 1, 1), V()},
        {5, 3, 1, 3, tieringDay(2099, 1, 1), V()}, {6, 4, 1, 4, tieringDay(2023, 1, 1), V()},
        {7, 1, 0, 1, tieringDay(2023, 1, 1), V()}};
    for (const Link& l : links) {
        exec(
            "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) VALUES "
            "(:ID, :C, :W, :K, :D)",
            {{"ID", l.id}, {"C", l.client}, {"W", l.who}, {"K", l.category}, {"D", l.from}});
        exec("INSERT INTO ZC_HISTORY (ID_HISTORY, DATE_OPERATION, ID_RUN) VALUES (:ID, :O, :R)",
             {{"ID", l.id}, {"O", l.from}, {"R", l.run}});
    }
    exec(
        "INSERT INTO CATEGORY_SETTING (NAME, VALUE) VALUES ('PERIOD_LENGTH', '1'), "
        "('PERIOD_MEASUREMENT', 'M'), ('PERIOD_FINISH', 'DAT'), ('WITH_DPOS', '1')");
    // Sales of March 2023: firm 1 12 000.00 in two, person 1 800.00, firm 2 3 000.00.
    struct Sale {
        int id, client, who;
        core::DateTime when;
        double amount, sum;
    };
    // Firm 1 reaches 7000 + 5000 = 12000, in the range of category 3 while its history stands at
    // 2. Person 1 with 800 and firm 2 with 3000 stay in the ranges they have. The sale of 1 April
    // tests the period's edge: counted in, it would lift firm 1 to 111999.
    const Sale sales[] = {{9100001, 1, 1, tieringDay(2023, 3, 5), 200, 7000},
                          {9100002, 1, 1, tieringDay(2023, 3, 31), 100, 5000},
                          {9100003, 1, 0, tieringDay(2023, 3, 10), 15, 800},
                          {9100004, 2, 1, tieringDay(2023, 3, 12), 60, 3000},
                          {9100005, 1, 1, tieringDay(2023, 4, 1), 999, 99999}};
    for (const Sale& t : sales)
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
            "AFTER_SUMPRICE) VALUES (:ID, :G, :D, :D, 1, :C, :W, 1, 1, 1, 2, 1, 1, :A, :S)",
            {{"ID", t.id},
             {"G", "TIERING-" + std::to_string(t.id)},
             {"D", t.when},
             {"C", t.client},
             {"W", t.who},
             {"A", t.amount},
             {"S", t.sum}});
}

}  // namespace schema
