#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataFolderSync.h"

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
        _problem = SavingProblem::Unwritable;
        OpenMemory();
        return;
    }

    std::string reason;
    int rc = TryOpenFile(file, reason);
    if (rc == SQLITE_OK) {
        DataFolderSync::Committed();  // a new file, or one switched to the write-ahead log
        return;
    }

    if (BlamesTheFile(rc)) {
        std::string renameReason;
        std::filesystem::path aside = SetAside(file, renameReason);
        if (aside.empty()) {
            Log::Warning(
                "save store: {} is not a usable save file ({}) and cannot be moved aside ({}); "
                "progress will not be kept this run",
                file.string(), reason, renameReason);
            _problem = SavingProblem::Unwritable;
            OpenMemory();
            return;
        }
        _setAside = aside;
        Log::Warning(
            "save store: {} is not a usable save file ({}); moved it to {} and starting "
            "with defaults",
            file.string(), reason, aside.string());
        if ((rc = TryOpenFile(file, reason)) == SQLITE_OK) {
            DataFolderSync::Committed();
            return;
        }
    }
    // The file is sound (or absent) but cannot be written here: a read-only file or folder, a
    // full disk, a journal that is not a plain file, or another running copy holding the lock.
    // The saved progress is still worth showing: read it, keep changes in memory.
    const int primary = rc & 0xff;
    _problem = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? SavingProblem::HeldByAnotherCopy
                                                                  : SavingProblem::Unwritable;
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (std::filesystem::is_symlink(companion, error))
            reason = companion.filename().string() + " is a symbolic link, which is never followed";
    }
    const bool read = ReadWithoutWriting(file);
    Log::Warning("save store: cannot write {} ({}); {}progress will not be kept this run",
                 file.string(), reason, read ? "saved values are read, but " : "");
    if (!read) OpenMemory();
}

