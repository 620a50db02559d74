// REBATEPLANS_PACK and the tariff views on the module's fixture
// (schema/seed/RebateplansFixture.md), on both servers.
#include "PackTestSupport.h"

#include "schema/seed/RebateplansFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include <gtest/gtest.h>

namespace {

using schematest::kSchema;

// Runs the package's routines on seeded tariffs and scales, then reads the outcome back through
// the views or the tables beneath them. Within a test the steps build on one another through the
// shared session, so moving or dropping a call changes the numbers expected after it. Each test
// counts on the seeded rows as they were: one deletes tariff 901, which others read and copy.
// Expected counts and keys come from the fixture, so a change to the seed has to be followed here.
class RebateplansPack : public rebateplanstest::PackTest {
protected:
    // The gaps of the scale for the service as "from..to" texts ("-" for unlimited).
    std::vector<std::string> gaps(std::int64_t param, std::int64_t service) {
        // This routine returns its rows through a cursor, so it gets a StoredProc of its own
        // instead of going through pack. The name and the schema are set before prepare(), and the
        // parameters are filled only after it.
        db::StoredProc check(&session_, nullptr, "spCheck");
        check.setProcName("XXX.REBATEPLANS_PACK.VALIDATE_REBATEPLANS_PARAM_VAL");
        db::setShemaComponent(check, kSchema);
        check.prepare();
        check.param("P_ID_DTARIF_PARAM").value = param;
        check.param("P_SERVICE_ID").value = service;
        check.execute();
        std::vector<std::string> out;
        const db::RowSet& rows = check.cursor("DATASET");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A null upper bound means the gap has no end and becomes "-". The other bounds are
            // rounded to whole numbers, so a fractional bound such as 99.5 would read as 100 and
            // tests should keep to whole ones.
            const core::Variant to = rows.value(i, "MAX_VAL");
            out.push_back(std::to_string(std::llround(rows.value(i, "MIN_VAL").toDouble())) + ".." +
                          (to.isNull() ? "-" : std::to_string(std::llround(to.toDouble()))));
        }
        return out;
    }
};

using Gaps = std::vector<std::string>;

TEST_F(RebateplansPack, ViewsShowTheFixtureAsTheWindowsReadIt) {
    const db::RowSet t = session_.fetch(
        "SELECT COMP_SEND_SELF, COMP_SEND_FORIENG, DESCRIPTION, ID_DTARIF_PARAM, PERIOD_PARAM_NAME "
        "FROM V_REBATEPLANS WHERE ID_DTARIF IN (901, 902, 905) ORDER BY ID_DTARIF");
    ASSERT_EQ(t.size(), 3u);
    // One row per tariff in the order of the query, 901, 902, 905; the columns are COMP_SEND_SELF
    // and COMP_SEND_FORIENG. The ORDER BY is what ties a row index to its tariff.
    const int flags[3][2] = {{1, 1}, {1, 0}, {0, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.value(i, "COMP_SEND_SELF").toInt64(), flags[i][0]) << i;
        EXPECT_EQ(t.value(i, "COMP_SEND_FORIENG").toInt64(), flags[i][1]) << i;
    }
    EXPECT_EQ(t.value(0, "PERIOD_PARAM_NAME").toString(), "Ночной тариф");
    // Tariff 902 has no scale and must still be listed, with a null in the scale's column rather
    // than the row missing.
    EXPECT_TRUE(t.value(1, "ID_DTARIF_PARAM").isNull());
    // The seed's tariff, which has none of the module's own rows, is listed too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS WHERE ID_DTARIF = 1"), 1);
    // Clients: WHO 2 firms, 3 persons; persons are client type 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF = 901 AND WHO = 2"),
              4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF = 901 AND WHO = 3 "
                    "AND CLIENTTYPE = 3"),
              2);
    // A value stored with service null and one with -1 are both values of no service.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PARAM_VAL WHERE ID_DTARIF_PARAM = 901 AND "
                    "COALESCE(SERVICE_ID, -1) = -1"),
              3);
    // Items: the place's point of sale or group behind it.
    const db::RowSet items = session_.fetch(
        "SELECT ID_DTARIF_ITEMS, ID_POS, ID_POS_GR, POS_GR_NAME FROM V_REBATEPLANS_ITEMS WHERE "
        "ID_DTARIF_SECTION = 911 ORDER BY ID_DTARIF_ITEMS");
    // The size is asserted before the rows are indexed. Rows 0, 2 and 3 stand for the three cases:
    // a place with a point of sale, one with a group, and one with neither, where both columns
    // stay null.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items.value(0, "ID_POS").toInt64(), 2);
    EXPECT_EQ(items.value(2, "ID_POS_GR").toInt64(), 1);
    EXPECT_TRUE(items.value(3, "ID_POS").isNull());
    EXPECT_TRUE(items.value(3, "ID_POS_GR").isNull());
    // The choosers' columns stay: the seed's point of sale of section 1 and the fixture's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE ID_DTARIF = 901"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE ID_SECTION = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_DFLT_POS_EMITENT WHERE ID_DTARIF = 901 AND "
                    "IS_DEFAULT = 1"),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM_WEEK WHERE "
                    "ID_DTARIF_PERIOD_PARAM = 903"),
              7);
}

