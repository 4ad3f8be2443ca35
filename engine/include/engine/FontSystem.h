// Font lookup and text layout shared by every backend (FreeType).
//
// A font name is resolved to a font file through the font table (the platform may hand the font system a
// resolver of its own, such as the desktop's fontconfig, which is asked first); a character missing from
// that font is taken from a fallback font (a CJK font for Chinese and Japanese). The table starts as the
// system's fonts (FontTable::system()); a platform that ships its own font files (the browser) sets its
// own (tools/fonts/build_fonts.py writes one per interface language, read with FontTable::read).
// A character is drawn by the first of: the primary face; the fallback language's face (the resolver's,
// else the table's); any face that has it (the resolver's, then the table's other faces); else the
// primary face's missing-glyph box. Layout is in pixels at the requested size:
// lineHeight = the primary face's line spacing, lines from the top, baseline = top + ascent.
// The faces are kept for the life of the process (they never change); a font that cannot be found at
// all is named on stderr once and the text gets an estimated metric (0.6·size per character) so that
// layouts stay usable (its face has an empty path: renderers draw nothing for it).
//
// Drawing a layout in a label's node space (origin bottom-left, y up): line i's baseline is at
// y = layout.height − (line.top + layout.ascent), and a glyph's pen position at x = line.x + glyph.x.
// Trailing spaces of a wrapped line are not part of it (they hang past its end).
//
// Line breaking: at "\n" (also "\r\n"); when wrapping, after spaces, between two ideographic characters
// (Chinese, Japanese kana, full-width forms) and after a dash inside a word, but never before closing
// punctuation ("、。，！？）」" …) or after an opening bracket; a word longer than the line is cut
// where it overflows. Korean is wrapped by words.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/Types.h"

namespace engine {

struct PlacedGlyph {
    int face = 0;            // index into FontSystem::facePath()
    uint32_t glyphIndex = 0;
    uint32_t codepoint = 0;
    float x = 0;             // pen position from the line's left edge
    float advance = 0;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    float x = 0;   // left edge within the layout after alignment
    float top = 0; // distance from the layout's top edge
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0, height = 0;   // the content size
    float lineHeight = 0, ascent = 0;
    float fontSize = 0;
};

// One face of a font file; a collection (.ttc) holds several, told apart by their index.
struct FontFile {
    FontFile() = default;
    FontFile(std::string p, int i = 0, std::string f = {}) : path(std::move(p)), index(i), family(std::move(f)) {}
    std::string path;
    int index = 0;
    std::string family;  // empty: the family the file itself names
    bool operator==(const FontFile&) const = default;
};

// Which file serves which font. A name the table lacks, or whose file cannot be opened, is served by its
// "sans-serif" entry.
struct FontTable {
    std::map<std::string, FontFile> fonts;      // by font name ("Arial")
    std::map<std::string, FontFile> fallbacks;  // by fallback language ("zh-cn", "zh-tw", "ja", "ko")
    bool operator==(const FontTable&) const = default;

    // The fonts of Debian's fonts-liberation and fonts-noto-cjk under /usr/share/fonts, the same files
    // fontconfig picks there: "Arial" and "sans-serif" Liberation Sans, the fallbacks the regional faces
    // of Noto Sans CJK Regular.
    static FontTable system();
    // A table written as JSON, {"fonts": {name: file}, "fallbacks": {language: file}}, where a file is a
    // path (relative ones from the JSON file's folder) or {"file": path, "index": n}. Empty (nullopt)
    // when the file cannot be read or is not such a table.
    static std::optional<FontTable> read(const std::string& jsonPath);
};

// A platform's own font look-up (the desktop's fontconfig), asked before the table.
class FontResolver {
public:
    virtual ~FontResolver() = default;
    // The face for a font name (empty name: the default face).
    virtual std::optional<FontFile> font(const std::string& name) = 0;
    // The face for characters the primary face lacks, in a language's regional shapes.
    virtual std::optional<FontFile> fallback(const std::string& language) = 0;
    // Faces that have the character, best first.
    virtual std::vector<FontFile> covering(uint32_t codepoint) = 0;
};

class FontSystem {
public:
    static FontSystem& instance();
    // Lays out UTF-8 text. wrapWidth 0 = no wrapping; the layout's width is then its longest line,
    // otherwise the wrap width.
    TextLayout layout(const std::string& utf8, const std::string& fontName, float pixelSize, float wrapWidth,
                      TextHAlignment align);
    // The font file behind a face index (for renderers).
    const std::string& facePath(int face) const;
    // Resolves a name to the face index used for it (for tests and renderers).
    int faceFor(const std::string& fontName);
    // A face that has the character, starting with the given face.
    int faceForChar(int primaryFace, uint32_t codepoint);
    // The face's index inside its font file (collections such as .ttc hold several faces).
    int faceIndexInFile(int face) const;
    // The face's family name (for example "Liberation Sans").
    const std::string& faceFamily(int face) const;
    // The language of the face asked first for characters the primary face lacks (default "zh-cn";
    // "zh-tw", "ja" or "ko" pick the regional glyph shapes of the same characters).
    void setFallbackLanguage(const std::string& language);
    // Replaces the font table, or the resolver asked before it (null: none). Names and characters are
    // looked up again from then on; faces already opened keep their indices.
    void setTable(FontTable table);
    const FontTable& table() const;
    void setResolver(std::unique_ptr<FontResolver> resolver);

private:
    FontSystem();
    ~FontSystem();
    TextLayout computeLayout(const std::string& utf8, const std::string& fontName, float pixelSize, float wrapWidth,
                             TextHAlignment align);
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
