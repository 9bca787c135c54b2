/*
 * Puts MySdkTool into the engine's component registry under its text name.
 */
#include "ServicesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/MySdkTool.h"

void RegisterServicesComponents() {
    engine::ComponentRegistry::Register<MySdkTool>("MySdkTool");
}
