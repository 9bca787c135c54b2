#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Paths.h"

namespace engine {
namespace {

TEST(PathsTest, OverridesWinAndThePersistentFolderIsCreated) {
    auto base = std::filesystem::temp_directory_path() /
                ("plonkit_paths_test_" + std::to_string(::getpid()));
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

TEST(PathsTest, ExecutableDirHoldsThisTest) {
    auto dir = std::filesystem::path(Paths::ExecutableDir());
    EXPECT_TRUE(std::filesystem::exists(dir / "engine_base_tests"));
}

}  // namespace
}  // namespace engine
