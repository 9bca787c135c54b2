#pragma once
// A text with clickable links: sits beside a Text on the same node. The Text shows the
// sentence in its colour form (RichText.h); the link form says which of its coloured spans
// link where: the link <link=TARGET>LABEL</link> marks the first coloured span not taken
// by an earlier link whose characters, blanks left out, are LABEL's, blanks left out (so
// "PrivacyPolicy" marks "Privacy Policy"). Rebuild() pairs them and underlines the linked
// spans; a click on a linked span (raycast the Text to take clicks) reports its target.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/RichText.h"

namespace engine {

class LinkText : public ComponentOf<LinkText>, public IPointerClickHandler {
  public:
    struct Link {
        std::string target;
        uint32_t begin = 0;  // bytes of the Text's visible characters
        uint32_t end = 0;
    };

    // The link form (template field "linkText"); Rebuild() takes it up.
    std::string linkText;

    void SetLinkText(std::string linkForm) { linkText = std::move(linkForm); }
    // Pairs the links with the Text's coloured spans and underlines them; a link that
    // marks no span is logged and left out.
    void Rebuild();
    const std::vector<Link>& Links() const { return mLinks; }
    // Where a link shows, in the node's local units (one box per line it covers).
    std::vector<TextBox> LinkBoxes(size_t index) const;
    // The link under a point in the node's local units (a little slack round each
    // span), or -1.
    int LinkAt(Vec2 local) const;

    void AddListener(std::function<void(const std::string& target)> f) {
        mOnLink.push_back(std::move(f));
    }
    void OnPointerClick(const PointerEvent& e) override;
    void Load(const nlohmann::json& data) override;

    LinkText() = default;
    // A copy for a new instance carries no listeners: they are wired per instance.
    LinkText(const LinkText& o)
        : ComponentOf<LinkText>(o), linkText(o.linkText), mLinks(o.mLinks) {}

  private:
    std::vector<Link> mLinks;
    std::vector<std::function<void(const std::string&)>> mOnLink;
};

}  // namespace engine
