/*
 * Shows the board's short-lived visuals: merge bursts, the pop of a new number, the combo banner,
 * bubble bursts, flying stars and highlights on pieces. Nodes are made from templates on demand
 * and reused; for most pools an inactive node is a free one, while highlights are free when they
 * have no owner. The number pop also steers the game, holding its piece in Merging and handing it
 * back at the end. Delayed callbacks that touch this object or the board first check a shared life
 * token.
 */
#include "board_model/ItemEffect.h"

#include <string>
#include <utility>

#include "board/BoardServices.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/TemplateReader.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"

namespace {

// Frames between two upkeep passes in Update.
constexpr int kUpkeepPeriod = 10;
// Seconds a blast streak takes to cross one cell; the next constant is its turn over that cell.
constexpr float kStreakCellTime = 0.15f;
constexpr float kStreakCellTurn = 60.0f;
// Added to the star's rotation at each path point, so 50 points add 360.
constexpr float kStarFlightTurn = 7.2f;

// A missing template is logged and returned as null; the effects that need it are then left out
// and the game goes on.
std::shared_ptr<engine::Template> LoadTemplate(const char* name) {
    auto tpl = seams::Assets().LoadAsset<engine::Template>(name);
    if (!tpl) {
        engine::Log::Error(std::string("ItemEffect: missing template ") + name);
    }
    return tpl;
}

// Accepts null, because callers pass the result of Find directly.
void SetBurstColor(engine::Node* node, engine::Color color) {
    if (node == nullptr) {
        return;
    }
    if (auto* burst = node->GetComponent<engine::ParticleBurst>()) {
        burst->startColor = color;
    }
}

}  // namespace

ItemEffect::ItemEffect(ItemController* controller, engine::Node* gameArea)
    : mItemController(controller) {
    if (gameArea != nullptr) {
        mEffectParent = gameArea->Find("ItemEffects");
        mCopyItemParent = gameArea->Find("ItemCopys");
    }
    // Logged without stopping: with a parent missing, the methods that would create nodes under it
    // give up, and the number pop hands its piece straight back.
    if (mEffectParent == nullptr || mCopyItemParent == nullptr) {
        engine::Log::Error("ItemEffect: the game area has no effect parents");
    }
    mCopyItemTemplate = LoadTemplate("CopyItem");
    mTemplateMerge = LoadTemplate("MergeEffect");
    mTemplateMergeProp = LoadTemplate("MergePropEffect");
    mPropStarEffectTemplate = LoadTemplate("PropStarEffect");
    mTemplateBubbleEffect = LoadTemplate("BubbleEffect");
    mTemplatePropBlockShowEffect = LoadTemplate("PropBlockShowEffect");
    if (mEffectParent != nullptr) {
        mCombo = mEffectParent->Find("ComboTxt");
    }
}

ItemEffect::~ItemEffect() = default;

// Returns an inactive node, or makes one when all are in use; null means no template or no parent.
// The caller must activate the node before taking another, or it gets the same one again, and must
// reset whatever the last use left changed.
engine::Node* ItemEffect::TakeFromPool(std::vector<engine::Node*>& pool,
                                       const std::shared_ptr<engine::Template>& tpl,
                                       engine::Node* parent) {
    for (engine::Node* node : pool) {
        if (!node->ActiveSelf()) {
            return node;
        }
    }
    if (!tpl || parent == nullptr) {
        return nullptr;
    }
    engine::Node* node = engine::Instantiate(tpl.get(), parent);
    if (node != nullptr) {
        pool.push_back(node);
    }
    return node;
}

// Looks at the node and its direct children, not deeper. A node without any burst counts as
// stopped.
bool ItemEffect::BurstStopped(engine::Node* burst) {
    if (auto* p = burst->GetComponent<engine::ParticleBurst>(); p != nullptr && !p->IsStopped()) {
        return false;
    }
    for (size_t i = 0; i < burst->ChildCount(); ++i) {
        auto* p = burst->Child(i)->GetComponent<engine::ParticleBurst>();
        if (p != nullptr && !p->IsStopped()) {
            return false;
        }
    }
    return true;
}

