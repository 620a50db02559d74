// The compensation of the discount tariffs: the money one rule makes of a transaction, and the
// preparation, run, totals and clearing of REBATEPLANS_PACK on the module's fixture
// (schema/seed/RebateplansFixture.md, "Transactions"), on both servers.
#include "PackTestSupport.h"

#include "schema/engine/Compensation.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using schematest::kSchema;

// Kinds, calculations and roundings: 10 units at 33.33 (cost 333.30).
TEST(CompensationOf, KindsCalculationsAndRoundings) {
    const schema::engine::TransactionFigures trn{10, 33.33, 333.30};
    const struct {
        const char *kind, *type, *rounding;
        double value;
        std::optional<double> money;
    } cases[] = {
        {"P", "ONESERVICE", "ROUNDDISC", -3, -10.0},      // 3 % of 333.30 = 9.999
        {"P", "ONESERVICE", "TRIMDISC", -3, -9.99},       // truncated towards zero
        {"P", "PRICESERV", "ROUNDDISC", -3, -10.0},       // -0.9999 a unit -> -1.00
        {"P", "PRICESERV", "TRIMDISC", -3, -9.9},         // -0.99 a unit
        {"P", "ONESERVICE", "ROUNDCOST", 1.5, 5.0},       // 333.30 + 4.9995 -> 338.30
        {"C", "SUMSERVICE", "ROUNDDISC", -0.755, -7.55},  // per unit times the quantity
        {"FP", "PRICESERV", "ROUNDDISC", 30, -33.3},      // (30 - 33.33) a unit
        {"FP", "ONESERVICE", "XX", 35, 16.7},             // an unknown rounding rounds
        {"CL", "PRICESERV", "ROUNDDISC", -5, std::nullopt},
        {"UNDA", "PRICESERV", "ROUNDDISC", 0, std::nullopt},
        {"DL", "PRICESERV", "ROUNDDISC", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.type + " " + c.rounding);
        const std::optional<double> got =
            schema::engine::compensationOf(c.kind, c.value, trn, c.type, c.rounding);
        ASSERT_EQ(got.has_value(), c.money.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.money, 1e-9);
        }
    }
}

class Compensation : public rebateplanstest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        db::setShemaComponent(temp, kSchema);
    }
    void prepare(std::int64_t tariff, const char* kind) {
        pack.execProc("PREPARE_COMPENSATION",
                      {tariff, core::DateTime::fromDate(2023, 11, 1),
                       core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59), kind});
    }
    // The session's prepared rows of the tariff as "trn:money".
    std::string prepared(std::int64_t tariff) {
        const db::RowSet rows = session_.fetch(
            "SELECT ID_TRN, SUMPRICE FROM X$COMP_WORK WHERE ID_DTARIF = :T ORDER BY ID_TRN",
            {{"T", tariff}});
        std::string out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            char money[32];
            std::snprintf(money, sizeof money, "%.2f", rows.value(i, "SUMPRICE").toDouble());
            out += (out.empty() ? "" : " ") + std::to_string(rows.value(i, "ID_TRN").toInt64()) +
                   ":" + money;
        }
        return out;
    }
    db::RowSet cursor(const char* routine) {
        db::StoredProc proc(&session_, nullptr, "sp");
        proc.setProcName(std::string("XXX.REBATEPLANS_PACK.") + routine);
        db::setShemaComponent(proc, kSchema);
        proc.prepare();
        proc.execute();
        return proc.cursor("P_DATASET");
    }
    db::Package temp{&session_, nullptr, "opTemp", "XXX.TEMPORARY_TABLES_PACK"};
};

