#include "tests/engine/store/FaultyFileLayer.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

namespace engine::testing {
namespace {

using FileId = std::pair<dev_t, ino_t>;

// The layer's state; opens may come from the store's writer thread, so it is locked.
struct State {
    std::mutex mutex;
    std::set<FileId> unreadable;
    std::set<FileId> readOnly;
    int interventions = 0;
    sqlite3_vfs* base = nullptr;
    sqlite3_vfs layer{};
};

State& S() {
    static State s;
    return s;
}

bool IdOf(const char* path, FileId& id) {
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0) {
        return false;
    }
    id = {st.st_dev, st.st_ino};
    return true;
}

// What the default layer does when the process may not read, or not write, the file: the
// read-write open fails and the read-only retry fails too (SQLITE_CANTOPEN) or succeeds
// (the file is then read-only).
int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = S();
    FileId id;
    if (IdOf(name, id)) {
        std::lock_guard lock(s.mutex);
        if (s.unreadable.count(id) != 0) {
            ++s.interventions;
            file->pMethods = nullptr;  // nothing to close
            return SQLITE_CANTOPEN;
        }
        if (s.readOnly.count(id) != 0 && (flags & SQLITE_OPEN_READWRITE) != 0) {
            ++s.interventions;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
    }
    // The default layer's own open, with its own object: it keys its locking on it.
    return s.base->xOpen(s.base, name, file, flags, outFlags);
}

bool Mark(std::set<FileId> State::*which, const std::filesystem::path& file) {
    FileId id;
    if (!IdOf(file.c_str(), id)) {
        return false;
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    (s.*which).insert(id);
    return true;
}

}  // namespace

FaultyFileLayer::FaultyFileLayer() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.unreadable.clear();
    s.readOnly.clear();
    s.interventions = 0;
    s.base = sqlite3_vfs_find(nullptr);
    // Every other operation is the default layer's (none of them reads its private data).
    s.layer = *s.base;
    s.layer.pNext = nullptr;
    s.layer.zName = kName;
    s.layer.xOpen = Open;
    sqlite3_vfs_register(&s.layer, 0);
}

FaultyFileLayer::~FaultyFileLayer() {
    sqlite3_vfs_unregister(&S().layer);
}

bool FaultyFileLayer::MakeUnreadable(const std::filesystem::path& file) {
    return Mark(&State::unreadable, file);
}

bool FaultyFileLayer::MakeReadOnly(const std::filesystem::path& file) {
    return Mark(&State::readOnly, file);
}

int FaultyFileLayer::Interventions() const {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.interventions;
}

}  // namespace engine::testing
