// PCK_ZOLV_SMC_TARIFF and the v_zolv_smc_* views on the module's fixture
// (schema/seed/ServtariffFixture.md), on both servers.
#include "StandInFixture.h"

#include "schema/seed/ServtariffFixture.h"

#include "core/DateTime.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include <gtest/gtest.h>

namespace {

using schematest::kSchema;

// The tests call the package's routines through one shared Package object and check the outcome in
// three ways: with SQL on the session, through the views, or through the cursors the routines
// return. Cursor rows are reduced to short strings or cause numbers, so a whole result, order
// included, fits in one comparison. A test's steps build on each other, so moving a call can
// change what later lines expect.
core::DateTime day(int y, int m, int d) {
    return core::DateTime::fromDate(y, m, d);
}

constexpr const char* kComment = "Компенсация за сервисное обслуживание";

class ServtariffPack : public schematest::StandInTest {
protected:
    ServtariffPack() { startFrom("servtariff", &schema::seedServtariffFixture); }
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code would go on to use a session that may not be ready.
        if (HasFatalFailure()) return;
        // The package name is written with the XXX prefix, and the schema is applied to it before
        // a routine is called. The tests repeat this after every setPackageName.
        db::setShemaComponent(pack, kSchema);
    }
    std::int64_t count(const std::string& sql, const db::Binds& binds = {}) {
        return session_.scalar(sql, binds).toInt64();
    }
    // The cursor a routine returns for these arguments.
    db::RowSet cursor(const char* routine,
                      const std::vector<std::pair<const char*, core::Variant>>& args) {
        // The order matters: the name is set, then the schema applied, then the statement
        // prepared, which makes the parameters available to fill by name. The rows are read from
        // RESULT after execution.
        db::StoredProc proc(&session_, nullptr, "spCursor");
        proc.setProcName(std::string("XXX.PCK_ZOLV_SMC_TARIFF.") + routine);
        db::setShemaComponent(proc, kSchema);
        proc.prepare();
        for (const auto& [name, value] : args) proc.param(name).value = value;
        proc.execute();
        return proc.cursor("RESULT");
    }
    // `cancelled` switches from the live write-offs to the cancelled ones for the same tariff and
    // period.
    db::RowSet compOfTariff(std::int64_t tariff, core::DateTime from, core::DateTime to,
                            bool cancelled = false) {
        return cursor(cancelled ? "DIS_COMP_OF_TARIFF" : "COMP_OF_TARIFF",
                      {{"P_TARIFF_ID", tariff}, {"P_BEGIN_DATE", from}, {"P_END_DATE", to}});
    }
    // "client/who:service amount [now]" per row.
    static std::vector<std::string> lines(const db::RowSet& rows) {
        // For example, firm 1 charged 1200 for service 701 gives "1/1:701 1200", and " now"
        // follows when NOW_COMP_ID is filled. Amounts are rounded to whole units, so a difference
        // in the fraction may not show here.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(std::to_string(rows.value(i, "CLIENT_ID").toInt64()) + "/" +
                          std::to_string(rows.value(i, "CLIENT_STATUS").toInt64()) + ":" +
                          std::to_string(rows.value(i, "SERVICE_ID").toInt64()) + " " +
                          std::to_string(std::llround(rows.value(i, "AMOUNT").toDouble())) +
                          (rows.value(i, "NOW_COMP_ID").isNull() ? "" : " now"));
        return out;
    }
    // Gives the causes in cursor order, and the tests rely on that order.
    std::vector<std::int64_t> causes(std::int64_t client, std::int64_t who, core::DateTime from,
                                     core::DateTime to) {
        const db::RowSet rows = cursor("ERROR_COMP_OF_CLIENT", {{"P_CLIENT_ID", client},
                                                                {"P_CLIENT_STATUS", who},
                                                                {"P_BEGIN_DATE", from},
                                                                {"P_END_DATE", to}});
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(rows.value(i, "ERROR_CAUSE_ID").toInt64());
        return out;
    }
    db::Package pack{&session_, nullptr, "opSmc", "XXX.PCK_ZOLV_SMC_TARIFF"};
};

