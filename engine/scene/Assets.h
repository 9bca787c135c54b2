#pragma once
// How engine components find assets by name (sprites and materials named in templates).
// The game installs the lookup; until then every name is missing.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Asset.h"

namespace engine {

class Assets {
  public:
    using Lookup = std::function<std::shared_ptr<Asset>(const std::string&)>;
    static void SetLookup(Lookup lookup);
    static std::shared_ptr<Asset> Find(const std::string& name);
    template <class T>
    static std::shared_ptr<T> Find(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Find(name));
    }
};

}  // namespace engine
