/*
 * Makes the daily rank list's three component types known to the engine's registry, each under its
 * own class name.
 */
#include "DailyComponents.h"

#include "daily/ScrollContent.h"
#include "daily/ScrollItem.h"
#include "daily/ScrollMain.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterDailyComponents() {
    engine::ComponentRegistry::Register<ScrollContent>("ScrollContent");
    engine::ComponentRegistry::Register<ScrollItem>("ScrollItem");
    engine::ComponentRegistry::Register<ScrollMain>("ScrollMain");
}