void ItemEffect::Update() {
    if (engine::Time::FrameCount() % kUpkeepPeriod != 0) {
        return;
    }
    // Merge bursts have no timer of their own: hiding a finished one here is what makes it free
    // for ShowMergeEffect.
    for (auto& [burst, star] : mMergeEffects) {
        if (burst->ActiveSelf() && BurstStopped(burst)) {
            burst->SetActive(false);
        }
    }
    const bool pause = seams::Layers().IsPause();
    for (auto& [highlight, owner] : mPropBlockEffects) {
        // Equal values mean the highlight is wrong for the moment: active during a pause, or
        // hidden without one. Highlights without an owner stay hidden.
        if (owner != nullptr && highlight->ActiveSelf() == pause) {
            highlight->SetActive(!pause);
        }
    }
}

void ItemEffect::ShowMergeEffect(int posIndex, int num) {
    const bool star = num == Item::PropStarNumber;
    const auto& colors = RuntimeParam::ItemColors();
    // Numbers run from 1 to the size of the colour table; anything else except the star has no
    // colour and shows nothing.
    if (!star && (num < 1 || num > static_cast<int>(colors.size()))) {
        return;
    }
    engine::Node* burst = nullptr;
    for (auto& [node, kind] : mMergeEffects) {
        // The kind must match as well, since star and number bursts come from different templates.
        if (kind == star && !node->ActiveSelf()) {
            burst = node;
            break;
        }
    }
    if (burst == nullptr) {
        const auto& tpl = star ? mTemplateMergeProp : mTemplateMerge;
        if (!tpl || mEffectParent == nullptr) {
            return;
        }
        burst = engine::Instantiate(tpl.get(), mEffectParent);
        if (burst == nullptr) {
            return;
        }
        mMergeEffects.emplace_back(burst, star);
    }
    burst->SetLocalPosition(RuntimeParam::GetInstance().GetItemPos(posIndex));
    burst->SetActive(true);
    // A star burst keeps the colours of its template. For a number, 1 takes the first colour, and
    // the child named "1" is tinted like its parent.
    if (!star) {
        const engine::Color color = colors[static_cast<size_t>(num - 1)];
        SetBurstColor(burst, color);
        SetBurstColor(burst->Find("1"), color);
    }
}

// Hides the real piece and lets a copy pop in its place, then gives the piece back to the board as
// a released one. The whole pop takes 0.02 + 0.065 + 0.025 = 0.11 s.
void ItemEffect::ShowNewNumberEffect(Item* item, int posIndex, int num) {
    if (item == nullptr) {
        return;
    }
    // The change to Merging comes before HoldForPop, because entering that state clears the hold.
    item->SetItemState(ItemStateType::Merging);
    item->HoldForPop();
    item->SetIsShow(false);

    ItemController* controller = mItemController;
    // Remembered by value, so that the callback can tell this life of the piece from a later one.
    const unsigned life = item->InitCount();
    // Hands the piece back to the board; also when no copy can be shown, so that the
    // piece never stays held in Merging. Only the piece as this pop found it: one merged
    // again meanwhile (a new life, with a pop of its own) or already moving on is left
    // alone, or this pop would cut off what it does now.
    auto handBack = [item, controller, life] {
        if (item->InitCount() == life && item->IsHeldByPop()) {
            item->SetIsShow(true);
            item->SetItemState(ItemStateType::DragEnd);
        }
        // These checks run even when the piece was left alone.
        if (controller != nullptr) {
            controller->AfterAllFalldown();
            controller->SetAfterCheckMergeTo20();
        }
    };

    engine::Node* copy = TakeFromPool(mCopyItemEffects, mCopyItemTemplate, mCopyItemParent);
    if (copy == nullptr) {
        handBack();
        return;
    }
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    copy->SetLocalPosition(rp.GetItemPos(posIndex));
    // A reused copy may still carry the scale and sprite of its last pop, so both are set again.
    copy->SetLocalScale(engine::Vec3::One());
    copy->SetSize({rp.ItemSize, rp.ItemSize});
    copy->SetActive(true);
    if (auto* img = copy->GetComponent<engine::Image>()) {
        // Number 7 loads "Block_7".
        const std::string sprite = num == Item::PropStarNumber ? std::string("Block_star")
                                                               : "Block_" + std::to_string(num);
        img->SetSprite(seams::Assets().LoadAsset<engine::Sprite>(sprite));
    }

    engine::Tween seq = engine::tween::Sequence();
    seq.Append(engine::tween::Scale(copy, 1.3f, 0.02f));
    seq.Append(engine::tween::Scale(copy, 0.8f, 0.065f));
    seq.Append(engine::tween::Scale(copy, 1.0f, 0.025f));
    // The sequence may finish after this object is gone; the token is tested before the piece or
    // the controller is touched.
    seq.AppendCallback([alive = std::weak_ptr<int>(mAlive), copy, handBack] {
        if (alive.expired()) {
            return;
        }
        // Hiding the copy returns it to the pool, and it is gone before the real piece shows
        // again.
        copy->SetActive(false);
        handBack();
    });
    seq.SetLink(copy);
}

