// What the kit costs the game, each case next to the same work done with
// plain SDL2 calls, written the way a careful SDL programmer would: the
// least that any kit on SDL could cost.
//
// Both sides draw 640x480 RGB565 frames in memory and show them over the
// whole first display, centred at the largest whole-number scale, with
// black bars around. The plain side draws with SDL's blits on pictures
// converted to the screen's format once, colour keys run-length encoded and
// texts rendered to surfaces ahead of time. It shows a frame as SDL's own
// documentation has it, through the renderer the kit uses in the same place:
// a streaming texture in the window's pixel format, locked and filled with
// SDL_ConvertPixels, copied to the picture's rectangle after the bars are
// filled, and presented; with vsync where the kit has it (an accelerated
// renderer), without where the kit draws in software. Names pair up:
// "<case>/kit" against "<case>/sdl".
//
// Works in the build folder, next to the game's generated pictures and
// sounds, and runs headless unless SDL_VIDEODRIVER names a driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game_texts.h"
#include "kit.h"
#include "kit_testing.h"

extern char** environ;

namespace {

namespace texts = bench_texts;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSpriteY = 370;
constexpr int kDiscX = 320;
constexpr int kDiscY = 340;
constexpr int kTextCell = 16;
constexpr const char* kStartUpChild = "--start-up-child=";

// A case that cannot run marks the whole run failed, so that a benchmark that
// rots shows up in the test run that exercises it.
bool anyFailed = false;
void Fail(benchmark::State& state, const char* why) {
    anyFailed = true;
    state.SkipWithError(why);
}

// The kit lets one copy run per window class, so each benchmark process has
// a class of its own: it may run while the game is open, and next to other
// benchmark runs on the same machine.
const char* WindowTitle() {
    static const std::string title = "swing-bench-" + std::to_string(getpid());
    return title.c_str();
}

// The sprite follows the mouse between x 160 and 220 during a play.
int SpriteX(std::int64_t frame) {
    return 160 + static_cast<int>(frame % 61);
}

// ---------------------------------------------------------------- the kit

// The kit started as the game starts it, with the pictures a frame needs.
class StartedKit {
  public:
    StartedKit() {
        SetWindowTitle(WindowTitle());
        EnableLogFile(0);
        if (InitLibrary() != 0) return;
        started_ = true;
        SetTransparentColor(255, 255, 255);
        SetDrawTarget(BACK_SCREEN);
        play = LoadImageFile(texts::kPlayPicture, 0);
        sprite = LoadImageFile(texts::kSpritePicture, 0);
        overlay = LoadImageFile(texts::kOverlayPicture, 0);
        result = LoadImageFile(texts::kResultPicture, 0);
        black = PackColor(0, 0, 0);
        yellow = PackColor(255, 255, 0);
    }
    ~StartedKit() {
        if (started_) EndLibrary();
    }
    StartedKit(const StartedKit&) = delete;
    StartedKit& operator=(const StartedKit&) = delete;

    // Why this kit cannot serve, or nullptr.
    const char* Problem() const {
        if (!started_) return "the kit does not start";
        if (std::min({play, sprite, overlay, result}) < 0) return "the game's pictures are missing";
        return nullptr;
    }

    int play = -1;
    int sprite = -1;
    int overlay = -1;
    int result = -1;
    ColorValue black = 0;
    ColorValue yellow = 0;

