#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/PasswordHash.h"

#include "SharedServer.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <vector>

namespace schematest {

namespace {

// A file as the key of the template knows it: its name, size and time; empty when it is not there.
std::string fileStamp(const std::filesystem::path& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return {};
    return "|" + path.string() + "@" + std::to_string(file.st_size) + "@" +
           std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec);
}

// What the seeded template is made by: the files of the libraries that create and seed the
// schema (a rebuilt library makes it anew), this source, which says how, and what it asks.
std::string templateKey(const void* fixtureSeed = nullptr) {
    std::string key = std::string(kSchema) + "|" + kAdminPassword + "|" + kUserPassword + "|" +
                      std::to_string(kPasswordWork);
    std::vector<const void*> makers{reinterpret_cast<const void*>(&schema::createSchema),
                                    reinterpret_cast<const void*>(&schema::seed),
                                    reinterpret_cast<const void*>(&db::Session::createSchema)};
    if (fixtureSeed) makers.push_back(fixtureSeed);
    for (const void* code : makers) {
        Dl_info info{};
        if (!dladdr(code, &info) || !info.dli_fname) return {};
        const std::string stamp = fileStamp(info.dli_fname);
        if (stamp.empty()) return {};
        key += stamp;
    }
    // The compiler names this source from the build folder, or whole.
    std::filesystem::path self(__FILE__);
    if (self.is_relative()) self = std::filesystem::path(TESS_BIN_DIR).parent_path() / self;
    return key + fileStamp(self);
}

// The template of every test program of the build (TestServer.h, sharedServer), or of this
// program alone when the libraries cannot be told apart.
std::filesystem::path templateFolder() {
    return std::filesystem::path(TESS_BIN_DIR).parent_path() / "tests" / "stand-in";
}

std::string& templateServerOfRun() {
    static std::string server;
    return server;
}

constexpr int kDeadlock = 60;  // the error number of a deadlock the server broke

// Whether the template is this program's own, made when the shared one could not be.
bool& ownTemplate() {
    static bool own = false;
    return own;
}

std::string& templateError() {
    static std::string error;
    return error;
}

}  // namespace

std::string StandInTest::templateServer() {
    return templateServerOfRun();
}

void StandInTest::SetUpTestSuite() {
    db::PasswordHash::setWork(kPasswordWork);
    schema::registerStandIn();
    if (!testserver::unavailable().empty() || !templateServerOfRun().empty()) return;
    // A template that cannot be made fails every test (an exception here would only skip them).
    // The server's deadlock breaker may pick the seeding on a cluster that the backends of the
    // previous test program are still leaving: that seeding starts again on a fresh database.
    const auto make = [](const std::string& server) {
        // The cluster's logins outlive a database: a second try takes them in again.
        schema::CreateOptions create{server, kSchema, "ADMIN", kAdminPassword};
        create.takeExistingLogins = true;
        schema::createSchema(create);
        db::Session s;
        s.connect({server, "ADMIN", kAdminPassword, kSchema});
        auto options = schema::SeedOptions::small();
        options.userPassword = kUserPassword;
        options.takeExistingLogins = true;
        schema::seed(s, options);
        s.disconnect();
    };
    const std::string key = templateKey();
    for (int attempt = 1;; ++attempt) {
        try {
            if (key.empty()) {
                const std::string server = testserver::freshServer(
                    templateFolder().parent_path() / ("template-" + std::to_string(getpid())));
                make(server);
                templateServerOfRun() = server;
                ownTemplate() = true;
            } else {
                templateServerOfRun() = testserver::sharedServer(templateFolder(), key, make);
            }
            return;
        } catch (const db::DatabaseError& e) {
            if (e.code() == kDeadlock && attempt < 3) continue;
            templateError() = std::string(e.what()) + " (" + e.detail() + ")";
            return;
        } catch (const std::exception& e) {
            templateError() = e.what();
            return;
        }
    }
}

