#pragma once
// A fresh services world: the player record on a temporary store, a fixed local clock,
// the text table's service texts, and a recording bridge that keeps every SDK call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/LocalLanguage.h"
#include "core/Seams.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "services/MySdkTool.h"
#include "services/SDKManager.h"
#include "services/SdkAnalytics.h"

class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::StartCapture();
        engine::Application::ResetForTests();
        engine::NativeBridge::ResetForTests();
        RuntimeParam::ResetForTests();
        SDKManager::ResetForTests();
        AdManager::ResetForTests();
        MySdkTool::ResetForTests();
        LocalLanguage::ResetForTests();
        auto rec = std::make_unique<engine::RecordingBackend>();
        mRec = rec.get();
        engine::NativeBridge::SetBackend(std::move(rec));
        // The record sends its start-up events through the services, as in the game.
        seams::Register<IAnalytics>(&SdkAnalytics::Instance());
        // One folder per test and process: several checkouts may run the suite at once.
        mDir = std::filesystem::temp_directory_path() /
               ("plonkit-services-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::KeyValueStore::Get().Open((mDir / "prefs.db").string());
        engine::Input::SetScreenSize(1080, 1920);
        SetLocalTime("2026-03-10 09:30:00");
        engine::Platform::Hooks hooks;
        hooks.openUrl = [this](const std::string& u) { mUrls.push_back(u); };
        engine::Platform::SetHooks(hooks);
    }

    void TearDown() override {
        engine::NativeBridge::ResetForTests();
        RuntimeParam::ResetForTests();
        seams::ClearAll();
        MySdkTool::ResetForTests();
        LocalLanguage::ResetForTests();
        engine::KeyValueStore::Get().DeleteAll();
        engine::KeyValueStore::Get().Close();
        engine::Application::ResetForTests();
        engine::Platform::SetHooks({});
        engine::Clock::UseSystem();
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    static void SetLocalTime(const std::string& text) {
        engine::Clock::TimePoint t;
        ASSERT_TRUE(engine::Clock::ParseLocal(text, &t)) << text;
        engine::Clock::SetFixed(t);
    }

    static void SetText(int id, const std::string& text) {
        if (LocalLanguage::TxtArray.size() <= static_cast<size_t>(id)) {
            LocalLanguage::TxtArray.resize(static_cast<size_t>(id) + 1);
        }
        LocalLanguage::TxtArray[static_cast<size_t>(id)] = text;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Application::Frame(engine::Application::kFrameSeconds);
        }
    }

    // The arguments of every call of `method`, as Describe writes them.
    std::vector<std::vector<std::string>> ArgsOf(const std::string& method) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : mRec->CallsOf(method)) {
            out.push_back(c.Described());
        }
        return out;
    }

    // The analytics events sent on the TGA channel, as (name, parsed properties).
    std::vector<std::pair<std::string, nlohmann::json>> Events(const std::string& name = {}) const {
        std::vector<std::pair<std::string, nlohmann::json>> out;
        for (const auto& c : mRec->CallsOf("TGE")) {
            const std::string& event = std::get<std::string>(c.args.at(0));
            const std::string& props = std::get<std::string>(c.args.at(1));
            if (name.empty() || event == name) {
                out.push_back(
                    {event, props.empty() ? nlohmann::json() : nlohmann::json::parse(props)});
            }
        }
        return out;
    }

    // Every user property sent, merged in order (later values win).
    nlohmann::json UserProperties() const {
        nlohmann::json all = nlohmann::json::object();
        for (const auto& c : mRec->CallsOf("setTGUP")) {
            all.update(nlohmann::json::parse(std::get<std::string>(c.args.at(0))));
        }
        return all;
    }

    engine::RecordingBackend* mRec = nullptr;
    std::filesystem::path mDir;
    std::vector<std::string> mUrls;
};
