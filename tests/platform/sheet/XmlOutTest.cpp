/*
 * Checks that XmlOut writes a double exactly as std::to_chars does in its shortest form. Two small
 * helpers give both texts for a value, and the test compares them over a table of edge cases and
 * then over many pseudo-random numbers.
 */
#include "sheet/xlsx/XmlOut.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

std::string written(double v) {
    std::string out;
    sheet::xlsx::XmlOut(out).number(v);
    return out;
}

// to_chars adds no NUL, so the string is built up to the returned end; 32 bytes hold the longest
// shortest form of a double, 24 characters.
std::string shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

// Numbers of whole hundredths are written from their digits, character for character as the
// shortest form would be: the exponent form where it is shorter; every other number is its
// shortest form, every digit kept (1/3 and an arithmetic tail alike).
TEST(XmlOut, NumbersReadBackAsTheShortestFormWritesThem) {
    // The exponent form wins only when strictly shorter: 10000 stays as it is, as 1e+04 has five
    // characters too, but 100000 becomes 1e+05.
    const double table[] = {0.01,
                            -0.01,
                            0.05,
                            0.1,
                            0.29,
                            1,
                            -1,
                            10,
                            12.5,
                            99.99,
                            100,
                            1200,
                            10000,
                            100000,
                            123456.78,
                            1e6,
                            1234567,
                            1e10,
                            99999999999.99,
                            1e11,
                            -1e11,
                            0.001,
                            1.005,
                            1.0 / 3.0,
                            132.46000000000004,
                            3.0000000000000004,
                            0,
                            -0.0,
                            1e15,
                            1e-7,
                            4503599627370496.0,
                            std::nan(""),
                            INFINITY};
    for (double v : table) EXPECT_EQ(written(v), shortest(v)) << shortest(v);

    // The fixed seed lets a failure be repeated.
    std::mt19937_64 random(31);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t cents =
            std::int64_t(random() % 20'000'000'000'000ull) - 10'000'000'000'000;
        // Scales 0 to 2 give whole hundredths; larger ones mostly give finer fractions, so both
        // ways of writing are reached.
        const int scale = int(random() % 14);
        const double v = double(cents) / std::pow(10.0, scale);  // hundredths and coarser
        ASSERT_EQ(written(v), shortest(v)) << cents << " / 10^" << scale;
        // Such products are hundredths on paper but may miss them as doubles: 1 * 1.75 * 0.2 gives
        // 0.35000000000000003, and that tail must be kept.
        const double amount =
            double(std::int64_t(random() % 5000) + 1) * (1.25 + double(random() % 11) * 0.5) * 0.2;
        ASSERT_EQ(written(amount), shortest(amount));
    }
}
