#include "pictures.h"

#include <cmath>
#include <numbers>

namespace assets {

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

// One palette for every picture. Every colour stays well below 248 in each
// channel, so none of it is mistaken for the white that is keyed out.
namespace pal {
constexpr Rgb kWoodDark{84, 48, 28}, kWood{128, 76, 42}, kWoodLight{160, 100, 56},
    kWoodHigh{190, 132, 78};
constexpr Rgb kBrassDark{140, 100, 34}, kBrass{196, 154, 58}, kBrassLight{226, 194, 104},
    kBrassHigh{240, 222, 160};
constexpr Rgb kIvory{236, 228, 206}, kInk{44, 32, 26};
constexpr Rgb kRed{176, 62, 50}, kRedDark{120, 38, 32};
constexpr Rgb kInterior{62, 36, 22}, kGrain{54, 30, 18};
constexpr Rgb kGlint{222, 230, 236};
constexpr Rgb kSkyHigh{164, 200, 234}, kSkyLow{212, 226, 236}, kHill{140, 178, 120},
    kHillFar{170, 196, 160}, kCloud{232, 236, 240};
}  // namespace pal

// The wall behind everything: a plain frieze at the top (where the play
// screen's texts stand), a picture rail, striped paper, a dado rail and
// panelled wainscot.
struct WallScheme {
    Rgb frieze, paper, stripe;
};
constexpr WallScheme kCreamWall{{236, 226, 200}, {226, 212, 180}, {218, 202, 168}};
// The result screen's wall is blue so that the yellow disc stands out on it.
constexpr WallScheme kBlueWall{{196, 214, 232}, {150, 184, 222}, {140, 174, 214}};

constexpr int kRailY = 52, kDadoY = 396;

void DrawWall(Canvas& c, const WallScheme& wall) {
    c.Rect(0, 0, kScreenW, kRailY, wall.frieze);
    c.Rect(0, kRailY, kScreenW, kRailY + 6, pal::kWood);
    c.Rect(0, kRailY, kScreenW, kRailY + 2, pal::kWoodHigh);
    c.Rect(0, kRailY + 6, kScreenW, kDadoY, wall.paper);
    for (int x = 10; x < kScreenW; x += 28) c.Rect(x, kRailY + 6, x + 6, kDadoY, wall.stripe);
    c.Rect(0, kDadoY, kScreenW, kDadoY + 8, pal::kWood);
    c.Rect(0, kDadoY, kScreenW, kDadoY + 2, pal::kWoodHigh);
    c.Rect(0, kDadoY + 8, kScreenW, kScreenH, pal::kWoodLight);
    for (int x = 8; x < kScreenW; x += 104) {
        c.Frame(x, kDadoY + 20, x + 88, kScreenH + 8, 3, pal::kWood);
        c.Rect(x + 3, kDadoY + 20, x + 85, kDadoY + 22, pal::kWoodHigh);
    }
}

// A window onto a bright day: sky, hills, a cloud, and a wooden frame.
void DrawWindow(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Clip(x0, y0, x1, y1);
    c.VerticalGradient(x0, y0, x1, y1, pal::kSkyHigh, pal::kSkyLow, 6);
    const int w = x1 - x0, h = y1 - y0;
    const int horizon = y0 + h * 2 / 3;
    c.Disc(x0 + w * 0.25, horizon + w * 0.45, w * 0.6, pal::kHillFar);
    c.Disc(x0 + w * 0.9, horizon + w * 0.55, w * 0.6, pal::kHill);
    const double cloudX = x0 + w * 0.3, cloudY = y0 + h * 0.22;
    c.Disc(cloudX, cloudY, 13, pal::kCloud);
    c.Disc(cloudX + 18, cloudY - 6, 17, pal::kCloud);
    c.Disc(cloudX + 36, cloudY, 12, pal::kCloud);
    c.Rect(static_cast<int>(cloudX), static_cast<int>(cloudY), static_cast<int>(cloudX + 36),
           static_cast<int>(cloudY + 13), pal::kCloud);
    c.ResetClip();
    c.Frame(x0 - 10, y0 - 10, x1 + 10, y1 + 10, 10, pal::kWood);
    c.Rect((x0 + x1) / 2 - 4, y0, (x0 + x1) / 2 + 4, y1, pal::kWood);
    c.Rect(x0, (y0 + y1) / 2 - 4, x1, (y0 + y1) / 2 + 4, pal::kWood);
    c.Rect(x0 - 16, y1 + 4, x1 + 16, y1 + 14, pal::kWoodLight);  // the sill
    c.Rect(x0 - 16, y1 + 4, x1 + 16, y1 + 6, pal::kWoodHigh);
}

// An ivory card with a brass rim, behind a line or two of the game's text.
void DrawPlaque(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Rect(x0 + 4, y0 + 4, x1 + 4, y1 + 4, pal::kWoodDark);  // drop shadow
    c.Rect(x0, y0, x1, y1, pal::kBrassDark);
    c.Rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, pal::kBrassLight);
    c.Rect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, pal::kIvory);
}

