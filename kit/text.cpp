#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "font_face.h"
#include "internal.h"
#include "shift_jis.h"
#include "text_testing.h"

namespace {

// A horizontal run of ink, relative to the pen and the top of the cell.
struct Span {
    std::int16_t row;
    std::int16_t column;
    std::int16_t length;
};

struct Glyph {
    std::vector<Span> spans;
    int advance = 0;
};

bool ttfStarted = false;
TTF_Font* face = nullptr;
// SDL_ttf keeps a small cache of its own that thrashes on Japanese text, so
// each character is rasterised once here. CP932 bounds the keys.
std::unordered_map<char32_t, Glyph> glyphs;

Glyph Rasterise(char32_t code) {
    Glyph glyph;
    int minX = 0;
    int maxY = 0;
    if (TTF_GlyphMetrics32(face, code, &minX, nullptr, nullptr, &maxY, &glyph.advance) != 0) {
        return glyph;
    }
    SDL_Surface* surface = TTF_RenderGlyph32_Solid(face, code, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return glyph;
    if (surface->format->BytesPerPixel == 1 && SDL_LockSurface(surface) == 0) {
        // SDL_ttf lays a lone glyph out as a line of one character: the
        // surface starts at the pen and the cell's top, or further left or
        // up when the glyph reaches past them. Index 0 is the background.
        const int originX = std::min(0, minX);
        const int originY = std::min(0, TTF_FontAscent(face) - maxY);
        for (int y = 0; y < surface->h; ++y) {
            const int row = originY + y;
            if (row < 0 || row >= kit::kTextCellHeight) continue;  // texts stay in their cells
            const auto* pixels =
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w;) {
                if (pixels[x] == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < surface->w && pixels[x] != 0) ++x;
                glyph.spans.push_back({static_cast<std::int16_t>(row),
                                       static_cast<std::int16_t>(originX + start),
                                       static_cast<std::int16_t>(x - start)});
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return glyph;
}

const Glyph& GlyphFor(char32_t code) {
    auto found = glyphs.find(code);
    if (found == glyphs.end()) found = glyphs.emplace(code, Rasterise(code)).first;
    return found->second;
}

void PaintGlyph(std::uint16_t* target, std::int64_t penX, int top, const Glyph& glyph,
                std::uint16_t color) {
    for (const Span& span : glyph.spans) {
        const int y = top + span.row;
        if (y < 0 || y >= kit::kScreenHeight) continue;
        const std::int64_t left = std::max<std::int64_t>(penX + span.column, 0);
        const std::int64_t right =
            std::min<std::int64_t>(penX + span.column + span.length, kit::kScreenWidth);
        if (left >= right) continue;
        std::fill(target + y * kit::kScreenWidth + left, target + y * kit::kScreenWidth + right,
                  color);
    }
}

}  // namespace

namespace kit {

void StartText() {
    if (TTF_Init() != 0) {
        Log("text: SDL_ttf does not start (%s); texts will not be drawn", TTF_GetError());
        return;
    }
    ttfStarted = true;
    face = OpenTextFace();
    if (face == nullptr) {
        Log("text: no Japanese fixed-pitch face with a 16-pixel cell (fonts-ipafont-gothic has "
            "one); texts will not be drawn");
    }
}

void StopText() {
    glyphs = {};
    if (face != nullptr) TTF_CloseFont(face);
    face = nullptr;
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}

}  // namespace kit

int DrawTextAt(int x, int y, const char* text, ColorValue color, ColorValue) {
    if (text == nullptr || *text == 0) return 0;
    std::uint16_t* target = kit::TargetPixels();
    if (target == nullptr || face == nullptr) return -1;
    // Nothing of a line above or below the screen shows.
    if (y <= -kit::kTextCellHeight || y >= kit::kScreenHeight) return 0;
    const auto pixel = static_cast<std::uint16_t>(color);
    std::int64_t penX = x;
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    while (*cursor != 0) {
        const Glyph& glyph = GlyphFor(kit::NextShiftJisChar(cursor));
        PaintGlyph(target, penX, y, glyph, pixel);
        penX += glyph.advance;
    }
    return 0;
}

int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...) {
    if (format == nullptr) return 0;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return -1;
    return DrawTextAt(x, y, text, color, 0);
}

namespace kit_testing {
std::size_t CachedGlyphCount() {
    return glyphs.size();
}
int TextCellHeight() {
    return face ? TTF_FontAscent(face) - TTF_FontDescent(face) : 0;
}
bool IsUsableTextFace(const char* file, long index) {
    TTF_Font* usable = kit::OpenUsableTextFace(file, index);
    if (usable != nullptr) TTF_CloseFont(usable);
    return usable != nullptr;
}
}  // namespace kit_testing
