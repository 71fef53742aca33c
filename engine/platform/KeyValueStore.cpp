#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace engine {

namespace {

// Marks the file as ours ("SPKS"), so another program's database is recognised as foreign.
constexpr int kApplicationId = 0x53504B53;
constexpr int kSchemaVersion = 1;

// Write-ahead log with synchronous=NORMAL: each set is its own committed transaction before it
// returns, so a crash or a kill of the game never loses it (the log is played back at the next
// open), but a commit does not wait for the disk. With a rollback journal and synchronous=FULL
// every coin that reached the money counter cost two to three disk flushes on the game's only
// thread (about half a level's wall time headless here, and a visible stall on phone storage).
// What NORMAL gives up is the last sets before a power cut, never the file's soundness; the log
// is checkpointed (and flushed) every 64 pages, about one level's worth of saves, and on close,
// which leaves the store a single file once the game has closed it.
// Exclusive locking: the game reads saved values on every access, and without a lock held
// between transactions each read has to take a file lock and re-check the header (about 10 us
// here, against 0.5 us with the lock held). It also keeps a second running copy of the game
// from interleaving its writes with ours: that copy finds the file busy and runs unsaved. Set
// before the log is first used, it also keeps SQLite from making the log's shared-memory
// index (a -shm file), which fails on some file systems.
// The log is switched on only once the file is known to be ours: a file that is set aside is
// left exactly as it was found.
constexpr const char* kPragmas = "PRAGMA locking_mode=EXCLUSIVE;";
constexpr const char* kWritePragmas =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "PRAGMA wal_autocheckpoint=64;";
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id=1397771091;"  // kApplicationId
    "PRAGMA user_version=1;"
    "COMMIT;";
static_assert(kApplicationId == 1397771091);

// The companions SQLite may leave next to the file; they move with it so that a stale journal
// is never played back into the fresh file that takes its name.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%SZ", &utc);
    return buffer;
}

// SQLite's messages (quick_check's in particular) may span lines; the log wants one.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Moves file (and its companions) to file.bad-<UTC time>[.n]. Returns the new path, or an
// empty one when the rename failed.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& reason) {
    std::string base = ".bad-" + UtcStamp();
    std::filesystem::path target = WithSuffix(file, base);
    std::error_code error;
    for (int n = 1; std::filesystem::exists(target, error); ++n) {
        target = WithSuffix(file, base + "." + std::to_string(n));
    }
    std::filesystem::rename(file, target, error);
    if (error) {
        reason = error.message();
        return {};
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::path companion = WithSuffix(file, suffix);
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, WithSuffix(target, suffix), error);
        }
    }
    return target;
}

// Runs a statement that yields one row and hands its first column to `read`; SQLITE_OK, or the
// error with its message in `reason`.
template <class Read>
int QueryOne(sqlite3* db, const char* sql, std::string& reason, Read read) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        read(statement);
        rc = SQLITE_OK;
    } else {
        reason = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out, std::string& reason) {
    return QueryOne(db, sql, reason, [&](sqlite3_stmt* st) { out = sqlite3_column_int64(st, 0); });
}

int QueryText(sqlite3* db, const char* sql, std::string& out, std::string& reason) {
    return QueryOne(db, sql, reason, [&](sqlite3_stmt* st) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    });
}

// PRAGMA quick_check: SQLITE_OK for a sound file, SQLITE_CORRUPT with the first problem found,
// or the error that kept the check from running.
int QuickCheck(sqlite3* db, std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK) reason = "damaged (" + result + ")";
    } else {
        reason = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc;
}

bool HasExpectedColumns(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                           &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return names == std::vector<std::string>{"key", "kind", "value"};
}

// Errors that say the file's contents are wrong. Everything else (busy, read-only, cannot
// open, I/O, disk full, no memory) is the situation's fault, and the file stays where it is.
bool BlamesTheFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_RANGE:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

std::string Describe(int rc, std::string reason) {
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        return "in use by another running copy of the game";
    }
    return reason;
}

// Resets a statement and drops its bindings when the call that used it ends, so the text of a
// bound key (bound without copying) is never read after the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenDir(const std::filesystem::path& dataDir) {
    return OpenFile(dataDir / kFileName);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::filesystem::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->Open(file);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->OpenMemory();
    return store;
}

