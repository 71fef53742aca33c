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
#include "tests/engine/platform/TempDir.h"

#ifndef SPARKSQUAD_EXE
#error "SPARKSQUAD_EXE names the game's executable"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Ran {
    int exitCode = -1;
    std::string err;
};

// Runs the game to its end (killed after two minutes, which fails the test). `env` is set in
// the child only.
Ran Game(const std::vector<std::string>& args,
         const std::vector<std::pair<std::string, std::string>>& env = {}) {
    engine::test::TempDir logs;
    const fs::path err = logs / "err.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(errFd, 2);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> all = {SPARKSQUAD_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Ran ran;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + 120s;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the game was still running after two minutes";
    }
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ran.err = ReadText(err);
    return ran;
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
        const Ran r = Game({"--headless", "--autoplay", "--levels", std::to_string(levels),
                            "--seed", "1", "--data-dir", Data().string(), "--record",
                            File().string(), "--report", (_dir / "recorded.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    Ran Replay(const std::vector<std::string>& more = {}) {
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

    const Ran r = Replay({"--report", (_dir / "replayed.json").string()});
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
    const Ran r = Replay();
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
    const Ran rewrite = Replay({"--rewrite-outcome"});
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
        const Ran r = Replay(more);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("excludes"), std::string::npos) << r.err;
    }
}

bool HaveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A private X server for a windowed run.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty() && c == '\n') _display = ":" + number;
    }
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

// Real frame times, the window's own screen and the bot's pointer through the window's input
// path: played headless, the run comes out the same.
TEST_F(ReplayRunTest, ARunRecordedInAWindowReplaysHeadless) {
    if (!HaveProgram("Xvfb")) GTEST_SKIP() << "no Xvfb";
    Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    const Ran recorded =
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
    const Ran r = Replay({"--report", (_dir / "replayed.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SameRunParts(_dir / "replayed.json"), SameRunParts(_dir / "recorded.json"));
}

}  // namespace
