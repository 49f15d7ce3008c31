#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "platform/screen.h"

namespace kiertola {

namespace {

// A frame at most every 1/60 s; blinking text on and off like a VGA card
// (16 frames of 60 Hz each way), the cursor twice as fast (8 frames).
constexpr int64_t kFrameMicros = 16'667;
constexpr int64_t kBlinkHalfMicros = 266'667;
constexpr int64_t kCursorHalfMicros = 133'333;
// Even with nothing to wait for, a blocked key read looks round this often.
constexpr int64_t kIdleWakeMicros = 250'000;
// Asking the X server for the window's events costs system calls: between
// two waits for an event (which fetch them) they are fetched at most this
// often. A pass asks the keyboard many times; while tracking, a key waits at
// most two passes.
constexpr int64_t kPumpMicros = 100'000;
// The BIOS keyboard buffer holds 15 keys; keys beyond that are lost, as on a PC.
constexpr std::size_t kKeyBufferSize = 15;

constexpr int kSampleRate = 48000;
// An open audio device keeps a thread busy even when paused, and SDL's audio
// subsystem keeps one that looks for new devices several times a second; so
// after this long without sound both are closed, and opened again for the
// next tone. Without any device at the start they are never kept.
constexpr int64_t kAudioIdleMicros = 2'000'000;
constexpr int16_t kAmplitude = 6000;  // a quarter of full scale: a speaker, not a siren

// What the audio thread plays. The program thread only stores into the atomics.
struct Speaker {
    std::atomic<int> hertz{0};
    std::atomic<int> beepSamples{0};  // samples of the 800 Hz beep still to play
    int sampleRate = kSampleRate;     // set before the device first runs
    int channels = 1;
    double phase = 0.0;  // audio thread only
};

void SDLCALL FillSquareWave(void* user, Uint8* stream, int length) {
    auto& speaker = *static_cast<Speaker*>(user);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int channels = std::max(1, speaker.channels);
    const int frames = length / static_cast<int>(sizeof(int16_t)) / channels;
    const int tone = speaker.hertz.load(std::memory_order_relaxed);
    int beepLeft = speaker.beepSamples.load(std::memory_order_relaxed);
    const int beepFrames = std::clamp(beepLeft, 0, frames);
    for (int i = 0; i < frames; ++i) {
        const int hertz = i < beepFrames ? kBeepHertz : tone;
        int16_t sample = 0;
        // A square wave above half the sample rate cannot be played at all.
        if (hertz > 0 && 2 * hertz < speaker.sampleRate) {
            speaker.phase += static_cast<double>(hertz) / speaker.sampleRate;
            speaker.phase -= std::floor(speaker.phase);
            sample = speaker.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        }
        for (int c = 0; c < channels; ++c) *out++ = sample;
    }
    // A Beep() that came in meanwhile set a fresh count: leave that one alone.
    if (beepFrames > 0) speaker.beepSamples.compare_exchange_strong(beepLeft, beepLeft - beepFrames);
}

// The PC code of a key that does not come as typed text.
struct KeyMapping {
    SDL_Keycode sym;
    KeyPress key;
};

// The keys of a PC keyboard that the program reads, as the PC gives them.
const KeyMapping kPcKeys[] = {
    {SDLK_F1, KeyPress::Extended(scan::F1)},
    {SDLK_F2, KeyPress::Extended(scan::F2)},
    {SDLK_F3, KeyPress::Extended(scan::F3)},
    {SDLK_F4, KeyPress::Extended(scan::F4)},
    {SDLK_F5, KeyPress::Extended(scan::F5)},
    {SDLK_F6, KeyPress::Extended(scan::F6)},
    {SDLK_F7, KeyPress::Extended(scan::F7)},
    {SDLK_F8, KeyPress::Extended(scan::F8)},
    {SDLK_F9, KeyPress::Extended(scan::F9)},
    {SDLK_F10, KeyPress::Extended(scan::F10)},
    {SDLK_UP, KeyPress::Extended(scan::Up)},
    {SDLK_DOWN, KeyPress::Extended(scan::Down)},
    {SDLK_LEFT, KeyPress::Extended(scan::Left)},
    {SDLK_RIGHT, KeyPress::Extended(scan::Right)},
    {SDLK_PAGEUP, KeyPress::Extended(scan::PgUp)},
    {SDLK_PAGEDOWN, KeyPress::Extended(scan::PgDn)},
    {SDLK_HOME, KeyPress::Extended(scan::Home)},
    {SDLK_END, KeyPress::Extended(scan::End)},
    {SDLK_INSERT, KeyPress::Extended(scan::Insert)},
    {SDLK_DELETE, KeyPress::Extended(scan::Delete)},
    {SDLK_ESCAPE, KeyPress::Char(kEsc)},
    {SDLK_RETURN, KeyPress::Char(kEnter)},
    {SDLK_RETURN2, KeyPress::Char(kEnter)},
    {SDLK_KP_ENTER, KeyPress::Char(kEnter)},
    {SDLK_BACKSPACE, KeyPress::Char(kBackspace)},
    {SDLK_TAB, KeyPress::Char(kTab)},
};

// Without Num Lock the keypad is the cursor block; with it, the digits
// arrive as typed text.
const KeyMapping kKeypadCursorKeys[] = {
    {SDLK_KP_8, KeyPress::Extended(scan::Up)},     {SDLK_KP_2, KeyPress::Extended(scan::Down)},
    {SDLK_KP_4, KeyPress::Extended(scan::Left)},   {SDLK_KP_6, KeyPress::Extended(scan::Right)},
    {SDLK_KP_9, KeyPress::Extended(scan::PgUp)},   {SDLK_KP_3, KeyPress::Extended(scan::PgDn)},
    {SDLK_KP_7, KeyPress::Extended(scan::Home)},   {SDLK_KP_1, KeyPress::Extended(scan::End)},
    {SDLK_KP_0, KeyPress::Extended(scan::Insert)}, {SDLK_KP_PERIOD, KeyPress::Extended(scan::Delete)},
};

template <std::size_t N>
std::optional<KeyPress> Mapped(const KeyMapping (&table)[N], SDL_Keycode sym) {
    for (const KeyMapping& m : table)
        if (m.sym == sym) return m.key;
    return std::nullopt;
}

std::optional<KeyPress> PcKey(const SDL_Keysym& key) {
    if (auto mapped = Mapped(kPcKeys, key.sym)) return mapped;
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    if (!numLock)
        if (auto mapped = Mapped(kKeypadCursorKeys, key.sym)) return mapped;
    // Ctrl with a letter gives the control codes 1..26. No text comes for
    // these: SDL sends no text input for control characters.
    const bool ctrl = (key.mod & KMOD_CTRL) != 0, alt = (key.mod & KMOD_ALT) != 0;
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return KeyPress::Char(static_cast<uint8_t>(key.sym - SDLK_a + 1));
    return std::nullopt;
}

// ALSA and the sound servers' client libraries tell of a missing sound device
// on standard error, several lines each; while the audio is opened they speak
// to /dev/null, and the front end says it in one line of its own.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

struct SdlFrontEnd::Impl {
    Impl(Screen& s, const SdlSettings& settings_)
        : screen(s),
          settings(settings_),
          clock({settings.clockStart, settings.clockStartUtc, settings.localClock}, SystemUtcMicros()) {}
    ~Impl();