  private:
    bool started_ = false;
};

void KitPlayFrame(const StartedKit& kit, std::int64_t frame) {
    ClearDrawTarget();
    DrawImage(0, 0, kit.play, 0);
    DrawImage(SpriteX(frame), kSpriteY, kit.sprite, 1);
    DrawImage(0, 0, kit.overlay, 1);
    DrawFormattedText(0, 0, kit.black, texts::kPoints, static_cast<int>(frame % 600));
    DrawFormattedText(0, 20, kit.black, texts::kTimeLeft, static_cast<int>(10 - frame % 10));
}

void KitResultFrame(const StartedKit& kit, int points) {
    ClearDrawTarget();
    DrawImage(0, 0, kit.result, 0);
    DrawDisc(kDiscX, kDiscY, points, kit.yellow, 1);
    DrawTextAt(320, 335, texts::kThisIsWhatYouGot, kit.black, 0);
    DrawTextAt(250, 128, texts::kFinished, kit.black, 0);
    DrawFormattedText(250, 208, kit.black, texts::kTotalScore, points);
    DrawTextAt(250, 228, texts::kHighScoreRenewed, kit.black, 0);
}

// ------------------------------------------------------------- plain SDL

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string Utf8(const char* shiftJis) {
    char* converted = SDL_iconv_string("UTF-8", "CP932", shiftJis, std::strlen(shiftJis) + 1);
    std::string text = converted != nullptr ? converted : "";
    SDL_free(converted);
    return text;
}

// "素材\EDGE2.bmp" as a path this system opens.
std::string NativePath(const char* shiftJisPath) {
    std::string path = Utf8(shiftJisPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The game's face as a plain program finds it: fontconfig's best match.
TTF_Font* OpenGameFont() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS Gothic:lang=ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    TTF_Font* font = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        font = TTF_OpenFontIndex(reinterpret_cast<const char*>(file), kTextCell, index);
    }
    FcPatternDestroy(match);
    if (font != nullptr) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_MONO);
    }
    return font;
}

// Where the kit shows its frames here: with an accelerated renderer, or in
// software. The plain side follows it, so that both use the same renderer.
enum class Renderer { kAccelerated, kSoftware };

Renderer KitsRenderer() {
    static const Renderer chosen = [] {
        StartedKit kit;
        return kit_testing::ShowsWithoutGpu() ? Renderer::kSoftware : Renderer::kAccelerated;
    }();
    return chosen;
}

// The picture at the largest whole-number scale that fits, centred, and the
// black bars around it: the kit's layout.
struct Layout {
    SDL_Rect picture{0, 0, kWidth, kHeight};
    std::array<SDL_Rect, 4> bars{};
};

Layout LayOut(int outputW, int outputH) {
    const int scale = std::max(1, std::min(outputW / kWidth, outputH / kHeight));
    Layout layout;
    SDL_Rect& p = layout.picture;
    p = {(outputW - kWidth * scale) / 2, (outputH - kHeight * scale) / 2, kWidth * scale,
         kHeight * scale};
    layout.bars = {{
        {0, 0, p.x, outputH},                          // left
        {p.x + p.w, 0, outputW - p.x - p.w, outputH},  // right
        {p.x, 0, p.w, p.y},                            // top
        {p.x, p.y + p.h, p.w, outputH - p.y - p.h},    // bottom
    }};
    return layout;
}

