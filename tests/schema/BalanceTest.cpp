// The balance core and the packages of the general reports, on the fixture whose figures are
// written in schema/seed/SummaryFixture.md, read by a login that holds only its own rights.
#include "StandInFixture.h"

#include "schema/engine/Balance.h"
#include "schema/seed/SummaryFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

#include "core/DateTime.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace schematest {
namespace {

// Months are of 2024, the year the expected figures belong to.
core::DateTime monthStart(int month) {
    return core::DateTime::fromDate(2024, month, 1);
}
// The last millisecond of the month, found by stepping back from the start of the next: a day has
// 86400000 milliseconds. The month must be 1 to 11, since 12 would ask for month 13.
core::DateTime monthEnd(int month) {
    return core::DateTime::fromDate(2024, month + 1, 1).addDays(-1.0 / 86400000.0);
}

// Two connections share the work: session_ from the base fixture writes the data, and operator_
// reads the balances with the operator's own rights. What session_ changes must be committed
// before operator_ can be expected to see it.
class Balances : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the seeding would go on with a session that may not be connected.
        if (HasFatalFailure()) return;
        schema::seedSummaryFixture(session_);
        session_.commit();
        operator_.connect(as("OPERATOR"));
    }
    // Builds the package at the first call, when SetUp has already connected operator_, and
    // returns the same object for the rest of the test.
    db::Package& balance() {
        if (!balance_) {
            balance_ = std::make_unique<db::Package>(&operator_, nullptr, "opBALANCEPACK",
                                                     "XXX.BALANCEPACK");
            db::setShemaComponent(*balance_, kSchema);
        }
        return *balance_;
    }
    // The order of these two matters: members are destroyed in reverse, so the package goes before
    // the session it points to.
    db::Session operator_;
    std::unique_ptr<db::Package> balance_;
};

