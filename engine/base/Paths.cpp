/*
 * Keeps the application's folders as strings behind one mutex and works out a default when one is
 * first asked for. An empty string means "not set", so passing one to a path setter brings the
 * default back at the next read. Getters return copies, which stay valid when another thread
 * changes the path.
 */
#include "Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct PathState {
    std::mutex mutex;
    std::string data;
    std::string streaming;
    std::string persistent;
    std::string appName;
};

PathState& State() {
    static PathState s;
    return s;
}

std::string ExecutableName() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || exe.filename().empty() ? std::string("app") : exe.filename().string();
}

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME, HOME=/home/u and the
// name "demo", the result is /home/u/.local/share/demo.
std::string DefaultPersistent(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / (appName.empty() ? ExecutableName() : appName)).string();
}

}  // namespace

std::string Paths::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return ".";
    }
    return exe.parent_path().string();
}

std::string Paths::DataPath() {
    std::lock_guard lock(State().mutex);
    if (State().data.empty()) {
        // ExecutableDir() must stay free of this mutex, which is held here and is not recursive.
        State().data = ExecutableDir();
    }
    return State().data;
}

std::string Paths::StreamingAssetsPath() {
    std::lock_guard lock(State().mutex);
    if (State().streaming.empty()) {
        // Built from the executable's folder, so SetDataPath() has no effect on it.
        State().streaming = ExecutableDir() + "/StreamingAssets";
    }
    return State().streaming;
}

std::string Paths::PersistentDataPath() {
    std::lock_guard lock(State().mutex);
    if (State().persistent.empty()) {
        // The result is kept, so SetApplicationName() has to come before the first call to matter.
        State().persistent = DefaultPersistent(State().appName);
        std::error_code ec;
        // A failure is ignored and the path is returned all the same.
        std::filesystem::create_directories(State().persistent, ec);
    }
    return State().persistent;
}

void Paths::SetDataPath(const std::string& p) {
    std::lock_guard lock(State().mutex);
    State().data = p;
}

void Paths::SetStreamingAssetsPath(const std::string& p) {
    std::lock_guard lock(State().mutex);
    State().streaming = p;
}

void Paths::SetApplicationName(const std::string& name) {
    std::lock_guard lock(State().mutex);
    State().appName = name;
}

void Paths::SetPersistentDataPath(const std::string& p) {
    std::lock_guard lock(State().mutex);
    State().persistent = p;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
}

}  // namespace engine
