/*
 * Writes fixed rows for two separate areas, service-fee tariffs and sub-service goods checks,
 * through one session and without committing, so the caller owns the transaction. The tariff half
 * builds its rows in order of reference: services and tariffs, their links, client assignments and
 * exclusions, then invoices and the write-offs that name them. The goods half writes a price list,
 * checks and check lines, which meet through the price and the check GUID. Ids are literals
 * throughout, so a second run in the same database would write the same keys again.
 */
#include "schema/seed/ServtariffFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"

namespace schema {

// The clients 1 to 4 are only named here, not inserted, so they must come from the seed that ran
// before.
void seedServtariffFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    auto day = [](int y, int m, int d) { return core::DateTime::fromDate(y, m, d); };
    // The value, or null where `present` is false.
    auto valueIf = [](bool present, core::Variant value) {
        // A default-built Variant stands for SQL NULL. The value argument is built even when it is
        // then dropped.
        core::Variant result;
        if (present) result = std::move(value);
        return result;
    };
    // 703 costs nothing and 705 is put into no tariff below; only write-off 858 uses it.
    exec(
        "INSERT INTO ZSMC_SERVICE (ID, SERVICE_NAME, PRICE, ADDITIONAL_INFO) VALUES "
        "(701, 'Мониторинг', 1200, 'Круглосуточно'), (702, 'Поддержка', 600, NULL), "
        "(703, 'Отчетность', 0, NULL), (704, 'Выезд специалиста', 3000, NULL), "
        "(705, 'Архивная услуга', 100, NULL)");
    // 801 costs exactly the sum of its services, 1200 + 600 = 1800. 802 does not: its services add
    // up to 1800 but its price is 4800, so the two ways of pricing can be told apart. 803 gets no
    // service rows.
    exec(
        "INSERT INTO ZSMC_TARIFF (ID, TARIFF_NAME, PRICE, ADDITIONAL_INFO) VALUES "
        "(801, 'Базовый', 1800, 'Мониторинг и поддержка'), (802, 'Расширенный', 4800, NULL), "
        "(803, 'Пустой', 0, NULL)");
    exec(
        "INSERT INTO ZSMC_SERVICE_TARIFF (ID_TARIFF, ID_SERVICE) VALUES (801, 701), (801, 702), "
        "(802, 701), (802, 702), (802, 703)");
    const char* assign =
        "INSERT INTO ZSMC_CLIENT_TARIFF (ID, ID_TARIFF, ID_CLIENT, WHO, ACTIVITY_DATE, "
        "INACTIVITY_DATE, IS_ACTIVE) VALUES (:ID, :T, :C, :W, :B, :E, :A)";
    // endMonth must be 2 or 12, or another month of 31 days: the loop turns 2 into the 29th and
    // everything else into the 31st.
    struct Assignment {
        int id, tariff, client, who, endMonth, active;
    };
    // Client id 1 appears with WHO 1 and with WHO 0, so both columns are needed to tell the
    // clients apart. 812 ends on 29 February 2024; 814 covers the whole year but has IS_ACTIVE 0.
    for (const Assignment& a :
         {Assignment{811, 801, 1, 1, 12, 1}, Assignment{812, 801, 2, 1, 2, 1},
          Assignment{813, 801, 1, 0, 12, 1}, Assignment{814, 801, 3, 1, 12, 0},
          Assignment{815, 802, 1, 1, 12, 1}, Assignment{816, 802, 4, 1, 12, 1}})
        exec(assign, {{"ID", a.id},
                      {"T", a.tariff},
                      {"C", a.client},
                      {"W", a.who},
                      {"B", day(2024, 1, 1)},
                      {"E", day(2024, a.endMonth, a.endMonth == 2 ? 29 : 31)},
                      {"A", a.active}});
    // Person 1 keeps only 701 of tariff 801. Firm 4 loses both paid services of 802 and is left
    // with 703 at price 0.
    exec(
        "INSERT INTO ZSMC_NOT_CLIENT_SERVICE (ID_TARIFF, ID_CLIENT, WHO, ID_SERVICE) VALUES "
        "(801, 1, 0, 702), (802, 4, 1, 701), (802, 4, 1, 702)");
    // Invoices of the invoice core: 9701 paid, 9702 and 9703 not.
    const char* invoice =
        "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, NUM_PREFIX, NUM_SUFFIX, NUM_DIVIDER, ID_CLIENT, "
        "WHO, DATE_FACTURA, PERIOD_FROM, PERIOD_TO, FACTURA_TYPE, S_4, DATE_CASH) VALUES "
        "(:ID, :N, 'AB', 'Z', '-', :C, 1, :D, :F, :T, 2, :S, :P)";
    // month is the month billed, not the month of issue; it must stay below 12, as the invoice is
    // dated the first of month + 1.
    struct Invoice {
        int id, number, client, month;
        double sum;
        bool paid;
    };
    // 9703 bills 1 to 29 February and is dated 1 March. Its 1200 covers service 701 alone, which
    // leaves February partly invoiced.
    for (const Invoice& i :
         {Invoice{9701, 17, 1, 1, 1800, true}, Invoice{9702, 18, 2, 1, 1800, false},
          Invoice{9703, 19, 1, 2, 1200, false}})
        exec(invoice, {{"ID", i.id},
                       {"N", i.number},
                       {"C", i.client},
                       {"D", day(2024, i.month + 1, 1)},
                       {"F", day(2024, i.month, 1)},
                       {"T", day(2024, i.month, i.month == 2 ? 29 : 31)},
                       {"S", i.sum},
                       {"P", valueIf(i.paid, day(2024, 2, 10))}});
    // WHO 1 and the VAT rate 20 are fixed in the text. AMOUNT includes the VAT: 1200 * 20 / 120 =
    // 200, and 100 gives 16.67.
    const char* comp =
        "INSERT INTO ZSMC_COMP (ID, ID_TARIFF, ID_CLIENT, WHO, ID_SERVICE, BEGIN_DATE, END_DATE, "
        "AMOUNT, VAT, VAT_AMOUNT, DATE_OF, COMMENTS, ID_INVOICE, CANCELLED) VALUES (:ID, :T, :C, "
        "1, :S, :B, :E, :A, 20, :V, :D, 'Компенсация за сервисное обслуживание', :I, :X)";
    struct Comp {
        int id, tariff, client, service, year, month;
        double amount, vat;
        int invoice, cancelled;
    };
    // The write-offs add up to their invoices: 851 + 852 = 1800 for 9701, 853 + 854 = 1800 for
    // 9702, 855 = 1200 for 9703. Invoice 0 means none and is stored as NULL; 856 is the uninvoiced
    // rest of February.
    for (const Comp& c : {Comp{851, 801, 1, 701, 2024, 1, 1200, 200, 9701, 0},
                          Comp{852, 801, 1, 702, 2024, 1, 600, 100, 9701, 0},
                          Comp{853, 801, 2, 701, 2024, 1, 1200, 200, 9702, 0},
                          Comp{854, 801, 2, 702, 2024, 1, 600, 100, 9702, 0},
                          Comp{855, 801, 1, 701, 2024, 2, 1200, 200, 9703, 0},
                          Comp{856, 801, 1, 702, 2024, 2, 600, 100, 0, 0},
                          Comp{857, 802, 1, 701, 2024, 1, 1200, 200, 0, 1},
                          Comp{858, 801, 1, 705, 2023, 12, 100, 16.67, 0, 1}}) {
        // The period's end is found as the day before the next month's first, which suits any
        // month length and the turn of the year: 858 runs to 31 December 2023 and is dated 1
        // January 2024.
        const core::DateTime from = day(c.year, c.month, 1);
        exec(comp, {{"ID", c.id},
                    {"T", c.tariff},
                    {"C", c.client},
                    {"S", c.service},
                    {"B", from},
                    {"E", from.addMonths(1).addDays(-1)},
                    {"A", c.amount},
                    {"V", c.vat},
                    {"D", from.addMonths(1)},
                    {"I", valueIf(c.invoice != 0, c.invoice)},
                    {"X", c.cancelled}});
    }
    // Two failures with different causes for the same client, tariff and month; both rows share
    // the bound dates.
    exec(
        "INSERT INTO ZSMC_COMP_ERROR (ID, ID_TARIFF, ID_CLIENT, WHO, BEGIN_DATE, END_DATE, "
        "ERROR_CAUSE_ID, DATE_OF) VALUES (861, 801, 3, 1, :B, :E, 1, :D), "
        "(862, 801, 3, 1, :B, :E, 7, :D)",
        {{"B", day(2024, 1, 1)}, {"E", day(2024, 1, 31)}, {"D", day(2024, 2, 1)}});
}

