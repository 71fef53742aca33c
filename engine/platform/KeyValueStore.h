#pragma once
// The save store: a small persistent map from text keys to ints or floats, kept in one SQLite
// file in the data folder. Every set is its own committed transaction before the call returns,
// so a crash or a kill of the game never loses it; a power cut may lose the last sets before
// it (the commit does not wait for the disk), never the file's soundness.
//
// The store never stops the game. A file that is not ours (not SQLite, another program's
// database, a truncated or scrambled copy) is moved aside with a timestamp and the store starts
// empty. A file it cannot write (a read-only file or folder, a full disk, another running copy
// holding the lock) is still read: its values are copied into memory, where this run's changes
// stay. Each of these is one warning line in the log, and savingProblem() says which.
//
// Main thread only: the statements are prepared once and reused, and they are not guarded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // What a key holds, as found: readers that check ranges (and say what was wrong) use this.
    struct Stored {
        enum class State {
            Missing,
            Int,         // intValue
            Float,       // floatValue (a whole number stored under a float key counts)
            NotANumber,  // text, bytes, or a fraction under an int key (edited by hand)
        };
        State state = State::Missing;
        int64_t intValue = 0;
        double floatValue = 0;
    };
    Stored Lookup(std::string_view key) const;

    // A key holds one value of one kind; reading it as the other kind, or a value that is not
    // a number of its kind, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // NaN is refused with a warning (SQLite would turn it into NULL); infinities are kept.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // One row exactly as stored: the key, the kind it was written as, and the value in
    // SQLite's own type (an edited save may hold text or bytes where a number belongs). A
    // replay starts from the save's every row, so it meets what the recorded run met.
    struct Entry {
        enum class Type { Integer, Real, Text, Blob };
        std::string key;
        bool isFloat = false;  // written as a float (SetFloat) rather than an int
        Type type = Type::Integer;
        int64_t integer = 0;
        double real = 0;
        std::string bytes;  // Text and Blob
        bool operator==(const Entry&) const = default;
    };
    // Every row, in key order.
    std::vector<Entry> Entries() const;
    // Writes a row as given (replacing the key's row), like the setters do.
    void Put(const Entry& entry);

    // Folds the write-ahead log into the file (the game calls it when a level ends).
    void Checkpoint();

    // True while sets reach a file; false for an in-memory store, chosen or fallen back to.
    bool IsPersistent() const { return _persistent; }
    // Why a store meant for a file does not save (None for a store in memory by choice): what
    // the game tells the player.
    enum class SavingProblem { None, Unwritable, HeldByAnotherCopy };
    SavingProblem savingProblem() const { return _problem; }
    // The file this store reads and writes (also kept after a fall-back, for messages).
    const std::filesystem::path& FilePath() const { return _file; }
    // Where a bad file found at open was moved to; empty when the file was fine.
    const std::filesystem::path& SetAsidePath() const { return _setAside; }

private:
    KeyValueStore() = default;

    enum class Kind { Int = 0, Float = 1 };

    void Open(const std::filesystem::path& file);
    // Opens the file with SQLite's open flags and checks it is one of ours (or new): SQLITE_OK
    // with _db open, or the error code with the reason (nothing left open).
    int OpenChecked(const std::filesystem::path& file, int flags, std::string& reason, bool& isNew);
    // OpenChecked for writing, then the write settings and the lock: SQLITE_OK once persistent.
    int TryOpenFile(const std::filesystem::path& file, std::string& reason);
    // For a file that cannot be written: its values copied into memory. False when there is
    // nothing that can be read.
    bool ReadWithoutWriting(const std::filesystem::path& file);
    bool ReadPrivateCopy(const std::filesystem::path& file);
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
    SavingProblem _problem = SavingProblem::None;
    mutable bool _warnedRead = false;
};

}  // namespace engine