TEST_F(RebateplansPack, IntervalGapsOfAScale) {
    EXPECT_EQ(gaps(901, -1), (Gaps{"5000..6000"})) << "a gap, then an unlimited last interval";
    EXPECT_EQ(gaps(902, 2), Gaps{});
    EXPECT_EQ(gaps(902, 5), Gaps{});
    // A scale with no interval for the service counts as one gap from 0 without end, while an
    // empty answer means that everything from 0 up is covered.
    EXPECT_EQ(gaps(903, 0), (Gaps{"0..-"})) << "no interval at all";
    // A scale starting above 0 and ending bounded; overlapping intervals leave no gap.
    const std::int64_t param =
        pack.execProc("INS_REBATEPLANS_PARAM", {{}, "Новый", {}, "SPR", 1, "M", 1, 0, 0, 0, 0})
            .byName("P_ID_DTARIF_PARAM")
            .value.toInt64();
    // 200..250 lies inside 100..300. Comparing 300..400 only with the end of the interval before
    // it, 250, would report a false gap 250..300; the furthest end reached so far, 300, is what
    // counts. Touching ends leave no gap either, so only 0..100 and 400 upwards remain.
    for (auto [from, to] : {std::pair{100.0, 300.0}, {200.0, 250.0}, {300.0, 400.0}})
        pack.execProc("INS_REBATEPLANS_PARAM_VAL", {{}, param, from, to, -1.0, {}});
    EXPECT_EQ(gaps(param, -1), (Gaps{"0..100", "400..-"}));
}

TEST_F(RebateplansPack, IntervalBoundsAndTheProposalOfTheNext) {
    const std::int64_t param = 903;
    // 5-5 and 5-unlimited pass; 5-3 and an end of 0 are refused.
    const struct {
        core::Variant from, to;
        bool passes;
    } cases[] = {
        {5.0, 5.0, true}, {5.0, core::Variant(), true}, {5.0, 3.0, false}, {0.0, 0.0, false}};
    // The inserts go into the same scale one after another, so 5 to unlimited is accepted although
    // 5..5 is already stored: the bounds of one interval are checked, not its overlap with others.
    for (const auto& c : cases) {
        auto insert = [&] {
            pack.execProc("INS_REBATEPLANS_PARAM_VAL", {{}, param, c.from, c.to, 1.0, 7});
        };
        if (c.passes)
            EXPECT_NO_THROW(insert()) << c.from.toDouble();
        else
            EXPECT_THROW(insert(), db::DatabaseError) << c.from.toDouble();
    }
    // Gives the bounds proposed for the next interval of a service, start first. A null start
    // means nothing can follow, and a null end leaves the proposed interval open.
    auto proposal = [&](std::int64_t p, std::int64_t service) {
        const db::Params out =
            pack.execProc("GET_LAST_REBATEPLANS_PARAM_VAL", {p, {}, {}, service});
        return std::pair{out.byName("P_MIN_VAL").value, out.byName("P_MAX_VAL").value};
    };
    // Scale 902 of service 2 is unlimited already; a new service starts at 0.
    EXPECT_TRUE(proposal(902, 2).first.isNull());
    EXPECT_DOUBLE_EQ(proposal(902, 9).first.toDouble(), 0);
    // Interval 905 is the unlimited one of service 2. Once it is gone the proposal starts at 500,
    // where what is left of the scale ends, so the answer follows the stored rows and not an
    // earlier proposal.
    pack.execProc("DEL_REBATEPLANS_PARAM_VAL", {905});
    EXPECT_DOUBLE_EQ(proposal(902, 2).first.toDouble(), 500);
    EXPECT_TRUE(proposal(902, 2).second.isNull());
}

