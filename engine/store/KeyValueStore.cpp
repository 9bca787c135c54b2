// The key-value store. Sections:
//   Values and batches   - the in-memory types and a batch of changes not yet on disk
//   Database             - one SQLite connection: open and check a file, load, commit
//   Bad files            - moving a file that is not a store aside
//   Impl                 - shared state, the writer thread, closing
//   Public operations
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/base/PersistentStorage.h"
#include "engine/base/WorkLoop.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static_assert(KeyValueStore::kFlushWindowMs > 0 && KeyValueStore::kFlushWindowMs <= 500);

// The writer lets changes gather this long after the first one so that a value set every
// frame costs a few commits per second; the rest of the window is margin for the commit.
constexpr auto kBatchDelay = std::chrono::milliseconds(KeyValueStore::kFlushWindowMs / 4);
// After a failed commit (disk full, file locked by another process) the writer waits this
// long before it tries again, unless a Flush or Close asks sooner.
constexpr auto kRetryDelay = std::chrono::milliseconds(1000);
// A second connection (a tool reading the store) may hold the lock briefly.
constexpr int kBusyTimeoutMs = 250;

// --- Values and batches --------------------------------------------------------------------

using Value = std::variant<int32_t, float, std::string>;
using Table = std::unordered_map<std::string, Value>;

// Kept in the `type` column; the numbers are on disk and must not change.
enum class StoredType : int { Int = 0, Float = 1, Text = 2 };

// Changes not yet on disk: a delete-all (applied first), then the changed keys
// (no value = deleted).
struct Batch {
    bool mDeleteAll = false;
    std::unordered_map<std::string, std::optional<Value>> mEntries;

    bool Empty() const { return !mDeleteAll && mEntries.empty(); }
};

// --- Database ------------------------------------------------------------------------------

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) {
            text += " (";
            text += msg;
            text += ")";
        }
    }
    return text;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One SQLite connection. Used by one thread at a time: the opener, then the writer.
class Database {
  public:
    // What opening found: a usable store, a file that is not one (to be kept aside),
    // a good store that cannot be written, or a failure that says nothing about the file.
    enum class Status { Ok, BadFile, ReadOnly, Failed };

    ~Database() {
        mStatements.clear();
        if (mDb != nullptr) {
            sqlite3_close_v2(mDb);  // last connection: checkpoints and removes the WAL
        }
    }

