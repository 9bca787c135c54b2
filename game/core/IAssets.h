#pragma once
// Assets by name (templates, sprites, materials, clips): the asset factory manager
// (FactoryManager) answers for the rest of the game.
#include <memory>
#include <string>

#include "engine/scene/Asset.h"

class IAssets {
  public:
    virtual ~IAssets() = default;
    // The asset of that name, or none.
    virtual std::shared_ptr<engine::Asset> LoadAssetAny(const std::string& name) = 0;
    // None when missing or of another kind.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAssetAny(name));
    }
};
