// Fuzz target: the template reader (node trees with components) with any bytes, then a
// copy of what it built, as instantiation does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        engine::ComponentRegistry::RegisterEngineComponents();
        return true;
    }();
    (void)registered;
    std::string error;
    auto root = engine::TemplateReader::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (root) {
        auto copy = root->CloneTree();
        (void)copy;
    }
    return 0;
}
