#pragma once
// Asset lookup by name for the rest of the game, through an asset factory.
#include <map>
#include <memory>
#include <string>

#include "core/IAssets.h"
#include "core/IManager.h"
#include "engine/scene/Asset.h"

// One source of assets by name (LoadAssetAny, and LoadAsset<T> on top).
class IAssetFactory : public IAssets {};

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

// The game's asset lookup (LoadAsset<T>, from IAssets), through its factory.
class FactoryManager : public IManager, public IAssets {
  public:
    FactoryManager();
    void Init() override;
    std::shared_ptr<engine::Asset> LoadAssetAny(const std::string& name) override;

  private:
    std::unique_ptr<IAssetFactory> mAssetFactory;
};
