// The session lists the general reports fill before some reports run: what each filler leaves,
// and a failure that leaves the previous list whole; on both servers, as the seed's OPERATOR.
#include "SummaryTestSupport.h"

#include "TemporaryLists.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

namespace summarytest {
namespace {

// Runs the fillers of TemporaryLists as OPERATOR and reads back the rows they leave in the two
// session tables. SetUp connects operator_ first and builds the package and the fillers on it; a
// test then hands a filler a list from chosen() or all() and checks the outcome with ids() or
// pairs(). The readers must use the same operator_, since the rows are told apart by
// CURRENT_SESSION_ID(). Fillers take the list's name with C$_ in front, readers without it.
class SummaryTemporaryLists : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before connecting.
        if (HasFatalFailure()) return;
        operator_.connect(as("OPERATOR"));
        temp_ = std::make_unique<db::Package>(&operator_, nullptr, "opTemp_Tbls",
                                              "XXX.TEMPORARY_TABLES_PACK");
        db::setShemaComponent(*temp_, schematest::kSchema);
        lists_ =
            std::make_unique<summarybook::TemporaryLists>(operator_, *temp_, schematest::kSchema);
    }
    // The ids of the session's one-id list (and third values), in order.
    std::vector<std::string> ids(const char* type) {
        const db::RowSet rows = operator_.fetch(
            "SELECT ID, ID3 FROM X$TEMP_ID WHERE SESSION_ID = CURRENT_SESSION_ID() AND "
            "TYPE_ID = :T ORDER BY ID",
            {{"T", type}});
        std::vector<std::string> out;
        // The third value is added after a slash only when it is not null: a plain id reads "3",
        // an id stored with 0 reads "7000000001/0".
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(
                rows.value(i, "ID").toString() +
                (rows.value(i, "ID3").isNull() ? "" : "/" + rows.value(i, "ID3").toString()));
        return out;
    }
    std::vector<std::string> pairs(const char* type) {
        const db::RowSet rows = operator_.fetch(
            "SELECT ID, SECONDARY_ID FROM X$TEMP_SECONDARY_ID WHERE SESSION_ID = "
            "CURRENT_SESSION_ID() AND TYPE_ID = :T ORDER BY ID, SECONDARY_ID",
            {{"T", type}});
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(rows.value(i, "ID").toString() + ":" +
                          rows.value(i, "SECONDARY_ID").toString());
        return out;
    }
    // The lists stay alive until the end of the test's statement that uses them.
    const core::TDBItemList& chosen(std::vector<core::TDBItem::Key> keys) {
        // The items live behind a pointer in kept_, so a reference returned earlier stays valid
        // when kept_ grows.
        auto list = std::make_unique<core::TDBItemList>();
        for (auto& k : keys) list->Add(std::make_unique<core::TDBItem>(std::move(k), "", ""));
        kept_.push_back(std::move(list));
        return *kept_.back();
    }
    const core::TDBItemList& all() {
        // Holds no items, only the flag; that is what sets it apart from chosen({}), an empty
        // choice without the flag.
        auto list = std::make_unique<core::TDBItemList>();
        list->setIsAll(true);
        kept_.push_back(std::move(list));
        return *kept_.back();
    }
    std::vector<std::unique_ptr<core::TDBItemList>> kept_;

    // Declared before temp_ and lists_, so it is destroyed after them and outlives whatever they
    // keep of it.
    db::Session operator_;
    std::unique_ptr<db::Package> temp_;
    std::unique_ptr<summarybook::TemporaryLists> lists_;
};

using AllCase = summarybook::TemporaryLists::AllCase;

