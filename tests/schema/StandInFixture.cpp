#include "StandInFixture.h"

#include <atomic>
#include <unistd.h>

namespace schematest {

std::filesystem::path StandInTest::templateServer() {
    return std::filesystem::path(TESS_TEST_BINARY_DIR) / ("template-" + std::to_string(getpid()));
}

void StandInTest::SetUpTestSuite() {
    schema::registerStandIn();
    if (std::filesystem::exists(templateServer())) return;
    schema::createSchema({templateServer().string(), kSchema, "ADMIN", kAdminPassword});
    db::Session s;
    s.connect({templateServer().string(), "ADMIN", kAdminPassword, kSchema});
    auto options = schema::SeedOptions::small();
    options.userPassword = kUserPassword;
    schema::seed(s, options);
    s.disconnect();
}

void StandInTest::SetUp() {
    static std::atomic<int> counter{0};
    server_ = std::filesystem::path(TESS_TEST_BINARY_DIR) /
              ("srv-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(server_);
    std::filesystem::create_directories(server_);
    std::filesystem::copy_file(templateServer() / "TESSARON5.db", server_ / "TESSARON5.db");
    session_.connect(as("ADMIN", kAdminPassword));
}

void StandInTest::TearDown() {
    session_.disconnect();
    std::filesystem::remove_all(server_);
}

std::int64_t StandInTest::userId(const char* login) {
    return session_.scalar("SELECT ID FROM V_SYSUSERS WHERE LOGIN = :L", {{"L", login}}).toInt64();
}

}  // namespace schematest

namespace {
// The template server of this run goes when the run ends.
struct TemplateCleanup : ::testing::Environment {
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::path(TESS_TEST_BINARY_DIR) /
                                    ("template-" + std::to_string(getpid())));
    }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new TemplateCleanup);
}  // namespace
