// sparksquad in a page: the web entry point. The page (index.html, loader.js) loads the data
// package and passes the game's flags as arguments, pre.js has loaded the saves' folder from
// IndexedDB before main; main opens the window on the page's canvas, loads the boot scene and
// hands the frames to the browser. What it makes lives on after it returns, until the page
// closes.
//
// Flags: the game's own (CommandLine.h); --data-dir is the IndexedDB folder. Besides them,
// --debug (the page's ?debug) makes the F1 debug console (with its recording entries; a
// recording is offered as a download) and window.sparkSquad.debug(name, value) available; the
// page passes the debug options only with it.
#include <emscripten.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/sparksquad/CommandLine.h"
#include "apps/sparksquad/GameSetup.h"
#include "apps/sparksquad/Replays.h"
#include "apps/sparksquad/WebStatus.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolderSync.h"
#include "engine/platform/FileExport.h"
#include "engine/platform/Haptics.h"
#include "engine/window/DesktopApp.h"
#include "engine/window/web/BrowserLoop.h"
#include "engine/window/web/VibrationHapticsBackend.h"
#include "game/GameTypes.h"
#include "game/flow/DebugOptions.h"

namespace {

using sparksquad::Options;

// Everything a running page needs, made once and never destroyed; the world and what belongs
// to one run are made again for every fresh start (a recording begins with one).
struct WebGame {
    Options options;
    bool debug = false;
    engine::DesktopApp app;
    game::DebugOptions debugOptions;
    std::unique_ptr<engine::World> world;
    sparksquad::RunTools run;  // the replays, report and bot of this run
    std::unique_ptr<sparksquad::WebStatus> status;
};

WebGame* g_game = nullptr;

// JavaScript inside: clang-format would take it for C++.
// clang-format off

// pre.js: copies the data folder to IndexedDB (one copy at a time).
EM_JS(void, CopyDataFolder, (), { Module.sparkSquadStorage.commit(); });

// The page's size in CSS pixels and its pixel ratio.
EM_JS(int, PageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, PageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });
EM_JS(double, PixelRatio, (), { return window.devicePixelRatio || 1; });

// A fault that stops the game: said on the page (and in its console) instead of a blank canvas.
EM_JS(void, ShowFault, (const char* text), { Module.sparkSquadFault(UTF8ToString(text)); });

// A file of the data folder offered as a download (a recording saved from the console).
EM_JS(void, OfferDownload, (const char* path, const char* name), {
    const blob = new Blob([FS.readFile(UTF8ToString(path))], {type: "application/octet-stream"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// clang-format on

// Takes out the page's own flags; what is left is the game's command line.
std::vector<char*> PageFlags(int argc, char** argv, bool& debug) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--debug") == 0) {
            debug = true;
            continue;
        }
        rest.push_back(argv[i]);
    }
    return rest;
}

void Fault(const std::string& text) {
    engine::Log::Error("{}", text);
    ShowFault(text.c_str());
}

// The process-wide pieces a fresh start resets, put in place again: the data folder with its
// copy in IndexedDB, vibration through the browser.
void OpenPlatform(const Options& o) {
    sparksquad::OpenDataFolder(o);
    engine::DataFolderSync::SetListener([] { CopyDataFolder(); });
    if (auto vibration = engine::VibrationHapticsBackend::Open())
        engine::Haptics::SetBackend(std::move(vibration));
}

void OpenWindow(WebGame& g) {
    engine::DesktopApp::Options wo;
    wo.debugConsole = g.debug;
    wo.consoleScale = static_cast<float>(PixelRatio());
    wo.externallyPaced = true;
    g.app.Open(PageWidth(), PageHeight(), wo);
    if (!g.debug) return;
    sparksquad::AddDebugOptionsToConsole(g.app.console(), g.debugOptions);
    sparksquad::AddRecordingToConsole(g.app.console(), g.app, g.options);
    engine::FileExport::SetHandler([](const std::filesystem::path& file) {
        OfferDownload(file.c_str(), file.filename().c_str());
        return "offered " + file.filename().string() + " as a download";
    });
}

// One run in a fresh world: the page's start, and each fresh start a recording asks for.
void StartRun(WebGame& g) {
    const Options& o = g.options;
    g.world = std::make_unique<engine::World>();
    g.run = sparksquad::BeginRun(*g.world, o, &g.app, nullptr, false);
    g.status = std::make_unique<sparksquad::WebStatus>();
    g.world->LoadSceneNow(0);
}

// The console's "Start recording" ends the run to start afresh from the save, as the desktop's
// run loop does.
void StartAfresh(WebGame& g) {
    g.run.replays->Finish(true);
    g.status.reset();
    g.run = {};
    g.world.reset();
    sparksquad::PrepareFreshStart(g.options, &g.app);
    OpenPlatform(g.options);
    StartRun(g);
}

void Frame() {
    WebGame& g = *g_game;
    g.app.Frame();
    g.status->AfterFrame(g.app);
    if (g.app.quitRequested() && sparksquad::RunAgain()) StartAfresh(g);
}

}  // namespace

