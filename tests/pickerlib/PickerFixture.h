#pragma once

// A fresh stand-in database per test with Pickerlib.so and Dialogkit.so bound from the program
// folder and the message boxes recorded.

#include "RecordingMessages.h"
#include "StandInFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"

#include "core/TDBItemList.h"
#include "db/Query.h"
#include "ini/LocalFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pickertest {

class Pickers : public schematest::StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
    }
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        // Remembered window settings stay in the test's own folder.
        ini::LocalFolders::setOverride(ini::LocalFolders{server_, server_, server_});
    }
    void TearDown() override {
        ini::LocalFolders::setOverride(std::nullopt);
        StandInTest::TearDown();
    }
    // An entry of Pickerlib.so called as the modules call it: its failure thrown again here.
    template <class Fn>
    struct Entry {
        const char* name;
        template <class... Args>
        auto operator()(Args&&... args) const {
            return framework::callPickerlib<Fn>(name, std::forward<Args>(args)...);
        }
    };
    template <class Fn>
    Entry<Fn> entry(const char* name) {
        return {name};
    }
    void exec(const std::string& sql) {
        db::Query q(&session_);
        q.setSql(sql);
        q.execute();
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& b : messages.boxes) out.push_back(b.text);
        return out;
    }
    static std::vector<double> ids(const core::TDBItemList& list) {
        std::vector<double> out;
        for (const auto& i : list.items()) out.push_back(i->GetID());
        return out;
    }

    RecordingMessages messages;
};

}  // namespace pickertest

using pickertest::Pickers;
