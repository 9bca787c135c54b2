#pragma once
// Fixture for the file-writing models: a fresh temporary persistent-data folder, a fresh
// store on a file in it, a fresh player record, a fixed clock and seed, and the log
// captured. Every seam a test installs is taken away again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "record/RuntimeParam.h"
#include "util/SafeFile.h"

namespace plonkit::testing {

class PersistentFolderTest : public ::testing::Test {
  protected:
    static constexpr int32_t kSeed = 20240305;
    // The fixed "now": 2024-03-05 12:00:00 UTC.
    static constexpr int kYear = 2024;
    // Long enough that the writer only runs when a test asks for a pass.
    static constexpr int kManualPeriodMs = 3'600'000;

    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "plonkit-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << "cannot make a temporary folder";
        mDir = tmpl;
        engine::Application::ResetForTests();
        using namespace std::chrono;
        engine::Clock::SetFixed(sys_days{year{kYear} / March / 5} + hours{12});
        engine::Random::InitState(kSeed);
        RecordProperty("seed", kSeed);
        engine::Log::SetEcho(false);
        engine::Log::StartCapture();
        engine::Paths::SetPersistentDataPath(mDir);
        RuntimeParam::ResetForTests();
        engine::KeyValueStore::Get().Open(mDir + "/store.db");
    }

    void TearDown() override {
        SafeFile::SetOpsForTests(nullptr);
        RuntimeParam::ResetForTests();
        engine::KeyValueStore::Get().Close();
        engine::Application::ResetForTests();
        engine::Clock::UseSystem();
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    std::string PathOf(const std::string& name) const { return mDir + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string mDir;
};

}  // namespace plonkit::testing
