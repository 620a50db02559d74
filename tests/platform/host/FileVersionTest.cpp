/*
 * Pins how dotted file versions are compared, by number rather than as text, and how they are
 * parsed and written back.
 */
#include "host/FileVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersion, ComparesNumberByNumber) {
    struct Case {
        const char* actual;
        const char* required;
        bool atLeast;
    } cases[] = {
        {"4.0.1.0", "4.0.1.0", true},   {"4.0.0.9", "4.0.1.0", false},
        {"10.0.0.0", "4.0.1.0", true},  {"4.0.10.0", "4.0.9.0", true},
        {"4.1", "4.0.1.0", true},       {"4", "4.0.0.1", false},
        {" 5.0.0.0 ", "4.0.1.0", true}, {"", "4.0.1.0", false},
        {"4.0.1.0.1", "4.0.1.0", false}, {"4.x.1.0", "4.0.1.0", false},
        {"4..1.0", "4.0.1.0", false},   {"5.0.0.0", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::isVersionAtLeast(c.actual, c.required), c.atLeast)
            << c.actual << " vs " << c.required;
    }
}

TEST(FileVersion, ParsesAndWritesFourNumbers) {
    auto v = host::FileVersion::parse("5.2");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->text(), "5.2.0.0");
    EXPECT_FALSE(host::FileVersion::parse("-1.0.0.0"));
}

}  // namespace