using Lines = std::vector<std::string>;
using Causes = std::vector<std::int64_t>;

// Counts and captions here depend on the fixture's rows, so a change to the seed must be carried
// over to these numbers.
TEST_F(ServtariffPack, ViewsShowTheFixtureAsTheWindowsReadIt) {
    const db::RowSet t =
        session_.fetch("SELECT TARIFF_CAPTION, PRICE FROM V_ZOLV_SMC_TARIFF ORDER BY TARIFF_ID");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t.value(0, "TARIFF_CAPTION").toString(), "[801] Базовый");
    EXPECT_DOUBLE_EQ(t.value(1, "PRICE").toDouble(), 4800);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ZOLV_SMC_CLIENT_TARIFF WHERE TARIFF_ID = 801"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ZOLV_SMC_NOT_CLIENT_SERVICE WHERE TARIFF_ID = 802"), 2);
    // The clients window lists each assigned client once: firms 1-4 and person 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ZOLV_SMC_CLIENT"), 5);
    EXPECT_EQ(session_
                  .scalar("SELECT CLIENT_CAPTION FROM V_ZOLV_SMC_CLIENT WHERE CLIENT_ID = 1 "
                          "AND CLIENT_STATUS = 0")
                  .toString(),
              "[1] Частное лицо 1");
}

TEST_F(ServtariffPack, TariffsAndServicesAreKeptWithTheirChecks) {
    // The name is stored without its outer spaces and the price rounded to two decimals, so 99.999
    // becomes 100.00.
    const std::int64_t tariff =
        pack.execFunc("CREATE_TARIFF", {"  Новый  ", 99.999, "инфо"}).toInt64();
    EXPECT_EQ(session_.scalar("SELECT TARIFF_NAME FROM ZSMC_TARIFF WHERE ID = :T", {{"T", tariff}})
                  .toString(),
              "Новый");
    EXPECT_DOUBLE_EQ(
        session_.scalar("SELECT PRICE FROM ZSMC_TARIFF WHERE ID = :T", {{"T", tariff}}).toDouble(),
        100.0);
    // A name of blanks is refused, as are one of 256 characters, a negative price and an update of
    // tariff 9999.
    EXPECT_THROW(pack.execFunc("CREATE_TARIFF", {"   ", 1.0, {}}), db::DatabaseError);
    EXPECT_THROW(pack.execFunc("CREATE_TARIFF", {std::string(256, 'x'), 1.0, {}}),
                 db::DatabaseError);
    EXPECT_THROW(pack.execFunc("CREATE_SERVICE", {"Минус", -1.0, {}}), db::DatabaseError);
    EXPECT_THROW(pack.execProc("UPDATE_TARIFF", {9999, "Нет", 1.0, {}}), db::DatabaseError);
    // Deleting a service: 0 free, 1 used by write-offs (cancelled ones too), 2 in a tariff.
    const struct {
        std::int64_t service, reason;
    } reasons[] = {{704, 0}, {705, 1}, {701, 1}, {703, 2}};
    // Service 701 is both in tariff 801 and used by write-offs, and it answers 1, so the
    // write-offs take precedence over the tariff. Where the reason is not 0, DELETE_SERVICE itself
    // must refuse too, and not leave the check to the caller.
    for (const auto& r : reasons) {
        EXPECT_EQ(pack.execFunc("CAN_DELETE_SERVICE", {r.service}).toInt64(), r.reason)
            << r.service;
        if (r.reason != 0) {
            EXPECT_THROW(pack.execProc("DELETE_SERVICE", {r.service}), db::DatabaseError);
        }
    }
    pack.execProc("DELETE_SERVICE", {704});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_SERVICE WHERE ID = 704"), 0);
    // A service is in a tariff at most once; detaching it drops the clients' exclusions of it.
    EXPECT_THROW(pack.execProc("ASSIGN_SERVICE_TARIFF", {801, 701}), db::DatabaseError);
    pack.execProc("DISASSIGN_SERVICE_TARIFF", {801, 702});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_NOT_CLIENT_SERVICE WHERE ID_TARIFF = 801"), 0);
}

