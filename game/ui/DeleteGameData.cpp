#include "DeleteGameData.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board_model/ItemModel.h"
#include "core/ILayers.h"
#include "daily/DailyDate.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/PersistentStorage.h"
#include "engine/bundle/Background.h"
#include "engine/store/KeyValueStore.h"
#include "services/TzSDK.h"

void DeleteGameData(ILayers* layers) {
    // The writers stop first, without writing, and their files go: nothing brings them back.
    std::vector<std::string> files;
    ItemModel& model = ItemModel::GetInstance();
    model.Discard();
    files.push_back(model.LevelPath());
    if (DailyDate* daily = layers != nullptr ? layers->dailyDate() : nullptr) {
        daily->Discard();
        files.push_back(daily->LevelPath());
    }
    // Off the main thread; the worker finishes its queue before the process ends.
    engine::Background::Run([files] {
        for (const std::string& f : files) {
            std::error_code ec;
            std::filesystem::remove(f, ec);
            if (ec) {
                engine::Log::Error("DeletGameData: " + f + ": " + ec.message());
            }
        }
        engine::PersistentStorage::Changed();
    });
    TzSDK::clearTzSDKAllData();
    engine::KeyValueStore::Get().DeleteAll();
    TzSDK::logoutFacebook();
    TzSDK::logoutGoogle();
    engine::Application::Quit();
}