void seedChildoffersFixture(db::Session& s) {
    // These prices are what the check lines below are compared with, so changing one changes which
    // lines match.
    s.execute(
        "INSERT INTO CO_SUB_SERVICE_INFO (ID_SUB_SERVICE, PRICE, MEASURE, DESCRIPTION) VALUES "
        "(1, 50, 'шт.', 'Горячие напитки'), (2, 120, 'шт.', NULL), (3, 500, 'усл.', NULL)");
    const char* check =
        "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, GRAF_NUM, SUMPRICE) VALUES (:G, :C, :D, "
        ":N, :S)";
    // SUMPRICE is the sum of the check's lines: 2 * 50 + 120 + 30 = 250.
    s.execute(check, {{"G", "CHK-1"},
                      {"C", "1"},
                      {"D", core::DateTime::fromDateTime(2024, 3, 5, 10, 15, 0)},
                      {"N", 1001},
                      {"S", 250.0}});
    s.execute(check, {{"G", "CHK-2"},
                      {"C", "2"},
                      {"D", core::DateTime::fromDateTime(2024, 3, 20, 18, 0, 0)},
                      {"N", 1002},
                      {"S", 500.0}});
    // Falls in April but repeats the GRAF_NUM of CHK-1, so one number has checks in two months.
    s.execute(check, {{"G", "CHK-3"},
                      {"C", "3"},
                      {"D", core::DateTime::fromDateTime(2024, 4, 2, 9, 0, 0)},
                      {"N", 1001},
                      {"S", 50.0}});
    const char* line =
        "INSERT INTO ZQK_TRN_SPEC (TRN_GUID, ZQK_TRN_GUID, GDSNAME, AMOUNT, PRICE) VALUES (:G, :T, "
        ":N, :A, :P)";
    struct Line {
        const char *guid, *check, *name;
        double amount, price;
    };
    // The prices 50, 120 and 500 occur in the list above; L-3 at 30 matches none. The names differ
    // from the descriptions, so only the price can link them.
    for (const Line& l :
         {Line{"L-1", "CHK-1", "Кофе", 2, 50}, Line{"L-2", "CHK-1", "Сэндвич", 1, 120},
          Line{"L-3", "CHK-1", "Жвачка", 1, 30}, Line{"L-4", "CHK-2", "Мойка", 1, 500},
          Line{"L-5", "CHK-3", "Чай", 1, 50}})
        s.execute(line,
                  {{"G", l.guid}, {"T", l.check}, {"N", l.name}, {"A", l.amount}, {"P", l.price}});
}

}  // namespace schema
