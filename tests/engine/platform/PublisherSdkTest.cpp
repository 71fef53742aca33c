/*
 * Drives PublisherSdk through its static calls and checks when the ready callback fires, what
 * happens to exceptions from callbacks, and what lands in the in-memory notices and in the
 * JSON-lines log file. The SDK and Log keep process-wide state, so the fixture resets both around
 * each test. Callbacks are registered before Initialize, and a log target is set before the
 * notices that should reach it. Tests of the log read the file back, or count captured warnings
 * when it cannot be written.
 */
#include "engine/platform/PublisherSdk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using Kind = PublisherSdk::Notice::Kind;

class PublisherSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublisherSdk::Reset();
        // Only errors are printed, yet warnings are still captured, so tests can count the ones
        // they provoke without cluttering the output.
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
    }
    void TearDown() override {
        PublisherSdk::Reset();
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }

    std::vector<nlohmann::json> ReadLog(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // A malformed or blank line makes parse throw, which fails the test. A missing file
            // gives an empty vector instead, so callers check the size before they index.
            lines.push_back(nlohmann::json::parse(line));  // each line stands alone
        }
        return lines;
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own empty folder. It
    // is removed in the destructor, after TearDown has reset the SDK.
    test::TempDir _dir;
};

TEST_F(PublisherSdkTest, ReadyDuringInitializeReachesTheCallbackRegisteredBefore) {
    bool insideInitialize = false;
    int calls = 0;
    bool calledInside = false;
    PublisherSdk::SetReadyCallback([&] {
        ++calls;
        calledInside = insideInitialize;
    });
    // Registering alone must not fire the callback; it has to wait for Initialize.
    EXPECT_EQ(calls, 0);
    insideInitialize = true;
    PublisherSdk::Initialize();
    insideInitialize = false;
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(calledInside);
    EXPECT_TRUE(PublisherSdk::IsReady());

    // No new callback is registered before this second Initialize, so the count has to stay at 1.
    PublisherSdk::Initialize();
    EXPECT_EQ(calls, 1) << "one registration, one call";
}

