#pragma once

#include "TestDocument.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "core/MessageService.h"
#include "host/RecordingDesktopService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace invoicekit::test {

// The folder is emptied on each call, so a second call with the same name discards what the first
// one's user wrote.
inline std::string scratchFolder(const std::string& name) {
    const auto path = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "out" / "invoicekit" / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

// Works only while a test runs: outside of one, GoogleTest returns a null test info.
inline std::string currentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Boxes recorded, shows and prints kept by the desktop stand-in.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // The desktop is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
    }
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

// A new test document as its callers hold it.
inline DocumentRef<IFactura> testDocument() {
    return DocumentRef<IFactura>(newTestDocument());
}

// The cast to a reference throws std::bad_cast if the interface belongs to another class. The
// result lives only as long as the document behind ref.
inline TestDocument& objectOf(const DocumentRef<IFactura>& ref) {
    return dynamic_cast<TestDocument&>(*ref.get());
}

}  // namespace invoicekit::test
