#pragma once
// The cover while the player chooses the piece for the power-up: the board shows through
// a hole and takes the touch, the instruction pulses above it, and in the power-up's
// tutorial a hand points at the piece to choose. Touches pass through the hole only, to
// the board and to the power-up button (whose second press cancels); the rest of the
// screen (the HUD's pause button above all) is caught by clear bands round the hole.
//
// The hole's "_SilderX" by "_SilderY" is read as full sizes, as the home screen's hole is:
// the whole hole, in the cover's own units. The cover is drawn at twice its size, so on the
// canvas the hole is 940 x 1420 (470 x 710) on screens under twice as tall as wide and
// 820 x 1260 (410 x 630) on taller ones: the board and the power-up button under it, with
// 13 units to spare at the sides. It is centred across the board and halfway between the
// board's top edge and the button's lower edge.
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class PropMaskUI : public IUiBase, public PropMaskUIOps {
  public:
    explicit PropMaskUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;
    void AfterHide() override;

    using IUiBase::ShowLayer;
    // Stores whether the hand points at the tutorial's piece, then shows the layer. The
    // plain show leaves the flag as it is (false: the first show in tutorial mode clears it).
    void ShowLayer(bool isTutorial) override;

    // The hole for a screen of that size in pixels: {"_SilderX", "_SilderY"}.
    static engine::Vec2 HoleFor(int screenWidth, int screenHeight);
    bool HandShown() const;

  private:
    void PlaceHoleAndText();
    // A catching band: `centre` and `size` in the root's units.
    void PlaceBox(engine::Node* box, engine::Vec2 centre, engine::Vec2 size);

    engine::Text* mText = nullptr;      // "Text": text 68
    engine::Image* mMaskImg = nullptr;  // "Mask": the cover with its hole
    engine::Image* mHand = nullptr;     // "Hand"
    engine::Node* mCatch[4] = {};       // "Catch/Top", "Bottom", "Left", "Right"
    bool mIsTutorial = false;
    engine::Tween mHandSequence;
};
