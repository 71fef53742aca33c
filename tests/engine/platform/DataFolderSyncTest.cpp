// What a copy of the data folder kept elsewhere (a browser's IndexedDB) is told: once after
// every set that reached the save file and every analytics line written, and nothing for what
// only lives in memory, so it never copies a folder that did not change and never misses one
// that did.
#include "engine/platform/DataFolderSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PublisherSdk.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

class DataFolderSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublisherSdk::Reset();
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
        DataFolderSync::SetListener([this] { ++_told; });
    }
    void TearDown() override {
        DataFolderSync::SetListener({});
        PublisherSdk::Reset();
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }

    int _told = 0;
    test::TempDir _dir;
};

TEST_F(DataFolderSyncTest, EverySetThatReachesTheFileIsAnnouncedOnce) {
    auto store = KeyValueStore::OpenDir(_dir.path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(_told, 1) << "the new file";
    store->SetInt("Level", 3);
    store->SetFloat("Money", 250.f);
    store->DeleteKey("Level");
    store->DeleteAll();
    EXPECT_EQ(_told, 5);
    store->Checkpoint();  // the log folded into the file changes the file
    EXPECT_EQ(_told, 6);
    store->GetInt("Money");
    store->HasKey("Money");
    EXPECT_EQ(_told, 6) << "reads change nothing";
}

TEST_F(DataFolderSyncTest, AnalyticsLinesWrittenAreAnnouncedAndNoticesKeptInMemoryAreNot) {
    PublisherSdk::LevelStarted(1);
    EXPECT_EQ(_told, 0) << "no log file: nothing written";
    PublisherSdk::SetLogFile(_dir / PublisherSdk::kLogFileName);
    PublisherSdk::Initialize();
    PublisherSdk::LevelStarted(2);
    PublisherSdk::LevelCompleted(2);
    EXPECT_EQ(_told, 3);
}

TEST_F(DataFolderSyncTest, StoresThatDoNotWriteTheFolderAnnounceNothing) {
    auto memory = KeyValueStore::OpenInMemory();
    memory->SetInt("Level", 3);
    // A data folder that cannot be made (a file is in its place): the store runs in memory.
    const std::filesystem::path blocked = _dir / "blocked";
    std::ofstream(blocked) << "a file, not a folder";
    auto unwritable = KeyValueStore::OpenDir(blocked);
    ASSERT_FALSE(unwritable->IsPersistent());
    unwritable->SetInt("Level", 4);
    unwritable->Checkpoint();
    EXPECT_EQ(_told, 0);
}

}  // namespace
}  // namespace engine