// One tail of the result screen's banner, from under its card at `innerX`
// out to a V notch at `outerX`. Only the ribbon itself is painted, so the
// wall, stripes and all, shows through the notch.
void DrawBannerTail(Canvas& c, double innerX, double outerX) {
    constexpr double kTop = 118, kBottom = 154, kNotchDepth = 12;
    const double tipX = outerX + (innerX > outerX ? kNotchDepth : -kNotchDepth);
    const double tipY = (kTop + kBottom) / 2;
    c.Triangle(outerX, kTop, innerX, kTop, tipX, tipY, pal::kRedDark);
    c.Triangle(innerX, kTop, innerX, kBottom, tipX, tipY, pal::kRedDark);
    c.Triangle(innerX, kBottom, outerX, kBottom, tipX, tipY, pal::kRedDark);
}

// The pendulum: a brass rod hanging from (cx, top) and a shaded bob.
// Sizes are those of the play screen, times `s`.
constexpr double kRodLength = 40, kBobRadius = 30;
constexpr double kPendulumLength = kRodLength + 2 * kBobRadius - 3;  // rod top to bob bottom

void DrawPendulum(Canvas& c, double cx, double top, double s) {
    c.Line(cx, top, cx, top + kRodLength * s, 6 * s, pal::kBrassDark);
    c.Line(cx, top, cx, top + kRodLength * s, 2 * s, pal::kBrassLight);
    const double by = top + (kPendulumLength - kBobRadius) * s;
    c.Disc(cx, by, kBobRadius * s, pal::kBrassDark);
    c.ShadedDisc(cx, by, (kBobRadius - 2) * s, pal::kBrassHigh, pal::kBrassDark, 7);
    c.Ring(cx, by, (kBobRadius - 11) * s, (kBobRadius - 9) * s, pal::kBrassDark);
}

// The grandfather clock, drawn about its centre line `cx` from the tip of
// its finials at `top`, at `s` times the play screen's size, down to the
// bottom of the screen. With `seeThrough` the glass of its pendulum window
// is left white, so the play background and the sprite show through it;
// otherwise the window shows the dark case and the pendulum at rest.
struct Clock {
    double cx, top, s;
    int X(double dx) const { return static_cast<int>(std::lround(cx + dx * s)); }
    int Y(double dy) const { return static_cast<int>(std::lround(top + dy * s)); }
    void Box(Canvas& c, double dx0, double dy0, double dx1, double dy1, Rgb colour) const {
        c.Rect(X(dx0), Y(dy0), X(dx1), Y(dy1), colour);
    }
};

// Where the glass of the pendulum window lies, relative to the clock.
constexpr double kGlassHalfW = 84, kGlassTop = 316, kGlassBottom = 412;

