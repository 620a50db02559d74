// A case runs on the cluster of its lane: the one ctest gives its group of cases, else the
// program's own. No server is reached: the lane shows in the address of a missing database.
#include "TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The lane of the test program (its generated source).
extern const int tessTestPostgresLane;

namespace {

// Sets environment variables (nullptr: unsets) for its life and puts them back after.
class Environment {
public:
    explicit Environment(std::vector<std::pair<std::string, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name.c_str());
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            if (value)
                ::setenv(name.c_str(), value, 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (const auto& [name, value] = *it; value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string clusterVariable(int lane) {
    return lane == 0 ? "TESS_TEST_POSTGRES" : "TESS_TEST_POSTGRES_" + std::to_string(lane);
}

TEST(TestLane, ACaseTakesTheLaneItIsGivenElseItsPrograms) {
    const std::string own = clusterVariable(tessTestPostgresLane);
    const struct {
        const char* lane;  // TESS_TEST_POSTGRES_LANE; nullptr: not given
        const char* host;  // the cluster's socket folder the case reaches
    } cases[] = {
        {nullptr, "/own"},
        {"", "/own"},
        {"0", tessTestPostgresLane == 0 ? "/own" : "/lane0"},
        {"46", "/lane46"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lane ? c.lane : "(none)");
        Environment environment(
            {{"TESS_TEST_BACKEND", "postgresql"},
             {"TESS_TEST_POSTGRES_LANE", c.lane},
             {"TESS_TEST_POSTGRES", "postgresql://postgres@/postgres?host=/lane0"},
             {"TESS_TEST_POSTGRES_46", "postgresql://postgres@/postgres?host=/lane46"},
             {own, "postgresql://postgres@/postgres?host=/own"}});
        EXPECT_EQ(testserver::unavailable(), "");
        EXPECT_EQ(testserver::missingServer(""),
                  std::string("postgresql://postgres@/tess_no_such_database?host=") + c.host);
    }
}

TEST(TestLane, ALaneWithoutAClusterIsToldAndAWrongLaneRefused) {
    {
        Environment environment({{"TESS_TEST_BACKEND", "postgresql"},
                                 {"TESS_TEST_POSTGRES_LANE", "47"},
                                 {"TESS_TEST_POSTGRES_47", nullptr}});
        EXPECT_NE(testserver::unavailable(), "");
    }
    for (const char* wrong : {"x", "-1", "3x", "100000"}) {
        SCOPED_TRACE(wrong);
        Environment environment(
            {{"TESS_TEST_BACKEND", "postgresql"}, {"TESS_TEST_POSTGRES_LANE", wrong}});
        EXPECT_THROW(testserver::unavailable(), std::runtime_error);
    }
}

}  // namespace
