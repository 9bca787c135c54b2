#pragma once
// A scratch folder for a fuzz target that works with files: one per process, in memory
// where the system has such a folder (the readers sync what they write), removed at exit.
// Folders left by processes that died (a crash found) are removed when the next starts.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::filesystem::path FolderBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// "plonkit-fuzz-<kind>-<pid>" under the base; made on the first call.
inline const std::filesystem::path& Folder(const std::string& kind) {
    static const std::string prefix = "plonkit-fuzz-" + kind + "-";
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(FolderBase(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                fs::remove_all(e.path(), ec);
            }
        }
        fs::path d = FolderBase() / (prefix + std::to_string(getpid()));
        fs::create_directories(d, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FolderBase() / (prefix + std::to_string(getpid())),
                                        ignored);
        });
        return d;
    }();
    return dir;
}

}  // namespace fuzz