KeyValueStore::~KeyValueStore() {
    // Back to a plain rollback-journal file at rest (the log folded in and removed): one file
    // that reads even where it cannot be written, as a read-only copy of the saves must.
    if (_db != nullptr && IsPersistent())
        sqlite3_exec(_db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    CloseDb();
}

void KeyValueStore::Open(const std::filesystem::path& file) {
    _file = file;
    std::error_code error;
    if (file.has_parent_path() && !DataDir::Ensure(file.parent_path(), error)) {
        Log::Warning("save store: cannot create folder {} ({}); progress will not be kept this run",
                     file.parent_path().string(), error.message());
        OpenMemory();
        return;
    }

    std::string reason;
    bool fileIsBad = false;
    if (TryOpenFile(file, reason, fileIsBad)) return;

    if (fileIsBad) {
        std::string renameReason;
        std::filesystem::path aside = SetAside(file, renameReason);
        if (aside.empty()) {
            Log::Warning(
                "save store: {} is not a usable save file ({}) and cannot be moved aside ({}); "
                "progress will not be kept this run",
                file.string(), reason, renameReason);
            OpenMemory();
            return;
        }
        _setAside = aside;
        Log::Warning(
            "save store: {} is not a usable save file ({}); moved it to {} and starting "
            "with defaults",
            file.string(), reason, aside.string());
        if (TryOpenFile(file, reason, fileIsBad)) return;
    }
    Log::Warning("save store: cannot write {} ({}); progress will not be kept this run",
                 file.string(), reason);
    OpenMemory();
}

bool KeyValueStore::TryOpenFile(const std::filesystem::path& file, std::string& reason,
                                bool& fileIsBad) {
    fileIsBad = false;
    int rc =
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        CloseDb();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    auto fail = [&](int code, std::string why) {
        reason = OneLine(Describe(code, std::move(why)));
        fileIsBad = BlamesTheFile(code);
        CloseDb();
        return false;
    };
    // SQLite reads the file lazily: the first statement is where noise or truncation shows.
    rc = sqlite3_exec(_db, kPragmas, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    if ((rc = QuickCheck(_db, reason)) != SQLITE_OK) return fail(rc, reason);
    // A log left by a crash holds sets (and maybe pages) the file does not have yet: fold it in
    // first, so the file alone is what the size check below looks at. A read-only file keeps
    // what it has.
    std::string journalMode;
    if ((rc = QueryText(_db, "PRAGMA journal_mode", journalMode, reason)) != SQLITE_OK)
        return fail(rc, reason);
    if (journalMode == "wal" && sqlite3_db_readonly(_db, "main") != 1) {
        rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    }
    // A file cut short inside its last page still passes the check above (SQLite reads the
    // missing bytes as zeros), so compare the size on disk with the size the header claims.
    sqlite3_int64 pageSize = 0;
    sqlite3_int64 pageCount = 0;
    if ((rc = QueryInt(_db, "PRAGMA page_size", pageSize, reason)) != SQLITE_OK ||
        (rc = QueryInt(_db, "PRAGMA page_count", pageCount, reason)) != SQLITE_OK) {
        return fail(rc, reason);
    }
    std::error_code sizeError;
    auto onDisk = std::filesystem::file_size(file, sizeError);
    if (!sizeError && static_cast<sqlite3_int64>(onDisk) < pageSize * pageCount) {
        return fail(SQLITE_CORRUPT,
                    fmt::format("truncated: {} bytes of {}", onDisk, pageSize * pageCount));
    }

    sqlite3_int64 applicationId = 0;
    sqlite3_int64 version = 0;
    sqlite3_int64 objects = 0;
    if ((rc = QueryInt(_db, "PRAGMA application_id", applicationId, reason)) != SQLITE_OK ||
        (rc = QueryInt(_db, "PRAGMA user_version", version, reason)) != SQLITE_OK ||
        (rc = QueryInt(_db, "SELECT count(*) FROM sqlite_schema", objects, reason)) != SQLITE_OK) {
        return fail(rc, reason);
    }
    const bool isNew = applicationId == 0 && version == 0 && objects == 0;
    if (!isNew) {
        if (applicationId != kApplicationId) {
            return fail(SQLITE_FORMAT, "another program's database");
        }
        if (version != kSchemaVersion) {
            return fail(SQLITE_FORMAT, "unknown save format version " + std::to_string(version));
        }
        if (!HasExpectedColumns(_db)) return fail(SQLITE_FORMAT, "wrong table layout");
    }

    if (sqlite3_db_readonly(_db, "main") == 1) {
        if (isNew) return fail(SQLITE_READONLY, "the file is read-only");
        // The saved progress is still worth showing: read it, keep changes in memory.
        Log::Warning(
            "save store: {} is read-only; saved values are read, but changes will not "
            "be kept this run",
            file.string());
        sqlite3* source = _db;
        _db = nullptr;
        CopyIntoMemory(source);
        return true;
    }
    rc = sqlite3_exec(_db, kWritePragmas, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    // Writing takes the exclusive lock, which the connection then keeps until it closes. A new
    // file is made ours in the same step.
    rc = sqlite3_exec(_db, isNew ? kCreateSchema : "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) {
        std::string why = sqlite3_errmsg(_db);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(rc, why);
    }
    if (!Prepare(reason)) return fail(SQLITE_ERROR, reason);
    _persistent = true;
    return true;
}

bool KeyValueStore::Prepare(std::string& reason) {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&_set,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&_has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement,
                               nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

void KeyValueStore::OpenMemory() {
    CloseDb();
    _persistent = false;
    std::string reason;
    if (sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !Prepare(reason)) {
        // Only running out of memory gets here; nothing sensible is left to try.
        throw std::runtime_error("save store: cannot create an in-memory database: " +
                                 std::string(_db != nullptr ? sqlite3_errmsg(_db) : "no memory"));
    }
}

void KeyValueStore::FinalizeStatements() {
    for (sqlite3_stmt** statement : {&_get, &_set, &_has, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void KeyValueStore::CloseDb() {
    FinalizeStatements();
    if (_db != nullptr) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void KeyValueStore::FallBackToMemory(std::string_view reason) {
    Log::Warning("save store: writing {} failed ({}); progress from now on will not be kept",
                 _file.string(), OneLine(std::string(reason)));
    FinalizeStatements();
    sqlite3* file = _db;
    _db = nullptr;
    CopyIntoMemory(file);
}

void KeyValueStore::CopyIntoMemory(sqlite3* source) {
    OpenMemory();
    FinalizeStatements();
    // Keep the values that can still be read; if none can, the store starts empty.
    sqlite3_backup* backup = sqlite3_backup_init(_db, "main", source, "main");
    bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    sqlite3_close_v2(source);
    std::string why;
    if (!copied || !Prepare(why)) OpenMemory();
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    StatementUse use(_get);
    BindKey(_get, key);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        WarnReadFailure(key, "GetInt");
        return defaultValue;
    }
    if (sqlite3_column_int(_get, 0) != static_cast<int>(Kind::Int)) return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(_get, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    StatementUse use(_get);
    BindKey(_get, key);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        WarnReadFailure(key, "GetFloat");
        return defaultValue;
    }
    if (sqlite3_column_int(_get, 0) != static_cast<int>(Kind::Float)) return defaultValue;
    return static_cast<float>(sqlite3_column_double(_get, 1));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    StatementUse use(_has);
    BindKey(_has, key);
    int rc = sqlite3_step(_has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) WarnReadFailure(key, "HasKey");
    return rc == SQLITE_ROW;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Write(&KeyValueStore::_set, "SetInt", key, [&](sqlite3_stmt* statement) {
        BindKey(statement, key);
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(statement, 3, value);
    });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("save store: SetFloat(\"{}\") was given NaN; the value was not stored", key);
        return;
    }
    Write(&KeyValueStore::_set, "SetFloat", key, [&](sqlite3_stmt* statement) {
        BindKey(statement, key);
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(statement, 3, static_cast<double>(value));
    });
}

void KeyValueStore::DeleteKey(std::string_view key) {
    Write(&KeyValueStore::_delete, "DeleteKey", key,
          [&](sqlite3_stmt* statement) { BindKey(statement, key); });
}

void KeyValueStore::DeleteAll() {
    Write(&KeyValueStore::_deleteAll, "DeleteAll", {}, [](sqlite3_stmt*) {});
}

template <class Bind>
void KeyValueStore::Write(sqlite3_stmt* KeyValueStore::*statement, const char* what,
                          std::string_view key, Bind bind) {
    // Outside an explicit transaction each statement commits on its own: the change is in the
    // write-ahead log when step returns, so a crash of the game cannot lose it (the log reaches
    // the disk at the next checkpoint). A failed write to the file moves the store to memory
    // and tries once more there, so the game keeps seeing the value it just set.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        {
            sqlite3_stmt* current = this->*statement;
            StatementUse use(current);
            bind(current);
            if (sqlite3_step(current) == SQLITE_DONE) return;
            reason = sqlite3_errmsg(_db);
        }
        if (!_persistent) {
            Log::Warning("save store: {}(\"{}\") failed ({})", what, key, reason);
            return;
        }
        FallBackToMemory(reason);
    }
}

void KeyValueStore::WarnReadFailure(std::string_view key, const char* what) const {
    if (_warnedRead) return;
    _warnedRead = true;
    Log::Warning("save store: {}(\"{}\") could not read {} ({}); using defaults", what, key,
                 _file.empty() ? std::string("the in-memory store") : _file.string(),
                 sqlite3_errmsg(_db));
}

}  // namespace engine
