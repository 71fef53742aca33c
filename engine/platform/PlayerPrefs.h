#pragma once
// The game's saved values, through one process-wide save store. The app opens the store in its
// data folder at start; until then (and in tests that never open one) an in-memory store
// stands in, so every call works without files.
#include <filesystem>
#include <string_view>

#include "engine/platform/KeyValueStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Replaces the process-wide store with the one in dataDir (see KeyValueStore::OpenDir).
    static void Open(const std::filesystem::path& dataDir);
    // Replaces it with a fresh in-memory store: tests call this between cases.
    static void OpenInMemory();
    static KeyValueStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static KeyValueStore::Stored Lookup(std::string_view key) { return Store().Lookup(key); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Checkpoint() { Store().Checkpoint(); }
};

}  // namespace engine
