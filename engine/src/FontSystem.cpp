// Font look-up and text layout.
//
// Map: 1. UTF-8 decoding and character classes (where a line may break)
//      2. Faces: the font table and the platform's resolver, FreeType faces, the fallback faces
//      3. Glyph cache: per primary face and character, the face that draws it, its glyph and advance
//      4. Layout: paragraphs, greedy line breaking, alignment
//
// Advances are read unscaled (font units, no hinting) and kept in ems, so one cache entry serves every
// pixel size; line metrics come from FreeType's size object at the requested pixel size.

#include "engine/FontSystem.h"
#include "engine/BitCast.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------------
// 1. UTF-8 decoding and character classes
// ---------------------------------------------------------------------------------------------------
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes UTF-8; a malformed sequence (bad lead or continuation byte, overlong form, surrogate, beyond
// U+10FFFF) becomes one U+FFFD per offending byte, so broken text still shows where it is broken.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) { out.push_back(c); ++i; continue; }
        int len = 0;
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = p[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) { out.push_back(kReplacement); ++i; continue; }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Spaces: a line may break after them; at a line's end they hang (neither drawn nor counted).
bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F;
}

// Characters that take no room and draw nothing.
bool isInvisible(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x200B || c == 0x200C || c == 0x200D ||
           c == 0x2060 || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

// Scripts written without spaces: a line may break between any two of their characters.
// Hangul is written with spaces between words, so it wraps by words like Latin.
bool isIdeographic(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // CJK radicals, Kangxi radicals
           (c >= 0x3000 && c <= 0x303F) ||   // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||   // hiragana, katakana
           (c >= 0x3100 && c <= 0x312F) ||   // bopomofo
           (c >= 0x31C0 && c <= 0x31FF) ||   // CJK strokes, katakana extensions
           (c >= 0x3200 && c <= 0x33FF) ||   // enclosed CJK, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // extensions B and later
}

// Never at the start of a line: closing brackets and punctuation, small kana, iteration marks.
bool isNoBreakBefore(uint32_t c) {
    switch (c) {
        case '!': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}': case '%':
        case 0x00B0: case 0x2019: case 0x201D: case 0x2026: case 0x2025: case 0x2030: case 0x2103:
        case 0x3001: case 0x3002: case 0x3005: case 0x3009: case 0x300B: case 0x300D: case 0x300F:
        case 0x3011: case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x301C: case 0x301E:
        case 0x301F: case 0x303B: case 0x309D: case 0x309E: case 0x30A0: case 0x30FB: case 0x30FC:
        case 0x30FD: case 0x30FE:
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
        case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096:
        case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3:
        case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
        case 0xFF01: case 0xFF05: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B:
        case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0xFF5E: case 0xFF60: case 0xFF61: case 0xFF63:
        case 0xFF64: case 0xFF65: case 0xFF70:
            return true;
        default:
            return c >= 0x31F0 && c <= 0x31FF;  // small katakana extensions
    }
}

// Never at the end of a line: opening brackets and quotes.
bool isNoBreakAfter(uint32_t c) {
    switch (c) {
        case '(': case '[': case '{': case 0x2018: case 0x201C:
        case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016:
        case 0x3018: case 0x301A: case 0x301D:
        case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF5F: case 0xFF62: case 0xFFE5: case 0xFF04:
            return true;
        default:
            return false;
    }
}

bool isLetterOrDigit(uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7) ||
           (c >= 0xAC00 && c <= 0xD7AF);
}

bool isDash(uint32_t c) { return c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014; }

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// 2. Faces
// ---------------------------------------------------------------------------------------------------
namespace {

struct Face {
    std::string path;    // empty: no font at all, estimated metrics
    int indexInFile = 0;
    std::string family;
    FT_Face ft = nullptr;
    float unitsPerEm = 0;
    bool hasKerning = false;
};

struct LineMetrics {
    float ascent = 0, lineHeight = 0;
};

struct GlyphInfo {
    int face = 0;
    uint32_t glyphIndex = 0;
    float advanceEm = 0;
};

constexpr float kEstimatedAdvanceEm = 0.6f;
constexpr float kEstimatedLineHeightEm = 1.15f;
constexpr float kEstimatedAscentEm = 0.9f;

}  // namespace