    // Opens the store at `path` through the file layer `vfs` (empty: SQLite's default) and
    // reads every row into `values`. On anything but Ok, `why` says what happened and `out`
    // stays empty (except for ReadOnly: the values are read but the connection is of no use).
    static Status Open(const std::string& path, const std::string& vfs,
                       KeyValueStore::Journal journal, std::unique_ptr<Database>& out,
                       Table& values, std::string& why) {
        const char* vfsName = vfs.empty() ? nullptr : vfs.c_str();
        if (vfsName != nullptr && sqlite3_vfs_find(vfsName) == nullptr) {
            // SQLite would fail the open as if the file were bad, and it would be moved aside.
            why = "no SQLite file layer is registered as " + vfs;
            return Status::Failed;
        }
        std::error_code ec;
        fs::file_status st = fs::status(path, ec);
        bool existed = fs::exists(st);
        if (existed && !fs::is_regular_file(st)) {
            why = "it is not a regular file";
            return Status::Failed;
        }
        auto db = std::unique_ptr<Database>(new Database());
        int rc = sqlite3_open_v2(path.c_str(), &db->mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 vfsName);
        if (rc != SQLITE_OK) {
            why = Describe(db->mDb, rc);
            return existed ? Status::BadFile : Status::Failed;
        }
        sqlite3_extended_result_codes(db->mDb, 1);
        sqlite3_busy_timeout(db->mDb, kBusyTimeoutMs);
        // Closing would checkpoint a WAL into the main file; a file that turns out to be
        // bad must be kept aside exactly as it was, so no checkpoint until it has proved good.
        sqlite3_db_config(db->mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // The first read: a file that is not a database fails here. Nothing is written
        // before the file is known to be a store (a file kept aside must be unchanged).
        Status status = db->Check(why);
        bool hasTable = false;
        if (status == Status::Ok) {
            status = db->HasTable(hasTable, why);
        }
        if (status == Status::Ok && hasTable) {
            status = db->Load(values, why);
        }
        if (status != Status::Ok) {
            return status;
        }
        if (sqlite3_db_readonly(db->mDb, "main") == 1) {
            why = "it can be read but not written";
            return Status::ReadOnly;
        }
        // WAL: a commit appends to the log and never rewrites pages in place, so a killed
        // process leaves the last commit whole. NORMAL syncs at checkpoints only: safe
        // against a process kill (the OS keeps the written log), not against a power loss.
        // The rollback journal needs no shared memory (a browser has none): a commit
        // copies the old pages aside first, and a killed process's journal is rolled back
        // at the next open, so again the last commit is whole.
        if (journal == KeyValueStore::Journal::Wal) {
            status = db->Exec("PRAGMA journal_mode=WAL", "wal", why);
        } else {
            status = db->Exec("PRAGMA journal_mode=DELETE", "delete", why);
        }
        if (status == Status::Ok) {
            status = db->Exec("PRAGMA synchronous=NORMAL", nullptr, why);
        }
        if (status == Status::Ok && !hasTable) {
            status = db->Exec(
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                "WITHOUT ROWID",
                nullptr, why);
        }
        if (status != Status::Ok) {
            return status;
        }
        status = db->Prepare(why);
        if (status != Status::Ok) {
            return status;
        }
        sqlite3_db_config(db->mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        out = std::move(db);
        return Status::Ok;
    }

    // Writes the batch in one transaction; on failure nothing of it is on disk.
    bool Commit(const Batch& batch, std::string& why) {
        int rc = Run(mBegin);
        if (rc == SQLITE_OK && batch.mDeleteAll) {
            rc = Run(mDeleteAll);
        }
        for (auto it = batch.mEntries.begin(); rc == SQLITE_OK && it != batch.mEntries.end();
             ++it) {
            rc = it->second ? Put(it->first, *it->second) : Delete(it->first);
        }
        if (rc == SQLITE_OK) {
            rc = Run(mCommit);
        }
        if (rc != SQLITE_OK) {
            why = Describe(mDb, rc);
            if (sqlite3_get_autocommit(mDb) == 0) {
                Run(mRollback);
            }
            return false;
        }
        return true;
    }

  private:
    Database() = default;

    // Classifies an error: damage to the file, a file we may not write, or something else.
    static Status Classify(int rc) {
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                return Status::BadFile;
            case SQLITE_READONLY:
                return Status::ReadOnly;
            default:
                return Status::Failed;
        }
    }

    // Runs a fixed statement; with `expect`, its first column must read that (case-blind).
    Status Exec(const char* sql, const char* expect, std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(mDb, sql, -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
        }
        if (rc == SQLITE_ROW && expect != nullptr) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            if (text == nullptr || sqlite3_stricmp(text, expect) != 0) {
                why = std::string(sql) + " answered " + (text != nullptr ? text : "nothing");
                return Status::Failed;
            }
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            why = Describe(mDb, rc);
            return Classify(rc);
        }
        return Status::Ok;
    }