    Result<void> Start();

    int64_t Elapsed() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
    static bool BlinkOn(int64_t micros) { return (micros / kBlinkHalfMicros) % 2 == 0; }
    bool CursorOn(int64_t micros) const {
        return screen.mode() == Screen::Mode::Text && (micros / kCursorHalfMicros) % 2 == 0;
    }

    void Pump();  // handles the waiting events; closed tells of the window's closing
    void Handle(const SDL_Event& event);
    void Push(KeyPress key) {
        if (keys.size() < kKeyBufferSize) keys.push_back(key);
    }
    std::optional<KeyPress> PeekKey();
    void DropKey();
    void WaitForEvent(int64_t micros);

    std::optional<int64_t> NextPresentDue(int64_t now) const;
    void PresentIfDue();
    void Present(bool blinkOn, bool cursorOn);
    void CollectChanges(bool blinkOn, bool cursorOn);
    void Blit(PixelRect area, bool blinkOn, bool cursorOn);
    void KeepShown(bool blinkOn, bool cursorOn, bool all);
    SDL_Rect Placement(int width, int height) const;
    void Screenshot(const std::string& path);
    void Dump(const std::string& path);
    void OutputFailed(const std::string& path);

    bool OpenAudio();  // the audio subsystem and a device, or neither
    void CloseAudio();
    void StartAudio();
    void StopIdleAudio();

