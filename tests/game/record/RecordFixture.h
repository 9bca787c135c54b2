/*
 * Gives each test a known world: process-wide services reset, an empty store in its own temporary
 * directory, the clock fixed at 2026-03-10 09:30 and bridge calls recorded instead of carried out.
 * A test seeds the store or moves the clock, calls StartApp to build the record over that state,
 * and counts the events that reached the bridge. The store and the recorded calls outlive a
 * StartApp, so several starts within a test add up.
 */
#pragma once
// A fresh player record on a temporary store, a fixed clock and a recording bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
#include "services/SDKManager.h"
#include "services/SdkAnalytics.h"

class RecordFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Application::ResetForTests();
        RuntimeParam::ResetForTests();
        SDKManager::ResetForTests();
        AdManager::ResetForTests();
        engine::NativeBridge::ResetForTests();
        auto rec = std::make_unique<engine::RecordingBackend>();
        // The raw pointer is taken before ownership moves to NativeBridge below; it is borrowed
        // and must not be used after TearDown.
        mRec = rec.get();
        mRec->Script("TzgVe", engine::BridgeResult{int32_t(321)});
        engine::NativeBridge::SetBackend(std::move(rec));
        // The record sends its start-up events through the services, as in the game.
        seams::Register<IAnalytics>(&SdkAnalytics::Instance());
        mDir =
            std::filesystem::temp_directory_path() /
            ("plonkit-record-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same path, so leftovers of an earlier run are
        // removed first. A parameterised test's name contains a slash, which makes the path nested
        // and needs create_directories.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::KeyValueStore::Get().Open((mDir / "prefs.db").string());
        engine::Input::SetScreenSize(1080, 1920);
        SetLocalTime("2026-03-10 09:30:00");
    }

    void TearDown() override {
        // The record is reset first, while the store and the bridge are still in place.
        RuntimeParam::ResetForTests();
        seams::ClearAll();
        engine::NativeBridge::ResetForTests();
        engine::KeyValueStore::Get().DeleteAll();
        engine::KeyValueStore::Get().Close();
        engine::Application::ResetForTests();
        engine::Clock::UseSystem();
        std::error_code ec;
        // The error_code overload reports a failed delete through ec, so it does not throw out of
        // TearDown.
        std::filesystem::remove_all(mDir, ec);
        engine::Log::SetEcho(true);
    }

    static void SetLocalTime(const std::string& text) {
        engine::Clock::TimePoint t;
        // ASSERT_TRUE returns from this function only: text that does not parse fails the test but
        // leaves the clock as it was.
        ASSERT_TRUE(engine::Clock::ParseLocal(text, &t));
        engine::Clock::SetFixed(t);
    }

    // A start of the app: the record is made and initialised afresh over the same store.
    RuntimeParam& StartApp() {
        RuntimeParam::ResetForTests();
        return RuntimeParam::GetInstance();
    }

    // The recorded analytics events of one channel: "TGE" or "fiEV".
    int CountEvents(const std::string& method, const std::string& event) const {
        int n = 0;
        for (const auto& c : mRec->CallsOf(method)) {
            auto d = c.Described();
            // Matches a substring of the first described argument, so an event whose name contains
            // the given one counts too.
            if (!d.empty() && d[0].find(event) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    engine::RecordingBackend* mRec = nullptr;
    std::filesystem::path mDir;
};
