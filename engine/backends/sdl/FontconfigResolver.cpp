#include "sdl/FontconfigResolver.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

std::optional<FontFile> fileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile f;
    f.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        f.family = reinterpret_cast<const char*>(family);
    return f;
}

class FontconfigResolver : public FontResolver {
public:
    ~FontconfigResolver() override {
        // Every pattern and font set of ours is destroyed by now; this frees fontconfig's own configuration.
        FcFini();
    }

    std::optional<FontFile> font(const std::string& name) override {
        return match(name.empty() ? std::string("sans-serif") : name, nullptr);
    }

    std::optional<FontFile> fallback(const std::string& language) override {
        return match("sans-serif", language.c_str());
    }

    std::vector<FontFile> covering(uint32_t cp) override {
        std::vector<FontFile> out;
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* set = FcCharSetCreate();
        if (pattern && set) {
            FcCharSetAddChar(set, cp);
            FcPatternAddCharSet(pattern, FC_CHARSET, set);
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcCharSet* coverage = nullptr;
                if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &coverage) != FcResultMatch || !coverage ||
                    !FcCharSetHasChar(coverage, cp))
                    continue;
                if (auto f = fileOf(fonts->fonts[i])) out.push_back(std::move(*f));
            }
            if (fonts) FcFontSetDestroy(fonts);
        }
        if (set) FcCharSetDestroy(set);
        if (pattern) FcPatternDestroy(pattern);
        return out;
    }

private:
    // The best match of a family, in a language's shapes when one is given.
    static std::optional<FontFile> match(const std::string& family, const char* language) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return std::nullopt;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found) return std::nullopt;
        auto f = fileOf(found);
        FcPatternDestroy(found);
        return f;
    }
};

}  // namespace

std::unique_ptr<FontResolver> makeFontconfigResolver() {
    if (FcInit() != FcTrue) {
        logWarning("fontconfig could not start; system fonts cannot be found");
        return nullptr;
    }
    return std::make_unique<FontconfigResolver>();
}

void useFontconfig() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (auto resolver = makeFontconfigResolver()) FontSystem::instance().setResolver(std::move(resolver));
    });
}

}  // namespace engine::sdl