void DrawClock(Canvas& c, const Clock& k, bool seeThrough) {
    const double s = k.s;
    // Finials on the cornice.
    for (double dx : {-120.0, 0.0, 120.0}) {
        k.Box(c, dx - 3, 12, dx + 3, 26, pal::kBrassDark);
        c.ShadedDisc(k.X(dx), k.Y(9), 8 * s, pal::kBrassHigh, pal::kBrassDark, 4);
    }
    k.Box(c, -138, 24, 138, 36, pal::kWoodDark);
    k.Box(c, -138, 24, 138, 27, pal::kWoodHigh);
    k.Box(c, -130, 36, 130, 44, pal::kWood);
    // Hood.
    k.Box(c, -126, 44, 126, 200, pal::kWoodDark);
    k.Box(c, -122, 48, 122, 196, pal::kWood);
    for (double dx : {-122.0, 110.0}) {
        k.Box(c, dx, 50, dx + 12, 196, pal::kWoodLight);
        k.Box(c, dx, 50, dx + 3, 196, pal::kWoodHigh);
        k.Box(c, dx - 1, 50, dx + 13, 57, pal::kBrass);
        k.Box(c, dx - 1, 189, dx + 13, 196, pal::kBrass);
    }
    // Face: brass bezel, ivory dial, hour marks, hands at ten past ten.
    const double fx = k.X(0), fy = k.Y(122);
    c.Disc(fx, fy, 78 * s, pal::kBrassDark);
    c.ShadedDisc(fx, fy, 76 * s, pal::kBrassHigh, pal::kBrass, 4);
    c.Disc(fx, fy, 66 * s, pal::kIvory);
    constexpr double kPi = std::numbers::pi;
    for (int hour = 0; hour < 12; ++hour) {
        const double a = hour * kPi / 6;
        const double inner = (hour % 3 == 0 ? 48 : 54) * s, outer = 61 * s;
        c.Line(fx + inner * std::sin(a), fy - inner * std::cos(a), fx + outer * std::sin(a),
               fy - outer * std::cos(a), (hour % 3 == 0 ? 5 : 3) * s, pal::kInk);
    }
    const double hourAngle = (10 + 10 / 60.0) * kPi / 6, minuteAngle = 10 * kPi / 30;
    c.Line(fx, fy, fx + 34 * s * std::sin(hourAngle), fy - 34 * s * std::cos(hourAngle), 6 * s,
           pal::kInk);
    c.Line(fx, fy, fx + 52 * s * std::sin(minuteAngle), fy - 52 * s * std::cos(minuteAngle), 4 * s,
           pal::kInk);
    c.Disc(fx, fy, 5 * s, pal::kBrass);
    // Waist moulding, trunk and the raised panel above the window.
    k.Box(c, -134, 200, 134, 212, pal::kWoodDark);
    k.Box(c, -134, 200, 134, 203, pal::kWoodHigh);
    k.Box(c, -106, 212, 106, 480 / s + 1, pal::kWoodDark);
    k.Box(c, -103, 212, 103, 480 / s + 1, pal::kWood);
    k.Box(c, -84, 228, 84, 300, pal::kWoodDark);
    k.Box(c, -80, 232, 80, 296, pal::kWoodLight);
    k.Box(c, -80, 232, 80, 235, pal::kWoodHigh);
    k.Box(c, -70, 244, 70, 284, pal::kWood);
    c.Disc(k.X(0), k.Y(258), 4 * s, pal::kBrassDark);  // keyhole
    k.Box(c, -1.5, 258, 1.5, 270, pal::kBrassDark);
    // Pendulum window: brass rim round the glass.
    k.Box(c, -kGlassHalfW - 4, kGlassTop - 4, kGlassHalfW + 4, kGlassBottom + 4, pal::kBrassDark);
    k.Box(c, -kGlassHalfW - 2, kGlassTop - 2, kGlassHalfW + 2, kGlassBottom + 2, pal::kBrassLight);
    if (seeThrough) {
        k.Box(c, -kGlassHalfW, kGlassTop, kGlassHalfW, kGlassBottom, kWhite);
    } else {
        k.Box(c, -kGlassHalfW, kGlassTop, kGlassHalfW, kGlassBottom, pal::kInterior);
        DrawPendulum(c, k.cx, k.Y(kGlassTop) - 2, s);
    }
    // A glint on the glass, up in its right-hand corner.
    c.Line(k.X(52), k.Y(kGlassTop + 4), k.X(78), k.Y(kGlassTop + 34), 4 * s, pal::kGlint);
    c.Line(k.X(66), k.Y(kGlassTop + 4), k.X(80), k.Y(kGlassTop + 20), 2 * s, pal::kGlint);
}

