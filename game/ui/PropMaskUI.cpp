#include "PropMaskUI.h"

#include <algorithm>
#include <memory>

#include "core/Seams.h"
#include "engine/input/Input.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "ui/BoardSpace.h"
#include "ui/LayerText.h"

namespace {
constexpr float kHandSeconds = 0.3f;
// The power-up button's lower edge under the board's: its centre 110 below, its ring 100 round.
constexpr float kButtonReach = 210.0f;
constexpr float kTextOverHole = 210.0f;
}  // namespace

engine::Vec2 PropMaskUI::HoleFor(int screenWidth, int screenHeight) {
    // The HUD's test of the screen's shape: height / width in whole numbers above 1.
    const bool tall = screenWidth > 0 && screenHeight / screenWidth > 1;
    return tall ? engine::Vec2{410.0f, 630.0f} : engine::Vec2{470.0f, 710.0f};
}

void PropMaskUI::CreateObject() {
    if (!CreateRoot("PropMaskUI")) {
        return;
    }
    mText = NeedComponent<engine::Text>("Text");
    mMaskImg = NeedComponent<engine::Image>("Mask");
    mHand = NeedComponent<engine::Image>("Hand");
    const char* bands[4] = {"Catch/Top", "Catch/Bottom", "Catch/Left", "Catch/Right"};
    for (int i = 0; i < 4; ++i) {
        mCatch[i] = Need(bands[i]);
    }
    SetText("Text", layer_text::Get(68));
    if (mMaskImg != nullptr && mMaskImg->GetMaterial() == nullptr) {
        Need("the hole material of Mask");
    }
    if (!FinishCreate()) {
        return;
    }
    // A copy of its own: the hole is set here and nowhere else.
    mMaskImg->SetMaterial(std::make_shared<engine::Material>(*mMaskImg->GetMaterial()));
    const engine::Vec2 hole = HoleFor(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    engine::Material* mat = mMaskImg->GetMaterial();
    mat->SetFloat("_SilderX", hole.x);
    mat->SetFloat("_SilderY", hole.y);
    mat->SetFloat("_Circle", 0.0f);
    mHand->GetNode()->SetActive(false);
    PlaceHoleAndText();
}

void PropMaskUI::PlaceHoleAndText() {
    // The hole holds the board and the power-up button under it (whose second press
    // cancels): centred across the board, and halfway between the board's top edge and the
    // button's lower edge; taken through world space into the cover's units.
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const float boardTop = rp.FirstPos.y + rp.GameSize.y;
    const float buttonBottom = rp.FirstPos.y - kButtonReach;
    const engine::Vec3 holeCentre{rp.FirstPos.x + rp.GameSize.x * 0.5f,
                                  (boardTop + buttonBottom) * 0.5f, 0.0f};
    engine::Node* cover = mMaskImg->GetNode();
    const engine::Vec3 c = board_space::BoardToLocal(cover, holeCentre);
    const engine::Vec2 size = cover->Size();
    const engine::Vec2 pivot = cover->Pivot();
    const engine::Vec2 rectCentre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    engine::Material* mat = mMaskImg->GetMaterial();
    mat->SetFloat("_CenterX", c.x - rectCentre.x);
    mat->SetFloat("_CenterY", c.y - rectCentre.y);
    // The hole's corners in the root's units.
    const float halfW = mat->GetFloat("_SilderX") * 0.5f;
    const float halfH = mat->GetFloat("_SilderY") * 0.5f;
    const engine::Affine toWorld = cover->WorldMatrix();
    const engine::Vec2 lo = toWorld.Apply({c.x - halfW, c.y - halfH});
    const engine::Vec2 hi = toWorld.Apply({c.x + halfW, c.y + halfH});
    const engine::Vec3 h0 = board_space::ToLocal(mRoot, {lo.x, lo.y, 0.0f});
    const engine::Vec3 h1 = board_space::ToLocal(mRoot, {hi.x, hi.y, 0.0f});
    const engine::Vec2 rootSize = mRoot->Size();
    const engine::Vec2 r0{-mRoot->Pivot().x * rootSize.x, -mRoot->Pivot().y * rootSize.y};
    const engine::Vec2 r1{r0.x + rootSize.x, r0.y + rootSize.y};
    // The bands that catch the touches outside the hole: above, below, left and right.
    const float band[4][4] = {{r0.x, h1.y, r1.x, r1.y},
                              {r0.x, r0.y, r1.x, h0.y},
                              {r0.x, h0.y, h0.x, h1.y},
                              {h1.x, h0.y, r1.x, h1.y}};
    for (int i = 0; i < 4; ++i) {
        const float w = std::max(0.0f, band[i][2] - band[i][0]);
        const float h = std::max(0.0f, band[i][3] - band[i][1]);
        PlaceBox(mCatch[i], {(band[i][0] + band[i][2]) * 0.5f, (band[i][1] + band[i][3]) * 0.5f},
                 {w, h});
    }
    // The instruction over the hole: halfway to the screen's top, at most 210 above the
    // hole (on tall screens it stays by the board, clear of the HUD).
    engine::Node* text = mText->GetNode();
    text->SetLocalPosition({0.0f, std::min((h1.y + r1.y) * 0.5f, h1.y + kTextOverHole), 0.0f});
}

void PropMaskUI::PlaceBox(engine::Node* box, engine::Vec2 centre, engine::Vec2 size) {
    // Centre anchors, so that the size is the rectangle's own.
    const engine::Vec2 world = mRoot->WorldMatrix().Apply(centre);
    const engine::Vec3 inParent = board_space::ToLocal(box->Parent(), {world.x, world.y, 0.0f});
    box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    box->SetPivot({0.5f, 0.5f});
    box->SetSizeDelta(size);
    box->SetLocalPosition(inParent);
}

void PropMaskUI::ShowLayer(bool isTutorial) {
    mIsTutorial = isTutorial;
    IUiBase::ShowLayer();
}

void PropMaskUI::AfterShow() {
    IUiBase::AfterShow();
    engine::Node* text = mText->GetNode();
    text->SetLocalScale(engine::Vec3::One());
    mActions.push_back(engine::tween::Sequence()
                           .Append(engine::tween::Scale(text, 1.2f, 0.5f))
                           .Append(engine::tween::Scale(text, 1.0f, 0.5f))
                           .SetLoops(-1)
                           .SetLink(text));
    if (!mIsTutorial) {
        mHand->GetNode()->SetActive(false);
        return;
    }
    mIsTutorial = false;
    // The piece the tutorial wants chosen, from the board's units into the hand's parent.
    engine::Node* hand = mHand->GetNode();
    hand->SetLocalPosition(
        board_space::BoardToLocal(hand->Parent(), seams::Board().GetItemPosByPropTutorial()));
    hand->SetActive(true);
    engine::Image* image = mHand;
    mHandSequence.Kill();
    mHandSequence = engine::tween::Sequence()
                        .AppendCallback([image] { image->SetSpriteByName("img_hand"); })
                        .AppendInterval(kHandSeconds)
                        .AppendCallback([image] { image->SetSpriteByName("img_hand2"); })
                        .AppendInterval(kHandSeconds)
                        .SetLoops(-1)
                        .SetLink(hand);
    mActions.push_back(mHandSequence);
}

void PropMaskUI::AfterHide() {
    IUiBase::AfterHide();
    if (mHand != nullptr) {
        mHand->GetNode()->SetActive(false);
    }
    mHandSequence.Kill();
    mHandSequence = {};
}

bool PropMaskUI::HandShown() const {
    return mHand != nullptr && mHand->GetNode()->ActiveInHierarchy();
}
