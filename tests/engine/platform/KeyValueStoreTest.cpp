#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("prefs.sqlite3.bad-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }
    fs::path File() const { return _dir.path() / KeyValueStore::kFileName; }

    test::TempDir _dir;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Level", 7);
        store->SetFloat("Volume", 0.25f);
        store->SetInt("Level", 8);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Level"), 8);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
    fs::path nested = _dir.path() / "a" / "b" / "sparksquad";
    auto store = KeyValueStore::OpenDir(nested);
    store->SetInt("Money", 12);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(nested / KeyValueStore::kFileName));
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("Nope"), 0);
    EXPECT_EQ(store->GetInt("Nope", 42), 42);
    EXPECT_FLOAT_EQ(store->GetFloat("Nope", 1.5f), 1.5f);
    EXPECT_FALSE(store->HasKey("Nope"));
}

TEST_F(KeyValueStoreTest, IntsAndFloatsAreSeparateKinds) {
    auto store = KeyValueStore::OpenDir(_dir.path());
    store->SetInt("Shared", 5);
    EXPECT_TRUE(store->HasKey("Shared"));
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("Shared", -1), 5);

    // Setting the other kind replaces the value and its kind.
    store->SetFloat("Shared", 2.5f);
    EXPECT_EQ(store->GetInt("Shared", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), 2.5f);

    store.reset();
    store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Shared", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), 2.5f);
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactly) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const float floats[] = {0.1f, -3.75f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        for (int i : ints) store->SetInt("i" + std::to_string(i), i);
        for (float f : floats) store->SetFloat("f" + std::to_string(f), f);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    for (int i : ints) EXPECT_EQ(store->GetInt("i" + std::to_string(i), 99), i);
    for (float f : floats) EXPECT_EQ(store->GetFloat("f" + std::to_string(f), 99.0f), f);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    const std::string keys[] = {"",
                                "level",
                                "Level",
                                "x'); DROP TABLE prefs; --",
                                "quote\"and'apostrophe",
                                std::string("nul\0inside", 10),
                                "Tutorial \xE2\x9A\xA1 group"};
    auto store = KeyValueStore::OpenDir(_dir.path());
    int n = 0;
    for (const std::string& key : keys) store->SetInt(key, ++n);
    n = 0;
    for (const std::string& key : keys) EXPECT_EQ(store->GetInt(key, -1), ++n) << key;
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetInt("c", 3);
        store->DeleteKey("a");
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->HasKey("b"));
    }
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        EXPECT_EQ(store->GetInt("a", -1), -1);
        EXPECT_EQ(store->GetInt("c", -1), 3);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("c"));
        store->SetInt("after", 4);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, EverySetIsInTheFileWhenItReturns) {
    test::TempDir elsewhere;
    auto readCopy = [&](const char* key) {
        // A copy of the file and its log as they are on disk right now: what a crash at this
        // moment would leave behind.
        for (const std::string suffix : {"", "-wal"}) {
            const fs::path from = File().string() + suffix;
            const fs::path to = (elsewhere / KeyValueStore::kFileName).string() + suffix;
            if (fs::exists(from)) {
                fs::copy_file(from, to, fs::copy_options::overwrite_existing);
            } else {
                fs::remove(to);
            }
        }
        return KeyValueStore::OpenDir(elsewhere.path())->GetInt(key, -1);
    };
    auto store = KeyValueStore::OpenDir(_dir.path());
    store->SetInt("Money", 100);
    EXPECT_EQ(readCopy("Money"), 100);
    store->SetInt("Money", 150);
    EXPECT_EQ(readCopy("Money"), 150);
    store->DeleteKey("Money");
    EXPECT_EQ(readCopy("Money"), -1);

    // Once closed, the store is the one file.
    store.reset();
    EXPECT_FALSE(fs::exists(File().string() + "-journal"));
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
}