TEST_F(PublisherSdkTest, RestartRegistersAndInitializesAgain) {
    int calls = 0;
    for (int run = 0; run < 2; ++run) {  // the boot scene runs again after a save reset
        // There is no Reset between the rounds: the second registration reaches an SDK that is
        // already initialized and must still get its own call, giving 1 + 1 = 2.
        PublisherSdk::SetReadyCallback([&] { ++calls; });
        PublisherSdk::Initialize();
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(PublisherSdkTest, ManualReadinessWaitsForTheReport) {
    PublisherSdk::SetReadyMode(PublisherSdk::ReadyMode::Manual);
    int calls = 0;
    PublisherSdk::SetReadyCallback([&] { ++calls; });
    PublisherSdk::Initialize();
    EXPECT_TRUE(PublisherSdk::IsInitialized());
    EXPECT_FALSE(PublisherSdk::IsReady());
    EXPECT_EQ(calls, 0);
    PublisherSdk::ReportReady();
    // The repeated report checks that the callback is used up by the first one.
    PublisherSdk::ReportReady();
    EXPECT_EQ(calls, 1);
}

TEST_F(PublisherSdkTest, ThrowingCallbacksAreLoggedNotPassedOn) {
    PublisherSdk::SetReadyCallback([] { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(PublisherSdk::Initialize());
    EXPECT_NO_THROW(PublisherSdk::LevelCompleted(1, [] { throw std::runtime_error("bang"); }));
    // One error comes from the ready callback ("boom") and one from the completion callback
    // ("bang"). Both notices, initialize and level completed, are recorded all the same.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 2);
    EXPECT_EQ(PublisherSdk::Notices().size(), 2u);
}

TEST_F(PublisherSdkTest, NoticesAreRecordedAndLoggedAsJsonLines) {
    // OpenLog takes a folder, and "data" does not exist yet, so the later read also proves that
    // the folder gets created. SetLogFile, used further down, takes the file itself.
    PublisherSdk::OpenLog(_dir.path() / "data");
    PublisherSdk::Initialize();
    PublisherSdk::LevelStarted(3);
    int completions = 0;
    PublisherSdk::LevelCompleted(
        3, [&] { ++completions; }, "won");
    EXPECT_EQ(completions, 1);

    const auto& notices = PublisherSdk::Notices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[1].kind, Kind::LevelStarted);
    EXPECT_EQ(notices[1].level, 3);
    EXPECT_FALSE(notices[1].hasCallback);
    EXPECT_EQ(notices[2].kind, Kind::LevelCompleted);
    EXPECT_EQ(notices[2].text, "won");
    EXPECT_TRUE(notices[2].hasCallback);

    auto lines = ReadLog(_dir.path() / "data" / PublisherSdk::kLogFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["event"], "level_started");
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[2]["event"], "level_completed");
    EXPECT_EQ(lines[2]["text"], "won");
    // Numbering runs one ahead of the vector index: the line at index 2 carries seq 3.
    EXPECT_EQ(lines[2]["seq"], 3);
    for (const auto& line : lines) EXPECT_TRUE(line["time"].is_string());
}

TEST_F(PublisherSdkTest, LogIsAppendedAcrossRuns) {
    auto file = _dir.path() / PublisherSdk::kLogFileName;
    PublisherSdk::SetLogFile(file);
    PublisherSdk::LevelStarted(1);
    // Reset stands in for the end of a run. Two lines afterwards mean that reopening the same file
    // appends to it; truncating would leave only level 2.
    PublisherSdk::Reset();
    PublisherSdk::SetLogFile(file);
    PublisherSdk::LevelStarted(2);
    auto lines = ReadLog(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[1]["level"], 2);
}

TEST_F(PublisherSdkTest, UnwritableLogWarnsOnceAndKeepsNoticesInMemory) {
    // A regular file takes the place of the parent folder, so "file/data" cannot be created,
    // whatever the permissions. Two notices then meet the failure, but only one warning is
    // expected.
    std::ofstream(_dir.path() / "file") << "x";
    PublisherSdk::OpenLog(_dir.path() / "file" / "data");
    PublisherSdk::LevelStarted(1);
    PublisherSdk::LevelCompleted(1);
    EXPECT_EQ(PublisherSdk::Notices().size(), 2u);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

// The log is only ever a regular file: a FIFO in its place must not hold the start (nobody
// reads it), a link is not followed. Each case runs in a child with a deadline, since the fault
// it guards against is a hang.
TEST_F(PublisherSdkTest, LogThatIsNotARegularFileIsNeverWritten) {
    const auto file = _dir.path() / PublisherSdk::kLogFileName;
    const auto target = _dir.path() / "elsewhere";
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
        {"link",
         [&] {
             std::ofstream(target) << "someone else's\n";
             std::filesystem::create_symlink(target, file);
         }},
        {"folder", [&] { std::filesystem::create_directory(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left at the path. For a symlink this removes the link and
        // not its target, so the target is still there for the check after the loop.
        std::filesystem::remove_all(file);
        c.make();
        // The child gets a copy of the state left by SetUp, so each case starts with no notices
        // and no warnings, and nothing it does changes the parent's counts.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PublisherSdk::SetLogFile(file);
            PublisherSdk::LevelStarted(1);
            PublisherSdk::LevelCompleted(1);
            // _exit skips destructors and exit handlers; a normal exit path could let the child
            // delete the temporary folder or go on running tests. Code 3 means that the notice or
            // warning count was wrong.
            _exit(PublisherSdk::Notices().size() == 2 && Log::CountCaptured(LogLevel::Warning) == 1
                      ? 0
                      : 3);
        }
        int status = 0;
        pid_t done = 0;
        // WNOHANG makes waitpid return 0 while the child is still running, so this polls up to 500
        // times at 10 ms, about 5 s in all.
        for (int waited = 0; waited < 500 && done == 0; ++waited) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(10000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            // Reaps the killed child so that no zombie stays behind; this wait may block because
            // SIGKILL cannot be ignored.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the log held the start for 5 s";
            continue;
        }
        // The exit code means something only after a normal exit, so WIFEXITED is tested first; a
        // child ended by a signal fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // The link case created this file. Unchanged content shows that nothing was written through
    // the link.
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "someone else's\n");
}

}  // namespace
}  // namespace engine