namespace {

// The template of a fixture's rows: the stand-in with them, made once per run (or again when
// the stand-in, the seed or this source changes); empty with `error` set when it cannot be made.
std::string fixtureTemplate(const char* name, FixtureSeed seed, std::string& error) {
    static std::map<FixtureSeed, std::string> made;
    if (auto known = made.find(seed); known != made.end()) return known->second;
    const std::string key = templateKey(reinterpret_cast<const void*>(seed));
    if (key.empty()) {
        error = "the libraries of the stand-in cannot be told apart";
        return {};
    }
    try {
        const auto fill = [&](const std::string& server) {
            db::Session s;
            s.connect({server, "ADMIN", kAdminPassword, kSchema});
            seed(s);
            s.commit();
            s.disconnect();
        };
        return made[seed] = testserver::sharedServer(
                   templateFolder().parent_path() / (std::string("seeded-") + name), key, fill,
                   {StandInTest::templateServer(), kSchema});
    } catch (const db::DatabaseError& e) {
        error = std::string(e.what()) + " (" + e.detail() + ")";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return {};
}

}  // namespace

void StandInTest::SetUp() {
    ASSERT_TRUE(templateError().empty()) << "the seeded template database: " << templateError();
    std::string from = templateServer();
    if (start_.seed) {
        std::string error;
        from = fixtureTemplate(start_.name, start_.seed, error);
        ASSERT_TRUE(error.empty()) << "the template of the fixture's rows: " << error;
    }
    static std::atomic<int> counter{0};
    server_ = std::filesystem::path(TESS_TEST_SCRATCH_DIR) /
              ("srv-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    serverName_ = testserver::copyServer(from, server_, kSchema);
    std::filesystem::create_directories(server_);
    // The logins of a database server outlive a copy of its schema: they start every test
    // with the seed's passwords.
    testserver::resetLogin("ADMIN", kAdminPassword);
    for (const char* login : {"OPERATOR", "FORCED"}) testserver::resetLogin(login, kUserPassword);
    testserver::resetLogin("LOCKED", kUserPassword, true);
    session_.connect(as("ADMIN", kAdminPassword));
}

void StandInTest::TearDown() {
    session_.disconnect();
    // A kept scratch folder keeps each test's embedded server too, with the reports written
    // beside its database, for a look at them afterwards.
    if (std::getenv("TESS_KEEP_SCRATCH") && !testserver::onPostgres()) return;
    if (!serverName_.empty()) testserver::removeServer(serverName_);
    std::filesystem::remove_all(server_);
}

std::int64_t StandInTest::userId(const char* login) {
    return session_.scalar("SELECT ID FROM V_SYSUSERS WHERE LOGIN = :L", {{"L", login}}).toInt64();
}

void StandInTest::giveOperator(const std::string& guid, const std::string& mode) {
    db::Package menu = package(session_, "MENUPACK");
    core::Variant item = session_.scalar(
        "SELECT MAX(ITEMID) FROM SRV_ITEM WHERE upper(GUID) IN (:G, '{' || :G || '}')",
        {{"G", guid}});
    if (item.isNull())
        item = menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(0), guid, "Service.so",
                                             "Служба", std::int64_t(0)})
                   .byName("PITEMID")
                   .value;
    session_.execute("DELETE FROM MENU_ITEM WHERE ACCESSID = 2 AND ITEMID = :I", {{"I", item}});
    if (!mode.empty())
        menu.execProc("INS_MENUITEM",
                      {std::int64_t(0), std::int64_t(0), std::int64_t(2), item, mode});
    session_.commit();
}

void StandInTest::refuse(const char* table, const char* change, const std::string& when) {
    const std::string name = std::string("REFUSE_") + table;
    if (session_.dialect() == "postgresql") {
        testserver::superuserIn(
            server(), std::string("SET search_path TO ") + kSchema +
                          "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE plpgsql "
                          "AS 'BEGIN RAISE EXCEPTION ''refused by the test''; END'; CREATE "
                          "TRIGGER " +
                          name + " BEFORE " + change + " ON " + table + " FOR EACH ROW" +
                          (when.empty() ? "" : " WHEN (" + when + ")") +
                          " EXECUTE FUNCTION REFUSED_BY_TEST()");
    } else {
        session_.execute(std::string("CREATE TRIGGER ") + kSchema + "." + name + " BEFORE " +
                         change + " ON " + table + (when.empty() ? "" : " WHEN " + when) +
                         " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        session_.commit();
    }
}

}  // namespace schematest

namespace {
// The template server of this run goes when the run ends.
struct TemplateCleanup : ::testing::Environment {
    void TearDown() override {
        if (schematest::ownTemplate() && !schematest::StandInTest::templateServer().empty())
            testserver::removeServer(schematest::StandInTest::templateServer());
    }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new TemplateCleanup);
}  // namespace
