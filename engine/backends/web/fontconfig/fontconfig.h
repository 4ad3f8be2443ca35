// A stand-in for the few fontconfig calls the engine's font system makes, for the browser build,
// which has no fontconfig: a fixed table of the game's font files (Liberation Sans for "Arial" and
// sans-serif, the Noto Sans CJK collection for Chinese, Japanese and Korean, DejaVu Sans last), at the
// paths Debian installs them to, so that the desktop, the native simulator and the browser pick the
// very same faces. The page places the files at those paths in its memory file system; the simulator
// under node reads them from the host.
// Lacks: real matching (unknown families get Liberation Sans) and coverage sets (every face claims
// every character; the font system checks FreeType's character map anyway).
#pragma once

#include <string>
#include <vector>

using FcChar8 = unsigned char;
using FcBool = int;
constexpr FcBool FcFalse = 0, FcTrue = 1;
enum FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId, FcResultOutOfMemory };
enum FcMatchKind { FcMatchPattern, FcMatchFont, FcMatchScan };
#define FC_FAMILY "family"
#define FC_LANG "lang"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_CHARSET "charset"

struct FcCharSet {};
struct FcConfig {};
struct FcPattern {
    std::string family, lang, file;
    int index = 0;
};
struct FcFontSet {
    int nfont = 0;
    FcPattern** fonts = nullptr;
};

namespace fcstub {
inline const char* const kLatin = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline const char* const kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline const char* const kLast = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Faces of the CJK collection by language, as fontconfig orders them: JP 0, KR 1, SC 2, TC 3.
inline int cjkIndex(const std::string& lang) {
    if (lang == "ja") return 0;
    if (lang == "ko") return 1;
    if (lang == "zh-tw" || lang == "zh-hk") return 3;
    return 2;
}
inline FcPattern* face(const char* file, int index, const char* family) {
    auto* p = new FcPattern;
    p->file = file;
    p->index = index;
    p->family = family;
    return p;
}
}  // namespace fcstub

inline FcBool FcInit() { return FcTrue; }
inline void FcFini() {}
inline FcPattern* FcPatternCreate() { return new FcPattern; }
inline void FcPatternDestroy(FcPattern* p) { delete p; }
inline FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
    std::string key = object, value = reinterpret_cast<const char*>(s);
    if (key == FC_FAMILY) p->family = value;
    else if (key == FC_LANG) p->lang = value;
    return FcTrue;
}
inline FcBool FcPatternAddCharSet(FcPattern*, const char*, const FcCharSet*) { return FcTrue; }
inline FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return FcTrue; }
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(FcConfig*, FcPattern* p, FcResult* result) {
    *result = FcResultMatch;
    if (!p->lang.empty() && p->lang != "en")
        return fcstub::face(fcstub::kCjk, fcstub::cjkIndex(p->lang), "");
    return fcstub::face(fcstub::kLatin, 0, "");
}
inline FcFontSet* FcFontSort(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult* result) {
    *result = FcResultMatch;
    auto* set = new FcFontSet;
    set->nfont = 3;
    set->fonts = new FcPattern*[3]{fcstub::face(fcstub::kLatin, 0, ""),
                                   fcstub::face(fcstub::kCjk, 2, ""),
                                   fcstub::face(fcstub::kLast, 0, "")};
    return set;
}
inline void FcFontSetDestroy(FcFontSet* set) {
    for (int i = 0; i < set->nfont; ++i) delete set->fonts[i];
    delete[] set->fonts;
    delete set;
}
inline FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
    std::string key = object;
    const std::string* v = key == FC_FILE ? &p->file : key == FC_FAMILY ? &p->family : nullptr;
    if (n != 0 || !v || v->empty()) return FcResultNoMatch;
    *s = reinterpret_cast<FcChar8*>(const_cast<char*>(v->c_str()));
    return FcResultMatch;
}
inline FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
    if (n != 0 || std::string(object) != FC_INDEX) return FcResultNoMatch;
    *i = p->index;
    return FcResultMatch;
}
inline FcResult FcPatternGetCharSet(const FcPattern*, const char*, int, FcCharSet** c) {
    static FcCharSet any;
    *c = &any;
    return FcResultMatch;
}
inline FcCharSet* FcCharSetCreate() { return new FcCharSet; }
inline void FcCharSetDestroy(FcCharSet* c) { delete c; }
inline FcBool FcCharSetAddChar(FcCharSet*, unsigned) { return FcTrue; }
inline FcBool FcCharSetHasChar(const FcCharSet*, unsigned) { return FcTrue; }
