#include <gtest/gtest.h>
#include <unistd.h>

#include "Desktop.h"
#include "Options.h"

using desktop::parseOptions;

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;  // a piece of the message when not ok
};

TEST(DesktopOptions, ParsesGoodAndRejectsBadCommandLines) {
    const OptionCase cases[] = {
        {{}, true, ""},
        {{"--size", "621x1104", "--lang", "zh-Hant", "--speed", "2", "--seed", "42"}, true, ""},
        {{"--autoplay", "--screenshot", "/tmp/x.png", "--at", "3.5"}, true, ""},
        {{"--size", "621"}, false, "--size"},
        {{"--size", "10x10"}, false, "--size"},
        {{"--size"}, false, "needs a value"},
        {{"--lang", "fr"}, false, "--lang"},
        {{"--speed", "0"}, false, "--speed"},
        {{"--speed", "fast"}, false, "--speed"},
        {{"--seed", "-1"}, false, "--seed"},
        {{"--screenshot", "/tmp/x.png"}, false, "--at"},
        {{"--at", "2"}, false, "--screenshot"},
        {{"--at", "nan", "--screenshot", "x.png"}, false, "--at"},
        {{"--frobnicate"}, false, "unknown option"},
        {{"--level", "strong"}, true, ""},
        {{"--level", "hard"}, false, "--level"},
        {{"--level"}, false, "needs a value"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.error.empty(), c.ok) << joined << " → " << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << joined << " → " << r.error;
        }
    }
    auto r = parseOptions({"--size", "621x1104", "--lang", "ja", "--seed", "9"});
    ASSERT_TRUE(r.options.size && r.options.language && r.options.seed);
    EXPECT_EQ(r.options.size->width, 621);
    EXPECT_EQ(*r.options.language, engine::LanguageType::JAPANESE);
    EXPECT_EQ(*r.options.seed, 9u);
    EXPECT_FALSE(r.options.level) << "no level asked for: the stored one plays";
    EXPECT_EQ(parseOptions({"--level", "classic"}).options.level, ComputerLevel::Classic);
    EXPECT_EQ(parseOptions({"--level", "strong"}).options.level, ComputerLevel::Strong);
}

TEST(DesktopOptions, BadCommandLineExitsWithTwoAndWritesNothing) {
    std::string dir = "/tmp/gostop-opt-test-" + std::to_string(::getpid());
    EXPECT_EQ(desktop::runDesktop("gostop", {"--data-dir", dir, "--speed", "99"}), 2);
    EXPECT_NE(::access(dir.c_str(), F_OK), 0) << "a bad command line must not create the data folder";
    EXPECT_EQ(desktop::runDesktop("gostop", {"--version"}), 0);
}