struct FontSystem::Impl {
    FT_Library ft = nullptr;
    FontTable table = FontTable::system();
    std::unique_ptr<FontResolver> resolver;
    std::vector<Face> faces;
    std::map<std::pair<std::string, int>, int> byFile;   // (path, index in file) -> face
    std::unordered_map<std::string, int> byName;          // requested font name -> face
    int missingFace = -1;                                 // the face of estimated metrics
    std::string fallbackLanguage = "zh-cn";
    int ideographFace = -2;                               // -2: not looked up yet, -1: none
    std::unordered_map<uint32_t, int> byCharacter;        // fallback face per character (-1: none)
    std::unordered_map<uint64_t, GlyphInfo> glyphs;       // (primary face, codepoint) -> glyph
    std::map<std::pair<int, long>, LineMetrics> metrics;  // (face, 26.6 pixel size) -> metrics
    std::unordered_set<std::string> reported;
    // Layouts already made, by their arguments: a layout depends on nothing else but the fallback
    // language, the table and the resolver, whose change empties this. Kept small; emptied when full.
    struct LayoutKey {
        std::string text, font;
        uint32_t size, wrap;
        int align;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& k) const {
            std::size_t h = std::hash<std::string>()(k.text);
            h = h * 31 + std::hash<std::string>()(k.font);
            return h * 31 + (std::size_t(k.size) << 20 ^ std::size_t(k.wrap) << 2 ^ std::size_t(k.align));
        }
    };
    static constexpr std::size_t kLayoutCacheSize = 256;
    std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash> layouts;

    int missing() {
        if (missingFace < 0) {
            missingFace = static_cast<int>(faces.size());
            faces.push_back(Face{});
        }
        return missingFace;
    }

    // Opens the face once per (file, index); -1 when FreeType cannot open it.
    int open(const std::string& path, int index, const std::string& family) {
        auto key = std::make_pair(path, index);
        if (auto it = byFile.find(key); it != byFile.end()) return it->second;
        FT_Face face = nullptr;
        if (!ft || FT_New_Face(ft, path.c_str(), index, &face) != 0) {
            byFile[key] = -1;
            return -1;
        }
        Face f;
        f.path = path;
        f.indexInFile = index;
        f.family = family.empty() && face->family_name ? face->family_name : family;
        f.ft = face;
        f.unitsPerEm = FT_IS_SCALABLE(face) && face->units_per_EM > 0 ? float(face->units_per_EM) : 0;
        f.hasKerning = FT_HAS_KERNING(face);
        int id = static_cast<int>(faces.size());
        faces.push_back(std::move(f));
        byFile[key] = id;
        return id;
    }

    int open(const FontFile& file) { return file.path.empty() ? -1 : open(file.path, file.index, file.family); }

    // Forgets every look-up by name, language or character (the faces stay open).
    void forgetLookUps() {
        byName.clear();
        ideographFace = -2;
        byCharacter.clear();
        glyphs.clear();
        layouts.clear();
    }

    int resolveName(const std::string& name) {
        // A font file given by path is used as it is.
        if (name.find('/') != std::string::npos && fileExists(name)) {
            int id = open(name, 0, "");
            if (id >= 0) return id;
        }
        if (resolver) {
            if (auto file = resolver->font(name)) {
                int id = open(*file);
                if (id >= 0) return id;
            }
        }
        // The table's entry for the name, else its default.
        for (const std::string& key : {name, std::string("sans-serif")}) {
            auto entry = table.fonts.find(key);
            if (entry == table.fonts.end()) continue;
            int id = open(entry->second);
            if (id >= 0) return id;
        }
        if (reported.insert(name).second)
            logWarning("font \"%s\" not found; its text is measured with estimated sizes", name.c_str());
        return missing();
    }

    bool hasChar(int face, uint32_t cp) const {
        const Face& f = faces[static_cast<std::size_t>(face)];
        return f.ft && FT_Get_Char_Index(f.ft, cp) != 0;
    }

    // The face for Chinese and Japanese text: the fallback language's face.
    int ideographic() {
        if (ideographFace == -2) {
            ideographFace = -1;
            if (resolver) {
                if (auto file = resolver->fallback(fallbackLanguage)) ideographFace = open(*file);
            }
            if (ideographFace < 0) {
                if (auto it = table.fallbacks.find(fallbackLanguage); it != table.fallbacks.end())
                    ideographFace = open(it->second);
            }
        }
        return ideographFace;
    }

    // Any face that has the character: the resolver's, then the table's other fallbacks and fonts.
    int coveringFace(uint32_t cp) {
        if (auto it = byCharacter.find(cp); it != byCharacter.end()) return it->second;
        int found = -1;
        if (resolver) {
            for (const FontFile& file : resolver->covering(cp)) {
                int id = open(file);
                if (id >= 0 && hasChar(id, cp)) {
                    found = id;
                    break;
                }
            }
        }
        for (const auto* group : {&table.fallbacks, &table.fonts}) {
            for (auto it = group->begin(); found < 0 && it != group->end(); ++it) {
                int id = open(it->second);
                if (id >= 0 && hasChar(id, cp)) found = id;
            }
        }
        byCharacter[cp] = found;
        return found;
    }

    int faceForChar(int primary, uint32_t cp) {
        if (primary < 0 || primary >= static_cast<int>(faces.size())) return primary;
        if (!faces[static_cast<std::size_t>(primary)].ft || hasChar(primary, cp)) return primary;
        int cjk = ideographic();
        if (cjk >= 0 && hasChar(cjk, cp)) return cjk;
        int any = coveringFace(cp);
        return any >= 0 ? any : primary;  // nothing has it: the primary face's missing-glyph box
    }

    // ---------------------------------------------------------------------------------------------
    // 3. Glyph cache
    // ---------------------------------------------------------------------------------------------
    const GlyphInfo& glyph(int primary, uint32_t cp) {
        uint64_t key = (uint64_t(uint32_t(primary)) << 32) | cp;
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        GlyphInfo g;
        g.face = faceForChar(primary, cp);
        g.advanceEm = kEstimatedAdvanceEm;
        const Face& f = faces[static_cast<std::size_t>(g.face)];
        if (f.ft) {
            g.glyphIndex = FT_Get_Char_Index(f.ft, cp);
            FT_Fixed advance = 0;
            if (f.unitsPerEm > 0 && FT_Get_Advance(f.ft, g.glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0)
                g.advanceEm = float(advance) / f.unitsPerEm;
        }
        return glyphs.emplace(key, g).first->second;
    }

    float kerningEm(int face, uint32_t left, uint32_t right) const {
        const Face& f = faces[static_cast<std::size_t>(face)];
        if (!f.hasKerning || f.unitsPerEm <= 0) return 0;
        FT_Vector k{0, 0};
        if (FT_Get_Kerning(f.ft, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
        return float(k.x) / f.unitsPerEm;
    }

    LineMetrics lineMetrics(int face, float px) {
        LineMetrics m{kEstimatedAscentEm * px, kEstimatedLineHeightEm * px};
        const Face& f = faces[static_cast<std::size_t>(face)];
        long size64 = std::lround(double(px) * 64);
        if (!f.ft || size64 <= 0) return px > 0 ? m : LineMetrics{};
        auto key = std::make_pair(face, size64);
        if (auto it = metrics.find(key); it != metrics.end()) return it->second;
        if (FT_Set_Char_Size(f.ft, 0, size64, 72, 72) == 0 && f.ft->size) {
            const FT_Size_Metrics& sm = f.ft->size->metrics;
            m.ascent = float(sm.ascender) / 64;
            m.lineHeight = float(sm.height) / 64;
            if (m.lineHeight <= 0) m.lineHeight = float(sm.ascender - sm.descender) / 64;
            if (m.lineHeight <= 0) m.lineHeight = kEstimatedLineHeightEm * px;
        }
        metrics.emplace(key, m);
        return m;
    }
};

FontSystem& FontSystem::instance() {
    static FontSystem system;
    return system;
}

FontSystem::FontSystem() : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->ft) != 0) {
        impl_->ft = nullptr;
        logWarning("FreeType could not start; text is measured with estimated sizes");
    }
}

