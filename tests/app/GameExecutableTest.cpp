// The game's executable as a player, a script or CI starts it: the command line and its exit
// codes, damaged saves, saves that cannot be written, signals, and a data fault in a window.
// Each case starts build/bin/sparksquad in a fresh data folder and reads its exit code, its
// output and what it left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/app/GameRun.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/RunSql.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using apptest::CountOf;
using apptest::GameRun;
using apptest::HaveProgram;
using apptest::Outcome;
using apptest::ReadText;
using apptest::WaitFor;
using apptest::Xvfb;
using testsupport::RunSql;

class GameExecutableTest : public ::testing::Test {
protected:
    fs::path Data() const { return _dir.path() / "data"; }
    fs::path Report() const { return _dir.path() / "report.json"; }
    // A save as the game writes it.
    void PrepareSave(int level, float money) {
        auto store = engine::KeyValueStore::OpenDir(Data());
        store->SetInt("Level", level);
        store->SetFloat("Money", money);
        store->SetInt("StartVoltageUpgrade", 3);
    }
    nlohmann::json ReadReport() const { return nlohmann::json::parse(ReadText(Report())); }
    // The save store is open (the first thing a run does), and a little more: frames are
    // running.
    bool WaitUntilRunning() const {
        const bool open = WaitFor([&] { return fs::exists(Data() / "prefs.sqlite3"); });
        std::this_thread::sleep_for(500ms);
        return open;
    }
    // The bot has tapped START: the game scene is up and its states have changed (the
    // publisher's notice is the game's own sign of it).
    bool WaitUntilPlaying() const {
        return WaitFor(
            [&] {
                return ReadText(Data() / "analytics.jsonl").find("level_started") !=
                       std::string::npos;
            },
            120s);
    }

    engine::test::TempDir _dir;
};

// ---- the command line

struct CommandCase {
    const char* name;
    std::vector<std::string> args;  // "DATA" and "REPORT" stand for the test's folder and file
    int exitCode;
    const char* says;  // on stderr
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

const CommandCase kCommandCases[] = {
    {"FramesNotANumber", {"--frames", "abc"}, 2, "--frames: 'abc' is not a number"},
    {"FramesFraction", {"--frames", "5.5"}, 2, "not a whole number"},
    {"FixedStepNan", {"--headless", "--fixed-step", "nan"}, 2, "'nan' is not a finite number"},
    {"FixedStepInfinite", {"--headless", "--fixed-step", "inf"}, 2, "not a finite number"},
    {"SecondsMinusInfinite", {"--headless", "--seconds", "-inf"}, 2, "not a finite number"},
    {"FixedStepTooLong", {"--headless", "--fixed-step", "0.5"}, 2, "not in"},
    {"EmptyDataDir", {"--headless", "--data-dir", ""}, 2, "--data-dir: an empty path"},
    {"EmptyReport", {"--headless", "--report", ""}, 2, "--report: an empty path"},
    {"UnknownDebugOption",
     {"--headless", "--debug-option", "Nope"},
     2,
     "no debug option named \"Nope\" (the options are ResetSaveData, HardRestart, JumpToLevel=N"},
    {"DebugOptionBadValue", {"--headless", "--debug-option", "JumpToLevel=x"}, 2, "whole number"},
    {"DebugOptionValueForAnOperation",
     {"--headless", "--debug-option", "AddMoney_5K=3"},
     2,
     "takes no value"},
    {"ReportInAMissingFolder",
     {"--headless", "--frames", "5", "--report", "DATA/missing/r.json"},
     1,
     "does not exist"},
    {"ReportIsAFolder", {"--headless", "--frames", "5", "--report", "DATA"}, 1, "is a folder"},
    {"ScreenshotWithHeadless", {"--headless", "--screenshot", "REPORT"}, 2, "needs a window"},
};

class CommandLineTest : public GameExecutableTest,
                        public ::testing::WithParamInterface<CommandCase> {};

// Refused before the run: the exit code, one line saying why, and nothing written.
TEST_P(CommandLineTest, BadRequestIsRefusedBeforeTheRun) {
    fs::create_directories(Data());
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a.rfind("DATA", 0) == 0) a = Data().string() + a.substr(4);
        if (a == "REPORT") a = Report().string();
        args.push_back(a);
    }
    args.insert(args.end(), {"--data-dir", (Data() / "run").string()});
    const Outcome o = GameRun(args).Run();
    EXPECT_EQ(o.exitCode, GetParam().exitCode) << o.err;
    EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(Data() / "run"));
}