    // Reads the whole file once; any damage the store could trip over later shows here.
    // The full check: the quick one passes rows out of key order, and a write to such a
    // key lands beside the old row, which wins again at the next start (the write is lost).
    // The store holds a few dozen rows, so the full check costs nothing that shows.
    Status Check(std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(mDb, "PRAGMA integrity_check", -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
        }
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            std::string answer = text != nullptr ? text : "";
            if (answer == "ok") {
                return Status::Ok;
            }
            why = "the integrity check failed: " + answer;
            return Status::BadFile;
        }
        why = Describe(mDb, rc);
        return Classify(rc);
    }

    Status HasTable(bool& has, std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(
            mDb, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", -1, &raw,
            nullptr);
        Statement stmt(raw);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            why = Describe(mDb, rc);
            return Classify(rc);
        }
        has = rc == SQLITE_ROW;
        return Status::Ok;
    }

    Status Load(Table& values, std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(mDb, "SELECT key, type, value FROM kv", -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc != SQLITE_OK) {
            // A database of some other shape (no such table or column) is not our store.
            why = Describe(mDb, rc);
            return (rc & 0xff) == SQLITE_ERROR ? Status::BadFile : Classify(rc);
        }
        int skipped = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = stmt.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText != nullptr ? keyText : "",
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            int storage = sqlite3_column_type(s, 2);
            std::optional<Value> value;
            switch (static_cast<StoredType>(sqlite3_column_int(s, 1))) {
                case StoredType::Int:
                    if (storage == SQLITE_INTEGER) {
                        sqlite3_int64 v = sqlite3_column_int64(s, 2);
                        if (v >= std::numeric_limits<int32_t>::min() &&
                            v <= std::numeric_limits<int32_t>::max()) {
                            value = static_cast<int32_t>(v);
                        }
                    }
                    break;
                case StoredType::Float:
                    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                        value = static_cast<float>(sqlite3_column_double(s, 2));
                    } else if (storage == SQLITE_NULL) {
                        // SQLite keeps a bound NaN as NULL.
                        value = std::numeric_limits<float>::quiet_NaN();
                    }
                    break;
                case StoredType::Text:
                    if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
                        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
                        value = std::string(bytes != nullptr ? bytes : "",
                                            static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                    }
                    break;
            }
            if (value) {
                values.insert_or_assign(std::move(key), std::move(*value));
            } else {
                ++skipped;
            }
        }
        if (rc != SQLITE_DONE) {
            values.clear();
            why = Describe(mDb, rc);
            return Classify(rc);
        }
        if (skipped > 0) {
            Log::Error("KeyValueStore: skipped " + std::to_string(skipped) +
                       " stored values of an unknown type or out of range");
        }
        return Status::Ok;
    }

    Status Prepare(std::string& why) {
        const char* sql[] = {
            "BEGIN IMMEDIATE",
            "COMMIT",
            "ROLLBACK",
            "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)",
            "DELETE FROM kv WHERE key = ?1",
            "DELETE FROM kv",
        };
        for (const char* text : sql) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v3(mDb, text, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            Statement stmt(raw);
            if (rc != SQLITE_OK) {
                why = Describe(mDb, rc);
                return (rc & 0xff) == SQLITE_ERROR ? Status::BadFile : Classify(rc);
            }
            mStatements.push_back(std::move(stmt));
        }
        mBegin = mStatements[0].get();
        mCommit = mStatements[1].get();
        mRollback = mStatements[2].get();
        mPut = mStatements[3].get();
        mDelete = mStatements[4].get();
        mDeleteAll = mStatements[5].get();
        return Status::Ok;
    }

    static int Run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Too long for SQLite (about 1 GB): logged and left out, so one value cannot stop
    // every later commit.
    bool TooLong(const std::string& key, size_t bytes) {
        auto limit = static_cast<size_t>(sqlite3_limit(mDb, SQLITE_LIMIT_LENGTH, -1));
        if (key.size() < limit && bytes < limit) {
            return false;
        }
        Log::Error("KeyValueStore: a key or value of " +
                   std::to_string(std::max(key.size(), bytes)) +
                   " bytes is too long to store; it stays in memory only");
        return true;
    }

    int BindKey(sqlite3_stmt* s, const std::string& key) {
        return sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    int Put(const std::string& key, const Value& value) {
        const auto* text = std::get_if<std::string>(&value);
        if (TooLong(key, text != nullptr ? text->size() : 0)) {
            return SQLITE_OK;
        }
        sqlite3_stmt* s = mPut;
        int rc = BindKey(s, key);
        if (const auto* i = std::get_if<int32_t>(&value); rc == SQLITE_OK && i != nullptr) {
            rc = sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Int));
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_int(s, 3, *i);
            }
        } else if (const auto* f = std::get_if<float>(&value); rc == SQLITE_OK && f != nullptr) {
            rc = sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Float));
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
            }
        } else if (rc == SQLITE_OK) {
            rc = sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Text));
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()),
                                       SQLITE_STATIC);
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(s);
            return rc;
        }
        return Run(s);
    }

    int Delete(const std::string& key) {
        if (TooLong(key, 0)) {
            return SQLITE_OK;
        }
        int rc = BindKey(mDelete, key);
        return rc == SQLITE_OK ? Run(mDelete) : rc;
    }

    sqlite3* mDb = nullptr;
    std::vector<Statement> mStatements;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mRollback = nullptr;
    sqlite3_stmt* mPut = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
};

