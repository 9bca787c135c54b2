/*
 * Builds a full-screen node tree in code, counts down in Update, and reports the outcome through a
 * callback. The countdown and the close button both finish in End, which lets only the first of
 * them through. Show hands the tree to the world and returns a plain pointer that owns nothing, so
 * a caller must not use it once the overlay has ended.
 */
#include "AdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::Image;
using engine::Node;
using engine::Text;
using engine::Vec2;
using engine::World;

namespace {

Text* AddText(Node* parent, const char* name, const std::string& s, int size, Vec2 pos, Vec2 box) {
    Node* n = parent->CreateChild(name);
    n->SetSize(box);
    n->SetAnchoredPosition(pos);
    auto* t = n->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    return t;
}

}  // namespace

AdOverlay* AdOverlay::Show(const std::string& title, float seconds, bool closable,
                           std::function<void(bool finished)> onEnd) {
    auto root = std::make_unique<Node>(kRootName);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

    Node* shade = root->CreateChild("Shade");
    shade->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    shade->SetSizeDelta({0.0f, 0.0f});
    auto* shadeImage = shade->AddComponent<Image>();
    shadeImage->color = Color(0.0f, 0.0f, 0.0f, 0.85f);
    shadeImage->raycastTarget = true;  // nothing below can be touched while it shows

    Node* panel = root->CreateChild("Panel");
    panel->SetSize({840.0f, 560.0f});
    panel->AddComponent<Image>()->color = Color::FromBytes(32, 34, 44);
    AddText(panel, "Title", title, 56, {0.0f, 190.0f}, {780.0f, 90.0f});
    AddText(panel, "Note", "Desktop preview: an advert would play here.", 32, {0.0f, 100.0f},
            {780.0f, 60.0f});

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->mRemaining = seconds;
    overlay->mOnEnd = std::move(onEnd);
    overlay->mCountdown = AddText(panel, "Countdown", "", 110, {0.0f, -20.0f}, {400.0f, 140.0f});
    // Writes the first number now, so the label is not blank until the first Update.
    overlay->ShowCount();

    if (closable) {
        Node* close = panel->CreateChild("Close");
        close->SetSize({320.0f, 110.0f});
        close->SetAnchoredPosition({0.0f, -190.0f});
        close->AddComponent<Image>()->color = Color::FromBytes(196, 64, 64);
        auto* button = close->AddComponent<Button>();
        AddText(close, "Text", "Close", 48, {0.0f, 0.0f}, {320.0f, 110.0f});
        // The listener holds a plain overlay pointer. The close node sits in the tree that owns
        // the overlay, so its expired token means that the pointer must not be followed.
        button->AddListener([overlay, alive = std::weak_ptr<void>(close->AliveToken())] {
            if (!alive.expired()) {
                overlay->Close();
            }
        });
    }
    World::Get().AddRoot(std::move(root), {});
    return overlay;
}

void AdOverlay::Update() {
    // Should another frame come after End and before the node is gone, nothing more is counted.
    if (mEnded) {
        return;
    }
    mRemaining -= engine::Time::UnscaledDeltaTime();
    if (mRemaining <= 0.0f) {
        mRemaining = 0.0f;
        End(true);
        return;
    }
    ShowCount();
}

void AdOverlay::Close() {
    End(false);
}

void AdOverlay::End(bool finished) {
    if (mEnded) {
        return;
    }
    // Set before anything else, so a call that comes back here during the destruction or the
    // callback returns at once and onEnd cannot run twice.
    mEnded = true;
    // Moved to a local because destroying the node also ends this component's life. After Destroy
    // only locals are used, so the callback may run even if the members are gone.
    auto onEnd = std::move(mOnEnd);
    mOnEnd = nullptr;
    Node::Destroy(GetNode());
    if (onEnd) {
        onEnd(finished);
    }
}

void AdOverlay::ShowCount() {
    // Rounding up shows a started second as a whole one: 2.1 left shows 3, 2.0 shows 2, and the
    // last second shows 1. The text is rewritten only when that number changes; mShownCount starts
    // at -1, so the first count from zero up is written.
    int count = static_cast<int>(std::ceil(mRemaining));
    if (count != mShownCount && mCountdown != nullptr) {
        mShownCount = count;
        mCountdown->text = std::to_string(count);
    }
}
