/*
 * Spends a full charge on a cross-shaped blast. The touched piece and those in its row and column
 * are grouped by distance, their numbers are added to the score at once, and farther groups get
 * longer delays. A tween sequence waits for the last wave before it refreshes the board, shows the
 * score and saves. The item list and the controller must be set first, or a touch does nothing.
 */
#include "board/PropManager.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardServices.h"
#include "board/IItemEffect.h"
#include "board/IItemModel.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/Seams.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "record/UserData.h"

void PropManager::Init() {
    IManager::Init();
    mDeleteItems.clear();
    mIsInit = true;
}

bool PropManager::CanUseProp(PropType type, bool /*isShowTxtHint*/) const {
    return type == PropType::Prop1 &&
           RuntimeParam::GetInstance().NowPropPercent >= UserData::PropPercent;
}

bool PropManager::IsTutorial() const {
    return seams::Layers().IsPropTutorial();
}

void PropManager::UserProp1(Item* item) {
    if (item == nullptr || mItemController == nullptr || mItems == nullptr) {
        return;
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    for (Item* m : std::vector<Item*>(item->Neighbors())) {
        m->SetItemState(ItemStateType::Idle);  // the touch put the group into Drag
    }
    // An armed power-up whose charge was cleared under it (a new game, a loss) gives no
    // free blast and no charge below 0.
    if (!CanUseProp(PropType::Prop1, false)) {
        return;
    }
    board::PlaySound(SoundType::PropUse);
    // Subtracting keeps what exceeds one use: at a cost of 6, a charge of 8 leaves 2.
    rp.NowPropPercent -= UserData::PropPercent;
    seams::Layers().RefreshPropPercent();
    mDeleteItems.clear();
    mDeleteItems[0].push_back(item);
    for (Item* x : *mItems) {
        if (x == item) {
            continue;
        }
        if (x->Col() == item->Col()) {
            mDeleteItems[std::abs(x->Row() - item->Row())].push_back(x);
        } else if (x->Row() == item->Row()) {
            mDeleteItems[std::abs(x->Col() - item->Col())].push_back(x);
        }
    }
    if (IItemEffect* effect = mItemController->itemEffect()) {
        effect->ShowProp1Effect(item->PosIndex());
    }
    float lastDelay = 0.0f;
    // The map runs from the smallest distance up: the touched piece waits 0.15 s, a piece 3 cells
    // away 0.6 s.
    for (const auto& [distance, pieces] : mDeleteItems) {
        const float delay = static_cast<float>(distance + 1) * 0.15f;
        for (Item* x : pieces) {
            if (!x->IsPropStar()) {
                // A bubble's 100 counts like any number.
                rp.NowScore = record::SaturatingAdd(rp.NowScore, x->Number());
            }
            x->UseProp1Event(delay);
        }
        lastDelay = std::max(lastDelay, delay);
    }
    ItemController* controller = mItemController;
    // The weak token tells the callback whether the controller still exists, which the raw pointer
    // cannot.
    std::weak_ptr<int> alive = controller->AliveToken();
    // With the farthest piece 5 cells away, the last delay is 0.9 s and this runs at 1.0 s.
    // Neighbours are refreshed before the checks that follow.
    engine::tween::Sequence().AppendInterval(lastDelay + 0.1f).AppendCallback([controller, alive] {
        if (alive.expired()) {
            return;
        }
        RuntimeParam& r = RuntimeParam::GetInstance();
        controller->RefreshAllNeighbors();
        controller->CheckRemoveBubble();
        seams::Layers().SetScore(r.NowScore);
        controller->AfterAllFalldown();
        controller->CheckCanCreateRowItems();
        board::Model().SaveItemData();
    });
}