// --- Bad files -----------------------------------------------------------------------------

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    size_t n = std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return std::string(buf, n);
}

// Renames the store and its companions (WAL, shared memory, rollback journal) to
// "<path>.corrupt-<UTC time>[-n]"; never overwrites or deletes anything. A log or journal
// must go too, or the new store would replay it.
bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
    std::string base = path + ".corrupt-" + UtcStamp();
    aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)) || fs::exists(aside + "-wal", ec);
         ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = path + suffix;
        if (fs::exists(fs::symlink_status(from, ec))) {
            fs::rename(from, aside + suffix, ec);
            if (ec) {
                why = "could not move " + from + " aside: " + ec.message();
                return false;
            }
        }
    }
    return true;
}

// The shortest decimal that reads back as the same float, so 0.1f dumps as 0.1.
double ForJson(float f) {
    if (!std::isfinite(f)) {
        return static_cast<double>(f);
    }
    return ParseDouble(ShortestFloatText(f)).value_or(static_cast<double>(f));
}

}  // namespace

// --- Impl ----------------------------------------------------------------------------------

struct KeyValueStore::Impl {
    // Serialises Open and Close; never held by the writer.
    std::mutex mLifeMutex;
    std::string mFileLayer;                               // guarded by mLifeMutex
    Journal mJournal = KeyValueStore::PlatformJournal();  // guarded by mLifeMutex

    // Everything below is guarded by mMutex, except mDb (see there).
    mutable std::mutex mMutex;
    std::condition_variable mWritten;  // Flush waits here
    Table mTable;
    Batch mPending;
    Clock::time_point mPendingSince;
    uint64_t mChangeSeq = 0;     // changes made while a writer runs
    uint64_t mCommittedSeq = 0;  // every change up to this one is on disk
    uint64_t mAttemptsStarted = 0;
    uint64_t mAttemptsEnded = 0;
    bool mFlushWanted = false;
    bool mStop = false;
    bool mWriterRunning = false;
    Clock::time_point mRetryAt{};  // after a failed commit: not before this
    bool mFailing = false;         // the last commit failed (logged once)
    std::string mPath;
    // Owned by the writer while it runs; Open and Close touch it only around it.
    std::unique_ptr<Database> mDb;
    // Last: its steps use everything above.
    WorkLoop mWriter{[this](WorkLoop::TimePoint now) { return WriterStep(now); }};

    // Call with mMutex held.
    void Change(const std::string& key, std::optional<Value> value) {
        if (value) {
            mTable.insert_or_assign(key, *value);
        } else {
            mTable.erase(key);
        }
        if (!mWriterRunning) {
            return;  // memory only
        }
        bool wake = mPending.Empty();
        mPending.mEntries.insert_or_assign(key, std::move(value));
        ++mChangeSeq;
        if (wake) {
            mPendingSince = Clock::now();
            mWriter.Wake();
        }
    }

    // Puts a failed batch back under the changes made since, which are newer.
    void Requeue(Batch failed) {
        if (mPending.mDeleteAll) {
            return;
        }
        for (auto& [key, value] : failed.mEntries) {
            mPending.mEntries.try_emplace(key, std::move(value));
        }
        mPending.mDeleteAll = failed.mDeleteAll;
    }

