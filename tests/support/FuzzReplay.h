#pragma once

// Replays the inputs a fuzz target once stumbled on, on every CTest run: each file of the
// folder goes through the target's own entry, so a crash found once stays fixed.
//
//   TEST(SmtpReply, FuzzRegressions) { testsupport::replayFuzzInputs(folder); }

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace testsupport {

inline void replayFuzzInputs(const std::filesystem::path& folder) {
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++read;
    }
    EXPECT_GT(read, 0);
}

}  // namespace testsupport