// Shows the banner from a count of 2 up. It grows for 0.5 s, stays for 0.25 s and fades for 0.5 s;
// a new combo during that time replaces the running sequence.
void ItemEffect::ShowComboEffect(int comboCount) {
    if (comboCount < 2 || mCombo == nullptr) {
        return;
    }
    mCombo->SetActive(true);
    auto* group = mCombo->GetComponent<engine::CanvasGroup>();
    // The previous fade left the banner transparent, and it is never deactivated here, so alpha
    // must be restored.
    if (group != nullptr) {
        group->alpha = 1.0f;
    }
    mCombo->SetLocalScale(engine::Vec3::One());
    if (engine::Node* n = mCombo->Find("combo")) {
        if (auto* t = n->GetComponent<engine::Text>()) {
            t->text = "Combo";
        }
    }
    if (engine::Node* n = mCombo->Find("count")) {
        if (auto* t = n->GetComponent<engine::Text>()) {
            t->text = std::to_string(comboCount);
        }
    }
    // An empty handle means that no combo series is running, so the banner starts from nothing.
    // The last callback empties it again; until then further combos skip this first growth.
    if (mComboScale == engine::Tween{}) {
        mCombo->SetLocalScale(engine::Vec3::Zero());
        mComboScale = engine::tween::Scale(mCombo, 1.0f, 0.1f);
    }
    // Stopped where it is: the new sequence grows from the banner's present look.
    mComboSequence.Kill(false);

    // A count of 2 gives scale 1.0, a count of 5 gives 1.3.
    const float scale = 1.0f + 0.1f * static_cast<float>(comboCount - 2);
    engine::Tween seq = engine::tween::Sequence();
    seq.Append(engine::tween::Scale(mCombo, scale, 0.5f).SetEase(engine::Ease::OutBack));
    seq.AppendInterval(0.25f);
    if (group != nullptr) {
        seq.Append(engine::tween::Fade(group, 0.0f, 0.5f));
    } else {
        // Without a group to fade, the same time still passes before the callback.
        seq.AppendInterval(0.5f);
    }
    seq.AppendCallback([this, alive = std::weak_ptr<int>(mAlive)] {
        // The callback writes to a member, so the token has to be tested first.
        if (!alive.expired()) {
            mComboScale = engine::Tween{};
        }
    });
    seq.SetLink(mCombo);
    mComboSequence = seq;
}

// The sound comes 0.2 s after the burst appears. At 1.0 s the node is hidden and so returned to
// its pool; the upkeep does not watch these bursts.
void ItemEffect::ShowBubbleRemoveEffect(int posIndex) {
    engine::Node* burst = TakeFromPool(mBubbleEffects, mTemplateBubbleEffect, mEffectParent);
    if (burst == nullptr) {
        return;
    }
    burst->SetLocalPosition(RuntimeParam::GetInstance().GetItemPos(posIndex));
    burst->SetActive(true);
    engine::Tween seq = engine::tween::Sequence();
    seq.AppendInterval(0.2f);
    seq.AppendCallback([] { board::PlaySound(SoundType::Bubble); });
    seq.AppendInterval(0.8f);
    seq.AppendCallback([burst] { burst->SetActive(false); });
    seq.SetLink(burst);
}