// A window over the first display as the kit makes it, the renderer the kit
// uses here, a texture in the window's format, a 640x480 RGB565 surface to
// draw in, and the pictures and font that drawing needs.
class StartedSdl {
  public:
    explicit StartedSdl(Renderer kind, Uint32 subsystems = SDL_INIT_VIDEO) {
        if (SDL_Init(subsystems) != 0) return;
        initialised_ = true;
        SDL_Rect bounds{0, 0, kWidth, kHeight};
        SDL_GetDisplayBounds(0, &bounds);
        window_ = SDL_CreateWindow(WindowTitle(), bounds.x, bounds.y, bounds.w, bounds.h,
                                   SDL_WINDOW_BORDERLESS);
        if (window_ == nullptr) return;
        if (kind == Renderer::kSoftware) {
            // Onto the window's own pixels, not through an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        } else {
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (renderer_ == nullptr) return;
        windowFormat_ = SDL_GetWindowPixelFormat(window_);
        texture_ = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                     kHeight);
        int outputW = 0;
        int outputH = 0;
        SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
        layout_ = LayOut(outputW, outputH);
        screen.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565));
        if (texture_ == nullptr || !screen) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        if (TTF_Init() == 0) font_ = OpenGameFont();
        yellow = SDL_MapRGB(screen->format, 255, 255, 0);
    }
    ~StartedSdl() {
        for (Surface* surface : {&play, &sprite, &overlay, &result, &title, &screen})
            surface->reset();
        if (font_ != nullptr) TTF_CloseFont(font_);
        if (TTF_WasInit() != 0) TTF_Quit();
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }
    StartedSdl(const StartedSdl&) = delete;
    StartedSdl& operator=(const StartedSdl&) = delete;

    void LoadPlayPictures() {
        play = LoadPicture(texts::kPlayPicture, false);
        sprite = LoadPicture(texts::kSpritePicture, true);
        overlay = LoadPicture(texts::kOverlayPicture, true);
        result = LoadPicture(texts::kResultPicture, false);
    }

    const char* Problem() const {
        if (!screen) return "SDL gives no window, renderer or texture";
        if (font_ == nullptr) return "no font for the texts";
        if (!play || !sprite || !overlay || !result) return "the game's pictures are missing";
        return nullptr;
    }

    // The picture in the screen's format; white is see-through in keyed ones.
    Surface LoadPicture(const char* shiftJisPath, bool keyed) const {
        if (!screen) return nullptr;
        Surface loaded(SDL_LoadBMP(NativePath(shiftJisPath).c_str()));
        if (!loaded) return nullptr;
        Surface picture(SDL_ConvertSurface(loaded.get(), screen->format, 0));
        if (picture && keyed) {
            SDL_SetColorKey(picture.get(), SDL_TRUE, SDL_MapRGB(picture->format, 255, 255, 255));
            SDL_SetSurfaceRLE(picture.get(), 1);
        }
        return picture;
    }

    // The text (Shift-JIS, formatted with `value`) rendered once, black on
    // a keyed background, in the screen's format.
    Surface RenderText(const char* shiftJisFormat, int value) const {
        char shiftJis[256];
        std::snprintf(shiftJis, sizeof shiftJis, shiftJisFormat, value);
        Surface rendered(TTF_RenderUTF8_Solid(font_, Utf8(shiftJis).c_str(), {0, 0, 0, 255}));
        if (!rendered) return nullptr;
        Surface text(SDL_ConvertSurface(rendered.get(), screen->format, 0));
        if (text) SDL_SetSurfaceRLE(text.get(), 1);
        return text;
    }

    void Blit(const Surface& picture, int x, int y) {
        SDL_Rect at{x, y, 0, 0};
        SDL_BlitSurface(picture.get(), nullptr, screen.get(), &at);
    }

    // What the kit does to show a frame: take the system's events, convert
    // the frame into the texture, fill the bars, copy it between them and
    // present. Bars and picture cover the window once, with no clear that
    // would write the picture's pixels twice.
    void Show() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGB565, screen->pixels,
                              screen->pitch, windowFormat_, pixels, pitch);
            SDL_UnlockTexture(texture_);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        for (const SDL_Rect& bar : layout_.bars) {
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, &layout_.picture);
        SDL_RenderPresent(renderer_);
    }

    Surface screen;
    Surface play;
    Surface sprite;
    Surface overlay;
    Surface result;
    Surface title;
    Uint32 yellow = 0;

  private:
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Uint32 windowFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    Layout layout_;
    TTF_Font* font_ = nullptr;
};

// The plain way to fill a disc: one rectangle per row, its half-width from
// the circle's equation.
void FillDisc(SDL_Surface* target, int cx, int cy, int radius, Uint32 color) {
    const int top = std::max(cy - radius, 0);
    const int bottom = std::min(cy + radius, kHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        const double dy = y - cy;
        const int half =
            static_cast<int>(std::sqrt(static_cast<double>(radius) * radius - dy * dy));
        SDL_Rect row{cx - half, y, 2 * half + 1, 1};
        SDL_FillRect(target, &row, color);
    }
}

// ------------------------------------------------------------ the frames

// How much of showing a frame a case takes in.
enum class Showing {
    kNone,     // drawing only
    kShow,     // and the upload and present, without the kit's 1 ms sleep
    kPresent,  // and the whole present, the kit's 1 ms sleep included
};