TEST_F(SummaryTemporaryLists, EachFillerLeavesItsList) {
    // The expected sizes are counted through OPERATOR's own session, so they follow what that user
    // sees in the views.
    const std::size_t services =
        std::size_t(operator_.scalar("SELECT COUNT(*) FROM V_SERVICE").toInt64());
    const std::size_t points =
        std::size_t(operator_.scalar("SELECT COUNT(*) FROM V_POS").toInt64());
    // All services, then a choice of three: the list holds the choice alone.
    lists_->fillIds("C$_REP_OBPOUSL_SRV_LIST", all(), 0, AllCase::EveryService);
    EXPECT_EQ(ids("REP_OBPOUSL_SRV_LIST").size(), services);
    lists_->fillIds("C$_REP_OBPOUSL_SRV_LIST", chosen({{3}, {7}, {12}}), 0, AllCase::EveryService);
    EXPECT_EQ(ids("REP_OBPOUSL_SRV_LIST"), (std::vector<std::string>{"3", "7", "12"}));
    lists_->fillEveryService("C$_REP_POS_SRVS_LIST");
    EXPECT_EQ(ids("REP_POS_SRVS_LIST").size(), services);
    // Cards by their numbers (key element 1) with 0 as third value; all: the list stays empty.
    lists_->fillIds("C$_REP_POS_TRN_WRL_SRV_CRD",
                    chosen({{1, std::int64_t(7000000001)}, {2, std::int64_t(7000000002)}}), 1,
                    AllCase::Empty, true);
    // Element 1 of the key {1, 7000000001} is stored, not element 0, and the final true shows as
    // the "/0".
    EXPECT_EQ(ids("REP_POS_TRN_WRL_SRV_CRD"),
              (std::vector<std::string>{"7000000001/0", "7000000002/0"}));
    lists_->fillIds("C$_REP_POS_TRN_WRL_SRV_CRD", chosen({}), 1, AllCase::Empty, true);
    EXPECT_TRUE(ids("REP_POS_TRN_WRL_SRV_CRD").empty());
    // Points of sale as (issuer, point) pairs; all: every point, or none.
    lists_->fillPairs("C$_REP_BONUS_POS_LIST", all(), AllCase::EveryPos);
    EXPECT_EQ(pairs("REP_BONUS_POS_LIST").size(), points);
    // The pair is made of the first and third key elements: {1, 1, 3} gives 1:3 and {2, 1, 1}
    // gives 2:1; the middle one does not appear.
    lists_->fillPairs("C$_REP_COM_CLNT_TURN_POS", chosen({{2, 1, 1}, {1, 1, 3}}), AllCase::Empty);
    EXPECT_EQ(pairs("REP_COM_CLNT_TURN_POS"), (std::vector<std::string>{"1:3", "2:1"}));
    lists_->fillPairs("C$_REP_COM_CLNT_TURN_POS", all(), AllCase::Empty);
    EXPECT_TRUE(pairs("REP_COM_CLNT_TURN_POS").empty());
    EXPECT_EQ(pairs("REP_BONUS_POS_LIST").size(), points) << "another list is left alone";
}

TEST_F(SummaryTemporaryLists, AFailureLeavesThePreviousListWhole) {
    lists_->fillIds("C$_REP_SRV_MONTH_TO_SRV_LST", chosen({{2}, {3}}), 0, AllCase::EveryService);
    // The server refuses the id 5 from now on.
    if (session_.dialect() == "postgresql") {
        // A row trigger with a WHEN condition refuses the single id 5, so other ids can still be
        // inserted.
        testserver::superuserIn(
            server(), std::string("SET search_path TO ") + schematest::kSchema +
                          "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE plpgsql AS "
                          "'BEGIN RAISE EXCEPTION ''refused by the test''; END'; CREATE TRIGGER "
                          "REFUSE_FIVE BEFORE INSERT ON X$TEMP_ID FOR EACH ROW WHEN (NEW.ID = 5) "
                          "EXECUTE FUNCTION REFUSED_BY_TEST()");
    } else {
        session_.execute(std::string("CREATE TRIGGER ") + schematest::kSchema +
                         ".REFUSE_FIVE BEFORE INSERT ON X$TEMP_ID WHEN NEW.ID = 5 "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        // The trigger is made on another session than the filler's, so it must be committed to
        // take effect there.
        session_.commit();
    }
    EXPECT_THROW(lists_->fillIds("C$_REP_SRV_MONTH_TO_SRV_LST", chosen({{4}, {5}, {6}}), 0,
                                 AllCase::EveryService),
                 db::DatabaseError);
    // Neither the removal of 2 and 3 nor an insert of 4 made before the refusal may remain, so the
    // old list reads back unchanged.
    EXPECT_EQ(ids("REP_SRV_MONTH_TO_SRV_LST"), (std::vector<std::string>{"2", "3"}));
}

}  // namespace
}  // namespace summarytest