INSTANTIATE_TEST_SUITE_P(Flags, CommandLineTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameExecutableTest, SecondsTakesAFraction) {
    const Outcome o = GameRun({"--headless", "--seconds", "5.4", "--data-dir", Data().string(),
                               "--report", Report().string()})
                          .Run();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_FALSE(ReadReport()["stateChanges"].empty());
}

TEST_F(GameExecutableTest, BareBinaryWithoutADisplaySaysSo) {
    const Outcome o = GameRun({"--frames", "5", "--data-dir", Data().string()})
                          .Unset("DISPLAY")
                          .Unset("WAYLAND_DISPLAY")
                          .Unset("SDL_VIDEODRIVER")
                          .Run();
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
    EXPECT_EQ(CountOf(o.err, "\n"), 1) << o.err;
}

// Failures while running: each is exit code 1 and one line naming what failed.
TEST_F(GameExecutableTest, OutputsAndOptionsThatFailWhileRunningExitOne) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"report to a full disk", {"--frames", "10", "--report", "/dev/full"}, "/dev/full"},
        {"option the run ended before",
         {"--frames", "10", "--debug-option", "AddMoney_5K"},
         "debug option AddMoney_5K did not run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--data-dir", Data().string()});
        const Outcome o = GameRun(args).Run();
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(CountOf(o.err, c.says), 1) << o.err;
        EXPECT_EQ(CountOf(o.err, "[error]"), 1) << o.err;
    }
}

// ---- damaged saves