TEST_F(KeyValueStoreTest, SecondRunningCopyGoesUnsavedAndLeavesTheFileAlone) {
    auto first = KeyValueStore::OpenDir(_dir.path());
    first->SetInt("Level", 5);

    auto second = KeyValueStore::OpenDir(_dir.path());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_TRUE(second->SetAsidePath().empty());
    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_NE(Log::Captured().back().text.find("another running copy"), std::string::npos);
    second->SetInt("Level", 9);

    first->SetInt("Money", 20);
    first.reset();
    second.reset();
    auto reopened = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(reopened->GetInt("Level"), 5);
    EXPECT_EQ(reopened->GetInt("Money"), 20);
    EXPECT_TRUE(SetAsideFiles(_dir.path()).empty());
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndTheOldValueKept) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetFloat("Speed", 3.0f);
    store->SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(store->GetFloat("Speed"), 3.0f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

TEST_F(KeyValueStoreTest, EmptyFileIsTakenAsNew) {
    WriteBytes(File(), "");
    auto store = KeyValueStore::OpenDir(_dir.path());
    store->SetInt("Level", 2);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

// Each case damages the file in its own way; all must end the same: the bad file moved aside
// untouched, one warning naming both paths, an empty store that writes to a fresh file.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

void FillWithSaves(const fs::path& file) {
    auto store = KeyValueStore::OpenFile(file);
    // Long keys, so that the rows fill several pages.
    for (int i = 0; i < 100; ++i) store->SetInt(std::string(60, 'k') + std::to_string(i), i);
}

const DamageCase kDamageCases[] = {
    {"Noise",
     [](const fs::path& file) {
         std::mt19937 random(7);
         std::string bytes(10000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteBytes(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteBytes(file, "{\"Level\": 3}\n"); }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& file) {
         FillWithSaves(file);
         fs::resize_file(file, 60);
     }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         FillWithSaves(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideTheLastPage",
     [](const fs::path& file) {
         FillWithSaves(file);
         fs::resize_file(file, fs::file_size(file) - 100);
     }},
    {"ScrambledPages",
     [](const fs::path& file) {
         FillWithSaves(file);
         std::string bytes = ReadBytes(file);
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i);
         WriteBytes(file, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users(name) VALUES('someone');");
     }},
    {"OurIdWrongLayout",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TABLE prefs(key TEXT, value TEXT);"
                "PRAGMA application_id=1397771091; PRAGMA user_version=1;");
     }},
    {"FutureVersion",
     [](const fs::path& file) {
         FillWithSaves(file);
         RunSql(file, "PRAGMA user_version=9;");
     }},
};

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, BadFileIsSetAsideAndStoreStartsEmpty) {
    GetParam().damage(File());
    const std::string original = ReadBytes(File());

    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey(std::string(60, 'k') + "1"));
    ASSERT_FALSE(store->SetAsidePath().empty());
    EXPECT_EQ(SetAsideFiles(_dir.path()), std::vector<fs::path>{store->SetAsidePath()});
    EXPECT_EQ(ReadBytes(store->SetAsidePath()), original);

    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    const std::string& line = Log::Captured().back().text;
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(store->SetAsidePath().string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);

    store->SetInt("Level", 3);
    store.reset();
    store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Level"), 3);
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_EQ(SetAsideFiles(_dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, SecondBadFileGetsItsOwnName) {
    WriteBytes(File(), "not a database, first");
    KeyValueStore::OpenDir(_dir.path());
    WriteBytes(File(), "not a database, second");
    KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(SetAsideFiles(_dir.path()).size(), 2u);
}

// The folder cannot be used: one warning, then an in-memory store that still works.
struct UnwritableCase {
    const char* name;
    fs::path (*makeDataDir)(const fs::path& root);
    bool needsNonRoot;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

const UnwritableCase kUnwritableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& root) {
         WriteBytes(root / "file", "x");
         return root / "file" / "sparksquad";
     },
     false},
    {"DataDirIsAFile",
     [](const fs::path& root) {
         WriteBytes(root / "sparksquad", "x");
         return root / "sparksquad";
     },
     false},
    {"ReadOnlyFolder",
     [](const fs::path& root) {
         fs::create_directory(root / "sparksquad");
         fs::permissions(root / "sparksquad", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "sparksquad";
     },
     true},
};

class UnwritableStoreTest : public KeyValueStoreTest,
                            public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStoreTest, FallsBackToMemoryWithOneWarning) {
    // Root writes through permission bits, so the permission case only means something as a
    // normal user.
    if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "running as root";
    fs::path dataDir = GetParam().makeDataDir(_dir.path());
    auto store = KeyValueStore::OpenDir(dataDir);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    store->SetInt("Level", 4);
    store->SetFloat("Volume", 0.5f);
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableStoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes through permission bits, so this only means something as a normal user.
TEST_F(KeyValueStoreTest, ReadOnlyFileIsReadAndChangesStayInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root";
    KeyValueStore::OpenDir(_dir.path())->SetInt("Level", 6);
    fs::permissions(File(), fs::perms::owner_read);
    fs::permissions(_dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Level"), 6);
    store->SetInt("Level", 7);
    EXPECT_EQ(store->GetInt("Level"), 7);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

// The disk fills up (or the file system fails) while the game runs.
TEST_F(KeyValueStoreTest, WriteFailureAfterOpenKeepsValuesInMemory) {
    auto store = KeyValueStore::OpenDir(_dir.path());
    store->SetInt("Level", 2);
    {
        // A file size limit of one byte makes every write to the journal fail with EFBIG.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = 1;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        store->SetInt("Money", 30);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(store->GetInt("Money"), 30);
    store->SetInt("Money", 40);
    EXPECT_EQ(store->GetInt("Money"), 40);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);

    store.reset();
    EXPECT_EQ(KeyValueStore::OpenDir(_dir.path())->GetInt("Money", -1), -1);
}

class PlayerPrefsTest : public KeyValueStoreTest {
protected:
    void TearDown() override {
        PlayerPrefs::OpenInMemory();
        KeyValueStoreTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, WorksBeforeAnythingIsOpened) {
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::SetInt("Level", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(PlayerPrefsTest, OpenedStoreKeepsValuesAcrossRuns) {
    PlayerPrefs::Open(_dir.path());
    PlayerPrefs::SetInt("Money", 250);
    PlayerPrefs::SetFloat("Sensitivity", 1.25f);
    PlayerPrefs::DeleteKey("Nothing");
    PlayerPrefs::Open(_dir.path());  // what the next start of the game does
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 1.25f);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Open(_dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

// Environment variables are process-wide: each case restores what it changed.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", _xdg);
        Save("HOME", _home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", _xdg);
        Restore("HOME", _home);
    }

private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> _xdg;
    std::optional<std::string> _home;
};

TEST_F(DataDirTest, FollowsXdgThenHomeAndTheOverrideWins) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataDir::Default(), fs::path("/data/xdg/sparksquad"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataDir::Default(), fs::path("/home/player/.local/share/sparksquad"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Default(), fs::path("/home/player/.local/share/sparksquad"));
    EXPECT_EQ(DataDir::Resolve("/tmp/mine"), fs::path("/tmp/mine"));
    EXPECT_EQ(DataDir::Resolve(""), fs::path("/home/player/.local/share/sparksquad"));
}

}  // namespace
}  // namespace engine