FontSystem::~FontSystem() {
    for (Face& f : impl_->faces)
        if (f.ft) FT_Done_Face(f.ft);
    if (impl_->ft) FT_Done_FreeType(impl_->ft);
    delete impl_;
}

const std::string& FontSystem::facePath(int face) const {
    static const std::string none;
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return none;
    return impl_->faces[static_cast<std::size_t>(face)].path;
}

int FontSystem::faceIndexInFile(int face) const {
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return 0;
    return impl_->faces[static_cast<std::size_t>(face)].indexInFile;
}

const std::string& FontSystem::faceFamily(int face) const {
    static const std::string none;
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return none;
    return impl_->faces[static_cast<std::size_t>(face)].family;
}

int FontSystem::faceFor(const std::string& fontName) {
    if (auto it = impl_->byName.find(fontName); it != impl_->byName.end()) return it->second;
    int id = impl_->resolveName(fontName);
    impl_->byName[fontName] = id;
    return id;
}

int FontSystem::faceForChar(int primaryFace, uint32_t codepoint) { return impl_->faceForChar(primaryFace, codepoint); }

void FontSystem::setFallbackLanguage(const std::string& language) {
    if (language == impl_->fallbackLanguage) return;
    impl_->fallbackLanguage = language;
    impl_->ideographFace = -2;
    impl_->glyphs.clear();
    impl_->layouts.clear();
}

