#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "platform/screen.h"

namespace kiertola {

namespace {

// A frame at most every 1/60 s; blinking text on and off like a VGA card
// (16 frames of 60 Hz each way).
constexpr int64_t kFrameMicros = 16'667;
constexpr int64_t kBlinkHalfMicros = 266'667;
// Even with nothing to wait for, a blocked key read looks round this often.
constexpr int64_t kIdleWakeMicros = 250'000;
// The BIOS keyboard buffer holds 15 keys; keys beyond that are lost, as on a PC.
constexpr std::size_t kKeyBufferSize = 15;

constexpr int kSampleRate = 48000;
// An open audio device keeps a thread busy even when paused, so after this
// long without sound it is closed, and opened again for the next tone.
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
std::optional<KeyPress> PcKey(const SDL_Keysym& key) {
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
        case SDLK_F1:
            return KeyPress::Extended(scan::F1);
        case SDLK_F2:
            return KeyPress::Extended(scan::F2);
        case SDLK_F3:
            return KeyPress::Extended(scan::F3);
        case SDLK_F4:
            return KeyPress::Extended(scan::F4);
        case SDLK_F5:
            return KeyPress::Extended(scan::F5);
        case SDLK_F6:
            return KeyPress::Extended(scan::F6);
        case SDLK_F7:
            return KeyPress::Extended(scan::F7);
        case SDLK_F8:
            return KeyPress::Extended(scan::F8);
        case SDLK_F9:
            return KeyPress::Extended(scan::F9);
        case SDLK_F10:
            return KeyPress::Extended(scan::F10);
        case SDLK_UP:
            return KeyPress::Extended(scan::Up);
        case SDLK_DOWN:
            return KeyPress::Extended(scan::Down);
        case SDLK_LEFT:
            return KeyPress::Extended(scan::Left);
        case SDLK_RIGHT:
            return KeyPress::Extended(scan::Right);
        case SDLK_PAGEUP:
            return KeyPress::Extended(scan::PgUp);
        case SDLK_PAGEDOWN:
            return KeyPress::Extended(scan::PgDn);
        case SDLK_HOME:
            return KeyPress::Extended(scan::Home);
        case SDLK_END:
            return KeyPress::Extended(scan::End);
        case SDLK_INSERT:
            return KeyPress::Extended(scan::Insert);
        case SDLK_DELETE:
            return KeyPress::Extended(scan::Delete);
        case SDLK_ESCAPE:
            return KeyPress::Char(kEsc);
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return KeyPress::Char(kEnter);
        case SDLK_BACKSPACE:
            return KeyPress::Char(kBackspace);
        case SDLK_TAB:
            return KeyPress::Char(kTab);
        default:
            break;
    }
    // Without Num Lock the keypad is the cursor block; with it, the digits
    // arrive as typed text.
    if (!numLock) {
        switch (key.sym) {
            case SDLK_KP_8:
                return KeyPress::Extended(scan::Up);
            case SDLK_KP_2:
                return KeyPress::Extended(scan::Down);
            case SDLK_KP_4:
                return KeyPress::Extended(scan::Left);
            case SDLK_KP_6:
                return KeyPress::Extended(scan::Right);
            case SDLK_KP_9:
                return KeyPress::Extended(scan::PgUp);
            case SDLK_KP_3:
                return KeyPress::Extended(scan::PgDn);
            case SDLK_KP_7:
                return KeyPress::Extended(scan::Home);
            case SDLK_KP_1:
                return KeyPress::Extended(scan::End);
            case SDLK_KP_0:
                return KeyPress::Extended(scan::Insert);
            case SDLK_KP_PERIOD:
                return KeyPress::Extended(scan::Delete);
            default:
                break;
        }
    }
    // Ctrl with a letter gives the control codes 1..26. No text comes for
    // these: SDL sends no text input for control characters.
    const bool ctrl = (key.mod & KMOD_CTRL) != 0, alt = (key.mod & KMOD_ALT) != 0;
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return KeyPress::Char(static_cast<uint8_t>(key.sym - SDLK_a + 1));
    return std::nullopt;
}

}  // namespace

