// The agent report's decoding of a cursor: its rows as read, the totals per service in
// ascending id order, the summary band they need, and cursors that cannot be decoded.
#include "AgentReportDecoding.h"
#include "FuzzReplay.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using core::Variant;

// A cursor of the service, quantity and amounts of each row (the price columns left empty),
// with a terminal and a card owner.
db::RowSet cursorOf(const std::vector<std::vector<Variant>>& rows) {
    // The order of the columns is the order in which each test lists a row's values, so moving or
    // inserting a column here shifts every case below. The two price columns stand last so that
    // the short rows of the tests can stop before them.
    db::RowSet cursor({{"DATEOF"},
                       {"CARDGRAFNUM"},
                       {"TERMINAL"},
                       {"ID_SERVICE"},
                       {"SERVICE_NAME"},
                       {"AMOUNT"},
                       {"BEFORE_SUMPRICE"},
                       {"AFTER_DISCOUNT"},
                       {"AFTER_SUMPRICE"},
                       {"CARD_OWNER"},
                       {"POS_FULL_NAME"},
                       {"POS_ADDRESS"},
                       {"ID_CURRENCY"},
                       {"CURRENCY_NAME"},
                       {"OPERATION"},
                       {"BEFORE_PRICE"},
                       {"AFTER_PRICE"}});
    for (const auto& r : rows) {
        // Every row gets a cell for each of the 17 columns, and the cells beyond the given values
        // keep their initial state. A test row may be shorter than the columns but must not be
        // longer.
        db::Row row(cursor.columns().size());
        for (std::size_t i = 0; i < r.size(); ++i) row[i] = r[i];
        cursor.append(row);
    }
    return cursor;
}

const Variant kDay = core::DateTime::fromDate(2024, 3, 5);

// Turns each total into one line, so that a single comparison checks the ids, names, sums and
// order together. Quantities have four decimals and money two: service 3 with 10.75 units reads "3
// АИ-95 10.7500 537.50 10.50 527.00".
std::vector<std::string> totals(const vatinvoice::AgentReportDecoding& d) {
    std::vector<std::string> out;
    for (const auto& t : d.services) {
        char line[160];
        // A line longer than 159 bytes is cut by snprintf, which counts bytes, so a Cyrillic
        // letter in UTF-8 uses two of them.
        std::snprintf(line, sizeof line, "%lld %s %.4f %.2f %.2f %.2f", (long long)t.id,
                      t.name.c_str(), vatinvoice::totalValue(t.amount),
                      vatinvoice::totalValue(t.beforeSum), vatinvoice::totalValue(t.discount),
                      vatinvoice::totalValue(t.afterSum));
        out.push_back(line);
    }
    return out;
}

// The first case sums two rows of service 3: 10.5 + 0.25 = 10.75 units, 525 + 12.5 = 537.50 before
// the discount and 514.5 + 12.5 = 527.00 after it. The expected band ends at row 34 for no service
// or one, at 36 for two and at 37 for three.
TEST(AgentReportDecoding, TotalsPerServiceInIdOrderAndTheBandTheyNeed) {
    const struct {
        const char* what;
        std::vector<std::vector<Variant>> rows;
        std::vector<std::string> totals;
        const char* band;
    } cases[] = {
        {"one service: the band as designed",
         {{kDay, "1", "17", 3, "АИ-95", 10.5, 525.0, 10.5, 514.5},
          {kDay, "2", "17", 3, "АИ-95", 0.25, 12.5, 0.0, 12.5}},
         {"3 АИ-95 10.7500 537.50 10.50 527.00"},
         "A22:R34"},
        {"three services in ascending id whatever the rows' order; 0 is no service",
         {{kDay, "1", "17", 7, "Мойка", 1, 300.0, 0, 300.0},
          {kDay, "1", "17", 2, "АИ-92", 20, 1000.0, 20, 980.0},
          {kDay, "1", "17", 0, "Без услуги", 5, 5.0, 0, 5.0},
          {kDay, "1", "17", 5, "ДТ", 30, 1800.0, 30, 1770.0}},
         {"2 АИ-92 20.0000 1000.00 20.00 980.00", "5 ДТ 30.0000 1800.00 30.00 1770.00",
          "7 Мойка 1.0000 300.00 0.00 300.00"},
         "A22:R37"},
        {"a service whose quantities cancel out gives no total",
         {{kDay, "1", "17", 3, "АИ-95", 10, 500.0, 10, 490.0},
          {kDay, "1", "17", 3, "АИ-95", -10, -500.0, -10, -490.0},
          {kDay, "1", "17", 4, "Газ", 2, 60.0, 0, 60.0}},
         {"4 Газ 2.0000 60.00 0.00 60.00"},
         "A22:R34"},
        {"ids outside 0 to 99 are kept, numbers given as texts read",
         {{kDay, "1", "17", 150, "Шины", "2", "4000.5", "0", "4000.5"},
          {kDay, "1", "17", -2, "Сервис", 1, 10.0, 0, 10.0}},
         {"-2 Сервис 1.0000 10.00 0.00 10.00", "150 Шины 2.0000 4000.50 0.00 4000.50"},
         "A22:R36"},
        {"no rows", {}, {}, "A22:R34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = vatinvoice::decodeAgentReport(cursorOf(c.rows), Variant(std::int64_t(960)),
                                                     "Вектор", false);
        // The rows are counted apart from the totals: a row that adds to no total is still kept.
        // The second case has four rows but three totals, as service 0 gives none.
        EXPECT_EQ(d.rows->recordCount(), std::int64_t(c.rows.size()));
        EXPECT_EQ(totals(d), c.totals);
        // The band follows from the number of totals, not of rows: the three rows of the
        // cancelling case leave one total and so the band of one service.
        EXPECT_EQ(vatinvoice::decodingSummaryBand(d.services.size()), c.band);
    }
}