// window.sparkSquad.debug(name, value) with ?debug: runs a debug option as the console's button
// would. 1 when it ran.
extern "C" EMSCRIPTEN_KEEPALIVE int spark_debug_option(const char* name, const char* value) {
    if (!g_game || !g_game->debug) return 0;
    std::string error;
    const std::optional<std::string> v =
        value && *value ? std::optional<std::string>(value) : std::nullopt;
    sparksquad::NoteConsoleAction(name, v);
    if (!g_game->debugOptions.Invoke(name, v, &error)) {
        engine::Log::Warning("debug option {}: {}", name, error);
        return 0;
    }
    return 1;
}

// window.sparkSquad.consoleAction(category, label, argument) with ?debug: presses a console
// entry as its button would. 1 when there was one.
extern "C" EMSCRIPTEN_KEEPALIVE int spark_console_action(const char* category, const char* label,
                                                         const char* argument) {
    if (!g_game || !g_game->debug) return 0;
    return g_game->app.console().Invoke(category, label, argument ? argument : "") ? 1 : 0;
}

// window.sparkSquad.uiRects(path): where UI nodes are on the page (WebStatus::UiRects).
extern "C" EMSCRIPTEN_KEEPALIVE const char* spark_ui_rects(const char* path) {
    static std::string json;
    json = g_game ? sparksquad::WebStatus::UiRects(path, g_game->app.window()->pixelScale()) : "[]";
    return json.c_str();
}

// The page's console button with ?debug: F1 for a phone, which has no keys.
extern "C" EMSCRIPTEN_KEEPALIVE void spark_toggle_console() {
    if (g_game && g_game->debug && g_game->app.console().initialised())
        g_game->app.console().Toggle();
}

int main(int argc, char** argv) {
    bool debug = false;
    std::vector<char*> args = PageFlags(argc, argv, debug);
    int exitCode = 0;
    const std::optional<Options> parsed =
        sparksquad::ParseCommandLine(static_cast<int>(args.size()), args.data(), exitCode);
    if (!parsed) {
        Fault("the page passed flags the game does not take");
        return exitCode;
    }
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    OpenPlatform(*parsed);
    if (parsed->seed) engine::Random::InitState(*parsed->seed);  // a fresh start seeds itself

    g_game = new WebGame();
    g_game->options = *parsed;
    g_game->debug = debug;
    try {
        OpenWindow(*g_game);
        StartRun(*g_game);
    } catch (const engine::DataError& e) {
        Fault(std::string("The game's data is damaged: ") + e.what());
        return 1;
    } catch (const std::exception& e) {
        Fault(std::string("The game cannot start: ") + e.what());
        return 1;
    }
    engine::BrowserLoop::Start(
        Frame, [](const char* what) { Fault(std::string("The game stopped: ") + what); });
    return 0;
}
