#pragma once
// Where the files of the persistent-data folder outlast the page or the process. On a
// desktop they are on disk as soon as they are written, and nothing more is needed. In a
// browser the folder lives in memory and the page copies it to the browser's storage
// (IndexedDB); the writers say when they have changed something so that the copy follows
// each write pass.
#include <functional>

namespace engine {

class PersistentStorage {
  public:
    // A writer has changed, added or removed files of the persistent-data folder. Any
    // thread; cheap (the platform copies later, off the writer's path).
    static void Changed();
    // The platform's notice (none on the desktop). Called on the writer's thread.
    static void SetChangedHook(std::function<void()> hook);
    // Notices so far (tests).
    static int ChangeCount();
};

}  // namespace engine
