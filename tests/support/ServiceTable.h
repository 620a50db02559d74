#pragma once

// A module's service table as the launcher reads it: the module loaded from the program folder
// with a recording message service installed, and its rights and report names by service.
#include "core/MessageService.h"
#include "framework/ServiceModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace support {

class ServiceTableTest : public ::testing::Test {
protected:
    explicit ServiceTableTest(std::string moduleFile) : moduleFile_(std::move(moduleFile)) {}
    void SetUp() override {
        core::MessageService::install(boxes);
        module = framework::ServiceModule::load(TESS_BIN_DIR, moduleFile_);
    }
    void TearDown() override {
        module.reset();
        core::MessageService::install(nullptr);
    }
    std::vector<std::string> reportIds(const std::string& guid) {
        std::vector<std::string> ids;
        for (const auto& r : module->reportList(guid)) ids.push_back(r.guid);
        return ids;
    }
    std::vector<std::string> reportNames(const std::string& guid) {
        std::vector<std::string> names;
        for (const auto& r : module->reportList(guid)) names.push_back(r.name);
        return names;
    }
    std::vector<std::string> rights(const std::string& guid) {
        std::vector<std::string> captions;
        for (const auto& a : module->accessList(guid)) captions.push_back(a.caption);
        return captions;
    }
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    std::unique_ptr<framework::ServiceModule> module;

private:
    std::string moduleFile_;
};

}  // namespace support
