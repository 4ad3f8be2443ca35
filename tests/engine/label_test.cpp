// Labels and the font system: real fonts from the font table, wrapping, alignment and the draw command.
//
// The metric checks rely on the Arial-compatible font (Liberation Sans) that the build installs: its
// advances and line spacing equal Arial's, in font units of 2048 per em, so at a pixel size of 2048 a
// glyph's advance in pixels is its advance in font units.

#include <gtest/gtest.h>

#include <string>

#include "engine/Backend.h"
#include "engine/FontSystem.h"
#include "engine/Label.h"

namespace engine {
namespace {

// Turns the glyphs' code points back into UTF-8 so that a laid-out line can be compared with a
// string literal. It writes one, two or three bytes, which covers code points up to 0xFFFF.
std::string lineText(const TextLine& line) {
    std::string s;
    for (const PlacedGlyph& g : line.glyphs) {
        uint32_t c = g.codepoint;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else {
            // For 0x4E2D the three bytes are 0xE4, 0xB8 and 0xAD: the top 4 bits, the middle 6 and
            // the low 6, each with its UTF-8 marker bits.
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// Only placed glyphs count here, so a space missing from an expected string means that the layout
// put no glyph for it on that line.
std::vector<std::string> lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& l : layout.lines) out.push_back(lineText(l));
    return out;
}

TEST(FontSystem, ArialResolvesToAnArialMetricFace) {
    FontSystem& fonts = FontSystem::instance();
    const int arial = fonts.faceFor("Arial");
    EXPECT_NE(fonts.facePath(arial).find("LiberationSans"), std::string::npos) << fonts.facePath(arial);
    EXPECT_EQ(fonts.faceFamily(arial), "Liberation Sans");

    // Arial's own numbers: H 1479, e 1139, l 455, o 1139; ascender 1854, line spacing 2355.
    const TextLayout hello = fonts.layout("Hello", "Arial", 2048, 0, TextHAlignment::LEFT);
    // The sum is 4667, the plain advances added up with nothing taken off between letters.
    EXPECT_FLOAT_EQ(hello.width, 1479 + 1139 + 455 + 455 + 1139);
    EXPECT_FLOAT_EQ(hello.lineHeight, 2355);
    EXPECT_FLOAT_EQ(hello.ascent, 1854);
    // With a single line, the height of the whole text is one line spacing.
    EXPECT_FLOAT_EQ(hello.height, 2355);
    ASSERT_EQ(hello.lines.size(), 1u);
    // The third glyph starts where H and e end, at 2618.
    EXPECT_FLOAT_EQ(hello.lines[0].glyphs[2].x, 1479 + 1139);
    for (const PlacedGlyph& g : hello.lines[0].glyphs) {
        EXPECT_EQ(g.face, arial);
        // Glyph index 0 is the font's picture for a missing character, so the face must really
        // contain the letter.
        EXPECT_NE(g.glyphIndex, 0u);
    }
}

TEST(FontSystem, CjkCharactersFallBackToACjkFaceAndWrapPerCharacter) {
    FontSystem& fonts = FontSystem::instance();
    const int arial = fonts.faceFor("Arial");
    const int han = fonts.faceForChar(arial, 0x4E2D);  // 中
    EXPECT_NE(han, arial);
    EXPECT_NE(fonts.facePath(han).find("NotoSansCJK"), std::string::npos) << fonts.facePath(han);
    // A character the requested face has does not leave that face; the fallback is only for those
    // it lacks.
    EXPECT_EQ(fonts.faceForChar(arial, 'A'), arial);
    // Kana must share the face of the ideographs, while the Hangul check below accepts another
    // face as long as its path names a CJK font.
    EXPECT_EQ(fonts.faceForChar(arial, 0x3042), han) << "kana";      // あ
    EXPECT_NE(fonts.facePath(fonts.faceForChar(arial, 0xD55C)).find("CJK"), std::string::npos) << "Hangul";

    // Ideographs are one em wide: at 30 px a 100 px line holds three of them.
    const TextLayout t = fonts.layout("一二三四五六七八九十", "Arial", 30, 100, TextHAlignment::LEFT);
    // Three characters take 90 px and a fourth would need 120, so ten characters give lines of 3,
    // 3, 3 and 1.
    EXPECT_EQ(lines(t), (std::vector<std::string>{"一二三", "四五六", "七八九", "十"}));
    EXPECT_FLOAT_EQ(t.lines[0].width, 90);
    EXPECT_EQ(t.lines[0].glyphs[0].face, han);
    EXPECT_FLOAT_EQ(t.height, 4 * t.lineHeight);
    // A line's width is that of its glyphs, here 90, but the layout's width is the wrap width when
    // there is one.
    EXPECT_FLOAT_EQ(t.width, 100);
}

TEST(FontSystem, WrapsByWordsAndKeepsPunctuationOffTheLineStart) {
    FontSystem& fonts = FontSystem::instance();
    // Each case isolates one breaking rule. In the closing punctuation case three ideographs would
    // fill 3 em exactly, but the full stop would then start the next line, so the third ideograph
    // moves down with it. In the opening bracket case the bracket would fit on the first line, but
    // it has to stay with the character it opens.
    struct Case {
        const char* name;
        std::string text;
        float wrapEm;  // wrap width in ems at 100 px
        std::vector<std::string> expected;
    } cases[] = {
        {"spaces break, trailing spaces hang", "one two three", 3.0f, {"one", "two", "three"}},
        {"words that fit share a line", "ab ab ab ab", 2.6f, {"ab ab", "ab ab"}},
        {"explicit newlines, empty lines kept", "a\n\nb\r\nc", 0, {"a", "", "b", "c"}},
        {"a word longer than the line is cut", "abcdefghij", 2.0f, {"abc", "defg", "hij"}},
        {"dash inside a word", "well-known", 3.0f, {"well-", "known"}},
        {"closing punctuation stays with its character", "一二三。四", 3.0f, {"一二", "三。四"}},
        {"no break after an opening bracket", "一二「三」", 3.0f, {"一二", "「三」"}},
        {"ideographs next to Latin", "我们玩Go", 3.2f, {"我们玩", "Go"}},
        {"Korean wraps by words", "한국 사람입니다", 5.5f, {"한국", "사람입니다"}},
        {"no wrap width: one line per newline", "a long line\nshort", 0, {"a long line", "short"}},
    };
    for (const Case& c : cases) {
        // Names the case in the messages of failures inside this pass, since the checks below do
        // not stop the loop.
        SCOPED_TRACE(c.name);
        // Lower-case Latin letters used here are about half an em wide; ideographs one em.
        const TextLayout t = fonts.layout(c.text, "Arial", 100, c.wrapEm * 100, TextHAlignment::LEFT);
        // With a wrap width of 0 only the newlines in the text break lines, and "\r\n" counts as
        // one of them.
        EXPECT_EQ(lines(t), c.expected);
        for (const TextLine& l : t.lines) {
            if (c.wrapEm > 0) {
                // The small allowance is for rounding when the advances are added up; without a
                // wrap width there is no bound to check.
                EXPECT_LE(l.width, c.wrapEm * 100 + 0.01f);
            }
        }
    }
}

TEST(FontSystem, AlignmentOffsetsLinesWithinTheWidth) {
    FontSystem& fonts = FontSystem::instance();
    // Measured without wrapping, so the expected offsets below follow from the font in use and not
    // from fixed numbers.
    const float w = fonts.layout("Hi", "Arial", 40, 0, TextHAlignment::LEFT).width;
    // With a width of 0 the offsets would no longer show that the text's own width is taken into
    // account.
    ASSERT_GT(w, 0);
    struct Case {
        TextHAlignment align;
        // Expected start of the line inside 400 px: none of the free space, half of it, or all of
        // it.
        float x;
    } cases[] = {{TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, (400 - w) / 2}, {TextHAlignment::RIGHT, 400 - w}};
    for (const Case& c : cases) {
        const TextLayout t = fonts.layout("Hi", "Arial", 40, 400, c.align);
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_FLOAT_EQ(t.lines[0].x, c.x);
    }
    // Without a wrap width the longest line sets the width and the others align within it.
    const TextLayout t = fonts.layout("Hi\nHi Hi Hi", "Arial", 40, 0, TextHAlignment::RIGHT);
    EXPECT_FLOAT_EQ(t.width, t.lines[1].width);
    EXPECT_FLOAT_EQ(t.lines[1].x, 0);
    EXPECT_FLOAT_EQ(t.lines[0].x, t.width - w);
    // Tops are measured downwards from the first line, so the second one starts one line spacing
    // below.
    EXPECT_FLOAT_EQ(t.lines[1].top, t.lineHeight);
}

TEST(Label, ContentSizeFollowsTheWrappedLines) {
    // A width of 300 turns wrapping on, and a height of 0 leaves the height to the lines.
    RefPtr<Label> label = Label::createWithSystemFont("Go", "Arial", 40, Size(300, 0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const float lineHeight = label->getLayout().lineHeight;
    EXPECT_GT(lineHeight, 40);
    // The width stays 300 although "Go" is much narrower, because the wrap width decides it.
    EXPECT_EQ(label->getContentSize(), Size(300, lineHeight));

    std::string text = "Go";
    int previousLines = 1;
    for (int i = 0; i < 30; ++i) {
        text += " Stop";
        label->setString(text);
        const int n = label->getLineCount();
        // The text only grows at a fixed wrap width, so the number of lines may stay the same but
        // must not fall.
        EXPECT_GE(n, previousLines);
        EXPECT_FLOAT_EQ(label->getContentSize().height, float(n) * lineHeight);
        EXPECT_FLOAT_EQ(label->getContentSize().width, 300);
        previousLines = n;
    }
    // Makes sure that the loop really wrapped; a label stuck on one line would pass the checks
    // inside it.
    EXPECT_GE(previousLines, 5);

    // Narrower wrap → more lines; a bigger font → taller lines; no wrap → one line as wide as the text.
    label->setWidth(150);
    EXPECT_GT(label->getLineCount(), previousLines);
    const int narrowLines = label->getLineCount();
    label->setSystemFontSize(60);
    EXPECT_GT(label->getLayout().lineHeight, lineHeight);
    // A lower bound: the larger font needs at least as many lines at the same wrap width, and each
    // of them is taller than before.
    EXPECT_GT(label->getContentSize().height, float(narrowLines) * lineHeight);
    // A width of 0 turns wrapping off, and the height of 123 has no effect on the content size, as
    // the last check on this text shows.
    label->setDimensions(0, 123);
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_FLOAT_EQ(label->getContentSize().width, label->getLayout().lines[0].width);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getLayout().lineHeight);
    label->setString("");
    // An empty string leaves no height either, not even that of one blank line.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST(Label, DrawsOneTextCommandWithColourTimesOpacity) {
    RefPtr<Label> label = Label::createWithSystemFont("点数 10", "Arial", 30, Size(0, 0), TextHAlignment::CENTER);
    ASSERT_TRUE(label);
    label->setTextColor(Color4B(200, 100, 50, 255));
    DrawList list;
    const Affine at = Affine::translation(10, 20);
    label->draw(list, at, 128, Color3B(255, 255, 255));
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    // The command points at the label's own layout and holds no copy, so it has to be used before
    // the label changes or is destroyed.
    EXPECT_EQ(c.text, &label->getLayout());
    EXPECT_EQ(c.node, label.get());
    // The text's alpha of 255 is scaled by the opacity of 128 passed to draw, and the white tint
    // leaves the other channels unchanged.
    EXPECT_EQ(c.color, Color4B(200, 100, 50, 128));
    EXPECT_FLOAT_EQ(c.transform.tx, 10);
    // Corner 2 lies opposite the origin. The transform is only a shift by (10, 20), so the corner
    // is that shift plus the content size.
    EXPECT_EQ(c.corners[2], Vec2(10 + label->getContentSize().width, 20 + label->getContentSize().height));

    label->setString("");
    // Clearing the list makes the count below speak for the second draw alone. The command
    // referred to above is gone from here on.
    list.clear();
    label->draw(list, at, 255, Color3B(255, 255, 255));
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace engine
