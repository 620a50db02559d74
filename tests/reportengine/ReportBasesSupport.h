#pragma once

// A fresh seeded stand-in database, the report templates' folder, recorded messages and a
// scripted progress window for the tests of the report data modules.

#include "../schema/StandInFixture.h"

#include "framework/DataModuleServices.h"

#include "host/RecordingDesktopService.h"

#include "ini/LocalFolders.h"

#include "db/Query.h"

#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/MessageService.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace reportbasestest {

using schematest::kSchema;

// A progress window whose user presses Cancel at step `cancelAt`.
class ScriptedProgress : public framework::ProgressWindow {
public:
    explicit ScriptedProgress(int cancelAt) : cancelAt_(cancelAt) {}
    bool setText(const QString&) override { return steps_ < cancelAt_; }
    bool advance(const QString&) override { return ++steps_ < cancelAt_; }
    bool reset(const QString&, int) override { return steps_ < cancelAt_; }

private:
    int cancelAt_;
    int steps_ = 0;
};

class ReportBases : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto base = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "bases" / name;
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "out");
        std::filesystem::create_directories(base / "local");
        out = (base / "out").string();
        ini::LocalFolders::setOverride(
            ini::LocalFolders{TESS_BIN_DIR, base / "local", base / "local"});
        messages = std::make_shared<core::RecordingMessageService>();
        core::MessageService::install(messages);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        framework::DataModuleServices::setProgressFactory({});
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        ini::LocalFolders::setOverride(std::nullopt);
        StandInTest::TearDown();
    }

    static core::DateTime periodBegin() { return core::DateTime::fromDate(2024, 1, 1); }
    static core::DateTime periodEnd() {
        return core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999);
    }

    // The clients of the schema (of one kind when who >= 0) with an unmarked mark column.
    void loadClients(data::MemTable& clients, int who = -1) {
        db::Query q(&session_);
        q.setSql(std::string(
                     "SELECT ID, WHO, NAME, NAME_FOR_REPORT, INN, ADRESS, DOGOVOR, '-' AS RCHECK "
                     "FROM V_CLIENTS ") +
                 (who >= 0 ? "WHERE WHO = " + std::to_string(who) : std::string()) +
                 " ORDER BY WHO, ID");
        q.openInto(clients);
    }
    // Marks the rows at the 0-based positions.
    static void markClients(data::MemTable& clients, std::vector<int> rows) {
        for (int row : rows) {
            clients.setRecNo(row + 1);
            clients.edit();
            clients.fieldByName("RCHECK").setValue(core::Variant("+"));
            clients.post();
        }
        clients.first();
    }
    // Progress windows whose Cancel is pressed at step `cancelAt`; they are counted.
    void progressSteps(int cancelAt) {
        framework::DataModuleServices::setProgressFactory(
            [this, cancelAt](const QString&, const QString&, int, int) {
                ++progress.windows;
                return std::make_unique<ScriptedProgress>(cancelAt);
            });
    }

    struct {
        int windows = 0;
    } progress;
    std::string out;
    std::shared_ptr<core::RecordingMessageService> messages;
    host::RecordingDesktopService desktop;
};

}  // namespace reportbasestest
