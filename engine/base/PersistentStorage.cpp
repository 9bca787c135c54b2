/*
 * Counts change notices and passes each one on to a single replaceable hook.
 */
#include "PersistentStorage.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct StorageState {
    std::mutex mutex;
    std::function<void()> hook;
    std::atomic<int> changes{0};
};

StorageState& State() {
    static StorageState s;
    return s;
}

}  // namespace

void PersistentStorage::Changed() {
    StorageState& s = State();
    ++s.changes;
    // Held during the hook, so the hook must not call Changed() or SetChangedHook(); a replacement
    // waits until a running hook returns.
    std::lock_guard lock(s.mutex);
    if (s.hook) {
        s.hook();
    }
}

void PersistentStorage::SetChangedHook(std::function<void()> hook) {
    std::lock_guard lock(State().mutex);
    State().hook = std::move(hook);
}

int PersistentStorage::ChangeCount() {
    return State().changes.load();
}

}  // namespace engine