void FontSystem::setTable(FontTable table) {
    if (table == impl_->table) return;
    impl_->table = std::move(table);
    impl_->forgetLookUps();
}

const FontTable& FontSystem::table() const { return impl_->table; }

void FontSystem::setResolver(std::unique_ptr<FontResolver> resolver) {
    impl_->resolver = std::move(resolver);
    impl_->forgetLookUps();
}

// ---------------------------------------------------------------------------------------------------
// The system's fonts, and tables written as JSON
// ---------------------------------------------------------------------------------------------------
FontTable FontTable::system() {
    const std::string dir = "/usr/share/fonts/";
    FontFile sans{dir + "truetype/liberation/LiberationSans-Regular.ttf", 0, "Liberation Sans"};
    if (!fileExists(sans.path) && fileExists(dir + "truetype/liberation2/LiberationSans-Regular.ttf"))
        sans.path = dir + "truetype/liberation2/LiberationSans-Regular.ttf";
    const std::string cjk = dir + "opentype/noto/NotoSansCJK-Regular.ttc";
    FontTable t;
    t.fonts["Arial"] = sans;
    t.fonts["sans-serif"] = sans;
    t.fallbacks["ja"] = {cjk, 0, "Noto Sans CJK JP"};
    t.fallbacks["ko"] = {cjk, 1, "Noto Sans CJK KR"};
    t.fallbacks["zh-cn"] = {cjk, 2, "Noto Sans CJK SC"};
    t.fallbacks["zh-tw"] = {cjk, 3, "Noto Sans CJK TC"};
    return t;
}

std::optional<FontTable> FontTable::read(const std::string& jsonPath) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const std::size_t slash = jsonPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : jsonPath.substr(0, slash + 1);
    auto fileOf = [&](const nlohmann::json& v) -> std::optional<FontFile> {
        FontFile f;
        if (v.is_string()) {
            f.path = v.get<std::string>();
        } else if (v.is_object() && v.contains("file") && v["file"].is_string()) {
            f.path = v["file"].get<std::string>();
            if (v.contains("index")) {
                if (!v["index"].is_number_integer()) return std::nullopt;
                f.index = v["index"].get<int>();
            }
            if (v.contains("family") && v["family"].is_string()) f.family = v["family"].get<std::string>();
        } else {
            return std::nullopt;
        }
        if (f.path.empty()) return std::nullopt;
        if (f.path[0] != '/') f.path = folder + f.path;
        return f;
    };
    FontTable t;
    for (auto [key, target] : {std::pair{"fonts", &t.fonts}, std::pair{"fallbacks", &t.fallbacks}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_object()) return std::nullopt;
        for (const auto& [name, v] : j[key].items()) {
            auto f = fileOf(v);
            if (!f) return std::nullopt;
            (*target)[name] = *f;
        }
    }
    return t;
}

// ---------------------------------------------------------------------------------------------------
// 4. Layout
// ---------------------------------------------------------------------------------------------------
namespace {

struct Item {
    uint32_t cp;
    int face;
    uint32_t glyphIndex;
    float advance;
    float kernBefore;   // adjustment to the pen from the previous item (same face only)
    bool space;
    bool breakBefore;   // a line may start with this item
};

}  // namespace

TextLayout FontSystem::layout(const std::string& utf8, const std::string& fontName, float pixelSize, float wrapWidth,
                              TextHAlignment align) {
    Impl::LayoutKey key{utf8, fontName, bitCast<uint32_t>(pixelSize), bitCast<uint32_t>(wrapWidth),
                        static_cast<int>(align)};
    auto found = impl_->layouts.find(key);
    if (found != impl_->layouts.end()) return found->second;
    TextLayout out = computeLayout(utf8, fontName, pixelSize, wrapWidth, align);
    if (impl_->layouts.size() >= Impl::kLayoutCacheSize) impl_->layouts.clear();
    impl_->layouts.emplace(std::move(key), out);
    return out;
}

