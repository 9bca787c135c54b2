#pragma once
// Loads the game's asset bundles in two phases (a small one during the logos, the rest
// during the loading screen), one bundle at a time, each read off the main thread and
// installed on it. Every asset goes into one table by its own name, for the whole run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleReader.h"
#include "engine/jobs/Job.h"
#include "engine/scene/Asset.h"

class AssetBundleManager {
  public:
    static AssetBundleManager& GetInstance();
    static void ResetForTests();

    static inline bool IsBeforeLoadingEnd = false;
    static inline bool IsAfterLoadingEnd = false;

    // The two phases, as frame jobs.
    engine::Job BeforeLoading();
    engine::Job AfterLoading();

    // The asset of that name (not textures), or none.
    std::shared_ptr<engine::Asset> GetAsset(const std::string& name) const;

    // "{streaming}/Data/{lower-case name}"
    static std::string BundlePath(const std::string& bundleName);

    size_t AssetCount() const { return mAssets.size(); }

  private:
    AssetBundleManager() = default;
    void Init();
    engine::Job LoadPhase(std::vector<std::string> names, bool* endFlag);
    void AddBundle(const std::string& bundleName, engine::BundleContents& contents);

    std::vector<std::string> mBeforeLoadingNames;
    std::vector<std::string> mAfterLoadingNames;
    std::map<std::string, std::shared_ptr<engine::Asset>> mAssets;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> mTextures;
};