TEST_F(ServtariffPack, AssignmentsRunForWholeMonthsAndAreKeptOncePerClient) {
    // The period is widened to whole months: 15 March goes back to 1 March and 2 May forward to 31
    // May.
    pack.execProc("ASSIGN_CLIENT_TARIFF", {803, 5, 1, day(2024, 3, 15), day(2024, 5, 2)});
    const db::RowSet a = session_.fetch(
        "SELECT ACTIVITY_DATE, INACTIVITY_DATE, IS_ACTIVE FROM ZSMC_CLIENT_TARIFF WHERE "
        "ID_TARIFF = 803 AND ID_CLIENT = 5 AND WHO = 1");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.value(0, "ACTIVITY_DATE").toDateTime(), day(2024, 3, 1));
    EXPECT_EQ(a.value(0, "INACTIVITY_DATE").toDateTime(), day(2024, 5, 31));
    EXPECT_EQ(a.value(0, "IS_ACTIVE").toInt64(), 1);
    // The dates lie outside the stored period of March to May, yet the call fails: one client has
    // one assignment to a tariff, whatever the months.
    EXPECT_THROW(
        pack.execProc("ASSIGN_CLIENT_TARIFF", {803, 5, 1, day(2024, 1, 1), day(2024, 1, 1)}),
        db::DatabaseError)
        << "assigned already";
    EXPECT_THROW(
        pack.execProc("ASSIGN_CLIENT_TARIFF", {803, 6, 1, day(2024, 5, 1), day(2024, 3, 1)}),
        db::DatabaseError)
        << "a period ending before it begins";
    // The dates of the clients in the session list change; the others' stay.
    pack.setPackageName("XXX.TEMPORARY_TABLES_PACK");
    db::setShemaComponent(pack, kSchema);
    // Clearing first leaves person 1 as the one client under this list name, so the new dates
    // reach row 813 and leave row 811 alone.
    pack.execProc("CLEAR_X$TEMP_CLIENT_NAME", {"client_edit_date"});
    pack.execProc("INS_X$TEMP_CLIENT_NAME", {"client_edit_date", 1, 0, "801"});
    pack.setPackageName("XXX.PCK_ZOLV_SMC_TARIFF");
    db::setShemaComponent(pack, kSchema);
    pack.execProc("CLIENT_UPDATE_DATE", {801, day(2024, 2, 10), day(2024, 6, 10)});
    EXPECT_EQ(session_.scalar("SELECT INACTIVITY_DATE FROM ZSMC_CLIENT_TARIFF WHERE ID = 813")
                  .toDateTime(),
              day(2024, 6, 30));
    EXPECT_EQ(session_.scalar("SELECT INACTIVITY_DATE FROM ZSMC_CLIENT_TARIFF WHERE ID = 811")
                  .toDateTime(),
              day(2024, 12, 31));
    // A client's services: excluded and taken again.
    pack.execProc("DISASSIGN_SERVICE_FROM_CLIENT", {801, 1, 1, 702});
    // Repeating the exclusion raises no error and adds no second row, as the count of 1 shows.
    pack.execProc("DISASSIGN_SERVICE_FROM_CLIENT", {801, 1, 1, 702});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_NOT_CLIENT_SERVICE WHERE ID_CLIENT = 1 AND WHO = 1"),
              1);
    // WHO 0 is the person with the same number as firm 1, so a client is identified by number and
    // WHO together.
    pack.execProc("ASSIGN_SERVICE_TO_CLIENT", {801, 1, 0, 702});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_NOT_CLIENT_SERVICE WHERE ID_CLIENT = 1 AND WHO = 0"),
              0);
    EXPECT_THROW(pack.execProc("DISASSIGN_SERVICE_FROM_CLIENT", {801, 1, 1, 703}),
                 db::DatabaseError)
        << "a service not in the tariff";
    pack.execProc("CLIENT_ACTIVATE_DISACTIVATE", {801, 3, 1, 1});
    EXPECT_EQ(count("SELECT IS_ACTIVE FROM ZSMC_CLIENT_TARIFF WHERE ID = 814"), 1);
    // Removing firm 4 from the tariff also removes its exclusions there, leaving none under tariff
    // 802.
    pack.execProc("DISASSIGN_CLIENT_TARIFF", {802, 4, 1});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_NOT_CLIENT_SERVICE WHERE ID_TARIFF = 802"), 0);
}

