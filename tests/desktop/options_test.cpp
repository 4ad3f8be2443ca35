#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "Desktop.h"
#include "Options.h"
#include "odd_paths.h"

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
    // The process id keeps runs at the same time from sharing a folder.
    std::string dir = "/tmp/gostop-opt-test-" + std::to_string(::getpid());
    // A speed of 99 is a number but must still be refused.
    EXPECT_EQ(desktop::runDesktop("gostop", {"--data-dir", dir, "--speed", "99"}), 2);
    EXPECT_NE(::access(dir.c_str(), F_OK), 0) << "a bad command line must not create the data folder";
    EXPECT_EQ(desktop::runDesktop("gostop", {"--version"}), 0);
}

// Odd paths for the desktop's path options: exit code 2 before any window or file, the path and the
// reason named on one line, nothing written, never an uncaught exception.

namespace {

struct DesktopOddPath {
    std::string option;
    oddpaths::OddPath odd;
};

std::ostream& operator<<(std::ostream& o, const DesktopOddPath& p) { return o << p.option << " " << p.odd.name; }

std::vector<DesktopOddPath> desktopOddPaths() {
    std::vector<DesktopOddPath> all;
    for (const auto& odd : oddpaths::folderPaths()) all.push_back({"--data-dir", odd});
    for (const auto& odd : oddpaths::newFilePaths("it is a pipe or socket, not a file")) all.push_back({"--screenshot", odd});
    return all;
}

class DesktopOddPaths : public ::testing::TestWithParam<DesktopOddPath> {};

TEST_P(DesktopOddPaths, AreNamedWithTheirReasonAndExitCodeTwo) {
    oddpaths::Scratch tmp;
    ASSERT_FALSE(tmp.path.empty());
    const std::string path = tmp.fill(GetParam().odd.path);
    std::vector<std::string> args = {GetParam().option, path};
    if (GetParam().option == "--screenshot") {
        args.insert(args.end(), {"--at", "1", "--data-dir", tmp.path + "/dir"});
    }
    const auto before = tmp.snapshot();
    testing::internal::CaptureStderr();
    int code = -1;
    EXPECT_NO_THROW(code = desktop::runDesktop("gostop", args));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err.rfind("gostop: cannot ", 0), 0u) << err;
    EXPECT_NE(err.find("'" + path + "'"), std::string::npos) << "names the path: " << err;
    EXPECT_NE(err.find(tmp.fill(GetParam().odd.says)), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(tmp.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopOddPaths, ::testing::ValuesIn(desktopOddPaths()), [](const auto& info) {
    std::string option = info.param.option.substr(2);
    option.erase(std::remove(option.begin(), option.end(), '-'), option.end());
    return option + "_" + info.param.odd.name;
});

}  // namespace
