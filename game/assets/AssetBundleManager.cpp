/*
 * Loads named bundles and keeps their assets for lookup. A phase job hands one read at a time to
 * the background worker, checks once a frame whether it is done, then installs the result on its
 * own side, so the tables are not touched by the worker. When its list is through, the job raises
 * the phase's end flag, whether or not reads reported errors. Creating the manager also points the
 * engine's asset lookup at the same table, so templates resolve names from what has been installed
 * so far.
 */
#include "AssetBundleManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bundle/Background.h"
#include "engine/bundle/BundleReader.h"
#include "engine/scene/Assets.h"

namespace {

std::unique_ptr<AssetBundleManager>& Slot() {
    static std::unique_ptr<AssetBundleManager> instance;
    return instance;
}

// One read's result, shared by the worker and the waiting job. The worker fills the contents
// before marking it done, and the job looks at them only after that.
struct BundleRead : engine::AsyncOperation {
    engine::BundleContents contents;
};

}  // namespace

AssetBundleManager& AssetBundleManager::GetInstance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new AssetBundleManager());
        slot->Init();
        // Templates name sprites and materials; they resolve through this table.
        engine::Assets::SetLookup([](const std::string& name) {
            return AssetBundleManager::GetInstance().GetAsset(name);
        });
    }
    return *slot;
}

void AssetBundleManager::ResetForTests() {
    // Background work is drained before the manager goes. A phase job still suspended holds a
    // pointer to the old manager, so it must not be resumed after this.
    engine::Background::Drain();
    Slot().reset();
    engine::Assets::SetLookup(nullptr);
    IsBeforeLoadingEnd = false;
    IsAfterLoadingEnd = false;
}

// List order is load order, and it also decides which bundle keeps a name that two of them carry:
// the earlier one.
void AssetBundleManager::Init() {
    mBeforeLoadingNames = {"Loading", "LoadingAssets", "att_bg", "att_line", "att_icon", "att_btn"};
    mAfterLoadingNames = {"audio_UI_death_01",
                          "audio_UI_Fireworks_01",
                          "audio_UI_Other_01",
                          "audio_UI_Synthesis_01",
                          "audio_UI_trophy_01",
                          "audio_bubble",
                          "combo_cleanup",
                          "combo_hit_1",
                          "combo_hit_bonus",
                          "DefaultGray",
                          "MaterialGray",
                          "HollowOutMaskRect",
                          "NoDefaultGray",
                          "HollowOutProp",
                          "HollowOutDailyChangeUI",
                          "NoMaterialGray",
                          "NoMaterialGray1",
                          "HollowOutGameUI",
                          "HollowOutGameUIBig",
                          "HollowOutHomeUI",
                          "HollowOutOverUI",
                          "suo",
                          "BlockUI",
                          "UI1",
                          "UI2",
                          "dailyui1",
                          "dailyui2",
                          "BubbleEffect",
                          "MergePropEffect",
                          "MergeEffect",
                          "CopyItem",
                          "caidaiEffect",
                          "GameArea",
                          "ItemBg",
                          "ItemWood",
                          "ContinueUI",
                          "GameUI",
                          "GameUIBig",
                          "HomeUI",
                          "InternetOffUI",
                          "NewGameUI",
                          "OverUI",
                          "PauseUI",
                          "ProtocolUI",
                          "QuitUI",
                          "SettingUI",
                          "RateUI",
                          "Show20UI",
                          "SoftPauseUI",
                          "TutorialImg",
                          "TutorialTxt",
                          "PropStarEffect",
                          "PropMaskUI",
                          "PropUI",
                          "PropBlockShowEffect",
                          "InfoUI",
                          "DailyChallengeUI",
                          "DailyChallengeItem",
                          "DailyRankItem",
                          "DailyRankUI",
                          "DailyPlayUI",
                          "DailyChallengeTrophy",
                          "DailyChallengeInfo"};
}

std::string AssetBundleManager::BundlePath(const std::string& bundleName) {
    std::string lower = bundleName;
    // Bundle names are lowered for the path only, so "GameUI" is read from "/Data/gameui" under
    // the streaming folder. The unsigned char parameter matters because tolower is undefined for
    // negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return engine::Paths::StreamingAssetsPath() + "/Data/" + lower;
}

// The match is case-sensitive, and null means unknown or not installed yet.
std::shared_ptr<engine::Asset> AssetBundleManager::GetAsset(const std::string& name) const {
    auto it = mAssets.find(name);
    return it == mAssets.end() ? nullptr : it->second;
}

void AssetBundleManager::AddBundle(const std::string& bundleName,
                                   engine::BundleContents& contents) {
    // Errors are logged without stopping: whatever assets the contents still hold are installed
    // below.
    for (const auto& e : contents.errors) {
        engine::Log::Error("AssetBundle " + bundleName + ": " + e);
    }
    for (auto& a : contents.assets) {
        if (auto tex = std::dynamic_pointer_cast<engine::Texture2D>(a)) {
            // Textures go into a table of their own, so one may share its name with another kind
            // of asset without being refused. A later texture of the same name replaces the
            // earlier one.
            mTextures[tex->Name()] = tex;
            continue;
        }
        // Names are unique across bundles; a second asset of a taken name is refused.
        if (mAssets.count(a->Name()) != 0) {
            engine::Log::Error("AssetBundle " + bundleName + ": duplicate asset name " + a->Name() +
                               " ignored");
            continue;
        }
        mAssets[a->Name()] = a;
    }
}

// The names are taken by value because the coroutine outlives the call and needs its own copy
// across frames. The flag is only pointed to, so it must outlive the job; both callers pass static
// members.
engine::Job AssetBundleManager::LoadPhase(std::vector<std::string> names, bool* endFlag) {
    for (const std::string& name : names) {
        auto read = std::make_shared<BundleRead>();
        std::string path = BundlePath(name);
        // The task captures the shared record and the path, not the manager, so the record stays
        // alive until the read ends even if the job is destroyed first.
        engine::Background::Run([read, path] {
            read->contents = engine::BundleReader::ReadFile(path);
            read->MarkDone();
        });
        // A read that is already done costs no frame; otherwise the job yields once per check and
        // the game keeps running.
        while (!read->IsDone()) {
            co_await engine::NextFrame{};
        }
        AddBundle(name, read->contents);
    }
    *endFlag = true;
}

engine::Job AssetBundleManager::BeforeLoading() {
    // This changes the member list, so every call appends one more entry. On the first call the
    // phase reads seven bundles, ATTUI last.
    mBeforeLoadingNames.push_back("ATTUI");
    return LoadPhase(mBeforeLoadingNames, &IsBeforeLoadingEnd);
}

// Nothing here waits for the first phase; a caller that needs its assets has to check that flag
// before starting this one.
engine::Job AssetBundleManager::AfterLoading() {
    return LoadPhase(mAfterLoadingNames, &IsAfterLoadingEnd);
}