void KitPlay(benchmark::State& state, Showing showing) {
    StartedKit kit;
    if (const char* problem = kit.Problem()) return Fail(state, problem);
    // Drawn straight to the front screen, a frame reaches the window at the
    // next message pump: the present's work without its swap and sleep.
    SetDrawTarget(showing == Showing::kShow ? FRONT_SCREEN : BACK_SCREEN);
    std::int64_t frame = 0;
    KitPlayFrame(kit, frame);  // rasterises the glyphs
    for (auto _ : state) {
        KitPlayFrame(kit, ++frame);
        if (showing == Showing::kShow) ProcessMessage();
        if (showing == Showing::kPresent) PresentBackScreen();
    }
}

void SdlPlay(benchmark::State& state, Showing showing) {
    StartedSdl sdl(KitsRenderer());
    sdl.LoadPlayPictures();
    if (const char* problem = sdl.Problem()) return Fail(state, problem);
    const Surface points = sdl.RenderText(texts::kPoints, 45);
    const Surface timeLeft = sdl.RenderText(texts::kTimeLeft, 7);
    std::int64_t frame = 0;
    for (auto _ : state) {
        SDL_FillRect(sdl.screen.get(), nullptr, 0);
        sdl.Blit(sdl.play, 0, 0);
        sdl.Blit(sdl.sprite, SpriteX(++frame), kSpriteY);
        sdl.Blit(sdl.overlay, 0, 0);
        sdl.Blit(points, 0, 0);
        sdl.Blit(timeLeft, 0, 20);
        if (showing != Showing::kNone) sdl.Show();
        if (showing == Showing::kPresent) SDL_Delay(1);
    }
}

void KitResult(benchmark::State& state, int points) {
    StartedKit kit;
    if (const char* problem = kit.Problem()) return Fail(state, problem);
    KitResultFrame(kit, points);
    for (auto _ : state) KitResultFrame(kit, points);
}

void SdlResult(benchmark::State& state, int points) {
    StartedSdl sdl(KitsRenderer());
    sdl.LoadPlayPictures();
    if (const char* problem = sdl.Problem()) return Fail(state, problem);
    const Surface thisMuch = sdl.RenderText(texts::kThisIsWhatYouGot, 0);
    const Surface finished = sdl.RenderText(texts::kFinished, 0);
    const Surface total = sdl.RenderText(texts::kTotalScore, points);
    const Surface renewed = sdl.RenderText(texts::kHighScoreRenewed, 0);
    for (auto _ : state) {
        SDL_FillRect(sdl.screen.get(), nullptr, 0);
        sdl.Blit(sdl.result, 0, 0);
        FillDisc(sdl.screen.get(), kDiscX, kDiscY, points, sdl.yellow);
        sdl.Blit(thisMuch, 320, 335);
        sdl.Blit(finished, 250, 128);
        sdl.Blit(total, 250, 208);
        sdl.Blit(renewed, 250, 228);
    }
}

void KitDisc(benchmark::State& state, int radius) {
    StartedKit kit;
    if (const char* problem = kit.Problem()) return Fail(state, problem);
    for (auto _ : state) DrawDisc(kDiscX, kDiscY, radius, kit.yellow, 1);
}

void SdlDisc(benchmark::State& state, int radius) {
    StartedSdl sdl(KitsRenderer());
    if (!sdl.screen) return Fail(state, "SDL gives no screen");
    for (auto _ : state) FillDisc(sdl.screen.get(), kDiscX, kDiscY, radius, sdl.yellow);
}

// ------------------------------------------------------------- the texts

// The texts the game formats each frame, where it draws them, and a value.
struct FormattedText {
    const char* const* format;
    int x;
    int y;
    int value;
};
constexpr std::array<FormattedText, 4> kFormattedTexts{{
    {&texts::kPoints, 0, 0, 45},
    {&texts::kTimeLeft, 0, 20, 7},
    {&texts::kHighScore, 250, 208, 123},
    {&texts::kTotalScore, 250, 208, 123},
}};
constexpr int kTextDraws = 100;

