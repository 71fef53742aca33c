// Recording runs and playing them back through the game's executable: a bot run over three
// levels replays headless to the same report, a run recorded in a window replays headless, the
// player's own saves are never touched, and files that cannot play the same are refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/app/GameRun.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"

#ifndef SPARKSQUAD_EXE
#error "SPARKSQUAD_EXE names the game's executable"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::WriteText;

using apptest::HaveProgram;
using apptest::Outcome;
using apptest::ReadText;
using apptest::Xvfb;

// Runs the game to its end (killed after two minutes, which fails the test). `env` is set in
// the child only.
Outcome Game(const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    apptest::GameRun run(args);
    for (const auto& [name, value] : env) run.Set(name, value);
    return run.Run();
}

// The parts of a report a replay reaches again (as /work's compare_report reads them): the
// levels without their wall-clock and timing figures, the money, the state changes, the notices.
nlohmann::json SameRunParts(const fs::path& report) {
    nlohmann::json r = nlohmann::json::parse(ReadText(report));
    for (auto& level : r["levels"])
        for (const char* timing : {"wallSeconds", "simMsMedian", "simMsP99"}) level.erase(timing);
    return {{"levels", r["levels"]},
            {"money", r["money"]},
            {"stateChanges", r["stateChanges"]},
            {"sdk", r["sdk"]}};
}

