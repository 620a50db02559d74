/*
 * Gives each database test its own server, filled with the same small schema, and removes it
 * afterwards. SetUp registers the routines, creates the server, builds tables and accounts in one
 * transaction and only then connects session_ as kUser; params() reads server_, so the order
 * matters.
 */
#include "DbFixture.h"

#include "db/DatabaseError.h"

#include <atomic>
#include <mutex>
#include <unistd.h>

namespace dbtest {
namespace {

// The schema name is spelled out here and must stay equal to kSchema. Tests rely on these rows,
// such as the four items and the missing CREATED of item 4.
const char* kDdl = R"(
CREATE TABLE TESTSCHEMA.DB_ACCOUNT (LOGIN VARCHAR(30) PRIMARY KEY, PASSWORD_HASH VARCHAR(200) NOT NULL,
    LOCKED INTEGER DEFAULT 0 NOT NULL, CREATED TIMESTAMP, PASSWORD_CHANGED TIMESTAMP);
CREATE TABLE TESTSCHEMA.ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(40) NOT NULL, PRICE NUMERIC(18,2),
    CREATED TIMESTAMP, BODY BLOB, GROUP_ID INTEGER);
CREATE TABLE TESTSCHEMA.ITEM_GROUP (GROUP_ID INTEGER PRIMARY KEY, NAME VARCHAR(40));
CREATE TABLE TESTSCHEMA.SETTING (NAME VARCHAR(40) PRIMARY KEY, VALUE VARCHAR(100));
CREATE VIEW TESTSCHEMA.V_ITEM AS SELECT I.ID, I.NAME, I.PRICE, I.CREATED, G.NAME AS GROUP_NAME, I.GROUP_ID
    FROM ITEM I LEFT JOIN ITEM_GROUP G ON G.GROUP_ID = I.GROUP_ID;
INSERT INTO TESTSCHEMA.ITEM_GROUP VALUES (1, 'Fuel'), (2, 'Goods');
INSERT INTO TESTSCHEMA.ITEM (ID, NAME, PRICE, CREATED, GROUP_ID) VALUES
    (1, 'Petrol', 50.5, '2024-03-01 10:00:00.000', 1), (2, 'Diesel', 55.25, '2024-03-02 11:30:00.000', 1),
    (3, 'Coffee', 120, '2024-02-28 08:15:00.000', 2), (4, 'O''Brien''s tea', 90, NULL, 2);
INSERT INTO TESTSCHEMA.SETTING VALUES ('DIGITS', '2');
)";

}  // namespace

void DbTest::SetUp() {
    registerTestPackage();
    // The process id separates test processes running side by side, the counter the tests within
    // one.
    static std::atomic<int> counter{0};
    server_ = testserver::freshServer(
        std::filesystem::path(TESS_TEST_SCRATCH_DIR) /
        ("srv-" + std::to_string(getpid()) + "-" + std::to_string(counter++)));
    db::Session::createSchema({server_, {}, {}, kSchema}, [](db::Connection& c) {
        c.begin();
        c.executeScript(kDdl);
        c.setAccount(kUser, kPassword);
        // GONE has a valid password, so only the lock sets it apart from kUser.
        c.setAccount("GONE", kPassword);
        c.setAccountLocked("GONE", true);
        c.commit();
    });
    session_.connect(params());
}

void DbTest::TearDown() {
    session_.disconnect();
    // server_ is still empty if SetUp failed before assigning it.
    if (!server_.empty()) testserver::removeServer(server_);
}

}  // namespace dbtest
