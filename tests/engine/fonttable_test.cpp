// The font table and the platform's resolver: which file serves a font name, a fallback language and a
// character the primary face lacks, and tables read from JSON.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/FontSystem.h"
#include "headless/Harness.h"

namespace engine {
namespace {

const std::string kLiberation = FontTable::system().fonts.at("Arial").path;
const std::string kNotoCjk = FontTable::system().fallbacks.at("zh-cn").path;

// Puts the system table back, without a resolver, whatever a test changed.
struct RestoreFonts {
    ~RestoreFonts() {
        FontSystem& fonts = FontSystem::instance();
        fonts.setResolver(nullptr);
        fonts.setTable(FontTable::system());
        fonts.setFallbackLanguage("zh-cn");
    }
};

TEST(FontTable, NamesTheFilesFontconfigPicksOnDebian) {
    const FontTable t = FontTable::system();
    EXPECT_NE(t.fonts.at("Arial").path.find("/LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_EQ(t.fonts.at("sans-serif"), t.fonts.at("Arial"));
    // The regional faces of the collection: Japanese, Korean, simplified and traditional Chinese.
    EXPECT_EQ(t.fallbacks.at("ja").index, 0);
    EXPECT_EQ(t.fallbacks.at("ko").index, 1);
    EXPECT_EQ(t.fallbacks.at("zh-cn").index, 2);
    EXPECT_EQ(t.fallbacks.at("zh-tw").index, 3);
    EXPECT_EQ(FontSystem::instance().faceFamily(FontSystem::instance().faceFor("Arial")), "Liberation Sans");
}

TEST(FontTable, UnknownNamesTakeTheDefaultEntryAndMissingFilesCountAsMissing) {
    RestoreFonts restore;
    FontSystem& fonts = FontSystem::instance();
    FontTable t;
    t.fonts["Arial"] = {"/nonexistent/Arial.ttf"};
    t.fonts["sans-serif"] = {kLiberation};
    t.fallbacks["ja"] = {kNotoCjk, 0};
    fonts.setTable(t);
    fonts.setFallbackLanguage("ja");
    const int arial = fonts.faceFor("Arial");
    EXPECT_EQ(fonts.facePath(arial), kLiberation) << "a file that cannot be opened falls to the default";
    EXPECT_EQ(fonts.faceFor("Marker Felt"), arial);
    EXPECT_EQ(fonts.faceFor(""), arial);
    const int han = fonts.faceForChar(arial, 0x4E2D);
    EXPECT_EQ(fonts.facePath(han), kNotoCjk);
    EXPECT_EQ(fonts.faceIndexInFile(han), 0);
    EXPECT_EQ(fonts.faceFamily(han), "Noto Sans CJK JP");

    // Without a fallback for the language, any face of the table that has the character draws it.
    fonts.setFallbackLanguage("zh-cn");
    EXPECT_EQ(fonts.faceForChar(arial, 0x4E2D), han);

    // An empty table: text is measured with estimated sizes (0.6 em a character) and drawn by nothing.
    fonts.setTable(FontTable{});
    const int none = fonts.faceFor("Arial");
    EXPECT_EQ(fonts.facePath(none), "");
    EXPECT_FLOAT_EQ(fonts.layout("abcd", "Arial", 10, 0, TextHAlignment::LEFT).width, 24);
}

// A resolver that serves every name and language with one face of the collection, and counts the calls.
struct OneFaceResolver : FontResolver {
    FontFile face;
    int* calls;
    OneFaceResolver(FontFile f, int* c) : face(std::move(f)), calls(c) {}
    std::optional<FontFile> font(const std::string&) override { ++*calls; return face; }
    std::optional<FontFile> fallback(const std::string&) override { ++*calls; return std::nullopt; }
    std::vector<FontFile> covering(uint32_t) override { ++*calls; return {}; }
};

TEST(FontTable, ThePlatformsResolverIsAskedFirstAndLayoutsFollowIt) {
    RestoreFonts restore;
    FontSystem& fonts = FontSystem::instance();
    const float liberationWidth = fonts.layout("Hello", "Arial", 100, 0, TextHAlignment::LEFT).width;
    int calls = 0;
    fonts.setResolver(std::make_unique<OneFaceResolver>(FontFile{kNotoCjk, 0, "Noto Sans CJK JP"}, &calls));
    const int arial = fonts.faceFor("Arial");
    EXPECT_EQ(fonts.facePath(arial), kNotoCjk);
    EXPECT_EQ(fonts.faceFamily(arial), "Noto Sans CJK JP");
    EXPECT_GT(calls, 0);
    EXPECT_NE(fonts.layout("Hello", "Arial", 100, 0, TextHAlignment::LEFT).width, liberationWidth)
        << "a layout made before the resolver came is not reused";

    // A resolver that finds nothing for a language leaves the table's fallback in charge.
    fonts.setResolver(nullptr);
    EXPECT_EQ(fonts.facePath(fonts.faceFor("Arial")), kLiberation);
    EXPECT_FLOAT_EQ(fonts.layout("Hello", "Arial", 100, 0, TextHAlignment::LEFT).width, liberationWidth);
    calls = 0;
    fonts.setResolver(std::make_unique<OneFaceResolver>(FontFile{kLiberation}, &calls));
    EXPECT_EQ(fonts.facePath(fonts.faceForChar(fonts.faceFor("Arial"), 0x4E2D)), kNotoCjk);
}

TEST(FontTable, ReadsJsonTablesWithPathsFromTheirFolder) {
    const std::string dir = headless::Harness::makeTempFolder("gostop-fonts-");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    };
    const auto t = FontTable::read(write("good.json", R"({
        "fonts": {"Arial": "LiberationSans-Regular.ttf", "Other": "/abs/Other.ttf"},
        "fallbacks": {"ja": {"file": "sub/Cjk.otf", "index": 2, "family": "Noto Sans CJK JP"}}})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->fonts.at("Arial"), (FontFile{dir + "/LiberationSans-Regular.ttf", 0, ""}));
    EXPECT_EQ(t->fonts.at("Other").path, "/abs/Other.ttf");
    EXPECT_EQ(t->fallbacks.at("ja"), (FontFile{dir + "/sub/Cjk.otf", 2, "Noto Sans CJK JP"}));

    for (const char* bad : {"not json", "[]", R"({"fonts": []})", R"({"fonts": {"Arial": 3}})",
                            R"({"fonts": {"Arial": ""}})", R"({"fallbacks": {"ja": {"file": "a", "index": "x"}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FontTable::read(write("bad.json", bad)));
    }
    EXPECT_FALSE(FontTable::read(dir + "/absent.json"));
    headless::Harness::removeFolder(dir);
}

}  // namespace
}  // namespace engine
