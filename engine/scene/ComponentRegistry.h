#pragma once
// Component types by name, for templates and scene files. The engine registers its
// own; the game registers its behaviours before any template is read.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& type, Factory f);
    template <class T>
    static void Register(const std::string& type) {
        Register(type, [] { return std::make_unique<T>(); });
    }
    // None for an unknown type.
    static std::unique_ptr<Component> Create(const std::string& type);
    static void RegisterEngineComponents();
};

}  // namespace engine