struct SdlFrontEnd::Impl {
    Impl(Screen& s, const SdlSettings& settings_) : screen(s), settings(settings_) {}
    ~Impl();

    bool Start(std::string& error);

    int64_t Elapsed() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
    static bool BlinkOn(int64_t micros) { return (micros / kBlinkHalfMicros) % 2 == 0; }

    void Pump();
    void Handle(const SDL_Event& event);
    void Push(KeyPress key) {
        if (keys.size() < kKeyBufferSize) keys.push_back(key);
    }
    std::optional<KeyPress> PeekKey();
    void DropKey();
    void SleepUntil(int64_t deadline);
    void WaitForEvent(int64_t micros);

    std::optional<int64_t> NextPresentDue(int64_t now) const;
    void PresentIfDue();
    void DrawFrame(bool blinkOn);
    void Present(bool blinkOn);
    SDL_Rect Placement(int width, int height) const;
    void Screenshot(const std::string& path);
    void Dump(const std::string& path);

    bool OpenAudio();
    void StartAudio();
    void StopIdleAudio();

    Screen& screen;
    SdlSettings settings;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool audioAvailable = false;  // the audio subsystem started; a device may still be refused
    SDL_AudioDeviceID audio = 0;
    std::optional<int64_t> silentSince;
    Speaker speaker;

    std::deque<KeyPress> keys;
    std::optional<ScriptPlayer> player;
    bool closed = false;

    // What the texture holds and what the window last showed.
    std::vector<uint32_t> pixels;
    bool textureValid = false;
    uint64_t textureVersion = 0;
    bool textureBlink = true;
    bool presented = false;
    uint64_t presentedVersion = 0;
    bool presentedBlink = true;
    int64_t lastPresent = 0;
    bool redraw = true;  // the window lost its contents (exposed, resized)

    int64_t lastSlotEnd = 0;
};

SdlFrontEnd::Impl::~Impl() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window);
    }
    if (sdlStarted) SDL_Quit();
}

bool SdlFrontEnd::Impl::Start(std::string& error) {
    SDL_SetHint(SDL_HINT_APP_NAME, "kiertola");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window among others, not a game: leave the compositor and screen saver alone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return false;
    }
    sdlStarted = true;
    // Without a display SDL still starts, on its invisible "offscreen" (or
    // "dummy") driver: a window nobody sees, waiting for keys nobody can
    // press. Only someone who asks for such a driver by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "SDL found only its " + driver + " video driver";
        return false;
    }

    int scale = std::max(1, settings.scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kGraphicsWidth * scale > usable.w || kGraphicsHeight * scale > usable.h))
            --scale;
    window = SDL_CreateWindow("kiertola", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kGraphicsWidth * scale, kGraphicsHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, kGraphicsWidth / 2, kGraphicsHeight / 2);
    // A 640 x 480 picture that changes a few times a second needs no GPU: the
    // software renderer drawing straight into the window (X11 shared memory)
    // costs a fraction of the CPU and memory of a GL context. Where the window
    // system has no such path (Wayland), take the accelerated renderer.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return false;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kGraphicsWidth,
                                kGraphicsHeight);
    if (texture == nullptr) {
        error = std::string("no texture for the screen: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);

    // No audio device is no failure: the speaker is silent.
    audioAvailable = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenAudio();

    tzset();
    SDL_StartTextInput();
    if (settings.script)
        player.emplace(*settings.script,
                       ScriptPlayer::Outputs{[this](const std::string& path) { Screenshot(path); },
                                             [this](const std::string& path) { Dump(path); }});
    Present(true);
    return true;
}

// --- events and keys ---------------------------------------------------------

void SdlFrontEnd::Impl::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (closed) throw ProgramExit{0, "window closed"};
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
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            textureValid = false;
            redraw = true;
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
}

