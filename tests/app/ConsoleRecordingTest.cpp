// The debug console's recording, in the process as the game runs it: "Start recording" ends the
// run for a fresh start, the next run records from its first frame, "Stop recording" closes the
// file in the data folder. Played by a new process, that file comes to the outcome the
// recording ended with: the fresh start in the same process is as fresh as a new process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/sparksquad/Replays.h"
#include "apps/sparksquad/WindowFlags.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/FileExport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/window/DesktopApp.h"
#include "game/GameTypes.h"
#include "game/bot/Autoplay.h"
#include "game/bot/RunReport.h"
#include "tests/engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A fresh start's first steps, as the game's main takes them.
void OpenData(const sparksquad::Options& o) {
    engine::PlayerPrefs::Open(o.dataDir);
    if (o.seed) engine::Random::InitState(*o.seed);
}

// One run of the bot in a fresh world, as the game's run does it, for `frames` frames or until
// the bot has played its levels; `during` is called after every frame.
template <class During>
void BotRun(const sparksquad::Options& o, int frames, During during) {
    engine::World world;
    const auto settings = engine::AssetDatabase::Get().LoadProjectSettings();
    sparksquad::ApplyDisplaySettings(settings.display, o.window, nullptr);
    sparksquad::RunReplays replays(world, o, nullptr);
    game::RunReport& report = game::RunReport::Begin();
    replays.UseReport(report);
    game::Autoplay::Options bot;
    bot.levels = o.levels;
    game::Autoplay& autoplay = game::Autoplay::Install(bot);
    world.LoadSceneNow(0);
    for (int i = 0; i < frames && !autoplay.finished(); ++i) {
        world.Step(static_cast<float>(o.fixedStep));
        during(i);
    }
    EXPECT_EQ(replays.Finish(true), 0);
}

TEST(ConsoleRecordingTest, ARecordingStartedFromTheConsolePlaysInANewProcess) {
    engine::test::TempDir dir;
    engine::Statics::ResetAll();
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    sparksquad::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.seed = 5;
    o.dataDir = (dir / "data").string();
    OpenData(o);
    engine::DesktopApp desktop;  // never opened: the console's buttons need only its Quit()
    engine::DebugConsole& console = desktop.console();
    sparksquad::AddRecordingToConsole(console, desktop, o);

    // A first run leaves the process's state far from a fresh start: a level won, money, pools.
    BotRun(o, 60 * 120, [](int) {});
    ASSERT_TRUE(console.Invoke("Replay", "Start recording (restarts from the save)"));
    EXPECT_TRUE(desktop.quitRequested());
    ASSERT_TRUE(sparksquad::RunAgain());
    EXPECT_FALSE(sparksquad::RunAgain());

    sparksquad::PrepareFreshStart(o, nullptr);
    OpenData(o);
    o.levels = 2;  // plays on past the frame where the recording stops
    fs::path file, offered;
    // The platform's way of handing the file to the player (a download on the web).
    engine::FileExport::SetHandler([&offered](const fs::path& f) {
        offered = f;
        return std::string("offered");
    });
    BotRun(o, 60 * 70, [&](int frame) {
        engine::ReplayRecorder* recorder = engine::ReplayRecorder::Find();
        ASSERT_TRUE(recorder);
        if (frame == 0) {
            EXPECT_TRUE(recorder->recording());
            // A second start while recording changes nothing.
            console.Invoke("Replay", "Start recording (restarts from the save)");
            EXPECT_FALSE(sparksquad::RunAgain());
        }
        if (frame == 60 * 60) {
            file = recorder->file();
            console.Invoke("Replay", "Stop recording and save");
        }
        if (frame == 60 * 60 + 1) {
            EXPECT_FALSE(recorder->recording());
        }
    });
    engine::FileExport::SetHandler({});
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), dir / "data" / "replays");
    EXPECT_EQ(offered, file);
    const std::string text = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // It starts from the save the first run left: level 2, with the money won.
    EXPECT_NE(text.find("{\"integer\":1,\"key\":\"Level\",\"kind\":\"int\"}"), std::string::npos);
    EXPECT_NE(text.find("\"to\":\"InGame\""), std::string::npos);
    engine::Statics::ResetAll();

    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(SPARKSQUAD_EXE, SPARKSQUAD_EXE, "--headless", "--replay", file.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replay did not come to the recorded outcome";
}

}  // namespace