TEST_F(ServtariffPack, AWriteOffChargesTheServicesTakenOrRecordsItsCause) {
    pack.execProc("CLEAR_TEMP_COMP");
    // March: firms 1 and person 1 are charged, firm 2's assignment ended in February, firm 3's
    // is not active; January is written off already for firms 1 and 2.
    pack.execProc("TARIFF_COMPENSATE", {801, day(2024, 1, 20), day(2024, 3, 5), kComment});
    EXPECT_EQ(lines(compOfTariff(801, day(2024, 3, 1), day(2024, 3, 31))),
              (Lines{"1/1:701 1200 now", "1/1:702 600 now", "1/0:701 1200 now"}));
    // Two causes for three months: January was written off before and March lies past the end of
    // the assignment, while February is charged and gives none.
    EXPECT_EQ(causes(2, 1, day(2024, 1, 1), day(2024, 3, 31)), (Causes{3, 2}));
    EXPECT_EQ(causes(3, 1, day(2024, 3, 1), day(2024, 3, 31)), (Causes{1}));
    // February: firm 1 was written off already (partly invoiced); firm 2's last month and
    // person 1 are charged now.
    EXPECT_EQ(lines(compOfTariff(801, day(2024, 2, 1), day(2024, 2, 29))),
              (Lines{"1/1:701 1200", "1/1:702 600", "2/1:701 1200 now", "2/1:702 600 now",
                     "1/0:701 1200 now"}));
    // Firm 4 takes only the free service: cause 4; firm 1's cancelled January is charged again.
    pack.execProc("CLEAR_TEMP_COMP");
    // A client whose chosen services cost nothing gets a cause in place of a zero charge.
    pack.execProc("CLIENT_COMPENSATE", {4, 1, day(2024, 1, 1), day(2024, 1, 31), kComment});
    EXPECT_EQ(causes(4, 1, day(2024, 1, 1), day(2024, 1, 31)), (Causes{4}));
    // No tariff is named, so the client's tariffs are handled together. The January rows of tariff
    // 801 stand as they were, while those of 802 had been cancelled and are charged anew. Service
    // 703 appears with amount 0 because paid services are charged beside it.
    pack.execProc("CLIENT_COMPENSATE", {1, 1, day(2024, 1, 1), day(2024, 1, 31), kComment});
    const db::RowSet mine = cursor("COMP_OF_CLIENT", {{"P_CLIENT_ID", 1},
                                                      {"P_CLIENT_STATUS", 1},
                                                      {"P_BEGIN_DATE", day(2024, 1, 1)},
                                                      {"P_END_DATE", day(2024, 1, 31)}});
    EXPECT_EQ(lines(mine), (Lines{"1/1:701 1200", "1/1:702 600", "1/1:701 1200 now",
                                  "1/1:702 600 now", "1/1:703 0 now"}));
    // The tariff's rows together, with the stored invoice's number parts.
    EXPECT_EQ(mine.value(0, "TARIFF_ID").toInt64(), 801);
    EXPECT_EQ(mine.value(0, "INVOICE_NUMBER").toInt64(), 17);
    EXPECT_EQ(mine.value(0, "PREFIX").toString(), "AB");
    // A fresh charge has no invoice yet, unlike the stored row 0.
    EXPECT_TRUE(mine.value(2, "INVOICE_ID").isNull());
    // The tax is contained in the amount: at 20 percent, 1200 × 20 / 120 = 200.
    EXPECT_DOUBLE_EQ(mine.value(2, "VAT_AMOUNT").toDouble(), 200);
    EXPECT_EQ(
        session_.scalar("SELECT MAX(COMMENTS) FROM ZSMC_COMP WHERE ID_TARIFF = 802").toString(),
        kComment);
}