// On the play screen the sprite's top-left corner runs from x 160 to 220 at
// y 370. The clock is centred on the middle of that run with its glass just
// below the sprite's top, so the rod comes out from under the rim; the glass
// is wide enough that the bob never touches its sides, yet narrow enough
// that the 60-pixel run is a third of it and reads as a real swing.
constexpr int kSpriteTop = 370, kSpriteLeftMin = 160, kSpriteLeftMax = 220;
constexpr int kSpriteW = 80, kSpriteH = 100;
constexpr Clock kPlayClock{(kSpriteLeftMin + kSpriteLeftMax + kSpriteW) / 2.0,
                           kSpriteTop + 2 - kGlassTop, 1.0};
static_assert(kSpriteLeftMin + kSpriteW / 2.0 - kBobRadius > kPlayClock.cx - kGlassHalfW + 10);
static_assert(kSpriteTop + kPendulumLength <= kPlayClock.top + kGlassBottom);
static_assert(kPendulumLength <= kSpriteH);

// A room-side drop shadow, so the clock reads as standing in front of the wall.
void DrawClockShadow(Canvas& c, const Clock& k, Rgb shadow) {
    k.Box(c, 126, 44, 140, 200, shadow);
    k.Box(c, 106, 212, 120, 480, shadow);
}

}  // namespace

Canvas MakePlayBackground() {
    Canvas c(kScreenW, kScreenH, kWhite);
    DrawWall(c, kCreamWall);
    DrawWindow(c, 440, 100, 590, 300);
    DrawClockShadow(c, kPlayClock, Mix(kCreamWall.paper, pal::kWoodDark, 1, 4));
    // The inside of the case: dark wood with a vertical grain, behind the bob.
    const Clock& k = kPlayClock;
    k.Box(c, -106, 212, 106, 481, pal::kInterior);
    for (int i = 0; i < 14; ++i) {
        const double dx = -100 + i * 15 + (i * 7) % 5;
        k.Box(c, dx, 212, dx + 2, 481, pal::kGrain);
    }
    // A beat scale along the bottom of the glass, so the swing reads against it.
    for (int i = -4; i <= 4; ++i) {
        const double dx = i * 16;
        k.Box(c, dx - 1, kGlassBottom - (i == 0 ? 14 : 8), dx + 1, kGlassBottom, pal::kBrassDark);
    }
    return c;
}

Canvas MakePlayOverlay() {
    Canvas c(kScreenW, kScreenH, kWhite);
    DrawClock(c, kPlayClock, true);
    return c;
}

Canvas MakePendulumSprite() {
    Canvas c(kSpriteW, kSpriteH, kWhite);
    DrawPendulum(c, kSpriteW / 2.0, 0, 1.0);
    return c;
}