// By the kind of transactions: the rule, scale and time correction of each, the clients direct
// and by group, the places by point, group and issuer; a preparation replaces the earlier one.
TEST_F(Compensation, ThePreparationTakesTheTransactionsOfTheKind) {
    const struct {
        const char* kind;
        const char* rows;
    } cases[] = {
        {"ONLY_FIRST", "90001:-45.00 90003:-4.00 90004:2.50 90005:-42.50 90006:-4.50 90010:-4.50"},
        {"ALL",
         "90001:-45.00 90002:-44.00 90003:-4.00 90004:2.50 90005:-42.50 90006:-4.50 "
         "90010:-4.50"},
        {"ONLY_NOT_FIRST", "90002:-36.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        prepare(901, c.kind);
        EXPECT_EQ(prepared(901), c.rows);
    }
    EXPECT_THROW(prepare(901, "SOME"), db::DatabaseError);
    EXPECT_THROW(
        pack.execProc("PREPARE_COMPENSATION", {901, core::DateTime::fromDate(2023, 12, 1),
                                               core::DateTime::fromDate(2023, 11, 1), "ALL"}),
        db::DatabaseError)
        << "an inverted period";
    pack.execProc("CLEAR_COMPENSATION", {});
    EXPECT_EQ(prepared(901), "");
}

// The run writes the discount records, the results per client and service and one account
// movement per client; the totals follow; a second run of the same preparation is refused, and a
// new preparation of first transactions finds nothing left.
TEST_F(Compensation, TheRunWritesRecordsResultsAndAccountsAndTheTotalsFollow) {
    EXPECT_THROW(pack.execProc("SET_COMPENSATION", {901}), db::DatabaseError) << "not prepared";
    prepare(901, "ONLY_FIRST");
    pack.execProc("SET_COMPENSATION", {901});
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_COMP_DISCOUNT WHERE ID_DTARIF = 901"), 7);
    const db::RowSet results = session_.fetch(
        "SELECT WHO, ID_CLIENT, ID_SERVICE, AMOUNT, SUMPRICE FROM DT_COMP_RESULT WHERE ID_DTARIF "
        "= 901 ORDER BY WHO, ID_CLIENT, ID_SERVICE");
    const double expected[][5] = {{0, 1, 2, 2, -4.5},   {1, 1, 2, 10, -45}, {1, 1, 5, 4, -4},
                                  {1, 1, 7, 10, -42.5}, {1, 2, 2, 1, -4.5}, {1, 3, 2, 5, 2.5}};
    ASSERT_EQ(results.size(), 6u);
    const char* resultFields[] = {"WHO", "ID_CLIENT", "ID_SERVICE", "AMOUNT", "SUMPRICE"};
    for (std::size_t i = 0; i < 6; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(results.value(i, resultFields[k]).toDouble(), expected[i][k], 1e-9)
                << i << resultFields[k];
    const db::RowSet moves = session_.fetch(
        "SELECT WHO, ID_CLIENT, SUMPRICE FROM ACCOUNT_MOVE WHERE MARK = 0 AND COMMENTS LIKE "
        "'%901' ORDER BY WHO, ID_CLIENT");
    const double account[][3] = {{0, 1, 4.5}, {1, 1, 91.5}, {1, 2, 4.5}, {1, 3, -2.5}};
    ASSERT_EQ(moves.size(), 4u);
    const char* moveFields[] = {"WHO", "ID_CLIENT", "SUMPRICE"};
    for (std::size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(moves.value(i, moveFields[k]).toDouble(), account[i][k], 1e-9)
                << i << moveFields[k];

    const db::RowSet totals = cursor("GET_COMPENSATION_TOTAL");
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals.value(1, "CLIENT_NAME").toString().rfind("[1] ", 0), 0u);
    const double sums[][4] = {
        {4.5, -4.5, 4.5, 0}, {91.5, -91.5, 91.5, 0}, {4.5, -4.5, 4.5, 0}, {-2.5, 2.5, 0, 2.5}};
    const char* fields[] = {"CLIENT_DSUM_BALANCE", "CLIENT_DSUM", "CLIENT_DISCOUNT",
                            "CLIENT_EXTRA"};
    for (std::size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(totals.value(i, fields[k]).toDouble(), sums[i][k], 1e-9) << i << fields[k];

    EXPECT_THROW(pack.execProc("SET_COMPENSATION", {901}), db::DatabaseError) << "carried out";
    pack.execProc("CLEAR_COMPENSATION", {});
    EXPECT_EQ(cursor("GET_COMPENSATION_TOTAL").size(), 0u);
    prepare(901, "ONLY_FIRST");
    EXPECT_EQ(prepared(901), "") << "every transaction has its record now";
}

// What a session prepared (its rows, periods and applied rules) goes with the session: a closing
// session leaves none behind.
TEST_F(Compensation, AClosingSessionLeavesNothingPrepared) {
    prepare(901, "ALL");
    session_.commit();
    const char* const tables[] = {"X$COMP_WORK", "X$RP_COMP_PERIOD", "X$RP_COMP_ROW"};
    for (const char* table : tables)
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    session_.disconnect();
    db::Session op;
    op.connect(as("OPERATOR"));
    for (const char* table : tables)
        EXPECT_EQ(op.scalar(std::string("SELECT COUNT(*) FROM ") + table).toInt64(), 0) << table;
}

// The report cursors sum the prepared transactions per client (and service) by the kind asked.
TEST_F(Compensation, TheReportCursorsSumThePreparedTransactionsByKind) {
    prepare(901, "ALL");
    auto sums = [&](const char* routine, std::int64_t kind) {
        db::StoredProc proc(&session_, nullptr, "sp");
        proc.setProcName(std::string("XXX.REBATEPLANS_PACK.") + routine);
        db::setShemaComponent(proc, kSchema);
        proc.prepare();
        proc.param("P_ID_DTARIF").value = std::int64_t(901);
        proc.param("P_TYPE_TRN").value = kind;
        proc.param("P_DATE_OF_START").value = core::DateTime::fromDate(2023, 11, 1);
        proc.param("P_DATE_OF_FINISH").value = core::DateTime::fromDate(2023, 11, 30);
        proc.execute();
        const db::RowSet& rows = proc.cursor("P_DATASET");
        std::string out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            char line[96];
            std::snprintf(
                line, sizeof line, "%s%s%.0f:%.2f/%.2f",
                rows.value(i, "CLIENT_NAME").toString().substr(0, 4).c_str(),
                std::string(routine) == "GET_SRV_DTRN"
                    ? ("s" + std::to_string(rows.value(i, "SERVICE_ID").toInt64()) + " ").c_str()
                    : "",
                rows.value(i, "AMOUNT").toDouble(), rows.value(i, "CURRENT_DISCOUNT").toDouble(),
                rows.value(i, "CURRENT_SUMPRICE").toDouble());
            out += (out.empty() ? "" : " ") + std::string(line);
        }
        return out;
    };
    // With 90002 (firm 1, 20 units, -44.00), which has an earlier discount record.
    EXPECT_EQ(sums("GET_TOTAL_DTRN", 1),
              "[1] 2:-4.50/95.50 [1] 44:-135.50/1704.50 [2] 1:-4.50/45.50 [3] 5:2.50/252.50");
    EXPECT_EQ(sums("GET_TOTAL_DTRN", 3), "[1] 20:-44.00/756.00");
    EXPECT_EQ(sums("GET_TOTAL_DTRN", 2),
              "[1] 2:-4.50/95.50 [1] 24:-91.50/948.50 [2] 1:-4.50/45.50 [3] 5:2.50/252.50");
    EXPECT_EQ(sums("GET_SRV_DTRN", 3), "[1] s3 20:-44.00/756.00");
    pack.execProc("CLEAR_COMPENSATION", {});
    EXPECT_EQ(sums("GET_TOTAL_DTRN", 1), "");
}

// A point of sale that two listed tariffs hold is reported for each, with the way it is held.
TEST_F(Compensation, PointsOfSaleHeldByMoreThanOneListedTariff) {
    temp.execProc("CLEAR_X$TEMP_ID", {"DTARIF"});
    temp.execProc("INS_X$TEMP_ID", {"DTARIF", 901, {}});
    EXPECT_EQ(cursor("GET_POS_REPEAT").size(), 0u) << "one tariff alone";
    temp.execProc("INS_X$TEMP_ID", {"DTARIF", 903, {}});
    const db::RowSet rows = cursor("GET_POS_REPEAT");
    ASSERT_EQ(rows.size(), 3u);
    const char* expected[][3] = {{"[901] Объёмная", "[1,1,2] АЗС №2", ""},
                                 {"[901] Объёмная", "[1,1,2] АЗС №2", "[1] Свои АЗС"},
                                 {"[903] Объёмная (отмена)", "[1,1,2] АЗС №2", ""}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value(i, "NAME_DTARIF").toString(), expected[i][0]) << i;
        EXPECT_EQ(rows.value(i, "NAME_POS").toString(), expected[i][1]) << i;
        EXPECT_EQ(rows.value(i, "NAME_GRP").toString(), expected[i][2]) << i;
    }
}

}  // namespace
