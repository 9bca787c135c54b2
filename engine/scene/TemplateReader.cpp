/*
 * Builds free-standing node trees from JSON and puts copies of finished templates under a parent.
 * Parse turns text into JSON and hands it to FromJson, which runs the recursive Build and converts
 * exceptions into an error message. One bad node or component rejects the whole tree: each level
 * returns null and its smart pointers free what was built so far.
 */
#include "TemplateReader.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonRead.h"

namespace engine {
namespace {

// Bounds the recursion in Build. The root has depth 0, so a node at depth 64 still passes.
constexpr int kMaxDepth = 64;

// `error` must not be null here; both public functions substitute a local string. The message is
// written where the failure occurs and passes up through the recursion unchanged.
std::unique_ptr<Node> Build(const nlohmann::json& j, int depth, std::string* error) {
    if (depth > kMaxDepth) {
        *error = "template nested too deeply";
        return nullptr;
    }
    if (!j.is_object()) {
        *error = "a node must be a JSON object";
        return nullptr;
    }
    std::string name = "Node";
    json_read::String(j, "name", name);
    auto node = std::make_unique<Node>(name);
    bool active = true;
    json_read::Bool(j, "active", active);

    Vec2 v;
    if (auto it = j.find("anchorMin"); it != j.end()) {
        // anchorMax is read only beside anchorMin. Without it both anchors take the same point:
        // anchorMin (0.5, 1) alone sets the maximum to (0.5, 1) too.
        Vec2 mn = node->AnchorMin();
        Vec2 mx = node->AnchorMax();
        json_read::Vec2Of(*it, mn);
        if (auto it2 = j.find("anchorMax"); it2 != j.end()) {
            json_read::Vec2Of(*it2, mx);
        } else {
            mx = mn;
        }
        node->SetAnchors(mn, mx);
    }
    // This and the fields below are applied only if present and readable as a vector; otherwise
    // the node keeps the value it was constructed with.
    if (auto it = j.find("pivot"); it != j.end() && json_read::Vec2Of(*it, v)) {
        node->SetPivot(v);
    }
    if (auto it = j.find("size"); it != j.end() && json_read::Vec2Of(*it, v)) {
        node->SetSizeDelta(v);
    }
    if (auto it = j.find("pos"); it != j.end() && json_read::Vec2Of(*it, v)) {
        node->SetAnchoredPosition(v);
    }
    if (auto it = j.find("scale"); it != j.end() && json_read::Vec2Of(*it, v)) {
        node->SetLocalScale({v.x, v.y, 1.0f});
    }
    float rot = 0.0f;
    json_read::Float(j, "rot", rot);
    node->SetLocalRotation(rot);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            *error = "components of '" + name + "' must be an array";
            return nullptr;
        }
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                *error = "a component of '" + name + "' has no type";
                return nullptr;
            }
            std::string type = cj["type"].get<std::string>();
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                *error = "unknown component type '" + type + "' on '" + name + "'";
                return nullptr;
            }
            // Loading comes before attaching, so the component already has its settings when the
            // node receives it.
            c->Load(cj);
            node->AttachComponent(std::move(c));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            *error = "children of '" + name + "' must be an array";
            return nullptr;
        }
        for (const auto& chj : *it) {
            auto ch = Build(chj, depth + 1, error);
            if (!ch) {
                return nullptr;
            }
            node->AddChild(std::move(ch));
        }
    }
    // Applied last, when the components and children are in place.
    node->SetActive(active);
    return node;
}

}  // namespace

std::unique_ptr<Node> TemplateReader::FromJson(const nlohmann::json& data, std::string* error) {
    std::string local;
    std::string* err = error != nullptr ? error : &local;
    // Component loading runs inside this block as well, so a JSON type error thrown there ends as
    // a null result with a message.
    try {
        return Build(data, 0, err);
    } catch (const std::exception& e) {
        *err = e.what();
        return nullptr;
    }
}

std::unique_ptr<Node> TemplateReader::Parse(std::string_view jsonText, std::string* error) {
    std::string local;
    std::string* err = error != nullptr ? error : &local;
    // The final `false` turns parse exceptions off; a syntax error yields a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded()) {
        *err = "not valid JSON";
        return nullptr;
    }
    return FromJson(j, err);
}

Node* Instantiate(const Template* tpl, Node* parent) {
    if (tpl == nullptr || !tpl->prototype) {
        Log::Error("Instantiate: missing template");
        return nullptr;
    }
    // The prototype is cloned, not moved, so one template can be instantiated repeatedly. The
    // parent owns the copy, and the caller gets a borrowed pointer.
    auto copy = tpl->prototype->CloneTree();
    if (parent == nullptr) {
        Log::Error("Instantiate: no parent for " + tpl->Name());
        return nullptr;
    }
    return parent->AddChild(std::move(copy));
}

}  // namespace engine
