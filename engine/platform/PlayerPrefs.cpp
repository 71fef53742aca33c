#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/Statics.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    // Close the old store first, so reopening the same file never holds it twice.
    Current().reset();
    Current() = KeyValueStore::OpenDir(dataDir);
}

void PlayerPrefs::OpenInMemory() {
    Current() = KeyValueStore::OpenInMemory();
}

KeyValueStore& PlayerPrefs::Store() {
    if (!Current()) Current() = KeyValueStore::OpenInMemory();
    return *Current();
}

// Each test world starts with an empty in-memory store; a test that wants files opens them.
SPARK_STATIC_RESET(PlayerPrefs_Reset) {
    PlayerPrefs::OpenInMemory();
}

}  // namespace engine