TEST_F(RebateplansPack, ACancellationCopyTakesTheStructureWithEveryItemCancelled) {
    const std::int64_t copy =
        pack.execProc("INS_LIKE_REBATEPLANS", {{}, 901, "Копия", "Отмена", "UNDS"})
            .byName("P_ID_DTARIF")
            .value.toInt64();
    db::Binds b{{"T", copy}};
    const db::RowSet t = session_.fetch(
        "SELECT NAME, DESCRIPTION, COMP_TYPE, COMP_SEND_SELF, ID_DTARIF_PARAM, "
        "ID_DTARIF_PERIOD_PARAM FROM V_REBATEPLANS WHERE ID_DTARIF = :T",
        b);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.value(0, "DESCRIPTION").toString(), "Отмена");
    EXPECT_EQ(t.value(0, "COMP_TYPE").toString(), "PRICESERV");
    // The time correction is shared with the source tariff, unlike the scale below, so a change to
    // correction 901 reaches both tariffs.
    EXPECT_EQ(t.value(0, "ID_DTARIF_PERIOD_PARAM").toInt64(), 901);
    const std::int64_t scale = t.value(0, "ID_DTARIF_PARAM").toInt64();
    EXPECT_NE(scale, 901) << "the scale is copied, not shared";
    // The three values are those of scale 901, now stored under the copy's own key; editing the
    // copy's scale leaves the source's alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = :P", {{"P", scale}}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SERVICE_LIMIT WHERE ID_DTARIF = :T", b), 2);
    // Clients are not carried over: the source has six, four firms and two persons, and the copy
    // starts with none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF = :T", b), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE ID_DTARIF = :T", b), 3);
    const db::RowSet items = session_.fetch(
        "SELECT I.CLIENT_TYPE_VAL, I.CLIENT_VAL, I.ID_POS, I.ID_POS_GR FROM V_REBATEPLANS_ITEMS I "
        "JOIN V_REBATEPLANS_SECTION S ON S.ID_DTARIF_SECTION = I.ID_DTARIF_SECTION "
        "WHERE S.ID_DTARIF = :T ORDER BY I.ID_DTARIF_ITEMS",
        b);
    ASSERT_EQ(items.size(), 9u);
    // Cancelling replaces both the code and the value of an item, so no item of the source may
    // keep its old value, such as the 45.5 looked for in the plain copy below.
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items.value(i, "CLIENT_TYPE_VAL").toString(), "UNDS") << i;
        EXPECT_DOUBLE_EQ(items.value(i, "CLIENT_VAL").toDouble(), 0) << i;
    }
    // Places follow the copy: the copied point of sale and group behind the first rows.
    EXPECT_EQ(items.value(0, "ID_POS").toInt64(), 2);
    EXPECT_EQ(items.value(2, "ID_POS_GR").toInt64(), 1);
    // An empty code keeps the items; another code is refused.
    const std::int64_t plain = pack.execProc("INS_LIKE_REBATEPLANS", {{}, 901, "Копия 2", {}, ""})
                                   .byName("P_ID_DTARIF")
                                   .value.toInt64();
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_ITEMS I JOIN V_REBATEPLANS_SECTION S ON "
                    "S.ID_DTARIF_SECTION = I.ID_DTARIF_SECTION WHERE S.ID_DTARIF = :T AND "
                    "I.CLIENT_TYPE_VAL = 'FP' AND I.CLIENT_VAL = 45.5",
                    {{"T", plain}}),
              1);
    // FP is refused even though items of the source carry it: the last argument is not a free
    // choice of item code.
    EXPECT_THROW(pack.execProc("INS_LIKE_REBATEPLANS", {{}, 901, "Копия 3", {}, "FP"}),
                 db::DatabaseError);
}

