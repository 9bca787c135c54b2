/*
 * Ties the tags of a link form to coloured spans of the Text on the same node and turns clicks on
 * them into callbacks. Rebuild fills mLinks with byte ranges into the visible characters;
 * LinkBoxes, LinkAt and OnPointerClick only read those ranges, so Rebuild has to run again after
 * the text or the link form changes. A click is taken from world to local space, matched to a link
 * index and reported to the listeners.
 */
#include "LinkText.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Drops the four ASCII blanks byte by byte; other bytes, such as those of a UTF-8 no-break space,
// stay and must match.
std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out += c;
        }
    }
    return out;
}

}  // namespace

void LinkText::Rebuild() {
    // Cleared before the Text is looked up, so a failed rebuild leaves no stale ranges behind.
    mLinks.clear();
    const Node* node = GetNode();
    Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
    if (text == nullptr) {
        Log::Error("LinkText: no Text on " + (node != nullptr ? node->Name() : std::string("?")));
        return;
    }
    std::string visible;
    std::vector<TextRun> colored;
    // Without richText both lists stay empty, so each link ends up logged as unmatched.
    if (text->richText) {
        ParseColorTags(text->text, &visible, &colored);
    }
    std::vector<bool> taken(colored.size(), false);
    std::vector<std::pair<uint32_t, uint32_t>> underlines;
    for (const TextLinkTag& tag : ParseLinkTags(linkText)) {
        const std::string want = WithoutBlanks(tag.label);
        bool found = false;
        for (size_t i = 0; i < colored.size() && !found; ++i) {
            const TextRun& r = colored[i];
            // An all-blank label would otherwise match a coloured span made of blanks.
            if (!taken[i] && !want.empty() &&
                WithoutBlanks(std::string_view(visible).substr(r.begin, r.end - r.begin)) == want) {
                taken[i] = true;
                found = true;
                mLinks.push_back({tag.target, r.begin, r.end});
                underlines.push_back({r.begin, r.end});
            }
        }
        if (!found) {
            Log::Error("LinkText: the link " + tag.label + " marks no coloured span of " +
                       node->Name());
        }
    }
    text->SetUnderlines(std::move(underlines));
}

std::vector<TextBox> LinkText::LinkBoxes(size_t index) const {
    const Node* node = GetNode();
    const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
    if (text == nullptr || index >= mLinks.size()) {
        return {};
    }
    return text->SpanBoxes(mLinks[index].begin, mLinks[index].end);
}

int LinkText::LinkAt(Vec2 local) const {
    const Node* node = GetNode();
    const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
    if (text == nullptr) {
        return -1;
    }
    // A finger is wider than a line of text.
    const float slack = std::max(8.0f, 0.25f * static_cast<float>(text->fontSize));
    // At font size 20 the slack is max(8, 5) = 8 units, at 48 it is 12. Where the widened boxes of
    // two links overlap, the earlier link wins.
    for (size_t i = 0; i < mLinks.size(); ++i) {
        for (const TextBox& b : LinkBoxes(i)) {
            if (local.x >= b.x0 - slack && local.x <= b.x1 + slack && local.y >= b.y0 - slack &&
                local.y <= b.y1 + slack) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void LinkText::OnPointerClick(const PointerEvent& e) {
    const Node* node = GetNode();
    if (node == nullptr || !Enabled()) {
        return;
    }
    const Vec2 local = node->WorldMatrix().Inverse().Apply({e.worldPosition.x, e.worldPosition.y});
    const int i = LinkAt(local);
    if (i < 0) {
        return;
    }
    // Copied, because a listener may call Rebuild, which empties mLinks.
    const std::string target = mLinks[static_cast<size_t>(i)].target;
    auto listeners = mOnLink;  // a listener may add listeners
    for (auto& f : listeners) {
        f(target);
    }
}

void LinkText::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::String(data, "linkText", linkText);
}

}  // namespace engine
