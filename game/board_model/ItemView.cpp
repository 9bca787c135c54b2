/*
 * Builds the board's scene nodes from templates and plays the two board-wide animations over them.
 * The constructor makes the game area, then its background and cell backgrounds, then fits the
 * clip above the pieces to the frame, which needs the background's final size. The entry and
 * game-over effects share one pattern: indices are split into random groups, and each group starts
 * a fixed step after the one before. Pieces are read through a pointer to a list this class does
 * not own, so both effects tolerate a missing list and null entries.
 */
#include "board_model/ItemView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/Item.h"
#include "board/ItemController.h"
#include "board/TouchController.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"

namespace {

// Growth time of the frame, the cell backgrounds and the pieces; it is longer than the step
// between groups, so neighbouring groups overlap while growing.
constexpr float kGrowTime = 0.6f;
constexpr float kEnterFirstDelay = 0.2f;
constexpr float kEnterGroupStep = 0.02f;
constexpr float kGrayGroupStep = 0.12f;

// Cell backgrounds are 2 units smaller than the pieces; both follow the screen's shape.
float CellBackgroundSize() {
    int w = engine::Input::ScreenWidth();
    int h = engine::Input::ScreenHeight();
    // Integer division makes this a step, not a scale: 1080 by 1920 gives 1 and size 134, 1080 by
    // 2400 gives 2 and size 114. A zero width falls back to 1.
    int ratio = w > 0 ? h / w : 1;
    return ratio >= 2 ? 114.0f : 134.0f;
}

}  // namespace

// Each early return leaves the node pointers null. The shell is tested before anything else
// because the code below goes through it for the canvas. BuildBackground must come before
// FitItemsToBoard, since it sets mBgTransform and gives it the size that the fit measures.
ItemView::ItemView(ItemController* controller, std::vector<Item*>* items)
    : mItemController(controller), mItems(items) {
    if (seams::Current<IShell>() == nullptr) {
        engine::Log::Error("ItemView: no game facade");
        return;
    }
    mGameAreaTemplate = seams::Assets().LoadAsset<engine::Template>("GameArea");
    mItemTemplate = seams::Assets().LoadAsset<engine::Template>("ItemWood");
    engine::Node* canvas = seams::Shell().GameCanvas();
    if (!mGameAreaTemplate || canvas == nullptr) {
        engine::Log::Error("ItemView: the game area cannot be built");
        return;
    }
    mTransform = engine::Instantiate(mGameAreaTemplate.get(), canvas);
    if (mTransform == nullptr) {
        return;
    }
    if (auto* touch = mTransform->GetComponent<TouchController>()) {
        touch->SetItemController(controller);
    }
    mItemClip = mTransform->Find("ItemClip");
    mItemParent = mTransform->Find("ItemClip/Items");
    BuildBackground();
    FitItemsToBoard();
}

// The clip above "Items" cuts the pieces to the frame: the entering row below the board
// (positions -6 to -1) shows only as it rises in, from just inside the frame's lower rim
// (half a gap above its edge, below the resting pieces). "Items" itself is a point at the
// game area's centre, so the pieces' local positions are the cell centres, exactly (a piece
// settles when its local position equals its cell's).
void ItemView::FitItemsToBoard() {
    if (mItemParent == nullptr || mItemClip == nullptr || mBgTransform == nullptr) {
        return;
    }
    const float rim = RuntimeParam::GetInstance().ItemSpace * 0.5f;
    const engine::Vec2 frame = mBgTransform->Size();
    const engine::Vec2 pivot = mBgTransform->Pivot();
    const engine::Vec3 at = mBgTransform->LocalPosition();
    // Converts the frame's pivot position to its centre, then shifts up by half the rim. With a
    // centred 1000 by 800 frame at the origin and a rim of 4, the clip is 796 high around y = 2,
    // so it spans -396 to 400: only the lower edge moves.
    const engine::Vec3 centre{at.x + (0.5f - pivot.x) * frame.x,
                              at.y + (0.5f - pivot.y) * frame.y + rim * 0.5f, 0.0f};
    mItemClip->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    mItemClip->SetPivot({0.5f, 0.5f});
    mItemClip->SetSize({frame.x, std::max(0.0f, frame.y - rim)});
    mItemClip->SetLocalPosition(centre);
    mItemParent->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    mItemParent->SetPivot({0.5f, 0.5f});
    mItemParent->SetSize({0.0f, 0.0f});
    // Cancels the clip's own offset, so changing the clip's position without this line would shift
    // every piece off its cell.
    mItemParent->SetLocalPosition(-centre);
}

ItemView::~ItemView() = default;