Canvas MakeTitleBackground() {
    Canvas c(kScreenW, kScreenH, kWhite);
    DrawWall(c, kCreamWall);
    // The logo across the top.
    const int cell = 12;
    BlockText(c, (kScreenW - BlockTextWidth(cell, "SWING")) / 2, 70, cell, "SWING", pal::kBrass,
              pal::kBrassHigh, pal::kWoodDark);
    // A pendulum caught mid-swing on the left, fading copies trailing it.
    const double px = 100, py = 168, length = 150;
    constexpr double kDeg = std::numbers::pi / 180;
    c.DottedArc(px, py, length + 34, -42, 42, 10, 2, Mix(kCreamWall.paper, pal::kWood, 1, 2));
    c.Rect(static_cast<int>(px) - 14, static_cast<int>(py) - 14, static_cast<int>(px) + 14,
           static_cast<int>(py) + 14, pal::kWood);
    c.Frame(static_cast<int>(px) - 14, static_cast<int>(py) - 14, static_cast<int>(px) + 14,
            static_cast<int>(py) + 14, 2, pal::kWoodDark);
    for (int i = 0; i <= 4; ++i) {
        const double a = (-30 + 15 * i) * kDeg;
        const double bx = px + length * std::sin(a), by = py + length * std::cos(a);
        if (i < 4) {
            const int fade = 4 - i;  // the oldest copy is the faintest
            c.Line(px, py, bx, by, 3, Mix(pal::kBrassDark, kCreamWall.paper, fade, 5));
            c.Disc(bx, by, 24, Mix(pal::kBrass, kCreamWall.paper, fade, 5));
            continue;
        }
        c.Line(px, py, bx, by, 6, pal::kBrassDark);
        c.Line(px, py, bx, by, 2, pal::kBrassLight);
        c.Disc(bx, by, 26, pal::kBrassDark);
        c.ShadedDisc(bx, by, 24, pal::kBrassHigh, pal::kBrassDark, 7);
    }
    c.Disc(px, py, 7, pal::kBrassDark);
    c.ShadedDisc(px, py, 5, pal::kBrassHigh, pal::kBrass, 3);
    // The clock on the right, where the play happens.
    DrawClock(c, Clock{568, 236, 0.52}, false);
    // Cards for the best score (or the no-save notice) and the prompt.
    // The kit's bold glyphs are 17 pixels apart: the notice is 13 of them.
    DrawPlaque(c, 234, 194, 494, 238);
    DrawPlaque(c, 204, 346, 424, 386);
    // Between them, how to play: a mouse swung left and right.
    const int mx = 310, my = 294;
    for (int dir : {-1, 1}) {
        c.Line(mx + dir * 30, my, mx + dir * 46, my, 14, pal::kRedDark);
        c.Triangle(mx + dir * 40, my - 18, mx + dir * 40, my + 18, mx + dir * 72, my,
                   pal::kRedDark);
        c.Line(mx + dir * 32, my, mx + dir * 46, my, 8, pal::kRed);
        c.Triangle(mx + dir * 43, my - 13, mx + dir * 43, my + 13, mx + dir * 66, my, pal::kRed);
    }
    c.Line(mx, my - 28, mx + 6, my - 44, 3, pal::kInk);  // the cable
    c.Line(mx + 6, my - 44, mx + 24, my - 50, 3, pal::kInk);
    c.Line(mx, my - 10, mx, my + 10, 40, pal::kInk);  // the body, outlined
    c.Line(mx, my - 10, mx, my + 10, 34, pal::kIvory);
    // The left button, pressed.
    c.Clip(mx - 17, my - 27, mx - 1, my - 4);
    c.Line(mx, my - 10, mx, my + 10, 34, pal::kRed);
    c.ResetClip();
    c.Rect(mx - 1, my - 28, mx + 1, my - 4, pal::kInk);
    c.Rect(mx - 17, my - 5, mx + 17, my - 3, pal::kInk);
    return c;
}

Canvas MakeResultBackground() {
    Canvas c(kScreenW, kScreenH, kWhite);
    DrawWall(c, kBlueWall);
    DrawWindow(c, 500, 100, 610, 280);
    DrawClock(c, Clock{84, 226, 0.56}, false);
    // Bunting along the picture rail: the play is over, and that is a party.
    const Rgb flags[] = {pal::kRed, pal::kBrass, pal::kIvory};
    for (int i = 0, x = 6; x < kScreenW; ++i, x += 36) {
        c.Triangle(x, kRailY + 6, x + 28, kRailY + 6, x + 14, kRailY + 30, flags[i % 3]);
        c.Line(x, kRailY + 6, x + 28, kRailY + 6, 2, pal::kWoodDark);
    }
    // A banner for "finished" and a card for the total and the renewal note.
    DrawBannerTail(c, 236, 210);
    DrawBannerTail(c, 356, 384);
    DrawPlaque(c, 230, 114, 360, 156);
    DrawPlaque(c, 232, 196, 424, 256);
    return c;
}

}  // namespace assets