void SdlFrontEnd::Impl::SleepUntil(int64_t deadline) {
    for (;;) {
        Pump();
        const int64_t now = Elapsed();
        if (now >= deadline) return;
        int64_t wake = deadline;
        if (auto due = NextPresentDue(now)) wake = std::min(wake, *due);
        WaitForEvent(wake - now);
    }
}

// --- frames --------------------------------------------------------------------

// When the window will need a new frame, if nothing else changes.
std::optional<int64_t> SdlFrontEnd::Impl::NextPresentDue(int64_t now) const {
    const int64_t earliest = presented ? lastPresent + kFrameMicros : now;
    if (!presented || redraw || screen.Version() != presentedVersion) return std::max(now, earliest);
    if (screen.HasBlinkingText()) {
        if (BlinkOn(now) != presentedBlink) return std::max(now, earliest);
        const int64_t toggle = (now / kBlinkHalfMicros + 1) * kBlinkHalfMicros;
        return std::max(toggle, earliest);
    }
    return std::nullopt;
}

void SdlFrontEnd::Impl::PresentIfDue() {
    const int64_t now = Elapsed();
    if (presented && now - lastPresent < kFrameMicros) return;
    const bool blinkOn = BlinkOn(now);
    const bool changed = !presented || redraw || screen.Version() != presentedVersion ||
                         (blinkOn != presentedBlink && screen.HasBlinkingText());
    if (changed) Present(blinkOn);
}

