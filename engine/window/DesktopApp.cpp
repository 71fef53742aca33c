/*
 * Runs the game loop around an SDL window: Open creates the window, renderer and live backends,
 * and Frame then polls events, steps the current world, swaps buffers and waits out the frame.
 * Frame does not call the renderer itself; Attach hooks RenderFrame into the world's RenderSystem,
 * so drawing happens during World::Step. The world and the live input backend belong to others and
 * may be replaced, so both are looked up again where they are needed. ApplySize is the one place
 * that passes the window's size and pixel ratio on to Screen, the renderer and input.
 */
#include "engine/window/DesktopApp.h"

#include <SDL.h>
#include "engine/gl/GlApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioService.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/window/FramePacer.h"
#include "engine/window/RenderSystem.h"
#include "engine/window/Screenshot.h"
#include "engine/window/SdlHapticsBackend.h"
#include "engine/window/SdlInputBackend.h"

namespace engine {
namespace {

// Waits until `seconds` after the performance counter read `start`: sleeps most of the wait,
// then spins the last millisecond (SDL_Delay is coarse).
void SleepUntil(Uint64 start, double freq, double seconds) {
    const auto elapsed = [&] { return (SDL_GetPerformanceCounter() - start) / freq; };
    // With 12.7 ms left this sleeps 11 ms, as the cast drops the fraction, and spins the rest.
    // Waits of 2 ms or less are spun entirely, and a moment already past returns at once.
    if (const double left = seconds - elapsed(); left > 0.002)
        SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (elapsed() < seconds) {
    }
}

// Number of recent render times kept for the median, about four seconds at 60 frames per second.
constexpr size_t kRenderSamples = 240;
}  // namespace

DesktopApp::DesktopApp() = default;

// The live backend when it is the one installed: the bot or a test may have put a scripted one
// in its place (which deletes the live one), so it is never held between calls.
SdlInputBackend* DesktopApp::LiveInput() {
    return dynamic_cast<SdlInputBackend*>(Input::backend());
}

DesktopApp::~DesktopApp() {
    // The attached world may be gone already, so its pointer is compared with the current one
    // before it is used. The hook captures this object and must not outlive it.
    if (_attached && World::FindCurrent() == _attached) {
        if (auto* rs = _attached->FindSystem<RenderSystem>()) rs->draw = nullptr;
    }
    // Takes the backend out just when it is still the live one; a scripted replacement stays
    // installed.
    if (_liveInput && LiveInput()) Input::SetBackend(nullptr);
    // The console and the renderer hold GL objects, so they go before the window and its context.
    _console.Shutdown();
    _renderer.reset();
    _window.reset();
}

bool DesktopApp::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    // Neither X nor Wayland named: nothing to show a window on (and asking SDL would make the
    // Wayland client print its own complaint first).
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driver && (!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // If this call starts SDL video, it leaves it running.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    // With neither X nor Wayland, SDL falls back to its off-screen driver: a window nobody
    // sees, which is no display.
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr || std::strcmp(current, "offscreen") == 0 ||
        std::strcmp(current, "dummy") == 0) {
        return false;
    }
    return SDL_GetNumVideoDisplays() > 0;
}

void DesktopApp::Open(int width, int height, const Options& options) {
    // Stored first because InstallBackends and ApplySize read the options from here.
    _options = options;
    Window::Options wo;
    wo.width = width;
    wo.height = height;
    wo.title = options.title;
    wo.hidden = options.hidden;
    _window = Window::Open(wo);
    _renderer = std::make_unique<GlRenderer>();
    if (options.debugConsole)
        _console.Init(_window->sdl(), _window->glContext(), options.consoleScale);
    // Comes before ApplySize, which hands the viewport to the live input backend and would
    // otherwise find none.
    InstallBackends();
    ApplySize();
    const glm::ivec2 scene =
        GlRenderer::ScaledSize(_window->drawableSize(), _renderer->sceneScale());
    Log::Info("window: {}x{} points, {}x{} pixels (ratio {}), scene {}x{}, OpenGL {}", width,
              height, _window->drawableSize().x, _window->drawableSize().y, Screen::pixelRatio(),
              scene.x, scene.y, _window->glDescription());
    // The first measured frame time counts from here.
    _lastCounter = SDL_GetPerformanceCounter();
}

void DesktopApp::InstallBackends() {
    if (_options.liveInput) {
        Input::Install<SdlInputBackend>();
        _liveInput = true;
    }
    if (_options.liveAudio) {
        // This registers just a factory; the device is opened when the factory is called.
        AudioService::SetBackendFactory(
            []() -> std::unique_ptr<AudioBackend> { return SdlMixerAudioBackend::Open(); });
    }
    if (_options.liveHaptics) {
        // When Open returns nothing, the current haptics backend stays in place.
        if (auto rumble = SdlHapticsBackend::Open()) Haptics::SetBackend(std::move(rumble));
    }
}