int KeyValueStore::OpenChecked(const std::filesystem::path& file, int flags, std::string& reason,
                               bool& isNew) {
    int rc = sqlite3_open_v2(file.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        CloseDb();
        return rc;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    auto fail = [&](int code, std::string why) {
        reason = OneLine(Describe(code, std::move(why)));
        CloseDb();
        return code;
    };
    const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
    // SQLite reads the file lazily: the first statement is where noise or truncation shows.
    if (writable && (rc = sqlite3_exec(_db, kPragmas, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(_db));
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
    isNew = applicationId == 0 && version == 0 && objects == 0;
    if (!isNew) {
        if (applicationId != kApplicationId) {
            return fail(SQLITE_FORMAT, "another program's database");
        }
        if (version != kSchemaVersion) {
            return fail(SQLITE_FORMAT, "unknown save format version " + std::to_string(version));
        }
        if (!HasExpectedColumns(_db)) return fail(SQLITE_FORMAT, "wrong table layout");
    }
    return SQLITE_OK;
}

int KeyValueStore::TryOpenFile(const std::filesystem::path& file, std::string& reason) {
    bool isNew = false;
    int rc = OpenChecked(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason, isNew);
    if (rc != SQLITE_OK) return rc;
    auto fail = [&](int code, std::string why) {
        reason = OneLine(Describe(code, std::move(why)));
        CloseDb();
        return code;
    };
    if (sqlite3_db_readonly(_db, "main") == 1)
        return fail(SQLITE_READONLY, "the file is read-only");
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
    return SQLITE_OK;
}

bool KeyValueStore::ReadWithoutWriting(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return false;
    bool hasCompanion = false;
    for (const char* suffix : kCompanionSuffixes) {
        hasCompanion =
            hasCompanion ||
            std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(file, suffix)));
    }
    std::string reason;
    bool isNew = false;
    // Without a journal or log beside it the file alone holds every value: read it in place.
    if (!hasCompanion && OpenChecked(file, SQLITE_OPEN_READONLY, reason, isNew) == SQLITE_OK) {
        sqlite3* source = _db;
        _db = nullptr;
        CopyIntoMemory(source);
        return true;
    }
    return ReadPrivateCopy(file);
}

bool KeyValueStore::ReadPrivateCopy(const std::filesystem::path& file) {
    // The values a log holds are only read by folding it into the file, which a folder we
    // cannot write (or a file another copy holds) does not allow: fold a private copy instead.
    // A journal that is a link is left out, never followed.
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "sparksquad-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    const fs::path dir = pattern;
    const fs::path copy = dir / kFileName;
    std::error_code error;
    bool read = false;
    if (fs::copy_file(file, copy, error)) {
        for (const char* suffix : kCompanionSuffixes) {
            const fs::path companion = WithSuffix(file, suffix);
            if (fs::is_regular_file(fs::symlink_status(companion, error)))
                fs::copy_file(companion, WithSuffix(copy, suffix), error);
        }
        std::string reason;
        bool isNew = false;
        if (OpenChecked(copy, SQLITE_OPEN_READWRITE, reason, isNew) == SQLITE_OK) {
            sqlite3* source = _db;
            _db = nullptr;
            CopyIntoMemory(source);
            read = true;
        }
    }
    fs::remove_all(dir, error);
    return read;
}

void KeyValueStore::Checkpoint() {
    if (!_persistent || _db == nullptr) return;
    // RESTART: the log's next sets start again at its beginning, in the space it already has,
    // so on a nearly full disk the log never needs more room than one level's sets. A failed
    // checkpoint loses nothing: the sets stay in the log.
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
        SQLITE_OK)
        DataFolderSync::Committed();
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
    _problem = SavingProblem::Unwritable;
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

KeyValueStore::Stored KeyValueStore::Lookup(std::string_view key) const {
    StatementUse use(_get);
    BindKey(_get, key);
    Stored out;
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return out;
    if (rc != SQLITE_ROW) {
        WarnReadFailure(key, "Lookup");
        return out;
    }
    const int type = sqlite3_column_type(_get, 1);
    if (sqlite3_column_int(_get, 0) == static_cast<int>(Kind::Int)) {
        if (type != SQLITE_INTEGER) {
            out.state = Stored::State::NotANumber;
            return out;
        }
        out.state = Stored::State::Int;
        out.intValue = sqlite3_column_int64(_get, 1);
        return out;
    }
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        out.state = Stored::State::NotANumber;
        return out;
    }
    out.state = Stored::State::Float;
    out.floatValue = sqlite3_column_double(_get, 1);
    return out;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Stored stored = Lookup(key);
    if (stored.state != Stored::State::Int || stored.intValue < std::numeric_limits<int>::min() ||
        stored.intValue > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(stored.intValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Stored stored = Lookup(key);
    if (stored.state != Stored::State::Float) return defaultValue;
    return static_cast<float>(stored.floatValue);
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

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> entries;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &statement,
                           nullptr) != SQLITE_OK) {
        WarnReadFailure("*", "Entries");
        return entries;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Entry e;
        e.key.assign(reinterpret_cast<const char*>(sqlite3_column_blob(statement, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        e.isFloat = sqlite3_column_int(statement, 1) == static_cast<int>(Kind::Float);
        switch (sqlite3_column_type(statement, 2)) {
            case SQLITE_INTEGER:
                e.type = Entry::Type::Integer;
                e.integer = sqlite3_column_int64(statement, 2);
                break;
            case SQLITE_FLOAT:
                e.type = Entry::Type::Real;
                e.real = sqlite3_column_double(statement, 2);
                break;
            default: {
                const bool text = sqlite3_column_type(statement, 2) == SQLITE_TEXT;
                e.type = text ? Entry::Type::Text : Entry::Type::Blob;
                const void* data = sqlite3_column_blob(statement, 2);
                const int size = sqlite3_column_bytes(statement, 2);
                if (data != nullptr) e.bytes.assign(static_cast<const char*>(data), size);
                break;
            }
        }
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) WarnReadFailure("*", "Entries");
    sqlite3_finalize(statement);
    return entries;
}

void KeyValueStore::Put(const Entry& entry) {
    Write(&KeyValueStore::_set, "Put", entry.key, [&](sqlite3_stmt* statement) {
        BindKey(statement, entry.key);
        sqlite3_bind_int(statement, 2, static_cast<int>(entry.isFloat ? Kind::Float : Kind::Int));
        const int size = static_cast<int>(entry.bytes.size());
        switch (entry.type) {
            case Entry::Type::Integer:
                sqlite3_bind_int64(statement, 3, entry.integer);
                break;
            case Entry::Type::Real:
                sqlite3_bind_double(statement, 3, entry.real);
                break;
            case Entry::Type::Text:
                sqlite3_bind_text(statement, 3, entry.bytes.data(), size, SQLITE_STATIC);
                break;
            case Entry::Type::Blob:
                sqlite3_bind_blob(statement, 3, entry.bytes.data(), size, SQLITE_STATIC);
                break;
        }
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
    // the disk at the next checkpoint). A write that finds no room first folds the log into the
    // file and tries again, so the log goes on in the space it already has (a nearly full disk
    // keeps saving). A failed write to the file moves the store to memory and tries once more
    // there, so the game keeps seeing the value it just set.
    bool retriedAfterCheckpoint = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string reason;
        int rc = SQLITE_OK;
        {
            sqlite3_stmt* current = this->*statement;
            StatementUse use(current);
            bind(current);
            if ((rc = sqlite3_step(current)) == SQLITE_DONE) {
                if (_persistent) DataFolderSync::Committed();
                return;
            }
            reason = sqlite3_errmsg(_db);
        }
        if (!_persistent) {
            Log::Warning("save store: {}(\"{}\") failed ({})", what, key, reason);
            return;
        }
        const int primary = rc & 0xff;
        if (!retriedAfterCheckpoint && (primary == SQLITE_FULL || primary == SQLITE_IOERR) &&
            sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
                SQLITE_OK) {
            retriedAfterCheckpoint = true;
            continue;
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
