#pragma once
// The desktop runner: opens the window, installs the live backends (SDL pointer and keys,
// SDL_mixer sound, SDL rumble where a device exists), and runs frames of the current world —
// events, World::Step with the real frame time, the renderer in the world's render phase, the
// debug console on top, the buffer swap, then frame pacing by Time's target frame rate when
// vertical sync is off.
//
//   engine::DesktopApp app;
//   app.Open();                          // 720 x 1280, or throws WindowError
//   ... load the boot scene ...
//   app.Run();                           // until the window closes
//   // or, for --screenshot FILE --frames N:
//   app.SetFixedFrameTime(1.f / 60);     // repeatable runs
//   app.RunFrames(N);
//   app.Screenshot(FILE);
//
// Open it before the world's sound service is made, so that the service picks up SDL_mixer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/DebugConsole.h"
#include "engine/window/Window.h"

namespace engine {

class GlRenderer;
class SdlInputBackend;
class World;

class DesktopApp {
public:
    struct Options {
        std::string title = "Spark Squad";
        bool hidden = false;      // no visible window (screenshots)
        bool liveAudio = true;    // SDL_mixer; off keeps the recording backend
        bool liveInput = true;    // SDL pointer and keys
        bool liveHaptics = true;  // SDL rumble when a device exists
        // Device pixels per window point; 0 takes what the window reports (drawable pixels over
        // window points). Set, it stands in for a dense screen on an ordinary display: open the
        // window at points × ratio and say the ratio here.
        float pixelRatio = 0;
        // The most device pixels per window point the 3D scene draws at (the UI always draws at
        // full resolution); 0 or less: no limit. At ratio 3 and 1.5 the scene draws at half
        // the window's pixels.
        float sceneMaxPixelRatio = 1.5f;
        // The window sets Screen's size and pixel ratio (at start and on every resize). Off, the
        // caller keeps Screen as it wants it (a replay plays on its recorded screen) and the
        // window only draws into whatever size it has.
        bool screenFromWindow = true;
        // The F1 debug console; off leaves it out entirely (F1 does nothing).
        bool debugConsole = true;
        // Drawable pixels per window point, for the console's font (a page's pixel ratio).
        float consoleScale = 1.f;
        // The caller paces frames (a browser's animation frames): Frame() neither waits for the
        // target frame rate nor waits for the GPU (glFinish), and the render time measured is
        // the time to submit the frame.
        bool externallyPaced = false;
    };

    DesktopApp();
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Window points; throws WindowError when there is no display or no OpenGL 3.3.
    void Open(int width, int height, const Options& options);
    void Open(int width = 720, int height = 1280) { Open(width, height, Options{}); }
    bool isOpen() const { return _window != nullptr; }
    // Whether a window could open here that someone sees (a display, SDL video, neither the
    // dummy nor the off-screen driver).
    static bool DisplayAvailable();

    // One frame of the current world (nothing is stepped when there is no world). False once the
    // window has been asked to close.
    bool Frame();
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    void Run();  // until the window closes or Quit()
    void Quit() { _quit = true; }
    bool quitRequested() const { return _quit; }

    // Steps every frame by this many seconds instead of the measured time, unpaced (repeatable
    // screenshot runs); 0 goes back to real time.
    void SetFixedFrameTime(float seconds) { _fixedFrameTime = seconds; }
    // Takes each frame's time from `next` (a replay's recorded times) and paces the frame to
    // last that long, so the run plays at its real speed; empty goes back to measured time.
    void SetFrameClock(std::function<float()> next) { _frameClock = std::move(next); }

    // Ready for a fresh world after the process-wide state was reset (Statics::ResetAll), as
    // just after Open: the live backends installed again, the GPU copies of the old world's
    // meshes and textures dropped, Screen taken from the window, a Quit() forgotten.
    void Restart();

    // Draws the current world again (no step, no swap) and waits for the GPU; milliseconds taken.
    float RenderNow();
    // Draws the current state again and reads it back: RGBA8, top row first, drawable size.
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // The same, written as a PNG (throws std::runtime_error naming the file on failure).
    void Screenshot(const std::string& path);

    // See Options::sceneMaxPixelRatio; applies from the next frame.
    void SetSceneMaxPixelRatio(float ratio);
    // The fraction of the framebuffer the 3D scene draws at for a pixel ratio and a limit.
    static float SceneScale(float pixelRatio, float sceneMaxPixelRatio);

    // An error the player must see before the game exits: SDL's simple message box over the
    // window (blocks until it is dismissed).
    void ShowError(const std::string& title, const std::string& text);

    DebugConsole& console() { return _console; }
    const DebugConsole& console() const { return _console; }
    Window* window() const { return _window.get(); }
    GlRenderer* renderer() const { return _renderer.get(); }
    // Debug lines shown (the console's switch).
    bool debugView() const { return _console.debugView; }
    void SetDebugView(bool on) { _console.debugView = on; }

    // Milliseconds the renderer took per frame (draw submission through glFinish, or submission
    // alone when externally paced), recent frames.
    float renderMsMedian() const;
    float lastRenderMs() const { return _lastRenderMs; }
    // Milliseconds the last Frame() spent in events, the world's step and rendering.
    float lastWorkMs() const { return _lastWorkMs; }
    int framesRun() const { return _frames; }

private:
    void InstallBackends();
    void PollEvents();
    void ApplySize();
    float PixelRatio() const;
    void RenderFrame();
    void Attach(World& world);

    std::unique_ptr<Window> _window;
    std::unique_ptr<GlRenderer> _renderer;
    static SdlInputBackend* LiveInput();
    bool _liveInput = false;  // the window installed its live backend (owned by Input)
    DebugConsole _console;
    Options _options;
    bool _quit = false;
    float _fixedFrameTime = 0;
    std::function<float()> _frameClock;
    uint64_t _lastCounter = 0;
    float _lastFrameMs = 0, _lastRenderMs = 0, _lastWorkMs = 0;
    std::vector<float> _renderMs;  // ring of recent frames
    size_t _renderMsNext = 0;
    int _frames = 0;
    World* _attached = nullptr;
};

}  // namespace engine
