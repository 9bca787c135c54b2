/*
 * Turns the root itself into one large button that hides the layer once clicks are accepted, and
 * keeps its text pulsing while it is shown.
 */
#include "SoftPauseUI.h"

#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "ui/LayerText.h"

void SoftPauseUI::CreateObject() {
    if (!CreateRoot("SoftPauseUI")) {
        return;
    }
    if (auto* b = mRoot->GetComponent<engine::Button>()) {
        b->AddListener([this] { Close(); });
    } else {
        Need("the root's Button");
    }
    mText = Need("Text");
    SetText("Text", layer_text::Get(34));
    FinishCreate();
}

void SoftPauseUI::AfterShow() {
    IUiBase::AfterShow();
    // Starts from scale 1, since an earlier pulse may have been stopped midway, say at 1.1. One
    // beat then takes 0.5 s up to 1.2 and 0.5 s back.
    mText->SetLocalScale(engine::Vec3::One());
    // Kept with the show's animations, so the next show replaces it rather than adding one.
    engine::Tween pulse = engine::tween::Sequence();
    pulse.Append(engine::tween::Scale(mText, 1.2f, 0.5f))
        .Append(engine::tween::Scale(mText, 1.0f, 0.5f))
        .SetLoops(-1)
        .SetLink(mText);
    mActions.push_back(pulse);
}

void SoftPauseUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}
