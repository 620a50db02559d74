// The invoice core's counters on both servers: a number taken once only, whatever the desks'
// own transactions do, and given back only while nobody took a later one.

#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

#include <set>
#include <thread>
#include <vector>

namespace schematest {
namespace {

std::int64_t call(db::Session& session, const char* routine, std::vector<core::Variant> args = {}) {
    db::Package bgl(&session, nullptr, "opBGLPACK", std::string(kSchema) + ".BGLPACK");
    return bgl.execFunc(routine, args).toInt64();
}

void setNext(db::Session& session, const char* routine, std::int64_t value) {
    db::Package bgl(&session, nullptr, "opBGLPACK", std::string(kSchema) + ".BGLPACK");
    bgl.execProc(routine, {value});
}

}  // namespace

// The operators' desk writes invoices, so it takes their numbers (a database server refuses
// them to a login that may not).
TEST_F(StandInTest, CountersTakeEachNumberOnceAcrossDesks) {
    giveOperator(kVatInvoicesService, "1100000");
    setNext(session_, "SET_FACTNUM", 100);
    EXPECT_EQ(call(session_, "GET_FACTNUM"), 100);

    // Two desks take numbers at the same time.
    std::vector<std::int64_t> taken[2];
    std::vector<std::thread> desks;
    for (int desk = 0; desk < 2; ++desk)
        desks.emplace_back([&, desk] {
            db::Session s;
            s.connect(desk == 0 ? as("ADMIN", kAdminPassword) : as("OPERATOR"));
            for (int i = 0; i < 15; ++i) taken[desk].push_back(call(s, "TAKE_FACTNUM"));
        });
    for (auto& d : desks) d.join();
    std::set<std::int64_t> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    EXPECT_EQ(all.size(), 30u);
    EXPECT_EQ(*all.begin(), 100);
    EXPECT_EQ(*all.rbegin(), 129);
    EXPECT_EQ(call(session_, "GET_FACTNUM"), 130);
}

TEST_F(StandInTest, ATakenNumberStaysTakenWhateverTheDesksTransactionDoes) {
    giveOperator(kVatInvoicesService, "1100000");
    setNext(session_, "SET_INVOICENUM", 7);
    db::Session other;
    other.connect(as("OPERATOR"));
    // One desk keeps a change open; the other takes a number without waiting for it.
    session_.execute("UPDATE PARAM SET VALUE = 'x' WHERE NAME = 'PROXY_DOC_TEXT'");
    ASSERT_TRUE(session_.inTransaction());
    EXPECT_EQ(call(other, "TAKE_INVOICENUM"), 7);
    EXPECT_EQ(call(session_, "TAKE_INVOICENUM"), 8);
    session_.rollback();
    other.rollback();
    EXPECT_EQ(call(other, "GET_INVOICENUM"), 9);
    EXPECT_EQ(call(session_, "GET_FACTNUM"), call(other, "GET_FACTNUM"));
}

TEST_F(StandInTest, ANumberIsGivenBackOnlyWhileNobodyTookALaterOne) {
    setNext(session_, "SET_FACTNUM", 20);
    // The operators write VAT invoices (right 0 of the service), so they may give numbers back.
    giveOperator(kVatInvoicesService, "1100000");
    db::Session other;
    other.connect(as("OPERATOR"));
    const std::int64_t mine = call(session_, "TAKE_FACTNUM");
    EXPECT_EQ(mine, 20);
    EXPECT_EQ(call(other, "TAKE_FACTNUM"), 21);
    EXPECT_EQ(call(session_, "GIVE_BACK_FACTNUM", {mine}), 0);  // another desk took 21
    EXPECT_EQ(call(session_, "GET_FACTNUM"), 22);
    EXPECT_EQ(call(other, "GIVE_BACK_FACTNUM", {21}), 1);
    EXPECT_EQ(call(session_, "GET_FACTNUM"), 21);
    EXPECT_EQ(call(other, "GIVE_BACK_FACTNUM", {21}), 0);  // given back once only
    EXPECT_EQ(call(session_, "TAKE_FACTNUM"), 21);
}

TEST_F(StandInTest, CountersAreApartAndRefuseNumbersBelowOne) {
    setNext(session_, "SET_FACTNUM", 5);
    setNext(session_, "SET_INVOICENUM", 50);
    const std::int64_t commission = call(session_, "GET_FACTURA_COMMISION");
    EXPECT_EQ(call(session_, "GET_FACTURA_COMMISION"), commission + 1);
    EXPECT_EQ(call(session_, "TAKE_FACTNUM"), 5);
    EXPECT_EQ(call(session_, "GET_INVOICENUM"), 50);
    for (std::int64_t bad : {0, -3}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(setNext(session_, "SET_FACTNUM", bad), db::DatabaseError);
    }
    EXPECT_EQ(call(session_, "GET_FACTNUM"), 6);
}

}  // namespace schematest
