/*
 * Rasterises onto a row-major vector of pixels with a clip rectangle that Put and Rect both
 * honour. Disc, Ring, Line, Triangle and ShadedDisc use ForBox to walk the pixel centres inside a
 * bounding box, and they write through Put, so the clip applies to them as well. Banded colours
 * for gradients and shading come from Mix. Block lettering draws 5x7 glyphs cell by cell with Rect
 * in two passes, shadows first and faces after.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace assets {

Rgb Mix(Rgb a, Rgb b, int step, int steps) {
    auto channel = [&](int from, int to) {
        // Integer arithmetic that truncates toward zero: mixing 0 toward 255 at step 1 of 3 gives
        // 85, and mixing 255 toward 0 gives 170. steps must be nonzero.
        return static_cast<std::uint8_t>(from + (to - from) * step / steps);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The clip starts as the whole canvas, and the pixel count is computed in size_t.
Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width),
      height_(height),
      clipX1_(width),
      clipY1_(height),
      pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Clip(int x0, int y0, int x1, int y1) {
    // Clamping to the canvas keeps every index Put and Rect compute inside pixels_; an inverted
    // clip rejects everything.
    clipX0_ = std::max(x0, 0);
    clipY0_ = std::max(y0, 0);
    clipX1_ = std::min(x1, width_);
    clipY1_ = std::min(y1, height_);
}

void Canvas::Put(int x, int y, Rgb c) {
    if (x < clipX0_ || y < clipY0_ || x >= clipX1_ || y >= clipY1_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Rect(int x0, int y0, int x1, int y1, Rgb c) {
    // Clamped to the clip first, so a rectangle that is inverted or lies fully outside leaves the
    // loops empty.
    x0 = std::max(x0, clipX0_);
    y0 = std::max(y0, clipY0_);
    x1 = std::min(x1, clipX1_);
    y1 = std::min(y1, clipY1_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Frame(int x0, int y0, int x1, int y1, int thickness, Rgb c) {
    // Corners are painted twice in the same colour; a thickness of half the size or more fills the
    // whole rectangle.
    Rect(x0, y0, x1, y0 + thickness, c);
    Rect(x0, y1 - thickness, x1, y1, c);
    Rect(x0, y0, x0 + thickness, y1, c);
    Rect(x1 - thickness, y0, x1, y1, c);
}

namespace {

// Visits every pixel whose centre lies in the box, handing over the centre.
template <typename Fn>
void ForBox(const Canvas& canvas, double x0, double y0, double x1, double y1, Fn&& fn) {
    // floor and ceil widen the box to whole pixels, and both ends are inclusive; a box from 2.3 to
    // 4.7 visits columns 2 to 5. The box is limited to the canvas but not the clip, which Put
    // enforces.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(canvas.height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) fn(x, y, x + 0.5, y + 0.5);
}

}  // namespace

void Canvas::Disc(double cx, double cy, double radius, Rgb c) {
    // An inner radius of -1 turns off the inner test, so the centre pixel is included.
    Ring(cx, cy, -1.0, radius, c);
}

void Canvas::Ring(double cx, double cy, double inner, double outer, Rgb c) {
    ForBox(*this, cx - outer, cy - outer, cx + outer, cy + outer,
           [&](int x, int y, double px, double py) {
               const double d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
               // The outer test uses <= and the inner test uses >, so rings that share a radius
               // neither overlap nor leave a gap between them.
               if (d2 <= outer * outer && (inner < 0 || d2 > inner * inner)) Put(x, y, c);
           });
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgb c) {
    const double half = width / 2;
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    ForBox(*this, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
           std::max(y0, y1) + half, [&](int x, int y, double px, double py) {
               // Projects the pixel centre onto the segment and clamps t to 0..1, so past either
               // end the distance is measured to the endpoint, which gives round caps; a
               // zero-length line draws a disc of diameter width.
               double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
               t = std::clamp(t, 0.0, 1.0);
               const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
               if (ex * ex + ey * ey <= half * half) Put(x, y, c);
           });
}

void Canvas::Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
    auto side = [](double x0, double y0, double x1, double y1, double px, double py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    ForBox(*this, std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
           std::max({ay, by, cy}), [&](int x, int y, double px, double py) {
               const double s0 = side(ax, ay, bx, by, px, py);
               const double s1 = side(bx, by, cx, cy, px, py);
               const double s2 = side(cx, cy, ax, ay, px, py);
               const bool anyNegative = s0 < 0 || s1 < 0 || s2 < 0;
               const bool anyPositive = s0 > 0 || s1 > 0 || s2 > 0;
               // A centre is inside when the three edge signs do not disagree, which works for
               // either winding; a zero, meaning on an edge, counts as inside.
               if (!(anyNegative && anyPositive)) Put(x, y, c);
           });
}

void Canvas::VerticalGradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom, int steps) {
    // Clamped to at least 1 so that the division below cannot be by zero.
    const int height = std::max(1, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        // With y0 0, y1 100 and 4 steps, rows 0 to 24 are top, rows 75 to 99 are bottom, and the
        // two bands between are mixed in thirds.
        const int band = std::min(steps - 1, (y - y0) * steps / height);
        Rect(x0, y, x1, y + 1, Mix(top, bottom, band, std::max(1, steps - 1)));
    }
}

void Canvas::ShadedDisc(double cx, double cy, double radius, Rgb lit, Rgb shade, int steps) {
    // The highlight sits up and to the left; the far rim is the darkest.
    const double hx = cx - radius * 0.35, hy = cy - radius * 0.4;
    const double reach = radius * 1.45;
    ForBox(*this, cx - radius, cy - radius, cx + radius, cy + radius,
           [&](int x, int y, double px, double py) {
               // Pixels outside the disc are skipped before shading, so the box corners stay
               // untouched.
               if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius) return;
               const double d = std::hypot(px - hx, py - hy) / reach;
               // The distance from the highlight, scaled by reach, picks the band, and anything
               // beyond the last band is capped to steps - 1.
               const int band = std::min(steps - 1, static_cast<int>(d * steps));
               Put(x, y, Mix(lit, shade, band, std::max(1, steps - 1)));
           });
}

void Canvas::DottedArc(double cx, double cy, double radius, double fromDeg, double toDeg,
                       double spacing, double dotRadius, Rgb c) {
    const double from = fromDeg * std::numbers::pi / 180, to = toDeg * std::numbers::pi / 180;
    // Arc length divided by spacing: a radius of 100 over 0 to 90 degrees with spacing 10 gives
    // 15, and the inclusive loop then draws 16 dots, both ends included.
    const int dots = std::max(1, static_cast<int>(std::abs(to - from) * radius / spacing));
    for (int i = 0; i <= dots; ++i) {
        const double a = from + (to - from) * i / dots;
        // With angle 0 the sine is 0 and the cosine is 1, so the dot sits directly below the
        // centre, since y grows downward.
        Disc(cx + radius * std::sin(a), cy + radius * std::cos(a), dotRadius, c);
    }
}

namespace {

struct Glyph {
    char letter;
    const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
};

// Linear search; null for an undefined letter, which BlockText skips while still advancing.
const Glyph* FindGlyph(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter) return &glyph;
    return nullptr;
}

}  // namespace

int BlockTextWidth(int cell, const char* text) {
    const int letters = static_cast<int>(std::strlen(text));
    // Each letter takes 5 cells, with a one-cell gap between letters; 5 letters at cell 4 give 100
    // + 16 = 116.
    return letters == 0 ? 0 : letters * 5 * cell + (letters - 1) * cell;
}

void BlockText(Canvas& canvas, int x, int y, int cell, const char* text, Rgb face, Rgb lit,
               Rgb shadow) {
    // The floors of 2 and 1 keep a visible shadow offset and highlight even at small cells; cell 9
    // gives a drop of 3 and a bevel of 1.
    const int drop = std::max(2, cell / 3);
    const int bevel = std::max(1, cell / 5);
    // Shadows first, so no letter's shadow falls over its neighbour's face.
    for (int pass = 0; pass < 2; ++pass) {
        int left = x;
        // Each character advances 6 cells whether or not it is defined, matching BlockTextWidth.
        for (const char* p = text; *p; ++p, left += 6 * cell) {
            const Glyph* glyph = FindGlyph(*p);
            if (!glyph) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (glyph->rows[row][col] != '#') continue;
                    const int bx = left + col * cell, by = y + row * cell;
                    if (pass == 0) {
                        canvas.Rect(bx + drop, by + drop, bx + cell + drop, by + cell + drop,
                                    shadow);
                    } else {
                        // Lit only along the letter's own outline, not between cells.
                        canvas.Rect(bx, by, bx + cell, by + cell, face);
                        // The top bevel appears only where the cell above is empty or the cell is
                        // in the first row; the left bevel likewise checks the cell to the left.
                        if (row == 0 || glyph->rows[row - 1][col] != '#')
                            canvas.Rect(bx, by, bx + cell, by + bevel, lit);
                        if (col == 0 || glyph->rows[row][col - 1] != '#')
                            canvas.Rect(bx, by, bx + bevel, by + cell, lit);
                    }
                }
        }
    }
}

}  // namespace assets