    // One step of the writer: commits the pending batch once it is due (the batch delay,
    // a retry's wait) or at once when a Flush or Close asks.
    WorkLoop::TimePoint WriterStep(WorkLoop::TimePoint now) {
        std::unique_lock lock(mMutex);
        if (mPending.Empty()) {
            if (!mStop) {
                return WorkLoop::kIdle;
            }
            mWriterRunning = false;  // stopping, everything written
            mWritten.notify_all();
            return WorkLoop::kEnded;
        }
        const Clock::time_point due = std::max(mPendingSince + kBatchDelay, mRetryAt);
        if (!mStop && !mFlushWanted && now < due) {
            return due;
        }
        bool last = mStop;
        mFlushWanted = false;
        Batch batch = std::exchange(mPending, Batch{});
        uint64_t seq = mChangeSeq;
        ++mAttemptsStarted;
        lock.unlock();

        std::string why;
        bool ok = mDb->Commit(batch, why);

        lock.lock();
        ++mAttemptsEnded;
        if (ok) {
            PersistentStorage::Changed();
            mCommittedSeq = seq;
            if (mFailing) {
                Log::Info("KeyValueStore: writing " + mPath + " works again");
            }
            mFailing = false;
            mRetryAt = {};
            if (mPending.Empty()) {
                mFlushWanted = false;  // served by this commit
            }
        } else if (last) {
            Log::Error("KeyValueStore: could not write " + mPath + " while closing (" + why +
                       "); the last changes are lost");
            mPending = {};
            mWriterRunning = false;
            mWritten.notify_all();
            return WorkLoop::kEnded;
        } else {
            if (!mFailing) {
                Log::Error("KeyValueStore: could not write " + mPath + " (" + why +
                           "); will try again");
            }
            mFailing = true;
            Requeue(std::move(batch));
            mPendingSince = Clock::now();
            mRetryAt = Clock::now() + kRetryDelay;
        }
        mWritten.notify_all();
        if (mStop || mPending.Empty()) {
            return mStop ? WorkLoop::kAtOnce : WorkLoop::kIdle;
        }
        return mFlushWanted ? WorkLoop::kAtOnce : std::max(mPendingSince + kBatchDelay, mRetryAt);
    }

    void CloseLocked() {
        {
            std::lock_guard lock(mMutex);
            if (!mWriterRunning && mDb == nullptr) {
                return;
            }
            mStop = true;
        }
        mWriter.Wake();
        mWriter.Join();
        mDb.reset();
        std::lock_guard lock(mMutex);
        mWriterRunning = false;
        mStop = false;
        mFlushWanted = false;
        mFailing = false;
        mRetryAt = {};
        mPending = {};
        mPath.clear();
    }
};

// --- Public operations ---------------------------------------------------------------------

KeyValueStore& KeyValueStore::Get() {
    // The log's state is made first so that it outlives the store, which may log at exit.
    static KeyValueStore& instance = []() -> KeyValueStore& {
        (void)Log::Captured();
        static KeyValueStore store;
        return store;
    }();
    return instance;
}

KeyValueStore::KeyValueStore() : mImpl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    Close();
}

bool KeyValueStore::Open(const std::string& path) {
    std::lock_guard life(mImpl->mLifeMutex);
    mImpl->CloseLocked();

    Table values;
    std::unique_ptr<Database> db;
    std::string why;
    const std::string& layer = mImpl->mFileLayer;
    const Journal journal = mImpl->mJournal;
    auto status = Database::Open(path, layer, journal, db, values, why);
    if (status == Database::Status::Failed) {
        // A missing folder is the only failure worth one more try.
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::exists(parent, ec) && fs::create_directories(parent, ec)) {
            values.clear();
            status = Database::Open(path, layer, journal, db, values, why);
        }
    }
    bool rewrite = false;  // the values came from a store we could not write; carry them over
    if (status == Database::Status::BadFile || status == Database::Status::ReadOnly) {
        rewrite = status == Database::Status::ReadOnly;
        if (!rewrite) {
            values.clear();
        }
        std::string aside;
        std::string moveWhy;
        if (MoveAside(path, aside, moveWhy)) {
            Log::Error("KeyValueStore: " + path + " is not a usable store (" + why +
                       "); kept it as " + aside + " and started " +
                       (rewrite ? "a new store with its values" : "an empty store"));
            Table fresh;
            status = Database::Open(path, layer, journal, db, fresh, why);
            if (status != Database::Status::Ok) {
                Log::Error("KeyValueStore: could not create a new store at " + path + " (" + why +
                           "); values live in memory only");
            }
        } else {
            Log::Error("KeyValueStore: " + path + " is not a usable store (" + why +
                       ") and could not be moved aside (" + moveWhy +
                       "); values live in memory only");
            status = Database::Status::Failed;
        }
    } else if (status == Database::Status::Failed) {
        Log::Error("KeyValueStore: could not open " + path + " (" + why +
                   "); values live in memory only");
    }

    bool ok = status == Database::Status::Ok;
    std::lock_guard lock(mImpl->mMutex);
    mImpl->mTable = std::move(values);
    if (!ok) {
        return false;
    }
    mImpl->mDb = std::move(db);
    mImpl->mPath = path;
    mImpl->mWriterRunning = true;
    if (rewrite) {
        for (const auto& [key, value] : mImpl->mTable) {
            mImpl->mPending.mEntries.emplace(key, value);
        }
        ++mImpl->mChangeSeq;
        mImpl->mPendingSince = Clock::now();
    }
    if (!mImpl->mWriter.Start()) {
        Log::Error("KeyValueStore: could not start the writer thread; values live in memory only");
        mImpl->mWriterRunning = false;
        mImpl->mPending = {};
        mImpl->mDb.reset();
        mImpl->mPath.clear();
        return false;
    }
    return true;
}

