/*
 * Connects the board to its registered parts, the assets and the sounds, with a fallback for each
 * that lets the board run alone. The providers are looked up on each call, so one registered later
 * serves the calls that follow. Registration stores a plain pointer and takes no ownership.
 */
#include "board/BoardServices.h"

#include "assets/AudioManager.h"
#include "board/IGameTutorial.h"
#include "board/IItemEffect.h"
#include "board/IItemModel.h"
#include "board/IItemView.h"
#include "core/Seams.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Assets.h"

namespace board {

namespace {

// Drops what it is asked to save and returns empty texts as the last board.
class NoModel final : public IItemModel {
  public:
    void SetItems(std::vector<Item*>*) override {}
    void SaveItemData() override {}
    void ClearItemData() override {}
    std::string LastItemData() const override { return {}; }
    std::string LastItemConnect() const override { return {}; }
};

class NoParts final : public IBoardParts {
  public:
    std::unique_ptr<IItemView> MakeView(ItemController*, std::vector<Item*>*) override {
        return nullptr;
    }
    std::unique_ptr<IItemEffect> MakeEffect(ItemController*, engine::Node*) override {
        return nullptr;
    }
    std::unique_ptr<IGameTutorial> MakeTutorial(std::vector<Item*>*, engine::Node*) override {
        return nullptr;
    }
    IItemModel& Model() override { return mModel; }

  private:
    NoModel mModel;
};

// Returns a reference to the pointer itself, so SetParts can assign through it.
IBoardParts*& Slot() {
    static IBoardParts* parts = nullptr;
    return parts;
}

template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    if (IAssets* assets = seams::Current<IAssets>()) {
        return assets->LoadAsset<T>(name);
    }
    // Without the asset manager (unit tests), straight from the loaded asset table.
    return engine::Assets::Find<T>(name);
}

}  // namespace

void SetParts(IBoardParts* parts) {
    Slot() = parts;
}

IBoardParts& Parts() {
    static NoParts none;
    return Slot() != nullptr ? *Slot() : none;
}

IItemModel& Model() {
    return Parts().Model();
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name) {
    return Load<engine::Sprite>(name);
}
std::shared_ptr<engine::Template> LoadTemplate(const std::string& name) {
    return Load<engine::Template>(name);
}
std::shared_ptr<engine::Material> LoadMaterial(const std::string& name) {
    return Load<engine::Material>(name);
}

void PlaySound(SoundType id) {
    // Without an audio manager the sound is dropped, not queued.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(id);
    }
}

}  // namespace board
