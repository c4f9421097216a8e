// A tiny software canvas for the generated art: flat fills, discs, thick
// lines, triangles and banded gradients. Nothing is anti-aliased: the sprite
// and the overlay are keyed on exact white, so a blended edge would leave a
// pale halo, and flat colours keep every picture within an 8-bit palette.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb kWhite{255, 255, 255};

// Mixes a toward b by step/steps; banding the mix keeps the colour count low.
Rgb Mix(Rgb a, Rgb b, int step, int steps);

class Canvas {
  public:
    Canvas(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<Rgb>& pixels() const { return pixels_; }

    // Limits all drawing to a rectangle (right and bottom exclusive) until
    // the clip is reset to the whole canvas.
    void Clip(int x0, int y0, int x1, int y1);
    void ResetClip() { Clip(0, 0, width_, height_); }

    // Writes one pixel; positions outside the clip are ignored.
    void Put(int x, int y, Rgb c);
    // Right and bottom edges are exclusive.
    void Rect(int x0, int y0, int x1, int y1, Rgb c);
    // A frame `thickness` pixels wide just inside the rectangle.
    void Frame(int x0, int y0, int x1, int y1, int thickness, Rgb c);
    void Disc(double cx, double cy, double radius, Rgb c);
    void Ring(double cx, double cy, double inner, double outer, Rgb c);
    // A straight stroke with round ends.
    void Line(double x0, double y0, double x1, double y1, double width, Rgb c);
    void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c);
    // Top-to-bottom gradient in `steps` flat bands.
    void VerticalGradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom, int steps);
    // A ball lit from the upper left: `steps` flat shading bands from `lit`
    // at the highlight to `shade` at the rim.
    void ShadedDisc(double cx, double cy, double radius, Rgb lit, Rgb shade, int steps);
    // Dots of `dotRadius` every `spacing` pixels along a circular arc; angles
    // in degrees, 0 straight down, growing counter-clockwise as seen.
    void DottedArc(double cx, double cy, double radius, double fromDeg, double toDeg,
                   double spacing, double dotRadius, Rgb c);

  private:
    int width_, height_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;
    std::vector<Rgb> pixels_;
};

// Block lettering drawn from 5x7 cell glyphs, for the title's logo. Only
// the letters the art uses are defined; others draw nothing.
void BlockText(Canvas& canvas, int x, int y, int cell, const char* text, Rgb face, Rgb lit,
               Rgb shadow);
int BlockTextWidth(int cell, const char* text);

}  // namespace assets
