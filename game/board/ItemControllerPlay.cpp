// ItemController: what follows a move. Merges with their score and combo, freeing
// bubbles, the fall passes, the 15 and 20 milestones and the daily collection, game
// over and the revive clean-up.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "board/BoardServices.h"
#include "board/IGameTutorial.h"
#include "board/IItemEffect.h"
#include "board/IItemModel.h"
#include "board/IItemView.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "record/UserData.h"
#include "services/SDKManager.h"

namespace {

// Changes the board's contents after a move and leaves the falling to a later settled frame by
// raising mAfterFalldown. A merge rebuilds one piece in place, scores it and then frees bubbles
// left without a numbered piece. Milestone checks, called from Update, take pieces off at once but
// count them only when their flying copies land. Game over spends a continue or ends the game;
// after a watched video the four lowest rows are cleared and the rest moves down half a second
// later. Delayed callbacks test the mAlive token before touching the controller.
bool IsDaily() {
    return RuntimeParam::NowGameType == GameType::DailyChallenge;
}

}  // namespace

// ---- merges and score

bool ItemController::MergeItem(Item* item1, Item* item2) {
    // Refuses missing pieces, bubbles and a piece paired with itself. The new number is taken from
    // item1 alone; item2's number is not compared here.
    if (item1 == nullptr || item2 == nullptr || item1 == item2 || item1->IsBubble() ||
        item2->IsBubble()) {
        return false;
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    ++mMergeCount;
    // Both pieces leave their groups first, so no old link survives when item1 is pooled and item2
    // starts again with a new number.
    UnlockTwoItem(item1, item2);
    // Two 3s make a 4, and the game's current and best numbers rise only if this beats them.
    const int n = item1->Number() + 1;
    if (rp.NowNumber() < n) {
        rp.SetNowNumber(n);
    }
    if (rp.BestNumber() < n) {
        rp.SetBestNumber(n);
    }
    DeleteItem(item1);
    // The result stays in item2's cell, which is noted before item2 is deleted or set up again.
    const int index = item2->PosIndex();
    if (item2->IsPropStar()) {
        if (mItemEffect) {
            mItemEffect->ShowMergeEffect(index, Item::PropStarNumber);
        }
        // A star pair leaves no piece behind: both go to the pool, and the merge counts towards
        // NowPropPercent instead.
        DeleteItem(item2);
        if (mItemEffect) {
            mItemEffect->ShowPropMoveEffect(index);
        }
        rp.NowPropPercent = record::Incremented(rp.NowPropPercent);
    } else {
        item2->Init(index, n, false);
        if (mItemEffect) {
            mItemEffect->ShowMergeEffect(index, n);
            // Holds item2 in Merging for its pop, then releases it into DragEnd and sets
            // the after-fall and milestone flags.
            mItemEffect->ShowNewNumberEffect(item2, index, n);
        }
    }
    board::PlaySound(SoundType::Merge);
    SDKManager::Shake();
    if (mGameTutorial) {
        mGameTutorial->AddTutorialIndex();
        mGameTutorial->ShowTutorialTxt();
    }
    // Raised before scoring, so the first merge after a selection scores with combo 1.
    ++mComboCount;
    if (mItemEffect) {
        mItemEffect->ShowComboEffect(mComboCount);
    }
    AddScore(n, mComboCount);
    // Cutting the links may have left bubbles without a numbered piece in their group.
    CheckRemoveBubble();
    return true;
}

// A merge is worth one less than its new number, multiplied by combo - 1 from the second merge on.
// Making a 5 gives 4 at combo 1, 4 at combo 2 and 8 at combo 3. A daily game leaves the score
// alone but still refreshes the display.
void ItemController::AddScore(int n, int combo) {
    if (n <= 0) {
        return;  // a star pair scores nothing
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    if (!IsDaily()) {
        // The product is formed in 64 bits and then capped to the int range, so a long combo
        // cannot overflow it.
        const int64_t gain = combo >= 2 ? int64_t{n - 1} * (combo - 1) : n - 1;
        rp.NowScore = record::SaturatingAdd(
            rp.NowScore,
            static_cast<int>(std::min<int64_t>(gain, std::numeric_limits<int>::max())));
    }
    if (mUiManager != nullptr) {
        mUiManager->SetScore(rp.NowScore);
    }
}

// Removes each group that consists of bubbles only; a single numbered piece keeps its whole group.
void ItemController::CheckRemoveBubble() {
    board::PooledList<Item*> removal;
    for (Item* item : mItems) {
        const auto& group = item->Neighbors();
        if (std::all_of(group.begin(), group.end(), [](Item* m) { return m->IsBubble(); })) {
            for (Item* m : group) {
                // Every member of a group reports the same group, so each bubble would otherwise
                // be listed several times.
                if (std::find(removal->begin(), removal->end(), m) == removal->end()) {
                    removal->push_back(m);
                }
            }
        }
    }
    // Deleting waits until the scan is over, because DeleteItem erases from mItems.
    for (Item* m : *removal) {
        DeleteItem(m);
        if (mItemEffect) {
            mItemEffect->ShowBubbleRemoveEffect(m->PosIndex());
        }
    }
    if (!removal->empty()) {
        RefreshAllNeighbors();
        mAfterFalldown = true;
        board::Model().SaveItemData();
    }
}

// ---- falling

bool ItemController::ItemsFalldown(std::vector<Item*>& list) {
    // Filters the caller's list in place: pieces that are being dragged, merging or otherwise busy
    // take no part in this pass.
    std::erase_if(list, [](Item* item) {
        ItemStateType s = item->NowState();
        return s != ItemStateType::Idle && s != ItemStateType::Delete;
    });
    // Each group is told to fall once, by its first piece in the list.
    for (size_t i = 0; i < list.size(); ++i) {
        // With the list A, B, C and A grouped with B, B is dropped and A, C remain. After an erase
        // j stays put, since the next piece has slid into its place.
        const auto& group = list[i]->Neighbors();
        for (size_t j = i + 1; j < list.size();) {
            if (std::find(group.begin(), group.end(), list[j]) != group.end()) {
                list.erase(list.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
    }
    // Works column by column, lower rows first, so a piece below has moved before the one above it
    // looks for room.
    std::stable_sort(list.begin(), list.end(), [](Item* a, Item* b) {
        return a->Col() != b->Col() ? a->Col() < b->Col() : a->Row() < b->Row();
    });
    bool moved = false;
    for (Item* item : list) {
        if (item->FallDown()) {
            moved = true;
        }
    }
    return moved;
}

// Goes from the bottom row, 0, upwards, so cells freed by lower pieces are open to those above.
// Each row is gathered afresh because earlier falls may have changed rows. Groups are reduced to
// one piece only within a row, so a group spanning several rows can be asked again.
void ItemController::AllFalldown() {
    board::PooledList<Item*> row;
    for (int r = 0; r < 8; ++r) {
        row->clear();
        for (Item* item : mItems) {
            ItemStateType s = item->NowState();
            if (item->Row() == r && (s == ItemStateType::Idle || s == ItemStateType::Delete)) {
                row->push_back(item);
            }
        }
        ItemsFalldown(*row);
    }
}

// ---- milestones

void ItemController::RemoveItemsToCollect(const std::vector<Item*>& pieces,
                                          std::vector<int>& cells) {
    SDKManager::Shake();
    for (Item* item : pieces) {
        cells.push_back(item->PosIndex());
        // A copy is needed because UnlockTwoItem refreshes the groups, which would change the list
        // being looped over.
        const std::vector<Item*> group = item->Neighbors();
        for (Item* other : group) {
            if (other != item) {
                UnlockTwoItem(item, other);
            }
        }
        DeleteItem(item);
    }
    RefreshAllNeighbors();
}

// Ends the player's drag after a collection. A held piece still on the board falls from where it
// is; one that was just collected is only forgotten.
void ItemController::DropSelectedAndClear() {
    if (mSelectItem != nullptr && mSelectItem->NowState() != ItemStateType::Delete) {
        mSelectItem->FallDown();
    }
    mSelectItem = nullptr;
}

// With no cells neither callback runs. If copies cannot be made, all callbacks run before this
// returns, so callers must finish their board changes first.
void ItemController::FlyCopies(const std::vector<int>& cells, const std::string& sprite,
                               std::function<void()> arrive, std::function<void()> last) {
    std::shared_ptr<engine::Template> tpl = board::LoadTemplate("CopyItem");
    engine::Node* canvas = seams::Shell().GameCanvas();
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    // Shared by all the tweens so they count down together: with three cells it goes 3, 2, 1, 0,
    // and the third landing runs `last`.
    auto remaining = std::make_shared<size_t>(cells.size());
    std::weak_ptr<int> alive = mAlive;
    auto land = [arrive, last, remaining, alive] {
        // The callbacks hold the controller's pointer, and a tween can finish after the controller
        // is gone.
        if (alive.expired()) {
            return;
        }
        arrive();
        if (--*remaining == 0) {
            last();
        }
    };
    const engine::Vec3 target =
        mUiManager != nullptr ? mUiManager->GetGameUIItemPos() : engine::Vec3::Zero();
    for (int cell : cells) {
        engine::Node* copy =
            canvas != nullptr && tpl ? engine::Instantiate(tpl.get(), canvas) : nullptr;
        if (copy == nullptr) {
            // Without the copy's template or the canvas the collection still counts.
            land();
            continue;
        }
        copy->SetSize({rp.ItemSize, rp.ItemSize});
        engine::Vec3 local = rp.GetItemPos(cell);
        if (mItemParent != nullptr) {
            // The cell position is local to the pieces' parent while the copy hangs under the
            // canvas, so it goes through world space to start exactly over the piece.
            const engine::Vec2 w = mItemParent->WorldMatrix().Apply(local.XY());
            copy->SetPosition({w.x, w.y, 0.0f});
        } else {
            copy->SetLocalPosition(local);
        }
        if (auto* img = copy->GetComponent<engine::Image>()) {
            img->SetSprite(board::LoadSprite(sprite));
        }
        engine::tween::Move(copy, target, 0.5f).OnComplete([copy, land] {
            // Destroyed before the token test in `land`, so the copy goes away even if the
            // controller no longer exists.
            engine::Node::Destroy(copy);
            land();
        });
    }
}

// Returns its own list, so callers can delete the pieces while looping over it.
std::vector<Item*> ItemController::PiecesOf(int number) {
    std::vector<Item*> out;
    for (Item* item : mItems) {
        if (item->Number() == number && !item->IsBubble()) {
            out.push_back(item);
        }
    }
    return out;
}

bool ItemController::HasMilestonePieces() const {
    return !PiecesOf(IsDaily() ? RuntimeParam::dailyTargetNumber : 20).empty();
}

// While the daily mode is locked, each check reports it as locked before looking at the board.
void ItemController::CheckMergeTo20() {
    if (!RuntimeParam::GetInstance().DailyIsUnLock()) {
        SDKManager::SendTGAUserProperties("unlock", "0");
    }
    if (IsDaily()) {
        CheckDailyTargets();
    } else {
        CheckNormalMilestones();
    }
}

bool ItemController::ShowFifteenOnce() {
    if (!mCanShow15UI || PiecesOf(15).empty()) {
        return false;
    }
    // Lowered only once a 15 has been found, so earlier checks do not use up the screen. Without a
    // layer manager it still counts as shown.
    mCanShow15UI = false;
    if (mUiManager != nullptr) {
        mUiManager->ShowMiddleUI(15, true);
    }
    return true;
}

void ItemController::CheckNormalMilestones() {
    if (ShowFifteenOnce()) {
        board::Model().SaveItemData();
        return;  // the 20s wait for the next check
    }
    std::vector<Item*> twenties = PiecesOf(20);
    if (twenties.empty()) {
        return;
    }
    UnlockDailyMode();
    std::vector<int> cells;
    RemoveItemsToCollect(twenties, cells);
    // Collecting the 20s can strand bubbles that were linked to them, so they are checked once the
    // links are gone.
    CheckRemoveBubble();
    DropSelectedAndClear();
    FlyCopies(
        cells, "Block_20",
        [this] {
            RuntimeParam& r = RuntimeParam::GetInstance();
            // Counted on landing, so the display changes as each copy arrives.
            r.SetNow20Count(record::Incremented(r.Now20Count()));
            if (mUiManager != nullptr) {
                mUiManager->SetScore(r.NowScore);
            }
        },
        [this] {
            // The cells emptied by the 20s are filled after the last copy lands, though
            // CheckRemoveBubble may already have asked for a fall of its own.
            mAfterFalldown = true;
            if (mCanShow20UI) {
                mCanShow20UI = false;
                if (mUiManager != nullptr) {
                    mUiManager->ShowMiddleUI(20, true);
                }
                board::Model().SaveItemData();
            }
        });
}

void ItemController::UnlockDailyMode() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // This flag keeps the unlock event and the daily tutorial request from repeating with every
    // later 20.
    if (rp.DailyIsUnLock()) {
        return;
    }
    SDKManager::SendTGAUserProperties("unlock", "1");
    SDKManager::SendTGAEvent("gga_daily_unlock");
    rp.SetDailyIsUnLock(true);
    rp.SetDailyStartTutorial(true);
}

void ItemController::CheckDailyTargets() {
    // The result is ignored: unlike in a normal game, targets are collected in the same check that
    // shows the 15 screen.
    ShowFifteenOnce();
    const int target = RuntimeParam::dailyTargetNumber;
    std::vector<Item*> targets = PiecesOf(target);
    if (!targets.empty()) {
        std::vector<int> cells;
        RemoveItemsToCollect(targets, cells);
        DropSelectedAndClear();
        FlyCopies(
            cells, "Block_" + std::to_string(target),
            [this] {
                RuntimeParam::dailyNowCount = record::Incremented(RuntimeParam::dailyNowCount);
                if (mUiManager != nullptr) {
                    mUiManager->SetScore(RuntimeParam::GetInstance().NowScore);
                }
            },
            [this, target] {
                mAfterFalldown = true;
                // Several pieces can land in one collection and pass the goal: with 2 of 3
                // counted, two more give 4, which still ends the game.
                if (RuntimeParam::dailyNowCount >= RuntimeParam::dailyTargetCount &&
                    mUiManager != nullptr) {
                    mUiManager->ShowMiddleUI(target, false);
                }
                board::Model().ClearItemData();
            });
    } else if (RuntimeParam::dailyNowCount > 0 &&
               RuntimeParam::dailyNowCount >= RuntimeParam::dailyTargetCount) {
        // A continued daily game that already meets its target.
        if (mUiManager != nullptr) {
            // The test for a count above 0 keeps a game without a goal from ending here, since 0
            // >= 0 would otherwise hold.
            mUiManager->ShowMiddleUI(target, false);
        }
        board::Model().ClearItemData();
    }
}

// ---- game over and revive

void ItemController::GameOver() {
    // With one continue left and a video ready, the count drops to 0 and the game enters Revive;
    // with none left, or no video, it goes to Over.
    RuntimeParam& rp = RuntimeParam::GetInstance();
    if (rp.NowContinueCount() > 0) {
        SDKManager::SendTGAEvent("gga_video_should", SDKManager::Props{"location"},
                                 SDKManager::Props{IsDaily() ? "end_daily" : "end"});
    }
    // Asked every time: this also makes the revive the current reward purpose.
    const bool ready = seams::Ads().IsFetchReward(RewardType::Revive);
    if (rp.NowContinueCount() > 0 && ready) {
        // The continue is spent on entering Revive, before the video's outcome is known; Update
        // later acts on that outcome.
        rp.SetNowContinueCount(rp.NowContinueCount() - 1);
        seams::Flow().SetState(GameStateType::Revive);
    } else {
        seams::Flow().SetState(GameStateType::Over);
    }
}

void ItemController::GameOverEffect(std::function<void()> callback) {
    if (mItemView) {
        mItemView->GameOverEffect(std::move(callback));
    } else if (callback) {
        // Without a view there is nothing to play, so the callback runs at once and the caller's
        // sequence goes on.
        callback();
    }
}

void ItemController::AfterContinue() {
    // Loops over a copy because DeleteItem erases from mItems. Rows 0 to 3 are cleared, making
    // room for the move down by four.
    for (Item* item : std::vector<Item*>(mItems)) {
        if (item->Row() < 0 || item->Row() > 3) {
            continue;
        }
        if (mItemEffect) {
            mItemEffect->ShowMergeEffect(item->PosIndex(), item->Number());
        }
        for (Item* x : mItems) {
            if (x->ItemUp == item) {
                x->ItemUp = nullptr;
            }
            if (x->ItemDown == item) {
                x->ItemDown = nullptr;
            }
            if (x->ItemLeft == item) {
                x->ItemLeft = nullptr;
            }
            if (x->ItemRight == item) {
                x->ItemRight = nullptr;
            }
        }
        DeleteItem(item);
    }
    RefreshAllNeighbors();
    // Bubbles above the cleared rows may have lost their last numbered piece. Any fall this
    // requests waits, as the board is busy until the move down.
    CheckRemoveBubble();
    // The board counts as busy until it has moved down: neither a fall pass nor a touch
    // may move pieces into the cleared rows first, or the shift would push them off.
    mIsReviving = true;
    std::weak_ptr<int> alive = mAlive;
    engine::tween::Sequence().AppendInterval(0.5f).AppendCallback([this, alive] {
        if (!alive.expired()) {
            AfterContinueMoveDown();
        }
    });
}

void ItemController::AfterContinueMoveDown() {
    // Ends the busy state; the new cells are set in this same call, so no frame sees the board
    // half moved.
    mIsReviving = false;
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const std::vector<Item*> pieces = mItems;
    for (Item* item : pieces) {
        // A piece at row 6, column 3 goes to row 2, column 3. Rows 4 to 7 fit exactly into the
        // cleared rows 0 to 3.
        const int row = item->Row() - 4;
        item->SetRow(row);
        item->SetPosIndex(UserData::IndexOf(row, item->Col()));
        item->SetPosition(rp.GetItemPos(item->PosIndex()));
    }
    // A second loop, so no piece starts to settle while others still hold their old cells.
    for (Item* item : pieces) {
        item->SetItemState(ItemStateType::DragEnd);
    }
    mAfterFalldown = true;
    CheckCanCreateRowItems();
    board::Model().SaveItemData();
}