// Takes the indices by value because it erases each one drawn, which puts every index in exactly
// one group. The last group can fall below minSize: 7 indices with sizes 2 to 3 may split as 3, 3,
// 1. minSize must be at least 1, or a pass could draw nothing.
std::vector<std::vector<int>> ItemView::RandomGroups(std::vector<int> indices, int minSize,
                                                     int maxSize) {
    std::vector<std::vector<int>> groups;
    while (!indices.empty()) {
        // The upper bound of Range is exclusive, hence the + 1; the draw below relies on the same
        // rule to stay inside the list.
        int n = engine::Random::Range(minSize, maxSize + 1);
        std::vector<int> group;
        for (int i = 0; i < n && !indices.empty(); ++i) {
            int pick = engine::Random::Range(0, static_cast<int>(indices.size()));
            group.push_back(indices[static_cast<size_t>(pick)]);
            indices.erase(indices.begin() + pick);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

void ItemView::BuildBackground() {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    mBgTransform = mTransform->Find("Bg");
    if (mBgTransform != nullptr) {
        mBgTransform->SetSize(rp.GameSize);
    }
    engine::Node* parent = mTransform->Find("ItemBgs");
    auto bgTemplate = seams::Assets().LoadAsset<engine::Template>("ItemBg");
    if (parent == nullptr || !bgTemplate) {
        engine::Log::Error("ItemView: no cell backgrounds");
        return;
    }
    const float size = CellBackgroundSize();
    mItemBgTransforms.reserve(UserData::CellCount);
    for (int i = 0; i < UserData::CellCount; ++i) {
        engine::Node* bg = engine::Instantiate(bgTemplate.get(), parent);
        if (bg == nullptr) {
            // Stopping rather than skipping keeps each vector index equal to its cell index, which
            // EnterEffects relies on when it looks up a background by position.
            break;
        }
        bg->SetLocalPosition(rp.GetItemPos(i));
        bg->SetSize({size, size});
        mItemBgTransforms.push_back(bg);
    }
}

// Scans the whole list on each call, so the answer follows the pieces' current positions and not
// those of an earlier frame.
Item* ItemView::ItemAt(int posIndex) const {
    if (mItems == nullptr) {
        return nullptr;
    }
    for (Item* item : *mItems) {
        if (item != nullptr && item->PosIndex() == posIndex) {
            return item;
        }
    }
    return nullptr;
}

// Everything is set to scale zero first, then grown back group by group. Input stays held through
// mIsPushActionEnd until the last group starts. With 48 cells in groups of 2 or 3 there are 16 to
// 24 groups, so that start falls between 0.5 and 0.66 seconds.
void ItemView::EnterEffects(std::function<void()> callback) {
    mIsPushActionEnd = false;
    for (engine::Node* bg : mItemBgTransforms) {
        bg->SetLocalScale(engine::Vec3::Zero());
    }
    if (mItems != nullptr) {
        for (Item* item : *mItems) {
            if (item != nullptr && item->transform() != nullptr) {
                item->transform()->SetLocalScale(engine::Vec3::Zero());
            }
        }
    }
    if (mBgTransform != nullptr) {
        mBgTransform->SetLocalScale(engine::Vec3::Zero());
    }

    std::vector<int> positions(UserData::CellCount);
    for (int i = 0; i < UserData::CellCount; ++i) {
        positions[static_cast<size_t>(i)] = i;
    }
    std::vector<std::vector<int>> groups = RandomGroups(positions, 2, 3);

    if (mBgTransform != nullptr) {
        engine::tween::Scale(mBgTransform, engine::Vec3{1.01f, 1.01f, 1.0f}, kGrowTime)
            .SetEase(engine::Ease::OutBack);
    }
    // One shared copy of the callback serves all the group closures, though only the last group's
    // closure calls it.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    for (size_t k = 0; k < groups.size(); ++k) {
        const bool last = k + 1 == groups.size();
        const float delay = kEnterFirstDelay + kEnterGroupStep * static_cast<float>(k);
        engine::Tween seq = engine::tween::Sequence();
        seq.AppendInterval(delay);
        // The group is copied into the closure because the local list of groups is gone by the
        // time the delay ends. The weak pointer is what lets the closure notice that the view has
        // been destroyed.
        seq.AppendCallback(
            [this, alive = std::weak_ptr<int>(mAlive), group = groups[k], last, shared] {
                if (alive.expired()) {
                    return;
                }
                for (int pos : group) {
                    // Fewer backgrounds than cells may exist when building them stopped early.
                    if (pos >= 0 && pos < static_cast<int>(mItemBgTransforms.size())) {
                        engine::tween::Scale(mItemBgTransforms[static_cast<size_t>(pos)], 1.0f,
                                             kGrowTime)
                            .SetEase(engine::Ease::OutBack);
                    }
                    // The piece is looked up when the group starts, not when the effect was set
                    // up, so a cell that is empty by then is simply passed over.
                    if (Item* item = ItemAt(pos); item != nullptr && item->transform() != nullptr) {
                        engine::tween::Scale(item->transform(), 1.0f, kGrowTime)
                            .SetEase(engine::Ease::OutBack);
                    }
                }
                if (last) {
                    // The board takes input while the last group is still growing.
                    mIsPushActionEnd = true;
                    if (*shared) {
                        (*shared)();
                    }
                }
            });
    }
}

// Groups hold indices into the piece list, not board positions. Twenty pieces in groups of 4 to 7
// make 3 to 5 groups, so the last one starts greying after 0.24 to 0.48 seconds.
void ItemView::GameOverEffect(std::function<void()> callback) {
    const size_t count = mItems != nullptr ? mItems->size() : 0;
    if (count == 0) {
        // Nothing to grey: the flow still needs its callback to go on.
        engine::tween::Sequence().AppendCallback([callback = std::move(callback)] {
            if (callback) {
                callback();
            }
        });
        return;
    }
    std::vector<int> indices(count);
    for (size_t i = 0; i < count; ++i) {
        indices[i] = static_cast<int>(i);
    }
    std::vector<std::vector<int>> groups = RandomGroups(indices, 4, 7);
    for (size_t k = 0; k < groups.size(); ++k) {
        const float delay = kGrayGroupStep * static_cast<float>(k);
        const auto& group = groups[k];
        for (size_t j = 0; j < group.size(); ++j) {
            Item* item = (*mItems)[static_cast<size_t>(group[j])];
            if (item == nullptr) {
                continue;
            }
            // Delays grow with the group number, so the final member of the final group is among
            // the last to start; the other pieces get an empty function.
            const bool lastOne = k + 1 == groups.size() && j + 1 == group.size();
            item->SetGameOverEffect(delay, lastOne ? callback : std::function<void()>());
        }
    }
}