TEST(AgentReportDecoding, EachRowAsReadWithTheClientAndTheTerminalAsANumber) {
    // The terminal is read as a number where its text is one: "17" becomes 17.0, while "Т-17" and
    // a null both end as null without an error.
    const struct {
        Variant terminal;
        bool showHolder;
        Variant shownTerminal;
        const char* owner;
    } cases[] = {{Variant("17"), false, Variant(17.0), ""},
                 {Variant("Т-17"), true, Variant(), "Иванов"},
                 {Variant(), true, Variant(), "Иванов"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal.isNull() ? std::string("null") : c.terminal.toString());
        // This row fills all 17 columns, so the texts and prices that the totals test leaves out
        // are checked here.
        auto d = vatinvoice::decodeAgentReport(
            cursorOf({{kDay, "7788", c.terminal, 3, "АИ-95", 10, 500.0, 10, 490.0, "Иванов",
                       "[1,1,1] АЗС №1", "ул. Ленина, 1", 1, "руб.", "Обслуживание", 50.0, 49.0}}),
            Variant(std::int64_t(960)), "Вектор", c.showHolder);
        data::MemTable& ds = *d.rows;
        // The fields below are read from the current record, so the test stops here if there isn't
        // exactly one.
        ASSERT_EQ(ds.recordCount(), 1);
        ds.first();
        // The id and the name come from the arguments of the decoding, since the cursor has no
        // such columns.
        EXPECT_EQ(ds.fieldByName("ID").asFloat(), 960);
        EXPECT_EQ(ds.fieldByName("Name").asString(), "Вектор");
        EXPECT_EQ(ds.fieldByName("DATEOF").value(), kDay);
        EXPECT_EQ(ds.fieldByName("CARDGRAFNUM").asString(), "7788");
        EXPECT_EQ(ds.fieldByName("TERMINAL").value(), c.shownTerminal);
        EXPECT_EQ(ds.fieldByName("POS_FULL_NAME").asString(), "[1,1,1] АЗС №1");
        EXPECT_EQ(ds.fieldByName("AFTER_SUMPRICE").asFloat(), 490.0);
        EXPECT_EQ(ds.fieldByName("BEFORE_PRICE").asFloat(), 50.0);
        // The cursor names an owner in each case, but the name reaches the table only when
        // showHolder is set.
        EXPECT_EQ(ds.fieldByName("CARD_OWNER").asString(), c.owner);
        EXPECT_TRUE(ds.fieldByName("CONTRACTFULLSTR").asString().empty());
    }
}

// What no total can hold is refused with the field it came in, never summed.
TEST(AgentReportDecoding, AValueNoTotalCanHoldIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Variant amount, afterSum, service;
        // A text the error must contain: the column that held the bad number or, for the
        // fractional service id, the value itself.
        const char* field;
    } cases[] = {{Variant(inf), Variant(1.0), Variant(3), "AMOUNT"},
                 {Variant(1.0), Variant(std::nan("")), Variant(3), "AFTER_SUMPRICE"},
                 {Variant(1e300), Variant(1.0), Variant(3), "AMOUNT"},
                 {Variant(1.0), Variant("много"), Variant(3), ""},
                 {Variant(1.0), Variant(1.0), Variant(2.5), "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            vatinvoice::decodeAgentReport(
                cursorOf({{kDay, "1", "17", c.service, "АИ-95", c.amount, 1.0, 0.0, c.afterSum}}),
                Variant(std::int64_t(960)), "Вектор", false);
            // Reached only when the decoding returns normally, which would mean the bad value went
            // into a total.
            ADD_FAILURE() << "decoded";
        } catch (const core::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(AgentReportDecoding, FuzzRegressions) {
    testsupport::replayFuzzInputs(TESS_VATINVOICE_REGRESSIONS);
}

}  // namespace
