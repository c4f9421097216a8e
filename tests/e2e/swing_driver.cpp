/*
 * Starts the program as a child process on a test X display and reads its picture back through
 * screen grabs, with a Geometry mapping the game's 640x480 coordinates onto screen pixels. Every
 * wait is a poll: WaitUntil re-checks a condition such as Current or SpriteX every 2 ms until a
 * deadline. Game remembers the last sprite position it saw, so SwingTo can skip waiting on moves
 * that leave the picture unchanged. Click clears that memory. PointsFor and Clamp restate the
 * swing scoring, so tests can check a shown score against SwingScript.
 */
#include "swing_driver.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace e2e {

std::string ToString(const ScreenSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Example: 1280x1024 gives scale 2, offsetX 0 and offsetY (1024-960)/2 = 32; 800x600 gives scale 1
// with offsets 80 and 60. A screen smaller than 640x480 still gets scale 1, which leaves negative
// offsets.
Geometry Geometry::ForScreen(int width, int height) {
    Geometry g;
    g.scale = std::max(1, std::min(width / 640, height / 480));
    g.offsetX = (width - 640 * g.scale) / 2;
    g.offsetY = (height - 480 * g.scale) / 2;
    return g;
}

bool Near(const Rgb& a, const Rgb& b) {
    auto close = [](int p, int q) { return std::abs(p - q) <= 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

std::string ToString(GameScreen screen) {
    switch (screen) {
        case GameScreen::kTitle:
            return "title";
        case GameScreen::kPlay:
            return "play";
        case GameScreen::kResult:
            return "result";
        case GameScreen::kOther:
            return "other";
    }
    return "?";
}

// The condition is checked before the deadline, so one that comes true late still returns true;
// the 2 ms sleep keeps the poll from spinning.
bool WaitUntil(Clock::duration timeout, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Limits x to 160..220; e.g. 0 becomes 160 and 639 becomes 220.
int Clamp(int x) {
    if (x >= 220) x = 220;
    if (x <= 160) x = 160;
    return x;
}

// A point needs the clamped position to be at least 15 from the last position that scored, and
// only a scoring move moves that reference. Trace: 184 is 14 right of 170, so no point; 185 scores
// and becomes the reference; 171 is 14 back, so none; 170 scores.
int PointsFor(const std::vector<int>& seenX) {
    int points = 0, last = 170;
    for (int x : seenX) {
        const int c = Clamp(x);
        if (c >= last + 15 || c <= last - 15) {
            ++points;
            last = c;
        }
    }
    return points;
}

std::vector<int> SwingScript() {
    std::vector<int> xs = {
        184, 185, 171, 170,  // 14 right: nothing; 15: a point; 14 back: nothing; 15: a point
        100, 300, 400,       // 160 is only 10 left of 170; 220 is 50 right; still 220
        206, 205,            // 14 then 15 left of 220
        0,   639,            // the screen's edges count as 160 and 220
        160, 174, 220, 221, 160, 159,  // the ends themselves, and just past them
    };
    // Each move between 220 and 160 is 60 apart, so all 16 of these moves score.
    for (int i = 0; i < 8; ++i) xs.insert(xs.end(), {220, 160});  // full swings
    for (int x = 161; x <= 220; ++x) xs.push_back(x);             // counts at 175, 190, 205, 220
    return xs;
}

std::filesystem::path ProgramPath() {
    // SWING_PROGRAM in the environment wins over the path built in at compile time.
    if (const char* path = std::getenv("SWING_PROGRAM")) return path;
    return SWING_PROGRAM;
}

std::string MappedFileWith(pid_t pid, std::initializer_list<const char*> fragments) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* fragment : fragments) {
            // In a /proc maps line the path is the last space-separated field, so the text after
            // the final space is returned.
            if (line.find(fragment) != std::string::npos) return line.substr(line.rfind(' ') + 1);
        }
    }
    return "";
}

Game::Game(XDisplay& x, const GameDir& dir, const GameOptions& options)
    : x_(x), geometry_(Geometry::ForScreen(x.width(), x.height())) {
    // Away from where the game puts the cursor, so that seeing it there
    // later tells that this copy got that far.
    x_.MovePointer(x.width() - 1, x.height() - 1);
    // Launcher words come first and the program path last, so the launcher gets the program as its
    // final argument.
    std::vector<std::string> argv = options.launcher;
    argv.push_back(ProgramPath().string());
    std::vector<std::string> settings = {
        "DISPLAY=" + x.displayName(), "XDG_RUNTIME_DIR=" + dir.runtimeDir().string(),
        "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "KIT_RENDERER=" + options.renderer};
    // An override matches a default by the text before '='. E.g. a bare "XDG_RUNTIME_DIR" drops
    // the private runtime folder setting and is passed on bare, while "HOME=/nonexistent" matches
    // no default and is simply added.
    const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (const std::string& entry : options.env) {
        std::erase_if(settings, [&](const std::string& s) { return name(s) == name(entry); });
        settings.push_back(entry);
    }
    process_ = std::make_unique<ChildProcess>(Launch{
        .argv = argv,
        .workingDir = dir.path(),
        .env = settings,
    });
}

View Game::Grab(int x, int y, int width, int height) {
    const Geometry& g = geometry_;
    return View(x_.Grab(g.offsetX + g.scale * x, g.offsetY + g.scale * y, g.scale * width,
                        g.scale * height),
                g);
}

std::optional<WindowInfo> Game::Window() {
    std::vector<WindowInfo> showing;
    for (const auto& w : x_.WindowsTitled("s")) {
        if (w.viewable) showing.push_back(w);
    }
    // No showing window and several showing windows both give nothing, so a caller never gets one
    // picked at random.
    if (showing.size() != 1) return std::nullopt;
    return showing.front();
}

bool Game::WaitForFrames(Clock::duration timeout) {
    bool placed = false;
    WaitUntil(timeout, [&] {
        // A dead process ends the wait early, with placed still false.
        if (!process_->running()) return true;  // it will never get there
        const auto [x, y] = x_.PointerPosition();
        const Geometry& g = geometry_;
        // The pointer must be at picture x 170 and picture row 0; the y >= 0 test is needed
        // because integer division would also put small negative offsets in row 0.
        placed = (x - g.offsetX) / g.scale == 170 && y - g.offsetY >= 0 &&
                 (y - g.offsetY) / g.scale == 0;
        return placed;
    });
    // A few frames more: SDL drops a click that it handles within 10 ms of
    // the window's focus event, and the first frame is where that is handled.
    if (placed) std::this_thread::sleep_for(80ms);
    return placed;
}

bool Game::WaitForTitle() {
    return WaitForFrames(10s) && WaitForScreen(GameScreen::kTitle, 2s);
}

GameScreen Game::Current() {
    // A corner of every screen that no text, sprite or small disc reaches.
    const Rgb c = Grab(600, 100, 1, 1).At(600, 100);
    if (Near(c, colour::kTitle)) return GameScreen::kTitle;
    if (Near(c, colour::kPlay)) return GameScreen::kPlay;
    if (Near(c, colour::kResult)) return GameScreen::kResult;
    return GameScreen::kOther;
}

bool Game::WaitForScreen(GameScreen screen, Clock::duration timeout) {
    return WaitUntil(timeout, [&] { return Current() == screen; });
}

std::optional<int> Game::SpriteX() {
    // Scans one row through the sprite from left to right and takes the first sprite-coloured
    // pixel as its left edge.
    constexpr int kFrom = 150, kTo = 250, kRow = kSpriteY + 10;
    const View row = Grab(kFrom, kRow, kTo - kFrom, 1);
    for (int x = kFrom; x < kTo; ++x) {
        if (!Near(row.At(x, kRow), colour::kSprite)) continue;
        // The sprite's white half must let the background through.
        if (x + kSpriteOpaqueWidth >= kTo) return std::nullopt;
        for (int i = 1; i < kSpriteOpaqueWidth; ++i) {
            if (!Near(row.At(x + i, kRow), colour::kSprite)) return std::nullopt;
        }
        // The pixel just past the opaque run must show the play background, which tells the sprite
        // apart from a wider block of the same colour.
        if (!Near(row.At(x + kSpriteOpaqueWidth, kRow), colour::kPlay)) return std::nullopt;
        return x;
    }
    return std::nullopt;
}

std::optional<int> Game::DiscRadius() {
    constexpr int kCx = 320, kCy = 340;
    const View row = Grab(0, kCy, kCx + 1, 1);
    int radius = 0;
    while (radius < kCx && Near(row.At(kCx - radius - 1, kCy), colour::kDisc)) ++radius;
    if (radius == 0 && !Near(row.At(kCx, kCy), colour::kDisc)) return std::nullopt;
    return radius;
}

void Game::PointAt(int x) {
    // Row 240 is the middle of the picture; only x matters for a swing.
    x_.MovePointer(geometry_.ScreenX(x), geometry_.ScreenY(240));
}

bool Game::SwingTo(int x) {
    PointAt(x);
    const int expected = Clamp(x);
    // A move to the clamped position already shown gives no frame change to wait for, so it only
    // sleeps.
    if (expected == lastSpriteX_) {
        std::this_thread::sleep_for(60ms);
        return true;
    }
    if (!WaitUntil(1s, [&] { return SpriteX() == expected; })) return false;
    lastSpriteX_ = expected;
    return true;
}

bool Game::SwingThrough(const std::vector<int>& xs) {
    for (int x : xs) {
        if (!SwingTo(x)) return false;
    }
    return true;
}

bool Game::Click(const std::function<bool()>& until) {
    x_.Button(1, true);
    // The button stays down for as long as until takes, and for the full second when it never
    // holds.
    const bool seen = WaitUntil(1s, until);
    x_.Button(1, false);
    std::this_thread::sleep_for(60ms);
    lastSpriteX_ = -1;  // a new play starts from scratch
    return seen;
}

std::optional<int> Game::PressEscapeToQuit() {
    x_.Key("Escape", true);
    // Escape stays held through the whole wait, so the program sees it as held down on every frame
    // until it exits.
    auto status = process_->WaitForExit(5s);
    x_.Key("Escape", false);
    return status;
}

}  // namespace e2e