void CountDraws(benchmark::State& state) {
    state.counters["per_draw"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTextDraws,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void KitTexts(benchmark::State& state) {
    StartedKit kit;
    if (const char* problem = kit.Problem()) return Fail(state, problem);
    for (const FormattedText& text : kFormattedTexts)
        DrawFormattedText(text.x, text.y, kit.black, *text.format, text.value);
    for (auto _ : state) {
        for (int i = 0; i < kTextDraws; ++i) {
            const FormattedText& text = kFormattedTexts[i % kFormattedTexts.size()];
            DrawFormattedText(text.x, text.y, kit.black, *text.format, text.value);
        }
    }
    CountDraws(state);
}

void SdlTexts(benchmark::State& state) {
    StartedSdl sdl(KitsRenderer());
    sdl.LoadPlayPictures();
    if (const char* problem = sdl.Problem()) return Fail(state, problem);
    std::array<Surface, kFormattedTexts.size()> rendered;
    for (std::size_t i = 0; i < rendered.size(); ++i)
        rendered[i] = sdl.RenderText(*kFormattedTexts[i].format, kFormattedTexts[i].value);
    for (auto _ : state) {
        for (int i = 0; i < kTextDraws; ++i) {
            const std::size_t which = i % kFormattedTexts.size();
            sdl.Blit(rendered[which], kFormattedTexts[which].x, kFormattedTexts[which].y);
        }
    }
    CountDraws(state);
}

// --------------------------------------------------------------- start-up

// A start happens once a process, and the kit keeps what it found in the
// first one (the font's file), so each start runs in a fresh copy of this
// program that reports its own time, in nanoseconds, on its output.
using Clock = std::chrono::steady_clock;

// From InitLibrary to the first present of the title screen, as the game
// starts: every picture, both sounds and the font loaded.
std::int64_t KitStartUp() {
    SetWindowTitle(WindowTitle());
    EnableLogFile(0);
    const Clock::time_point begin = Clock::now();
    if (InitLibrary() != 0) return -1;
    SetTransparentColor(255, 255, 255);
    SetDrawTarget(BACK_SCREEN);
    const int pictures[] = {
        LoadImageFile(texts::kOverlayPicture, 0), LoadImageFile(texts::kSpritePicture, 0),
        LoadImageFile(texts::kPlayPicture, 0),    LoadImageFile(texts::kResultPicture, 0),
        LoadImageFile(texts::kTitlePicture, 0),
    };
    const int sounds[] = {LoadSoundFile(texts::kSwingSound, 3, -1),
                          LoadSoundFile(texts::kStartEndSound, 3, -1)};
    const ColorValue black = PackColor(0, 0, 0);
    ClearDrawTarget();
    DrawImage(0, 0, pictures[4], 0);
    DrawTextAt(220, 358, texts::kClickToStart, black, 0);
    DrawFormattedText(250, 208, black, texts::kHighScore, 0);
    PresentBackScreen();
    const Clock::time_point end = Clock::now();
    const bool complete = std::min({pictures[0], pictures[1], pictures[2], pictures[3], pictures[4],
                                    sounds[0], sounds[1]}) >= 0;
    EndLibrary();
    return complete ? std::chrono::nanoseconds(end - begin).count() : -1;
}

// The same start in plain SDL on the kit's renderer: window, renderer,
// texture, the pads (the game takes a pad button too), the five pictures
// converted, the audio device and both sounds, the font, the title screen
// drawn and presented with the kit's 1 ms sleep after it.
std::int64_t SdlStartUp(Renderer kind) {
    const Clock::time_point begin = Clock::now();
    std::int64_t elapsed = -1;
    {
        StartedSdl sdl(kind, SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
        sdl.LoadPlayPictures();
        sdl.title = sdl.LoadPicture(texts::kTitlePicture, false);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) return -1;
        Mix_AllocateChannels(6);
        Mix_Chunk* swing = Mix_LoadWAV(NativePath(texts::kSwingSound).c_str());
        Mix_Chunk* startEnd = Mix_LoadWAV(NativePath(texts::kStartEndSound).c_str());
        if (sdl.Problem() == nullptr && sdl.title && swing != nullptr && startEnd != nullptr) {
            const Surface click = sdl.RenderText(texts::kClickToStart, 0);
            const Surface highScore = sdl.RenderText(texts::kHighScore, 0);
            SDL_FillRect(sdl.screen.get(), nullptr, 0);
            sdl.Blit(sdl.title, 0, 0);
            sdl.Blit(click, 220, 358);
            sdl.Blit(highScore, 250, 208);
            sdl.Show();
            SDL_Delay(1);
            elapsed = std::chrono::nanoseconds(Clock::now() - begin).count();
        }
        Mix_FreeChunk(swing);
        Mix_FreeChunk(startEnd);
        Mix_CloseAudio();
    }
    return elapsed;
}

// The child is told which renderer the plain side uses: finding out starts
// the kit, which would warm up the libraries the start is to load.
constexpr const char* kSdlSoftware = "sdl-software";
constexpr const char* kSdlAccelerated = "sdl-accelerated";

int RunStartUpChild(const char* side) {
    const std::int64_t elapsed =
        std::strcmp(side, "kit") == 0             ? KitStartUp()
        : std::strcmp(side, kSdlSoftware) == 0    ? SdlStartUp(Renderer::kSoftware)
        : std::strcmp(side, kSdlAccelerated) == 0 ? SdlStartUp(Renderer::kAccelerated)
                                                  : -1;
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return elapsed < 0 ? 1 : 0;
}

// Runs one start in a fresh copy of this program; its time in seconds, or a
// negative value when it failed.
double TimeStartUp(const std::string& side) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string self = "/proc/self/exe";
    std::string option = std::string(kStartUpChild) + side;
    char* argv[] = {self.data(), option.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[64];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
    close(pipeEnds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::strtod(output.c_str(), nullptr) / 1e9;
}

void StartUp(benchmark::State& state, const char* side) {
    const std::string child = std::strcmp(side, "kit") == 0           ? side
                              : KitsRenderer() == Renderer::kSoftware ? kSdlSoftware
                                                                      : kSdlAccelerated;
    for (auto _ : state) {
        const double seconds = TimeStartUp(child);
        if (seconds < 0) return Fail(state, "the start failed");
        state.SetIterationTime(seconds);
    }
}

void RegisterAll() {
    using benchmark::RegisterBenchmark;
    const std::pair<const char*, Showing> showings[] = {
        {"draw", Showing::kNone}, {"show", Showing::kShow}, {"present", Showing::kPresent}};
    for (const auto& [name, showing] : showings) {
        const std::string base = std::string("play_frame/") + name;
        RegisterBenchmark((base + "/kit").c_str(), KitPlay, showing);
        RegisterBenchmark((base + "/sdl").c_str(), SdlPlay, showing);
    }
    for (const int radius : {100, 600}) {
        const std::string result = "result_frame/r" + std::to_string(radius);
        RegisterBenchmark((result + "/kit").c_str(), KitResult, radius);
        RegisterBenchmark((result + "/sdl").c_str(), SdlResult, radius);
        const std::string disc = "disc/r" + std::to_string(radius);
        RegisterBenchmark((disc + "/kit").c_str(), KitDisc, radius);
        RegisterBenchmark((disc + "/sdl").c_str(), SdlDisc, radius);
    }
    RegisterBenchmark("texts_x100/kit", KitTexts);
    RegisterBenchmark("texts_x100/sdl", SdlTexts);
    for (const char* side : {"kit", "sdl"}) {
        RegisterBenchmark((std::string("start_up/") + side).c_str(), StartUp, side)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(SWING_ASSET_ROOT) != 0) {
        std::perror("the build folder with the game's pictures");
        return 1;
    }
    const std::size_t childLength = std::strlen(kStartUpChild);
    if (argc == 2 && std::strncmp(argv[1], kStartUpChild, childLength) == 0)
        return RunStartUpChild(argv[1] + childLength);

    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyFailed ? 1 : 0;
}
