// The font files a platform ships with the game (the browser): Liberation Sans and the Noto Sans CJK
// faces cut down to the game's texts, one font table per interface language. Every character of every
// text must be drawn by a face that has it, and the cut-down faces must lay every text out exactly as
// the full system faces do (same lines, same glyph positions), so the page breaks lines as the desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "engine/FontSystem.h"
#include "engine/Label.h"

using namespace engine;

namespace {

struct Language {
    const char* name;  // as the font build names its files
    LanguageType device;
    const char* fallback;  // the fallback language the game asks for
};
const Language kLanguages[] = {{"en", LanguageType::ENGLISH, "zh-cn"},
                               {"cn", LanguageType::CHINESE, "zh-cn"},
                               {"cnt", LanguageType::CHINESE_TRADITIONAL, "zh-tw"},
                               {"jp", LanguageType::JAPANESE, "ja"}};

const std::string kFonts = std::string(GOSTOP_BINARY_DIR) + "/fonts/";

std::optional<FontTable> cutTable(const Language& l) { return FontTable::read(kFonts + "fonts-" + l.name + ".json"); }

struct RestoreFonts {
    ~RestoreFonts() {
        FontSystem::instance().setTable(FontTable::system());
        FontSystem::instance().setFallbackLanguage("zh-cn");
    }
};

std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// The first character drawn by no face that has it ("" when every one is).
std::string uncovered(const TextLayout& t) {
    FontSystem& fonts = FontSystem::instance();
    for (const TextLine& l : t.lines)
        for (const PlacedGlyph& g : l.glyphs)
            if (g.glyphIndex == 0 || fonts.facePath(g.face).empty()) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", unsigned(g.codepoint));
                return code + (" \"" + utf8(g.codepoint) + "\" (" + fonts.faceFamily(g.face) + ")");
            }
    return "";
}

// The first difference between two layouts ("" when they are the same); faces are compared by family,
// glyph indices not at all (a cut-down face numbers its glyphs afresh).
std::string difference(const TextLayout& a, const TextLayout& b) {
    FontSystem& fonts = FontSystem::instance();
    if (a.lines.size() != b.lines.size())
        return std::to_string(a.lines.size()) + " lines, not " + std::to_string(b.lines.size());
    if (a.width != b.width || a.height != b.height || a.lineHeight != b.lineHeight || a.ascent != b.ascent)
        return "size or line metrics";
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const TextLine &la = a.lines[i], &lb = b.lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (la.glyphs.size() != lb.glyphs.size()) return where + ": breaks elsewhere";
        if (la.x != lb.x || la.top != lb.top || la.width != lb.width) return where + ": placed elsewhere";
        for (std::size_t k = 0; k < la.glyphs.size(); ++k) {
            const PlacedGlyph &ga = la.glyphs[k], &gb = lb.glyphs[k];
            if (ga.codepoint != gb.codepoint || ga.x != gb.x || ga.advance != gb.advance)
                return where + ": \"" + utf8(ga.codepoint) + "\" at " + std::to_string(ga.x) + ", not \"" +
                       utf8(gb.codepoint) + "\" at " + std::to_string(gb.x);
            if (fonts.faceFamily(ga.face) != fonts.faceFamily(gb.face))
                return where + ": \"" + utf8(ga.codepoint) + "\" drawn with " + fonts.faceFamily(ga.face) +
                       ", not " + fonts.faceFamily(gb.face);
        }
    }
    return "";
}

struct LaidOut {
    std::string text, font;
    float size, wrap;
    TextHAlignment align;
    TextLayout layout;
};

// Lays the same texts out again with the full system faces and compares.
void expectSameWithFullFaces(const std::vector<LaidOut>& cut) {
    FontSystem::instance().setTable(FontTable::system());
    int failures = 0;
    for (const LaidOut& c : cut) {
        const TextLayout full = FontSystem::instance().layout(c.text, c.font, c.size, c.wrap, c.align);
        const std::string diff = difference(c.layout, full);
        if (!diff.empty() && ++failures <= 10)
            ADD_FAILURE() << "\"" << c.text.substr(0, 80) << "\" at " << c.size << " px, wrap " << c.wrap << ": "
                          << diff;
        EXPECT_EQ(uncovered(full), "") << c.text.substr(0, 80) << " (full faces)";
    }
    EXPECT_EQ(failures, 0);
}

bool haveCutFaces() {
    for (const Language& l : kLanguages)
        if (!cutTable(l)) return false;
    return true;
}