// Where the picture goes in the window: the largest whole multiple of its
// size that fits, centred; a window smaller than the picture keeps its shape.
SDL_Rect SdlFrontEnd::Impl::Placement(int width, int height) const {
    int outW = width, outH = height;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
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

void SdlFrontEnd::Impl::DrawFrame(bool blinkOn) {
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    const bool blinking = screen.HasBlinkingText();
    if (!textureValid || textureVersion != screen.Version() || (blinking && textureBlink != blinkOn)) {
        screen.Render(pixels, blinkOn);
        pixels.resize(static_cast<std::size_t>(width * height));
        const SDL_Rect area{0, 0, width, height};
        SDL_UpdateTexture(texture, &area, pixels.data(), width * static_cast<int>(sizeof(uint32_t)));
        textureValid = true;
        textureVersion = screen.Version();
        textureBlink = blinkOn;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect source{0, 0, width, height};
    const SDL_Rect target = Placement(width, height);
    SDL_RenderCopy(renderer, texture, &source, &target);
}

void SdlFrontEnd::Impl::Present(bool blinkOn) {
    DrawFrame(blinkOn);
    SDL_RenderPresent(renderer);
    presented = true;
    presentedVersion = screen.Version();
    presentedBlink = blinkOn;
    lastPresent = Elapsed();
    redraw = false;
}

// The picture as the window shows it, read back from the renderer and taken
// down to the screen's own resolution (the top-left pixel of each block).
// Blinking text is caught in its visible phase, as in headless screenshots,
// and that is the frame the window shows.
void SdlFrontEnd::Impl::Screenshot(const std::string& path) {
    const bool blinkOn = true;
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    DrawFrame(blinkOn);
    const SDL_Rect shown = Placement(width, height);
    std::vector<uint32_t> readBack(static_cast<std::size_t>(shown.w) * static_cast<std::size_t>(shown.h));
    std::vector<uint32_t> image(static_cast<std::size_t>(width * height));
    if (SDL_RenderReadPixels(renderer, &shown, SDL_PIXELFORMAT_ARGB8888, readBack.data(),
                             shown.w * static_cast<int>(sizeof(uint32_t))) == 0) {
        for (int y = 0; y < height; ++y) {
            const auto row =
                static_cast<std::size_t>(y * shown.h / height) * static_cast<std::size_t>(shown.w);
            for (int x = 0; x < width; ++x)
                image[static_cast<std::size_t>(y * width + x)] =
                    readBack[row + static_cast<std::size_t>(x * shown.w / width)] & 0xFFFFFFu;
        }
    } else {
        std::fprintf(stderr,
                     "kiertola: cannot read the window back (%s); screenshot %s from the screen model\n",
                     SDL_GetError(), path.c_str());
        screen.Render(image, blinkOn);
    }
    SDL_RenderPresent(renderer);
    presented = true;
    presentedVersion = screen.Version();
    presentedBlink = blinkOn;
    lastPresent = Elapsed();
    redraw = false;
    if (!WritePng(path, width, height, image))
        std::fprintf(stderr, "kiertola: cannot write %s\n", path.c_str());
}

void SdlFrontEnd::Impl::Dump(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << screen.TextDump();
    if (!out) std::fprintf(stderr, "kiertola: cannot write %s\n", path.c_str());
}

// --- speaker -------------------------------------------------------------------

bool SdlFrontEnd::Impl::OpenAudio() {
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
    if (audio == 0) return false;
    speaker.sampleRate = have.freq;
    speaker.channels = have.channels;
    silentSince.reset();
    SDL_PauseAudioDevice(audio, 0);
    return true;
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
    if (now - *silentSince >= kAudioIdleMicros) {
        SDL_CloseAudioDevice(audio);
        audio = 0;
    }
}

// --- the front end -------------------------------------------------------------

SdlFrontEnd::SdlFrontEnd(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontEnd::~SdlFrontEnd() = default;

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Open(Screen& screen, const SdlSettings& settings,
                                               std::string& error) {
    auto impl = std::make_unique<Impl>(screen, settings);
    if (!impl->Start(error)) return nullptr;
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd(std::move(impl)));
}

std::unique_ptr<FrontEnd> MakeSdlFrontEnd(Screen& screen, const SdlSettings& settings, std::string& error) {
    return SdlFrontEnd::Open(screen, settings, error);
}

bool SdlFrontEnd::Available() {
    impl_->Pump();
    return impl_->PeekKey().has_value();
}

KeyPress SdlFrontEnd::Take() {
    for (;;) {
        impl_->Pump();
        if (auto key = impl_->PeekKey()) {
            impl_->DropKey();
            return *key;
        }
        // Nothing yet: sleep until a key, a frame, or the end of a script's wait.
        const int64_t now = impl_->Elapsed();
        int64_t wake = now + kIdleWakeMicros;
        if (auto due = impl_->NextPresentDue(now)) wake = std::min(wake, *due);
        if (impl_->player)
            if (auto ends = impl_->player->WaitEnds()) wake = std::min(wake, *ends);
        impl_->WaitForEvent(std::max<int64_t>(wake - now, 1000));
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
    if (impl_->settings.clockStart)
        return FromMicros(ToMicros(*impl_->settings.clockStart) + impl_->Elapsed());
    return SystemLocalTime();
}

void SdlFrontEnd::Wait(int milliseconds) {
    impl_->SleepUntil(impl_->Elapsed() + static_cast<int64_t>(std::max(0, milliseconds)) * 1000);
}

void SdlFrontEnd::EndOfPass() {
    impl_->Pump();
    const double rate = impl_->settings.passRate;
    if (!(rate > 0.0)) return;
    const auto slot = std::max<int64_t>(1, std::llround(1e6 / rate));
    const int64_t now = impl_->Elapsed();
    int64_t target = impl_->lastSlotEnd + slot;
    // More than a slot behind (a long wait, a slow pass): start the slots
    // afresh from now rather than racing through passes to catch up.
    if (now - target > slot) target = now;
    impl_->SleepUntil(target);
    impl_->lastSlotEnd = target;
}

int64_t SdlFrontEnd::ElapsedMicros() {
    return impl_->Elapsed();
}

void SdlFrontEnd::Finish(int /*exitCode*/) {
    impl_->speaker.hertz.store(0);
    impl_->Present(Impl::BlinkOn(impl_->Elapsed()));
    if (!impl_->settings.screenshot.empty()) impl_->Screenshot(impl_->settings.screenshot);
}

}  // namespace kiertola
