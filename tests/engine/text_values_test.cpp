// Typed values of command-line texts: the whole text must be one value of the kind, in range.
#include <gtest/gtest.h>

#include "engine/TextValues.h"

namespace engine {
namespace {

TEST(TextValues, WholeNumbersInRange) {
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"5", true, 5},     {"+5", true, 5},  {" 7", true, 7},   {"-1", false, 0},     {"11", false, 0},
        {"", false, 0},     {"5x", false, 0}, {"5 ", false, 0},  {"0x10", false, 0},
        {"99999999999999999999", false, 0},  // out of long long's range
    };
    for (const auto& c : cases) {
        long long v = -99;
        EXPECT_EQ(parseWhole(c.text, 0, 10, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text << ": a bad text leaves the value";
    }
}

TEST(TextValues, UnsignedNumbersAndNumbers) {
    uint64_t u = 0;
    EXPECT_TRUE(parseUnsigned("18446744073709551615", u));
    EXPECT_EQ(u, UINT64_MAX);
    for (const char* bad : {"", "-1", "+1", "18446744073709551616", "1.5", "1 "}) EXPECT_FALSE(parseUnsigned(bad, u)) << bad;

    double d = 0;
    EXPECT_TRUE(parseNumber("0.25", d));
    EXPECT_EQ(d, 0.25);
    EXPECT_TRUE(parseNumber("1e2", d));
    EXPECT_EQ(d, 100);
    for (const char* bad : {"", "inf", "nan", "1e999", "2x", "."}) EXPECT_FALSE(parseNumber(bad, d)) << bad;
}

TEST(TextValues, SizesSplitAtTheFirstX) {
    std::string w, h;
    ASSERT_TRUE(splitSize("621x1104", w, h));
    EXPECT_EQ(w, "621");
    EXPECT_EQ(h, "1104");
    ASSERT_TRUE(splitSize("1x2x3", w, h));
    EXPECT_EQ(h, "2x3");
    EXPECT_FALSE(splitSize("621", w, h));
}

}  // namespace
}  // namespace engine
