#pragma once
// A SQLite file layer (VFS) over the default one whose files can be made unreadable or
// read-only, as file permissions make them for an ordinary user. Permissions do not bind
// root, and CI runs as root, so the store's tests make these conditions here instead.
//
// A mark belongs to the file (its device and inode), not to its path, as a permission does:
// a file that is renamed keeps it, and a new file made at the same path has none. Only
// opens are changed; the files it opens are the default layer's own. One instance at a
// time; it is registered (not as the default) while it lives.
#include <filesystem>

namespace engine::testing {

class FaultyFileLayer {
  public:
    // The name to give KeyValueStore::UseFileLayer.
    static constexpr const char* kName = "plonkit-faulty-files";

    FaultyFileLayer();
    ~FaultyFileLayer();
    FaultyFileLayer(const FaultyFileLayer&) = delete;
    FaultyFileLayer& operator=(const FaultyFileLayer&) = delete;

    // Every open of this file fails as an open without read permission does. False when
    // there is no such file.
    bool MakeUnreadable(const std::filesystem::path& file);
    // Opens of this file are read-only, as they are without write permission. False when
    // there is no such file.
    bool MakeReadOnly(const std::filesystem::path& file);
    // How many opens of marked files it has refused or made read-only.
    int Interventions() const;
};

}  // namespace engine::testing