TextLayout FontSystem::computeLayout(const std::string& utf8, const std::string& fontName, float pixelSize,
                                     float wrapWidth, TextHAlignment align) {
    TextLayout out;
    out.fontSize = pixelSize;
    const int primary = faceFor(fontName);
    const LineMetrics lm = impl_->lineMetrics(primary, pixelSize);
    out.lineHeight = lm.lineHeight;
    out.ascent = lm.ascent;
    if (!(wrapWidth > 0)) wrapWidth = 0;
    if (utf8.empty()) {
        out.width = wrapWidth;
        return out;
    }

    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    const float px = pixelSize > 0 ? pixelSize : 0;
    const float spaceAdvance = impl_->glyph(primary, ' ').advanceEm * px;
    constexpr float kSlack = 1e-3f;  // widths equal to the wrap width still fit

    std::vector<Item> items;
    auto layParagraph = [&]() {
        // Where a line may break: after spaces, around ideographs (unless punctuation forbids it),
        // after a dash inside a word, and wherever a zero-width space said so (marked on the way in).
        for (std::size_t i = 1; i < items.size(); ++i) {
            const uint32_t a = items[i - 1].cp, b = items[i].cp;
            bool ok = items[i].breakBefore;
            if (isSpace(b)) ok = false;
            else if (isSpace(a)) ok = true;
            else if (isNoBreakBefore(b) || isNoBreakAfter(a)) ok = false;
            else if (isIdeographic(a) || isIdeographic(b)) ok = true;
            else if (isDash(a) && isLetterOrDigit(b) && i >= 2 && isLetterOrDigit(items[i - 2].cp)) ok = true;
            items[i].breakBefore = ok;
        }

        const std::size_t n = items.size();
        std::size_t start = 0;
        do {
            std::size_t end = n, lastBreak = 0;
            float pen = 0;
            for (std::size_t i = start; i < n; ++i) {
                if (i > start && items[i].breakBefore) lastBreak = i;
                float x = pen + (i > start ? items[i].kernBefore : 0);
                float right = x + items[i].advance;
                if (wrapWidth > 0 && i > start && !items[i].space && right > wrapWidth + kSlack) {
                    end = lastBreak > start ? lastBreak : i;
                    break;
                }
                pen = right;
            }
            TextLine line;
            line.top = float(out.lines.size()) * out.lineHeight;
            std::size_t last = end;
            while (last > start && items[last - 1].space) --last;  // trailing spaces hang
            pen = 0;
            for (std::size_t i = start; i < last; ++i) {
                const Item& it = items[i];
                if (i > start) pen += it.kernBefore;
                line.glyphs.push_back(PlacedGlyph{it.face, it.glyphIndex, it.cp, pen, it.advance});
                pen += it.advance;
            }
            line.width = pen;
            out.lines.push_back(std::move(line));
            start = end;
        } while (start < n);
        items.clear();
    };

    bool zeroWidthBreak = false;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        uint32_t c = i < cps.size() ? cps[i] : '\n';
        if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x85) {
            layParagraph();
            zeroWidthBreak = false;
            continue;
        }
        if (c == 0x200B) { zeroWidthBreak = true; continue; }
        if (c != '\t' && isInvisible(c)) continue;
        Item it{};
        it.cp = c;
        it.space = isSpace(c);
        it.breakBefore = zeroWidthBreak;
        zeroWidthBreak = false;
        if (c == '\t') {
            const GlyphInfo& g = impl_->glyph(primary, ' ');
            it.face = g.face;
            it.glyphIndex = g.glyphIndex;
            it.advance = 4 * spaceAdvance;
        } else {
            const GlyphInfo& g = impl_->glyph(primary, c);
            it.face = g.face;
            it.glyphIndex = g.glyphIndex;
            it.advance = g.advanceEm * px;
            if (!items.empty() && items.back().face == it.face)
                it.kernBefore = impl_->kerningEm(it.face, items.back().glyphIndex, it.glyphIndex) * px;
        }
        items.push_back(it);
    }

    float longest = 0;
    for (const TextLine& l : out.lines) longest = std::max(longest, l.width);
    out.width = wrapWidth > 0 ? wrapWidth : longest;
    out.height = float(out.lines.size()) * out.lineHeight;
    const float share = align == TextHAlignment::CENTER ? 0.5f : align == TextHAlignment::RIGHT ? 1.0f : 0.0f;
    for (TextLine& l : out.lines) l.x = std::max(0.0f, out.width - l.width) * share;
    return out;
}

}  // namespace engine
