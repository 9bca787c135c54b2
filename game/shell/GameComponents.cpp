/*
 * Fills the component registry at start-up, engine types first, then the shell's own, then those
 * of the board, services and daily groups.
 */
#include "GameComponents.h"

#include "assets/AudioManager.h"
#include "board/BoardComponents.h"
#include "daily/DailyComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "services/ServicesComponents.h"
#include "shell/GameFacade.h"
#include "shell/Loading.h"
#include "ui/BtnClickEffect.h"

void RegisterGameComponents() {
    engine::ComponentRegistry::RegisterEngineComponents();
    engine::RegisterUiComponents();
    // The string is the name that templates and scenes use, so renaming the class must leave it as
    // it is.
    engine::ComponentRegistry::Register<GameFacade>("GameFacade");
    engine::ComponentRegistry::Register<Loading>("Loading");
    engine::ComponentRegistry::Register<AudioManager>("AudioManager");
    engine::ComponentRegistry::Register<BtnClickEffect>("BtnClickEffect");
    RegisterBoardComponents();
    RegisterServicesComponents();
    RegisterDailyComponents();
}
