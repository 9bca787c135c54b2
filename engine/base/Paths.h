#pragma once
// The game's folders. Each can be overridden (tests, the simulator, the window backend).
#include <string>

namespace engine {

class Paths {
  public:
    // Folder of the application's own files (next to the executable by default).
    static std::string DataPath();
    // Read-only shipped data: bundles, the text table, scenes.
    static std::string StreamingAssetsPath();
    // Writable per-user folder: the store, saved board, calendar, logs. By default
    // "<XDG data home>/<application name>" (~/.local/share/<name>), created on first use.
    static std::string PersistentDataPath();

    static void SetDataPath(const std::string& p);
    static void SetStreamingAssetsPath(const std::string& p);
    static void SetPersistentDataPath(const std::string& p);
    // The name of the default persistent folder (the executable's file name until set).
    static void SetApplicationName(const std::string& name);

    // Folder of the running executable.
    static std::string ExecutableDir();
};

}  // namespace engine
