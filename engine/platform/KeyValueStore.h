#pragma once
// The save store: a small persistent map from text keys to ints or floats, kept in one SQLite
// file in the data folder. Every set is its own committed transaction before the call returns,
// so a crash or a kill of the game never loses it; a power cut may lose the last sets before
// it (the commit does not wait for the disk), never the file's soundness.
//
// The store never stops the game. A file that is not ours (not SQLite, another program's
// database, a truncated or scrambled copy) is moved aside with a timestamp and the store starts
// empty; a folder or file it cannot write turns it into an in-memory store for this run. Each
// of these is one warning line in the log.
//
// Main thread only: the statements are prepared once and reused, and they are not guarded.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The file's name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens dataDir/prefs.sqlite3, creating the folder and the file as needed.
    static std::unique_ptr<KeyValueStore> OpenDir(const std::filesystem::path& dataDir);
    // Opens the given file, creating its folder and the file as needed.
    static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);
    // A store that lives as long as the object and writes nothing.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holds one value of one kind; reading it as the other kind gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // NaN is refused with a warning (SQLite would turn it into NULL); infinities are kept.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // True while sets reach a file; false for an in-memory store, chosen or fallen back to.
    bool IsPersistent() const { return _persistent; }
    // The file this store reads and writes (also kept after a fall-back, for messages).
    const std::filesystem::path& FilePath() const { return _file; }
    // Where a bad file found at open was moved to; empty when the file was fine.
    const std::filesystem::path& SetAsidePath() const { return _setAside; }

private:
    KeyValueStore() = default;

    enum class Kind { Int = 0, Float = 1 };

    void Open(const std::filesystem::path& file);
    // Opens the file and checks it is one of ours (or new); on failure returns false with the
    // reason and whether the file itself is bad (as opposed to the folder being unwritable).
    bool TryOpenFile(const std::filesystem::path& file, std::string& reason, bool& fileIsBad);
    bool Prepare(std::string& reason);
    void OpenMemory();
    void FinalizeStatements();
    void CloseDb();
    // After a write to the file failed: keep what can still be read, go on in memory.
    void FallBackToMemory(std::string_view reason);
    // Replaces the store with an in-memory copy of source (closing source).
    void CopyIntoMemory(sqlite3* source);

    template <class Bind>
    void Write(sqlite3_stmt* KeyValueStore::*statement, const char* what, std::string_view key,
               Bind bind);
    void WarnReadFailure(std::string_view key, const char* what) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::filesystem::path _file;
    std::filesystem::path _setAside;
    bool _persistent = false;
    mutable bool _warnedRead = false;
};

}  // namespace engine
