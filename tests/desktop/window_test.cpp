// The desktop window: its default size on a few screens.
#include <gtest/gtest.h>

#include "sdl/SdlPlatform.h"

using engine::Size;
using engine::sdl::Platform;

TEST(Window, DefaultSizeIsTheLargest9By16WindowIn90PercentOfTheUsableHeight) {
    const struct {
        int usableW, usableH;
        Size expected;
    } cases[] = {
        {1366, 736, {369, 656}},     // a 1366 × 768 laptop under a 32-pixel panel
        {1920, 1050, {531, 944}},    // full HD
        {2560, 1400, {702, 1248}},   // above the old 1104-pixel cap
        {3840, 2120, {1071, 1904}},  // 4K
        {5120, 2840, {1242, 2208}},  // capped at the design size
        {1080, 1880, {945, 1680}},   // a portrait screen
        {600, 2000, {594, 1056}},    // narrow: the width decides
        {100, 100, {90, 160}},       // the smallest it makes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usableW << "x" << c.usableH);
        Size s = Platform::defaultWindowSizeFor(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        EXPECT_EQ(s.width * 16, s.height * 9);
        if (s.height > 160 && s.height < 2208) {
            // It fits, and the next 9:16 size up would not.
            EXPECT_LE(s.height, 0.9 * c.usableH);
            EXPECT_LE(s.width, c.usableW);
            EXPECT_TRUE(s.height + 16 > 0.9 * c.usableH || s.width + 9 > c.usableW);
        }
    }
}