KeyValueStore::Journal KeyValueStore::PlatformJournal() {
#ifdef __EMSCRIPTEN__
    return Journal::Rollback;
#else
    return Journal::Wal;
#endif
}

void KeyValueStore::UseJournal(Journal journal) {
    std::lock_guard life(mImpl->mLifeMutex);
    mImpl->mJournal = journal;
}

void KeyValueStore::UseFileLayer(std::string vfsName) {
    std::lock_guard life(mImpl->mLifeMutex);
    mImpl->mFileLayer = std::move(vfsName);
}

void KeyValueStore::Close() {
    std::lock_guard life(mImpl->mLifeMutex);
    mImpl->CloseLocked();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(mImpl->mMutex);
    return mImpl->mWriterRunning;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t def) const {
    std::lock_guard lock(mImpl->mMutex);
    auto it = mImpl->mTable.find(key);
    if (it == mImpl->mTable.end()) {
        return def;
    }
    const auto* v = std::get_if<int32_t>(&it->second);
    return v != nullptr ? *v : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mImpl->mMutex);
    auto it = mImpl->mTable.find(key);
    if (it == mImpl->mTable.end()) {
        return def;
    }
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mImpl->mMutex);
    auto it = mImpl->mTable.find(key);
    if (it == mImpl->mTable.end()) {
        return def;
    }
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : def;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mImpl->mMutex);
    return mImpl->mTable.count(key) != 0;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mImpl->mMutex);
    mImpl->Change(key, Value(value));
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mImpl->mMutex);
    mImpl->Change(key, Value(value));
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mImpl->mMutex);
    mImpl->Change(key, Value(value));
}

void KeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mImpl->mMutex);
    mImpl->Change(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mImpl->mMutex);
    mImpl->mTable.clear();
    if (!mImpl->mWriterRunning) {
        return;
    }
    bool wake = mImpl->mPending.Empty();
    mImpl->mPending = {};
    mImpl->mPending.mDeleteAll = true;
    ++mImpl->mChangeSeq;
    if (wake) {
        mImpl->mPendingSince = Clock::now();
        mImpl->mWriter.Wake();
    }
}

void KeyValueStore::Flush() {
    std::unique_lock lock(mImpl->mMutex);
    Impl& s = *mImpl;
    uint64_t seq = s.mChangeSeq;
    if (!s.mWriterRunning || s.mCommittedSeq >= seq) {
        return;
    }
    // Done when our changes are on disk, or when an attempt that began after this call
    // has failed (the writer logged it and keeps the changes for a later try).
    uint64_t started = s.mAttemptsStarted;
    s.mFlushWanted = true;
    auto done = [&] {
        return s.mCommittedSeq >= seq || s.mAttemptsEnded > started || !s.mWriterRunning;
    };
    if (s.mWriter.OnMainLoop()) {
        // One thread: the commit runs here.
        while (!done()) {
            lock.unlock();
            const bool stepped = s.mWriter.StepHere();
            lock.lock();
            if (!stepped) {
                return;
            }
        }
        return;
    }
    s.mWriter.Wake();
    s.mWritten.wait(lock, done);
}

std::string KeyValueStore::DumpJson() const {
    nlohmann::json out = nlohmann::json::object();
    {
        std::lock_guard lock(mImpl->mMutex);
        for (const auto& [key, value] : mImpl->mTable) {
            if (const auto* i = std::get_if<int32_t>(&value)) {
                out[key] = *i;
            } else if (const auto* f = std::get_if<float>(&value)) {
                out[key] = ForJson(*f);
            } else {
                out[key] = std::get<std::string>(value);
            }
        }
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