// Sends a star along a curve from the merged cell to a point below the first cell, bending outward
// on the side of the board it starts from. From x = -100 in a left column, midX is -50 and the
// control points lie at x = -350 and x = -200.
void ItemEffect::ShowPropMoveEffect(int posIndex) {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const engine::Vec3 s = rp.GetItemPos(posIndex);
    const int col = UserData::ColOf(posIndex);
    const engine::Vec3 f = rp.FirstPos;
    const engine::Vec3 e{0.0f, f.y - 110.0f + 8.0f, 0.0f};
    const float midX = (s.x + e.x) / 2.0f;
    const bool left = col <= 2;
    const engine::Vec3 c1{left ? midX - 300.0f : midX + 300.0f, s.y + 200.0f, 0.0f};
    const engine::Vec3 c2{left ? midX - 150.0f : midX + 150.0f, e.y - 50.0f, 0.0f};
    mPropMovePos = RuntimeParam::GetBesierPos(s, c1, c2, e);

    engine::Node* star = TakeFromPool(mPropStartEffects, mPropStarEffectTemplate, mEffectParent);
    if (star == nullptr || mPropMovePos.empty()) {
        // The charge has grown already; its display must still catch up.
        OnPropMoveEnd();
        return;
    }
    // Rotation and scale are reset because blast streaks draw from the same pool and turn and
    // shrink their stars.
    star->SetLocalRotation(0.0f);
    star->SetLocalScale(engine::Vec3::One());
    star->SetLocalPosition(mPropMovePos[0]);
    star->SetActive(true);
    // Each flight keeps its own path: a second merge must not bend a star already flying.
    engine::Jobs::Start(star, PropMoveRoutine(mAlive, this, star, mPropMovePos));
}

// The parameters are taken by value, so they live in the coroutine itself while it is suspended.
// Point 0 was set by the caller, hence the start at 1.
engine::Job ItemEffect::PropMoveRoutine(std::weak_ptr<int> alive, ItemEffect* self,
                                        engine::Node* star, std::vector<engine::Vec3> path) {
    co_await engine::NextFrame{};
    for (size_t i = 1; i < path.size(); ++i) {
        co_await engine::WaitSeconds{0.0025f};
        // Tested after each wait, as this object may have gone meanwhile; nothing is read through
        // self before that.
        if (alive.expired()) {
            co_return;
        }
        star->SetLocalPosition(path[i]);
        star->SetLocalRotation(star->LocalRotation() + kStarFlightTurn);
    }
    // Needed for a path of one point, where the loop and its test never run.
    if (alive.expired()) {
        co_return;
    }
    star->SetActive(false);
    self->OnPropMoveEnd();
}

// Runs when the star lands, or at once when none can fly. The display is refreshed before the
// tutorial check.
void ItemEffect::OnPropMoveEnd() {
    board::PlaySound(SoundType::PropCharge);
    seams::Layers().RefreshPropPercent();
    seams::Layers().ShowGetProp1Effect();
    seams::Shell().CheckPropTutorial();
}