void DesktopApp::Restart() {
    if (!_window) return;
    // Forgetting the old world makes the next Frame hook the new one, even if it sits at the same
    // address.
    _attached = nullptr;
    _quit = false;
    // A fresh renderer starts with default settings, so ApplySize below has to give it the scene
    // scale again.
    _renderer = std::make_unique<GlRenderer>();
    InstallBackends();
    ApplySize();
    _lastCounter = SDL_GetPerformanceCounter();
}

// The option wins over the window's report, of which the horizontal scale is used; 1 is the
// fallback, so the result is above zero for any ordinary input.
float DesktopApp::PixelRatio() const {
    if (_options.pixelRatio > 0) return _options.pixelRatio;
    const float reported = _window->pixelScale().x;
    return reported > 0 ? reported : 1.f;
}

float DesktopApp::SceneScale(float pixelRatio, float sceneMaxPixelRatio) {
    // Written as negated comparisons so that NaN also falls back to full scale.
    if (!(sceneMaxPixelRatio > 0) || !(pixelRatio > 0)) return 1.f;
    // Ratio 3 with limit 1.5 gives 0.5; ratio 1 with the same limit gives 1, because the scene is
    // not drawn larger than the window.
    return std::min(1.f, sceneMaxPixelRatio / pixelRatio);
}

void DesktopApp::SetSceneMaxPixelRatio(float ratio) {
    _options.sceneMaxPixelRatio = ratio;
    if (!_window) return;
    const float before = _renderer->sceneScale();
    ApplySize();
    // Logs just a real change: on a ratio 1 window, going from limit 2 to 3 keeps the scale at 1.
    if (_renderer->sceneScale() != before) {
        const glm::ivec2 scene =
            GlRenderer::ScaledSize(_window->drawableSize(), _renderer->sceneScale());
        Log::Info("scene: {}x{} pixels", scene.x, scene.y);
    }
}

void DesktopApp::ApplySize() {
    const glm::ivec2 d = _window->drawableSize();
    // A window without area keeps the last usable sizes.
    if (d.x < 1 || d.y < 1) return;
    if (_options.screenFromWindow) {
        Screen::SetSize(d.x, d.y);
        Screen::SetPixelRatio(PixelRatio());
    }
    if (_renderer) _renderer->SetSceneScale(SceneScale(PixelRatio(), _options.sceneMaxPixelRatio));
    if (SdlInputBackend* live = LiveInput()) live->SetViewport(_window->pixelScale(), d);
}

void DesktopApp::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) _quit = true;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            ApplySize();
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
        // Handled ahead of ProcessEvent, which ignores events while the console is hidden and so
        // could not open it. Skipping key repeats makes a held key toggle once.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat &&
            _console.initialised()) {
            _console.Toggle();
            continue;
        }
        // The console has first claim; what it uses does not reach the game's input.
        if (_console.ProcessEvent(e)) continue;
        if (SdlInputBackend* live = LiveInput()) live->Feed(e);
    }
}

void DesktopApp::Attach(World& world) {
    // Frame calls this every time, so an already hooked world returns early.
    if (_attached == &world && world.FindSystem<RenderSystem>()) return;
    _attached = &world;
    world.GetSystem<RenderSystem>().draw = [this] { RenderFrame(); };
    // The live backend's events are sampled at the start of every frame.
    if (_liveInput) world.GetSystem<InputSystem>();
}