class ReplayRunTest : public ::testing::Test {
protected:
    fs::path Data() const { return _dir / "data"; }
    fs::path File() const { return _dir / "run.replay"; }
    // A headless bot run recorded into File(), its report in recorded.json.
    void RecordBotRun(int levels) {
        const Outcome r = Game({"--headless", "--autoplay", "--levels", std::to_string(levels),
                                "--seed", "1", "--data-dir", Data().string(), "--record",
                                File().string(), "--report", (_dir / "recorded.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    Outcome Replay(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"--headless", "--replay", File().string()};
        args.insert(args.end(), more.begin(), more.end());
        // A home of its own: a replay must make nothing there.
        return Game(args, {{"HOME", (_dir / "home").string()},
                           {"XDG_DATA_HOME", (_dir / "home" / "share").string()}});
    }
    engine::test::TempDir _dir;
};

TEST_F(ReplayRunTest, ABotRunOverThreeLevelsReplaysHeadlessToTheSameReport) {
    // A save with progress and an edited value in it: the replay starts from the very same one.
    {
        auto store = engine::KeyValueStore::OpenDir(Data());
        store->SetFloat("Money", 40);
        store->SetInt("StartVoltageUpgrade", 2);
    }
    RecordBotRun(3);
    const std::string saveBefore = ReadText(Data() / "prefs.sqlite3");
    const auto saveTime = fs::last_write_time(Data() / "prefs.sqlite3");
    fs::create_directories(_dir / "home");

    const Outcome r = Replay({"--report", (_dir / "replayed.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("came to its recorded outcome"), std::string::npos) << r.err;
    const nlohmann::json recorded = SameRunParts(_dir / "recorded.json");
    ASSERT_EQ(recorded["levels"].size(), 3u);
    for (const auto& level : recorded["levels"]) EXPECT_EQ(level["result"], "win");
    EXPECT_EQ(SameRunParts(_dir / "replayed.json"), recorded);
    // The player's saves and home are left as they were.
    EXPECT_EQ(ReadText(Data() / "prefs.sqlite3"), saveBefore);
    EXPECT_EQ(fs::last_write_time(Data() / "prefs.sqlite3"), saveTime);
    EXPECT_TRUE(fs::is_empty(_dir / "home"));
}

struct RefusalCase {
    const char* name;
    std::string (*edit)(const std::string& file);
    int exitCode;
    const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? "(no " + from + ")" : text.replace(at, from.size(), to);
}
// The file without its closing line: a run that never ended, so no checksum covers the header.
std::string Unclosed(const std::string& text) {
    return text.substr(0, text.rfind("{\"end\""));
}

const RefusalCase kRefusals[] = {
    {"CutShort", [](const std::string& t) { return t.substr(0, t.size() - 3); }, 2,
     "ends inside a line"},
    {"EditedFrames", [](const std::string& t) { return Replaced(t, "[\"d\",", "[\"u\","); }, 2,
     "checksum"},
    {"NotAReplay", [](const std::string&) { return std::string("hello\n"); }, 2, "cannot replay"},
    {"OtherFormatVersion",
     [](const std::string& t) { return Replaced(t, "\"version\":1", "\"version\":7"); }, 2,
     "a replay of format version 7; this build plays version 1"},
    {"WebBuild",
     [](const std::string& t) {
         return Replaced(Unclosed(t), "\"build\":\"desktop\"", "\"build\":\"web\"");
     },
     2, "recorded by the web build; this is the desktop build"},
    {"OtherOutcome", [](const std::string& t) { return Replaced(t, "\"money\":", "\"money\":1"); },
     1, "came to another outcome than recorded (it differs in money)"},
    // Warned, and played on.
    {"OtherCommit",
     [](const std::string& t) {
         const size_t end = t.rfind("\"commit\":\"");
         return t.substr(0, end) + "\"commit\":\"0000000" + t.substr(end + 10);
     },
     0, "was made with commit 0000000"},
    {"NoClosingLine", Unclosed, 0, "has no closing line"},
};

class ReplayRefusalTest : public ReplayRunTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReplayRefusalTest, SaysWhyWithItsExitCode) {
    RecordBotRun(1);
    WriteText(File(), GetParam().edit(ReadText(File())));
    const Outcome r = Replay();
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayRunTest, RewritingTheOutcomeKeepsTheInputsAndPlaysAgain) {
    RecordBotRun(1);
    const std::string text = ReadText(File());
    const size_t closing = text.rfind("{\"end\"");
    // As if a change of the game had moved the outcome on purpose.
    WriteText(File(), Replaced(text, "\"money\":", "\"money\":1"));
    ASSERT_EQ(Replay().exitCode, 1);
    const Outcome rewrite = Replay({"--rewrite-outcome"});
    ASSERT_EQ(rewrite.exitCode, 0) << rewrite.err;
    EXPECT_NE(rewrite.err.find("wrote this build's outcome"), std::string::npos) << rewrite.err;
    const std::string after = ReadText(File());
    EXPECT_EQ(after.substr(0, closing), text.substr(0, closing));
    EXPECT_EQ(after, text);  // this build's outcome is the one it was recorded with
    EXPECT_EQ(Replay().exitCode, 0);
}

// What a replay decides itself cannot be given again beside it.
TEST_F(ReplayRunTest, FlagsThatWouldChangeAReplayAreRefused) {
    for (const std::vector<std::string>& more : {std::vector<std::string>{"--seed", "2"},
                                                 {"--data-dir", Data().string()},
                                                 {"--autoplay"},
                                                 {"--record", (_dir / "other.replay").string()}}) {
        SCOPED_TRACE(more.front());
        const Outcome r = Replay(more);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("excludes"), std::string::npos) << r.err;
    }
}

// Real frame times, the window's own screen and the bot's pointer through the window's input
// path: played headless, the run comes out the same.
TEST_F(ReplayRunTest, ARunRecordedInAWindowReplaysHeadless) {
    if (!HaveProgram("Xvfb")) GTEST_SKIP() << "no Xvfb";
    Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    const Outcome recorded =
        Game({"--autoplay", "--seconds", "9", "--window", "480x800", "--pixel-ratio", "1.5",
              "--data-dir", Data().string(), "--record", File().string(), "--report",
              (_dir / "recorded.json").string()},
             {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = ReadText(File());
    EXPECT_NE(text.find("\"screen\":{\"height\":1200,\"pixelRatio\":1.5,\"width\":720}"),
              std::string::npos);
    // The bot started the level in the window.
    EXPECT_NE(text.find("\"to\":\"InGame\""), std::string::npos);
    const Outcome r = Replay({"--report", (_dir / "replayed.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SameRunParts(_dir / "replayed.json"), SameRunParts(_dir / "recorded.json"));
}

}  // namespace