// Sends up to four stars from the touched cell to the ends of its row and column. A star reaches a
// cell 3 away after 0.45 s, shortly before the 0.6 s delay that PropManager gives the piece there.
void ItemEffect::ShowProp1Effect(int startIndex) {
    if (startIndex < 0 || startIndex >= UserData::CellCount) {
        return;
    }
    const int r = UserData::RowOf(startIndex);
    const int c = UserData::ColOf(startIndex);
    constexpr int kTop = UserData::TopRow;
    constexpr int kRight = UserData::MaxCol - 1;
    // A direction is left out when the start already lies on that edge, so distance is at least 1
    // for the stars made and shrinkAt stays positive.
    struct Streak {
        bool made;
        int distance;
        int endIndex;
    };
    const Streak streaks[4] = {
        {r != kTop, kTop - r, UserData::IndexOf(kTop, c)},        // up
        {r != 0, r, UserData::IndexOf(0, c)},                     // down
        {c != 0, c, UserData::IndexOf(r, 0)},                     // left
        {c != kRight, kRight - c, UserData::IndexOf(r, kRight)},  // right
    };
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const engine::Vec3 start = rp.GetItemPos(startIndex);
    for (const Streak& s : streaks) {
        if (!s.made) {
            continue;
        }
        engine::Node* star =
            TakeFromPool(mPropStartEffects, mPropStarEffectTemplate, mEffectParent);
        // Without a template or parent the other directions would fail too, so the loop ends here.
        if (star == nullptr) {
            return;
        }
        star->SetLocalRotation(0.0f);
        star->SetLocalPosition(start);
        star->SetActive(true);
        const float d = static_cast<float>(s.distance);
        const float travel = d * kStreakCellTime;
        // Shrinking starts just before arrival. Over 3 cells the star travels 0.45 s, turns by
        // 180, and shrinks from 0.35 s to 0.65 s.
        const float shrinkAt = travel - 0.1f;
        engine::Tween seq = engine::tween::Sequence();
        seq.Insert(0.0f, engine::tween::LocalMove(star, rp.GetItemPos(s.endIndex), travel));
        seq.Insert(0.0f, engine::tween::Rotate(star, d * kStreakCellTurn, travel));
        seq.Insert(shrinkAt, engine::tween::Scale(star, 0.5f, 0.3f));
        seq.InsertCallback(shrinkAt + 0.3f, [star] {
            star->SetActive(false);
            // The next blast does not reset the scale itself, so it must be back at 1 before the
            // star is reused.
            star->SetLocalScale(engine::Vec3::One());
        });
        seq.SetLink(star);
    }
}

// Attaches a highlight to the piece's own node, so that it moves along with the piece.
void ItemEffect::ShowPropBlockEffect(Item* item) {
    if (item == nullptr || item->transform() == nullptr) {
        return;
    }
    std::pair<engine::Node*, Item*>* slot = nullptr;
    for (auto it = mPropBlockEffects.rbegin(); it != mPropBlockEffects.rend(); ++it) {
        // Free means without an owner here: a pause hides highlights that are still in use, so
        // being inactive proves nothing.
        if (it->second == nullptr) {
            slot = &*it;
            break;
        }
    }
    if (slot == nullptr) {
        if (!mTemplatePropBlockShowEffect || mEffectParent == nullptr) {
            return;
        }
        engine::Node* node = engine::Instantiate(mTemplatePropBlockShowEffect.get(), mEffectParent);
        if (node == nullptr) {
            return;
        }
        // A slow breath of the glow; the highlight's own scale stays 1.
        if (engine::Node* glow = node->Find("Glow")) {
            // The pulse is started once per node and loops for ever, 1.2 s a breath; a reused
            // highlight needs no new one.
            engine::Tween pulse = engine::tween::Sequence();
            pulse.Append(engine::tween::Scale(glow, 1.07f, 0.6f).SetEase(engine::Ease::InOutSine));
            pulse.Append(engine::tween::Scale(glow, 1.0f, 0.6f).SetEase(engine::Ease::InOutSine));
            pulse.SetLoops(-1).SetLink(glow);
        }
        mPropBlockEffects.emplace_back(node, nullptr);
        // This pointer into the vector holds because nothing is added before its last use below.
        slot = &mPropBlockEffects.back();
    }
    slot->second = item;
    engine::Node* node = slot->first;
    node->SetParent(item->transform(), false);
    node->SetLocalScale(engine::Vec3::One());
    node->SetLocalPosition(engine::Vec3::Zero());
    // The same rule as the upkeep's, so that a highlight taken from the pool shows at once.
    node->SetActive(!seams::Layers().IsPause());
}

// Moves the highlight back under the effect parent, so that it no longer hangs on the piece, and
// clears the owner, which frees it and stops the upkeep from showing it again.
void ItemEffect::HidePropBlockEffect(Item* item) {
    if (item == nullptr) {
        return;
    }
    for (auto& [node, owner] : mPropBlockEffects) {
        if (owner == item) {
            node->SetParent(mEffectParent, false);
            node->SetActive(false);
            owner = nullptr;
            return;
        }
    }
}