TEST(GameFonts, EveryLiteralTextIsCoveredAndLaidOutAsWithTheFullFaces) {
    if (!haveCutFaces()) GTEST_SKIP() << "no cut-down faces in " << kFonts << " (the fonts target needs python3-fonttools)";
    std::ifstream in(kFonts + "texts.json");
    const nlohmann::json texts = nlohmann::json::parse(in);
    RestoreFonts restore;
    // Sizes and wrap widths of the help pages, the result panel and the counters at two frame widths.
    const std::pair<float, float> settings[] = {{50, 0}, {50, 1117}, {70, 1177}, {25, 468.5f}, {31, 300}, {40, 200}};
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        const auto& list = texts.at(l.name);
        EXPECT_GT(list.size(), 100u);
        FontSystem::instance().setFallbackLanguage(l.fallback);
        FontSystem::instance().setTable(*cutTable(l));
        std::vector<LaidOut> cut;
        for (const auto& t : list) {
            for (auto [size, wrap] : settings) {
                LaidOut c{t.get<std::string>(), "Arial", size, wrap, TextHAlignment::LEFT, {}};
                c.layout = FontSystem::instance().layout(c.text, c.font, c.size, c.wrap, c.align);
                EXPECT_EQ(uncovered(c.layout), "") << c.text.substr(0, 80);
                cut.push_back(std::move(c));
            }
        }
        expectSameWithFullFaces(cut);
    }
}

// The cut-down face itself, asked as the primary font, against the full face: the advances and the line
// metrics of every character it keeps are the full face's.
TEST(GameFonts, ACutDownFaceKeepsTheFullFacesMetrics) {
    if (!haveCutFaces()) GTEST_SKIP() << "no cut-down faces in " << kFonts << " (the fonts target needs python3-fonttools)";
    std::ifstream in(kFonts + "texts.json");
    const nlohmann::json texts = nlohmann::json::parse(in);
    RestoreFonts restore;
    FontSystem& fonts = FontSystem::instance();
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        const FontTable cut = *cutTable(l);
        FontTable full = FontTable::system();
        fonts.setFallbackLanguage(l.fallback);
        fonts.setTable(cut);
        // The characters the fallback face draws, in the order the texts have them.
        std::string kept;
        const int arial = fonts.faceFor("Arial");
        for (const auto& t : texts.at(l.name)) {
            const TextLayout layout = fonts.layout(t.get<std::string>(), "Arial", 10, 0, TextHAlignment::LEFT);
            for (const TextLine& line : layout.lines)
                for (const PlacedGlyph& g : line.glyphs)
                    if (g.face != arial) kept += utf8(g.codepoint);
        }
        EXPECT_FALSE(kept.empty());
        FontTable asPrimary, fullAsPrimary;
        asPrimary.fonts["face"] = cut.fallbacks.at(l.fallback);
        fullAsPrimary.fonts["face"] = full.fallbacks.at(l.fallback);
        for (float wrap : {0.0f, 1000.0f, 333.0f}) {
            fonts.setTable(asPrimary);
            const TextLayout a = fonts.layout(kept, "face", 50, wrap, TextHAlignment::LEFT);
            EXPECT_EQ(uncovered(a), "");
            fonts.setTable(fullAsPrimary);
            const TextLayout b = fonts.layout(kept, "face", 50, wrap, TextHAlignment::LEFT);
            EXPECT_EQ(difference(a, b), "") << "wrap " << wrap;
        }
    }
}

void collectLabels(Node* node, std::vector<Label*>& out) {
    if (auto* label = dynamic_cast<Label*>(node)) out.push_back(label);
    for (const auto& child : node->getChildren()) collectLabels(child.get(), out);
}

TEST(GameFonts, TheTablesLabelsInEveryLanguageAreCoveredAndLaidOutAsWithTheFullFaces) {
    if (!haveCutFaces()) GTEST_SKIP() << "no cut-down faces in " << kFonts << " (the fonts target needs python3-fonttools)";
    RestoreFonts restore;
    for (const Language& l : kLanguages) {
        for (Size frame : {Size(1242, 2208), Size(621, 1104)}) {
            SCOPED_TRACE(std::string(l.name) + " " + std::to_string(int(frame.width)));
            FontSystem::instance().setTable(*cutTable(l));
            TableFixture t(frame, 1, l.device);
            std::vector<Label*> labels;
            collectLabels(t.h.director()->getRunningScene(), labels);
            // The help pages (built with the table) hold most of them.
            EXPECT_GT(labels.size(), 100u);
            std::vector<LaidOut> cut;
            for (Label* label : labels) {
                EXPECT_EQ(uncovered(label->getLayout()), "") << label->getString().substr(0, 80);
                cut.push_back({label->getString(), label->getSystemFontName(), label->getSystemFontSize(),
                               label->getWidth(), label->getHorizontalAlignment(), label->getLayout()});
            }
            expectSameWithFullFaces(cut);
        }
    }
}

}  // namespace