TEST_F(RebateplansPack, DeletingATariffTakesEverythingItHoldsButTheTimeCorrection) {
    pack.execProc("DEL_REBATEPLANS", {901});
    // Each query is paired with the number of rows that must remain. The last two must survive:
    // the time correction, which other tariffs may refer to, as a copy does, and tariff 903, which
    // shows that the deletion keeps to its own tariff.
    const std::pair<const char*, std::int64_t> left[] = {
        {"SELECT COUNT(*) FROM DT_TARIFF WHERE ID = 901", 0},
        {"SELECT COUNT(*) FROM DT_SECTION WHERE ID_DTARIF = 901", 0},
        {"SELECT COUNT(*) FROM DT_ITEM WHERE ID_SECTION IN (911, 912)", 0},
        {"SELECT COUNT(*) FROM RP_ITEM_PLACE WHERE ID_DTARIF_ITEMS BETWEEN 901 AND 909", 0},
        {"SELECT COUNT(*) FROM RP_SECTION_POS_KEY WHERE ID_SECTION IN (911, 912)", 0},
        {"SELECT COUNT(*) FROM DT_CLIENT WHERE ID_DTARIF = 901", 0},
        {"SELECT COUNT(*) FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = 901", 0},
        {"SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 901", 0},
        {"SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE ID = 901", 1},
        {"SELECT COUNT(*) FROM V_REBATEPLANS WHERE ID_DTARIF = 903", 1}};
    for (auto [sql, n] : left) EXPECT_EQ(count(sql), n) << sql;
}

TEST_F(RebateplansPack, ClientAndGroupFlagsByValueOrInvertedAndLinksKeptOnce) {
    const std::string flags =
        "SELECT ACTIVE FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF = 901 ORDER BY WHO, ID_CLIENT";
    // Joins the flags into one text, a digit per client, firms before persons and by client number
    // within each. A changed flag, a missing client and an added one all show up in a single
    // comparison.
    auto active = [&] {
        std::string out;
        const db::RowSet rows = session_.fetch(flags);
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += std::to_string(rows.value(i, "ACTIVE").toInt64());
        return out;
    };
    EXPECT_EQ(active(), "101110") << "firms 1, 2, 3, 7, then persons 1, 2";
    const db::RowSet keys = session_.fetch(
        "SELECT ID_DTARIF_CLIENT FROM V_REBATEPLANS_CLIENT WHERE ID_DTARIF = 901 "
        "ORDER BY WHO, ID_CLIENT");
    // An empty flag inverts the stored one, so 101110 becomes 010001. The keys are read once and
    // stay usable in the later steps, since changing a flag does not replace the row.
    for (std::size_t i = 0; i < keys.size(); ++i)
        pack.execProc("UPD_REBATEPLANS_CLIENT_ACTIVE", {keys.value(i, "ID_DTARIF_CLIENT"), {}});
    EXPECT_EQ(active(), "010001");
    // A given value is stored as it is. Key 1 is firm 2, the only active firm after the inversion,
    // so 010001 becomes 000001.
    pack.execProc("UPD_REBATEPLANS_CLIENT_ACTIVE", {keys.value(1, "ID_DTARIF_CLIENT"), 0});
    EXPECT_EQ(active(), "000001");
    // Attaching an attached client changes nothing; a client that does not exist is refused.
    pack.execProc("INS_REBATEPLANS_CLIENT", {0, 2, 1, 901});
    // Firm 2 was just switched off and stays off, so attaching it again does not make it active.
    EXPECT_EQ(active(), "000001");
    EXPECT_THROW(pack.execProc("INS_REBATEPLANS_CLIENT", {0, 99999, 1, 901}), db::DatabaseError);
    pack.execProc("INS_REBATEPLANS_CLIENT", {0, 4, 1, 901});
    EXPECT_EQ(active(), "0001001") << "firm 4 attached active";
    // The keys were read before firm 4 was attached, so key 0 is still firm 1. The text loses its
    // first digit and 0001001 becomes 001001.
    pack.execProc("DEL_REBATEPLANS_CLIENT", {keys.value(0, "ID_DTARIF_CLIENT")});
    EXPECT_EQ(active(), "001001");
    pack.execProc("CLEAR_REBATEPLANS_CLIENT", {901});
    EXPECT_EQ(active(), "");
    // Groups: the kind must be the group's own.
    EXPECT_THROW(pack.execProc("INS_REBATEPLANS_GROUP_CLNT", {0, 1, 0, 902}), db::DatabaseError);
    pack.execProc("INS_REBATEPLANS_GROUP_CLNT", {0, 3, 0, 902});
    // count() returns whatever single number the query yields; here that is the flag itself, which
    // works because the tariff has just this one group.
    EXPECT_EQ(count("SELECT ACTIVE FROM V_REBATEPLANS_GROUP_CLNT WHERE ID_DTARIF = 902"), 1);
    pack.execProc("UPD_REBATEPLANS_GROUP_CLNT_ACTIV", {std::int64_t(902000000003), {}});
    EXPECT_EQ(count("SELECT ACTIVE FROM V_REBATEPLANS_GROUP_CLNT WHERE ID_DTARIF = 902"), 0);
}

