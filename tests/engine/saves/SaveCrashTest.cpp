// The save store under faults: a game process killed at any moment while it saves, and save
// files damaged on disk. The damaged-file cases of the store itself (every kind of damage, the
// warning, the set-aside name) are in tests/engine/platform; here they are seen as the game sees
// them, through PlayerPrefs and the game's own keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What the game saves after a purchase or a level: money first, then the upgrade levels.
constexpr const char* kUpgradeKeys[] = {"AttackSpeedUpgrade", "StartVoltageUpgrade",
                                        "AttackDistanceUpgrade", "IncomeUpgrade"};

struct Saved {
    int money = 0;
    std::array<int, 4> upgrades{};
};

Saved ReadSaved(KeyValueStore& store) {
    Saved s;
    s.money = static_cast<int>(store.GetFloat("Money", 0));
    for (size_t i = 0; i < 4; ++i) s.upgrades[i] = store.GetInt(kUpgradeKeys[i], 0);
    return s;
}

// The child: opens the store like the game does (reporting 0 once it is open) and saves round
// after round, each round's values one more than the last, reporting each round once all of
// its values have been set. Never returns.
[[noreturn]] void SaveForever(const fs::path& dir, int reportFd) {
    Log::SetPrintLevel(LogLevel::Error);
    PlayerPrefs::Open(dir);
    if (!PlayerPrefs::Store().IsPersistent()) _exit(3);
    const int opened = 0;
    if (write(reportFd, &opened, sizeof opened) != sizeof opened) _exit(4);
    for (int k = static_cast<int>(PlayerPrefs::GetFloat("Money", 0)) + 1;; ++k) {
        PlayerPrefs::SetFloat("Money", static_cast<float>(k));
        for (const char* key : kUpgradeKeys) PlayerPrefs::SetInt(key, k);
        if (write(reportFd, &k, sizeof k) != sizeof k) _exit(4);
    }
}

// The last round the child reported as saved, or -1 if it reported none.
int LastReported(int readFd) {
    int last = -1, k = 0;
    while (read(readFd, &k, sizeof k) == sizeof k) last = std::max(last, k);
    return last;
}

// Waits (a few seconds at most) for the child's first report: the store is open.
bool WaitUntilOpened(int readFd) {
    pollfd p{readFd, POLLIN, 0};
    int k = -1;
    return poll(&p, 1, 5000) == 1 && read(readFd, &k, sizeof k) == sizeof k && k == 0;
}

class SaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
    }
    void TearDown() override {
        PlayerPrefs::OpenInMemory();
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }

    test::TempDir _dir;
};

TEST_F(SaveCrashTest, KilledWhileSavingKeepsWhatWasSavedAndStaysReadable) {
    constexpr int kKills = 100;
    std::mt19937 random(20240601);
    // Every other kill lands early, often while the store opens and rolls back what the last
    // kill left; the others once it is open, while it commits.
    std::uniform_int_distribution<int> earlyUs(0, 10000);
    std::uniform_int_distribution<int> savingUs(0, 20000);

    Saved before;  // what the previous check read: nothing may go back from it
    int roundsThatSaved = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(_dir.path(), fds[1]);
        }
        close(fds[1]);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(earlyUs(random)));
        } else {
            EXPECT_TRUE(WaitUntilOpened(fds[0])) << "round " << round << ": the store did not open";
            std::this_thread::sleep_for(std::chrono::microseconds(savingUs(random)));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Killed by us, not ended by a failure of its own.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": child exited with " << WEXITSTATUS(status);
        const int reported = LastReported(fds[0]);
        close(fds[0]);

        auto store = KeyValueStore::OpenDir(_dir.path());
        ASSERT_TRUE(store->IsPersistent()) << "round " << round;
        ASSERT_TRUE(store->SetAsidePath().empty())
            << "round " << round << ": the store was taken as damaged";
        const Saved now = ReadSaved(*store);
        store.reset();  // the next child must be able to take the file

        // Every round the child reported is entirely on disk; at most the round in flight is
        // partly there, in the order it was written; nothing older than what was read before.
        const int floor = std::max(reported, before.money);
        const int ceiling = std::max(reported, before.money) + 1;
        SCOPED_TRACE("round " + std::to_string(round) + ", child reported " +
                     std::to_string(reported));
        EXPECT_GE(now.money, floor);
        EXPECT_LE(now.money, ceiling);
        int previous = now.money;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_GE(now.upgrades[i], std::max(reported, before.upgrades[i])) << kUpgradeKeys[i];
            EXPECT_LE(now.upgrades[i], previous)
                << kUpgradeKeys[i] << " is newer than the key saved before it";
            previous = now.upgrades[i];
        }
        if (::testing::Test::HasFailure()) return;
        if (now.money != before.money || now.upgrades != before.upgrades) ++roundsThatSaved;
        before = now;
    }
    // The kills must have landed while saving, not only before the first save.
    EXPECT_GE(roundsThatSaved, kKills / 4);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Noise(size_t n) {
    std::mt19937 random(11);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& dir);
    bool savesSurvive;  // false: the game starts from its defaults with the file set aside
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

fs::path SaveFile(const fs::path& dir) {
    return dir / KeyValueStore::kFileName;
}

const DamageCase kDamageCases[] = {
    {"SaveTruncated",
     [](const fs::path& dir) { fs::resize_file(SaveFile(dir), fs::file_size(SaveFile(dir)) / 3); },
     false},
    {"SaveFilledWithNoise",
     [](const fs::path& dir) { WriteBytes(SaveFile(dir), Noise(fs::file_size(SaveFile(dir)))); },
     false},
    // A crash can leave a journal behind; one that is garbage is no reason to lose the saves.
    {"JournalFilledWithNoise",
     [](const fs::path& dir) {
         WriteBytes(dir / (std::string(KeyValueStore::kFileName) + "-journal"), Noise(4096));
     },
     true},
};

class DamagedSaveTest : public SaveCrashTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveTest, GameStartsWithSavesOrDefaults) {
    PlayerPrefs::Open(_dir.path());
    PlayerPrefs::SetFloat("Money", 1250);
    for (const char* key : kUpgradeKeys) PlayerPrefs::SetInt(key, 4);
    PlayerPrefs::OpenInMemory();  // the game quits

    GetParam().damage(_dir.path());
    PlayerPrefs::Open(_dir.path());  // the next start

    KeyValueStore& store = PlayerPrefs::Store();
    EXPECT_TRUE(store.IsPersistent());
    if (GetParam().savesSurvive) {
        EXPECT_TRUE(store.SetAsidePath().empty());
        EXPECT_EQ(PlayerPrefs::GetFloat("Money", 0), 1250);
        for (const char* key : kUpgradeKeys) EXPECT_EQ(PlayerPrefs::GetInt(key, 1), 4) << key;
    } else {
        EXPECT_FALSE(store.SetAsidePath().empty());
        EXPECT_TRUE(fs::exists(store.SetAsidePath()));
        EXPECT_EQ(PlayerPrefs::GetFloat("Money", 0), 0);
        for (const char* key : kUpgradeKeys) EXPECT_EQ(PlayerPrefs::GetInt(key, 1), 1) << key;
    }
    // Either way the game saves again from here on.
    PlayerPrefs::SetFloat("Money", 10);
    PlayerPrefs::Open(_dir.path());
    EXPECT_EQ(PlayerPrefs::GetFloat("Money", 0), 10);
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedSaveTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
