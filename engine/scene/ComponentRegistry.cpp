/*
 * Keeps one process-wide table from type name to factory behind a mutex, and builds components
 * from it by name; a name has to be registered before it is asked for.
 */
#include "ComponentRegistry.h"

#include <map>
#include <mutex>

#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/LinkText.h"
#include "engine/scene/ParticleBurst.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ComponentRegistry::Factory> factories;
};

Registry& Reg() {
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Registry r;
    return r;
}

}  // namespace

void ComponentRegistry::Register(const std::string& type, Factory f) {
    std::lock_guard lock(Reg().mutex);
    Reg().factories[type] = std::move(f);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) {
    // Copied out and called after the lock is released: the mutex is not recursive, and a factory
    // may itself come back to the registry.
    Factory f;
    {
        std::lock_guard lock(Reg().mutex);
        auto it = Reg().factories.find(type);
        if (it == Reg().factories.end()) {
            return nullptr;
        }
        f = it->second;
    }
    return f();
}

void ComponentRegistry::RegisterEngineComponents() {
    Register<Image>("Image");
    Register<Text>("Text");
    Register<CanvasGroup>("CanvasGroup");
    Register<ClipRect>("ClipRect");
    Register<Canvas>("Canvas");
    Register<Button>("Button");
    Register<MeshRenderer>("MeshRenderer");
    Register<ParticleBurst>("ParticleBurst");
    Register<FrameAnimation>("FrameAnimation");
    Register<LinkText>("LinkText");
}

}  // namespace engine