// Calls the procedure once for each combination of client, kind, service and month and compares
// all eight figures with those written out by hand.
TEST_F(Balances, FiguresOfTheFixtureByClientServiceAndPeriod) {
    struct Case {
        int client, who, service, month;
        std::array<double, 8> p;  // P1 .. P8
    };
    // In these rows P6 is P1 + P2 - P3 - P4 + P7; P5 and P8 do not enter it. For the first row
    // that is 7299.50 + 5000.00 - 2044.56 - 100.00 + 55.55 = 10210.49. February's P6 in the second
    // row, 7299.50, is March's P1 in the first, and client 903 shows that a closing figure may be
    // negative.
    const Case cases[] = {
        {901, 1, 1, 3, {7299.50, 5000.00, 2044.56, 100.00, 700.00, 10210.49, 55.55, 349.75}},
        {901, 1, 1, 2, {0, 10000.00, 2500.50, 200.00, 0, 7299.50, 0, 0}},
        {901, 1, 2, 3, {379.5, 0, 60.25, 0, 0, 319.25, 0, 0}},
        {901, 1, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
        {902, 1, 1, 3, {2000, 0, 0, 0, 0, 2000, 0, 0}},
        {902, 1, 5, 3, {0, 300, 0, 0, 0, 300, 0, 0}},
        {903, 1, 1, 3, {0, 0, 400, 0, 0, -400, 0, 0}},
        // The person shares the firm's id and none of its figures.
        {901, 0, 1, 3, {0, 1000, 250.40, 0, 0, 749.60, 0, 0}},
        {904, 0, 1, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    db::Package& pack = balance();
    // Arguments go by position: the eight empty values hold the places of P1 to P8, which come
    // back by name, and the closing 0 asks for account and cards together.
    for (const Case& c : cases) {
        const db::Params out = pack.execProc("GET_CLIENTBALANCE_FULL", {c.client,
                                                                        c.who,
                                                                        monthStart(c.month),
                                                                        monthEnd(c.month),
                                                                        c.service,
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        {},
                                                                        0});
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(out.byName("P" + std::to_string(i + 1)).value.toDouble(),
                             c.p[std::size_t(i)])
                << "client " << c.client << "/" << c.who << " service " << c.service << " month "
                << c.month << " P" << i + 1;
    }
}

// Splits the March figures of client 901 into account and cards, then asks for each part through
// other routines. The parts must add up to the figures of the test above: P11 + P12 = 7299.50 and
// P61 + P62 = 10210.49.
TEST_F(Balances, AccountAndCardsApartAndTheAccountAlone) {
    db::Package& pack = balance();
    std::vector<core::Variant> in = {901, 1, monthStart(3), monthEnd(3), 1};
    // Five values go in, and resize adds fifteen empty ones as places for the results, one for
    // each name in the list below.
    in.resize(5 + 15);
    const db::Params out = pack.execProc("GET_CLIENTBALANCE_FULL_2", in);
    // Money moved between account and cards changes both parts but not their sum. The cards open
    // with 2000.00, gain 1000.00 (P22), lose 250.00 (P42) and 500.00 of sales (2044.56 - 1544.56),
    // and close at 2250.00. The account closes at 5299.50 + 5000.00 - 1544.56 - 100.00 - 1000.00 +
    // 250.00 + 55.55 = 7960.49.
    const std::pair<const char*, double> expected[] = {{"P11", 5299.50},
                                                       {"P12", 2000.00},
                                                       {"P2", 5000.00},
                                                       {"P22", 1000.00},
                                                       {"P3", 2044.56},
                                                       {"P4", 100.00},
                                                       {"P42", 250.00},
                                                       {"P5", 700.00},
                                                       {"P61", 7960.49},
                                                       {"P62", 2250.00},
                                                       {"P7", 55.55},
                                                       {"P_CRD_AMOUNT_POSPONED", 80.00},
                                                       {"P_ACC_AMOUNT_SELLING", 1544.56},
                                                       {"P_ACC_AMOUNT_OS", 300.00},
                                                       {"P_CRD_AMOUNT_OS", 49.75}};
    for (auto [name, value] : expected)
        EXPECT_DOUBLE_EQ(out.byName(name).value.toDouble(), value) << name;
    // The closing 1 asks for the account alone, so P1, P3, P6 and P8 now equal P11,
    // P_ACC_AMOUNT_SELLING, P61 and P_ACC_AMOUNT_OS above.
    const db::Params account =
        pack.execProc("GET_CLIENTBALANCE_FULL",
                      {901, 1, monthStart(3), monthEnd(3), 1, {}, {}, {}, {}, {}, {}, {}, {}, 1});
    EXPECT_DOUBLE_EQ(account.byName("P1").value.toDouble(), 5299.50);
    EXPECT_DOUBLE_EQ(account.byName("P3").value.toDouble(), 1544.56);
    EXPECT_DOUBLE_EQ(account.byName("P6").value.toDouble(), 7960.49);
    EXPECT_DOUBLE_EQ(account.byName("P8").value.toDouble(), 300.00);
    // The selector after the eight empty places is numbered differently here: 1 gives account and
    // cards together and 2 the cards alone, while in GET_CLIENTBALANCE_FULL 1 means the account
    // alone.
    const db::Params whole = pack.execProc(
        "BALANCE_OF_CLIENT",
        {901, 1, monthStart(3), monthEnd(3), 1, {}, {}, {}, {}, {}, {}, {}, {}, 1, 0, 0});
    EXPECT_DOUBLE_EQ(whole.byName("P_AMOUNT_ON_BEGIN").value.toDouble(), 7299.50);
    EXPECT_DOUBLE_EQ(whole.byName("P_AMOUNT_ON_END").value.toDouble(), 10210.49);
    const db::Params cards = pack.execProc(
        "BALANCE_OF_CLIENT",
        {901, 1, monthStart(3), monthEnd(3), 1, {}, {}, {}, {}, {}, {}, {}, {}, 2, 0, 0});
    EXPECT_DOUBLE_EQ(cards.byName("P_AMOUNT_ON_END").value.toDouble(), 2250.00);
    EXPECT_DOUBLE_EQ(
        pack.execFunc("DIRECT_WRITTEN_ON", {901, 1, monthStart(3), monthEnd(3), 0}).toDouble(),
        5000.00);
}

// Over the seed's random data: a closing is its opening moved by the period's figures, and the
// next month opens where this one closed, for every client and service the seed uses.
TEST_F(Balances, ClosingFollowsFromOpeningAndTheNextMonthOpensThere) {
    // UNION matches columns by position, so ID_CURRENCY of TRN and ID_SERVICE of ACCOUNT_MOVE both
    // arrive as the third value. It also drops repeats, so a combination found in both tables is
    // checked once.
    const db::RowSet pairs = operator_.fetch(
        "SELECT DISTINCT ID_CLIENT, WHO, ID_CURRENCY FROM TRN UNION "
        "SELECT DISTINCT ID_CLIENT, WHO, ID_SERVICE FROM ACCOUNT_MOVE");
    // Guards against a pass over an empty or nearly empty seed.
    ASSERT_GT(pairs.size(), 10u);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::int64_t client = pairs.row(i)[0].toInt64();
        const int who = int(pairs.row(i)[1].toInt64());
        const std::int64_t service = pairs.row(i)[2].toInt64();
        const auto feb = schema::engine::clientBalance(operator_, client, who, service,
                                                       monthStart(2), monthEnd(2));
        const auto mar = schema::engine::clientBalance(operator_, client, who, service,
                                                       monthStart(3), monthEnd(3));
        // Postponed top-ups are left out of the sum on purpose of the rule: they do not move the
        // closing. The tolerance of 0.005 is half of the smallest money unit and absorbs the
        // rounding of sums of doubles.
        for (const auto* b : {&feb, &mar})
            EXPECT_NEAR(b->closing(),
                        b->opening() + b->topUps - b->sales() - b->writeOffs + b->compensation,
                        0.005);
        EXPECT_NEAR(mar.opening(), feb.closing(), 0.005) << client << "/" << who << " " << service;
        // The total alone would not show an amount booked to the cards instead of the account, so
        // the account's part is carried over on its own as well.
        EXPECT_NEAR(mar.accountOpening, feb.accountClosing(), 0.005);
    }
}

// Every service of a client at once gives each service the figures it has alone, and none to a
// service the client never used, for every client of the seed over a month, up to a moment and
// over the month before; the periods read together (one reading of the client's rows for all,
// each row placed before, within or after each period) give each period the same.
TEST_F(Balances, EveryServiceAtOnceAsEachAlone) {
    const db::RowSet clients = operator_.fetch("SELECT ID, WHO FROM CLIENT ORDER BY WHO, ID");
    const db::RowSet services = operator_.fetch("SELECT ID FROM SERVICE ORDER BY ID");
    ASSERT_GT(clients.size(), 5u);
    // Lays the figures out as an array so that one EXPECT_EQ compares them all. The comparison is
    // exact, without a tolerance, so a change in the order in which amounts are added could fail
    // the test through rounding alone.
    auto figures = [](const schema::engine::ClientBalance& b) {
        return std::array<double, 13>{b.accountOpening,
                                      b.cardOpening,
                                      b.topUps,
                                      b.postponedTopUps,
                                      b.accountSales,
                                      b.cardSales,
                                      b.otherNetworkAccountSales,
                                      b.otherNetworkCardSales,
                                      b.writeOffs,
                                      b.compensation,
                                      b.movedOntoCards,
                                      b.movedBackFromCards,
                                      b.cardPostponed};
    };
    // A service without an entry in the map counts as a default balance, which must then equal
    // what the single-service call gives for it.
    auto of = [](const std::map<std::int64_t, schema::engine::ClientBalance>& all,
                 std::int64_t service) {
        const auto found = all.find(service);
        return found == all.end() ? schema::engine::ClientBalance() : found->second;
    };
    // The periods are neither in order nor apart: the second begins and ends at the last moment of
    // the first, and February comes last. Code that relied on sorted or separate periods would
    // fail here.
    const std::vector<std::pair<core::DateTime, core::DateTime>> periods = {
        {monthStart(3), monthEnd(3)}, {monthEnd(3), monthEnd(3)}, {monthStart(2), monthEnd(2)}};
    int nonEmpty = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const std::int64_t client = clients.row(i)[0].toInt64();
        const int who = int(clients.row(i)[1].toInt64());
        // One result comes back for each period, in the order of the list, so together[p] belongs
        // to periods[p].
        const auto together = schema::engine::clientBalances(operator_, client, who, periods);
        ASSERT_EQ(together.size(), periods.size());
        for (std::size_t p = 0; p < periods.size(); ++p) {
            const auto& [from, to] = periods[p];
            const auto all = schema::engine::clientBalances(operator_, client, who, from, to);
            for (std::size_t k = 0; k < services.size(); ++k) {
                const std::int64_t service = services.row(k)[0].toInt64();
                const auto alone =
                    schema::engine::clientBalance(operator_, client, who, service, from, to);
                EXPECT_EQ(figures(of(all, service)), figures(alone))
                    << client << "/" << who << " service " << service << " period " << p;
                EXPECT_EQ(figures(of(together[p], service)), figures(alone))
                    << client << "/" << who << " service " << service << " period " << p
                    << " read together";
                // Counts the comparisons that had real figures, since balances of nothing but
                // zeros would agree whatever the code did.
                if (!alone.empty()) ++nonEmpty;
            }
        }
    }
    EXPECT_GT(nonEmpty, 10);
}

TEST_F(Balances, ActiveServicesAndTheActCounter) {
    db::Package& pack = balance();
    // Rows 0 and 16 are the first and last of the seventeen, so these checks also fix the order by
    // service number at both ends.
    const db::RowSet services = pack.execCursor("GET_ACT_SRV_LIST", {}, "P_DATESET");
    ASSERT_EQ(services.size(), 17u) << "the seed's twenty services but 17, 18 and 19";
    EXPECT_EQ(services.value(0, "SERVICE_ID").toInt64(), 1);
    EXPECT_EQ(services.value(16, "SERVICE_ID").toInt64(), 20);
    // With no ACT_NUMBER row in COUNTER the function answers 0 instead of failing.
    EXPECT_EQ(pack.execFunc("GET_ACTUAL_ACT_NUMBER").toInt64(), 0);
    session_.execute("INSERT INTO COUNTER (NAME, VALUE) VALUES ('ACT_NUMBER', 41)");
    // The package reads through operator_, another connection, so the new row has to be committed
    // first.
    session_.commit();
    EXPECT_EQ(pack.execFunc("GET_ACTUAL_ACT_NUMBER").toInt64(), 41);
}

// Each act takes the next number within its caller's transaction: another connection takes the
// one after it, and a rolled-back caller takes none. On the database server only a login with the
// general reports in its menu moves the counter.
TEST_F(Balances, TheActCounterGivesEachConnectionItsOwnNumber) {
    db::Session second;
    second.connect(as("OPERATOR"));
    db::Package other(&second, nullptr, "opBALANCEPACK2", "XXX.BALANCEPACK");
    db::setShemaComponent(other, kSchema);
    db::Package& pack = balance();
    // At this point the operator's menu has no item for the general reports, so the server must
    // refuse the number. The rollback ends the transaction of the refused call before the later
    // ones begin.
    if (testserver::onPostgres()) {
        EXPECT_THROW(pack.execFunc("inc_act_number_oil_product"), db::DatabaseError);
        operator_.rollback();
    }
    db::Package menu(&session_, nullptr, "MENUPACK", "XXX.MENUPACK");
    db::setShemaComponent(menu, kSchema);
    // Registers the reports' service item and keeps the id returned in PITEMID, which the next
    // call needs to put the item into a menu. The commit then makes the right visible to the
    // operators' connections.
    const core::Variant item =
        menu.execProc("INS_SRVITEM",
                      {std::int64_t(0), std::int64_t(0), "0F572AB2-72DA-11D6-B3C3-008048B74763",
                       "Summarybook.so", "Общие отчёты", std::int64_t(0)})
            .byName("PITEMID")
            .value;
    menu.execProc("INS_MENUITEM", {std::int64_t(0), std::int64_t(0), std::int64_t(2), item, "1"});
    session_.commit();
    EXPECT_EQ(pack.execFunc("inc_act_number_oil_product").toInt64(), 1);
    // Ends the transaction that took number 1 before the second connection asks for one. Both
    // connections run on this one thread, so if one had to wait for the other, the wait would
    // never end.
    operator_.commit();
    EXPECT_EQ(other.execFunc("inc_act_number_oil_product").toInt64(), 2);
    // The rollback undoes number 2: the counter reads 1 again, and the next call hands out 2 once
    // more. After that commit the first connection goes on with 3.
    second.rollback();
    EXPECT_EQ(pack.execFunc("GET_ACTUAL_ACT_NUMBER").toInt64(), 1);
    EXPECT_EQ(other.execFunc("inc_act_number_oil_product").toInt64(), 2);
    second.commit();
    EXPECT_EQ(pack.execFunc("inc_act_number_oil_product").toInt64(), 3);
    operator_.commit();
    EXPECT_EQ(other.execFunc("GET_ACTUAL_ACT_NUMBER").toInt64(), 3);
}

// Follows one group of firms from its creation to its removal. The steps build on each other: each
// member count assumes the calls before it.
TEST_F(Balances, ClientGroupsKeepOneKindAndRefuseWhatDoesNotFit) {
    db::Package groups(&session_, nullptr, "opCLIENT_GROUP_PACK", "XXX.CLIENT_GROUP_PACK");
    db::setShemaComponent(groups, kSchema);
    // The first argument, 1, makes it a group of firms, and the blanks around the name are cut off
    // before it is stored.
    const std::int64_t id = groups.execFunc("INS_CLIENTGROUP", {1, "  Новая  ", 0}).toInt64();
    EXPECT_EQ(
        session_.scalar("SELECT NAME FROM CLIENT_GROUP WHERE ID = :G", {{"G", id}}).toString(),
        "Новая");
    // The name is found whatever its case: the stored one begins with a capital, the one asked for
    // does not.
    EXPECT_EQ(groups.execFunc("CLIENTGROUP_EXIST", {"новая"}).toInt64(), 1);
    EXPECT_EQ(groups.execFunc("CLIENTGROUP_EXIST", {"Другая"}).toInt64(), 0);
    // Nothing remains of this name once its blanks are cut, so it is refused.
    EXPECT_THROW(groups.execFunc("INS_CLIENTGROUP", {1, "   ", 0}), db::DatabaseError);
    // Adding the same client twice is no error and leaves a single row, as the count of 1 below
    // shows.
    groups.execProc("ADD_IN_GROUP", {id, 901, 1});
    groups.execProc("ADD_IN_GROUP", {id, 901, 1});
    EXPECT_THROW(groups.execProc("ADD_IN_GROUP", {id, 901, 0}), db::DatabaseError)
        << "a person into a group of firms";
    const std::string members = "SELECT COUNT(*) FROM CLIENT_GROUP_ITEM WHERE ID_GROUP = :G";
    EXPECT_EQ(session_.scalar(members, {{"G", id}}).toInt64(), 1);
    groups.execProc("ADD_ALL_IN_GROUP", {id, 1});
    // Counted from the table, since the seed brings firms besides those of the fixture. Client 901
    // was a member already and must not be counted twice.
    const std::int64_t firms =
        session_.scalar("SELECT COUNT(*) FROM CLIENT WHERE WHO = 1").toInt64();
    EXPECT_EQ(session_.scalar(members, {{"G", id}}).toInt64(), firms);
    groups.execProc("REMOVE_FROM_GROUP", {id, 901, 1});
    EXPECT_EQ(session_.scalar(members, {{"G", id}}).toInt64(), firms - 1);
    groups.execProc("REMOVE_ALL_FROM_GROUP", {id, 1});
    EXPECT_EQ(session_.scalar(members, {{"G", id}}).toInt64(), 0);
    // Passes 0 as the kind together with a new name; the stored kind must still be 1.
    groups.execProc("UPD_CLIENTGROUP", {id, 0, "Переименована", 0});
    EXPECT_EQ(session_.scalar("SELECT WHO FROM CLIENT_GROUP WHERE ID = :G", {{"G", id}}).toInt64(),
              1)
        << "a group keeps its kind";
    groups.execProc("DEL_CLIENTGROUP", {id, 1});
    EXPECT_TRUE(session_.scalar("SELECT ID FROM CLIENT_GROUP WHERE ID = :G", {{"G", id}}).isNull());
    // The group is gone by now, so a second removal raises an error instead of passing silently.
    EXPECT_THROW(groups.execProc("DEL_CLIENTGROUP", {id, 1}), db::DatabaseError);
}

// Reads names, services, clients and staff through the operator's connection, and checks that an
// unknown key gives null or an empty set, not an error.
TEST_F(Balances, ParamPackReadsWhatTheReportsNeed) {
    db::Package param(&operator_, nullptr, "opParamPack", "XXX.PARAM_PACK");
    db::setShemaComponent(param, kSchema);
    EXPECT_EQ(param.execFunc("GET_NAME_OPERATION", {24}).toString(), "Списание с кошелька");
    EXPECT_TRUE(param.execFunc("GET_NAME_OPERATION", {99}).isNull());
    const db::RowSet main = param.execCursor("MAIN_SERVICE");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main.value(0, "NAME").toString(), "Деньги");
    // The same number of services as GET_ACT_SRV_LIST gives in the balance package.
    EXPECT_EQ(param.execCursor("GET_ACTIVE_SERVICES").size(), 17u);
    const db::RowSet firm = param.execCursor("INF_OF_CLIENT", {901, 1});
    ASSERT_EQ(firm.size(), 1u);
    EXPECT_EQ(firm.value(0, "NAME").toString(), "Альфа");
    EXPECT_EQ(firm.value(0, "OKPO").toString(), "11111111");
    // The id 901 belongs to both a firm and a person, so the second argument decides whose record
    // is read: 1 for the firm, 0 for the person.
    EXPECT_EQ(param.execCursor("INF_OF_CLIENT", {901, 0}).value(0, "NAME").toString(),
              "Иванов И.И.");
    EXPECT_TRUE(param.execCursor("INF_OF_CLIENT", {999, 1}).empty());
    const db::RowSet staff = param.execCursor("GET_JOBMAN", {5});
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_EQ(staff.value(0, "F_I_O").toString(), "Кузнецова А.В.");
}

}  // namespace
}  // namespace schematest
