/*
 * Asset lookups on the manager pass straight to the one factory it owns, which its constructor
 * fixes as the factory that asks the asset bundle manager, so lookups do not wait for Init.
 */
#include "FactoryManager.h"

#include "assets/AssetBundleManager.h"
#include "engine/base/Paths.h"
#include "engine/bundle/BundleReader.h"

std::shared_ptr<engine::Asset> LocalAssetFactory::LoadAssetAny(const std::string& name) {
    return AssetBundleManager::GetInstance().GetAsset(name);
}

std::shared_ptr<engine::Asset> ResourcesAssetFactory::LoadAssetAny(const std::string& name) {
    auto it = mAssets.find(name);
    if (it != mAssets.end()) {
        return it->second;
    }
    // A built-in resource is a one-asset bundle file named after it; names never leave
    // the resources folder.
    std::shared_ptr<engine::Asset> found;
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
        !name.empty()) {
        engine::BundleContents c =
            engine::BundleReader::ReadFile(engine::Paths::DataPath() + "/Resources/" + name);
        // The scan runs to the end, so of several assets with this name the last one wins.
        // Textures are passed over, which lets another kind of asset sharing the texture's name be
        // found.
        for (auto& a : c.assets) {
            if (a->Name() == name && !std::dynamic_pointer_cast<engine::Texture2D>(a)) {
                found = a;
            }
        }
    }
    // A null answer is stored too, so a file that appears later goes unseen by this factory.
    mAssets[name] = found;
    return found;
}

FactoryManager::FactoryManager() : mAssetFactory(std::make_unique<LocalAssetFactory>()) {}

std::shared_ptr<engine::Asset> FactoryManager::LoadAssetAny(const std::string& name) {
    return mAssetFactory->LoadAssetAny(name);
}

void FactoryManager::Init() {
    IManager::Init();
    mIsInit = true;
}
