/*
 * Declares a component that answers pointer down, up and exit by tweening its node's scale between
 * two configurable values.
 */
#pragma once
// The press effect that template buttons carry: a click sound and a quick shrink.
#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"
#include "engine/tween/Tween.h"

class BtnClickEffect : public engine::ComponentOf<BtnClickEffect>,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
  public:
    // Scale during a press: 0.95 is 5 % smaller than full size.
    float mDownScale = 0.95f;
    float mUpScale = 1.0f;

    BtnClickEffect() = default;
    // mAction is left out, so a copied button starts with no tween rather than a handle to the
    // source's.
    BtnClickEffect(const BtnClickEffect& o)
        : engine::ComponentOf<BtnClickEffect>(o), mDownScale(o.mDownScale), mUpScale(o.mUpScale) {}

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;
    void CloseAction();
    void Load(const nlohmann::json& data) override;

  private:
    // The latest scale tween; each pointer handler kills it before starting its own.
    engine::Tween mAction;
};