void DesktopApp::RenderFrame() {
    World* world = World::FindCurrent();
    if (!world || !_renderer) return;
    const glm::ivec2 d = _window->drawableSize();
    // Compares on every frame, so a change that came without a resize event is still picked up
    // before drawing.
    if (_options.screenFromWindow &&
        (d.x != Screen::width() || d.y != Screen::height() || PixelRatio() != Screen::pixelRatio()))
        ApplySize();
    const uint64_t t0 = SDL_GetPerformanceCounter();
    _renderer->Render(*world, d.x, d.y, _console.debugView);
    // Waiting for the GPU makes the time below cover the drawing itself, not just its submission.
    if (!_options.externallyPaced) glFinish();
    _lastRenderMs = static_cast<float>((SDL_GetPerformanceCounter() - t0) * 1000.0 /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
    // The first 240 samples are appended while the index runs along and wraps to 0; from then on
    // each new sample replaces the oldest.
    if (_renderMs.size() < kRenderSamples) {
        _renderMs.push_back(_lastRenderMs);
    } else {
        _renderMs[_renderMsNext] = _lastRenderMs;
    }
    _renderMsNext = (_renderMsNext + 1) % kRenderSamples;
    // Drawn after the measurement, so the console's own cost is not in the render time it shows.
    _console.Draw(_lastFrameMs, _lastRenderMs);
}

bool DesktopApp::Frame() {
    if (!_window) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    PollEvents();
    if (StopSignals::Received() != 0) _quit = true;
    float dt = _frameClock ? _frameClock() : _fixedFrameTime;
    // A frame clock comes first, then the fixed time, then measured time. A zero from the clock is
    // kept as it is.
    if (dt <= 0 && !_frameClock) dt = static_cast<float>((frameStart - _lastCounter) / freq);
    // Updated in every mode, so going back to measured time does not begin with one huge step.
    _lastCounter = frameStart;
    _lastFrameMs = dt * 1000.f;
    if (World* world = World::FindCurrent()) {
        Attach(*world);
        world->Step(dt);
        // Set after the step, so a vSyncCount the game has just changed already applies to the
        // swap below.
        _window->SetSwapInterval(FramePacer::SwapInterval(Time::vSyncCount()));
    } else {
        // Nothing to run yet: keep the window alive and cleared.
        glViewport(0, 0, _window->drawableSize().x, _window->drawableSize().y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    _window->Swap();
    ++_frames;
    _lastWorkMs = static_cast<float>((SDL_GetPerformanceCounter() - frameStart) * 1000.0 / freq);
    if (_options.externallyPaced) {
        // The browser's next animation frame is the wait.
    } else if (_frameClock) {
        SleepUntil(frameStart, freq, dt);  // as long as the recorded frame took
    } else if (_fixedFrameTime <= 0) {
        const int target = World::FindCurrent() ? Time::targetFrameRate() : 60;
        const int vsync = World::FindCurrent() ? Time::vSyncCount() : 0;
        const double now = SDL_GetPerformanceCounter() / freq;
        // SleepUntil counts from the frame's start but WaitSeconds from now, so the time already
        // spent is added: 4 ms spent and 12 ms to wait make 16 ms.
        SleepUntil(frameStart, freq,
                   now - frameStart / freq +
                       FramePacer::WaitSeconds(target, vsync, frameStart / freq, now));
    }
    // A close request still lets the current frame finish.
    return !_quit;
}

void DesktopApp::RunFrames(int frames) {
    for (int i = 0; i < frames && !_quit; ++i) Frame();
}

void DesktopApp::RunSeconds(float seconds) {
    const uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float simulated = 0;
    while (!_quit) {
        // A fixed frame time counts simulated seconds, so steps of 0.25 reach 1 second after four
        // frames however long they take; otherwise real time decides.
        if (_fixedFrameTime > 0 ? simulated >= seconds
                                : (SDL_GetPerformanceCounter() - start) / freq >= seconds) {
            break;
        }
        Frame();
        simulated += _fixedFrameTime;
    }
}

// Works without a window too, so a failed Open can still be reported.
void DesktopApp::ShowError(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                                 _window ? _window->sdl() : nullptr) != 0) {
        Log::Warning("message box: {}", SDL_GetError());
    }
}

void DesktopApp::Run() {
    while (Frame()) {
    }
}

// Leaves the stored render times alone, and waits for the GPU even when frames are paced
// externally.
float DesktopApp::RenderNow() {
    World* world = World::FindCurrent();
    if (!world || !_renderer) return 0;
    const glm::ivec2 d = _window->drawableSize();
    const uint64_t t0 = SDL_GetPerformanceCounter();
    _renderer->Render(*world, d.x, d.y, _console.debugView);
    glFinish();
    return static_cast<float>((SDL_GetPerformanceCounter() - t0) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

std::vector<uint8_t> DesktopApp::ReadPixels(int& width, int& height) {
    const glm::ivec2 d = _window->drawableSize();
    width = d.x;
    height = d.y;
    if (World* world = World::FindCurrent()) {
        // Draws again because the back buffer's contents are undefined after a swap. A visible
        // console is part of the picture.
        _renderer->Render(*world, d.x, d.y, _console.debugView);
        _console.Draw(_lastFrameMs, _lastRenderMs);
    }
    glFinish();
    return Screenshot::ReadPixels(d.x, d.y);
}

void DesktopApp::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadPixels(w, h);
    // Before "::" the language looks up just types and namespaces, so this names the Screenshot
    // helper and not this method.
    Screenshot::WritePng(path, w, h, px);
}

float DesktopApp::renderMsMedian() const {
    if (_renderMs.empty()) return 0;
    // Works on a copy because nth_element reorders, and the ring relies on its order. With an even
    // count the upper middle is returned: 1, 2, 3, 4 gives 3.
    std::vector<float> v = _renderMs;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace engine