    Screen& screen;
    SdlSettings settings;
    PcClock clock;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;   // the window's own pixels; a resize replaces it
    std::array<Uint32, 16> mapped{};  // the palette in the surface's pixel format
    bool audioAvailable = false;      // a device could be opened at the start
    SDL_AudioDeviceID audio = 0;
    std::optional<int64_t> silentSince;
    Speaker speaker;

    std::deque<KeyPress> keys;
    std::optional<ScriptPlayer> player;
    bool closed = false;
    bool outputFailed = false;

    // What the window shows, in the screen model's terms, so that a frame
    // redraws and sends only the cells and pixel rows that changed.
    bool presented = false;
    bool redrawAll = true;  // the first frame, a resize, an expose, a change of mode
    uint64_t presentedVersion = 0;
    int64_t lastPresent = 0;
    Screen::Mode shownMode = Screen::Mode::Text;
    std::vector<uint8_t> shownFrame;  // graphics mode: the palette indices shown
    std::array<TextCell, kTextColumns * kTextRows> shownCells{};
    bool shownBlink = true;
    bool shownCursor = false;
    int shownCursorColumn = 1, shownCursorRow = 1;
    std::vector<PixelRect> changed;  // of the picture, found by CollectChanges
    std::vector<SDL_Rect> sent;      // of the window, for SDL_UpdateWindowSurfaceRects
    std::vector<uint8_t> indices;
    std::vector<uint8_t> line;

    int64_t lastSlotEnd = 0;
    std::optional<int64_t> lastPump;
};

SdlFrontEnd::Impl::~Impl() {
    CloseAudio();
    if (window != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window);
    }
    if (sdlStarted) SDL_Quit();
}

Result<void> SdlFrontEnd::Impl::Start() {
    SDL_SetHint(SDL_HINT_APP_NAME, "kiertola");
    // A window among others, not a game: leave the compositor and screen saver alone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SourceFault fault = Fault(SDL_GetError());
        SDL_Quit();
        return fault;
    }
    sdlStarted = true;
    // Without a display SDL still starts, on its invisible "offscreen" (or
    // "dummy") driver: a window nobody sees, waiting for keys nobody can
    // press. Only someone who asks for such a driver by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return Fault("SDL found only its " + driver + " video driver");
    // A 640 x 480 picture of which a few cells change per pass needs no GPU:
    // on X11 the window's surface is shared memory that the X server shows,
    // and only the changed rectangles are sent. Elsewhere (Wayland) SDL keeps
    // the surface in a texture of its own.
    if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int scale = std::max(1, settings.scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kGraphicsWidth * scale > usable.w || kGraphicsHeight * scale > usable.h))
            --scale;
    window = SDL_CreateWindow("kiertola", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kGraphicsWidth * scale, kGraphicsHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return Fault(SDL_GetError());
    SDL_SetWindowMinimumSize(window, kGraphicsWidth / 2, kGraphicsHeight / 2);
    if (SDL_GetWindowSurface(window) == nullptr)
        return Fault(std::string("no surface for the window: ") + SDL_GetError());

    // No audio device is no failure: the speaker is silent.
    audioAvailable = OpenAudio();
    if (!audioAvailable) std::fprintf(stderr, "kiertola: no sound device, the speaker is silent\n");

    tzset();
    SDL_StartTextInput();
    if (settings.script)
        player.emplace(*settings.script,
                       ScriptPlayer::Outputs{[this](const std::string& path) { Screenshot(path); },
                                             [this](const std::string& path) { Dump(path); }});
    Present(true, CursorOn(Elapsed()));
    return {};
}

// --- events and keys ---------------------------------------------------------

void SdlFrontEnd::Impl::Pump() {
    // Asking the X server costs system calls: the events it gave a moment
    // ago (a wait fetches them too) are only taken from SDL's queue.
    if (const int64_t now = Elapsed(); !lastPump || now - *lastPump >= kPumpMicros) {
        SDL_PumpEvents();
        lastPump = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event);
    if (closed) return;
    PresentIfDue();
    StopIdleAudio();
}

