/*
 * Loads shared libraries on demand and looks up their entries by name, first through a binding of
 * its own and then through the shared one behind the debug switches. A binding stays unloaded
 * until an entry is asked for; a missing library or entry then affects that call alone. The debug
 * switches turn such failures into a plain false answer, with a message only when the library is
 * there but lacks the entry.
 */
#include "framework/LibraryBinding.h"

#include "framework/DebugSwitches.h"

#include "core/Error.h"
#include "core/MessageService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the message of the error, or a fixed text if none was thrown. That text contains none of
// the names the callers search for, so a missing error fails their checks.
std::string failure(framework::LibraryBinding& binding, const char* entry) {
    try {
        binding.require(entry);
    } catch (const core::Error& e) {
        return e.userMessage();
    }
    return "no failure";
}

TEST(LibraryBinding, MissingLibraryFailsOnlyTheCallThatNeedsIt) {
    framework::LibraryBinding missing("Dialogkit.so", TESS_FIXTURE_MODULES);
    EXPECT_FALSE(missing.loaded());  // nothing happens until an entry is asked for
    EXPECT_FALSE(missing.available());
    // find reports a missing entry as null, whereas require, called by the helper above, throws.
    EXPECT_EQ(missing.find("RunSelectDS"), nullptr);
    EXPECT_NE(failure(missing, "RunSelectDS").find("\"Dialogkit.so\": file not found"),
              std::string::npos);
}

TEST(LibraryBinding, BindsEntriesByNameAtFirstUse) {
    framework::LibraryBinding plain("Plain.so", TESS_FIXTURE_MODULES);
    auto entry = plain.entry<int (*)()>("plainEntry");
    EXPECT_TRUE(plain.loaded());
    EXPECT_EQ(entry(), 1);
    std::string why = failure(plain, "RunMySelect");
    EXPECT_NE(why.find("\"Plain.so\""), std::string::npos) << why;
    EXPECT_NE(why.find("\"RunMySelect\""), std::string::npos) << why;
    // The library stays usable after a missing entry.
    EXPECT_EQ(plain.entry<int (*)()>("plainEntry")(), 1);
}

TEST(DebugSwitches, ReadFalseWithoutTheLibraryAndNameAMissingEntry) {
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    QTemporaryDir empty;
    // Debugaid gives access to the one binding that all the switches use, so changing its folder
    // here redirects each of them.
    framework::Debugaid().setFolder(empty.path().toStdString());
    std::int32_t answer = 0;
    EXPECT_FALSE(framework::_DbgIsEnable());
    EXPECT_FALSE(framework::_CnfDebugOptionsExt(answer));
    framework::_SetDbgIsEnable(true);
    EXPECT_FALSE(framework::_DBGInitialize(nullptr));
    EXPECT_TRUE(boxes->messages.empty()) << "a missing library is silent";

    framework::Debugaid().setFolder(TESS_FIXTURE_MODULES);
    // Still false, so the value set while the library was missing was not kept for later.
    EXPECT_FALSE(framework::_DbgIsEnable());
    framework::_SetDbgIsEnable(true);
    EXPECT_TRUE(framework::_DbgIsEnable());
    EXPECT_TRUE(boxes->messages.empty());
    // This library has no such entry: the switch reads false and exactly one message names the
    // library and the function.
    EXPECT_FALSE(framework::_DbgIsBeforeReport());
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text,
              "uDBGInt: Не найдена функция Debugaid.so: \"_DbgIsBeforeReport\".");
    EXPECT_TRUE(framework::_DBGInitialize(nullptr)) << "the library is loaded";
    core::MessageService::install(nullptr);
}

}  // namespace
