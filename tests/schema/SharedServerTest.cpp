// The seeded database every test copies is made once under its key and made anew under another.
#include "SharedServer.h"
#include "TestServer.h"

#include "db/Session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads or changes a schema as its owner: no login, none of the stand-in's session work.
std::string count(const std::string& server) {
    std::string value;
    db::Session::changeSchema({server, {}, {}, "SHARED"}, [&](db::Connection& c) {
        auto statement = c.prepare("SELECT COUNT(*) || '/' || MAX(N) FROM SHARED.MADE");
        if (statement->step()) value = statement->value(0).toString();
    });
    return value;
}

TEST(SharedServer, MadeOnceUnderItsKeyAndAnewUnderAnother) {
    TESS_REQUIRE_TEST_SERVER();
    const std::filesystem::path folder =
        std::filesystem::path(TESS_TEST_SCRATCH_DIR) / ("shared-" + std::to_string(getpid()));
    std::vector<std::string> made;
    const auto make = [&](const std::string& server) {
        made.push_back(server);
        db::Session::createSchema({server, {}, {}, "SHARED"}, [&](db::Connection& c) {
            c.begin();
            c.executeScript(
                "CREATE TABLE SHARED.MADE (N INTEGER); INSERT INTO SHARED.MADE VALUES (" +
                std::to_string(made.size()) + ")");
            c.commit();
        });
    };
    const std::string first = testserver::sharedServer(folder, "first", make);
    EXPECT_EQ(testserver::sharedServer(folder, "first", make), first);
    ASSERT_EQ(made.size(), 1u);
    // A copy holds what was made, and a change to the copy stays in the copy.
    const std::string copy = testserver::copyServer(first, folder / "copy", "SHARED");
    db::Session::changeSchema({copy, {}, {}, "SHARED"}, [](db::Connection& c) {
        c.begin();
        c.executeScript("INSERT INTO SHARED.MADE VALUES (9)");
        c.commit();
    });
    EXPECT_EQ(count(copy), "2/9");
    EXPECT_EQ(count(first), "1/1");

    const std::string second = testserver::sharedServer(folder, "second", make);
    EXPECT_NE(second, first);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(count(second), "1/2");
    // On the embedded server the folder of the key before goes.
    if (!testserver::onPostgres()) {
        EXPECT_FALSE(std::filesystem::exists(first));
    }
    for (const std::string& server : {copy, first, second}) testserver::removeServer(server);
    std::filesystem::remove_all(folder);
}

}  // namespace