void SdlFrontEnd::Impl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    surface = nullptr;
                    redrawAll = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    redrawAll = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (auto key = PcKey(event.key.keysym)) Push(*key);
            break;
        case SDL_TEXTINPUT: {
            // Typed characters one by one; a character without a CP437 byte
            // (or a control character) is dropped, the rest still arrive.
            const std::string_view text(event.text.text);
            std::size_t i = 0;
            while (i < text.size()) {
                const int code = UnicodeToCp437(DecodeUtf8(text, i));
                if (code >= 32) Push(KeyPress::Char(static_cast<uint8_t>(code)));
            }
            break;
        }
        default:
            break;
    }
}

// Keys typed at the window come before the script's.
std::optional<KeyPress> SdlFrontEnd::Impl::PeekKey() {
    if (!keys.empty()) return keys.front();
    if (player) return player->Peek(Elapsed(), screen);
    return std::nullopt;
}

void SdlFrontEnd::Impl::DropKey() {
    if (!keys.empty())
        keys.pop_front();
    else if (player)
        player->Take();
}

void SdlFrontEnd::Impl::WaitForEvent(int64_t micros) {
    if (micros <= 0) return;
    const int ms = static_cast<int>(std::min<int64_t>((micros + 999) / 1000, 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) Handle(event);
    lastPump = Elapsed();
}

// --- frames --------------------------------------------------------------------

// When the window will need a new frame, if nothing else changes.
std::optional<int64_t> SdlFrontEnd::Impl::NextPresentDue(int64_t now) const {
    const int64_t earliest = presented ? lastPresent + kFrameMicros : now;
    const bool text = screen.mode() == Screen::Mode::Text;
    if (!presented || redrawAll || screen.Version() != presentedVersion ||
        (text && (screen.WhereX() != shownCursorColumn || screen.WhereY() != shownCursorRow)))
        return std::max(now, earliest);
    if (!text) return std::nullopt;
    if (CursorOn(now) != shownCursor) return std::max(now, earliest);
    int64_t next = (now / kCursorHalfMicros + 1) * kCursorHalfMicros;
    if (screen.HasBlinkingText()) {
        if (BlinkOn(now) != shownBlink) return std::max(now, earliest);
        next = std::min(next, (now / kBlinkHalfMicros + 1) * kBlinkHalfMicros);
    }
    return std::max(next, earliest);
}

void SdlFrontEnd::Impl::PresentIfDue() {
    const int64_t now = Elapsed();
    if (const auto due = NextPresentDue(now); due && *due <= now) Present(BlinkOn(now), CursorOn(now));
}

// Where the picture goes in the window: the largest whole multiple of its
// size that fits, centred; a window smaller than the picture keeps its shape.
SDL_Rect SdlFrontEnd::Impl::Placement(int width, int height) const {
    const int outW = surface ? surface->w : width, outH = surface ? surface->h : height;
    int w = width, h = height;
    const int scale = std::min(outW / width, outH / height);
    if (scale >= 1) {
        w = width * scale;
        h = height * scale;
    } else if (outW * height <= outH * width) {
        w = outW;
        h = std::max(1, outW * height / width);
    } else {
        h = outH;
        w = std::max(1, outH * width / height);
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

// The rectangles of the picture that differ from what the window shows: per
// band of 16 pixel rows (one text row), the span of columns that changed.
void SdlFrontEnd::Impl::CollectChanges(bool blinkOn, bool cursorOn) {
    changed.clear();
    if (screen.mode() == Screen::Mode::Graphics) {
        const std::vector<uint8_t>& frame = screen.Framebuffer();
        for (int top = 0; top < kGraphicsHeight; top += 16) {
            if (screen.BandVersion(top / 16) <= presentedVersion) continue;
            int left = kGraphicsWidth, right = -1;
            for (int y = top; y < top + 16; ++y) {
                const auto row = static_cast<std::size_t>(y * kGraphicsWidth);
                const uint8_t* now = &frame[row];
                uint8_t* was = &shownFrame[row];
                if (std::memcmp(now, was, kGraphicsWidth) == 0) continue;
                int a = 0, b = kGraphicsWidth - 1;
                while (now[a] == was[a]) ++a;
                while (now[b] == was[b]) --b;
                left = std::min(left, a);
                right = std::max(right, b);
                std::memcpy(was + a, now + a, static_cast<std::size_t>(b - a + 1));  // shown from now on
            }
            if (right >= 0) changed.push_back({left, top, right - left + 1, 16});
        }
        return;
    }
    const bool cursorMoved = screen.WhereX() != shownCursorColumn || screen.WhereY() != shownCursorRow;
    const bool cursorRedrawn = cursorMoved || cursorOn != shownCursor;
    for (int row = 1; row <= kTextRows; ++row) {
        int left = kTextColumns + 1, right = 0;
        for (int column = 1; column <= kTextColumns; ++column) {
            const TextCell& cell = screen.Cell(column, row);
            const TextCell& was = shownCells[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
            const bool underCursor =
                cursorRedrawn && ((column == screen.WhereX() && row == screen.WhereY()) ||
                                  (column == shownCursorColumn && row == shownCursorRow));
            if (cell != was || (cell.blink && blinkOn != shownBlink) || underCursor) {
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        if (right > 0) changed.push_back({(left - 1) * 8, (row - 1) * 16, (right - left + 1) * 8, 16});
    }
}

// Draws one rectangle of the picture into the surface, scaled to the placement.
void SdlFrontEnd::Impl::Blit(PixelRect area, bool blinkOn, bool cursorOn) {
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    const SDL_Rect placed = Placement(width, height);
    screen.RenderIndices(indices, area, blinkOn, cursorOn);
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    auto put = [&](uint8_t* at, uint8_t index) {
        if (bytes == 4)
            std::memcpy(at, &mapped[index], 4);
        else  // the low bytes of a little-endian pixel value
            std::memcpy(at, &mapped[index], static_cast<std::size_t>(bytes));
    };
    if (placed.w % width == 0 && placed.h % height == 0 && placed.w / width == placed.h / height) {
        const int scale = placed.w / width;
        line.resize(static_cast<std::size_t>(area.width * scale * bytes));
        for (int y = 0; y < area.height; ++y) {
            uint8_t* out = line.data();
            for (int x = 0; x < area.width; ++x) {
                const uint8_t index = indices[static_cast<std::size_t>(y * area.width + x)];
                for (int k = 0; k < scale; ++k, out += bytes) put(out, index);
            }
            for (int k = 0; k < scale; ++k) {
                const int targetY = placed.y + (area.y + y) * scale + k;
                std::memcpy(pixels + targetY * surface->pitch + (placed.x + area.x * scale) * bytes,
                            line.data(), line.size());
            }
        }
        sent.push_back(
            {placed.x + area.x * scale, placed.y + area.y * scale, area.width * scale, area.height * scale});
        return;
    }
    // A window smaller than the picture: every target pixel takes the nearest
    // source pixel (the whole picture is drawn this way).
    for (int ty = 0; ty < placed.h; ++ty) {
        const int sy = ty * height / placed.h - area.y;
        if (sy < 0 || sy >= area.height) continue;
        for (int tx = 0; tx < placed.w; ++tx) {
            const int sx = tx * width / placed.w - area.x;
            if (sx < 0 || sx >= area.width) continue;
            put(pixels + (placed.y + ty) * surface->pitch + (placed.x + tx) * bytes,
                indices[static_cast<std::size_t>(sy * area.width + sx)]);
        }
    }
    sent.push_back(placed);
}

void SdlFrontEnd::Impl::KeepShown(bool blinkOn, bool cursorOn, bool all) {
    if (screen.mode() == Screen::Mode::Graphics) {
        const std::vector<uint8_t>& frame = screen.Framebuffer();
        // Otherwise CollectChanges has taken the rows that changed.
        if (all || shownFrame.size() != frame.size()) shownFrame = frame;
    }
    presented = true;
    presentedVersion = screen.Version();
    lastPresent = Elapsed();
    shownMode = screen.mode();
    shownBlink = blinkOn;
    shownCursor = cursorOn;
    shownCursorColumn = screen.WhereX();
    shownCursorRow = screen.WhereY();
    if (shownMode == Screen::Mode::Text) {
        for (int row = 1; row <= kTextRows; ++row)
            for (int column = 1; column <= kTextColumns; ++column)
                shownCells[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)] =
                    screen.Cell(column, row);
    }
}

void SdlFrontEnd::Impl::Present(bool blinkOn, bool cursorOn) {
    if (surface == nullptr) {
        surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        for (std::size_t i = 0; i < mapped.size(); ++i)
            mapped[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(kPalette[i] >> 16),
                                   static_cast<Uint8>(kPalette[i] >> 8), static_cast<Uint8>(kPalette[i]));
        redrawAll = true;
    }
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    const SDL_Rect placed = Placement(width, height);
    const bool integral = placed.w % width == 0 && placed.h % height == 0;
    const bool all = redrawAll || shownMode != screen.mode() || !integral;
    if (all) {
        changed.assign(1, PixelRect{0, 0, width, height});
    } else {
        CollectChanges(blinkOn, cursorOn);
    }
    sent.clear();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (redrawAll || shownMode != screen.mode()) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    for (const PixelRect& area : changed) Blit(area, blinkOn, cursorOn);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (redrawAll || shownMode != screen.mode())
        SDL_UpdateWindowSurface(window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
    redrawAll = false;
    KeepShown(blinkOn, cursorOn, all);
}

// The picture as the window shows it, read back from the window's surface and
// taken down to the screen's own resolution (the top-left pixel of each
// block). Blinking text is caught in its visible phase and the cursor left
// out, as in headless screenshots, and that is the frame the window shows.
void SdlFrontEnd::Impl::Screenshot(const std::string& path) {
    Present(true, false);
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    std::vector<uint32_t> image(static_cast<std::size_t>(width * height));
    if (surface != nullptr) {
        const SDL_Rect placed = Placement(width, height);
        const int bytes = surface->format->BytesPerPixel;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Uint32 value = 0;
                std::memcpy(&value,
                            static_cast<const uint8_t*>(surface->pixels) +
                                (placed.y + y * placed.h / height) * surface->pitch +
                                (placed.x + x * placed.w / width) * bytes,
                            static_cast<std::size_t>(bytes));
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                image[static_cast<std::size_t>(y * width + x)] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
            }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        screen.Render(image, true);
    }
    if (!WritePng(path, width, height, image)) OutputFailed(path);
}

void SdlFrontEnd::Impl::Dump(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << screen.TextDump();
    out.close();
    if (!out) OutputFailed(path);
}

void SdlFrontEnd::Impl::OutputFailed(const std::string& path) {
    std::fprintf(stderr, "kiertola: cannot write %s\n", path.c_str());
    outputFailed = true;
}

// --- speaker -------------------------------------------------------------------

bool SdlFrontEnd::Impl::OpenAudio() {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = FillSquareWave;
    want.userdata = &speaker;
    SDL_AudioSpec have{};
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (audio == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    speaker.sampleRate = have.freq;
    speaker.channels = have.channels;
    silentSince.reset();
    SDL_PauseAudioDevice(audio, 0);
    return true;
}

void SdlFrontEnd::Impl::CloseAudio() {
    if (audio == 0) return;
    SDL_CloseAudioDevice(audio);
    audio = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlFrontEnd::Impl::StartAudio() {
    if (audio == 0 && audioAvailable && !OpenAudio()) audioAvailable = false;
}

void SdlFrontEnd::Impl::StopIdleAudio() {
    if (audio == 0) return;
    if (speaker.hertz.load() != 0 || speaker.beepSamples.load() != 0) {
        silentSince.reset();
        return;
    }
    const int64_t now = Elapsed();
    if (!silentSince) silentSince = now;
    if (now - *silentSince >= kAudioIdleMicros) CloseAudio();
}

// --- the front end -------------------------------------------------------------

SdlFrontEnd::SdlFrontEnd(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontEnd::~SdlFrontEnd() = default;

Result<std::unique_ptr<SdlFrontEnd>> SdlFrontEnd::Open(Screen& screen, const SdlSettings& settings) {
    auto impl = std::make_unique<Impl>(screen, settings);
    if (const Result<void> started = impl->Start(); !started) return started.fault();
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd(std::move(impl)));
}

Result<std::unique_ptr<FrontEnd>> MakeSdlFrontEnd(Screen& screen, const SdlSettings& settings) {
    auto opened = SdlFrontEnd::Open(screen, settings);
    if (!opened) return opened.fault();
    return std::unique_ptr<FrontEnd>(std::move(opened).value());
}

void SdlFrontEnd::Pump() {
    impl_->Pump();
    if (impl_->closed) EndRun(0, "window closed");
}

void SdlFrontEnd::SleepUntil(int64_t deadline) {
    for (;;) {
        Pump();
        const int64_t now = impl_->Elapsed();
        if (now >= deadline) return;
        int64_t wake = deadline;
        if (auto due = impl_->NextPresentDue(now)) wake = std::min(wake, *due);
        impl_->WaitForEvent(wake - now);
    }
}

// Sleeps until a key, a frame, or the end of a script's wait.
void SdlFrontEnd::WaitForKey() {
    const int64_t now = impl_->Elapsed();
    int64_t wake = now + kIdleWakeMicros;
    if (auto due = impl_->NextPresentDue(now)) wake = std::min(wake, *due);
    if (impl_->player)
        if (auto ends = impl_->player->WaitEnds()) wake = std::min(wake, *ends);
    impl_->WaitForEvent(std::max<int64_t>(wake - now, 1000));
}

bool SdlFrontEnd::Available() {
    Pump();
    return impl_->PeekKey().has_value();
}

KeyPress SdlFrontEnd::Take() {
    for (;;) {
        Pump();
        if (auto key = impl_->PeekKey()) {
            impl_->DropKey();
            NoteKeyTaken(impl_->screen);
            return *key;
        }
        WaitForKey();
    }
}

void SdlFrontEnd::Tone(int hertz) {
    impl_->speaker.hertz.store(std::max(0, hertz));
    if (hertz > 0) impl_->StartAudio();
}

void SdlFrontEnd::NoTone() {
    impl_->speaker.hertz.store(0);
}

void SdlFrontEnd::Beep() {
    impl_->StartAudio();  // first: the length in samples depends on the device's rate
    impl_->speaker.beepSamples.store(impl_->speaker.sampleRate * kBeepMilliseconds / 1000);
}

LocalDateTime SdlFrontEnd::Now() {
    // A started clock runs on the window's own; the system's is read afresh,
    // so that the PC clock follows it when it is set.
    const PcClock& clock = impl_->clock;
    return clock.Started() ? clock.After(impl_->Elapsed()) : clock.AtSystem(SystemUtcMicros());
}

void SdlFrontEnd::SetTimeDifference(int hours) {
    impl_->clock.SetTimeDifference(hours);
}

std::optional<SystemClockNote> SdlFrontEnd::SystemClock() {
    return impl_->clock.System(SystemUtcMicros());
}

void SdlFrontEnd::Wait(int milliseconds) {
    SleepUntil(impl_->Elapsed() + static_cast<int64_t>(std::max(0, milliseconds)) * 1000);
}

void SdlFrontEnd::EndOfPass() {
    const double rate = impl_->settings.passRate;
    if (!(rate > 0.0)) return Pump();
    const auto slot = std::max<int64_t>(1, std::llround(1e6 / rate));
    const int64_t now = impl_->Elapsed();
    int64_t target = impl_->lastSlotEnd + slot;
    // More than a slot behind (a long wait, a slow pass): start the slots
    // afresh from now rather than racing through passes to catch up.
    if (now - target > slot) target = now;
    // No key is read until the next pass: a plain sleep costs less than
    // waiting on the window's events, which are fetched after it (and, at a
    // low pass rate, between sleeps of kPumpMicros).
    for (;;) {
        Pump();
        const int64_t at = impl_->Elapsed();
        if (at >= target) break;
        int64_t wake = std::min(target, at + kPumpMicros);
        if (auto due = impl_->NextPresentDue(at)) wake = std::min(wake, std::max(*due, at));
        if (wake > at) std::this_thread::sleep_for(std::chrono::microseconds(wake - at));
    }
    impl_->lastSlotEnd = target;
}

int64_t SdlFrontEnd::ElapsedMicros() {
    return impl_->Elapsed();
}

bool SdlFrontEnd::Finish(int /*exitCode*/) {
    impl_->speaker.hertz.store(0);
    const int64_t now = impl_->Elapsed();
    impl_->Present(Impl::BlinkOn(now), impl_->CursorOn(now));
    if (!impl_->settings.screenshot.empty()) impl_->Screenshot(impl_->settings.screenshot);
    return !impl_->outputFailed;
}

void SdlFrontEnd::HoldScreen() {
    impl_->keys.clear();  // keys typed before the report was shown do not end it
    for (;;) {
        impl_->Pump();
        if (impl_->closed) return;
        if (impl_->PeekKey()) {
            impl_->DropKey();
            return;
        }
        WaitForKey();
    }
}

}  // namespace kiertola
