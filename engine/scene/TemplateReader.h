#pragma once
// Reads node trees from JSON (templates and scenes). Safe on any thread: it builds
// free nodes that are not in the world.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Asset.h"
#include "engine/scene/Node.h"

namespace engine {

class TemplateReader {
  public:
    // None (with `error` set) when the text is not a valid node tree.
    static std::unique_ptr<Node> Parse(std::string_view jsonText, std::string* error);
    static std::unique_ptr<Node> FromJson(const nlohmann::json& data, std::string* error);
};

// Copies a template under `parent` (which joins the new tree to the world when the
// parent is in it). A missing template is logged and gives none.
Node* Instantiate(const Template* tpl, Node* parent);

}  // namespace engine
