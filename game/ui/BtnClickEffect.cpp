/*
 * Plays the click sound and shrinks the button on press, then scales it back on release or when
 * the pointer leaves.
 */
#include "BtnClickEffect.h"

#include <nlohmann/json.hpp>

#include "assets/AudioManager.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"

void BtnClickEffect::OnPointerDown(const engine::PointerEvent&) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(SoundType::Button);
    }
    // Stops the tween in progress, so that two do not drive the scale at once on a quick tap.
    mAction.Kill();
    mAction = engine::tween::Scale(GetNode(), mDownScale, 0.1f);
}

void BtnClickEffect::OnPointerUp(const engine::PointerEvent&) {
    mAction.Kill();
    mAction = engine::tween::Scale(GetNode(), mUpScale, 0.1f);
}

void BtnClickEffect::OnPointerExit(const engine::PointerEvent&) {
    mAction.Kill();
    mAction = engine::tween::Scale(GetNode(), mUpScale, 0.1f);
}

// Stops the scaling where it is: the node keeps its current scale.
void BtnClickEffect::CloseAction() {
    mAction.Kill();
    mAction = engine::Tween();
}

void BtnClickEffect::Load(const nlohmann::json& data) {
    Component::Load(data);
    engine::json_read::Float(data, "downScale", mDownScale);
    engine::json_read::Float(data, "upScale", mUpScale);
}