struct SaveCase {
    const char* name;
    const char* row;  // (key, kind, value) as written into the file by hand
    const char* key;
    int savedLevel;  // the rest of the save: this level, 50 money, start voltage level 3
    int levelShown;  // the number of the level the bot then plays
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

const SaveCase kSaveCases[] = {
    {"UpgradeZero", "('IncomeUpgrade', 0, 0)", "IncomeUpgrade", 2, 3},
    {"UpgradeNotANumber", "('AttackSpeedUpgrade', 0, 'abc')", "AttackSpeedUpgrade", 2, 3},
    {"UpgradeNegative", "('AttackDistanceUpgrade', 0, -7)", "AttackDistanceUpgrade", 2, 3},
    {"LevelNegative", "('Level', 0, -5)", "Level", 2, 1},
    {"LevelNearOverflow", "('Level', 0, 2147483646)", "Level", 2, 1},
    {"MoneyHuge", "('Money', 1, 3e38)", "Money", 2, 3},
    {"MoneyInfinite", "('Money', 1, 9e999)", "Money", 2, 3},
    {"MoneyNegative", "('Money', 1, -50)", "Money", 2, 3},
    {"VibrationNotASwitch", "('VibrationEnabled', 0, 7)", "VibrationEnabled", 2, 3},
    {"SoundNotASwitch", "('IsMuted', 0, 5)", "IsMuted", 2, 3},
    // The first level is the one with the steering lesson.
    {"TutorialNegative", "('SteerGroup', 0, -1)", "SteerGroup", 0, 1},
};

class DamagedSaveRunTest : public GameExecutableTest,
                           public ::testing::WithParamInterface<SaveCase> {};

// The game starts, plays, and keeps the rest of the save; one warning names the key.
TEST_P(DamagedSaveRunTest, BadValueFallsBackAndTheGamePlays) {
    PrepareSave(GetParam().savedLevel, 50);
    RunSql(Data() / engine::KeyValueStore::kFileName,
           std::string("INSERT OR REPLACE INTO prefs VALUES") + GetParam().row);
    const Outcome o = GameRun({"--headless", "--autoplay", "--levels", "1", "--seed", "1",
                               "--data-dir", Data().string(), "--report", Report().string()})
                          .Run();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(CountOf(o.err, "save: \"" + std::string(GetParam().key) + "\""), 1) << o.err;
    EXPECT_EQ(CountOf(o.err, "[warning]"), 1) << o.err;
    const auto report = ReadReport();
    ASSERT_EQ(report["levels"].size(), 1u);
    EXPECT_EQ(report["levels"][0]["number"], GetParam().levelShown);
    EXPECT_EQ(report["levels"][0]["result"], "win");
    auto store = engine::KeyValueStore::OpenDir(Data());
    EXPECT_GE(store->GetInt("StartVoltageUpgrade"), 3);  // kept (the bot may have bought more)
    EXPECT_EQ(store->GetInt("Level"), GetParam().levelShown);  // won: one more than played
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveRunTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A save with all the money there is: the bot buys a few cards per screen and plays on.
TEST_F(GameExecutableTest, BotWithVastMoneyBuysAFewCardsAndPlays) {
    PrepareSave(0, 1e9f);
    const Outcome o = GameRun({"--headless", "--autoplay", "--levels", "1", "--seconds", "600",
                               "--data-dir", Data().string()})
                          .Run();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Level 1: win"), std::string::npos) << o.out;
    auto store = engine::KeyValueStore::OpenDir(Data());
    int bought = 0;
    for (const char* key :
         {"AttackSpeedUpgrade", "StartVoltageUpgrade", "AttackDistanceUpgrade", "IncomeUpgrade"})
        bought += store->GetInt(key, 1) - 1;
    bought -= 2;  // StartVoltageUpgrade was saved at 3
    EXPECT_GT(bought, 0);
    EXPECT_LE(bought, 6);  // the menu and the success screen, three cards each at most
}

// ---- saves that cannot be written

// A second copy on the same folder shows the progress the first holds, and says it is not
// saving; the first keeps the lock and saves on.
TEST_F(GameExecutableTest, SecondCopyShowsTheSavedProgress) {
    PrepareSave(4, 50);
    GameRun first({"--headless", "--seconds", "100000", "--data-dir", Data().string()});
    first.Start();
    ASSERT_TRUE(WaitUntilRunning());
    const Outcome second = GameRun({"--headless", "--autoplay", "--levels", "1", "--data-dir",
                                    Data().string(), "--report", Report().string()})
                               .Run();
    first.Signal(SIGTERM);
    const Outcome o = first.Wait();
    EXPECT_EQ(o.exitCode, 128 + SIGTERM);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(CountOf(second.err, "another running copy"), 1) << second.err;
    EXPECT_EQ(ReadReport()["levels"][0]["number"], 5);
    // The second copy's win was not saved over the first copy's save.
    EXPECT_EQ(engine::KeyValueStore::OpenDir(Data())->GetInt("Level"), 4);
}

// A data folder that cannot be made: the game plays, and says so once (not once per file).
TEST_F(GameExecutableTest, UnwritableDataFolderWarnsOnce) {
    std::ofstream(_dir.path() / "file") << "x";
    const fs::path folder = _dir.path() / "file" / "sparksquad";
    const Outcome o =
        GameRun({"--headless", "--seconds", "6", "--data-dir", folder.string()}).Run();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(CountOf(o.err, "[warning]"), 1) << o.err;
    EXPECT_NE(o.err.find(folder.string()), std::string::npos) << o.err;
}

// An analytics log that is a FIFO nobody reads must not hold the start.
TEST_F(GameExecutableTest, AnalyticsLogThatIsAFifoDoesNotHoldTheStart) {
    fs::create_directories(Data());
    ASSERT_EQ(mkfifo((Data() / "analytics.jsonl").c_str(), 0644), 0);
    const Outcome o =
        GameRun({"--headless", "--seconds", "6", "--data-dir", Data().string()}).Run(60s);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(CountOf(o.err, "analytics.jsonl (it is not a regular file)"), 1) << o.err;
}

// ---- signals

TEST_F(GameExecutableTest, StopSignalsEndAHeadlessRunWithItsReport) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(Report());
        fs::remove(Data() / "analytics.jsonl");
        GameRun run({"--headless", "--autoplay", "--seconds", "1000000", "--data-dir",
                     Data().string(), "--report", Report().string()});
        run.Start();
        ASSERT_TRUE(WaitUntilPlaying());
        run.Signal(signal);
        const Outcome o = run.Wait(60s);
        EXPECT_EQ(o.exitCode, 128 + signal) << o.err;
        ASSERT_TRUE(fs::exists(Report()));
        EXPECT_FALSE(ReadReport()["stateChanges"].empty());
    }
}

