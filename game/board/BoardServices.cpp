#include "board/BoardServices.h"

#include "assets/AudioManager.h"
#include "board_model/ItemModel.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Assets.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace board {

GameFacade* Facade() {
    return GameFacade::GetInstance();
}

UiManager* Ui() {
    GameFacade* f = Facade();
    return f != nullptr ? f->uiManager() : nullptr;
}

ItemModel& Model() {
    return ItemModel::GetInstance();
}

namespace {

template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    if (GameFacade* f = Facade()) {
        return f->LoadAsset<T>(name);
    }
    // Without the facade (unit tests), straight from the loaded asset table.
    return engine::Assets::Find<T>(name);
}

}  // namespace

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name) {
    return Load<engine::Sprite>(name);
}
std::shared_ptr<engine::Template> LoadTemplate(const std::string& name) {
    return Load<engine::Template>(name);
}
std::shared_ptr<engine::Material> LoadMaterial(const std::string& name) {
    return Load<engine::Material>(name);
}

void PlaySound(int id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(id);
    }
}

}  // namespace board