TEST_F(ServtariffPack, ACancellationDeletesTheInvoicesItsModeNames) {
    // January of tariff 801: invoice 9701 is paid, 9702 is not.
    const struct {
        int mode;
        // Out of three invoices, mode 2 deletes none, mode 1 deletes one and mode 0 deletes two.
        std::int64_t invoicesLeft;
    } cases[] = {{2, 3}, {1, 2}, {0, 1}};
    for (const auto& c : cases) {
        // Undoes the previous mode's cancellation so that every mode starts from the same rows.
        // Nothing is rolled back after the last pass, so the checks below the loop see the result
        // of mode 0.
        session_.rollback();
        pack.execProc("CLEAR_TEMP_COMP");
        pack.execProc("TARIFF_DIS_COMPENSATE",
                      {801, day(2024, 1, 1), day(2024, 1, 31), kComment, c.mode});
        EXPECT_EQ(count("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID IN (9701, 9702, 9703)"),
                  c.invoicesLeft)
            << c.mode;
        // The write-offs are cancelled alike in all three modes, which differ in the invoices
        // alone. The rows move from the live cursor to the cancelled one, and the live one is left
        // empty for January.
        EXPECT_EQ(
            lines(compOfTariff(801, day(2024, 1, 1), day(2024, 1, 31), true)),
            (Lines{"1/1:701 1200 now", "1/1:702 600 now", "2/1:701 1200 now", "2/1:702 600 now"}))
            << c.mode;
        EXPECT_TRUE(compOfTariff(801, day(2024, 1, 1), day(2024, 1, 31)).size() == 0);
    }
    // This holds because mode 0 comes last in the table: with both invoices deleted, no write-off
    // may still point to them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_INVOICE IN (9701, 9702)"), 0);
    // February stays written off; an unknown mode is refused.
    EXPECT_EQ(compOfTariff(801, day(2024, 2, 1), day(2024, 2, 29)).size(), 2u);
    EXPECT_THROW(pack.execProc("CLIENT_DIS_COMPENSATE",
                               {1, 1, day(2024, 2, 1), day(2024, 2, 29), kComment, 5}),
                 db::DatabaseError);
}

TEST_F(ServtariffPack, AnInvoiceIsAttachedToTheMonthsRowsWithoutOne) {
    // The call names tariff, client, WHO and period, then the invoice. It fills rows that have
    // none and never replaces a number, so row 851 keeps 9701.
    pack.execProc("ATTACH_INVOICE_TO_COMP", {801, 1, 1, day(2024, 2, 1), day(2024, 2, 29), 9703});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_INVOICE = 9703"), 2);
    EXPECT_EQ(count("SELECT ID_INVOICE FROM ZSMC_COMP WHERE ID = 851"), 9701) << "kept its own";
    EXPECT_THROW(pack.execProc("ATTACH_INVOICE_TO_COMP",
                               {801, 1, 1, day(2024, 2, 1), day(2024, 2, 29), 99999}),
                 db::DatabaseError);
}

TEST_F(ServtariffPack, TheReadingCursorsOfTheReports) {
    const db::RowSet services = cursor("SERVICE_OF_TARIFF", {{"P_TARIFF_ID", 802}});
    ASSERT_EQ(services.size(), 3u);
    EXPECT_DOUBLE_EQ(services.value(0, "TARIFF_PRICE").toDouble(), 4800);
    EXPECT_EQ(services.value(2, "SERVICE_NAME").toString(), "Отчетность");
    // A tariff without services gives an empty cursor, not an error.
    EXPECT_EQ(cursor("SERVICE_OF_TARIFF", {{"P_TARIFF_ID", 803}}).size(), 0u);
    const db::RowSet clients = cursor("CLIENT_OF_TARIFF", {{"P_TARIFF_ID", 801}});
    ASSERT_EQ(clients.size(), 4u);
    EXPECT_EQ(clients.value(3, "CLIENT_STATUS").toInt64(), 0) << "persons after firms";
    // An inactive assignment stays in the list with IS_ACTIVE 0, so a reader of this cursor has to
    // look at the flag.
    EXPECT_EQ(clients.value(2, "IS_ACTIVE").toInt64(), 0);
    // No write-off runs in this test, so the causes come from the fixture. One client can have
    // several causes for a single month.
    EXPECT_EQ(causes(3, 1, day(2024, 1, 1), day(2024, 1, 31)), (Causes{1, 7}));
}

}  // namespace
