/*
 * Ties the name written in templates to the TouchController type.
 */
#include "board/BoardComponents.h"

#include "board/TouchController.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterBoardComponents() {
    engine::ComponentRegistry::Register<TouchController>("TouchController");
}