// ---- in a window (a private X server)

class WindowedRunTest : public GameExecutableTest {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb")) GTEST_SKIP() << "no Xvfb";
        _x = std::make_unique<Xvfb>();
        if (_x->display().empty()) GTEST_SKIP() << "Xvfb did not start";
    }
    // Points a run at the private X server.
    void Windowed(GameRun& run) {
        run.Set("DISPLAY", _x->display())
            .Set("SDL_AUDIODRIVER", "dummy")
            .Unset("SDL_VIDEODRIVER")
            .Unset("WAYLAND_DISPLAY");
    }
    std::unique_ptr<Xvfb> _x;
};

// A window closed by its session (SIGHUP) ends like a headless run: report, 128 + 1.
TEST_F(WindowedRunTest, HangUpEndsTheWindowedRunWithItsReport) {
    GameRun run({"--autoplay", "--seconds", "100000", "--data-dir", Data().string(), "--report",
                 Report().string()});
    Windowed(run);
    run.Start();
    // Past the boot scene's logo, the loading bar and the menu: the bot has started a level.
    ASSERT_TRUE(WaitUntilPlaying());
    run.Signal(SIGHUP);
    const Outcome o = run.Wait(60s);
    EXPECT_EQ(o.exitCode, 128 + SIGHUP) << o.err;
    ASSERT_TRUE(fs::exists(Report()));
    EXPECT_FALSE(ReadReport()["stateChanges"].empty());
}

TEST_F(WindowedRunTest, ScreenshotToAFullDiskExitsOne) {
    GameRun run({"--frames", "3", "--data-dir", Data().string(), "--screenshot", "/dev/full"});
    Windowed(run);
    const Outcome o = run.Run(60s);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(CountOf(o.err, "/dev/full"), 1) << o.err;
}

// A data fault at start in a window someone sees: one line on stderr naming the file, and a
// message box over the window; the game exits 1 once the box is dismissed (here: killed).
TEST_F(WindowedRunTest, DataFaultShowsAMessageBox) {
    if (!HaveProgram("xwininfo")) GTEST_SKIP() << "no xwininfo";
    const fs::path assets = _dir.path() / "assets";
    fs::copy(SPARK_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "project.json", std::ios::trunc) << "{";
    GameRun run({"--seconds", "100000", "--data-dir", Data().string()});
    Windowed(run);
    run.Set("SPARK_ASSETS", assets.string());
    run.Start();
    const std::string listWindows = "xwininfo -display " + _x->display() + " -root -tree";
    const bool boxShown = WaitFor(
        [&] {
            std::string listing;
            if (FILE* pipe = popen(listWindows.c_str(), "r")) {
                char buffer[512];
                while (fgets(buffer, sizeof buffer, pipe)) listing += buffer;
                pclose(pipe);
            }
            return listing.find("Spark Squad cannot start") != std::string::npos;
        },
        60s);
    EXPECT_TRUE(boxShown);
    const std::string err = run.ErrSoFar();
    EXPECT_EQ(CountOf(err, "[error]"), 1) << err;
    EXPECT_NE(err.find("project.json"), std::string::npos) << err;
    run.Signal(SIGKILL);
    run.Wait(30s);
}

}  // namespace
