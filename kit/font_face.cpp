#include "font_face.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "internal.h"

namespace {

const FcChar8* Utf8(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

int Advance(TTF_Font* face, char32_t code) {
    int advance = -1;
    if (TTF_GlyphMetrics32(face, code, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        return -1;
    return advance;
}

bool ServesTheGame(TTF_Font* face) {
    if (TTF_FontAscent(face) - TTF_FontDescent(face) != kit::kTextCellHeight) return false;
    // Latin, kana in both widths, a kanji, and the arrow of the result screen.
    for (char32_t code : {U'A', U'i', U'W', U'ア', U'ｱ', U'表', U'←'}) {
        if (!TTF_GlyphIsProvided32(face, code)) return false;
    }
    // Fixed pitch in the Japanese sense: every half-width character as wide
    // as every other, and likewise every full-width one.
    const int half = Advance(face, U'W');
    const int full = Advance(face, U'表');
    return half > 0 && Advance(face, U'i') == half && Advance(face, U'ｱ') == half &&
           Advance(face, U'ア') == full && full > half;
}

// The face found at the first start. Fonts are not installed while the game
// runs, and a search costs more than the rest of the start, so later starts
// only open it again.
std::string foundFile;
long foundIndex = 0;

struct FcDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

}  // namespace

namespace kit {

TTF_Font* OpenUsableTextFace(const char* file, long index) {
    TTF_Font* face = TTF_OpenFontIndex(file, kTextCellHeight, index);
    if (face == nullptr) return nullptr;
    // Bold before anything is measured or drawn: the style changes both.
    TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    TTF_SetFontKerning(face, 0);
    TTF_SetFontHinting(face, TTF_HINTING_MONO);
    if (ServesTheGame(face)) return face;
    TTF_CloseFont(face);
    return nullptr;
}

TTF_Font* OpenTextFace() {
    if (!foundFile.empty()) {
        if (TTF_Font* face = OpenUsableTextFace(foundFile.c_str(), foundIndex)) return face;
        foundFile.clear();
    }
    // A configuration of our own, destroyed below, rather than fontconfig's
    // process-wide one that would outlive the kit.
    std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    if (!config || !pattern) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8("ＭＳ ゴシック"));
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8("MS Gothic"));
    FcPatternAddString(pattern.get(), FC_LANG, Utf8("ja"));
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    // No weight asked for: a real bold face would be emboldened twice.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FcDeleter> candidates(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!candidates) return nullptr;
    for (int i = 0; i < candidates->nfont; ++i) {
        FcPattern* candidate = candidates->fonts[i];
        FcLangSet* languages = nullptr;
        if (FcPatternGetLangSet(candidate, FC_LANG, 0, &languages) != FcResultMatch ||
            FcLangSetHasLang(languages, Utf8("ja")) == FcLangDifferentLang) {
            continue;  // opening faces is slow; skip those that cannot serve
        }
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        // The high bits of the index name an instance of a variable face.
        const char* path = reinterpret_cast<const char*>(file);
        if (TTF_Font* face = OpenUsableTextFace(path, index & 0xFFFF)) {
            Log("text: drawing with %s (face %d)", path, index & 0xFFFF);
            foundFile = path;
            foundIndex = index & 0xFFFF;
            return face;
        }
    }
    return nullptr;
}

}  // namespace kit
