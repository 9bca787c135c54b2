/*
 * Ties the "type" text that templates carry, "ScrollRect", to its component class.
 */
#include "UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