TEST_F(RebateplansPack, ServicesOfAScaleTakeTheirIntervalsWithThem) {
    EXPECT_THROW(pack.execProc("INS_REBATEPLANS_SERVICE", {902, 2}), db::DatabaseError)
        << "linked already";
    pack.execProc("INS_REBATEPLANS_SERVICE", {902, 9});
    // The argument is the key of the link between scale and service, not the service number. The
    // one interval left belongs to service 5; the newly linked service 9 brought none of its own.
    pack.execProc("DEL_REBATEPLANS_SERVICE", {901});  // service 2 with its two intervals
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 902"), 1);
    pack.execProc("CLEAR_REBATEPLANS_SERVICES", {902});
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 902"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_SERVICE WHERE ID_PARAM = 902"), 0);
    // Deleting a scale leaves its tariff without one.
    pack.execProc("DEL_REBATEPLANS_PARAM", {901});
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS WHERE ID_DTARIF = 901 AND "
                    "ID_DTARIF_PARAM IS NULL"),
              1);
}

}  // namespace

// A place joins a section of its own tariff once: a point of sale, group or issuer that another
// section of the tariff holds is refused, and so is a section of another tariff; a cancellation
// copy is another tariff, so it may hold the same places.
TEST_F(RebateplansPack, APlaceJoinsOneSectionOfATariff) {
    // The rows run in order on the same data, and accepted ones stay stored for the checks after
    // the loop. For points of sale and groups the arguments begin with section and tariff; for
    // issuers the issuer comes first, then section and tariff.
    const struct {
        const char* routine;
        std::vector<core::Variant> args;
        bool refused;
    } cases[] = {
        {"INS_REBATEPLANS_SECTION_POS", {911, 901, 1, 2, 4}, false},
        {"INS_REBATEPLANS_SECTION_POS", {912, 901, 1, 1, 2}, true},  // held by 911
        {"INS_REBATEPLANS_SECTION_POS", {911, 902, 1, 2, 5}, true},  // 911 is 901's
        {"INS_REBATEPLANS_SECTION_POS", {913, 903, 1, 1, 3}, false},
        {"INS_REBATEPLANS_SECTION_GRPOS", {912, 901, 1}, true},  // held by 911
        {"INS_REBATEPLANS_SECTION_GRPOS", {913, 903, 2}, false},
        {"INS_DTARIF_DEFAULT_POS_EMITENT", {3, 911, 901}, false},
        {"INS_DTARIF_DEFAULT_POS_EMITENT", {2, 911, 901}, true},  // held by 912
    };
    for (const auto& c : cases) {
        // Names the failing row by its first and third arguments, so every row needs at least
        // three.
        SCOPED_TRACE(c.routine + std::string(" ") + c.args[0].toString() + "," +
                     c.args[2].toString());
        if (c.refused)
            EXPECT_THROW(pack.execProc(c.routine, c.args), db::DatabaseError);
        else
            EXPECT_NO_THROW(pack.execProc(c.routine, c.args));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE ID_DTARIF_SECTION = 911 "
                    "AND ID_POS_FILIAL = 2 AND ID_POS = 4 AND ID_DTARIF_SECTION_POS IS NOT NULL"),
              1)
        << "a new point of sale has a key of its own";
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_GRPOS WHERE ID_DTARIF = 903"), 1);
    // An issuer added this way is allowed for the section but does not become its default.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_DFLT_POS_EMITENT WHERE ID_DTARIF_SECTION "
                    "= 911 AND ID_POS_EMITENT = 3 AND IS_DEFAULT = 0"),
              1);
}
