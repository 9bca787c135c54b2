/*
 * Checks which folders the program reports for its data, first when they are set explicitly and
 * then when the persistent one is derived from the environment and the application's name. The
 * work is done in temporary folders named by process id and removed at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Paths.h"

namespace engine {
namespace {

TEST(PathsTest, OverridesWinAndThePersistentFolderIsCreated) {
    auto base = std::filesystem::temp_directory_path() /
                ("plonkit_paths_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that the folder found
    // below was really created by Paths.
    std::filesystem::remove_all(base);
    Paths::SetStreamingAssetsPath((base / "streaming").string());
    Paths::SetPersistentDataPath((base / "persistent").string());
    Paths::SetDataPath((base / "data").string());
    EXPECT_EQ(Paths::StreamingAssetsPath(), (base / "streaming").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (base / "persistent").string());
    EXPECT_EQ(Paths::DataPath(), (base / "data").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "persistent"))
        << "the writable folder must exist before anything is saved in it";
    std::filesystem::remove_all(base);
}

TEST(PathsTest, TheDefaultPersistentFolderIsNamedByTheApplication) {
    auto base = std::filesystem::temp_directory_path() /
                ("plonkit_paths_default_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv replaces the variable, as that may invalidate the old pointer. Later,
    // old is only compared with null.
    std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", base.c_str(), 1);

    Paths::SetApplicationName("");
    // Drops the folder set before, so the next query works out the default. It is repeated after
    // each change of name.
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), (base / "engine_base_tests").string())
        << "without a name the executable's own";
    Paths::SetApplicationName("demo-app");
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), (base / "demo-app").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "demo-app"));

    // A variable that was not set must be removed again, not left empty.
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    Paths::SetApplicationName("");
    std::filesystem::remove_all(base);
}

TEST(PathsTest, ExecutableDirHoldsThisTest) {
    auto dir = std::filesystem::path(Paths::ExecutableDir());
    // Depends on the name of the test executable; renaming that target breaks this test and the
    // default folder test above.
    EXPECT_TRUE(std::filesystem::exists(dir / "engine_base_tests"));
}

}  // namespace
}  // namespace engine
