#pragma once
// Asset lookup by name for the rest of the game, through an asset factory.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Asset.h"
#include "shell/IManager.h"

class IAssetFactory {
  public:
    virtual ~IAssetFactory() = default;
    // The asset of that name, or none.
    virtual std::shared_ptr<engine::Asset> LoadAssetAny(const std::string& name) = 0;
    // None when missing or of another kind.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAssetAny(name));
    }
};

// Reads the bundles' table.
class LocalAssetFactory : public IAssetFactory {
  public:
    std::shared_ptr<engine::Asset> LoadAssetAny(const std::string& name) override;
};

// Reads the engine's built-in resources (files under "{data}/Resources/"), caching every
// answer, missing ones included. Nothing in the game constructs it.
class ResourcesAssetFactory : public IAssetFactory {
  public:
    std::shared_ptr<engine::Asset> LoadAssetAny(const std::string& name) override;

  private:
    std::map<std::string, std::shared_ptr<engine::Asset>> mAssets;
};

class FactoryManager : public IManager {
  public:
    FactoryManager();
    void Init() override;
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return mAssetFactory->LoadAsset<T>(name);
    }

  private:
    std::unique_ptr<IAssetFactory> mAssetFactory;
};
