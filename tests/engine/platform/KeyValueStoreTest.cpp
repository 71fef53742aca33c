/*
 * Runs the SQLite-backed key/value store on real files in temporary folders, and then the
 * PlayerPrefs and DataDir code around it. Most tests write through one store, close it by
 * destroying it, and reopen the folder to see what was kept. Two outcomes recur for a file that
 * cannot be used as it is: bad content is moved aside and a new file begun, while a sound file
 * that cannot be written is read and changes stay in memory. Warnings are captured and counted,
 * since a problem is to be reported once.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/RunSql.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadText;
using testsupport::RunSql;
using testsupport::WriteText;

// Lists the files whose names begin with the set-aside prefix; rfind with position 0 tests the
// start of the name only. Directory order is unspecified, so a caller should not rely on the order
// of the result.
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
        // Expected warnings stay off the console but are still captured, so tests can count them.
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }
    fs::path File() const { return _dir.path() / KeyValueStore::kFileName; }

    // The stores opened in test bodies are locals there, so they are closed before this member is
    // destroyed.
    test::TempDir _dir;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    {
        // The block closes this store before the next one opens; while it is open, a second store
        // on the folder would not be persistent.
        auto store = KeyValueStore::OpenDir(_dir.path());
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Level", 7);
        store->SetFloat("Volume", 0.25f);
        // A second set of the same key replaces the value, and the later one must be found after
        // reopening.
        store->SetInt("Level", 8);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Level"), 8);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
    fs::path nested = _dir.path() / "a" / "b" / "sparksquad";
    // None of the three nested folders exists yet; opening makes the whole chain.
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
    // The key exists, but as an int. A read of the other kind gives the default and converts
    // nothing.
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("Shared", -1), 5);

    // Setting the other kind replaces the value and its kind.
    store->SetFloat("Shared", 2.5f);
    EXPECT_EQ(store->GetInt("Shared", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), 2.5f);

    // Closed first on purpose: in a plain assignment the new store would be opened while the old
    // one still held the file.
    store.reset();
    store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Shared", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("Shared", -1.0f), 2.5f);
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactly) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    // The extremes would show any detour through rounded text or a narrower type, which is why
    // these are compared exactly below.
    const float floats[] = {0.1f, -3.75f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        for (int i : ints) store->SetInt("i" + std::to_string(i), i);
        // std::to_string keeps six decimals, which still gives each of these values its own key:
        // 0.1 becomes f0.100000 and the smallest denormal f0.000000.
        for (float f : floats) store->SetFloat("f" + std::to_string(f), f);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    for (int i : ints) EXPECT_EQ(store->GetInt("i" + std::to_string(i), 99), i);
    for (float f : floats) EXPECT_EQ(store->GetFloat("f" + std::to_string(f), 99.0f), f);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    // Holds quotes, SQL text, UTF-8, two keys that differ only in case, and a key with a NUL byte
    // inside, which needs its length of 10 given or it would end at the NUL.
    const std::string keys[] = {"",
                                "level",
                                "Level",
                                "x'); DROP TABLE prefs; --",
                                "quote\"and'apostrophe",
                                std::string("nul\0inside", 10),
                                "Tutorial \xE2\x9A\xA1 group"};
    auto store = KeyValueStore::OpenDir(_dir.path());
    int n = 0;
    // Each key gets its own number, so two keys taken for one would show: if case were ignored,
    // \"level\" would read back 3 instead of 2.
    for (const std::string& key : keys) store->SetInt(key, ++n);
    n = 0;
    for (const std::string& key : keys) EXPECT_EQ(store->GetInt(key, -1), ++n) << key;
    // This key would exist if the one with the NUL byte had been cut short there.
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    {
        auto store = KeyValueStore::OpenDir(_dir.path());
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetInt("c", 3);
        store->DeleteKey("a");
        // Deleting a key that was never set must leave the others as they are.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->HasKey("b"));
    }
    {
        // Reopening shows that the deletion reached the file, not just the open store.
        auto store = KeyValueStore::OpenDir(_dir.path());
        EXPECT_EQ(store->GetInt("a", -1), -1);
        EXPECT_EQ(store->GetInt("c", -1), 3);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("c"));
        // Set after DeleteAll in the same session, so the last reopening also shows that the wipe
        // does not take later values with it.
        store->SetInt("after", 4);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, EverySetIsInTheFileWhenItReturns) {
    test::TempDir elsewhere;
    // Copies the file and its log to another folder and opens the copy there, leaving the live
    // store and its lock alone. A missing key reads as -1.
    auto readCopy = [&](const char* key) {
        // A copy of the file and its log as they are on disk right now: what a crash at this
        // moment would leave behind.
        for (const std::string suffix : {"", "-wal"}) {
            const fs::path from = File().string() + suffix;
            const fs::path to = (elsewhere / KeyValueStore::kFileName).string() + suffix;
            if (fs::exists(from)) {
                fs::copy_file(from, to, fs::copy_options::overwrite_existing);
            } else {
                // A log left from an earlier call does not belong to the newly copied file, so it
                // must go before the copy is opened.
                fs::remove(to);
            }
        }
        // The store is a temporary that closes at the end of this statement, which frees the
        // folder for the next call.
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
    // SQLite folds the write-ahead log into the file and removes it when the last connection
    // closes cleanly.
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
}

TEST_F(KeyValueStoreTest, SecondRunningCopyReadsTheSaveAndLeavesTheFileAlone) {
    auto first = KeyValueStore::OpenDir(_dir.path());
    first->SetInt("Level", 5);
    first->SetFloat("Money", 12.5f);

    // The first store is still open and holds the file, so this one can only read what is saved
    // and keep its own changes in memory.
    auto second = KeyValueStore::OpenDir(_dir.path());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(second->savingProblem(), KeyValueStore::SavingProblem::HeldByAnotherCopy);
    EXPECT_TRUE(second->SetAsidePath().empty());
    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_NE(Log::Captured().back().text.find("another running copy"), std::string::npos);
    // What the first copy has saved so far (still in its write-ahead log) is shown.
    EXPECT_EQ(second->GetInt("Level"), 5);
    EXPECT_FLOAT_EQ(second->GetFloat("Money"), 12.5f);
    // Seen by the second store alone; the reopened file below still has 5.
    second->SetInt("Level", 9);
    EXPECT_EQ(second->GetInt("Level"), 9);

    // The first store goes on saving while the second is open. This also turns the key from a
    // float into an int.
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
    // SQLite stores a bound NaN as NULL, so it could not be read back as a number. The set is
    // refused with a warning and 3.0 stays.
    store->SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(store->GetFloat("Speed"), 3.0f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

TEST_F(KeyValueStoreTest, EmptyFileIsTakenAsNew) {
    // SQLite takes a file of zero bytes for a new, empty database, so it is not damage: nothing is
    // set aside and no warning is logged.
    WriteText(File(), "");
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
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    void (*damage)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes 100 rows and closes the store on return, so the log is folded in and the file is complete
// before a case damages it. The keys alone take over 6000 bytes, more than one 4096-byte page.
void FillWithSaves(const fs::path& file) {
    auto store = KeyValueStore::OpenFile(file);
    // Long keys, so that the rows fill several pages.
    for (int i = 0; i < 100; ++i) store->SetInt(std::string(60, 'k') + std::to_string(i), i);
}

const DamageCase kDamageCases[] = {
    {"Noise",
     [](const fs::path& file) {
         // A fixed seed, so each run writes the same noise.
         std::mt19937 random(7);
         std::string bytes(10000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteText(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteText(file, "{\"Level\": 3}\n"); }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& file) {
         FillWithSaves(file);
         // An SQLite header is 100 bytes long, so this cuts it off in the middle.
         fs::resize_file(file, 60);
     }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         FillWithSaves(file);
         // The header survives but speaks of more pages than the file still has.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideTheLastPage",
     [](const fs::path& file) {
         FillWithSaves(file);
         // Only the last page is incomplete, so a look at the start of the file would not notice.
         fs::resize_file(file, fs::file_size(file) - 100);
     }},
    {"ScrambledPages",
     [](const fs::path& file) {
         FillWithSaves(file);
         std::string bytes = ReadText(file);
         // Begins after the first 4096 bytes and overwrites every seventh byte from there, so the
         // header stays good and the damage is found only by checking the pages behind it.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i);
         WriteText(file, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         // A sound SQLite database, but without the store's table: being readable is not enough
         // for a file to be taken over.
         RunSql(file,
                "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users(name) VALUES('someone');");
     }},
    {"OurIdWrongLayout",
     [](const fs::path& file) {
         // The table has the expected name but only two columns, while the rows other tests insert
         // have three. The ids do not save it; the layout has to be checked too.
         RunSql(file,
                "CREATE TABLE prefs(key TEXT, value TEXT);"
                "PRAGMA application_id=1397771091; PRAGMA user_version=1;");
     }},
    {"FutureVersion",
     [](const fs::path& file) {
         FillWithSaves(file);
         // The rows are good, but the version is not one this store writes. Such a file is moved
         // aside as it is, neither read nor rewritten.
         RunSql(file, "PRAGMA user_version=9;");
     }},
};

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, BadFileIsSetAsideAndStoreStartsEmpty) {
    GetParam().damage(File());
    // Read after the damage and before the open, to show below that the set-aside file kept its
    // bytes.
    const std::string original = ReadText(File());

    auto store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_TRUE(store->IsPersistent());
    // Some cases did save this key, so finding it would mean that rows from the bad file had been
    // carried over.
    EXPECT_FALSE(store->HasKey(std::string(60, 'k') + "1"));
    ASSERT_FALSE(store->SetAsidePath().empty());
    // Exactly one file was set aside, and it is the one the store reports.
    EXPECT_EQ(SetAsideFiles(_dir.path()), std::vector<fs::path>{store->SetAsidePath()});
    EXPECT_EQ(ReadText(store->SetAsidePath()), original);

    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    const std::string& line = Log::Captured().back().text;
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(store->SetAsidePath().string()), std::string::npos) << line;
    // The warning must stay on one line, paths included.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    store->SetInt("Level", 3);
    // Closing first lets the next open take the new file as its own; that file is sound, so
    // nothing more is set aside.
    store.reset();
    store = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(store->GetInt("Level"), 3);
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_EQ(SetAsideFiles(_dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, SecondBadFileGetsItsOwnName) {
    WriteText(File(), "not a database, first");
    // The returned store is a temporary and closes at once, so the next line can put a second bad
    // file in its place.
    KeyValueStore::OpenDir(_dir.path());
    WriteText(File(), "not a database, second");
    KeyValueStore::OpenDir(_dir.path());
    // Both files must still be there: the second may not take the name of the first and replace
    // it.
    EXPECT_EQ(SetAsideFiles(_dir.path()).size(), 2u);
}

// The folder cannot be used: one warning, then an in-memory store that still works.
struct UnwritableCase {
    const char* name;
    // Prepares a folder under root that cannot be used and returns the path to open.
    fs::path (*makeDataDir)(const fs::path& root);
    // True where the obstacle is a permission bit, which does not stop root.
    bool needsNonRoot;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

const UnwritableCase kUnwritableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& root) {
         // No folder can be made below a regular file, so creating the data folder fails.
         WriteText(root / "file", "x");
         return root / "file" / "sparksquad";
     },
     false},
    {"DataDirIsAFile",
     [](const fs::path& root) {
         WriteText(root / "sparksquad", "x");
         return root / "sparksquad";
     },
     false},
    {"ReadOnlyFolder",
     [](const fs::path& root) {
         fs::create_directory(root / "sparksquad");
         // The folder can be listed and entered, but no file can be created in it.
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
    // Still one: sets that go to memory after the fallback do not warn again.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableStoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes through permission bits, so this only means something as a normal user.
TEST_F(KeyValueStoreTest, ReadOnlyFileIsReadAndChangesStayInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root";
    // The temporary store closes at the end of the statement, so the value is in the file before
    // the permissions change.
    KeyValueStore::OpenDir(_dir.path())->SetInt("Level", 6);
    fs::permissions(File(), fs::perms::owner_read);
    // The folder loses its write bit as well, so no journal, log or set-aside file can be created
    // next to the save.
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
        // Going over the limit raises SIGXFSZ, which ends the process by default; when it is
        // ignored, the write fails with an error that the store can handle.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        // Lowers only the soft limit. The hard limit stays, so the saved value can be put back
        // without special rights.
        tiny.rlim_cur = 1;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        store->SetInt("Money", 30);
        // The limit holds for each file the process writes, so it is lifted before the checks go
        // on.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_FALSE(store->IsPersistent());
    // Saved before the failure and still readable: the switch to memory takes the earlier values
    // along.
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(store->GetInt("Money"), 30);
    store->SetInt("Money", 40);
    EXPECT_EQ(store->GetInt("Money"), 40);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);

    store.reset();
    // Neither 30 nor 40 reached the file, since the failed set and those after it live only in
    // memory, so the default comes back.
    EXPECT_EQ(KeyValueStore::OpenDir(_dir.path())->GetInt("Money", -1), -1);
}

// A file that is sound but cannot be written where it is: every value saved before is read, the
// store says why it does not save, one warning, and nothing outside the folder is touched.
// Root writes through permission bits, so the permission case drops to another user for the
// open (the effective user id only: the test gets root back afterwards).
class EffectiveUser {
public:
    // The && stops at the first false, so seteuid is called only for root. For a normal user, or
    // if the switch fails, _switched is false and the destructor does nothing.
    explicit EffectiveUser(uid_t uid) : _switched(geteuid() == 0 && seteuid(uid) == 0) {}
    ~EffectiveUser() {
        if (_switched) {
            // This works because only the effective id was changed; the real id is still root's.
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    // A copy would switch back to root when it was destroyed, while the first object was still in
    // use.
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

private:
    bool _switched;
};

// A user id that does not own the test's files, so that the permission bits apply.
constexpr uid_t kNobody = 65534;

struct ReadOnlyCase {
    const char* name;
    // Changes the folder (holding a saved file) so that the file cannot be written there.
    void (*spoil)(const fs::path& dir, const fs::path& outside);
    // True where permission bits are the obstacle: as root, the open must then run under another
    // user id.
    bool asAnotherUser;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

const ReadOnlyCase kReadOnlyCases[] = {
    {"ReadOnlyFolderHoldingAWritableFile",
     [](const fs::path& dir, const fs::path&) {
         // The file itself stays readable and writable for everyone, so the folder is the only
         // obstacle: SQLite cannot create its side files there.
         fs::permissions(dir / KeyValueStore::kFileName, fs::perms::all & ~fs::perms::others_exec &
                                                             ~fs::perms::group_exec &
                                                             ~fs::perms::owner_exec);
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
     },
     true},
    {"JournalIsALink",
     [](const fs::path& dir, const fs::path& outside) {
         // A journal written through this link would land in the outside file, so the store must
         // not write here at all.
         fs::create_symlink(outside, dir / "prefs.sqlite3-journal");
     },
     false},
    {"LogIsALink",
     [](const fs::path& dir, const fs::path& outside) {
         // The same for the write-ahead log, the other side file that SQLite puts next to the
         // database.
         fs::create_symlink(outside, dir / "prefs.sqlite3-wal");
     },
     false},
};

class ReadOnlyStoreTest : public KeyValueStoreTest,
                          public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, SavedValuesAreReadAndTheStoreSaysItCannotSave) {
    // A subfolder, so that the outside file can lie next to it and not in it.
    const fs::path dir = _dir.path() / "sparksquad";
    {
        auto store = KeyValueStore::OpenDir(dir);
        store->SetInt("Level", 6);
        store->SetFloat("Money", 40.5f);
    }
    const fs::path outside = _dir.path() / "outside";
    WriteText(outside, "not the game's");
    // The other user needs to reach the folder.
    fs::permissions(_dir.path(), fs::perms::all);
    GetParam().spoil(dir, outside);

    // Declared outside the block because the store is opened as the other user but used after root
    // is back; what it found at the open must still hold then.
    std::unique_ptr<KeyValueStore> store;
    {
        // Passing the current id means no change: for root it sets the same id again, and for a
        // normal user it does nothing.
        EffectiveUser user(GetParam().asAnotherUser ? kNobody : geteuid());
        store = KeyValueStore::OpenDir(dir);
    }
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->savingProblem(), KeyValueStore::SavingProblem::Unwritable);
    EXPECT_EQ(store->GetInt("Level"), 6);
    EXPECT_FLOAT_EQ(store->GetFloat("Money"), 40.5f);
    store->SetInt("Level", 7);
    EXPECT_EQ(store->GetInt("Level"), 7);
    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_NE(Log::Captured().back().text.find("saved values are read"), std::string::npos);
    // Nothing was written through the links.
    EXPECT_EQ(ReadText(outside), "not the game's");
    // The file is sound, so it must not be treated like a damaged one and moved away.
    EXPECT_TRUE(SetAsideFiles(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyStoreTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk with little room: once the log has taken what room there is, it goes on in that room.
TEST_F(KeyValueStoreTest, NearlyFullDiskKeepsEverySet) {
    {
        // Creates the file in a session of its own, so its size is settled when the limit below is
        // computed from it.
        auto store = KeyValueStore::OpenDir(_dir.path());
        store->SetInt("Level", 0);
    }
    auto store = KeyValueStore::OpenDir(_dir.path());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Room for the file and a log of a few pages, far fewer than the sets below.
    rlimit tight = saved;
    // This allows 16512 bytes beyond the current file size, and the limit applies to each file by
    // itself. The loop makes 120 sets; at one 4096-byte page each they would need about 480 KB, so
    // the log has to reuse its space.
    tight.rlim_cur = fs::file_size(File()) + 4 * 4096 + 4 * 32;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    for (int i = 1; i <= 60; ++i) {
        store->SetInt("Level", i);
        store->SetFloat("Money", static_cast<float>(i) * 10.f);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // Running short of room is not a failed write as long as the log can start over, so the store
    // stays persistent and silent.
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
    store.reset();
    auto reopened = KeyValueStore::OpenDir(_dir.path());
    EXPECT_EQ(reopened->GetInt("Level"), 60);
    EXPECT_FLOAT_EQ(reopened->GetFloat("Money"), 600.f);
}

// After a checkpoint the file alone holds every set: a copy of it without its log is current.
TEST_F(KeyValueStoreTest, CheckpointPutsTheSetsIntoTheFileItself) {
    auto store = KeyValueStore::OpenDir(_dir.path());
    store->SetInt("Level", 3);
    store->Checkpoint();
    store->SetInt("Money", 9);  // after the checkpoint: only in the log
    test::TempDir other;
    // Copies the file without its log, so the copy shows only what the checkpoint had folded in.
    fs::copy_file(File(), other.path() / KeyValueStore::kFileName);
    auto copy = KeyValueStore::OpenDir(other.path());
    EXPECT_EQ(copy->GetInt("Level"), 3);
    EXPECT_EQ(copy->GetInt("Money", -1), -1);
}

// What a key holds as found, whatever was written into the file by hand.
TEST_F(KeyValueStoreTest, LookupTellsNumbersFromWhatIsNot) {
    // Lets the store create the file and its table, and closes it at once so that RunSql can write
    // to it.
    KeyValueStore::OpenDir(_dir.path())->SetInt("Seed", 1);
    // The columns are key, kind and value, with kind 0 for ints and 1 for floats. SQLite lets the
    // value's type disagree with the kind, which is what most of these rows do.
    RunSql(File(),
           "INSERT INTO prefs VALUES('Int', 0, 7), ('IntAsText', 0, 'abc'), ('IntAsReal', 0, 2.5),"
           "('IntAsBlob', 0, x'01'), ('Float', 1, 1.5), ('FloatAsWhole', 1, 4),"
           "('FloatAsText', 1, '3'), ('Huge', 0, 9223372036854775807), ('Inf', 1, 9e999)");
    auto store = KeyValueStore::OpenDir(_dir.path());
    using State = KeyValueStore::Stored::State;
    const struct {
        const char* key;
        State state;
        double value;
    } cases[] = {
        {"Missing", State::Missing, 0},
        {"Int", State::Int, 7},
        {"IntAsText", State::NotANumber, 0},
        {"IntAsReal", State::NotANumber, 0},
        {"IntAsBlob", State::NotANumber, 0},
        {"Float", State::Float, 1.5},
        {"FloatAsWhole", State::Float, 4},
        {"FloatAsText", State::NotANumber, 0},
        {"Huge", State::Int, 9223372036854775807.0},
        {"Inf", State::Float, HUGE_VAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyValueStore::Stored stored = store->Lookup(c.key);
        EXPECT_EQ(stored.state, c.state);
        if (c.state == State::Int) {
            // Compared as doubles because the table holds one number type. The largest 64-bit
            // integer is rounded, but in the same way on both sides.
            EXPECT_EQ(static_cast<double>(stored.intValue), c.value);
        } else if (c.state == State::Float) {
            EXPECT_EQ(stored.floatValue, c.value);
        }
    }
    // The plain readers give the default for all that is not a number of their kind.
    EXPECT_EQ(store->GetInt("IntAsText", -1), -1);
    // Lookup reports this row as an int, but it does not fit the 32-bit result, so the default is
    // given and not a cut-off number.
    EXPECT_EQ(store->GetInt("Huge", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("FloatAsText", -1.f), -1.f);
}

// A replay starts from a copy of the save: every row as stored, numbers or not, each kind.
TEST_F(KeyValueStoreTest, EntriesCopyEveryRowAsStored) {
    KeyValueStore::OpenDir(_dir.path())->SetFloat("Money", 120.25f);
    RunSql(
        File(),
        "INSERT INTO prefs VALUES('Level', 0, 3), ('IntAsText', 0, 'abc'), ('IntAsReal', 0, 2.5),"
        "('Blob', 1, x'00ff10'), ('Huge', 0, -9223372036854775808), ('Inf', 1, -9e999),"
        "('\xC3\xA9t\xC3\xA9', 1, 0.1)");
    auto store = KeyValueStore::OpenDir(_dir.path());
    const std::vector<KeyValueStore::Entry> rows = store->Entries();
    // Seven rows inserted by hand and the one set through the store.
    ASSERT_EQ(rows.size(), 8u);
    // In key order (bytes), each with the type SQLite holds it as.
    EXPECT_EQ(rows.front().key, "Blob");
    EXPECT_EQ(rows.front().type, KeyValueStore::Entry::Type::Blob);
    // The length is given because the bytes begin with a NUL, which would otherwise end the string
    // at once.
    EXPECT_EQ(rows.front().bytes, std::string("\0\xff\x10", 3));
    auto copy = KeyValueStore::OpenInMemory();
    // Put takes each row with its type as it is, including those that GetInt and GetFloat would
    // not accept.
    for (const auto& row : rows) copy->Put(row);
    EXPECT_EQ(copy->Entries(), rows);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Equal rows must also read the same: Lookup judges by kind and type together, so a change
        // in either would show here.
        const auto a = store->Lookup(row.key), b = copy->Lookup(row.key);
        EXPECT_EQ(a.state, b.state);
        EXPECT_EQ(a.intValue, b.intValue);
        EXPECT_EQ(a.floatValue, b.floatValue);
    }
    EXPECT_EQ(copy->GetInt("Level"), 3);
    EXPECT_FLOAT_EQ(copy->GetFloat("Money"), 120.25f);
    EXPECT_EQ(copy->Lookup("IntAsReal").state, KeyValueStore::Stored::State::NotANumber);
}

class PlayerPrefsTest : public KeyValueStoreTest {
protected:
    void TearDown() override {
        // The store behind PlayerPrefs is shared by the process. Opening one in memory lets go of
        // the file in this test's folder before the folder goes away, and leaves no values for the
        // next test.
        PlayerPrefs::OpenInMemory();
        KeyValueStoreTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, WorksBeforeAnythingIsOpened) {
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::SetInt("Level", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    // Each call starts a new, empty store, so the value set above is gone.
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(PlayerPrefsTest, OpenedStoreKeepsValuesAcrossRuns) {
    PlayerPrefs::Open(_dir.path());
    PlayerPrefs::SetInt("Money", 250);
    PlayerPrefs::SetFloat("Sensitivity", 1.25f);
    PlayerPrefs::DeleteKey("Nothing");
    // The earlier store still holds the file at this point, so Open has to close it first.
    // Otherwise the new one would find the file held and log a warning, which the last check rules
    // out.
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
        // The slot stays empty if the variable was not set. The value is copied into a string,
        // because a later setenv may invalidate the pointer from getenv.
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            // A variable that was not set before is removed again, which is not the same as
            // setting it to an empty value.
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
    // The XDG rules ask for an absolute path, so a relative one is ignored and the folder under
    // HOME is used, as if the variable were not set.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataDir::Default(), fs::path("/home/player/.local/share/sparksquad"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Default(), fs::path("/home/player/.local/share/sparksquad"));
    // An explicit path is taken as it is, without the sparksquad subfolder that the default adds.
    EXPECT_EQ(DataDir::Resolve("/tmp/mine"), fs::path("/tmp/mine"));
    EXPECT_EQ(DataDir::Resolve(""), fs::path("/home/player/.local/share/sparksquad"));
}

}  // namespace
}  // namespace engine
