// The engine's reports as golden files: tess-report builds each case of golden/ (its
// case.args) on the demonstration template, and the workbook must match the case's expected
// text. After a reviewed change of the output, TESS_REGENERATE_GOLDEN=1 rewrites them.

#include "StandInFixture.h"
#include "XlsxGolden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(TESS_TEST_SOURCE_DIR) / "golden";

// Single quotes keep the shell from reading spaces, & and double quotes in the text. The text
// itself must hold no single quote, which would end the quoting early.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// A status of -1 means that the pipe did not open or the shell did not exit normally; otherwise it
// is the exit code.
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs tess-report in `folder` with the demonstration template and the given arguments.
RunResult runReport(const fs::path& folder, const std::string& arguments,
                    const std::string& environment = {}) {
    // The cd comes first so that @case.args and relative data paths resolve in the case's folder.
    // The environment assignment stands right before the program and holds for that one run, and
    // 2>&1 brings error messages into the captured output.
    const std::string command =
        "cd " + quoted(folder.string()) + " && " + environment + " " +
        quoted(std::string(TESS_BIN_DIR) + "/tess-report") + " --template " +
        quoted(std::string(TESS_BIN_DIR) + "/DemoReport.xlsx") + " " + arguments + " 2>&1";
    RunResult run;
    // The output is read to its end before pclose, which waits for the command and returns a wait
    // status, not the plain exit code.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Empties the folder first, so a workbook left by an earlier run cannot pass for a new one. Tests
// must use different names, or one would delete the other's output.
fs::path outFolder(const std::string& name) {
    const fs::path folder = fs::path(TESS_TEST_SCRATCH_DIR) / "out" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

TEST(GoldenReports, EveryCaseMatchesItsExpectedWorkbook) {
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(kGolden)) {
        // Other entries of golden/, such as the expected text of the database report, are passed
        // over.
        if (!fs::exists(entry.path() / "case.args")) continue;
        ++cases;
        const std::string name = entry.path().filename().string();
        const fs::path out = outFolder(name) / "report.xlsx";
        const RunResult run = runReport(entry.path(), "@case.args --out " + quoted(out.string()));
        // A failed run ends the whole test here, while a workbook that differs is recorded and the
        // next case still runs.
        ASSERT_EQ(run.status, 0) << name << ": " << run.output;
        EXPECT_TRUE(
            golden::matchesGolden(out.string(), (entry.path() / "expected.xlsx.txt").string()))
            << name;
    }
    // Without this count an empty or misplaced folder would pass with nothing compared.
    EXPECT_GE(cases, 2);
}

// Tests the comparer itself: two runs that differ in the title alone must not look equal, and the
// modification time must be gone from the normalised text, or no golden file could match twice.
TEST(GoldenReports, ComparerSeesAChangedCellAndIgnoresTheSaveTime) {
    const fs::path folder = kGolden / "cards-en-numbers";
    const fs::path out = outFolder("comparer");
    ASSERT_EQ(runReport(folder, "@case.args --out " + quoted((out / "a.xlsx").string())).status, 0);
    ASSERT_EQ(
        runReport(folder, "@case.args --set Title=Other --out " + quoted((out / "b.xlsx").string()))
            .status,
        0);
    const std::string a = golden::normalisedXlsx((out / "a.xlsx").string());
    EXPECT_EQ(a.find("dcterms:modified"), std::string::npos);
    EXPECT_TRUE(a != golden::normalisedXlsx((out / "b.xlsx").string()));
}

// Exit code 2 stands for arguments refused before any report is built, and 1 for a report that
// failed while it was being made.
TEST(GoldenReports, WrongArgumentsAndFailedReportsSayWhy) {
    const fs::path out = outFolder("failures");
    const struct {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"--out x.xlsx --band Middle,A1:B2", 2, "unknown band type \"Middle\""},
        {"--band Title,A1:G3", 2, "--template and --out are needed"},
        {"--out x.xlsx --band Title,A1:G3 --query C=SELECT", 2,
         "--query needs --server and --user"},
        {"--out x.xlsx --band Title,A1:G3 --csv C=missing.csv", 1,
         "Cannot read the data file \"missing.csv\""},
        {"--out x.xlsx --sheet CardList --csv Cards=../cards.csv --master Cards --band "
         "MasterData,A3:C3 "
         "--band Title,A1:Q",
         1, "Row is not defined in range \"Q\""},
    };
    for (const auto& c : cases) {
        const RunResult run = runReport(kGolden / "cards-en-numbers", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << run.output;
    }
    // The cases give x.xlsx as a relative path, so it would appear in the case's folder; a failed
    // run must leave no such file.
    EXPECT_FALSE(fs::exists(kGolden / "cards-en-numbers" / "x.xlsx"));
}

class GoldenDatabaseReport : public schematest::StandInTest {};

TEST_F(GoldenDatabaseReport, ClientsFromTheStandInDatabase) {
    const fs::path out = outFolder("database") / "clients.xlsx";
    // The query travels in single quotes, so the shell leaves &shema and the double quotes around
    // LIMIT alone; as an SQL keyword, LIMIT needs those quotes to serve as a column name. The
    // password goes through the environment, not through the arguments.
    const RunResult run =
        runReport(kGolden / "cards-en-numbers",
                  "--sheet CardList --set Title=Clients --locale en --master Clients --server " +
                      quoted(server_.string()) + " --user ADMIN --query " +
                      quoted("Clients=SELECT ID AS CARD_NO, NAME AS CLIENT, ID * 100 AS \"LIMIT\" "
                             "FROM &shema.CLIENT "
                             "ORDER BY ID LIMIT 6") +
                      " --out " + quoted(out.string()),
                  std::string("TESS_DB_PASSWORD=") + schematest::kAdminPassword);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(
        golden::matchesGolden(out.string(), (kGolden / "database-clients.xlsx.txt").string()));

    // The same server with a wrong password: the arguments are complete, so the run must end with
    // 1, a failed report, and not with 2.
    const RunResult refused =
        runReport(kGolden / "cards-en-numbers",
                  "--sheet CardList --master C --server " + quoted(server_.string()) +
                      " --user ADMIN --query 'C=SELECT 1' --out " + quoted(out.string()),
                  "TESS_DB_PASSWORD=wrong");
    EXPECT_EQ(refused.status, 1) << refused.output;
}
