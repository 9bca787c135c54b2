#pragma once
// The persistent key-value store: integers, floats and texts by key.
//
// Reads and writes go to an in-memory table at once; a writer loop (its own thread, or a
// main-loop step where there are no threads: engine::WorkLoop) persists the changes to an
// SQLite database in batches, one transaction each. A value that was set is on disk within
// kFlushWindowMs; Flush() (called on pause and quit) makes it so at once. Durability:
// synchronous=NORMAL, which protects against a killed process (SIGKILL, a crash), not
// against power loss; a killed process never corrupts the database and at worst loses the
// last window. All operations are thread-safe.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore {
  public:
    // Longest time between a set and its commit to disk, in milliseconds.
    static constexpr int kFlushWindowMs = 200;

    // The game's store (opened by the application at start-up).
    static KeyValueStore& Get();

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the database at `path` and loads it into memory, replacing what
    // the table held. A file that is not a readable store is logged, renamed aside to
    // "<path>.corrupt-<UTC yyyymmddHHMMSS>" (never deleted) and replaced by an empty store.
    // Returns false only when no store could be made at all (the values then live in
    // memory only; something that is not a file at `path` is left alone).
    bool Open(const std::string& path);
    // The SQLite file layer (VFS, by its registered name) that later Opens use; empty, the
    // default, is SQLite's own. A seam for tests: a layer whose files cannot be read or
    // written makes those conditions for any user, root included. While no layer of that
    // name is registered, Open fails (memory only) and leaves the file alone.
    void UseFileLayer(std::string vfsName);
    // SQLite's journal: WAL (a log beside the file, with shared memory), or the rollback
    // journal, which needs no shared memory. Both leave the last commit whole when the
    // process is killed. The platform's choice (PlatformJournal) unless set before Open.
    enum class Journal { Wal, Rollback };
    static Journal PlatformJournal();  // Rollback in a browser, WAL elsewhere
    void UseJournal(Journal journal);

    // Writes what is pending and closes the database. Safe to call twice.
    void Close();
    bool IsOpen() const;

    // A missing key (or one stored with another type) reads as the default.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Blocks until every change made so far is committed to disk.
    void Flush();

    // Every key with its value as a JSON object ({"best": 12, "time": 0.5, "name": "text"}),
    // for the simulator's dump. Invalid UTF-8 in keys or texts is replaced, so it always parses.
    std::string DumpJson() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
